// Unit tests of the planar intersections: Area2, Area, IsCollinear,
// RelaxPtToLine, LnLnIntersect, LnCircIntersect and CircCircIntersect.
//
// Cases are chosen so that the arithmetic is exact where the contract gives
// an exact answer (feet, parameters, points of contact), and so that each
// tolerance is met exactly where a strict test must be told from an inclusive
// one: 1e-6 and its square are exact in the units used (u = 1e-6, 2u, 4u).
// Where the rounding is pinned, the expected bits are literals.
// Failures are checked with sentinel outputs and a result array pre-filled
// with junk. Random property tests use seeded generators.
#include <korvel/containers.h>
#include <korvel/intersect2d.h>
#include <korvel/vec2d.h>

#include "case_name.h"
#include "construct/planar_asserts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kU = 1e-6; // the tolerance; kU * kU == 1e-12 exactly

::testing::AssertionResult PointIs(const ixTuple2d& t, double x, double y) {
    if (t.x == x && t.y == y) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << t.x << ", " << t.y << "), want (" << x << ", " << y << ")";
}

// ---------------------------------------------------------------------------
// Area2, Area, IsCollinear
// ---------------------------------------------------------------------------

TEST(PlanarArea, SignedTwiceAreaPositiveCounterClockwiseAndHalved) {
    const ixCoord2d o(0, 0), ex(1, 0), ey(0, 1);
    EXPECT_EQ(1.0, Area2(o, ex, ey));
    EXPECT_EQ(0.5, Area(o, ex, ey));
    EXPECT_EQ(-1.0, Area2(o, ey, ex));
    EXPECT_EQ(-0.5, Area(o, ey, ex));
    // Rotating the vertices keeps the sense.
    EXPECT_EQ(1.0, Area2(ex, ey, o));
    EXPECT_EQ(1.0, Area2(ey, o, ex));
}

TEST(PlanarArea, DifferencesFromTheMiddlePointKeepFarTrianglesExact) {
    // Products of coordinates near 1e15 would lose everything; the
    // differences from b are exact.
    const double big = 1e15;
    const ixCoord2d a(big + 2, big), b(big, big), c(big, big + 4);
    EXPECT_EQ(-8.0, Area2(a, b, c));
    EXPECT_EQ(-4.0, Area(a, b, c));
    EXPECT_EQ(8.0, Area2(c, b, a));
}

struct CollinearCase {
    const char* name;
    ixCoord2d a, b, c;
    double tol;
    int expected;
};

void PrintTo(const CollinearCase& c, std::ostream* os) {
    *os << c.name;
}

const CollinearCase kCollinearCases[] = {
    {"OnALineZeroTolIsStrict", {0, 0}, {1, 0}, {2, 0}, 0.0, 0},
    {"OnALineTinyTol", {0, 0}, {1, 0}, {2, 0}, 1e-9, 1},
    // |Area2| == 8: the tolerance bounds twice the area, strictly.
    {"TwiceAreaEqualsTol", {2, 0}, {0, 0}, {0, 4}, 8.0, 0},
    {"TwiceAreaJustBelowTol", {2, 0}, {0, 0}, {0, 4}, std::nextafter(8.0, 9.0), 1},
    {"OtherOrientationUsesMagnitude", {0, 4}, {0, 0}, {2, 0}, std::nextafter(8.0, 9.0), 1},
    // A distance of 4 from the line with area 8 is not "within 5".
    {"TolIsNotADistance", {2, 0}, {0, 0}, {0, 4}, 5.0, 0},
    {"NaNTol", {0, 0}, {1, 0}, {2, 0}, kNaN, 0},
};

class PlanarCollinear : public ::testing::TestWithParam<CollinearCase> {};

TEST_P(PlanarCollinear, StrictBoundOnTwiceTheArea) {
    const CollinearCase& c = GetParam();
    EXPECT_EQ(c.expected, IsCollinear(c.a, c.b, c.c, c.tol));
}

INSTANTIATE_TEST_SUITE_P(PlanarArea, PlanarCollinear, ::testing::ValuesIn(kCollinearCases),
                         CaseName<CollinearCase>);

// ---------------------------------------------------------------------------
// RelaxPtToLine
// ---------------------------------------------------------------------------

TEST(PlanarRelaxPtToLine, ParameterInUnitsOfDirectionFootAndDistance) {
    ixCoord2d q(1, 5), p(0, 0);
    ixVec2d d(2, 0);
    double t = kSentinel, dist = kSentinel;
    ixCoord2d foot = kSentinelPt;
    ASSERT_EQ(1, RelaxPtToLine(q, p, d, &t, &foot, &dist));
    EXPECT_EQ(0.5, t);
    EXPECT_TRUE(PointIs(foot, 1, 0));
    EXPECT_EQ(5.0, dist);
    // Arguments are only read.
    EXPECT_TRUE(PointIs(q, 1, 5));
    EXPECT_TRUE(PointIs(p, 0, 0));
    EXPECT_TRUE(PointIs(d, 2, 0));

    // Behind p along d: a negative parameter, from a line not through 0.
    ixCoord2d q2(-3, 1), p2(1, 2);
    ixVec2d d2(0, 4);
    ASSERT_EQ(1, RelaxPtToLine(q2, p2, d2, &t, &foot, &dist));
    EXPECT_EQ(-0.25, t);
    EXPECT_TRUE(PointIs(foot, 1, 1));
    EXPECT_EQ(4.0, dist);
}

TEST(PlanarRelaxPtToLine, EachOutputIsOptionalAndWrittenOnlyWhenRequested) {
    for (int mask = 0; mask < 8; ++mask) {
        SCOPED_TRACE(mask);
        ixCoord2d q(1, 5), p(0, 0);
        ixVec2d d(2, 0);
        double t = kSentinel, dist = kSentinel;
        ixCoord2d foot = kSentinelPt;
        ASSERT_EQ(1, RelaxPtToLine(q, p, d, (mask & 1) ? &t : nullptr, (mask & 2) ? &foot : nullptr,
                                   (mask & 4) ? &dist : nullptr));
        EXPECT_EQ((mask & 1) ? 0.5 : kSentinel, t);
        EXPECT_TRUE(SameBits(foot, (mask & 2) ? ixCoord2d(1, 0) : kSentinelPt));
        EXPECT_EQ((mask & 4) ? 5.0 : kSentinel, dist);
    }
}

TEST(PlanarRelaxPtToLine, DegenerateDirectionBelowSquaredLength1e12WritesNothing) {
    ixCoord2d q(1, 5), p(0, 0);
    for (const ixVec2d& dir : {ixVec2d(0, 0), ixVec2d(std::nextafter(kU, 0.0), 0)}) {
        ixVec2d d = dir;
        double t = kSentinel, dist = kSentinel;
        ixCoord2d foot = kSentinelPt;
        EXPECT_EQ(0, RelaxPtToLine(q, p, d, &t, &foot, &dist));
        EXPECT_EQ(kSentinel, t);
        EXPECT_TRUE(SameBits(foot, kSentinelPt));
        EXPECT_EQ(kSentinel, dist);
    }
    // d . d == 1e-12 exactly is not below the bound.
    ixVec2d d(kU, 0);
    ASSERT_EQ(1e-12, d.Dot(d));
    double dist = kSentinel;
    ixCoord2d foot = kSentinelPt;
    EXPECT_EQ(1, RelaxPtToLine(q, p, d, nullptr, &foot, &dist));
    EXPECT_TRUE(PointNear(foot, 1, 0, 1e-9));
    EXPECT_NEAR(5.0, dist, 1e-9);
}

TEST(PlanarRelaxPtToLine, ParameterIsATrueQuotientByTheSquaredLength) {
    // w . d = 15 and d . d = 9: 15/9 rounds to 1.6666666666666667, while
    // 15 * (1/9) would round to 1.6666666666666665. The foot 3 * s rounds to
    // exactly 5, so q lies on the line at distance +0.
    ixCoord2d q(5, 0), p(0, 0);
    ixVec2d d(3, 0);
    ASSERT_NE(15.0 * (1.0 / 9.0), 1.6666666666666667);
    double t = kSentinel, h = kSentinel;
    ixCoord2d foot = kSentinelPt;
    ASSERT_EQ(1, RelaxPtToLine(q, p, d, &t, &foot, &h));
    EXPECT_EQ(Bits(1.6666666666666667), Bits(t));
    EXPECT_TRUE(SameBits(foot, ixCoord2d(5, 0)));
    EXPECT_EQ(Bits(0.0), Bits(h));
}

TEST(PlanarRelaxPtToLine, OutputMayAliasTheProjectedPoint) {
    ixCoord2d q(1, 5), p(0, 0);
    ixVec2d d(2, 0);
    double dist = kSentinel;
    ASSERT_EQ(1, RelaxPtToLine(q, p, d, nullptr, &q, &dist));
    EXPECT_TRUE(PointIs(q, 1, 0));
    EXPECT_EQ(5.0, dist);
}

// ---------------------------------------------------------------------------
// LnLnIntersect
// ---------------------------------------------------------------------------

TEST(PlanarLnLnIntersect, CrossingAndParametersInUnitsOfDirectionsAsPassed) {
    ixCoord2d p1(0, 0), p2(3, -1);
    ixVec2d d1(2, 0), d2(0, 1);
    ixCoord2d pt = kSentinelPt;
    double t1 = kSentinel, t2 = kSentinel;
    ASSERT_EQ(1, LnLnIntersect(p1, d1, p2, d2, &pt, &t1, &t2));
    EXPECT_TRUE(PointIs(pt, 3, 0));
    EXPECT_EQ(1.5, t1);
    EXPECT_EQ(1.0, t2);
    EXPECT_TRUE(PointIs(d1, 2, 0)); // only read

    // The second parameter is in units of the second direction.
    ixCoord2d q1(1, 1), q2(0, 0);
    ixVec2d e1(0, -4), e2(1, 0);
    ASSERT_EQ(1, LnLnIntersect(q1, e1, q2, e2, &pt, &t1, &t2));
    EXPECT_TRUE(PointIs(pt, 1, 0));
    EXPECT_EQ(0.25, t1);
    EXPECT_EQ(1.0, t2);

    // Parameters are optional.
    pt = kSentinelPt;
    ASSERT_EQ(1, LnLnIntersect(p1, d1, p2, d2, &pt, nullptr, nullptr));
    EXPECT_TRUE(PointIs(pt, 3, 0));
}

struct NoCrossingCase {
    const char* name;
    ixCoord2d p1;
    ixVec2d d1;
    ixCoord2d p2;
    ixVec2d d2;
};

void PrintTo(const NoCrossingCase& c, std::ostream* os) {
    *os << c.name;
}

const NoCrossingCase kNoCrossingCases[] = {
    {"Parallel", {0, 0}, {1, 0}, {0, 1}, {3, 0}},
    {"Antiparallel", {0, 0}, {1, 2}, {5, 0}, {-2, -4}},
    {"SameLine", {0, 0}, {1, 1}, {2, 2}, {1, 1}},
    {"ZeroFirstDirection", {0, 0}, {0, 0}, {0, 1}, {0, 1}},
    {"ZeroSecondDirection", {0, 0}, {1, 0}, {0, 1}, {0, 0}},
    {"ShortFirstDirection", {0, 0}, {0, 9e-7}, {0, 1}, {1, 0}},
    // Sine of the angle 5e-7.
    {"NearlyParallel", {0, 0}, {1, 0}, {0, 1}, {1, 5e-7}},
};

class PlanarLnLnNoCrossing : public ::testing::TestWithParam<NoCrossingCase> {};

TEST_P(PlanarLnLnNoCrossing, ReturnsZeroAndWritesNothing) {
    NoCrossingCase c = GetParam();
    ixCoord2d pt = kSentinelPt;
    double t1 = kSentinel, t2 = kSentinel;
    EXPECT_EQ(0, LnLnIntersect(c.p1, c.d1, c.p2, c.d2, &pt, &t1, &t2));
    EXPECT_TRUE(SameBits(pt, kSentinelPt));
    EXPECT_EQ(kSentinel, t1);
    EXPECT_EQ(kSentinel, t2);
}

INSTANTIATE_TEST_SUITE_P(PlanarLnLnIntersect, PlanarLnLnNoCrossing,
                         ::testing::ValuesIn(kNoCrossingCases), CaseName<NoCrossingCase>);

TEST(PlanarLnLnIntersect, SineOfExactly1e6StillCrosses) {
    // A direction whose normalised form is exactly (x, 1e-6): the sine of its
    // angle with the x axis is then exactly the tolerance.
    ixCoord2d p1(0, 0), p2(0, 1);
    ixVec2d d1(1, 0), d2(0.9999999999995001, kU);
    ASSERT_TRUE(SameBits(ixVec2d(d2).Normalize(), d2));
    ixCoord2d pt = kSentinelPt;
    EXPECT_EQ(1, LnLnIntersect(p1, d1, p2, d2, &pt, nullptr, nullptr));
    EXPECT_NEAR(-1e6, pt.x, 1e-3);
    EXPECT_EQ(0.0, pt.y);

    // One step smaller and the lines count as parallel.
    ixVec2d d3(0.9999999999995001, std::nextafter(kU, 0.0));
    ASSERT_LT(ixVec2d(d3).Normalize().y, kU);
    pt = kSentinelPt;
    EXPECT_EQ(0, LnLnIntersect(p1, d1, p2, d3, &pt, nullptr, nullptr));
    EXPECT_TRUE(SameBits(pt, kSentinelPt));
}

struct CrossingBitsCase {
    const char* name;
    ixCoord2d p1;
    ixVec2d d1;
    ixCoord2d p2;
    ixVec2d d2;
    ixCoord2d crossing; // the exact crossing
    double t1, t2;      // its parameters, in units of each direction as passed
};

void PrintTo(const CrossingBitsCase& c, std::ostream* os) {
    *os << c.name;
}

const CrossingBitsCase kCrossingBitsCases[] = {
    // k = u1 x u2 is -0.8 rounded, not a power of two: s is a true quotient
    // by it and lands x on (-2.25, -4.5) exactly; multiplying by 1/k would
    // move both coordinates by an ulp.
    {"DistanceAlongFirstLineIsAQuotientBySine",
     {0, 0},
     {1, 2},
     {-3, -3},
     {1, -2},
     {-2.25, -4.5},
     -2.25,
     0.75},
    // x = (1, 0) exactly, and t1 is its projection onto (p1, d1): 0.1 / 0.1^2
    // = 9.9999999999999982 (0.1 * 0.1 rounds up), not |x - p1| / |d1| = 10.
    {"FirstParameterIsAProjectionOntoTheDirection",
     {0, 0},
     {0.1, 0},
     {1, -1},
     {0, 1},
     {1, 0},
     9.9999999999999982,
     1},
    // Neither direction has unit length; both parameters are projections.
    {"SlantedDirectionsOfOtherLengths", {1, 1}, {3, 4}, {5, 3}, {-0.5, 1}, {4, 5}, 1, 2},
};

class PlanarLnLnCrossingBits : public ::testing::TestWithParam<CrossingBitsCase> {};

// The crossing and both parameters, bit for bit: s = (w x u2) / (u1 x u2),
// x = p1 + u1 s, then each parameter is the projection of x onto its line as
// passed.
TEST_P(PlanarLnLnCrossingBits, CrossingAndParametersMatchTheirExactValues) {
    CrossingBitsCase c = GetParam();
    ixCoord2d pt = kSentinelPt;
    double got1 = kSentinel, got2 = kSentinel;
    ASSERT_EQ(1, LnLnIntersect(c.p1, c.d1, c.p2, c.d2, &pt, &got1, &got2));
    EXPECT_TRUE(SameBits(pt, c.crossing));
    EXPECT_EQ(Bits(c.t1), Bits(got1)) << got1 << ", want " << c.t1;
    EXPECT_EQ(Bits(c.t2), Bits(got2)) << got2 << ", want " << c.t2;
}

INSTANTIATE_TEST_SUITE_P(PlanarLnLnIntersect, PlanarLnLnCrossingBits,
                         ::testing::ValuesIn(kCrossingBitsCases), CaseName<CrossingBitsCase>);

TEST(PlanarLnLnIntersect, OutputMayAliasAnInput) {
    ixCoord2d p1(0, 0), p2(3, -1);
    ixVec2d d1(2, 0), d2(0, 1);
    double t1 = kSentinel, t2 = kSentinel;
    ASSERT_EQ(1, LnLnIntersect(p1, d1, p2, d2, &p1, &t1, &t2));
    EXPECT_TRUE(PointIs(p1, 3, 0));
    EXPECT_EQ(1.5, t1); // measured from the p1 passed in
    EXPECT_EQ(1.0, t2);
}

TEST(PlanarLnLnIntersect, RandomCrossingLiesOnBothLinesAtItsParameters) {
    std::mt19937 gen(5101);
    std::uniform_real_distribution<double> coord(-100, 100);
    std::uniform_real_distribution<double> angle(0, 6.283185307179586);
    std::uniform_real_distribution<double> scale(0.01, 50);
    std::uniform_real_distribution<double> turn(0.05, 3.09); // away from parallel
    for (int i = 0; i < 1000; ++i) {
        const double a1 = angle(gen), a2 = a1 + turn(gen);
        const double s1 = scale(gen), s2 = scale(gen);
        ixCoord2d p1(coord(gen), coord(gen)), p2(coord(gen), coord(gen));
        ixVec2d d1(s1 * std::cos(a1), s1 * std::sin(a1)), d2(s2 * std::cos(a2), s2 * std::sin(a2));
        ixCoord2d pt;
        double t1 = kNaN, t2 = kNaN;
        ASSERT_EQ(1, LnLnIntersect(p1, d1, p2, d2, &pt, &t1, &t2));
        const double tol = 1e-9 * (1 + std::fabs(pt.x) + std::fabs(pt.y));
        ASSERT_LT(DistToLine(pt, p1, d1), tol);
        ASSERT_LT(DistToLine(pt, p2, d2), tol);
        ASSERT_TRUE(PointNear(pt, p1.x + t1 * d1.x, p1.y + t1 * d1.y, tol));
        ASSERT_TRUE(PointNear(pt, p2.x + t2 * d2.x, p2.y + t2 * d2.y, tol));
    }
}

// ---------------------------------------------------------------------------
// LnCircIntersect
// ---------------------------------------------------------------------------

TEST(PlanarLnCircIntersect, SecantGivesPointAheadAlongDirectionFirst) {
    ixCoord2d p(0, 0), c(0, 1);
    ixVec2d d(1, 0);
    Points2d pts;
    FillJunk(pts);
    ASSERT_EQ(1, LnCircIntersect(p, d, c, 2, pts));
    ASSERT_EQ(2, pts.GetSize());
    EXPECT_TRUE(PointIs(pts[0], std::sqrt(3.0), 0));
    EXPECT_TRUE(PointIs(pts[1], -std::sqrt(3.0), 0));

    // Reversing the direction reverses the order; its length does not count.
    ixVec2d back(-5, 0);
    ASSERT_EQ(1, LnCircIntersect(p, back, c, 2, pts));
    ASSERT_EQ(2, pts.GetSize());
    EXPECT_TRUE(PointIs(pts[0], -std::sqrt(3.0), 0));
    EXPECT_TRUE(PointIs(pts[1], std::sqrt(3.0), 0));
    EXPECT_TRUE(PointIs(back, -5, 0)); // only read

    ASSERT_EQ(0, LnCircIntersect(p, d, c, 0.5, pts));
    EXPECT_TRUE(EmptyAndReleased(pts));
}

struct LineCircleCase {
    const char* name;
    ixCoord2d c;
    double r;
    std::vector<ixCoord2d> expected; // compared exactly
};

void PrintTo(const LineCircleCase& c, std::ostream* os) {
    *os << c.name;
}

// The line is the x axis through the origin along (1, 0); the foot of every
// centre below is the origin and its distance h is exact.
const LineCircleCase kTangencyCases[] = {
    {"Tangent", {0, 1}, 1.0, {{0, 0}}},
    // Within 1e-6 of tangency on either side: the foot alone, also when the
    // computed distance is a little above the radius.
    {"RadiusSlightlyAboveDistance", {0, 1}, 1 + 5e-7, {{0, 0}}},
    {"RadiusSlightlyBelowDistance", {0, 1}, 1 - 5e-7, {{0, 0}}},
    {"RadiusBelowDistanceBeyondBand", {0, 1}, 1 - 2e-6, {}},
    {"NegativeRadiusMisses", {0, 1}, -1.0, {}},
    // h == 1e-6: a gap of exactly 1e-6 is no contact (strict), so r = 0
    // misses and r = 2e-6 cuts twice; r = 1e-6 touches.
    {"GapOfExactly1e6BelowMisses", {0, kU}, 0.0, {}},
    {"RadiusEqualsSmallDistance", {0, kU}, kU, {{0, 0}}},
    {"ZeroDistanceZeroRadiusTouches", {5, 0}, 0.0, {{5, 0}}},
};

class PlanarLnCircTangency : public ::testing::TestWithParam<LineCircleCase> {};

TEST_P(PlanarLnCircTangency, ContactBandIsTestedBeforeAMiss) {
    const LineCircleCase& c = GetParam();
    ixCoord2d p(0, 0), centre = c.c;
    ixVec2d d(1, 0);
    Points2d pts;
    FillJunk(pts);
    EXPECT_EQ(c.expected.empty() ? 0 : 1, LnCircIntersect(p, d, centre, c.r, pts));
    ASSERT_EQ(static_cast<INT_PTR>(c.expected.size()), pts.GetSize());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_TRUE(PointIs(pts[static_cast<INT_PTR>(i)], c.expected[i].x, c.expected[i].y));
    }
    if (c.expected.empty()) {
        EXPECT_TRUE(EmptyAndReleased(pts));
    }
}

INSTANTIATE_TEST_SUITE_P(PlanarLnCircIntersect, PlanarLnCircTangency,
                         ::testing::ValuesIn(kTangencyCases), CaseName<LineCircleCase>);

TEST(PlanarLnCircIntersect, JustOutsideTheBandCutsTwice) {
    ixCoord2d p(0, 0);
    ixVec2d d(1, 0);
    Points2d pts;
    // |h - r| == 1e-6 exactly: not contact, so two points.
    ixCoord2d c(0, kU);
    ASSERT_EQ(1, LnCircIntersect(p, d, c, 2 * kU, pts));
    ASSERT_EQ(2, pts.GetSize());
    const double half = std::sqrt(4e-12 - 1e-12);
    EXPECT_TRUE(PointIs(pts[0], half, 0));
    EXPECT_TRUE(PointIs(pts[1], -half, 0));

    ixCoord2d c1(0, 1);
    ASSERT_EQ(1, LnCircIntersect(p, d, c1, 1 + 2e-6, pts));
    ASSERT_EQ(2, pts.GetSize());
    EXPECT_GT(pts[0].x, 0.0);
    EXPECT_LT(pts[1].x, 0.0);
}

// The band is absolute: on a circle of radius 1e4 a line 0.5e-6 inside the
// rim reports its foot alone, though it crosses the circle 0.1 on either side
// of it; 2e-6 inside, past the band, both crossings (0.2 away) are found.
TEST(PlanarLnCircIntersect, TouchingBandIsAbsolute_LargeCircleCutInsideItGivesTheFootAlone) {
    ixCoord2d centre(0, 0);
    ixVec2d d(1, 0);
    Points2d pts;
    const double r = 1e4;

    ixCoord2d inside_band(0, r - 0.5e-6);
    ASSERT_EQ(1, LnCircIntersect(inside_band, d, centre, r, pts));
    ASSERT_EQ(1, pts.GetSize());
    EXPECT_TRUE(PointIs(pts[0], 0, inside_band.y));
    // sqrt(r^2 - h^2) = sqrt((r - h)(r + h)) = sqrt(0.5e-6 * 2e4) = 0.1.
    EXPECT_NEAR(0.1, std::sqrt((r - inside_band.y) * (r + inside_band.y)), 1e-6);

    ixCoord2d past_band(0, r - 2e-6);
    ASSERT_EQ(1, LnCircIntersect(past_band, d, centre, r, pts));
    ASSERT_EQ(2, pts.GetSize());
    EXPECT_TRUE(PointNear(pts[0], 0.2, past_band.y, 1e-6));
    EXPECT_TRUE(PointNear(pts[1], -0.2, past_band.y, 1e-6));
}

struct SecantBitsCase {
    const char* name;
    ixCoord2d p;
    ixVec2d d;
    ixCoord2d c;
    double r;
    ixCoord2d ahead, behind;
};

void PrintTo(const SecantBitsCase& c, std::ostream* os) {
    *os << c.name;
}

const SecantBitsCase kSecantBitsCases[] = {
    // h = 0.99999999999999989 (one ulp below 1): r*r - h*h and
    // (r - h)(r + h) round differently, so the half chord is
    // 0.83066238629180777 only from the difference of the squares.
    {"HalfChordFromDifferenceOfSquares",
     {0, 0},
     {1, 0},
     {0, 0.99999999999999989},
     1.3,
     {0.83066238629180777, 0},
     {-0.83066238629180777, 0}},
    // A slanted direction of length 5 and a foot away from p: the foot
    // (1.72, 2.96) plus and minus (0.6, 0.8) times sqrt(49 - 34.8) rounded.
    {"SlantedLineAwayFromTheOrigin",
     {1, 2},
     {3, 4},
     {-1, 5},
     7,
     {5.3912940497868052, 7.8550587330490735},
     {-1.9512940497868054, -1.9350587330490736}},
};

class PlanarLnCircSecantBits : public ::testing::TestWithParam<SecantBitsCase> {};

// Both points, bit for bit: the foot f and distance h of the centre, the
// half chord sqrt(r^2 - h^2), then f plus and minus the unit direction times
// it.
TEST_P(PlanarLnCircSecantBits, PointsMatchTheirExactValues) {
    SecantBitsCase c = GetParam();
    Points2d pts;
    FillJunk(pts);
    ASSERT_EQ(1, LnCircIntersect(c.p, c.d, c.c, c.r, pts));
    ASSERT_EQ(2, pts.GetSize());
    EXPECT_TRUE(SameBits(pts[0], c.ahead));
    EXPECT_TRUE(SameBits(pts[1], c.behind));
}

INSTANTIATE_TEST_SUITE_P(PlanarLnCircIntersect, PlanarLnCircSecantBits,
                         ::testing::ValuesIn(kSecantBitsCases), CaseName<SecantBitsCase>);

TEST(PlanarLnCircIntersect, DegenerateDirectionEmptiesTheArray) {
    ixCoord2d p(0, 0), c(0, 0);
    for (const ixVec2d& dir : {ixVec2d(0, 0), ixVec2d(0, 9e-7)}) {
        ixVec2d d = dir;
        Points2d pts;
        FillJunk(pts);
        EXPECT_EQ(0, LnCircIntersect(p, d, c, 1, pts));
        EXPECT_TRUE(EmptyAndReleased(pts));
    }
}

TEST(PlanarLnCircIntersect, InputMayBeAnElementOfTheResultArray) {
    Points2d pts;
    ixCoord2d origin(0, 0), centre(0, 1);
    pts.Add(origin);
    pts.Add(centre);
    ixVec2d d(1, 0);
    ASSERT_EQ(1, LnCircIntersect(pts[0], d, pts[1], 2, pts));
    ASSERT_EQ(2, pts.GetSize());
    EXPECT_TRUE(PointIs(pts[0], std::sqrt(3.0), 0));
    EXPECT_TRUE(PointIs(pts[1], -std::sqrt(3.0), 0));
}

TEST(PlanarLnCircIntersect, RandomSecantPointsLieOnLineAndCircleInOrder) {
    std::mt19937 gen(7717);
    std::uniform_real_distribution<double> coord(-100, 100);
    std::uniform_real_distribution<double> angle(0, 6.283185307179586);
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_real_distribution<double> scale(0.01, 50);
    Points2d pts;
    for (int i = 0; i < 1000; ++i) {
        const ixCoord2d c(coord(gen), coord(gen));
        const double r = 0.1 + 50 * unit(gen);
        const double h = 0.95 * r * unit(gen), a = angle(gen), s = scale(gen);
        // A line at distance h from c, through a random point of it.
        const ixVec2d normal(std::cos(a), std::sin(a));
        ixVec2d d(-normal.y * s, normal.x * s);
        const double along = coord(gen);
        ixCoord2d p(c.x + h * normal.x + along * d.x, c.y + h * normal.y + along * d.y);
        ixCoord2d centre = c;
        ASSERT_EQ(1, LnCircIntersect(p, d, centre, r, pts));
        ASSERT_EQ(2, pts.GetSize());
        const double tol = 1e-9 * (1 + std::fabs(p.x) + std::fabs(p.y) + r);
        for (INT_PTR k = 0; k < 2; ++k) {
            ASSERT_NEAR(r, Dist(pts[k], c), tol);
            ASSERT_LT(DistToLine(pts[k], p, d), tol);
        }
        // The first lies ahead of the second along d.
        const double ahead = (pts[0].x - pts[1].x) * d.x + (pts[0].y - pts[1].y) * d.y;
        ASSERT_GT(ahead, 0.0);
    }
}

// ---------------------------------------------------------------------------
// CircCircIntersect
// ---------------------------------------------------------------------------

TEST(PlanarCircCircIntersect, CrossingPointsRightOfTheWayFromC1ToC2First) {
    Points2d pts;
    FillJunk(pts);
    ASSERT_EQ(1, CircCircIntersect(ixCoord2d(0, 0), 2, ixCoord2d(2, 0), 2, pts));
    ASSERT_EQ(2, pts.GetSize());
    EXPECT_TRUE(PointNear(pts[0], 1, -std::sqrt(3.0), 1e-14));
    EXPECT_TRUE(PointNear(pts[1], 1, std::sqrt(3.0), 1e-14));

    // Going up from c1 to c2, the right is +x.
    ASSERT_EQ(1, CircCircIntersect(ixCoord2d(0, 0), 2, ixCoord2d(0, 2), 2, pts));
    ASSERT_EQ(2, pts.GetSize());
    EXPECT_TRUE(PointNear(pts[0], std::sqrt(3.0), 1, 1e-14));
    EXPECT_TRUE(PointNear(pts[1], -std::sqrt(3.0), 1, 1e-14));

    // Unequal radii: 3-4-5 triangles about c1 = (0, 0), c2 = (5, 0).
    ASSERT_EQ(1, CircCircIntersect(ixCoord2d(0, 0), 3, ixCoord2d(5, 0), 4, pts));
    ASSERT_EQ(2, pts.GetSize());
    EXPECT_TRUE(PointNear(pts[0], 1.8, -2.4, 1e-14));
    EXPECT_TRUE(PointNear(pts[1], 1.8, 2.4, 1e-14));
}

struct CircleCircleCase {
    const char* name;
    ixCoord2d c1;
    double r1;
    ixCoord2d c2;
    double r2;
    std::vector<ixCoord2d> expected; // compared exactly
};

void PrintTo(const CircleCircleCase& c, std::ostream* os) {
    *os << c.name;
}

const CircleCircleCase kContactCases[] = {
    {"TouchFromOutside", {0, 0}, 1, {2, 0}, 1, {{1, 0}}},
    {"SecondInsideTouchesFromInside", {0, 0}, 1, {1, 0}, 2, {{-1, 0}}},
    {"FirstContainsSecond", {0, 0}, 2, {1, 0}, 1, {{2, 0}}},
    // Contact within 1e-6 on either side of exact tangency.
    {"OutsideGapBelowTol", {0, 0}, 1, {2, 0}, 1 - 5e-7, {{1, 0}}},
    {"OutsideOverlapBelowTol", {0, 0}, 1, {2, 0}, 1 + 5e-7, {{1, 0}}},
    {"InsideGapBelowTol", {0, 0}, 1, {1, 0}, 2 - 5e-7, {{-1, 0}}},
    {"InsideOverlapBelowTol", {0, 0}, 1, {1, 0}, 2 + 5e-7, {{-1, 0}}},
    {"ApartBeyondTol", {0, 0}, 1, {2, 0}, 1 - 2e-6, {}},
    {"NestedBeyondTol", {0, 0}, 1, {1, 0}, 2 + 2e-6, {}},
    {"FarApart", {0, 0}, 1, {5, 5}, 1, {}},
    // With u = 1e-6, every difference below is exact. e = D - r1 - r2 and
    // g = D - |r1 - r2| equal to +-1e-6 exactly are contact, not crossing,
    // separation or nesting.
    {"ApartByExactlyTol", {0, 0}, 2 * kU, {4 * kU, 0}, kU, {{2 * kU, 0}}},
    {"OverlapAndNestingAtExactlyTol", {0, 0}, 2 * kU, {2 * kU, 0}, kU, {{2 * kU, 0}}},
    // r1 == D and r2 == 1e-6: e == -1e-6 exactly while g exceeds 1e-6, so
    // only the strict e < -1e-6 keeps this from crossing twice.
    {"OverlapByExactlyTol", {0, 0}, 1, {1, 0}, kU, {{1, 0}}},
    {"NestedByExactlyTol", {0, 0}, 4 * kU, {kU, 0}, 2 * kU, {{4 * kU, 0}}},
    // D^2 == 1e-12 exactly is not below the bound (and g == 1e-6: contact).
    {"CentresAtMinimumDistance", {0, 0}, 1, {kU, 0}, 1, {{1, 0}}},
    {"CentresCloserThanMinimum", {0, 0}, 1, {std::nextafter(kU, 0.0), 0}, 1, {}},
    {"IdenticalCircles", {0, 0}, 1, {0, 0}, 1, {}},
    {"Concentric", {3, 4}, 1, {3, 4}, 2, {}},
};

class PlanarCircCircContact : public ::testing::TestWithParam<CircleCircleCase> {};

TEST_P(PlanarCircCircContact, SinglePointOfContactOrNone) {
    const CircleCircleCase& c = GetParam();
    Points2d pts;
    FillJunk(pts);
    EXPECT_EQ(c.expected.empty() ? 0 : 1, CircCircIntersect(c.c1, c.r1, c.c2, c.r2, pts));
    ASSERT_EQ(static_cast<INT_PTR>(c.expected.size()), pts.GetSize());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_TRUE(PointIs(pts[static_cast<INT_PTR>(i)], c.expected[i].x, c.expected[i].y));
    }
    if (c.expected.empty()) {
        EXPECT_TRUE(EmptyAndReleased(pts));
    }
}

INSTANTIATE_TEST_SUITE_P(PlanarCircCircIntersect, PlanarCircCircContact,
                         ::testing::ValuesIn(kContactCases), CaseName<CircleCircleCase>);

TEST(PlanarCircCircIntersect, TouchingCirclesFarFromOriginMeetOnTheCentreLine) {
    Points2d pts;
    // c1 + (r1 / D)(c2 - c1), from outside and, for the larger second
    // circle, from inside behind c1.
    ASSERT_EQ(1, CircCircIntersect(ixCoord2d(10, 20), 1, ixCoord2d(13, 24), 4, pts));
    ASSERT_EQ(1, pts.GetSize());
    EXPECT_TRUE(PointIs(pts[0], 10 + 0.2 * 3, 20 + 0.2 * 4));
    ASSERT_EQ(1, CircCircIntersect(ixCoord2d(10, 20), 5, ixCoord2d(13, 24), 10, pts));
    ASSERT_EQ(1, pts.GetSize());
    EXPECT_TRUE(PointIs(pts[0], 10 + -1.0 * 3, 20 + -1.0 * 4));
}

// A circle of radius 1000 inside one of radius 97907269082, their centres
// one unit in the last place (2^-16) farther apart than internal tangency:
// g = 2^-16 > 1e-6, so the two-crossing branch runs. The rounding of the
// squares of k's numerator lifts k to 1 or above, the clamp makes the angle
// 0, and the two crossings come back as one point, on the far side of c1.
// With c1 at the origin and c2 at (D, 0) a crossing has x = (D^2 + r1^2 -
// r2^2) / (2 D), so r1 + x = g (2 r2 + g) / (2 D) exactly, and the true half
// chord sqrt((r1 - x)(r1 + x)) is about sqrt(2 r1 g r2 / D) = 0.1747: the
// crossings lie 0.35 apart.
TEST(PlanarCircCircIntersect, NearlyTangentHugeCircles_ClampMergesTheTwoCrossings) {
    const double r1 = 1000, r2 = 97907269082;
    const double dist = 97907268082 + 0x1p-16;
    const double g = dist - (r2 - r1);
    ASSERT_EQ(0x1p-16, g) << "precondition: exact offsets";
    Points2d pts;
    ASSERT_EQ(1, CircCircIntersect(ixCoord2d(0, 0), r1, ixCoord2d(dist, 0), r2, pts));
    ASSERT_EQ(1, pts.GetSize());
    EXPECT_TRUE(PointNear(pts[0], -r1, 0, 1e-6));
    const double true_half_chord = std::sqrt(2 * r1 * g * r2 / dist);
    EXPECT_NEAR(0.1747, true_half_chord, 1e-4);
}

TEST(PlanarCircCircIntersect, InsideLargerSecondAtGapOfExactlyTolKeepsTheSign) {
    // The first circle lies inside the larger second one with g = -1e-6
    // exactly: contact, but |g| < 1e-6 fails (strict), so the point is not
    // flipped behind c1 and lies at c1 + (r1 / D)(c2 - c1) = (2u, 0).
    const double dd = kU * kU;
    ASSERT_EQ(1e-12, dd);
    const double dist = std::sqrt(dd);
    ASSERT_EQ(kU, dist);
    ASSERT_EQ(-kU, dist - std::fabs(2 * kU - 4 * kU));
    ASSERT_EQ(2.0, 2 * kU / dist);
    Points2d pts;
    FillJunk(pts);
    ASSERT_EQ(1, CircCircIntersect(ixCoord2d(0, 0), 2 * kU, ixCoord2d(kU, 0), 4 * kU, pts));
    ASSERT_EQ(1, pts.GetSize());
    EXPECT_TRUE(PointIs(pts[0], 2 * kU, 0));
}

// What a crossing case relies on, asserted before the comparison.
enum class CrossingPremise {
    kNone,
    // sqrt(D^2) squared is not D^2, so k depends on using the summed square.
    kSquaredDistanceNotRecovered,
    // The unclamped cosine lies below -1 (acos of it would be NaN).
    kCosineBelowMinusOne,
    // The two crossings lie within 1e-6 of each other.
    kCrossingsCoincide,
};

struct CrossingCase {
    const char* name;
    ixCoord2d c1;
    double r1;
    ixCoord2d c2;
    double r2;
    CrossingPremise premise;
    int count; // 2, or 1 when the second crossing is dropped
    ixCoord2d first, second;
};

void PrintTo(const CrossingCase& c, std::ostream* os) {
    *os << c.name;
}

const CrossingCase kCrossingCases[] = {
    {"ThreeFourFive",
     {0, 0},
     3,
     {5, 0},
     4,
     CrossingPremise::kNone,
     2,
     {1.7999999999999994, -2.4000000000000004},
     {1.7999999999999998, 2.4000000000000004}},
    // D^2 = 0.17 rounded; sqrt(D^2)^2 differs from it in the last bit, and
    // the cosine built from the latter moves all four coordinates.
    {"CosineUsesSummedSquaredDistance",
     {0, 0},
     0.5,
     {0.1, 0.4},
     0.5,
     CrossingPremise::kSquaredDistanceNotRecovered,
     2,
     {0.49192094049395174, 0.089519764876512031},
     {-0.39192094049395182, 0.31048023512348782}},
    // Radii near 2.3e11 whose difference nearly equals D: g is 4e-6, yet the
    // cosine rounds to -1.0000000187. Clamped to -1, A = pi and both points
    // are finite (and 5.6e-5 apart, so both are kept).
    {"CosineClampedToMinusOne",
     {0, 0},
     226845968230.72476,
     {222.70047400585378, 0},
     226845968008.02429,
     CrossingPremise::kCosineBelowMinusOne,
     2,
     {226845968230.72476, -5.5561237778647851e-05},
     {226845968230.72476, 0}},
    // Far from the origin the x of both crossings rounds to 1e14 and their y
    // agree: the second is dropped.
    {"CoincidentCrossingsGiveOnePoint",
     {1e14, 0},
     1,
     {1e14, 1.999996},
     1,
     CrossingPremise::kCrossingsCoincide,
     1,
     {100000000000000, 0.99999800000000005},
     {}},
};

class PlanarCircCircCrossing : public ::testing::TestWithParam<CrossingCase> {};

// The crossing points, bit for bit: k = (r2^2 - r1^2 - D^2) / (2 r1 D)
// clamped to [-1, 1], A = acos(k), theta = atan2(dy, dx), P = c1 + r1
// (cos(theta +- A), sin(theta +- A)), the second kept only when farther than
// 1e-6 from the first. The premise each case relies on is checked on its
// inputs first.
TEST_P(PlanarCircCircCrossing, CrossingsMatchTheirExactValues) {
    const CrossingCase& c = GetParam();
    const double dx = c.c1.x - c.c2.x, dy = c.c1.y - c.c2.y;
    const double dd = dx * dx + dy * dy;
    const double dist = std::sqrt(dd);
    ASSERT_LT(dist - c.r1 - c.r2, -1e-6);
    ASSERT_GT(dist - std::fabs(c.r1 - c.r2), 1e-6);
    if (c.premise == CrossingPremise::kSquaredDistanceNotRecovered) {
        ASSERT_NE(dd, dist * dist);
    }
    if (c.premise == CrossingPremise::kCosineBelowMinusOne) {
        ASSERT_LT((c.r2 * c.r2 - c.r1 * c.r1 - dd) / (2.0 * c.r1 * dist), -1.0);
    }

    Points2d pts;
    FillJunk(pts);
    ASSERT_EQ(1, CircCircIntersect(c.c1, c.r1, c.c2, c.r2, pts));
    ASSERT_EQ(c.count, pts.GetSize());
    EXPECT_TRUE(SameBits(pts[0], c.first));
    if (c.count == 2) {
        EXPECT_TRUE(SameBits(pts[1], c.second));
    }
}

INSTANTIATE_TEST_SUITE_P(PlanarCircCircIntersect, PlanarCircCircCrossing,
                         ::testing::ValuesIn(kCrossingCases), CaseName<CrossingCase>);

TEST(PlanarCircCircIntersect, RandomCrossingsLieOnBothCirclesAndReverseWithTheArguments) {
    std::mt19937 gen(90210);
    std::uniform_real_distribution<double> coord(-100, 100);
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_real_distribution<double> angle(0, 6.283185307179586);
    Points2d pts, swapped;
    for (int i = 0; i < 1000; ++i) {
        const double r1 = 0.5 + 50 * unit(gen), r2 = 0.5 + 50 * unit(gen);
        // D well inside (|r1 - r2|, r1 + r2).
        const double lo = std::fabs(r1 - r2), hi = r1 + r2;
        const double dist = lo + (hi - lo) * (0.05 + 0.9 * unit(gen));
        const double a = angle(gen);
        const ixCoord2d c1(coord(gen), coord(gen));
        const ixCoord2d c2(c1.x + dist * std::cos(a), c1.y + dist * std::sin(a));
        ASSERT_EQ(1, CircCircIntersect(c1, r1, c2, r2, pts));
        ASSERT_EQ(2, pts.GetSize());
        const double tol = 1e-9 * (1 + std::fabs(c1.x) + std::fabs(c1.y) + r1 + r2);
        for (INT_PTR k = 0; k < 2; ++k) {
            ASSERT_NEAR(r1, Dist(pts[k], c1), tol);
            ASSERT_NEAR(r2, Dist(pts[k], c2), tol);
        }
        // The first point is to the right of the way from c1 to c2.
        const double side = (c2.x - c1.x) * (pts[0].y - c1.y) - (c2.y - c1.y) * (pts[0].x - c1.x);
        ASSERT_LT(side, 0.0);
        ASSERT_EQ(1, CircCircIntersect(c2, r2, c1, r1, swapped));
        ASSERT_EQ(2, swapped.GetSize());
        ASSERT_TRUE(PointNear(swapped[0], pts[1].x, pts[1].y, tol));
        ASSERT_TRUE(PointNear(swapped[1], pts[0].x, pts[0].y, tol));
    }
}

} // namespace
