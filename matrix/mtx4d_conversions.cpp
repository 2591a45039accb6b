#include <korvel/mtx4d_conversions.h>

#include "frame/load_time_choice.h"
#include "matrix/matrix_elements.h"
#include "matrix/quaternion_kernels.h"
#include "matrix/rotation_quaternion.h"

using korvel::detail::Elements;

namespace korvel::detail {

ixVec4d RotationQuaternion(const ixMtx4d& m) {
    ixVec4d q;
    MatrixToQuaternion(Elements(m), &q.x);
    return q;
}

} // namespace korvel::detail

// These five functions report nothing: each returns void.

// The kernels read all their input before they write: the output may
// overlap the input, as it could when the result was built in a copy.
#if KORVEL_CHOSEN_AT_LOAD
// The kernels themselves, chosen when the library is loaded (see
// frame/load_time_choice.h): a matrix or quaternion reference is the address
// of its doubles.
KORVEL_RESOLVER korvel::detail::AnyFunction korvel_choose_mat_to_quat() {
    using namespace korvel::detail;
    return Address(CpuHasAvx2WhileLoading() ? &MatrixToQuaternionAvx2
                                            : &MatrixToQuaternionPortable);
}
KORVEL_RESOLVER korvel::detail::AnyFunction korvel_choose_quat_to_mat() {
    using namespace korvel::detail;
    return Address(CpuHasAvx2WhileLoading() ? &QuaternionToMatrixAvx2
                                            : &QuaternionToMatrixPortable);
}
// EyeMatToQuat(ixMtx4d&, ixVec4d*), EyeQuatToMat(ixVec4d&, ixMtx4d*)
KORVEL_EXPORT_CHOSEN_AT_LOAD("_Z12EyeMatToQuatR7ixMtx4dP7ixVec4d", "korvel_choose_mat_to_quat");
KORVEL_EXPORT_CHOSEN_AT_LOAD("_Z12EyeQuatToMatR7ixVec4dP7ixMtx4d", "korvel_choose_quat_to_mat");
#else
void EyeMatToQuat(ixMtx4d& m, ixVec4d* q) {
    korvel::detail::MatrixToQuaternion(Elements(m), &q->x);
}

void EyeQuatToMat(ixVec4d& q, ixMtx4d* m) {
    korvel::detail::QuaternionToMatrix(&q.x, Elements(*m));
}
#endif

// A non-null third argument disables the conversion entirely: nothing is
// converted and neither matrix is written. A factor of exactly 1 likewise
// leaves the matrix untouched.
void KernelToSysTransConversion(ixMtx4d* m, double f, ixMtx4d* out) {
    if (out != nullptr || f == 1.0) {
        return;
    }
    ixMtx4d& a = *m;
    for (long c = 0; c < 3; ++c) {
        a[3][c] = a[3][c] / f;
    }
    for (long r = 0; r < 3; ++r) {
        a[r][3] = a[r][3] * f;
    }
}

void SysToKernelTransConversion(ixMtx4d* m, double f, ixMtx4d* out) {
    if (out != nullptr || f == 1.0) {
        return;
    }
    ixMtx4d& a = *m;
    for (long c = 0; c < 3; ++c) {
        a[3][c] = a[3][c] * f;
    }
    for (long r = 0; r < 3; ++r) {
        a[r][3] = a[r][3] / f;
    }
}

void DeleteiMtx4d(ixMtx4d* m) {
    delete m; // deleting null does nothing
}
