// Spatial construction geometry: closest points of two lines, projections
// onto a line and a plane, the intersection of a line with a plane, and
// circles through three points or of a radius through two points.
//
// A line is a point p and a direction d, the points p + t·d; a reported
// parameter t is in units of d as passed. A plane is a point o and a normal n.
// The closest-point and circle functions turn the problem into a plane with
// the ixMtx4d alignment that carries their normal onto (0, 0, 1), solve it
// with the planar functions of <korvel/intersect2d.h> and <korvel/circle2d.h>
// and map the answer back through the inverted alignment. Results are 1
// (found) or 0 (none, degenerate input); a result array is emptied first, so
// it is empty whenever 0 is returned. Points and vectors passed by non-const
// reference are only read.
#pragma once

#include <korvel/containers.h>
#include <korvel/export.h>
#include <korvel/vec3d.h>

/// Shortest distance between the lines (p1, d1) and (p2, d2) and the closest
/// point on each; every output may be null. 0 when a direction is shorter
/// than 1e-6 or, for lines not parallel, |d1 x d2| < 1e-6 (both strict).
/// Lines count as parallel when ||u1 . u2| - 1| < 1e-6 (strict, unit
/// directions): then *q2 is the foot of p1 on the second line and *q1 the
/// point of the first line opposite it. *dist is written before the points
/// are computed, so a 0 from the planar intersection that yields them can
/// leave *dist (and *q2) written.
///
/// Accuracy: the parallel band is a fixed angle, about 1.41e-3 radians
/// (acos(1 - 1e-6)), whatever the lines' distance and extent. Two lines that
/// cross at a smaller angle count as parallel: *dist is then the distance of
/// p1 from the second line, which grows with the distance of p1 from the
/// crossing, not 0. The lines through (1000, 1, 0) along (1, 0.001, 0) and
/// through the origin along (1, 0, 0) cross at the origin, yet give *dist = 1.
KORVEL_API int LnLnMinDist(const ixCoord3d& p1, const ixVec3d& d1, const ixCoord3d& p2,
                           const ixVec3d& d2, double* dist, ixCoord3d* q1, ixCoord3d* q2);
/// Projects q onto the line (p, d): *t = s = (q - p) . d / (d . d), *foot =
/// p + d·s, *dist = |foot - q|. Each output is written exactly when its own
/// pointer is not null (a foot without a distance, or a distance without a
/// foot, is fine); nothing is written and 0 is returned when |d . d| < 1e-12
/// (strict).
KORVEL_API int RelaxPtToLine(ixCoord3d& q, ixCoord3d& p, ixVec3d& d, double* t, ixCoord3d* foot,
                             double* dist);
/// *out = q - n·g with g = q . n - o . n, or q itself when |g| < 1e-6
/// (strict). n is not normalised: the result is the orthogonal projection
/// onto the plane (o, n) only for a unit normal. out must not be null.
KORVEL_API void RelaxPtToPlane(ixCoord3d& q, ixCoord3d& o, ixVec3d& n, ixCoord3d* out);
/// Intersection of the whole line (p, d), behind p included, with the plane
/// (o, n), written to *out. When |n . d| < 0.001 (strict, on the dot product
/// as passed, so it depends on the lengths of d and n) the line counts as
/// parallel: *out = o and 0 is returned. out must not be null.
KORVEL_API int IntersectRayWithPlane(const ixCoord3d& p, const ixVec3d& d, const ixCoord3d& o,
                                     const ixVec3d& n, ixCoord3d* out);
/// The circle through a, b and c: writes *radius, then *centre, both
/// required. 0 with nothing written when |(b - a) x (c - b)|^2 <= 1e-12
/// (inclusive: collinear or coincident points) or the planar construction
/// fails.
///
/// Accuracy: the 1e-12 bound is absolute, on the fourth power of the size:
/// it refuses every circle smaller than about 6.2e-4 in radius (three points
/// evenly spaced on it give |(b - a) x (c - b)|^2 = 6.75·radius^4), and
/// narrower triangles at larger radii. The points pass through the alignment
/// as x·row0 + y·row1 + z·row2 + row3, so the centre and radius carry
/// absolute errors of a few units in the last place of the points' largest
/// coordinate, not of the circle's size: a circle of radius 0.82 about
/// (1e8, 2e8, 3e8) comes back with its centre off by about 6e-8.
KORVEL_API int Circle3Pts(const ixCoord3d& a, const ixCoord3d& b, const ixCoord3d& c,
                          ixCoord3d* centre, double* radius);
/// Appends to the emptied centres the centres of the circles of radius r
/// through a and b that lie in the plane through a with normal n (b is
/// projected along n onto that plane): two in the order of the planar
/// construction, or one when a and the projection of b are 2r apart. 0 with
/// centres empty when there is none (points farther apart than 2r, or
/// coincident after projection, or n shorter than 1e-6, strict, which
/// defines no plane).
KORVEL_API int CircleRad2Pts(const ixCoord3d& a, const ixCoord3d& b, const ixVec3d& n, double r,
                             CArray<ixCoord3d, ixCoord3d&>& centres);
