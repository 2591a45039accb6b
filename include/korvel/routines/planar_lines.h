// Numbered routines on lines and segments in the plane: the implicit equation
// of a line, the foot of a perpendicular, the nearest point and distance of a
// point to a line or segment, intersections of lines, rays and segments, the
// closest approach of two parametric lines and the intersection of a line
// with a conic.
//
// An implicit line is (A, B, C) with A x + B y + C = 0, not normalised. A line
// or segment through two points runs from (x1, y1) to (x2, y2); its parameter
// t is 0 at the first point and 1 at the second. A parametric line is a point
// P and a direction D, the points P + t D. A conic is (kxx, kyy, kxy, kx, ky,
// k0) with kxx x^2 + kyy y^2 + kxy x y + kx x + ky y + k0 = 0.
//
// Each routine's ordinal, the number hosts on Windows bind it by, is given
// with it; on Linux the routines are exported under their names. Outputs are
// written only where stated: a construction that returns 0 writes nothing
// unless its comment says otherwise. Every result is formed before an output
// is written, so an output may be the same record as an input. No routine
// tests its pointers.
#pragma once

#include <korvel/export.h>
#include <korvel/legacy/points.h>

/// Ordinal 38. The line through (x1, y1) and (x2, y2): *A = y2 - y1 and
/// *B = x1 - x2 are written first, whatever the result. When |*A| < 1e-12 and
/// |*B| < 1e-12 (both strict) the points coincide: it returns 0 and leaves C
/// unwritten. Otherwise *C = y1 x2 - x1 y2 and it returns 1.
KORVEL_ROUTINE int LnCoef2Pts(double x1, double y1, double x2, double y2, double* A, double* B,
                              double* C);

/// Ordinal 16. The line through (px, py) with direction (dx, dy): *A = dy,
/// *B = -dx, *C = dx py - dy px. Always written; a zero direction gives
/// (0, 0, 0).
KORVEL_ROUTINE void LnCoefPtDir(double dx, double dy, double px, double py, double* A, double* B,
                                double* C);

/// Ordinal 17. *fx, *fy = the foot of the perpendicular from P to the line
/// through the two points: (A1, B1, C1) = LnCoef2Pts of the points, (A2, B2,
/// C2) = LnCoefPtDir(A1, B1, px, py), the perpendicular through P, and the two
/// equations solved by Cramer's rule with det = A1 B2 - A2 B1,
/// fx = (B1 C2 - B2 C1) / det, fy = (A2 C1 - A1 C2) / det; returns 1. Returns
/// 0 and writes neither when LnCoef2Pts returns 0 or |det| <= 1e-12
/// (inclusive); det is minus the squared distance of the two points, as
/// rounded, so points about 1e-6 or less apart give 0.
KORVEL_ROUTINE int PtLnFoot2d(double px, double py, double x1, double y1, double x2, double y2,
                              double* fx, double* fy);

/// Ordinal 18. The segment parameter of the foot F of P, clamped to [0, 1].
/// F = PtLnFoot2d(P, segment), or P itself when that returns 0. When
/// |x2 - x1| >= 1e-12 (inclusive), t = (F.x - x1) / (x2 - x1); otherwise, when
/// also |y2 - y1| < 1e-12 (strict), it returns 0; else t = (F.y - y1) /
/// (y2 - y1). Returns 0 for t < 0, 1 for t > 1, t otherwise.
KORVEL_ROUTINE double PtSegParam2d(double px, double py, double x1, double y1, double x2,
                                   double y2);

/// Ordinal 19. The nearest point of the segment to P, written to *nx, *ny,
/// and its parameter. F and the unclamped t as in PtSegParam2d, except that
/// when |x2 - x1| < 1e-12 and |y2 - y1| < 1e-12 (both strict) it writes
/// (x1, y1) and returns 0. Then t < 0 writes (x1, y1) and returns 0; t > 1
/// writes (x2, y2) and returns 1; otherwise it writes F and returns t. The
/// point is always written.
KORVEL_ROUTINE double PtSegNearest2d(double px, double py, double x1, double y1, double x2,
                                     double y2, double* nx, double* ny);

/// Ordinal 20. The distance from P to the line through the two points: to
/// the foot PtLnFoot2d, or to (x1, y1) when the foot cannot be found (points
/// about 1e-6 or less apart).
KORVEL_ROUTINE double PtLnDist2d(double px, double py, double x1, double y1, double x2, double y2);

/// Ordinal 21. The distance from P to the segment. When PtLnFoot2d returns 0,
/// the distance to (x1, y1). The foot F counts as on the segment when
/// (F.x - x1)(F.x - x2) < e and (F.y - y1)(F.y - y2) < e (both strict), with
/// e = 1e-5 * 1e-5, the double 1.0000000000000002e-10: then the distance to
/// F. Otherwise the smaller of the distances to the two end points.
KORVEL_ROUTINE double PtSegDist2d(double px, double py, double x1, double y1, double x2, double y2);

/// Ordinal 26. *x, *y = the intersection of the line through points 1 and 2
/// with the line through points 3 and 4; returns 1. With A1 = y2 - y1,
/// B1 = x1 - x2, C1 = -(A1 x1 + B1 y1) and A2, B2, C2 likewise of points 3
/// and 4, and det = A1 B2 - A2 B1: y = (A2 C1 - A1 C2) / det, and x from the
/// second line, -(B2 y + C2) / A2, or from the first, -(B1 y + C1) / A1, when
/// |A2| < 1e-12 (strict). Returns 0 and writes neither when |det| < 1e-12
/// (strict, parallel lines) or when |A1| < 1e-12 and |A2| < 1e-12 (both
/// strict: both lines horizontal or nearly so, even if they are not
/// parallel).
KORVEL_ROUTINE int LnLnIntersectPts(double x1, double y1, double x2, double y2, double x3,
                                    double y3, double x4, double y4, double* x, double* y);

/// Ordinal 27. *x, *y = where the ray from point 1 through point 2 meets the
/// segment from point 3 to point 4; returns 1. With den = (x4 - x3)(y2 - y1)
/// - (y4 - y3)(x2 - x1): 0 when |den| < 1e-5 * 1e-5 * 1e-5 (strict), the
/// double 1.0000000000000003e-15 (parallel). With w = point 3 - point 1, the
/// ray parameter r = (w.y (x4 - x3) - w.x (y4 - y3)) / den, 0 at point 1 and
/// 1 at point 2, and the segment parameter s = (w.y (x2 - x1) - w.x (y2 -
/// y1)) / den: 0 when r < 1e-10 (strict; a crossing at or just beyond the
/// ray's start does not count, and the ray has no far end) or s < -1e-10 or
/// s > 1.0000000001 (strict: the segment's ends count, with a little slack).
/// The point is (1 - r) point 1 + r point 2. Writes nothing when it returns 0.
KORVEL_ROUTINE int RaySegIntersect2d(double x1, double y1, double x2, double y2, double x3,
                                     double y3, double x4, double y4, double* x, double* y);

/// Ordinal 28. *x, *y = the intersection of the segments from point 1 to
/// point 2 and from point 3 to point 4; returns 1. As RaySegIntersect2d,
/// except that r is bounded like s: 0 when r < -1e-10 or r > 1.0000000001
/// (strict), so segments that only touch at an end point intersect. Writes
/// nothing when it returns 0.
KORVEL_ROUTINE int SegSegIntersect2d(double x1, double y1, double x2, double y2, double x3,
                                     double y3, double x4, double y4, double* x, double* y);

/// Ordinal 110. The parameters *t1, *t2 of the intersection of the lines
/// p1 + t1 d1 and p2 + t2 d2 (of two lines in the plane, their closest
/// approach), and the point *pt = p1 + t1 d1 on the first; returns 1. With
/// e = d2.d2, f = d1.d1, g = -(d1.d2), h = e f - g^2, w = p2 - p1, u = d1.w,
/// v = -(d2.w): t1 = (e u - v g) / h, t2 = (v f - u g) / h. Returns 0 and
/// writes nothing when |h| < 1e-5 * 1e-5 (strict), the double
/// 1.0000000000000002e-10: parallel lines or a zero direction.
KORVEL_ROUTINE int LnLnParams2d(const XY& p1, const XY& d1, const XY& p2, const XY& d2, double* t1,
                                double* t2, XY* pt);

/// Ordinal 40. *p and *q = where the line a x + b y + c = 0 meets the conic,
/// z of both 0; returns 1. A tangent gives two equal points, and so does a
/// conic that the line meets once (its quadratic degenerate to a linear one).
///
/// For |b| < 1e-5 (strict) the line is taken as vertical, x = -c / a, and
/// the conic on it is kyy y^2 + L y + M with L = ky - c kxy / a and
/// M = kxx c^2 / a^2 - kx c / a + k0: 0 when |a| < 1e-5 too (no line); for
/// |kyy| < 1e-5, y = -M / L for both, or 0 when |L| < 1e-5; otherwise, with
/// disc = L^2 - 4 kyy M and r = sqrt(disc), p.y = 0.5 (r - L) / kyy and
/// q.y = 0.5 (-L - r) / kyy.
///
/// Otherwise y = -(a x + c) / b substituted and multiplied by b^2 gives
/// Qa x^2 + Qb x + Qc with Qa = kxx b^2 + kyy a^2 - kxy a b,
/// Qb = 2 a c kyy - kxy b c + kx b^2 - ky a b, Qc = kyy c^2 - ky b c + k0 b^2;
/// disc = Qb^2 - 4 Qa Qc and r = sqrt(disc) are formed first; for
/// |Qa| < 1e-5, x = -Qc / Qb for both, or 0 when |Qb| < 1e-5; otherwise
/// p.x = 0.5 (r - Qb) / Qa and q.x = 0.5 (-Qb - r) / Qa; each y is
/// -(a x + c) / b.
///
/// Wherever disc is formed (in the vertical branch only for |kyy| >= 1e-5, in
/// the other always, before the test of Qa) it returns 0 when disc < -1e-5
/// (strict), and a disc with -1e-5 <= disc < 1e-5 counts as 0 (a tangent), so
/// disc = -1e-5 exactly gives a tangent point and never the square root of a
/// negative number. All tests of |.| against 1e-5 are strict. Writes nothing
/// when it returns 0.
KORVEL_ROUTINE int LnConicIntersect(double a, double b, double c, double kxx, double kyy,
                                    double kxy, double kx, double ky, double k0, XYZ* p, XYZ* q);
