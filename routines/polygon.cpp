#include <korvel/routines/polygon.h>

#include <cmath>

namespace {

// Where the rules of both routines leave an edge: counted, on the boundary,
// or neither.
enum class Edge { kNone, kCrossing, kBoundary };

// A vertex is on the ray's line when |dy| < 1e-12 (strict), as in the
// vertex and horizontal-edge tests, and otherwise above (dy >= 1e-12) or
// below (dy <= -1e-12), inclusive: a vertex at exactly 1e-12 must fall in
// one class, or both of its edges would go uncounted.

// The two counts of a vertex on the ray's line, shared by both routines:
// an edge coming down from above onto the line right of the point, or one
// leaving the line upwards right of the point.
inline bool CountsOnTheLine(double dy1, double dy2, double x1X, double x2X) {
    return (dy1 >= 1e-12 && std::fabs(dy2) < 1e-12 && x2X > 1e-12) ||
           (dy2 >= 1e-12 && std::fabs(dy1) < 1e-12 && x1X > 1e-12);
}

// One end above and the other below.
inline bool IsStrictCrossing(double dy1, double dy2) {
    return (dy1 >= 1e-12 && dy2 <= -1e-12) || (dy1 <= -1e-12 && dy2 >= 1e-12);
}

// How far right of the point (X, Y) the edge from (x1, y1) to (x2, y2)
// meets the line y = Y.
inline double CrossingOffset(double x1, double y1, double x2, double y2, double X, double Y) {
    return x1 + (Y - y1) * (x2 - x1) / (y2 - y1) - X;
}

Edge FixedTolEdge(const XY& a, const XY& b, double X, double Y) {
    const double dy1 = a.y - Y, dy2 = b.y - Y;
    // Both ends above or both below: no rule applies.
    if ((dy1 >= 1e-12 && dy2 >= 1e-12) || (dy1 <= -1e-12 && dy2 <= -1e-12)) {
        return Edge::kNone;
    }
    if (IsStrictCrossing(dy1, dy2)) {
        const double d = CrossingOffset(a.x, a.y, b.x, b.y, X, Y);
        if (d > 1e-12) {
            return Edge::kCrossing;
        }
        return std::fabs(d) < 1e-12 ? Edge::kBoundary : Edge::kNone;
    }
    const double x1X = a.x - X, x2X = b.x - X;
    if (CountsOnTheLine(dy1, dy2, x1X, x2X)) {
        return Edge::kCrossing;
    }
    if (std::fabs(dy1) < 1e-12 && std::fabs(x1X) < 1e-12) {
        return Edge::kBoundary;
    }
    // The product of the ends' offsets is negative when the point lies
    // between them; -1e-17 is its tolerance, in squared length.
    if (std::fabs(b.y - a.y) < 1e-12 && std::fabs(dy1) < 1e-12 && x2X * x1X < -1e-17) {
        return Edge::kBoundary;
    }
    return Edge::kNone;
}

Edge CallerTolEdge(const XY& a, const XY& b, double X, double Y, double tol) {
    const double dy1 = a.y - Y, dy2 = b.y - Y;
    // Both ends above or both below, the first one by 1e-5 or more: no rule
    // applies.
    if ((dy1 >= 1e-5 && dy2 >= 1e-12) || (dy1 <= -1e-5 && dy2 <= -1e-12)) {
        return Edge::kNone;
    }
    const double x1X = a.x - X, x2X = b.x - X;
    // Vertices and horizontal edges within 1e-5 of the point, before the
    // crossing test.
    if (std::fabs(dy1) < 1e-5 && std::fabs(x1X) < 1e-5) {
        return Edge::kBoundary;
    }
    if (std::fabs(b.y - a.y) < 1e-12 && std::fabs(dy1) < 1e-5 && x2X * x1X < -1e-5) {
        return Edge::kBoundary;
    }
    if (IsStrictCrossing(dy1, dy2)) {
        const double d = CrossingOffset(a.x, a.y, b.x, b.y, X, Y);
        if (std::fabs(d) < tol) {
            return Edge::kBoundary;
        }
        return d > 1e-12 ? Edge::kCrossing : Edge::kNone;
    }
    return CountsOnTheLine(dy1, dy2, x1X, x2X) ? Edge::kCrossing : Edge::kNone;
}

} // namespace

int IsPtInPolygon(const XYPOLY& poly, XY pt) {
    const XY* p = poly.pts;
    unsigned count = 0;
    for (std::int32_t i = 0; i < poly.n; ++i) {
        const Edge e = FixedTolEdge(p[i], p[i + 1], pt.x, pt.y);
        if (e == Edge::kBoundary) {
            return 2;
        }
        count += e == Edge::kCrossing ? 1u : 0u;
    }
    return static_cast<int>(count & 1u);
}

int IsPtInPolygonTol(const XYPOLY& poly, XY pt, double tol) {
    const XY* p = poly.pts;
    unsigned count = 0;
    for (std::int32_t i = 0; i < poly.n; ++i) {
        const Edge e = CallerTolEdge(p[i], p[i + 1], pt.x, pt.y, tol);
        if (e == Edge::kBoundary) {
            return 2;
        }
        count += e == Edge::kCrossing ? 1u : 0u;
    }
    return static_cast<int>(count & 1u);
}
