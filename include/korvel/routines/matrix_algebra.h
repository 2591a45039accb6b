// Numbered routines on plain 4x4 matrices: identity, product, determinants,
// inverse, and the mapping of points in space and in the plane.
//
// A plain 4x4 matrix is double[4][4], sixteen doubles row by row, m[r][c]
// the c-th double of row r. Points are row vectors multiplied on the left:
//
//                                | m00 m01 m02 . |
//   (x', y', z', .) = (x y z 1)  | m10 m11 m12 . |
//                                | m20 m21 m22 . |
//                                | m30 m31 m32 . |
//
// (the fourth column and m[3][3] are never read when a point is mapped),
// so the translation lives in row 3, nothing is divided, and the product
// A B applies A first and then B. m[3][3] is a carried factor: MtxMul
// computes as if both inputs' m[3][3] were 1 and stores the product of the
// two in the result's m[3][3], so a scaling matrix that keeps its factor
// there carries it along a chain of products.
//
// A plain 3x3 matrix (double[3][3], row by row) maps the planar point (x, y)
// the same way, with its translation in row 2.
//
// Each routine's ordinal, the number hosts on Windows bind it by, is given
// with it; on Linux the routines are exported under their names. Nothing is
// allocated; a point output may be the same record as the input point.
#pragma once

#include <korvel/export.h>
#include <korvel/legacy/points.h>

/// Ordinal 48. m becomes the identity.
KORVEL_ROUTINE void MtxIdentity(double m[4][4]);

/// Ordinal 50. out = a b (a first, then b): each element out[r][c] is 0 plus
/// a[r][0] b[0][c], a[r][1] b[1][c], a[r][2] b[2][c], a[r][3] b[3][c] added
/// in that order, with a[3][3] and b[3][3] taken as 1; then
/// out[3][3] = b[3][3] a[3][3]. For two affine matrices (m[3][3] = 1) this is
/// the ordinary product. a and b are only read, never written (a const
/// matrix in read-only memory may be passed); the parameters are not const
/// because that is the exported signature. out may be the same array as a
/// or b.
KORVEL_ROUTINE void MtxMul(double a[4][4], double b[4][4], double out[4][4]);

/// Ordinal 7. The determinant of the 3x3 matrix with rows (a, b, c),
/// (d, e, f), (g, h, i): a e i + b f g + c d h - a f h - b d i - c e g,
/// summed in that order.
KORVEL_ROUTINE double Det3x3(double a, double b, double c, double d, double e, double f, double g,
                             double h, double i);

/// Ordinal 47. The determinant of all sixteen elements (m[3][3] included),
/// expanded along row 0: m00 M00 - m01 M01 + m02 M02 - m03 M03, each M0c the
/// Det3x3 of the minor without row 0 and column c.
KORVEL_ROUTINE double MtxDet(const double m[4][4]);

/// Ordinal 49. inv = the inverse of m, the adjugate divided by the
/// determinant: inv[j][i] = (1/det) times the MtxDet of m with row i and
/// column j cleared and element (i, j) set to 1. Returns 1, or 0 with inv
/// unwritten when |MtxDet(m)| < 1e-12 (strict). inv may be m.
KORVEL_ROUTINE int MtxInverse(const double m[4][4], double inv[4][4]);

/// Ordinal 79. *out = p mapped by m: (x m00 + y m10 + z m20 + m30,
/// x m01 + y m11 + z m21 + m31, x m02 + y m12 + z m22 + m32), each summed
/// left to right.
KORVEL_ROUTINE void PtMulMtx(const XYZ& p, const double m[4][4], XYZ* out);

/// Ordinal 80. PtMulMtx(p, m, out), the same bits, with out before m.
KORVEL_ROUTINE void PtTransform(const XYZ& p, XYZ* out, const double m[4][4]);

/// Ordinal 81. *out = p mapped by the inverse of m: MtxInverse into a
/// scratch matrix, then PtMulMtx by it. When m is singular
/// (|MtxDet(m)| < 1e-12, strict) out is left unwritten: the routine has no
/// result to report with, and a caller that must tell can fill out first
/// with a value no mapping gives (a NaN, say), which writing p unchanged
/// would not allow, since p is also the image under any matrix that fixes
/// it.
KORVEL_ROUTINE void PtInvTransform(const XYZ& p, XYZ* out, const double m[4][4]);

/// Ordinal 29. x m00 + y m10 + z m20 + m30, the x of PtMulMtx to the bit.
KORVEL_ROUTINE double TransformedX(double x, double y, double z, const double m[4][4]);

/// Ordinal 30. x m01 + y m11 + z m21 + m31, the y of PtMulMtx to the bit.
KORVEL_ROUTINE double TransformedY(double x, double y, double z, const double m[4][4]);

/// Ordinal 31. x m02 + y m12 + z m22 + m32, the z of PtMulMtx to the bit.
KORVEL_ROUTINE double TransformedZ(double x, double y, double z, const double m[4][4]);

/// Ordinal 82. *out = p mapped by the plain 3x3 matrix m:
/// (x m00 + y m10 + m20, x m01 + y m11 + m21); m's third column is not read.
KORVEL_ROUTINE void Pt2dTransform(const XY& p, const double m[3][3], XY* out);
