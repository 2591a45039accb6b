// Numbered routines on points, lines and planes in space, on XYZ records.
//
// A line or segment is given by two points a and b; a segment parameter t is
// 0 at a and 1 at b. A plane is given either by its coefficients
// plane[4] = (A, B, C, D), with A x + B y + C z + D = 0 (the four doubles a
// PLANE record begins with, so a PLANE's address may be passed), or by a
// point on it and a normal. Each routine's ordinal, the number hosts on
// Windows bind it by, is given with it; on Linux the routines are exported
// under their names. Outputs are written only on success unless stated, and
// an output may be the same record as an input.
#pragma once

#include <korvel/export.h>
#include <korvel/legacy/points.h>

/// Ordinal 39. Distance from p to the infinite line through a and b: with d
/// = b - a and w = p - a, sqrt|w.w - (w.d)^2 / d.d| when |d.d| > 1e-12
/// (strict, on the squared length); otherwise |w|, the distance to a.
KORVEL_ROUTINE double PtLnDist(const XYZ& p, const XYZ& a, const XYZ& b);

/// Ordinal 22. Distance from p to the segment ab. With d = b - a: if
/// |d| <= 1e-12 (inclusive), PtPtDist(p, a). Otherwise t = ((p - a).d) / d.d;
/// for -1e-12 <= t <= 1.000000000001 (both inclusive) the distance from p to
/// a + t d, else the smaller of PtPtDist(p, a) and PtPtDist(p, b).
KORVEL_ROUTINE double PtSegDist(const XYZ& p, const XYZ& a, const XYZ& b);

/// Ordinal 37. *foot = the foot of the perpendicular from p to the line
/// through a and b, a + ((p - a).u) u with u = (b - a) / |b - a|; returns 1.
/// Returns 0 and leaves foot unwritten when |b - a| < 1e-5 (strict).
KORVEL_ROUTINE int PtLnFoot(const XYZ& p, const XYZ& a, const XYZ& b, XYZ* foot);

/// Ordinal 35. The plane through p1, p2, p3, normalised. N = (p2 - p1) x
/// (p3 - p2) and D = -(N.p1) are written to plane first. If |N| < 1e-12
/// (strict) it returns 0 and plane keeps those unnormalised values. Otherwise
/// each of A, B, C, D below 1e-12 in absolute value is set to exactly 0, all
/// four are multiplied by 1/|N|, and it returns 1. When that leaves A, B and
/// C all 0 (|N| just at or above 1e-12), it returns 0 as for collinear
/// points, plane keeping the unnormalised values. (A, B, C) points to the
/// side from which p1, p2, p3 run counter-clockwise.
KORVEL_ROUTINE int Plane3Pts(const XYZ& p1, const XYZ& p2, const XYZ& p3, double plane[4]);

/// Ordinal 23. The unsigned distance |A x + B y + C z + D| / sqrt(s) from p to
/// the plane, s = A^2 + B^2 + C^2; 0 when s < 1e-15 (strict), a degenerate
/// plane.
KORVEL_ROUTINE double PtPlaneDist(const XYZ& p, const double plane[4]);

/// Ordinal 24. *out = the orthogonal projection p + k (A, B, C) of p onto the
/// plane (A, B, C, D), k = -(A p.x + B p.y + C p.z + D) / s with
/// s = A^2 + B^2 + C^2; returns 1. Returns 0 and leaves out unwritten unless
/// s > 1e-5 (strict, on the squared normal).
KORVEL_ROUTINE int PtPlaneProjectCoef(const XYZ& p, double A, double B, double C, double D,
                                      XYZ* out);

/// Ordinal 106. *out = the orthogonal projection of p onto the plane through
/// o with normal n (of any length); returns 1. Returns 0 and leaves out
/// unwritten unless |n| > 1e-5 (strict).
KORVEL_ROUTINE int PtPlaneProject(const XYZ& o, const XYZ& n, const XYZ& p, XYZ* out);

/// Ordinal 25. *dir = PtPtUnitDir(F, G) with s = n.q, F = s n and
/// G = p + (s - n.p) n: for a unit normal n, the unit vector of p's component
/// perpendicular to n, whatever q; n is not normalised here. Returns 1, or 0
/// with dir = (0, 0, 0) when |G - F| <= 1e-12.
KORVEL_ROUTINE int PlaneProjUnitDir(const XYZ& q, const XYZ& n, const XYZ& p, XYZ* dir);

/// Ordinal 105. Where the line through p0 and p1 meets the plane through o
/// with normal n (of any length; all four taken by value): *t is the line
/// parameter, 0 at p0 and 1 at p1 and not limited to [0, 1], and
/// *hit = (1 - t) p0 + t p1; returns 1. Returns 0 and writes neither when
/// |p1 - p0| < 1e-12 or, with u = p1 - p0 and n normalised by
/// NormalizeComps, |u.n| < 1e-12 (both strict): coincident points, a line
/// parallel to the plane or a normal of length 1e-12 or less. The parallel
/// test holds for u both with and without the normalisation's axis snap, so
/// a direction the snap turns onto the plane counts as parallel, and so does
/// one it turns off the plane, which would otherwise be met at a parameter
/// made of rounding noise, infinity or NaN.
KORVEL_ROUTINE int LnPlaneIntersect(XYZ p0, XYZ p1, XYZ o, XYZ n, double* t, XYZ* hit);
