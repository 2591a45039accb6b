// Planar lines and circles: signed area, collinearity, projection onto a
// line, and the intersections of lines and circles.
//
// A line is a point p and a direction d of any non-zero length, the points
// p + t·d; a reported parameter t is in units of d as passed. A circle is a
// centre and a radius. Functions that fill a result array empty it first, so
// it is empty whenever they return 0. Points and vectors passed by non-const
// reference are only read.
#pragma once

#include <korvel/containers.h>
#include <korvel/export.h>
#include <korvel/vec2d.h>

KORVEL_API double Area2(const ixCoord2d& a, const ixCoord2d& b, const ixCoord2d& c);
KORVEL_API double Area(const ixCoord2d& a, const ixCoord2d& b, const ixCoord2d& c);
KORVEL_API int IsCollinear(const ixCoord2d& a, const ixCoord2d& b, const ixCoord2d& c, double tol);
KORVEL_API int RelaxPtToLine(ixCoord2d& q, ixCoord2d& p, ixVec2d& d, double* t, ixCoord2d* foot,
                             double* dist);
KORVEL_API int LnLnIntersect(ixCoord2d& p1, ixVec2d& d1, ixCoord2d& p2, ixVec2d& d2, ixCoord2d* pt,
                             double* t1, double* t2);
KORVEL_API int LnCircIntersect(ixCoord2d& p, ixVec2d& d, ixCoord2d& c, double r,
                               CArray<ixCoord2d, ixCoord2d&>& pts);
KORVEL_API int CircCircIntersect(const ixCoord2d& c1, double r1, const ixCoord2d& c2, double r2,
                                 CArray<ixCoord2d, ixCoord2d&>& pts);
