#include <korvel/mtx4d_conversions.h>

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
void EyeMatToQuat(ixMtx4d& m, ixVec4d* q) {
    korvel::detail::MatrixToQuaternion(Elements(m), &q->x);
}

void EyeQuatToMat(ixVec4d& q, ixMtx4d* m) {
    korvel::detail::QuaternionToMatrix(&q.x, Elements(*m));
}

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
