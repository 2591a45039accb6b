// Unit tests of the numbered point-in-polygon tests.
//
// Tables of crafted polygons pin each rule and each tolerance on both sides
// with its std::nextafter neighbour, the order in which each routine tries
// its rules, and rays that pass through vertices and along horizontal
// edges. Seeded random cases compare both routines with an even-odd count
// written here by the orientation of each edge (no crossing abscissa), on
// points well away from the boundary: star-shaped polygons in general
// position, and polygons on the integer grid queried along integer rows so
// that rays run through vertices. A seeded comparison with the rules as
// plainly written, every edge through every rule, on polygons whose
// heights and abscissae sit at and beside each tolerance (NaN among them),
// holds the routines' shortcuts to the same results; golden cases pin the
// order in which the crossing offset is rounded.
#include <korvel/legacy/points.h>
#include <korvel/routines/polygon.h>

#include "case_name.h"
#include "golden_inputs.h"

#include <gtest/gtest.h>

#include "interface/pins.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <vector>

namespace {

PIN(int (*)(const XYPOLY&, XY), &IsPtInPolygon);
PIN(int (*)(const XYPOLY&, XY, double), &IsPtInPolygonTol);

using L = long double;

constexpr double kEps = 1e-12;

double Below(double v) {
    return std::nextafter(v, 0.0);
}

double Above(double v) {
    return std::nextafter(v, std::numeric_limits<double>::infinity());
}

using Pts = std::vector<XY>;

// The points closed: the first repeated at the end.
Pts Closed(Pts v) {
    v.push_back(v.front());
    return v;
}

Pts Reversed(Pts v) {
    std::reverse(v.begin(), v.end());
    return v;
}

XYPOLY Poly(Pts& closed) {
    return XYPOLY{static_cast<std::int32_t>(closed.size() - 1), closed.data()};
}

// The square of side 10 with a corner at the origin.
Pts Square() {
    return Closed({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
}

// A square whose right edge lies on x = 0, so that the crossing offset of
// the point (-delta, 0) is exactly delta.
Pts RightEdgeAtZero() {
    return Closed({{-10, -10}, {0, -10}, {0, 10}, {-10, 10}});
}

// A square with a notch cut into its right side, the notch's vertex at
// (x, h): the ray from the origin leaves the polygon through that vertex.
Pts Notch(double h, double x = 5) {
    return Closed({{-10, -10}, {10, -10}, {x, h}, {10, 10}, {-10, 10}});
}

// Triangles whose lowest (highest) vertex (5, h) only touches the ray from
// the origin.
Pts TouchFromAbove(double h) {
    return Closed({{5, h}, {10, 10}, {0, 10}});
}

Pts TouchFromBelow(double h) {
    return Closed({{5, h}, {0, -10}, {10, -10}});
}

// A diamond whose lowest vertex is the origin.
Pts Diamond() {
    return Closed({{0, 0}, {10, 10}, {0, 20}, {-10, 10}});
}

// A rectangle whose bottom edge runs from (-a, 0) to (b, 0).
Pts Bottom(double a, double b) {
    return Closed({{-a, 0}, {b, 0}, {b, 10}, {-a, 10}});
}

// A rectangle whose bottom edge rises by s across the origin.
Pts TiltedBottom(double s) {
    return Closed({{-5, -s / 2}, {5, s / 2}, {5, 10}, {-5, 10}});
}

// A rectangle above the origin whose first edge runs leftwards from
// (1, 5e-13), on the ray's line, to (-1, 1.2e-12), above it, a rise of
// 7e-13: below 1e-12, so also a horizontal edge through the origin.
Pts RisingFirstEdge() {
    return Closed({{1, 5e-13}, {-1, 1.2e-12}, {-1, 10}, {1, 10}});
}

Pts Triangle() {
    return Closed({{0, 0}, {10, 5}, {0, 10}});
}

// An L: [0, 20] x [0, 5] and [0, 10] x [5, 10]; its edge from (20, 5) to
// (10, 5) is horizontal.
Pts LShape() {
    return Closed({{0, 0}, {20, 0}, {20, 5}, {10, 5}, {10, 10}, {0, 10}});
}

// Triangles with one edge (x1, y1) to (x2, y2) across the ray from (X, 0)
// where the rounding of d = x1 + (0 - y1) (x2 - x1) / (y2 - y1) - X, in
// that order, decides the rule. From (20000, -1) to (20001, 9) with X =
// 20000.1: x1 plus the rounded 0.1 rounds to X, so d is 0 (the boundary);
// subtracting X from x1 first would leave 1.455e-12 (a crossing).
Pts RoundsOntoTheEdge() {
    return Closed({{20000, -1}, {20001, 9}, {19990, 9}});
}

// From (0, -0.1) to (30000, 0.2) with X = 10000: the crossing is 10000 in
// decimals, but 0.1 times 30000 is 3000 and 3000 divided by the rise
// 0.30000000000000004 rounds to 9999.999999999998, so d is -1.82e-12
// (neither); dividing 0.1 by the rise before multiplying would give
// exactly 10000 (the boundary).
Pts RoundsLeftOfTheEdge() {
    return Closed({{0, -0.1}, {30000, 0.2}, {0, 10}});
}

// A vertex (0, h) whose next vertex lies on the ray's line away from the
// point: the vertex rule at h = +-1e-12 is reached only through it.
Pts VertexThenOnTheLineLeft(double h) {
    const double far = h > 0 ? 10.0 : -10.0;
    return Closed({{0, h}, {-5, 0}, {-5, far}, {5, far}});
}

// A rectangle above the point whose bottom edge runs from (5, 1e-12) to
// (-5, 5e-13): a rise below 1e-12, its first end exactly 1e-12 above.
Pts BottomFromTolAbove() {
    return Closed({{5, 1e-12}, {-5, 5e-13}, {-5, 10}, {5, 10}});
}

// An edge from 5e-6 above the ray's line down to exactly 1e-12 above it,
// right of the point, then up again.
Pts DownToTolAbove() {
    return Closed({{-5, 5e-6}, {5, 1e-12}, {5, 10}, {-5, 10}});
}

// A triangle with its right vertex at the origin and its lower edge x = y.
Pts LeftOfTheOrigin() {
    return Closed({{0, 0}, {-10, -10}, {-10, 10}});
}

struct PolygonCase {
    const char* name;
    Pts pts;
    XY pt;
    double tol; // for IsPtInPolygonTol only
    int expected;
};

void PrintTo(const PolygonCase& c, std::ostream* os) {
    *os << c.name;
}

const PolygonCase kFixedTolCases[] = {
    // The square.
    {"SquareCentreIsInside", Square(), {5, 5}, 0, 1},
    {"SquareRightOfItIsOutside", Square(), {15, 5}, 0, 0},
    {"SquareLeftOfItIsOutside", Square(), {-1, 5}, 0, 0},
    {"SquareBottomEdgeIsBoundary", Square(), {5, 0}, 0, 2},
    {"SquareCornerIsBoundary", Square(), {0, 0}, 0, 2},
    {"SquareRightEdgeIsBoundary", Square(), {10, 5}, 0, 2},
    {"SquareMilliBeyondRightEdgeIsOutside", Square(), {10 + 1e-3, 5}, 0, 0},
    {"SquareTopEdgeIsBoundary", Square(), {5, 10}, 0, 2},
    // How far right of the point a crossing edge meets its line: counted
    // above 1e-12, the boundary below it in absolute value, neither at it.
    {"CrossingJustAboveTolCounts", RightEdgeAtZero(), {-Above(kEps), 0}, 0, 1},
    {"CrossingAtTolIsNeither", RightEdgeAtZero(), {-kEps, 0}, 0, 0},
    {"CrossingJustBelowTolIsBoundary", RightEdgeAtZero(), {-Below(kEps), 0}, 0, 2},
    {"CrossingThroughThePointIsBoundary", RightEdgeAtZero(), {0, 0}, 0, 2},
    {"CrossingJustLeftWithinTolIsBoundary", RightEdgeAtZero(), {Below(kEps), 0}, 0, 2},
    {"CrossingLeftAtTolIsOutside", RightEdgeAtZero(), {kEps, 0}, 0, 0},
    // The vertex rule, 1e-12 in x and in y, at the diamond's lowest vertex.
    {"VertexJustWithinTolRightIsBoundary", Diamond(), {Below(kEps), 0}, 0, 2},
    {"VertexAtTolRightIsOutside", Diamond(), {kEps, 0}, 0, 0},
    {"VertexJustWithinTolLeftIsBoundary", Diamond(), {-Below(kEps), 0}, 0, 2},
    {"VertexAtTolLeftIsOutside", Diamond(), {-kEps, 0}, 0, 0},
    {"VertexJustWithinTolAboveIsBoundary", Diamond(), {0, Below(kEps)}, 0, 2},
    {"VertexJustWithinTolBelowIsBoundary", Diamond(), {0, -Below(kEps)}, 0, 2},
    {"VertexAtTolBelowIsOutside", Diamond(), {0, -kEps}, 0, 0},
    // A vertex on the ray right of the point by more than 1e-12 counts; by
    // exactly 1e-12 it neither counts nor is the boundary.
    {"NotchVertexJustBeyondTolCounts", Notch(0, 0), {-Above(kEps), 0}, 0, 1},
    {"NotchVertexAtTolIsNeither", Notch(0, 0), {-kEps, 0}, 0, 0},
    // The horizontal-edge rule: |dy1| < 1e-12 and the product of the ends'
    // offsets below -1e-17. Bottom(2^-30, 2^30 1e-17) makes the product
    // exactly -1e-17.
    {"HorizontalEdgeJustWithinTolAboveIsBoundary", Bottom(5, 5), {0, Below(kEps)}, 0, 2},
    {"HorizontalEdgeJustWithinTolBelowIsBoundary", Bottom(5, 5), {0, -Below(kEps)}, 0, 2},
    {"HorizontalEdgeAtTolAboveIsInside", Bottom(5, 5), {0, kEps}, 0, 1},
    {"HorizontalEdgeAtTolBelowIsOutside", Bottom(5, 5), {0, -kEps}, 0, 0},
    {"HorizontalProductAtTolIsNotBoundary", Bottom(0x1p-30, 1e-17 * 0x1p30), {0, 0}, 0, 1},
    {"HorizontalProductJustBeyondTolIsBoundary",
     Bottom(0x1p-30, Above(1e-17 * 0x1p30)),
     {0, 0},
     0,
     2},
    // An edge through the point rising by exactly 1e-12 is not horizontal.
    {"EdgeRisingByTolIsNotHorizontal", TiltedBottom(kEps), {0, 0}, 0, 1},
    {"EdgeRisingJustBelowTolIsHorizontal", TiltedBottom(Below(kEps)), {0, 0}, 0, 2},
    // The counts of a vertex on the line come before the horizontal-edge
    // rule: the first edge leaves the line upwards right of the point and is
    // counted, so the point, 8.5e-13 below it, is not found on it.
    {"OnTheLineCountBeforeHorizontalEdge", RisingFirstEdge(), {0, 0}, 0, 0},
    // The vertex rule is 1e-12 here: 5e-6 right of a vertex the diamond's
    // two lower edges count.
    {"VertexFiveMicronsRightCountsTwice", Diamond(), {-5e-6, 0}, 0, 0},
    {"JustAboveAVertexInside", Diamond(), {0, 5e-6}, 0, 1},
    // The crossing offset is rounded in the order the formula is written.
    {"CrossingOffsetRoundsOntoTheEdge", RoundsOntoTheEdge(), {20000.1, 0}, 0, 2},
    {"CrossingOffsetRoundsLeftOfTheEdge", RoundsLeftOfTheEdge(), {10000, 0}, 0, 0},
    // A vertex exactly 1e-12 above or below the point is not the point
    // (strict in y), where its next vertex on the line makes the edge reach
    // the vertex rule.
    {"VertexAtTolAboveBeforeTheLineIsNotThePoint", VertexThenOnTheLineLeft(kEps), {0, 0}, 0, 0},
    {"VertexAtTolBelowBeforeTheLineIsNotThePoint", VertexThenOnTheLineLeft(-kEps), {0, 0}, 0, 0},
    // Nor is an edge starting exactly 1e-12 above the point horizontal
    // through it (strict in dy1).
    {"HorizontalEdgeFromTolAboveIsNotBoundary", BottomFromTolAbove(), {0, 0}, 0, 0},
};

class IsPtInPolygonTable : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(IsPtInPolygonTable, Classifies) {
    PolygonCase c = GetParam();
    EXPECT_EQ(c.expected, IsPtInPolygon(Poly(c.pts), c.pt));
}

INSTANTIATE_TEST_SUITE_P(IsPtInPolygon, IsPtInPolygonTable, ::testing::ValuesIn(kFixedTolCases),
                         CaseName<PolygonCase>);

const PolygonCase kCallerTolCases[] = {
    // The square.
    {"SquareCentreIsInside", Square(), {5, 5}, 1e-6, 1},
    {"SquareRightOfItIsOutside", Square(), {15, 5}, 1e-6, 0},
    {"SquareLeftOfItIsOutside", Square(), {-1, 5}, 1e-6, 0},
    {"SquareBottomEdgeIsBoundary", Square(), {5, 0}, 1e-6, 2},
    {"SquareCornerIsBoundary", Square(), {0, 0}, 1e-6, 2},
    {"SquareRightEdgeIsBoundary", Square(), {10, 5}, 1e-6, 2},
    {"SquareMilliBeyondRightEdgeWithinCentiTol", Square(), {10 + 1e-3, 5}, 0.01, 2},
    {"SquareMilliBeyondRightEdgeBeyondMicroTol", Square(), {10 + 1e-3, 5}, 1e-6, 0},
    {"SquareTopEdgeIsBoundary", Square(), {5, 10}, 1e-6, 2},
    // A crossing is the boundary below tol in absolute value (strict) and
    // otherwise counts above 1e-12.
    {"CrossingAtTolCounts", RightEdgeAtZero(), {-0.01, 0}, 0.01, 1},
    {"CrossingJustBelowTolIsBoundary", RightEdgeAtZero(), {-Below(0.01), 0}, 0.01, 2},
    {"CrossingLeftJustBelowTolIsBoundary", RightEdgeAtZero(), {Below(0.01), 0}, 0.01, 2},
    {"CrossingLeftAtTolIsOutside", RightEdgeAtZero(), {0.01, 0}, 0.01, 0},
    {"TinyTolCrossingJustAboveEpsCounts", RightEdgeAtZero(), {-Above(kEps), 0}, 1e-13, 1},
    {"TinyTolCrossingBetweenTolAndEpsIsNeither", RightEdgeAtZero(), {-5e-13, 0}, 1e-13, 0},
    {"TinyTolCrossingWithinTolIsBoundary", RightEdgeAtZero(), {-5e-14, 0}, 1e-13, 2},
    {"ZeroTolNeverMakesACrossingTheBoundary", RightEdgeAtZero(), {0, 0}, 0, 0},
    // The vertex rule, 1e-5 in x and in y.
    {"VertexJustWithinTolRightIsBoundary", Diamond(), {Below(1e-5), 0}, 1e-6, 2},
    {"VertexAtTolRightIsOutside", Diamond(), {1e-5, 0}, 1e-6, 0},
    {"VertexJustWithinTolLeftIsBoundary", Diamond(), {-Below(1e-5), 0}, 1e-6, 2},
    {"VertexAtTolLeftIsOutside", Diamond(), {-1e-5, 0}, 1e-6, 0},
    {"VertexJustWithinTolAboveIsBoundary", Diamond(), {0, Below(1e-5)}, 1e-6, 2},
    {"VertexJustWithinTolBelowIsBoundary", Diamond(), {0, -Below(1e-5)}, 1e-6, 2},
    {"VertexAtTolBelowIsOutside", Diamond(), {0, -1e-5}, 1e-6, 0},
    // The vertex rule comes before the crossing: 5e-6 above the vertex,
    // where the first edge crosses 5e-6 right of the point (beyond tol).
    {"VertexBeforeCrossing", Diamond(), {0, 5e-6}, 1e-9, 2},
    {"VertexBeforeOnTheLineCounts", Diamond(), {-5e-6, 0}, 1e-9, 2},
    // The horizontal-edge rule: |dy1| < 1e-5, the rise below 1e-12 and the
    // product below -1e-5. Bottom(2^-4, 16e-5) makes the product exactly
    // -1e-5.
    {"HorizontalEdgeJustWithinTolAboveIsBoundary", Bottom(5, 5), {0, Below(1e-5)}, 1e-6, 2},
    {"HorizontalEdgeJustWithinTolBelowIsBoundary", Bottom(5, 5), {0, -Below(1e-5)}, 1e-6, 2},
    {"HorizontalEdgeAtTolAboveIsInside", Bottom(5, 5), {0, 1e-5}, 1e-6, 1},
    {"HorizontalEdgeAtTolBelowIsOutside", Bottom(5, 5), {0, -1e-5}, 1e-6, 0},
    {"HorizontalProductAtTolIsNotBoundary", Bottom(0x1p-4, 1e-5 * 16), {0, 0}, 1e-6, 1},
    {"HorizontalProductJustBeyondTolIsBoundary", Bottom(0x1p-4, Above(1e-5 * 16)), {0, 0}, 1e-6, 2},
    {"EdgeRisingByEpsIsNotHorizontal", TiltedBottom(kEps), {0, 0}, 1e-6, 1},
    {"EdgeRisingJustBelowEpsIsHorizontal", TiltedBottom(Below(kEps)), {0, 0}, 1e-6, 2},
    // The horizontal-edge rule comes before the counts of a vertex on the
    // line.
    {"HorizontalEdgeBeforeOnTheLineCount", RisingFirstEdge(), {0, 0}, 1e-9, 2},
    // With tol at most 1e-12, a crossing exactly 1e-12 right of the point
    // is neither counted nor the boundary.
    {"TinyTolCrossingAtEpsIsNeither", RightEdgeAtZero(), {-kEps, 0}, 1e-13, 0},
    // The crossing offset is rounded in the order the formula is written.
    {"CrossingOffsetRoundsOntoTheEdge", RoundsOntoTheEdge(), {20000.1, 0}, kEps, 2},
    {"CrossingOffsetRoundsLeftOfTheEdge", RoundsLeftOfTheEdge(), {10000, 0}, kEps, 0},
    // A vertex exactly 1e-5 above the point, its edge crossing the line
    // 1e-5 left of it: not the vertex (strict in y), nor the crossing.
    {"VertexAtTolAboveAcrossTheLineIsOutside", LeftOfTheOrigin(), {0, -1e-5}, 1e-6, 0},
    // The vertex rule is 1e-5 here, so 1e-12 below a vertex is on it.
    {"VertexAtEpsAboveIsThePoint", VertexThenOnTheLineLeft(kEps), {0, 0}, 1e-6, 2},
    // The horizontal-edge rule takes dy1 to 1e-5.
    {"HorizontalEdgeFromEpsAboveIsBoundary", BottomFromTolAbove(), {0, 0}, 1e-6, 2},
    // An edge from above ending exactly 1e-12 above the line ends above it:
    // it does not come down onto the line, so it is not counted.
    {"EdgeDownToEpsAboveIsNotCounted", DownToTolAbove(), {0, 0}, 1e-6, 0},
};

class IsPtInPolygonTolTable : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(IsPtInPolygonTolTable, Classifies) {
    PolygonCase c = GetParam();
    EXPECT_EQ(c.expected, IsPtInPolygonTol(Poly(c.pts), c.pt, c.tol));
}

INSTANTIATE_TEST_SUITE_P(IsPtInPolygonTol, IsPtInPolygonTolTable,
                         ::testing::ValuesIn(kCallerTolCases), CaseName<PolygonCase>);

// Rays through vertices and along horizontal edges, the same for both.
struct RayCase {
    const char* name;
    Pts pts;
    XY pt;
    int expected;
};

void PrintTo(const RayCase& c, std::ostream* os) {
    *os << c.name;
}

const RayCase kRayCases[] = {
    {"ThroughTheTrianglesApexFromInside", Triangle(), {5, 5}, 1},
    {"ThroughTheApexAndALeftEdgeFromOutside", Triangle(), {-5, 5}, 0},
    {"TouchingTheTopVertex", Triangle(), {-5, 10}, 0},
    {"TouchingTheBottomVertex", Triangle(), {-5, 0}, 0},
    {"AlongAStepFromOutside", LShape(), {-5, 5}, 0},
    {"AlongAStepFromInside", LShape(), {5, 5}, 1},
    {"OnTheStep", LShape(), {12, 5}, 2},
    {"RightOfTheStep", LShape(), {25, 5}, 0},
    {"AlongTheBottomEdgeFromOutside", Square(), {-5, 0}, 0},
    {"AlongTheTopEdgeFromOutside", Square(), {-5, 10}, 0},
};

class PolygonRayTable : public ::testing::TestWithParam<RayCase> {};

TEST_P(PolygonRayTable, BothRoutinesCountTheVerticesOnTheRay) {
    const RayCase& c = GetParam();
    for (const Pts& pts : {c.pts, Reversed(c.pts)}) {
        Pts v = pts;
        EXPECT_EQ(c.expected, IsPtInPolygon(Poly(v), c.pt));
        EXPECT_EQ(c.expected, IsPtInPolygonTol(Poly(v), c.pt, 1e-6));
    }
}

INSTANTIATE_TEST_SUITE_P(PolygonRay, PolygonRayTable, ::testing::ValuesIn(kRayCases),
                         CaseName<RayCase>);

// A vertex exactly 1e-12 above or below the ray: whatever its height
// within a few units in the last place of 1e-12, the ray from the origin
// leaves the notched square once through the notch, 5 to the right, or
// touches a triangle's vertex there.
TEST(PolygonVertexNearTheRay, CountsByWhereTheBoundaryGoes) {
    const double heights[] = {0, Below(kEps), kEps, Above(kEps), -Below(kEps), -kEps, -Above(kEps)};
    for (double h : heights) {
        SCOPED_TRACE(h);
        for (const Pts& pts : {Notch(h), Reversed(Notch(h))}) {
            Pts v = pts;
            EXPECT_EQ(1, IsPtInPolygon(Poly(v), XY(0, 0)));
            EXPECT_EQ(1, IsPtInPolygonTol(Poly(v), XY(0, 0), 1e-6));
        }
        for (const Pts& pts : {TouchFromAbove(h), TouchFromBelow(h)}) {
            Pts v = pts;
            EXPECT_EQ(0, IsPtInPolygon(Poly(v), XY(0, 0)));
            EXPECT_EQ(0, IsPtInPolygonTol(Poly(v), XY(0, 0), 1e-6));
        }
    }
}

// Taken literally, rules that call a vertex above only beyond 1e-12 and on
// the line only within it leave a vertex at exactly 1e-12 in neither class,
// so both of its edges go uncounted: the point far inside gave 0.
TEST(PolygonVertexNearTheRay, AVertexAtExactlyTolDoesNotFlipAFarPoint) {
    for (double h : {kEps, -kEps}) {
        Pts v = Notch(h);
        EXPECT_EQ(1, IsPtInPolygon(Poly(v), XY(-8, 0))) << h;
        EXPECT_EQ(1, IsPtInPolygonTol(Poly(v), XY(-8, 0), 0.01)) << h;
        Pts w = Notch(h);
        for (XY& p : w) {
            p.x -= 30; // the point now right of the polygon
        }
        EXPECT_EQ(0, IsPtInPolygon(Poly(w), XY(-45, 0))) << h;
    }
}

// The square's right side runs through the ray at (10, 0) with a vertex
// exactly 1e-12 above or below it there: the boundary crosses the ray
// once, on the edge between the vertex on the line and the one at 1e-12,
// whichever way round the polygon runs. Taken literally, a vertex at
// exactly 1e-12 is neither above the line nor on it, so the edge from it
// onto the line (or from the line up to it) went uncounted.
TEST(PolygonVertexNearTheRay, AVertexAtTolNextToOneOnTheRay) {
    for (double h : {kEps, -kEps}) {
        const Pts side = Closed({{-10, -10}, {10, -10}, {10, 0}, {10, h}, {10, 10}, {-10, 10}});
        for (const Pts& pts : {side, Reversed(side)}) {
            Pts v = pts;
            EXPECT_EQ(1, IsPtInPolygon(Poly(v), XY(0, 0))) << h;
            EXPECT_EQ(1, IsPtInPolygonTol(Poly(v), XY(0, 0), 1e-6)) << h;
            EXPECT_EQ(0, IsPtInPolygon(Poly(v), XY(20, 0))) << h;
            EXPECT_EQ(0, IsPtInPolygonTol(Poly(v), XY(20, 0), 1e-6)) << h;
        }
    }
}

// The rules of both routines as plainly written: every edge through every
// rule, a vertex above the ray's line only beyond 1e-12 and below it only
// beyond -1e-12. The routines pass over edges with both ends on one side
// and count a vertex at exactly +-1e-12 as above or below; on polygons
// with no vertex at exactly that height the two must agree everywhere.
int PlainFixedTol(const XYPOLY& poly, XY pt) {
    const double X = pt.x, Y = pt.y;
    int count = 0;
    for (std::int32_t i = 0; i < poly.n; ++i) {
        const double x1 = poly.pts[i].x, y1 = poly.pts[i].y;
        const double x2 = poly.pts[i + 1].x, y2 = poly.pts[i + 1].y;
        const double dy1 = y1 - Y, dy2 = y2 - Y;
        if ((dy1 > kEps && dy2 < -kEps) || (dy1 < -kEps && dy2 > kEps)) {
            const double d = x1 + (Y - y1) * (x2 - x1) / (y2 - y1) - X;
            if (d > kEps) {
                ++count;
            } else if (std::fabs(d) < kEps) {
                return 2;
            }
        } else if (dy1 > kEps && std::fabs(dy2) < kEps && x2 - X > kEps) {
            ++count;
        } else if (dy2 > kEps && std::fabs(dy1) < kEps && x1 - X > kEps) {
            ++count;
        } else if (std::fabs(dy1) < kEps && std::fabs(x1 - X) < kEps) {
            return 2;
        } else if (std::fabs(y2 - y1) < kEps && std::fabs(dy1) < kEps &&
                   (x2 - X) * (x1 - X) < -1e-17) {
            return 2;
        }
    }
    return count % 2;
}

int PlainCallerTol(const XYPOLY& poly, XY pt, double tol) {
    const double X = pt.x, Y = pt.y;
    int count = 0;
    for (std::int32_t i = 0; i < poly.n; ++i) {
        const double x1 = poly.pts[i].x, y1 = poly.pts[i].y;
        const double x2 = poly.pts[i + 1].x, y2 = poly.pts[i + 1].y;
        const double dy1 = y1 - Y, dy2 = y2 - Y;
        if (std::fabs(dy1) < 1e-5 && std::fabs(x1 - X) < 1e-5) {
            return 2;
        }
        if (std::fabs(y2 - y1) < kEps && std::fabs(dy1) < 1e-5 && (x2 - X) * (x1 - X) < -1e-5) {
            return 2;
        }
        if ((dy1 > kEps && dy2 < -kEps) || (dy1 < -kEps && dy2 > kEps)) {
            const double d = x1 + (Y - y1) * (x2 - x1) / (y2 - y1) - X;
            if (std::fabs(d) < tol) {
                return 2;
            }
            if (d > kEps) {
                ++count;
            }
        } else if (dy1 > kEps && std::fabs(dy2) < kEps && x2 - X > kEps) {
            ++count;
        } else if (dy2 > kEps && std::fabs(dy1) < kEps && x1 - X > kEps) {
            ++count;
        }
    }
    return count % 2;
}

TEST(PolygonPlainRules, SameResultsWithNoVertexAtTheTolerance) {
    // Heights and abscissae at and beside each tolerance, so that every
    // rule meets its threshold; NaN among them.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double ys[] = {0,
                         5e-13,
                         -5e-13,
                         Below(kEps),
                         -Below(kEps),
                         Above(kEps),
                         -Above(kEps),
                         5e-6,
                         -5e-6,
                         Below(1e-5),
                         -Below(1e-5),
                         1e-5,
                         -1e-5,
                         Above(1e-5),
                         -Above(1e-5),
                         1,
                         -1,
                         10,
                         -10,
                         nan};
    const double xs[] = {0,           5e-13,        -5e-13, kEps, -kEps, Below(kEps),
                         Above(kEps), -Above(kEps), 5e-6,   1e-5, -1e-5, Above(1e-5),
                         3,           -3,           10,     -10,  nan};
    const double tols[] = {1e-6, 0.01, 1e-13, 0, 1e-5, 5, nan};
    std::mt19937 rng(515);
    const auto pick = [&rng](const auto& values) {
        return values[rng() % (sizeof values / sizeof values[0])];
    };
    int results[2][3] = {{0, 0, 0}, {0, 0, 0}};
    for (int k = 0; k < 200000; ++k) {
        const XY pt(pick(xs), rng() % 4 == 0 ? pick(ys) : 0.0);
        const int corners = 1 + static_cast<int>(rng() % 7);
        Pts v;
        for (int j = 0; j < corners; ++j) {
            v.emplace_back(pick(xs), pick(ys));
        }
        // Mostly closed; otherwise n + 1 loose points.
        if (rng() % 4 != 0) {
            v = Closed(v);
        }
        if (v.size() < 2) {
            continue;
        }
        const bool atTol = std::any_of(v.begin(), v.end(),
                                       [&](const XY& w) { return std::fabs(w.y - pt.y) == kEps; });
        if (atTol) {
            continue;
        }
        const XYPOLY poly = Poly(v);
        const double tol = pick(tols);
        const int fixed = PlainFixedTol(poly, pt), caller = PlainCallerTol(poly, pt, tol);
        ASSERT_EQ(fixed, IsPtInPolygon(poly, pt)) << k;
        ASSERT_EQ(caller, IsPtInPolygonTol(poly, pt, tol)) << k;
        results[0][fixed]++;
        results[1][caller]++;
    }
    for (const auto& r : results) {
        for (int n : r) {
            EXPECT_GT(n, 5000);
        }
    }
}

TEST(PolygonEdgeCount, NoEdgesIsOutsideAndReadsNoPoints) {
    for (std::int32_t n : {0, -1, std::numeric_limits<std::int32_t>::min()}) {
        const XYPOLY poly{n, nullptr};
        EXPECT_EQ(0, IsPtInPolygon(poly, XY(0, 0))) << n;
        EXPECT_EQ(0, IsPtInPolygonTol(poly, XY(0, 0), 1.0)) << n;
    }
}

TEST(PolygonEdgeCount, ReadsExactlyNPlusOnePoints) {
    // Only the first n edges are visited: the square's first two edges and
    // the rest of the array, a stray point that would close it, unread.
    Pts v = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    XYPOLY poly{2, v.data()};
    // The open path (0, 0), (10, 0), (10, 10) crosses the ray from (5, 5)
    // once.
    EXPECT_EQ(1, IsPtInPolygon(poly, XY(5, 5)));
    EXPECT_EQ(1, IsPtInPolygonTol(poly, XY(5, 5), 1e-6));
    // (5, 10) lies on the unvisited top edge.
    EXPECT_EQ(0, IsPtInPolygon(poly, XY(5, 10)));
}

// The reference: the parity of the edges with exactly one end strictly
// above the point's line whose other side holds the point on the left of
// the edge directed upwards, by the sign of a cross product in long
// double.
int ReferenceEvenOdd(const Pts& closed, XY p) {
    bool inside = false;
    for (std::size_t i = 0; i + 1 < closed.size(); ++i) {
        const XY &a = closed[i], &b = closed[i + 1];
        const bool aUp = a.y > p.y, bUp = b.y > p.y;
        if (aUp == bUp) {
            continue;
        }
        const L cross = (L(b.x) - a.x) * (L(p.y) - a.y) - (L(b.y) - a.y) * (L(p.x) - a.x);
        if (bUp ? cross > 0 : cross < 0) {
            inside = !inside;
        }
    }
    return inside ? 1 : 0;
}

L SegmentDistance(XY p, XY a, XY b) {
    const L dx = L(b.x) - a.x, dy = L(b.y) - a.y;
    const L wx = L(p.x) - a.x, wy = L(p.y) - a.y;
    const L len2 = dx * dx + dy * dy;
    L t = len2 > 0 ? (wx * dx + wy * dy) / len2 : 0;
    t = std::min<L>(1, std::max<L>(0, t));
    const L ex = wx - t * dx, ey = wy - t * dy;
    return std::sqrt(ex * ex + ey * ey);
}

L BoundaryDistance(const Pts& closed, XY p) {
    L best = std::numeric_limits<L>::infinity();
    for (std::size_t i = 0; i + 1 < closed.size(); ++i) {
        best = std::min(best, SegmentDistance(p, closed[i], closed[i + 1]));
    }
    return best;
}

// A star-shaped polygon about c: k vertices at sorted random angles and
// random radii in [rMin, rMax], optionally rounded to the integer grid.
Pts StarPolygon(std::mt19937& rng, XY c, int k, double rMin, double rMax, bool onGrid) {
    std::vector<double> angles;
    for (int i = 0; i < k; ++i) {
        angles.push_back(golden::Draw(rng, 0.0, 6.283185307179586));
    }
    std::sort(angles.begin(), angles.end());
    Pts v;
    for (double t : angles) {
        const double r = golden::Draw(rng, rMin, rMax);
        XY p(c.x + r * std::cos(t), c.y + r * std::sin(t));
        if (onGrid) {
            p = XY(std::round(p.x), std::round(p.y));
        }
        v.push_back(p);
    }
    return Closed(v);
}

TEST(PolygonReference, StarShapedPolygonsAgreeWithEvenOdd) {
    std::mt19937 rng(20240611);
    int inside = 0, outside = 0;
    for (int poly = 0; poly < 300; ++poly) {
        const XY c(golden::Draw(rng, -100, 100), golden::Draw(rng, -100, 100));
        const int k = 3 + static_cast<int>(rng() % 40);
        Pts v = StarPolygon(rng, c, k, 1.0, 10.0, false);
        if (poly % 2 == 1) {
            v = Reversed(v);
        }
        const XYPOLY p = Poly(v);
        for (int q = 0; q < 100; ++q) {
            const XY pt(c.x + golden::Draw(rng, -11, 11), c.y + golden::Draw(rng, -11, 11));
            if (BoundaryDistance(v, pt) < 1e-3) {
                continue;
            }
            const int expected = ReferenceEvenOdd(v, pt);
            (expected ? inside : outside)++;
            ASSERT_EQ(expected, IsPtInPolygon(p, pt))
                << "polygon " << poly << " point (" << pt.x << ", " << pt.y << ")";
            ASSERT_EQ(expected, IsPtInPolygonTol(p, pt, 1e-6))
                << "polygon " << poly << " point (" << pt.x << ", " << pt.y << ")";
        }
    }
    EXPECT_GT(inside, 3000);
    EXPECT_GT(outside, 3000);
}

TEST(PolygonReference, GridPolygonsAlongRowsThroughVerticesAgreeWithEvenOdd) {
    // Vertices on the integer grid and points at half-integer x on integer
    // rows: rays run through vertices and along horizontal edges. The
    // rounded polygons need not be simple; the parity is defined all the
    // same.
    std::mt19937 rng(777);
    int throughVertex = 0;
    for (int poly = 0; poly < 400; ++poly) {
        const int k = 3 + static_cast<int>(rng() % 14);
        Pts v = StarPolygon(rng, XY(0, 0), k, 3.0, 12.0, true);
        if (poly % 2 == 1) {
            v = Reversed(v);
        }
        const XYPOLY p = Poly(v);
        for (int row = -13; row <= 13; ++row) {
            for (int col = -14; col <= 13; ++col) {
                const XY pt(col + 0.5, row);
                if (BoundaryDistance(v, pt) < 0.05) {
                    continue;
                }
                const bool onRay = std::any_of(
                    v.begin(), v.end(), [&](const XY& w) { return w.y == pt.y && w.x > pt.x; });
                throughVertex += onRay ? 1 : 0;
                const int expected = ReferenceEvenOdd(v, pt);
                ASSERT_EQ(expected, IsPtInPolygon(p, pt))
                    << "polygon " << poly << " point (" << pt.x << ", " << pt.y << ")";
                ASSERT_EQ(expected, IsPtInPolygonTol(p, pt, 0.01))
                    << "polygon " << poly << " point (" << pt.x << ", " << pt.y << ")";
            }
        }
    }
    EXPECT_GT(throughVertex, 10000);
}

} // namespace
