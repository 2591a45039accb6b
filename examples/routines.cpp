// The numbered routines take the legacy records and plain arrays as
// arguments. Here: the distance from points to the line through two points
// (and what it gives when the two points coincide), a rotation about a line
// built into a plain 4x4 array and applied to a point, and the same distance
// routine found by its ordinal, the way a host that binds by number calls it.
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
