// Internal kernels. Not part of the installed interface.
//
// The quaternion conversions on plain doubles. A matrix is sixteen doubles
// row by row (see <korvel/mtx4d.h>); a quaternion is (x, y, z, w), w the
// scalar part.
//
// Every kernel has a portable path, an AVX2 path (x86-64 only, no FMA) and a
// dispatching entry that takes the AVX2 path when CpuHasAvx2(). All paths give
// the same bits on every input, NaN, infinities, signed zeros and denormals
// included: each lane runs the scalar operations in the scalar order, and a
// strict comparison chooses between values exactly as the scalar code does.
// None allocates. Each reads all its input before it writes, so the output
// may overlap the input.
#pragma once

#include "frame/cpu_features.h"

namespace korvel::detail {

/// q := the quaternion of the 3x3 block of m, by the rule of
/// matrix/rotation_quaternion.h (trace branch, else the largest diagonal
/// element; three quotients (a -/+ b)*0.5/r). Row 3 and column 3 are not read.
void MatrixToQuaternionPortable(const double* m, double* q);

/// m := the rotation matrix of q scaled by s = 2 / (((x*x + y*y) + z*z) + w*w),
/// all sixteen elements (row 3 and column 3 those of the identity).
void QuaternionToMatrixPortable(const double* q, double* m);

#if KORVEL_HAVE_AVX2_KERNELS
/// The same results: the matrix-to-quaternion conversion with its three
/// quotients in one vector division, the quaternion-to-matrix conversion as
/// the scalar operations in three-operand form. Only where CpuHasAvx2().
__attribute__((target("avx2"))) void MatrixToQuaternionAvx2(const double* m, double* q);
__attribute__((target("avx2"))) void QuaternionToMatrixAvx2(const double* q, double* m);
#endif

/// The AVX2 path where available, else the portable path.
void MatrixToQuaternion(const double* m, double* q);
void QuaternionToMatrix(const double* q, double* m);

} // namespace korvel::detail
