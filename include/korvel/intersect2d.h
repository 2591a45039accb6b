// Planar lines and circles: signed area, collinearity, projection onto a
// line, and the intersections of lines and circles.
//
// A line is a point p and a direction d of any non-zero length, the points
// p + t·d; a reported parameter t is in units of d as passed. A circle is a
// centre and a radius; negative radii are not rejected, the formulas apply as
// they stand. Functions that fill a result array empty it first (releasing
// its storage), so it is empty whenever they return 0. Points and vectors
// passed by non-const reference are only read; an output may alias an input
// and an input may be an element of the result array.
#pragma once

#include <korvel/containers.h>
#include <korvel/export.h>
#include <korvel/vec2d.h>

/// Twice the signed area of the triangle a, b, c, positive counter-clockwise:
/// (a.y - b.y)(c.x - b.x) - (c.y - b.y)(a.x - b.x), differences taken from b.
KORVEL_API double Area2(const ixCoord2d& a, const ixCoord2d& b, const ixCoord2d& c);
/// Area2(a, b, c) * 0.5.
KORVEL_API double Area(const ixCoord2d& a, const ixCoord2d& b, const ixCoord2d& c);
/// 1 when tol > |Area2(a, b, c)| (strict), else 0: tol bounds twice the
/// triangle's area, not a distance.
KORVEL_API int IsCollinear(const ixCoord2d& a, const ixCoord2d& b, const ixCoord2d& c, double tol);
/// Projects q onto the line (p, d): *t = the parameter of the foot, *foot =
/// the foot, *dist = the distance of q from the line. Each output is written
/// only when its pointer is not null; nothing is written and 0 is returned
/// when |d . d| < 1e-12 (strict).
KORVEL_API int RelaxPtToLine(ixCoord2d& q, ixCoord2d& p, ixVec2d& d, double* t, ixCoord2d* foot,
                             double* dist);
/// Crossing of the lines (p1, d1) and (p2, d2), written to *pt (required);
/// *t1, *t2 (each may be null) are its parameters on each line. 0 with
/// nothing written when |u1 x u2| < 1e-6 (strict, unit directions): parallel
/// lines or a direction shorter than 1e-6.
KORVEL_API int LnLnIntersect(ixCoord2d& p1, ixVec2d& d1, ixCoord2d& p2, ixVec2d& d2, ixCoord2d* pt,
                             double* t1, double* t2);
/// Points of the line (p, d) on the circle (c, r), h being the distance of c
/// from the line: the foot of c alone when |h - r| < 1e-6 (strict, so on
/// either side of tangency); else none when h > r; else the point ahead of
/// the foot along d, then the one behind it. 0 also when |d . d| < 1e-12.
///
/// Accuracy: the touching band is absolute in distance and does not scale
/// with r. A line that cuts the circle with r - h < 1e-6 reports the foot
/// alone, though its crossings lie sqrt(r^2 - h^2), up to about
/// sqrt(2·r·1e-6), on either side of it: up to 1.4e-3 for r = 1 and 0.14 for
/// r = 1e4.
KORVEL_API int LnCircIntersect(ixCoord2d& p, ixVec2d& d, ixCoord2d& c, double r,
                               CArray<ixCoord2d, ixCoord2d&>& pts);
/// Points common to the circles (c1, r1) and (c2, r2). With D the distance of
/// the centres, e = D - r1 - r2 and g = D - |r1 - r2|: when e < -1e-6 and
/// g > 1e-6 (strict) the two crossings, first the one to the right of the way
/// from c1 to c2 (the second is dropped when within 1e-6 of the first,
/// inclusive); else, unless e > 1e-6 or g < -1e-6 (strict), the single point
/// of contact. 0 when D^2 < 1e-12 (strict), identical circles included.
///
/// Accuracy: the crossings come from k = (r2^2 - r1^2 - D^2) / (2·r1·D), the
/// cosine of their angle at c1, clamped to [-1, 1]. The squares carry
/// rounding errors of about 1e-16·r2^2, so where the radii are large beside
/// the overlap (e or g within a few units in the last place of D) k can round
/// to 1 or -1 or beyond; the clamp then gives the angle 0 or pi, and the two
/// crossings come back as one point, or as two points far closer than they
/// are. Circles of radii 1000 and 97907269082 whose centres lie
/// 97907268082 + 2^-16 apart (g = 1.5e-5) give one point, though their
/// crossings lie 0.35 apart.
KORVEL_API int CircCircIntersect(const ixCoord2d& c1, double r1, const ixCoord2d& c2, double r2,
                                 CArray<ixCoord2d, ixCoord2d&>& pts);
