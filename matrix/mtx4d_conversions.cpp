#include <korvel/mtx4d_conversions.h>

#include "matrix/rotation_quaternion.h"

#include <cmath>

namespace {

// Cyclic successor of a component index: 0 -> 1 -> 2 -> 0.
long Next(long i) {
    return i == 2 ? 0 : i + 1;
}

} // namespace

namespace korvel::detail {

ixVec4d RotationQuaternion(const ixMtx4d& m) {
    ixVec4d q;
    const double tr = m[0][0] + m[1][1] + m[2][2];
    if (tr > 0.0) {
        const double r = std::sqrt(tr + 1.0);
        q.x = (m[1][2] - m[2][1]) * 0.5 / r;
        q.y = (m[2][0] - m[0][2]) * 0.5 / r;
        q.z = (m[0][1] - m[1][0]) * 0.5 / r;
        q.w = r * 0.5;
        return q;
    }
    // Start from the largest diagonal element, whose component is then the
    // largest of x, y, z and keeps the divisions below well conditioned.
    long i = 0;
    if (m[1][1] > m[0][0]) {
        i = 1;
    }
    if (m[2][2] > m[i][i]) {
        i = 2;
    }
    const long j = Next(i);
    const long k = Next(j);
    const double r = std::sqrt(m[i][i] - (m[k][k] + m[j][j]) + 1.0);
    q[i] = r * 0.5;
    q.w = (m[j][k] - m[k][j]) * 0.5 / r;
    q[j] = (m[j][i] + m[i][j]) * 0.5 / r;
    q[k] = (m[k][i] + m[i][k]) * 0.5 / r;
    return q;
}

} // namespace korvel::detail

// These five functions report nothing: each returns void.

void EyeMatToQuat(ixMtx4d& m, ixVec4d* q) {
    *q = korvel::detail::RotationQuaternion(m);
}

void EyeQuatToMat(ixVec4d& q, ixMtx4d* m) {
    const double x = q.x, y = q.y, z = q.z, w = q.w;
    const double s = 2.0 / (x * x + y * y + z * z + w * w);
    ixMtx4d r; // identity: row 3 and column 3 are already (0, 0, 0, 1)
    r[0][0] = 1.0 - s * (y * y + z * z);
    r[0][1] = s * (x * y + w * z);
    r[0][2] = s * (x * z - w * y);
    r[1][0] = s * (x * y - w * z);
    r[1][1] = 1.0 - s * (x * x + z * z);
    r[1][2] = s * (y * z + w * x);
    r[2][0] = s * (x * z + w * y);
    r[2][1] = s * (y * z - w * x);
    r[2][2] = 1.0 - s * (x * x + y * y);
    *m = r;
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
