// Numbered routines that fill a plain 4x4 matrix with a ready-made
// transform: translation, rotations about the axes, scalings, axis
// permutations, the frame that carries a point and a normal to the origin
// and +z and back, rotation about a line or a pivot, mirroring in a plane,
// scaling about a point, the frame of three points, and the rotation that
// carries one direction onto another.
//
// The matrices follow the convention of matrix_algebra.h: a point is a row
// vector multiplied on the left, the translation is row 3, and A B applies A
// first. The composite transforms are products formed with MtxMul, so they
// carry its m[3][3] rule: a scaling's factor in m[3][3] is multiplied along.
// Angles are radians; a positive angle turns counter-clockwise seen from the
// positive end of the axis looking towards the origin. sin and cos are the
// library's deterministic ones, so a matrix has the same bits on every
// machine.
//
// Each routine's ordinal, the number hosts on Windows bind it by, is given
// with it; on Linux the routines are exported under their names. Every
// element of m is written on success; on failure (result 0) m is left
// unwritten.
#pragma once

#include <korvel/export.h>
#include <korvel/legacy/points.h>

/// Ordinal 55. m = the identity with row 3 = (dx, dy, dz, 1).
KORVEL_ROUTINE void MtxTranslation(double dx, double dy, double dz, double m[4][4]);

/// Ordinal 58. Rotation by angle about x: rows (1, 0, 0, 0), (0, c, s, 0),
/// (0, -s, c, 0), (0, 0, 0, 1), c = cos(angle), s = sin(angle).
KORVEL_ROUTINE void MtxRotX(double angle, double m[4][4]);

/// Ordinal 59. Rotation by angle about y: rows (c, 0, -s, 0), (0, 1, 0, 0),
/// (s, 0, c, 0), (0, 0, 0, 1).
KORVEL_ROUTINE void MtxRotY(double angle, double m[4][4]);

/// Ordinal 60. Rotation by angle about z: rows (c, s, 0, 0), (-s, c, 0, 0),
/// (0, 0, 1, 0), (0, 0, 0, 1).
KORVEL_ROUTINE void MtxRotZ(double angle, double m[4][4]);

/// Ordinal 66. The diagonal (sx, sy, sz, sx), all else 0: m[3][3] carries sx,
/// not 1.
KORVEL_ROUTINE void MtxScaling(double sx, double sy, double sz, double m[4][4]);

/// Ordinal 64. The diagonal (kx, ky, kz, 1), all else 0. The matrix comes
/// first and the z factor is the first number.
KORVEL_ROUTINE void MtxAxisScale(double m[4][4], double kz, double kx, double ky);

/// Ordinal 53. m[0][2] = m[1][0] = m[2][1] = m[3][3] = 1, all else 0: maps
/// (x, y, z) to (y, z, x).
KORVEL_ROUTINE void MtxCycleAxes(double m[4][4]);

/// Ordinal 54. m[0][1] = m[1][2] = m[2][0] = m[3][3] = 1, all else 0: maps
/// (x, y, z) to (z, x, y), the inverse of MtxCycleAxes.
KORVEL_ROUTINE void MtxCycleAxesBack(double m[4][4]);

/// Ordinal 56. The rigid transform that carries p to the origin and the
/// direction n onto +z: the translation by -p, then a rotation about x that
/// brings u = n/|n| into the xz plane, then one about y that brings it onto
/// +z (the third column of the rotation is u). With v = sqrt(uy^2 + uz^2),
/// v < 1e-12 (strict, u along +-x) takes the rotation about y alone.
/// Returns 1, or 0 with m unwritten when |n| < 1e-12 (strict).
KORVEL_ROUTINE int MtxToNormalFrame(double px, double py, double pz, double nx, double ny,
                                    double nz, double m[4][4]);

/// Ordinal 57. The inverse of MtxToNormalFrame for the same arguments: the
/// transposed rotation, then the translation by p, as a product through
/// MtxMul. Returns 1, or 0 with m unwritten when |n| < 1e-12 (strict).
KORVEL_ROUTINE int MtxFromNormalFrame(double px, double py, double pz, double nx, double ny,
                                      double nz, double m[4][4]);

/// Ordinal 62. Rotation by angle about the line from p1 towards p2,
/// counter-clockwise seen from p2 looking towards p1: the normal frame of
/// p1 and the unit direction d, MtxRotZ(angle), then back. Returns 1, or 0
/// with m unwritten when |p2 - p1| <= 1e-12 (inclusive).
KORVEL_ROUTINE int MtxRotAboutLn(double m[4][4], const XYZ& p1, const XYZ& p2, double angle);

/// Ordinal 63. Rotation about the pivot p: the translation by -p, rotations
/// about x by ax, then y by ay, then z by az, and the translation by p.
KORVEL_ROUTINE void MtxRotAboutPt(double px, double py, double pz, double ax, double ay, double az,
                                  double m[4][4]);

/// Ordinal 65. Reflection in the plane through p with normal n (of any
/// length): the normal frame of p and n, z negated, then back. Returns 1,
/// or 0 with m unwritten when |n| < 1e-12 (strict), where there is no plane.
KORVEL_ROUTINE int MtxMirrorPlane(double m[4][4], const XYZ& p, const XYZ& n);

/// Ordinal 67. Uniform scaling by s about c: the translation by -c,
/// MtxScaling(s, s, s), the translation by c. m[3][3] carries s. Returns 1.
KORVEL_ROUTINE int MtxScaleAboutPt(double m[4][4], const XYZ& c, double s);

/// Ordinal 68. Scaling by (sx, sy, sz) about (cx, cy, cz), built as
/// MtxScaleAboutPt is; m[3][3] carries sx. Returns 1.
KORVEL_ROUTINE int MtxScaleAboutPtXYZ(double cx, double cy, double cz, double sx, double sy,
                                      double sz, double m[4][4]);

/// Ordinal 32. The rigid transform that carries a to the origin, the plane
/// of a, b, c onto z = 0 (its normal, Plane3Pts's, onto +z) and b onto the
/// positive x axis. Returns 1, or 0 with m unwritten when Plane3Pts finds no
/// plane or b, seen in the normal frame of a, lies within 1e-12 (strict) of
/// the z axis.
KORVEL_ROUTINE int Mtx3PtsFrame(const XYZ& a, const XYZ& b, const XYZ& c, double m[4][4]);

/// Ordinal 61. A rotation about the origin that carries the direction of v
/// onto the direction of n: for non-zero v and n, v maps to |v| n/|n|. A v
/// or n shorter than 1e-12 (strict) contributes the identity in place of
/// its normal frame, so a zero v gives the identity and a zero n the
/// rotation that carries v onto +z. Returns 1.
KORVEL_ROUTINE int MtxRotVecToVec(const XYZ& v, const XYZ& n, double m[4][4]);
