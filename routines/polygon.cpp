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

// The rules of IsPtInPolygon for the edge from a to b, whose ends lie dy1
// and dy2 above the point's line and not both on one side of it.
Edge FixedTolEdge(const XY& a, const XY& b, double dy1, double dy2, double X, double Y) {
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

// The rules of IsPtInPolygonTol for the edge from a to b, as above.
Edge CallerTolEdge(const XY& a, const XY& b, double dy1, double dy2, double X, double Y,
                   double tol) {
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

// +1 above the line by at least t, -1 below it by at least t, else 0 (NaN
// included).
inline int Side(double dy, double t) {
    return static_cast<int>(dy >= t) - static_cast<int>(dy <= -t);
}

} // namespace

// Each vertex's height above the line and its side are worked out once and
// carried to the next edge. An edge whose ends lie both above or both below
// the line by 1e-12 (for IsPtInPolygonTol, its first end by 1e-5) meets no
// rule and is passed over; every other edge goes through all the rules.

int IsPtInPolygon(const XYPOLY& poly, XY pt) {
    const XY* p = poly.pts;
    const double X = pt.x, Y = pt.y;
    unsigned count = 0;
    if (poly.n <= 0) {
        return 0;
    }
    double dy1 = p[0].y - Y;
    int side1 = Side(dy1, 1e-12);
    for (std::int32_t i = 0; i < poly.n; ++i) {
        const double dy2 = p[i + 1].y - Y;
        const int side2 = Side(dy2, 1e-12);
        if (side1 != side2 || side1 == 0) {
            const Edge e = FixedTolEdge(p[i], p[i + 1], dy1, dy2, X, Y);
            if (e == Edge::kBoundary) {
                return 2;
            }
            count += e == Edge::kCrossing ? 1u : 0u;
        }
        dy1 = dy2;
        side1 = side2;
    }
    return static_cast<int>(count & 1u);
}

int IsPtInPolygonTol(const XYPOLY& poly, XY pt, double tol) {
    const XY* p = poly.pts;
    const double X = pt.x, Y = pt.y;
    unsigned count = 0;
    if (poly.n <= 0) {
        return 0;
    }
    double dy1 = p[0].y - Y;
    for (std::int32_t i = 0; i < poly.n; ++i) {
        const double dy2 = p[i + 1].y - Y;
        const int farSide1 = Side(dy1, 1e-5);
        if (farSide1 == 0 || farSide1 != Side(dy2, 1e-12)) {
            const Edge e = CallerTolEdge(p[i], p[i + 1], dy1, dy2, X, Y, tol);
            if (e == Edge::kBoundary) {
                return 2;
            }
            count += e == Edge::kCrossing ? 1u : 0u;
        }
        dy1 = dy2;
    }
    return static_cast<int>(count & 1u);
}
