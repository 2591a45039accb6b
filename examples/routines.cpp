// The numbered routines take the legacy records and plain arrays as
// arguments. Here: the distance from points to the line through two points
// (and what it gives when the two points coincide), a rotation about a line
// built into a plain 4x4 array and applied to a point, a point classified
// against a polygon, a small least-squares fit, and the same distance routine
// found by its ordinal, the way a host that binds by number calls it.
#include <korvel/korvel.h>

#include "example_format.h"

#include <cstdio>

namespace {

void PrintPoint(const char* label, const XYZ& p) {
    std::printf("  %s: (%s, %s, %s)\n", label, example::Short(p.x).c_str(),
                example::Short(p.y).c_str(), example::Short(p.z).c_str());
}

} // namespace

int main() {
    const XYZ a(0.0, 0.0, 0.0);
    const XYZ b(2.0, 0.0, 0.0);
    const XYZ points[] = {XYZ(1.0, 3.0, 4.0), XYZ(-5.0, 0.0, 1.0), XYZ(7.0, 0.0, 0.0)};

    std::printf("Distance to the line through (0, 0, 0) and (2, 0, 0)\n");
    for (const XYZ& p : points) {
        std::printf("  (%s, %s, %s): %s\n", example::Short(p.x).c_str(),
                    example::Short(p.y).c_str(), example::Short(p.z).c_str(),
                    example::Short(PtLnDist(p, a, b)).c_str());
    }

    // a == b gives no direction: the routine falls back to the distance to a.
    std::printf("Line through (0, 0, 0) twice, point (1, 3, 4)\n  distance: %s\n",
                example::Short(PtLnDist(points[0], a, a)).c_str());

    // A quarter turn about the vertical line through (1, 0, 0), seen from its
    // upper end counter-clockwise: (2, 0, 5) goes to (1, 1, 5).
    double turn[4][4];
    if (MtxRotAboutLn(turn, XYZ(1.0, 0.0, 0.0), XYZ(1.0, 0.0, 1.0), korvel::Pi() / 2) == 1) {
        XYZ turned;
        PtMulMtx(XYZ(2.0, 0.0, 5.0), turn, &turned);
        std::printf("Quarter turn about the line x = 1, y = 0\n");
        PrintPoint("(2, 0, 5) goes to", turned);
    }

    // A square of four edges (five points, the first repeated): inside,
    // outside and on the boundary are 1, 0 and 2.
    XY square[] = {XY(0.0, 0.0), XY(10.0, 0.0), XY(10.0, 10.0), XY(0.0, 10.0), XY(0.0, 0.0)};
    const XYPOLY poly{4, square};
    std::printf("Points against the square (0, 0)-(10, 10)\n");
    std::printf("  (5, 5): %d, (15, 5): %d, (10, 5): %d\n", IsPtInPolygon(poly, XY(5.0, 5.0)),
                IsPtInPolygon(poly, XY(15.0, 5.0)), IsPtInPolygon(poly, XY(10.0, 5.0)));

    // The line y = c0 + c1 x through (0, 1), (1, 3), (2, 5) by least squares:
    // rows (1, x), right-hand side y; the solution is c0 = 1, c1 = 2.
    double rows[3][2] = {{1.0, 0.0}, {1.0, 1.0}, {1.0, 2.0}};
    double ys[3][1] = {{1.0}, {3.0}, {5.0}};
    double coef[2][1] = {};
    double* design[] = {rows[0], rows[1], rows[2]};
    double* y[] = {ys[0], ys[1], ys[2]};
    double* c[] = {coef[0], coef[1]};
    if (LeastSquaresQR(design, 3, 2, y, 1, c) == 1) {
        std::printf("Least-squares line through (0, 1), (1, 3), (2, 5)\n  y = %s + %s x\n",
                    example::Short(coef[0][0]).c_str(), example::Short(coef[1][0]).c_str());
    }

    // Bound by number: ordinal 39 is PtLnDist; a number no routine has gives
    // null.
    std::printf("Ordinal 39 is %s\n", korvel::RoutineNameByOrdinal(39));
    if (auto* distance =
            korvel::RoutineByOrdinalAs<double(const XYZ&, const XYZ&, const XYZ&)>(39)) {
        std::printf("  through it, (1, 3, 4): %s\n",
                    example::Short(distance(points[0], a, b)).c_str());
    }
    std::printf("Ordinal 41 is %s\n", korvel::RoutineByOrdinal(41) ? "bound" : "not bound");
    return 0;
}
