// Unit tests of the numbered spatial line and plane routines.
//
// Crafted cases pin the answers and each tolerance on both sides; outputs
// are pre-filled with a sentinel so that what is left unwritten on failure
// shows. Golden bits pin PtLnDist's rounding. Seeded random cases compare
// with independent methods in long double: the cross-product distance
// |w x d| / |d|, the clamped closest point of a segment, the exact foot and
// projection, and the residual of a plane's equation at the points it should
// hold.
#include <korvel/legacy/points.h>
#include <korvel/routines/primitives.h>
#include <korvel/routines/spatial_lines.h>

#include "case_name.h"
#include "golden_inputs.h"

#include <gtest/gtest.h>

#include "interface/pins.h"

#include <cmath>
#include <limits>
#include <ostream>
#include <random>

namespace {

// The exported signatures to the letter: records by const reference, outputs
// by pointer, and LnPlaneIntersect's four points by value.
PIN(double (*)(const XYZ&, const XYZ&, const XYZ&), &PtLnDist);
PIN(double (*)(const XYZ&, const XYZ&, const XYZ&), &PtSegDist);
PIN(int (*)(const XYZ&, const XYZ&, const XYZ&, XYZ*), &PtLnFoot);
PIN(int (*)(const XYZ&, const XYZ&, const XYZ&, double*), &Plane3Pts);
PIN(double (*)(const XYZ&, const double*), &PtPlaneDist);
PIN(int (*)(const XYZ&, double, double, double, double, XYZ*), &PtPlaneProjectCoef);
PIN(int (*)(const XYZ&, const XYZ&, const XYZ&, XYZ*), &PtPlaneProject);
PIN(int (*)(const XYZ&, const XYZ&, const XYZ&, XYZ*), &PlaneProjUnitDir);
PIN(int (*)(XYZ, XYZ, XYZ, XYZ, double*, XYZ*), &LnPlaneIntersect);

using L = long double;

// A value no routine computes here, to show which outputs were written.
constexpr double kSentinel = -777.25;

void ExpectXYZ(const XYZ& expected, const XYZ& actual) {
    EXPECT_EQ(expected.x, actual.x);
    EXPECT_EQ(expected.y, actual.y);
    EXPECT_EQ(expected.z, actual.z);
}

void ExpectNearXYZ(const XYZ& expected, const XYZ& actual, double tol) {
    EXPECT_NEAR(expected.x, actual.x, tol);
    EXPECT_NEAR(expected.y, actual.y, tol);
    EXPECT_NEAR(expected.z, actual.z, tol);
}

XYZ Sentinel() {
    return XYZ(kSentinel, kSentinel, kSentinel);
}

XYZ DrawPoint(std::mt19937& rng, double lo, double hi) {
    const double x = golden::Draw(rng, lo, hi), y = golden::Draw(rng, lo, hi);
    return XYZ(x, y, golden::Draw(rng, lo, hi));
}

L DotL(const XYZ& a, const XYZ& b) {
    return L(a.x) * b.x + L(a.y) * b.y + L(a.z) * b.z;
}

struct PtLnDistCase {
    const char* name;
    XYZ p, a, b;
    double expected;
};

void PrintTo(const PtLnDistCase& c, std::ostream* os) {
    *os << c.name;
}

const PtLnDistCase kPtLnDistCases[] = {
    {"AboveTheXAxis", {0, 3, 0}, {0, 0, 0}, {2, 0, 0}, 3.0},
    {"BeyondTheSegmentStillTheLine", {10, 0, 4}, {0, 0, 0}, {2, 0, 0}, 4.0},
    {"OnTheLine", {7, 7, 7}, {1, 1, 1}, {2, 2, 2}, 0.0},
    {"DiagonalLine", {1, 0, 0}, {0, 0, 0}, {1, 1, 0}, std::sqrt(0.5)},
    {"CoincidentEndsGiveTheDistanceToA", {3, 4, 0}, {0, 0, 0}, {0, 0, 0}, 5.0},
    // d.d = 1e-12 exactly is not above 1e-12: the distance to a, sqrt(2).
    {"SquaredLengthAtToleranceGivesTheDistanceToA",
     {1, 1, 0},
     {0, 0, 0},
     {1e-6, 0, 0},
     std::sqrt(2.0)},
    // d.d = 4e-12: the line along x, so the distance is |y| = 1.
    {"SquaredLengthAboveToleranceGivesTheLine", {1, 1, 0}, {0, 0, 0}, {2e-6, 0, 0}, 1.0},
};

class PtLnDistTable : public ::testing::TestWithParam<PtLnDistCase> {};

TEST_P(PtLnDistTable, GivesTheDistance) {
    const PtLnDistCase& c = GetParam();
    EXPECT_NEAR(c.expected, PtLnDist(c.p, c.a, c.b), 1e-15);
}

INSTANTIATE_TEST_SUITE_P(PtLnDist, PtLnDistTable, ::testing::ValuesIn(kPtLnDistCases),
                         CaseName<PtLnDistCase>);

TEST(PtLnDist, RoundingBelowZeroOnTheLineGivesASmallNumberNotNaN) {
    // For (1, 1, 1) on the line through 0 and (0.1, 0.1, 0.1), w.w - (w.d)^2 /
    // d.d rounds to -4.440892098500626e-16; its absolute value is taken.
    EXPECT_EQ(2.1073424255447017e-08, PtLnDist(XYZ(1, 1, 1), XYZ(0, 0, 0), XYZ(0.1, 0.1, 0.1)));
    for (int k = 1; k <= 50; ++k) {
        const double t = 0.1 * k;
        const double d = PtLnDist(XYZ(t, t, t), XYZ(0, 0, 0), XYZ(0.1, 0.1, 0.1));
        ASSERT_FALSE(std::isnan(d)) << "t = " << t;
        ASSERT_LT(d, 1e-6) << "t = " << t;
    }
}

TEST(PtLnDist, RoundsAsItsFormulaRounds) {
    // Golden bits of sqrt|w.w - (w.d)^2 / d.d|, worked out separately; the
    // exact distances are 7.619585891139129... and 9.417358953209126...,
    // and the other orderings (w.d * (w.d / d.d), (w.w d.d - (w.d)^2) / d.d,
    // |w x d| / |d|) round differently for these inputs.
    EXPECT_EQ(0x1.e7a74b94e05b4p+2,
              PtLnDist(XYZ(-5.03, 0.36, -6.02), XYZ(2.75, 4.04, 8.3), XYZ(-8.02, 8.45, -6.67)));
    EXPECT_EQ(0x1.2d5b0129d73b7p+3, PtLnDist(XYZ(-7.87, -9.11, -7.46), XYZ(7.09, -8.62, -0.88),
                                             XYZ(-2.63, -2.74, -2.54)));
}

long double Dot(long double ax, long double ay, long double az, long double bx, long double by,
                long double bz) {
    return ax * bx + ay * by + az * bz;
}

// |w x d| / |d| in long double: a different formula from the routine's.
long double CrossDistance(const XYZ& p, const XYZ& a, const XYZ& b) {
    const long double dx = (long double)b.x - a.x, dy = (long double)b.y - a.y,
                      dz = (long double)b.z - a.z;
    const long double wx = (long double)p.x - a.x, wy = (long double)p.y - a.y,
                      wz = (long double)p.z - a.z;
    const long double cx = wy * dz - wz * dy, cy = wz * dx - wx * dz, cz = wx * dy - wy * dx;
    return std::sqrt(Dot(cx, cy, cz, cx, cy, cz) / Dot(dx, dy, dz, dx, dy, dz));
}

TEST(PtLnDist, RandomAgreesWithTheCrossProductFormula) {
    const unsigned seed = 3939u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> coord(-10, 10);
    for (int i = 0; i < 2000; ++i) {
        const XYZ p(coord(gen), coord(gen), coord(gen));
        const XYZ a(coord(gen), coord(gen), coord(gen));
        const XYZ b(coord(gen), coord(gen), coord(gen));
        const double expected = static_cast<double>(CrossDistance(p, a, b));
        ASSERT_NEAR(expected, PtLnDist(p, a, b), 1e-9) << "case " << i;
        // The line does not depend on which of its points come first.
        ASSERT_NEAR(expected, PtLnDist(p, b, a), 1e-9) << "case " << i;
    }
}

TEST(PtLnDist, RandomPointAtAKnownOffsetFromTheLine) {
    // p = a + t (b - a) + h e with e a unit vector perpendicular to b - a:
    // its distance is h, whatever t.
    std::mt19937 gen(3940u);
    std::uniform_real_distribution<double> coord(-10, 10);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 1000; ++i) {
        const XYZ a(coord(gen), coord(gen), coord(gen));
        const XYZ b(coord(gen), coord(gen), coord(gen));
        const XYZ r(coord(gen), coord(gen), coord(gen));
        const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
        // e = (d x r) / |d x r|.
        double ex = dy * r.z - dz * r.y, ey = dz * r.x - dx * r.z, ez = dx * r.y - dy * r.x;
        const double len = std::sqrt(ex * ex + ey * ey + ez * ez);
        if (len < 1e-3) {
            continue;
        }
        ex /= len;
        ey /= len;
        ez /= len;
        const double t = 4 * unit(gen) - 2, h = 5 * unit(gen);
        const XYZ p(a.x + t * dx + h * ex, a.y + t * dy + h * ey, a.z + t * dz + h * ez);
        ASSERT_NEAR(h, PtLnDist(p, a, b), 1e-9) << "case " << i;
    }
}

// ------------------------------------------------------------ segment distance

struct SegCase {
    const char* name;
    XYZ p, a, b;
    double expected;
};

void PrintTo(const SegCase& c, std::ostream* os) {
    *os << c.name;
}

const SegCase kSegCases[] = {
    {"BeyondBIsTheNearerEnd", {3, 4, 0}, {0, 0, 0}, {2, 0, 0}, 4.1231056256176606},
    {"BeforeAIsTheNearerEnd", {-3, 4, 0}, {0, 0, 0}, {2, 0, 0}, 5.0},
    {"AlongsideIsThePerpendicular", {1, 4, 0}, {0, 0, 0}, {2, 0, 0}, 4.0},
    {"OnTheSegment", {1.5, 0, 0}, {0, 0, 0}, {2, 0, 0}, 0.0},
    {"CoincidentEndsGiveTheDistanceToA", {3, 4, 0}, {0, 0, 0}, {0, 0, 0}, 5.0},
    // t = 1.000000000001 exactly is inside (inclusive): p is its own foot.
    {"TAtTheUpperSlackIsInside", {1.000000000001, 0, 0}, {0, 0, 0}, {1, 0, 0}, 0.0},
    // One ulp further: the distance to b, 0x1.1990000000000p-40 exactly.
    {"TJustBeyondTheUpperSlackIsTheEnd",
     {0x1.0000000001199p+0, 0, 0},
     {0, 0, 0},
     {1, 0, 0},
     0x1.199p-40},
    {"TAtTheLowerSlackIsInside", {-1e-12, 0, 0}, {0, 0, 0}, {1, 0, 0}, 0.0},
    {"TJustBelowTheLowerSlackIsTheEnd",
     {-0x1.19799812dea12p-40, 0, 0},
     {0, 0, 0},
     {1, 0, 0},
     0x1.19799812dea12p-40},
    // |b - a| = 2^-40 is at most 1e-12: the distance to a, 1. At 2^-39 the
    // segment is measured, and p lies beyond b: 1 - 2^-39.
    {"LengthBelowToleranceIsThePointA", {1, 0, 0}, {0, 0, 0}, {0x1p-40, 0, 0}, 1.0},
    {"LengthAboveToleranceIsASegment", {1, 0, 0}, {0, 0, 0}, {0x1p-39, 0, 0}, 1 - 0x1p-39},
    // |b - a| = 1e-12 exactly (the square root of its rounded square) is
    // still the point a (inclusive), not the segment's end at 1 - 1e-12.
    {"LengthAtToleranceIsThePointA", {1, 0, 0}, {0, 0, 0}, {1e-12, 0, 0}, 1.0},
};

class SegTable : public ::testing::TestWithParam<SegCase> {};

TEST_P(SegTable, PtSegDistGivesTheDistanceToTheSegment) {
    const SegCase& c = GetParam();
    EXPECT_EQ(c.expected, PtSegDist(c.p, c.a, c.b));
}

INSTANTIATE_TEST_SUITE_P(PtSegDist, SegTable, ::testing::ValuesIn(kSegCases), CaseName<SegCase>);

TEST(PtSegDist, TheSlackBoundsAreTheirNeighbours) {
    EXPECT_EQ(0x1.0000000001199p+0, std::nextafter(1.000000000001, 2.0));
    EXPECT_EQ(-0x1.19799812dea12p-40, std::nextafter(-1e-12, -1.0));
    EXPECT_EQ(0x1.199p-40, 0x1.0000000001199p+0 - 1.0);
}

TEST(PtSegDist, RandomAgreesWithTheClampedClosestPoint) {
    const unsigned seed = 2222u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    int inside = 0, outside = 0;
    for (int i = 0; i < 3000; ++i) {
        const XYZ p = DrawPoint(rng, -10, 10), a = DrawPoint(rng, -5, 5);
        const XYZ b = DrawPoint(rng, -5, 5);
        // The closest point a + t d with t clamped to [0, 1], in long double.
        const L dx = L(b.x) - a.x, dy = L(b.y) - a.y, dz = L(b.z) - a.z;
        const L wx = L(p.x) - a.x, wy = L(p.y) - a.y, wz = L(p.z) - a.z;
        L t = (wx * dx + wy * dy + wz * dz) / (dx * dx + dy * dy + dz * dz);
        (t > 0 && t < 1 ? inside : outside) += 1;
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        const L ex = wx - t * dx, ey = wy - t * dy, ez = wz - t * dz;
        const double ref = static_cast<double>(std::sqrt(ex * ex + ey * ey + ez * ez));
        ASSERT_NEAR(ref, PtSegDist(p, a, b), 1e-13) << "case " << i;
    }
    EXPECT_GT(inside, 500);
    EXPECT_GT(outside, 500);
}

// ------------------------------------------------------------ foot on a line

TEST(PtLnFoot, DropsThePerpendicular) {
    XYZ foot = Sentinel();
    EXPECT_EQ(1, PtLnFoot(XYZ(1, 5, 0), XYZ(0, 0, 0), XYZ(10, 0, 0), &foot));
    ExpectXYZ(XYZ(1, 0, 0), foot);
    // Beyond the end of ab: the line, not the segment.
    EXPECT_EQ(1, PtLnFoot(XYZ(-4, 2, 9), XYZ(1, 1, 1), XYZ(1, 1, 3), &foot));
    ExpectXYZ(XYZ(1, 1, 9), foot);
    // On a diagonal: (2, 0, 0) onto the line along (1, 1, 0) is (1, 1, 0).
    EXPECT_EQ(1, PtLnFoot(XYZ(2, 0, 0), XYZ(0, 0, 0), XYZ(3, 3, 0), &foot));
    ExpectNearXYZ(XYZ(1, 1, 0), foot, 4.5e-16);
    // The output may be the point itself.
    XYZ p(1, 5, 0);
    EXPECT_EQ(1, PtLnFoot(p, XYZ(0, 0, 0), XYZ(10, 0, 0), &p));
    ExpectXYZ(XYZ(1, 0, 0), p);
}

TEST(PtLnFoot, LineShorterThanToleranceIsRefusedUnwritten) {
    // sqrt(x * x) is x exactly for these, so |b - a| is the x given. Below
    // 1e-5 (strict) the line is refused; at 1e-5 and above it is used.
    const double below = std::nextafter(1e-5, 0.0), above = std::nextafter(1e-5, 1.0);
    XYZ foot = Sentinel();
    EXPECT_EQ(0, PtLnFoot(XYZ(3, 7, 0), XYZ(0, 0, 0), XYZ(below, 0, 0), &foot));
    ExpectXYZ(Sentinel(), foot);
    EXPECT_EQ(0, PtLnFoot(XYZ(3, 7, 0), XYZ(2, 2, 2), XYZ(2, 2, 2), &foot));
    ExpectXYZ(Sentinel(), foot);
    EXPECT_EQ(1, PtLnFoot(XYZ(3, 7, 0), XYZ(0, 0, 0), XYZ(1e-5, 0, 0), &foot));
    ExpectXYZ(XYZ(3, 0, 0), foot);
    foot = Sentinel();
    EXPECT_EQ(1, PtLnFoot(XYZ(3, 7, 0), XYZ(0, 0, 0), XYZ(above, 0, 0), &foot));
    ExpectXYZ(XYZ(3, 0, 0), foot);
}

TEST(PtLnFoot, AFarFootOnALineNearAnAxisStaysOnTheLine) {
    // The line along (1, 1e-7, 0), within the axis snap of a normalisation:
    // the foot of (1e6, 0, 0) is about (1e6, 0.1, 0), on the line, not
    // (1e6, 0, 0) as a snapped direction would put it.
    XYZ foot = Sentinel();
    EXPECT_EQ(1, PtLnFoot(XYZ(1e6, 0, 0), XYZ(0, 0, 0), XYZ(1, 1e-7, 0), &foot));
    EXPECT_NEAR(1e6, foot.x, 1e-8);
    EXPECT_NEAR(0.1, foot.y, 1e-14);
    EXPECT_EQ(0.0, foot.z);
}

TEST(PtLnFoot, RandomIsTheExactFoot) {
    // a + ((p - a).d / d.d) d in long double, and p - foot perpendicular to d.
    const unsigned seed = 3737u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    for (int i = 0; i < 2000; ++i) {
        const XYZ p = DrawPoint(rng, -10, 10), a = DrawPoint(rng, -10, 10);
        const XYZ b = DrawPoint(rng, -10, 10);
        XYZ foot = Sentinel();
        ASSERT_EQ(1, PtLnFoot(p, a, b, &foot)) << "case " << i;
        const L dx = L(b.x) - a.x, dy = L(b.y) - a.y, dz = L(b.z) - a.z;
        const L k = ((L(p.x) - a.x) * dx + (L(p.y) - a.y) * dy + (L(p.z) - a.z) * dz) /
                    (dx * dx + dy * dy + dz * dz);
        ASSERT_NEAR(static_cast<double>(a.x + k * dx), foot.x, 1e-13) << "case " << i;
        ASSERT_NEAR(static_cast<double>(a.y + k * dy), foot.y, 1e-13) << "case " << i;
        ASSERT_NEAR(static_cast<double>(a.z + k * dz), foot.z, 1e-13) << "case " << i;
    }
}

// ------------------------------------------------------- plane through 3 points

struct PlaneCase {
    const char* name;
    XYZ p1, p2, p3;
    int result;
    double plane[4];
};

void PrintTo(const PlaneCase& c, std::ostream* os) {
    *os << c.name;
}

const PlaneCase kPlaneCases[] = {
    {"CounterClockwiseInXY", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, {0, 0, 1, 0}},
    {"RaisedToZFive", {0, 0, 5}, {1, 0, 5}, {0, 1, 5}, 1, {0, 0, 1, -5}},
    {"ClockwiseInXY", {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 1, {0, 0, -1, 0}},
    {"ScaledTriangleInXEqualsTwo", {2, 0, 0}, {2, 3, 0}, {2, 0, 4}, 1, {1, 0, 0, -2}},
    // Collinear and coincident: N = 0, and the plane keeps (0, 0, 0, -0).
    {"CollinearHasNone", {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, 0, {0, 0, 0, 0}},
    {"CoincidentHasNone", {4, 4, 4}, {4, 4, 4}, {4, 4, 4}, 0, {0, 0, 0, 0}},
    // N = (0, 0, 2^-40), below 1e-12: the plane keeps N and D = -3 2^-40.
    {"NormalBelowToleranceKeepsTheUnnormalisedPlane",
     {0, 0, 3},
     {0x1p-20, 0, 3},
     {0x1p-20, 0x1p-20, 3},
     0,
     {0, 0, 0x1p-40, -3 * 0x1p-40}},
    // N = (0, 0, 2^-39), above 1e-12 and itself kept, as is D = -3 2^-39.
    {"NormalAboveToleranceIsNormalised",
     {0, 0, 3},
     {0x1p-20, 0, 3},
     {0x1p-20, 0x1p-19, 3},
     1,
     {0, 0, 1, -3}},
    // N = (0, 0, 1e-12) exactly, of length 1e-12: not below the tolerance
    // (strict), and C = 1e-12 itself is not cleared.
    {"NormalAtToleranceIsNormalised", {0, 0, 0}, {1e-6, 0, 0}, {1e-6, 1e-6, 0}, 1, {0, 0, 1, 0}},
    // N = (0, 0, 5), D = -3: multiplied by 1/5 = 0.2 (rounded), D becomes
    // -3 * 0.2, one ulp beyond the -0.6 that -3 / 5 would give.
    {"ScaledByTheReciprocalOfTheLength",
     {0, 0, 0.6},
     {1, 0, 0.6},
     {1, 5, 0.6},
     1,
     {0, 0, 1, -0x1.3333333333334p-1}},
    // The plane x = 1e-13: D = -1e-13 is below 1e-12 and becomes 0; at
    // x = 2e-12 it is kept.
    {"TinyOffsetIsCleared", {1e-13, 0, 0}, {1e-13, 1, 0}, {1e-13, 0, 1}, 1, {1, 0, 0, 0}},
    {"SmallOffsetIsKept", {2e-12, 0, 0}, {2e-12, 1, 0}, {2e-12, 0, 1}, 1, {1, 0, 0, -2e-12}},
    // N = (0, 1e-13, 1): B is cleared before scaling.
    {"TinyNormalComponentIsCleared", {0, 0, 0}, {1, 0, 0}, {1, 1, -1e-13}, 1, {0, 0, 1, 0}},
    // N = (0, 2^-40, 2^-40) has length 1.29e-12, above 1e-12, but clearing
    // every component below 1e-12 would leave no normal: refused like
    // collinear points, keeping the unnormalised plane.
    {"NormalErasedByClearingHasNone",
     {0, 0, 0},
     {0x1p-20, 0, 0},
     {0x1p-20, 0x1p-20, -0x1p-20},
     0,
     {0, 0x1p-40, 0x1p-40, 0}},
};

class PlaneTable : public ::testing::TestWithParam<PlaneCase> {};

TEST_P(PlaneTable, Plane3PtsGivesThePlane) {
    const PlaneCase& c = GetParam();
    double plane[4] = {kSentinel, kSentinel, kSentinel, kSentinel};
    EXPECT_EQ(c.result, Plane3Pts(c.p1, c.p2, c.p3, plane));
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(c.plane[k], plane[k]) << "coefficient " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Plane3Pts, PlaneTable, ::testing::ValuesIn(kPlaneCases),
                         CaseName<PlaneCase>);

TEST(Plane3Pts, CrossesTheStatedEdgesAsItsFormulaRounds) {
    // Golden bits of (p2 - p1) x (p3 - p2) and its offset, times 1 / |N|,
    // within an ulp or two of the long double plane; (p2 - p1) x (p3 - p1),
    // the same normal in exact arithmetic, rounds differently here.
    const XYZ p1(-8.9, 6.63, -2.73), p2(9.59, -8.2, -2.07), p3(-2.92, -0.27, 9.82);
    double plane[4] = {kSentinel, kSentinel, kSentinel, kSentinel};
    ASSERT_EQ(1, Plane3Pts(p1, p2, p3, plane));
    EXPECT_EQ(-0x1.3c0eb160f2854p-1, plane[0]);
    EXPECT_EQ(-0x1.8d12a8534356ap-1, plane[1]);
    EXPECT_EQ(-0x1.0ed89a7e06ebfp-3, plane[2]);
    EXPECT_EQ(-0x1.6d2b8a08f88b2p-1, plane[3]);
    const L ux = L(p2.x) - p1.x, uy = L(p2.y) - p1.y, uz = L(p2.z) - p1.z;
    const L vx = L(p3.x) - p2.x, vy = L(p3.y) - p2.y, vz = L(p3.z) - p2.z;
    const L nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    const L len = std::sqrt(nx * nx + ny * ny + nz * nz);
    EXPECT_NEAR(static_cast<double>(nx / len), plane[0], 4.5e-16);
    EXPECT_NEAR(static_cast<double>(ny / len), plane[1], 4.5e-16);
    EXPECT_NEAR(static_cast<double>(nz / len), plane[2], 4.5e-16);
    EXPECT_NEAR(static_cast<double>(-(nx * p1.x + ny * p1.y + nz * p1.z) / len), plane[3], 1e-15);
}

TEST(Plane3Pts, RandomHoldsItsPointsWithAUnitNormalOnTheCounterClockwiseSide) {
    const unsigned seed = 3535u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    for (int i = 0; i < 2000; ++i) {
        const XYZ p1 = DrawPoint(rng, -10, 10), p2 = DrawPoint(rng, -10, 10);
        const XYZ p3 = DrawPoint(rng, -10, 10);
        double plane[4];
        ASSERT_EQ(1, Plane3Pts(p1, p2, p3, plane)) << "case " << i;
        const XYZ n(plane[0], plane[1], plane[2]);
        ASSERT_NEAR(1.0, static_cast<double>(std::sqrt(DotL(n, n))), 6.7e-16) << "case " << i;
        for (const XYZ* q : {&p1, &p2, &p3}) {
            ASSERT_NEAR(0.0, static_cast<double>(DotL(n, *q) + plane[3]), 1e-13) << "case " << i;
        }
        // (p2 - p1) x (p3 - p1) points the normal's way.
        const L ux = L(p2.x) - p1.x, uy = L(p2.y) - p1.y, uz = L(p2.z) - p1.z;
        const L vx = L(p3.x) - p1.x, vy = L(p3.y) - p1.y, vz = L(p3.z) - p1.z;
        const L side =
            (uy * vz - uz * vy) * n.x + (uz * vx - ux * vz) * n.y + (ux * vy - uy * vx) * n.z;
        ASSERT_GT(side, 0.0L) << "case " << i;
    }
}

// ------------------------------------------------------------ plane distance

TEST(PtPlaneDist, IsTheUnsignedDistanceOrZeroForNoPlane) {
    const double z2[4] = {0, 0, 2, -2};
    EXPECT_EQ(2.0, PtPlaneDist(XYZ(1, 2, 3), z2));
    EXPECT_EQ(2.0, PtPlaneDist(XYZ(1, 2, -1), z2));
    const double none[4] = {0, 0, 0, 7};
    EXPECT_EQ(0.0, PtPlaneDist(XYZ(1, 2, 3), none));
    const double tilted[4] = {3, 0, 4, -10};
    EXPECT_EQ(5.0, PtPlaneDist(XYZ(5, 9, 5), tilted));
    // A^2 + B^2 + C^2 = 9e-16 is below 1e-15 (strict): 0; 1.024e-15 is a
    // plane, z = 1, from which (1, 2, 3) is 2 away.
    const double below[4] = {0, 0, 3e-8, -3e-8};
    EXPECT_EQ(0.0, PtPlaneDist(XYZ(1, 2, 3), below));
    const double above[4] = {0, 0, 3.2e-8, -3.2e-8};
    EXPECT_NEAR(2.0, PtPlaneDist(XYZ(1, 2, 3), above), 1e-15);
}

TEST(PtPlaneDist, SquaredNormalAtToleranceIsAPlane) {
    // (3e-11)^2 + c^2 rounds to 1e-15 exactly: not below (strict), so the
    // distance of (0, 0, 1) is c / sqrt(1e-15), just under 1; with c one ulp
    // smaller the sum falls below 1e-15 and the plane is degenerate.
    const double c = 0x1.0fa3309aa30b8p-25;
    ASSERT_EQ(1e-15, 3e-11 * 3e-11 + c * c);
    const double at[4] = {3e-11, 0, c, 0};
    EXPECT_NEAR(0.99999954999989875, PtPlaneDist(XYZ(0, 0, 1), at), 2.3e-16);
    const double below[4] = {3e-11, 0, std::nextafter(c, 0.0), 0};
    EXPECT_EQ(0.0, PtPlaneDist(XYZ(0, 0, 1), below));
}

TEST(PtPlaneDist, RandomPointAtAKnownOffsetFromThePlane) {
    // p = q + h u for q on the plane and u its unit normal: distance |h|,
    // whatever the length of the stored normal.
    const unsigned seed = 2323u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    for (int i = 0; i < 2000; ++i) {
        const XYZ n = DrawPoint(rng, -3, 3), q = DrawPoint(rng, -10, 10);
        const L len = std::sqrt(DotL(n, n));
        if (len < 1e-3) {
            continue;
        }
        const double h = golden::Draw(rng, -5, 5);
        const XYZ p(static_cast<double>(q.x + h * n.x / len),
                    static_cast<double>(q.y + h * n.y / len),
                    static_cast<double>(q.z + h * n.z / len));
        const double plane[4] = {n.x, n.y, n.z, static_cast<double>(-DotL(n, q))};
        ASSERT_NEAR(std::fabs(h), PtPlaneDist(p, plane), 1e-13) << "case " << i;
    }
}

// -------------------------------------------------------------- projections

TEST(PtPlaneProjectCoef, ProjectsAlongTheNormal) {
    XYZ out = Sentinel();
    EXPECT_EQ(1, PtPlaneProjectCoef(XYZ(1, 2, 3), 0, 0, 1, 0, &out));
    ExpectXYZ(XYZ(1, 2, 0), out);
    EXPECT_EQ(1, PtPlaneProjectCoef(XYZ(1, 2, 3), 0, 0, 2, -4, &out));
    ExpectXYZ(XYZ(1, 2, 2), out);
    EXPECT_EQ(1, PtPlaneProjectCoef(XYZ(2, 0, 5), 1, 1, 0, 0, &out));
    ExpectXYZ(XYZ(1, -1, 5), out);
    XYZ p(1, 2, 3);
    EXPECT_EQ(1, PtPlaneProjectCoef(p, 0, 0, 1, 0, &p));
    ExpectXYZ(XYZ(1, 2, 0), p);
    // Onto 3z - 18 = 0: k = 21 / 9 lands on z = 6 exactly, where multiplying
    // by 1 / 9 instead would give 5.999999999999999.
    EXPECT_EQ(1, PtPlaneProjectCoef(XYZ(1, 2, -1), 0, 0, 3, -18, &out));
    ExpectXYZ(XYZ(1, 2, 6), out);
}

TEST(PtPlaneProjectCoef, SquaredNormalAtOrBelowToleranceIsRefusedUnwritten) {
    // c^2 is exactly 1e-5 for c = 0.0031622776601683794: not above 1e-5
    // (strict), refused, as is one ulp below; one ulp above is used.
    const double c = 0.0031622776601683794;
    ASSERT_EQ(1e-5, c * c);
    XYZ out = Sentinel();
    EXPECT_EQ(0, PtPlaneProjectCoef(XYZ(1, 2, 3), 0, 0, 0.001, 0, &out));
    EXPECT_EQ(0, PtPlaneProjectCoef(XYZ(1, 2, 3), 0, 0, std::nextafter(c, 0.0), 0, &out));
    EXPECT_EQ(0, PtPlaneProjectCoef(XYZ(1, 2, 3), 0, 0, c, 0, &out));
    EXPECT_EQ(0, PtPlaneProjectCoef(XYZ(1, 2, 3), 0, 0, 0, 7, &out));
    ExpectXYZ(Sentinel(), out);
    EXPECT_EQ(1, PtPlaneProjectCoef(XYZ(1, 2, 3), 0, 0, std::nextafter(c, 1.0), 0, &out));
    ExpectNearXYZ(XYZ(1, 2, 0), out, 1e-15);
}

TEST(PtPlaneProject, ProjectsOntoThePlaneThroughOWithNormalN) {
    XYZ out = Sentinel();
    EXPECT_EQ(1, PtPlaneProject(XYZ(0, 0, 2), XYZ(0, 0, 5), XYZ(1, 2, 3), &out));
    ExpectXYZ(XYZ(1, 2, 2), out);
    EXPECT_EQ(1, PtPlaneProject(XYZ(7, -3, 2), XYZ(0, 0, -1), XYZ(1, 2, -3), &out));
    ExpectXYZ(XYZ(1, 2, 2), out);
    EXPECT_EQ(1, PtPlaneProject(XYZ(0, 0, 0), XYZ(1, 1, 0), XYZ(2, 0, 5), &out));
    ExpectNearXYZ(XYZ(1, -1, 5), out, 4.5e-16);
    XYZ p(1, 2, 3);
    EXPECT_EQ(1, PtPlaneProject(XYZ(0, 0, 2), XYZ(0, 0, 5), p, &p));
    ExpectXYZ(XYZ(1, 2, 2), p);
}

TEST(PtPlaneProject, RoundsAsItsFormulaRounds) {
    // Golden bits of p + k u with u = n / |n| and k = -(u.p - u.o) / (u.u),
    // within a few ulps of the coordinates' terms (about 8) of the long
    // double projection; -(u.(p - o)) / (u.u), or leaving out the division
    // by u.u, round differently for these inputs.
    const XYZ o(-6.17, 1.78, -9.04), n(-9.68, -9.01, -2.01), p(1.54, 7.35, 5.72);
    XYZ out = Sentinel();
    ASSERT_EQ(1, PtPlaneProject(o, n, p, &out));
    ExpectXYZ(XYZ(-0x1.b4593aa01e29fp+2, -0x1.b7c23d54a079p-2, 0x1.fe04aa723a644p+1), out);
    const L k = -((L(p.x) - o.x) * n.x + (L(p.y) - o.y) * n.y + (L(p.z) - o.z) * n.z) / DotL(n, n);
    ExpectNearXYZ(XYZ(static_cast<double>(p.x + k * n.x), static_cast<double>(p.y + k * n.y),
                      static_cast<double>(p.z + k * n.z)),
                  out, 4.5e-15);
}

TEST(PtPlaneProject, NormalAtOrBelowToleranceIsRefusedUnwritten) {
    // |n| is the z given exactly; not above 1e-5 (strict) is refused.
    XYZ out = Sentinel();
    const XYZ o(0, 0, 2), p(1, 2, 3);
    EXPECT_EQ(0, PtPlaneProject(o, XYZ(0, 0, std::nextafter(1e-5, 0.0)), p, &out));
    EXPECT_EQ(0, PtPlaneProject(o, XYZ(0, 0, 1e-5), p, &out));
    EXPECT_EQ(0, PtPlaneProject(o, XYZ(0, 0, 0), p, &out));
    ExpectXYZ(Sentinel(), out);
    EXPECT_EQ(1, PtPlaneProject(o, XYZ(0, 0, std::nextafter(1e-5, 1.0)), p, &out));
    ExpectXYZ(XYZ(1, 2, 2), out);
}

TEST(PtPlaneProject, RandomLandsOnThePlaneStraightAlongTheNormal) {
    // Both forms: out lies on the plane, out - p is parallel to the normal,
    // and the coefficient form of the same plane agrees.
    const unsigned seed = 1066u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    for (int i = 0; i < 2000; ++i) {
        const XYZ o = DrawPoint(rng, -10, 10), n = DrawPoint(rng, -3, 3);
        const XYZ p = DrawPoint(rng, -10, 10);
        const L len = std::sqrt(DotL(n, n));
        if (len < 1e-2) {
            continue;
        }
        XYZ out = Sentinel(), coef = Sentinel();
        ASSERT_EQ(1, PtPlaneProject(o, n, p, &out)) << "case " << i;
        const double d = static_cast<double>(-DotL(n, o));
        ASSERT_EQ(1, PtPlaneProjectCoef(p, n.x, n.y, n.z, d, &coef)) << "case " << i;
        for (const XYZ* r : {&out, &coef}) {
            const L on = (DotL(n, *r) - DotL(n, o)) / len;
            ASSERT_NEAR(0.0, static_cast<double>(on), 1e-13) << "case " << i;
            const L ex = L(r->x) - p.x, ey = L(r->y) - p.y, ez = L(r->z) - p.z;
            const L cx = ey * n.z - ez * n.y, cy = ez * n.x - ex * n.z, cz = ex * n.y - ey * n.x;
            ASSERT_LT(std::sqrt(cx * cx + cy * cy + cz * cz) / len, 1e-13L) << "case " << i;
        }
        ExpectNearXYZ(out, coef, 1e-13);
    }
}

// --------------------------------------------------- unit direction in a plane

TEST(PlaneProjUnitDir, GivesTheUnitPerpendicularComponentWhateverQ) {
    // G - F = (3, 4, 0) exactly for both q: normalised to (3, 4, 0) * 0.2.
    const XYZ expected(0x1.3333333333334p-1, 0.8, 0);
    XYZ dir = Sentinel();
    EXPECT_EQ(1, PlaneProjUnitDir(XYZ(5, 5, 5), XYZ(0, 0, 1), XYZ(3, 4, 7), &dir));
    ExpectXYZ(expected, dir);
    dir = Sentinel();
    EXPECT_EQ(1, PlaneProjUnitDir(XYZ(-1, 8, -2), XYZ(0, 0, 1), XYZ(3, 4, 7), &dir));
    ExpectXYZ(expected, dir);
    XYZ p(3, 4, 7);
    EXPECT_EQ(1, PlaneProjUnitDir(XYZ(5, 5, 5), XYZ(0, 0, 1), p, &p));
    ExpectXYZ(expected, p);
}

TEST(PlaneProjUnitDir, PAlongTheNormalHasNoDirectionAndLeavesZero) {
    XYZ dir = Sentinel();
    EXPECT_EQ(0, PlaneProjUnitDir(XYZ(5, 5, 5), XYZ(0, 0, 1), XYZ(0, 0, 3), &dir));
    ExpectXYZ(XYZ(0, 0, 0), dir);
    dir = Sentinel();
    // p = 5 n for the unit normal (0.6, 0.8, 0): G - F is rounding noise.
    EXPECT_EQ(0, PlaneProjUnitDir(XYZ(1, 2, 3), XYZ(0.6, 0.8, 0), XYZ(3, 4, 0), &dir));
    ExpectXYZ(XYZ(0, 0, 0), dir);
}

TEST(PlaneProjUnitDir, ANormalNotOfUnitLengthIsUsedAsItStands) {
    // n = (0, 0, 2), q = (0, 0, 1), p = (3, 4, 1): F = (0, 0, 4), G = p, so
    // the direction is (3, 4, -3) / sqrt(34), not the (0.6, 0.8, 0) of the
    // unit normal.
    XYZ dir = Sentinel();
    EXPECT_EQ(1, PlaneProjUnitDir(XYZ(0, 0, 1), XYZ(0, 0, 2), XYZ(3, 4, 1), &dir));
    const L r = std::sqrt(34.0L);
    ExpectNearXYZ(
        XYZ(static_cast<double>(3 / r), static_cast<double>(4 / r), static_cast<double>(-3 / r)),
        dir, 2.3e-16);
}

TEST(PlaneProjUnitDir, RandomUnitNormalGivesTheUnitPerpendicularOfP) {
    const unsigned seed = 2525u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    for (int i = 0; i < 2000; ++i) {
        const XYZ r = DrawPoint(rng, -1, 1), q = DrawPoint(rng, -10, 10);
        const XYZ p = DrawPoint(rng, -10, 10);
        const L rl = std::sqrt(DotL(r, r));
        if (rl < 1e-2) {
            continue;
        }
        const XYZ n(static_cast<double>(r.x / rl), static_cast<double>(r.y / rl),
                    static_cast<double>(r.z / rl));
        // p - (p.n) n in long double.
        const L pn = DotL(p, n);
        const L ex = p.x - pn * n.x, ey = p.y - pn * n.y, ez = p.z - pn * n.z;
        const L el = std::sqrt(ex * ex + ey * ey + ez * ez);
        if (el < 1e-2) {
            continue;
        }
        XYZ dir = Sentinel();
        ASSERT_EQ(1, PlaneProjUnitDir(q, n, p, &dir)) << "case " << i;
        // F and G are formed with |q| and |p| up to 17, so errors of 1e-14
        // relative to a perpendicular of at least 1e-2.
        ASSERT_NEAR(static_cast<double>(ex / el), dir.x, 1e-11) << "case " << i;
        ASSERT_NEAR(static_cast<double>(ey / el), dir.y, 1e-11) << "case " << i;
        ASSERT_NEAR(static_cast<double>(ez / el), dir.z, 1e-11) << "case " << i;
    }
}

// ------------------------------------------------------ line meets plane

struct LnPlaneCase {
    const char* name;
    XYZ p0, p1, o, n;
    int result;
    double t;
    XYZ hit;
};

void PrintTo(const LnPlaneCase& c, std::ostream* os) {
    *os << c.name;
}

const LnPlaneCase kLnPlaneCases[] = {
    {"ThroughTheOrigin", {0, 0, -1}, {0, 0, 1}, {0, 0, 0}, {0, 0, 7}, 1, 0.5, {0, 0, 0}},
    {"NormalEitherWay", {0, 0, -1}, {0, 0, 1}, {0, 0, 0}, {0, 0, -3}, 1, 0.5, {0, 0, 0}},
    {"Oblique", {0, 0, 0}, {2, 4, 8}, {5, 5, 2}, {0, 0, 1}, 1, 0.25, {0.5, 1, 2}},
    // The whole line counts: t = -1, before p0.
    {"BeforeP0", {0, 0, 1}, {0, 0, 2}, {0, 0, 0}, {0, 0, 1}, 1, -1, {0, 0, 0}},
    {"BeyondP1", {1, 1, 1}, {1, 1, 2}, {0, 0, 4}, {0, 0, 1}, 1, 3, {1, 1, 4}},
    {"ParallelHasNone", {0, 0, -1}, {1, 0, -1}, {0, 0, 0}, {0, 0, 7}, 0, kSentinel, {}},
    {"CoincidentPointsHaveNone", {1, 2, 3}, {1, 2, 3}, {0, 0, 0}, {0, 0, 1}, 0, kSentinel, {}},
    {"ZeroNormalHasNone", {0, 0, -1}, {0, 0, 1}, {0, 0, 0}, {0, 0, 0}, 0, kSentinel, {}},
    // A normal of length 1e-12 normalises to zero (inclusive); 2e-12 is used.
    {"NormalAtToleranceHasNone", {0, 0, -1}, {0, 0, 1}, {0, 0, 0}, {0, 0, 1e-12}, 0, kSentinel, {}},
    {"NormalAboveToleranceIsUsed",
     {0, 0, -1},
     {0, 0, 1},
     {0, 0, 0},
     {0, 0, 2e-12},
     1,
     0.5,
     {0, 0, 0}},
    // p1 - p0 = (1, 1, -k): |u.n| = k / sqrt(2), 0.99e-12 for k = 1.40e-12
    // (parallel), 1.01e-12 for k = 1.43e-12 (met, far away).
    {"AngleJustBelowToleranceIsParallel",
     {0, 0, 0},
     {1, 1, -1.40e-12},
     {0, 0, -5},
     {0, 0, 1},
     0,
     kSentinel,
     {}},
    // The line along (1, 0, -1e-7) is within the axis snap of a
    // normalisation: its unit direction is (1, 0, 0), so it counts as
    // parallel to z = -5, where (1, 1, -1.41e-7) of the same tilt does not.
    {"ADirectionSnappedOntoThePlaneCountsAsParallel",
     {0, 0, 0},
     {1, 0, -1e-7},
     {0, 0, -5},
     {0, 0, 1},
     0,
     kSentinel,
     {}},
    // The line along (1, 1e-6, 0) is parallel to the plane with normal
    // (-1e-6, 1, 1), which no snap touches. Its unit direction snaps to the
    // x axis, off the plane, but n.(p1 - p0) is 0: parallel, not met at an
    // infinite t, nor, for the line lying in the plane, at a NaN one.
    {"ADirectionSnappedOffThePlaneIsStillParallel",
     {0, 0, 0},
     {1, 1e-6, 0},
     {0, 5, 5},
     {-1e-6, 1, 1},
     0,
     kSentinel,
     {}},
    {"ALineInThePlaneSnappedOffItIsStillParallel",
     {0, 0, 0},
     {1, 1e-6, 0},
     {0, 0, 0},
     {-1e-6, 1, 1},
     0,
     kSentinel,
     {}},
    // The hit is (1 - t) p0 + t p1: x = (1 - 2^53) / 2 exactly, which
    // p0 + t (p1 - p0) would miss by 0.5, p1 - p0 rounding to -2^53.
    {"HitIsTheWeightedSumOfTheEnds",
     {1, 0, 0},
     {-0x1p53, 0, 0x1p54},
     {0, 0, 0x1p53},
     {0, 0, 1},
     1,
     0.5,
     {-4503599627370495.5, 0, 0x1p53}},
};

class LnPlaneTable : public ::testing::TestWithParam<LnPlaneCase> {};

TEST_P(LnPlaneTable, LnPlaneIntersectMeetsThePlaneOrWritesNothing) {
    const LnPlaneCase& c = GetParam();
    double t = kSentinel;
    XYZ hit = Sentinel();
    EXPECT_EQ(c.result, LnPlaneIntersect(c.p0, c.p1, c.o, c.n, &t, &hit));
    EXPECT_EQ(c.t, t);
    ExpectXYZ(c.result ? c.hit : Sentinel(), hit);
}

INSTANTIATE_TEST_SUITE_P(LnPlaneIntersect, LnPlaneTable, ::testing::ValuesIn(kLnPlaneCases),
                         CaseName<LnPlaneCase>);

TEST(LnPlaneIntersect, AngleJustAboveToleranceMeetsFarAway) {
    double t = kSentinel;
    XYZ hit = Sentinel();
    EXPECT_EQ(1, LnPlaneIntersect(XYZ(0, 0, 0), XYZ(1, 1, -1.43e-12), XYZ(0, 0, -5), XYZ(0, 0, 1),
                                  &t, &hit));
    EXPECT_NEAR(5 / 1.43e-12, t, 1e-15 * (5 / 1.43e-12));
    EXPECT_NEAR(t, hit.x, 1e-15 * t);
    EXPECT_NEAR(t, hit.y, 1e-15 * t);
    EXPECT_NEAR(-5.0, hit.z, 1e-3);
    // The same tilt off the axis snap's reach is met too.
    EXPECT_EQ(1, LnPlaneIntersect(XYZ(0, 0, 0), XYZ(1, 1, -1.41e-7), XYZ(0, 0, -5), XYZ(0, 0, 1),
                                  &t, &hit));
    EXPECT_NEAR(5 / 1.41e-7, t, 1e-6 * (5 / 1.41e-7));
}

TEST(LnPlaneIntersect, RandomHitLiesOnThePlaneAndTheLine) {
    // t against n.(o - p0) / n.(p1 - p0) in long double; the hit against the
    // plane's equation and against p0 + t (p1 - p0).
    const unsigned seed = 1055u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    int tested = 0;
    for (int i = 0; i < 3000; ++i) {
        const XYZ p0 = DrawPoint(rng, -10, 10), p1 = DrawPoint(rng, -10, 10);
        const XYZ o = DrawPoint(rng, -10, 10), n = DrawPoint(rng, -3, 3);
        const L ux = L(p1.x) - p0.x, uy = L(p1.y) - p0.y, uz = L(p1.z) - p0.z;
        const L nl = std::sqrt(DotL(n, n));
        const L ul = std::sqrt(ux * ux + uy * uy + uz * uz);
        const L un = (ux * n.x + uy * n.y + uz * n.z) / nl;
        if (nl < 1e-2 || std::fabs(un) < 1e-1 * ul) {
            continue;
        }
        ++tested;
        double t = kSentinel;
        XYZ hit = Sentinel();
        ASSERT_EQ(1, LnPlaneIntersect(p0, p1, o, n, &t, &hit)) << "case " << i;
        const L tRef = ((L(o.x) - p0.x) * n.x + (L(o.y) - p0.y) * n.y + (L(o.z) - p0.z) * n.z) /
                       (ux * n.x + uy * n.y + uz * n.z);
        const double scale = 1 + std::fabs(static_cast<double>(tRef));
        ASSERT_NEAR(static_cast<double>(tRef), t, 1e-13 * scale) << "case " << i;
        ASSERT_NEAR(0.0, static_cast<double>((DotL(n, hit) - DotL(n, o)) / nl), 1e-12 * scale)
            << "case " << i;
        ASSERT_NEAR(static_cast<double>(p0.x + L(t) * ux), hit.x, 1e-12 * scale) << "case " << i;
        ASSERT_NEAR(static_cast<double>(p0.y + L(t) * uy), hit.y, 1e-12 * scale) << "case " << i;
        ASSERT_NEAR(static_cast<double>(p0.z + L(t) * uz), hit.z, 1e-12 * scale) << "case " << i;
    }
    EXPECT_GT(tested, 1500);
}

} // namespace
