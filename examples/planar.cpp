// Planar intersections and circles: where two lines cross, where a line
// meets a circle (and in which order the points come), two circles, the
// circle through three points, the circles of a radius through two points,
// and the circles tangent to two lines. Every construction returns 1 when it
// found something and 0 otherwise; on 0 its outputs are left alone and its
// result array is empty.
#include "example_format.h"

#include <korvel/circle2d.h>
#include <korvel/intersect2d.h>

#include <cstdio>

namespace {

using example::Pair;
using example::Short;

// Prints the points in the order the array holds them, since that order is part of what each
// construction promises. An empty array gives "0 point(s)" and no rows. INT_PTR varies in width
// between platforms, hence the casts to match %ld.
void PrintAll(const char* label, const CArray<ixCoord2d, ixCoord2d&>& pts) {
    std::printf("  %s: %ld point(s)\n", label, static_cast<long>(pts.GetSize()));
    for (INT_PTR i = 0; i < pts.GetSize(); ++i) {
        std::printf("    [%ld] %s\n", static_cast<long>(i), Pair(pts[i]).c_str());
    }
}

void Lines() {
    std::printf("Two lines: through (0, 0) along (2, 1), through (0, 3) along (1, -1)\n");
    ixCoord2d p1(0, 0), p2(0, 3);
    ixVec2d d1(2, 1), d2(1, -1);
    ixCoord2d crossing;
    double t1 = 0, t2 = 0;
    // Equating (2 t1, t1) with (t2, 3 - t2) gives t1 = 1 and t2 = 2, so the lines cross at (2, 1).
    // Neither direction has unit length, so the parameters are not distances.
    if (LnLnIntersect(p1, d1, p2, d2, &crossing, &t1, &t2) != 0) {
        std::printf("  cross at %s, t1 = %s, t2 = %s (in units of each direction)\n",
                    Pair(crossing).c_str(), Short(t1).c_str(), Short(t2).c_str());
    }
    // Twice d1, so the lines never cross. The arguments of printf are evaluated in no fixed order,
    // which does no harm here: a result of 0 leaves crossing at (2, 1).
    ixVec2d parallel(4, 2);
    std::printf("  with a parallel line instead: result %d, crossing still %s\n",
                LnLnIntersect(p1, d1, p2, parallel, &crossing, nullptr, nullptr),
                Pair(crossing).c_str());
}

void LineAndCircle() {
    std::printf("\nThe line y = 1 along +x and the circle of radius 2 about the origin\n");
    ixCoord2d p(-5, 1), centre(0, 0);
    ixVec2d d(1, 0);
    CArray<ixCoord2d, ixCoord2d&> pts;
    // The foot of the centre on the line is (0, 1) and the half chord is sqrt(4 - 1), about 1.732,
    // so (1.732, 1) comes before (-1.732, 1).
    LnCircIntersect(p, d, centre, 2.0, pts);
    PrintAll("ahead of the foot along d first", pts);
    // Same line and circle; only the direction is reversed, which swaps the two points.
    ixVec2d back(-1, 0);
    LnCircIntersect(p, back, centre, 2.0, pts);
    PrintAll("the same line along -x", pts);
    // The distance to the centre equals the radius, so the half chord shrinks to zero at (0, 2).
    ixCoord2d touching(-5, 2);
    LnCircIntersect(touching, d, centre, 2.0, pts);
    PrintAll("the tangent y = 2", pts);
}

void TwoCircles() {
    std::printf("\nCircles of radius 5 about (0, 0) and of radius 3 about (4, 0)\n");
    CArray<ixCoord2d, ixCoord2d&> pts;
    // The circles meet at x = (25 - 9 + 16) / 8 = 4, y = 3 or -3. Going along +x the right-hand
    // side is -y, so (4, -3) comes first.
    CircCircIntersect(ixCoord2d(0, 0), 5.0, ixCoord2d(4, 0), 3.0, pts);
    PrintAll("first the one to the right of the way from c1 to c2", pts);
    // The centres are 4 apart and the radii add up to 2. The result is stored first so that
    // GetSize is read after the call has emptied the array.
    const int apart = CircCircIntersect(ixCoord2d(0, 0), 1.0, ixCoord2d(4, 0), 1.0, pts);
    std::printf("  circles far apart: result %d, %ld point(s)\n", apart,
                static_cast<long>(pts.GetSize()));
}

void CircleThroughThreePoints() {
    std::printf("\nThe circle through (1, 0), (0, 1) and (-1, 0)\n");
    ixCoord2d centre;
    double radius = 0;
    // All three points lie at distance 1 from the origin: centre (0, 0), radius 1.
    if (Circle3Pts(ixCoord2d(1, 0), ixCoord2d(0, 1), ixCoord2d(-1, 0), &centre, &radius) != 0) {
        std::printf("  centre %s, radius %s\n", Pair(centre).c_str(), Short(radius).c_str());
    }
    std::printf("  three points on a line: result %d\n",
                Circle3Pts(ixCoord2d(0, 0), ixCoord2d(1, 1), ixCoord2d(2, 2), &centre, &radius));
}

void CirclesOfARadius() {
    std::printf("\nCentres of the circles of radius 5 through (-3, 0) and (3, 0)\n");
    CArray<ixCoord2d, ixCoord2d&> centres;
    // Half the chord is 3, so the centres lie sqrt(25 - 9) = 4 off its midpoint, at (0, 4) and (0,
    // -4).
    CircleRad2Pts(ixCoord2d(-3, 0), ixCoord2d(3, 0), 5.0, centres);
    PrintAll("centres", centres);
}

void TangentCircles() {
    std::printf("\nCircles of radius 1 tangent to the x axis and to the y axis\n");
    ixCoord2d origin(0, 0);
    ixVec2d xAxis(1, 0), yAxis(0, 1);
    CArray<ixCoord2d, ixCoord2d&> centres;
    // One centre per quadrant: (1, 1) and (-1, -1) lie along the bisector, (-1, 1) and (1, -1)
    // across it.
    CirTangentToTwoLinesRadius(origin, xAxis, origin, yAxis, 1.0, centres);
    PrintAll("centres along the bisector, then across it", centres);

    std::printf(
        "\nThe circle touching the x axis at (3, 0) and tangent to the line along (1, 1)\n");
    ixVec2d diagonal(1, 1);
    ixCoord2d q(3, 0), centre;
    double radius = 0;
    // The centre lies on the normal at q, at (3, r), and its distance to the diagonal, (3 - r) /
    // sqrt 2, must equal r; that gives r of about 1.243.
    if (CirTangentToTwoLinesThruPt(origin, xAxis, origin, diagonal, q, &centre, &radius) != 0) {
        std::printf("  centre %s, radius %s (3 / (1 + sqrt 2))\n", Pair(centre).c_str(),
                    Short(radius).c_str());
    }
    // The normal at q to the x axis never meets the y axis.
    std::printf("  with the y axis in place of the diagonal: result %d\n",
                CirTangentToTwoLinesThruPt(origin, xAxis, origin, yAxis, q, &centre, &radius));
}

} // namespace

// Each section builds its own inputs and results, so their order matters only to the printed
// output.
int main() {
    Lines();
    LineAndCircle();
    TwoCircles();
    CircleThroughThreePoints();
    CirclesOfARadius();
    TangentCircles();
    return 0;
}
