// The numbered routines take the legacy records as plain arguments: here the
// distance from points to the line through two points, and what it gives
// when the two points coincide (the distance to that point).
#include <korvel/korvel.h>

#include "example_format.h"

#include <cstdio>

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
    return 0;
}
