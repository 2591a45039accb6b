// Quaternion and unit conversions of ixMtx4d, and the release of a matrix
// allocated on the heap.
//
// A quaternion is held in an ixVec4d with (x, y, z) the vector part and w
// the scalar part: the rotation by t about the unit axis u is
// (u*sin(t/2), cos(t/2)). Under the row-vector convention of
// <korvel/mtx4d.h>, the quaternion (0, 0, sin(t/2), cos(t/2)) and the matrix
// whose row 0 is (cos t, sin t, 0, 0) are the same rotation.
//
// None of these functions has a result: they report nothing and return void.
// Pointer arguments other than the third argument of the unit conversions and
// the argument of DeleteiMtx4d must point to valid objects; they are not
// checked.
#pragma once

#include <korvel/export.h>
#include <korvel/mtx4d.h>
#include <korvel/vec4d.h>

/// Writes to *q the quaternion of the rotation in the upper-left 3x3 block of
/// m, all four components; row 3 and column 3 are not read and m is not
/// changed. With tr = m00 + m11 + m22, tr > 0 (strict) takes w from the trace;
/// otherwise the largest diagonal element (strict comparisons in the order
/// 0, 1, 2, so a tie keeps the lower index) gives its component first. The
/// result is not normalised: it has unit length for a rotation block, and
/// either of q, -q may come out.
KORVEL_API void EyeMatToQuat(ixMtx4d& m, ixVec4d* q);

/// Writes to *m the rotation matrix of q, all sixteen elements (row 3 and
/// column 3 those of the identity). q need not be of unit length: it is
/// scaled by s = 2 / |q|^2; a zero quaternion gives non-finite elements.
KORVEL_API void EyeQuatToMat(ixVec4d& q, ixMtx4d* m);

/// Rewrites *m in place for coordinates divided by f: the translation
/// (m30, m31, m32) is divided by f and m03, m13, m23 are multiplied by f; the
/// 3x3 block and m33 are unchanged. For an affine m mapping p to p', the
/// result maps p/f to p'/f. f = 0 gives non-finite translations.
/// Nothing at all happens when f == 1 exactly, and nothing at all happens
/// when out is not null: no conversion, and neither *m nor *out is written.
/// Pass null as out to convert.
KORVEL_API void KernelToSysTransConversion(ixMtx4d* m, double f, ixMtx4d* out);

/// The inverse rewrite, for coordinates multiplied by f: the translation is
/// multiplied by f and m03, m13, m23 are divided by f, undoing
/// KernelToSysTransConversion with the same f (up to rounding).
/// As there, nothing at all happens when f == 1 exactly or when out is not
/// null; pass null as out to convert.
KORVEL_API void SysToKernelTransConversion(ixMtx4d* m, double f, ixMtx4d* out);

/// Deletes a single matrix allocated with `new ixMtx4d` (not an array); a
/// null pointer is ignored.
KORVEL_API void DeleteiMtx4d(ixMtx4d* m);
