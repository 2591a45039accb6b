// Numbered yes/no routines with fixed or caller-given tolerances: equal
// numbers and points, zero vectors, nearby points, parallel and equally
// directed vectors, collinear and non-degenerate point triples, a point on a
// plane, two planes that coincide, and whether an array of points lies in one
// plane (which also delivers that plane).
//
// Each tolerance is part of its routine's contract, with the comparison sense
// stated there. Results are int: 1 yes, 0 no, and the negative codes stated
// for IsPtsCollinear, IsPtsCoplanar and IsPtsCoplanarW. A plane is a PLANE
// record, whose first four doubles are A, B, C, D of A x + B y + C z + D = 0,
// or a coefficient array double plane[4] in the same order. Records are read
// through references and pointers except where marked as taken by value.
// Each routine's ordinal, the number hosts on Windows bind it by, is given
// with it; on Linux the routines are exported under their names.
#pragma once

#include <korvel/export.h>
#include <korvel/legacy/plane.h>
#include <korvel/legacy/points.h>

/// Ordinal 89. 1 when |a - b| < 1e-5 (strict), else 0.
KORVEL_ROUTINE int IsValEqual(double a, double b);

/// Ordinal 46. 1 when each of |a.x - b.x|, |a.y - b.y| and |a.z - b.z| is
/// below 1e-5 (strict), else 0: per component, not by distance, so points up
/// to sqrt(3) 1e-5 apart can count as the same.
KORVEL_ROUTINE int IsPtPtSame(const XYZ& a, const XYZ& b);

/// Ordinal 88. 1 when each of |x|, |y| and |z| is below 1e-10 (strict),
/// else 0.
KORVEL_ROUTINE int IsVecZero(const XYZ& v);

/// Ordinal 87. 1 when x^2 + y^2 + z^2 <= 1e-5 1e-5 1e-5 (inclusive; the
/// product is the double 1.0000000000000003e-15), else 0. v is taken by
/// value.
KORVEL_ROUTINE int IsVecNull(XYZ v);

/// Ordinal 90. 1 when (a.x - b.x)^2 + (a.y - b.y)^2 < r^2 (strict), else 0:
/// points exactly r apart are not near.
KORVEL_ROUTINE int IsPtPtNear2d(const XY& a, const XY& b, double r);

/// Ordinal 91. 1 when the squared distance of a and b is below r^2 (strict),
/// else 0.
KORVEL_ROUTINE int IsPtPtNear(const XYZ& a, const XYZ& b, double r);

/// Ordinal 92. 1 when |u| >= 1e-12 and |v| >= 1e-12 (both inclusive) and
/// (u / |u|) . (v / |v|) > cosTol (strict), else 0. Opposite directions are
/// not the same direction.
KORVEL_ROUTINE int IsVecSameDir(const XYZ& u, const XYZ& v, double cosTol);

/// Ordinal 93. 1 when |u| >= 1e-12 and |v| >= 1e-12 (both inclusive) and
/// |(u / |u|) . (v / |v|)| > cosTol (strict), else 0: either orientation.
KORVEL_ROUTINE int IsVecParallel(const XYZ& u, const XYZ& v, double cosTol);

/// Ordinal 95. 1 when 0.5 |(b - a) x (c - a)|^2 >= 1e-5 (inclusive), else 0.
/// The squared cross product is tested, not the area: the triangle is valid
/// when its area, half the cross product's length, is at least sqrt(5e-6),
/// about 2.24e-3.
KORVEL_ROUTINE int IsTriangleValid(const XYZ& a, const XYZ& b, const XYZ& c);

/// Ordinal 94. Whether a, b and c (all taken by value) lie on one line.
/// When IsPtPtSame(a, b): -1 if also IsPtPtSame(a, c) (one position, no
/// line), else 1 (two positions always make a line). Otherwise, with the
/// distances d1 = |c - a|, d2 = |c - b| and d3 = |b - a| (PtPtDist): 1 when
/// |d1 + d2 - d3| < 1e-5 (c between a and b) or |d3 - |d1 - d2|| < 1e-5 (c on
/// the line beyond an end), both strict, else 0. The tolerance is an absolute
/// length, whatever the size of the triangle.
KORVEL_ROUTINE int IsPtsCollinear(XYZ a, XYZ b, XYZ c);

/// Ordinal 97. 1 when |A p.x + B p.y + C p.z + D| < 1e-5 (strict) with the
/// plane's coefficients as they stand (a distance for a unit normal), else 0.
/// Both taken by value.
KORVEL_ROUTINE int IsPtOnPlane(XYZ p, PLANE plane);

/// Ordinal 96. 1 when the equation A x + B y + C z + D = 0 and the plane's
/// coefficients (taken by value) describe the same plane, else 0. The normals
/// N = (A, B, C) and N' of the plane must be parallel, |N x N'| < 1e-5
/// (strict), and the constants must agree in the sense the normals' relative
/// orientation implies: with s = -1 when N . N' < 0 and s = +1 otherwise,
/// |D - s D'| <= 1e-5 (inclusive). So a plane and the same plane with all
/// four coefficients negated are the same, while z = 5 and z = -5 are not.
/// The coefficients are compared as they stand, not normalised: meant for
/// unit normals, as PLANE and Plane3Pts keep them; the same plane written
/// with normals of different lengths (z = 5 as (0, 0, 2, -10) against
/// (0, 0, 1, -5)) does not count as the same.
KORVEL_ROUTINE int IsPlaneSame(double A, double B, double C, double D, PLANE plane);

/// Ordinal 98. Whether the n points pts[0..n-1] lie in one plane, which it
/// also delivers:
/// -1 when n < 3;
/// -2 when every point is IsPtPtSame as pts[0];
/// -3 when, with q = pts[i] the first point not IsPtPtSame as pts[0], every
///    other point r = pts[j] (j >= 1, j != i) has IsPtsCollinear(pts[0], q, r)
///    non-zero: the points lie on one line (only that first q is tried);
/// otherwise, with r the first point found not collinear, the plane through
/// pts[0], q and r is written to plane (Plane3Pts: unit normal, D) and the
/// result is 0 if some other point (in increasing index order) has
/// |A x + B y + C z + D| > 1e-5 (so a residual of exactly 1e-5 is in the
/// plane), else 1. plane is written for 0 and 1 and left unwritten for the
/// negative codes.
KORVEL_ROUTINE int IsPtsCoplanar(const XYZ* pts, int n, double plane[4]);

/// Ordinal 99. IsPtsCoplanar on the x, y and z of records of four doubles
/// (w ignored), with -1 for every degenerate case (fewer than three points,
/// one position, one line) and plane written as IsPtsCoplanar writes it.
KORVEL_ROUTINE int IsPtsCoplanarW(const XYZW* pts, int n, double plane[4]);
