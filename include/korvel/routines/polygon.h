// Numbered point-in-polygon tests on planar polygons.
//
// Both classify a point (X, Y) against a polygon by counting the edges that
// cross the horizontal ray from the point towards +x, visiting the edges in
// order: 0 outside (even count), 1 inside (odd count), 2 on the boundary
// (returned as soon as an edge shows it). A polygon with n <= 0 gives 0 and
// its points are not read. For edge i, (x1, y1) = pts[i],
// (x2, y2) = pts[i + 1], dy1 = y1 - Y, dy2 = y2 - Y and eps = 1e-12.
//
// Against the ray a vertex is on the ray's line when |dy| < eps (strict)
// and otherwise above (dy >= eps) or below (dy <= -eps). An edge counts
// when one end is above, the other is not, and it meets the line right of
// the point:
//  - a strict crossing, one end above and the other below, counts when
//    d = x1 + (Y - y1) (x2 - x1) / (y2 - y1) - X, how far right of the point
//    it meets the line, is above eps (strict);
//  - an edge from above ending on the line counts when x2 - X > eps, and an
//    edge leaving the line upwards counts when x1 - X > eps (strict).
// A vertex on the ray thus counts once where the boundary passes through
// the line and twice or not at all where it only touches it, and a
// horizontal edge on the ray counts as its neighbours decide. A vertex at
// exactly eps from the line is above or below it (inclusive): were it in
// no class, both of its edges would be skipped, and a point however far
// from the polygon would get the wrong parity wherever the boundary crosses
// its ray at such a vertex.
//
// The routines' ordinals, the numbers hosts on Windows bind them by, are
// given with them; on Linux they are exported under their names.
#pragma once

#include <korvel/export.h>
#include <korvel/legacy/points.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>

/// A polygon of n edges: edge i runs from pts[i] to pts[i + 1] for
/// i = 0..n - 1, so pts holds n + 1 points and a closed polygon repeats its
/// first point at the end. The caller owns the points.
struct XYPOLY {
    /// The number of edges.
    std::int32_t n;
    /// The n + 1 vertices.
    XY* pts;
};

static_assert(offsetof(XYPOLY, n) == 0 && offsetof(XYPOLY, pts) == sizeof(XY*) &&
                  sizeof(XYPOLY) == 2 * sizeof(XY*),
              "XYPOLY is a 32-bit count, then (aligned) the address of the points");
static_assert(std::is_standard_layout<XYPOLY>::value && std::is_trivially_copyable<XYPOLY>::value,
              "XYPOLY has a fixed layout");

/// Ordinal 103. 0, 1 or 2 for pt outside, inside or on the boundary of
/// poly, with the one tolerance eps = 1e-12 (every comparison strict unless
/// stated). For each edge in order:
///  1. a strict crossing (see above) with d > eps counts; with |d| < eps
///     it returns 2 (the point is on the edge); otherwise nothing;
///  2. else the first that applies of: an edge from above onto the line
///     with x2 - X > eps counts; an edge leaving the line upwards with
///     x1 - X > eps counts;
///     |dy1| < eps and |x1 - X| < eps returns 2 (the point is vertex i);
///     |y2 - y1| < eps, |dy1| < eps and (x2 - X)(x1 - X) < -1e-17 returns 2
///     (the point is inside a horizontal edge).
/// A point exactly eps from a crossing or a vertex is neither counted there
/// nor on the boundary.
KORVEL_ROUTINE int IsPtInPolygon(const XYPOLY& poly, XY pt);

/// Ordinal 104. 0, 1 or 2 as IsPtInPolygon, with the caller's tol for
/// crossing edges and 1e-5 for vertices and horizontal edges (every
/// comparison strict). For each edge in order:
///  1. |dy1| < 1e-5 and |x1 - X| < 1e-5 returns 2 (vertex i);
///  2. |y2 - y1| < 1e-12, |dy1| < 1e-5 and (x2 - X)(x1 - X) < -1e-5 returns
///     2 (inside a horizontal edge);
///  3. a strict crossing returns 2 when |d| < tol, the largest
///     distance along x from the crossing that is still the boundary, and
///     otherwise counts when d > eps;
///  4. else the two on-the-line counts of IsPtInPolygon, with eps.
/// The vertex and horizontal-edge tests come before the crossing, so a
/// point within 1e-5 of vertex i is on the boundary even where edge i
/// crosses the ray. A tol of 0 or less (or NaN) never makes a crossing
/// the boundary.
KORVEL_ROUTINE int IsPtInPolygonTol(const XYPOLY& poly, XY pt, double tol);
