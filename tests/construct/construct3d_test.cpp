// Unit tests of the spatial constructions: LnLnMinDist, RelaxPtToLine,
// RelaxPtToPlane, IntersectRayWithPlane, Circle3Pts and CircleRad2Pts on
// ixCoord3d and ixVec3d.
//
// Results that the arithmetic gives exactly (axis-aligned data, alignments
// that are the identity or a translation, the comparison senses at each
// tolerance) are compared exactly. Results that pass through a rotation or a
// transcendental are compared within a small tolerance, and randomised
// properties check the geometry over seeded inputs. Outputs that must stay
// unwritten are pre-filled with sentinels, result arrays with junk.
#include <korvel/circle2d.h>
#include <korvel/construct3d.h>
#include <korvel/intersect2d.h>
#include <korvel/mtx4d.h>

#include "case_name.h"
#include "golden_inputs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <random>
#include <string>

namespace {

constexpr double kSentinel = -777.25;

std::uint64_t Bits(double d) {
    std::uint64_t u = 0;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

std::string Show(const ixTuple3d& t) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.17g, %.17g, %.17g)", t.x, t.y, t.z);
    return buf;
}

// Exact numeric comparison of all three components (-0 matches +0).
::testing::AssertionResult TupleIs(const ixTuple3d& t, double x, double y, double z) {
    if (t.x == x && t.y == y && t.z == z) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << Show(t) << ", want " << Show({x, y, z});
}

// Bit-for-bit comparison, for "unchanged" and "same as" checks.
::testing::AssertionResult SameBits(const ixTuple3d& t, const ixTuple3d& want) {
    if (Bits(t.x) == Bits(want.x) && Bits(t.y) == Bits(want.y) && Bits(t.z) == Bits(want.z)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << Show(t) << ", want " << Show(want);
}

::testing::AssertionResult Near(const ixTuple3d& t, const ixTuple3d& want, double tol) {
    if (std::fabs(t.x - want.x) <= tol && std::fabs(t.y - want.y) <= tol &&
        std::fabs(t.z - want.z) <= tol) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got " << Show(t) << ", want " << Show(want) << " within " << tol;
}

const ixCoord3d kSentinelPoint(kSentinel, kSentinel, kSentinel);

using Centres = CArray<ixCoord3d, ixCoord3d&>;

// An array holding two junk points, to show that a call empties it first.
Centres Junk() {
    Centres a;
    ixCoord3d junk(kSentinel, 1.0, 2.0);
    a.Add(junk);
    a.Add(junk);
    return a;
}

// Distance of q from the line (p, d), independently of the library.
double DistFromLine(const ixCoord3d& q, const ixCoord3d& p, const ixVec3d& d) {
    ixVec3d w = ixCoord3d(q) - ixCoord3d(p);
    ixVec3d dd = d;
    return w.Cross(dd).Length() / dd.Length();
}

ixVec3d Sub(const ixCoord3d& a, const ixCoord3d& b) {
    return ixCoord3d(a) - ixCoord3d(b);
}

// ---------------------------------------------------------------------------
// RelaxPtToLine
// ---------------------------------------------------------------------------

TEST(SpatialRelaxPtToLine, ProjectsOntoLineInUnitsOfTheDirection) {
    // w = (1, 5, 0), d . d = 4: s = 0.5, foot (1, 0, 2), distance 5.
    ixCoord3d q(1, 5, 2), p(0, 0, 2);
    ixVec3d d(2, 0, 0);
    double t = kSentinel, dist = kSentinel;
    ixCoord3d foot = kSentinelPoint;
    EXPECT_EQ(1, RelaxPtToLine(q, p, d, &t, &foot, &dist));
    EXPECT_EQ(0.5, t);
    EXPECT_TRUE(TupleIs(foot, 1, 0, 2));
    EXPECT_EQ(5.0, dist);

    // A skew direction: d . d = 9, w . d = 9, so the foot is p + d exactly
    // and the distance is |(1, 2, 2) - (9, 0, 0)| = sqrt(72).
    ixCoord3d q2(10, 1, 1), p2(1, 1, 1);
    ixVec3d d2(1, 2, 2);
    EXPECT_EQ(1, RelaxPtToLine(q2, p2, d2, &t, &foot, &dist));
    EXPECT_EQ(1.0, t);
    EXPECT_TRUE(TupleIs(foot, 2, 3, 3));
    EXPECT_EQ(std::sqrt(72.0), dist);

    // A point behind p has a negative parameter; inputs are only read.
    ixCoord3d behind(-3, 0, 2);
    EXPECT_EQ(1, RelaxPtToLine(behind, p, d, &t, &foot, &dist));
    EXPECT_EQ(-1.5, t);
    EXPECT_TRUE(TupleIs(foot, -3, 0, 2));
    EXPECT_EQ(0.0, dist);
    EXPECT_TRUE(TupleIs(p, 0, 0, 2));
    EXPECT_TRUE(TupleIs(d, 2, 0, 0));
}

// Every output may be null, and each requested one is written on its own:
// a foot without a distance, and a distance without a foot, included.
TEST(SpatialRelaxPtToLine, WritesEachRequestedOutputAndOnlyThat) {
    for (int mask = 0; mask < 8; ++mask) {
        SCOPED_TRACE("outputs mask " + std::to_string(mask));
        ixCoord3d q(1, 5, 2), p(0, 0, 2);
        ixVec3d d(2, 0, 0);
        double t = kSentinel, dist = kSentinel;
        ixCoord3d foot = kSentinelPoint;
        double* tp = (mask & 1) ? &t : nullptr;
        ixCoord3d* fp = (mask & 2) ? &foot : nullptr;
        double* dp = (mask & 4) ? &dist : nullptr;
        EXPECT_EQ(1, RelaxPtToLine(q, p, d, tp, fp, dp));
        EXPECT_EQ((mask & 1) ? 0.5 : kSentinel, t);
        EXPECT_TRUE((mask & 2) ? TupleIs(foot, 1, 0, 2) : SameBits(foot, kSentinelPoint));
        EXPECT_EQ((mask & 4) ? 5.0 : kSentinel, dist);
    }
}

TEST(SpatialRelaxPtToLine, DistanceIsMeasuredFromTheInputWhenTheFootOverwritesIt) {
    ixCoord3d q(1, 5, 2), p(0, 0, 2);
    ixVec3d d(2, 0, 0);
    double dist = kSentinel;
    EXPECT_EQ(1, RelaxPtToLine(q, p, d, nullptr, &q, &dist));
    EXPECT_TRUE(TupleIs(q, 1, 0, 2));
    EXPECT_EQ(5.0, dist);
}

TEST(SpatialRelaxPtToLine, DegenerateDirection_StrictOnSquaredLengthAndWritesNothing) {
    const double below = std::nextafter(1e-6, 0.0);
    ASSERT_EQ(1e-12, 1e-6 * 1e-6);
    ASSERT_LT(below * below, 1e-12);
    struct {
        const char* name;
        ixVec3d d;
        int expected;
    } const cases[] = {
        {"Zero", {0, 0, 0}, 0},
        {"SquaredLengthJustBelow", {0, below, 0}, 0},
        {"SquaredLengthExactlyAtThreshold", {0, 1e-6, 0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ixCoord3d q(1, 5, 2), p(0, 0, 2);
        ixVec3d d = c.d;
        double t = kSentinel, dist = kSentinel;
        ixCoord3d foot = kSentinelPoint;
        EXPECT_EQ(c.expected, RelaxPtToLine(q, p, d, &t, &foot, &dist));
        if (c.expected == 0) {
            EXPECT_EQ(kSentinel, t);
            EXPECT_TRUE(SameBits(foot, kSentinelPoint));
            EXPECT_EQ(kSentinel, dist);
        } else {
            EXPECT_TRUE(Near(foot, ixCoord3d(0, 5, 2), 1e-9));
            EXPECT_NEAR(1.0, dist, 1e-9);
        }
    }
}

// ---------------------------------------------------------------------------
// RelaxPtToPlane
// ---------------------------------------------------------------------------

struct PlaneCase {
    const char* name;
    ixCoord3d q;
    ixCoord3d o;
    ixVec3d n;
    ixCoord3d out; // compared bit for bit
};

void PrintTo(const PlaneCase& c, std::ostream* os) {
    *os << c.name;
}

const double kMicroBelow = std::nextafter(1e-6, 0.0);

const PlaneCase kPlaneCases[] = {
    {"AboveOriginPlane", {1, 2, 3}, {0, 0, 0}, {0, 0, 1}, {1, 2, 0}},
    {"BelowOffsetPlane", {1, 2, -3}, {7, 8, 2}, {0, 0, 1}, {1, 2, 2}},
    {"NormalAgainstTheSide", {1, 2, 3}, {0, 0, 0}, {0, 0, -1}, {1, 2, 0}},
    {"WithinToleranceUnchanged", {1, 2, 5e-7}, {0, 0, 0}, {0, 0, 1}, {1, 2, 5e-7}},
    {"JustBelowToleranceUnchanged", {1, 2, kMicroBelow}, {0, 0, 0}, {0, 0, 1}, {1, 2, kMicroBelow}},
    // |g| == 1e-6 is not below the tolerance: the point is moved.
    {"AtToleranceProjected", {1, 2, 1e-6}, {0, 0, 0}, {0, 0, 1}, {1, 2, 0}},
    {"NegativeAtToleranceProjected", {1, 2, -1e-6}, {0, 0, 0}, {0, 0, 1}, {1, 2, 0}},
    // g = q . n - o . n = 6 and out = q - n * 6: a long normal overshoots.
    {"NormalNotNormalised", {1, 2, 3}, {0, 0, 0}, {0, 0, 2}, {1, 2, -9}},
    {"ZeroNormalLeavesPoint", {1, 2, 3}, {0, 0, 0}, {0, 0, 0}, {1, 2, 3}},
};

class SpatialRelaxPtToPlane : public ::testing::TestWithParam<PlaneCase> {};

TEST_P(SpatialRelaxPtToPlane, MovesAlongNormalBySignedDistanceUnlessWithinStrictTolerance) {
    const PlaneCase& c = GetParam();
    ixCoord3d q = c.q, o = c.o;
    ixVec3d n = c.n;
    ixCoord3d out = kSentinelPoint;
    RelaxPtToPlane(q, o, n, &out);
    EXPECT_TRUE(SameBits(out, c.out));
    EXPECT_TRUE(SameBits(q, c.q));
}

INSTANTIATE_TEST_SUITE_P(Spatial, SpatialRelaxPtToPlane, ::testing::ValuesIn(kPlaneCases),
                         CaseName<PlaneCase>);

TEST(SpatialRelaxPtToPlaneAlias, OutputMayBeThePoint) {
    ixCoord3d q(1, 2, 3), o(0, 0, 1);
    ixVec3d n(0, 0, 1);
    RelaxPtToPlane(q, o, n, &q);
    EXPECT_TRUE(TupleIs(q, 1, 2, 1));
}

// ---------------------------------------------------------------------------
// IntersectRayWithPlane
// ---------------------------------------------------------------------------

struct RayCase {
    const char* name;
    ixCoord3d p;
    ixVec3d d;
    ixCoord3d o;
    ixVec3d n;
    int expected;
    ixCoord3d out; // the plane's point o when expected is 0
};

void PrintTo(const RayCase& c, std::ostream* os) {
    *os << c.name;
}

const double kMilliBelow = std::nextafter(0.001, 0.0);

const RayCase kRayCases[] = {
    {"PointBehindStart", {0, 0, 5}, {0, 0, 1}, {0, 0, 0}, {0, 0, 1}, 1, {0, 0, 0}},
    {"PointAhead", {0, 0, 5}, {0, 0, -2}, {0, 0, 0}, {0, 0, 1}, 1, {0, 0, 0}},
    // s = -(3 - 0) / 1 = -3.
    {"Oblique", {1, 2, 3}, {1, 1, 1}, {0, 0, 0}, {0, 0, 1}, 1, {-2, -1, 0}},
    {"OffsetPlane", {1, 2, 3}, {0, 1, 0}, {4, 6, 9}, {0, 1, 0}, 1, {1, 6, 3}},
    {"NearlyParallel", {0, 0, 5}, {1, 0, 0.0005}, {7, 8, 0}, {0, 0, 1}, 0, {7, 8, 0}},
    // |n . d| == 0.001 is not below the threshold (strict).
    {"DotAtThreshold", {0, 0, 5}, {1, 0, 0.001}, {7, 8, 0}, {0, 0, 1}, 1, {-5000, 0, 0}},
    {"NegativeDotAtThreshold", {0, 0, 5}, {1, 0, -0.001}, {7, 8, 0}, {0, 0, 1}, 1, {5000, 0, 0}},
    {"DotJustBelowThreshold", {0, 0, 5}, {1, 0, kMilliBelow}, {7, 8, 0}, {0, 0, 1}, 0, {7, 8, 0}},
    // The threshold is on the dot product as passed: a short direction
    // perpendicular to the plane counts as parallel.
    {"ShortPerpendicularDirection", {0, 0, 5}, {0, 0, 0.0005}, {7, 8, 0}, {0, 0, 1}, 0, {7, 8, 0}},
    {"ShortNormal", {0, 0, 5}, {0, 0, 1}, {7, 8, 0}, {0, 0, 0.0005}, 0, {7, 8, 0}},
    {"ZeroDirection", {0, 0, 5}, {0, 0, 0}, {7, 8, 0}, {0, 0, 1}, 0, {7, 8, 0}},
    {"ZeroNormal", {0, 0, 5}, {0, 0, 1}, {7, 8, 0}, {0, 0, 0}, 0, {7, 8, 0}},
};

class SpatialIntersectRayWithPlane : public ::testing::TestWithParam<RayCase> {};

TEST_P(SpatialIntersectRayWithPlane, WholeLineMeetsPlaneOrPlanePointIsWritten) {
    const RayCase& c = GetParam();
    ixCoord3d out = kSentinelPoint;
    EXPECT_EQ(c.expected, IntersectRayWithPlane(c.p, c.d, c.o, c.n, &out));
    EXPECT_TRUE(TupleIs(out, c.out.x, c.out.y, c.out.z));
}

INSTANTIATE_TEST_SUITE_P(Spatial, SpatialIntersectRayWithPlane, ::testing::ValuesIn(kRayCases),
                         CaseName<RayCase>);

TEST(SpatialIntersectRayWithPlaneAlias, OutputMayBeTheStartPoint) {
    ixCoord3d p(1, 2, 3);
    EXPECT_EQ(1,
              IntersectRayWithPlane(p, ixVec3d(1, 1, 1), ixCoord3d(0, 0, 0), ixVec3d(0, 0, 1), &p));
    EXPECT_TRUE(TupleIs(p, -2, -1, 0));
}

// ---------------------------------------------------------------------------
// LnLnMinDist
// ---------------------------------------------------------------------------

struct MinDistCase {
    const char* name;
    ixCoord3d p1;
    ixVec3d d1;
    ixCoord3d p2;
    ixVec3d d2;
    double dist;
    ixCoord3d q1;
    ixCoord3d q2;
};

void PrintTo(const MinDistCase& c, std::ostream* os) {
    *os << c.name;
}

// Lines whose common normal is the z axis (the alignment is then the
// identity) and parallel lines: exact results.
const MinDistCase kMinDistExactCases[] = {
    {"XAxisAndRaisedYLine", {0, 0, 0}, {1, 0, 0}, {0, 0, 5}, {0, 1, 0}, 5, {0, 0, 0}, {0, 0, 5}},
    {"OffsetSkewLines", {7, 3, -1}, {2, 0, 0}, {-4, -2, 2}, {0, 3, 0}, 3, {-4, 3, -1}, {-4, 3, 2}},
    {"CrossingLines", {0, 0, 0}, {1, 1, 0}, {4, 0, 0}, {-1, 1, 0}, 0, {2, 2, 0}, {2, 2, 0}},
    {"Parallel", {0, 0, 0}, {1, 0, 0}, {3, 4, 0}, {1, 0, 0}, 4, {0, 0, 0}, {0, 4, 0}},
    {"AntiParallelLongDirections",
     {1, 0, 0},
     {5, 0, 0},
     {3, 4, 0},
     {-2, 0, 0},
     4,
     {1, 0, 0},
     {1, 4, 0}},
    {"SameLine", {0, 0, 0}, {0, 0, 1}, {0, 0, 9}, {0, 0, 3}, 0, {0, 0, 0}, {0, 0, 0}},
};

class SpatialLnLnMinDistExact : public ::testing::TestWithParam<MinDistCase> {};

TEST_P(SpatialLnLnMinDistExact, DistanceAndClosestPoints) {
    const MinDistCase& c = GetParam();
    double dist = kSentinel;
    ixCoord3d q1 = kSentinelPoint, q2 = kSentinelPoint;
    EXPECT_EQ(1, LnLnMinDist(c.p1, c.d1, c.p2, c.d2, &dist, &q1, &q2));
    EXPECT_EQ(c.dist, dist);
    EXPECT_TRUE(TupleIs(q1, c.q1.x, c.q1.y, c.q1.z));
    EXPECT_TRUE(TupleIs(q2, c.q2.x, c.q2.y, c.q2.z));
}

INSTANTIATE_TEST_SUITE_P(Spatial, SpatialLnLnMinDistExact, ::testing::ValuesIn(kMinDistExactCases),
                         CaseName<MinDistCase>);

// Common normals away from z: the answer passes through a rotation.
const MinDistCase kMinDistRotatedCases[] = {
    // The x axis and the line x = 0, y = 5 along z: d1 x d2 = (0, -1, 0).
    {"NormalAlongMinusY", {0, 0, 0}, {1, 0, 0}, {0, 5, 0}, {0, 0, 1}, 5, {0, 0, 0}, {0, 5, 0}},
    // The same lines in the other order: d1 x d2 = (0, 1, 0).
    {"NormalAlongY", {0, 5, 0}, {0, 0, 1}, {0, 0, 0}, {1, 0, 0}, 5, {0, 5, 0}, {0, 0, 0}},
    // Lines through (2, 0, 0) along y and (-1, 0, 3) along z.
    {"NormalAlongX", {2, 0, 0}, {0, 1, 0}, {-1, 0, 3}, {0, 0, 1}, 3, {2, 0, 0}, {-1, 0, 0}},
    // Lines through (1, 1, 0) along (1, -1, 0) and (-1, -1, 7) along z:
    // normal along -(1, 1, 0).
    {"DiagonalNormal",
     {1, 1, 0},
     {1, -1, 0},
     {-1, -1, 7},
     {0, 0, 2},
     2 * std::sqrt(2.0),
     {1, 1, 0},
     {-1, -1, 0}},
    // Normal along -z: the alignment turns it by half a turn.
    {"NormalAlongMinusZ", {0, 0, 0}, {0, 1, 0}, {3, 2, 4}, {1, 0, 0}, 4, {0, 2, 0}, {0, 2, 4}},
};

class SpatialLnLnMinDistRotated : public ::testing::TestWithParam<MinDistCase> {};

TEST_P(SpatialLnLnMinDistRotated, DistanceAndClosestPointsThroughTheAlignment) {
    const MinDistCase& c = GetParam();
    double dist = kSentinel;
    ixCoord3d q1 = kSentinelPoint, q2 = kSentinelPoint;
    EXPECT_EQ(1, LnLnMinDist(c.p1, c.d1, c.p2, c.d2, &dist, &q1, &q2));
    EXPECT_NEAR(c.dist, dist, 1e-14);
    EXPECT_TRUE(Near(q1, c.q1, 1e-14));
    EXPECT_TRUE(Near(q2, c.q2, 1e-14));
}

INSTANTIATE_TEST_SUITE_P(Spatial, SpatialLnLnMinDistRotated,
                         ::testing::ValuesIn(kMinDistRotatedCases), CaseName<MinDistCase>);

// Each output is computed independently of the others: any subset gives the
// same bits as the full call, and a null output is simply skipped.
TEST(SpatialLnLnMinDist, AnySubsetOfOutputsGivesTheSameResults) {
    const MinDistCase* cases[] = {&kMinDistRotatedCases[3], &kMinDistExactCases[4]};
    for (const MinDistCase* c : cases) {
        SCOPED_TRACE(c->name);
        double all_dist = kSentinel;
        ixCoord3d all_q1, all_q2;
        ASSERT_EQ(1, LnLnMinDist(c->p1, c->d1, c->p2, c->d2, &all_dist, &all_q1, &all_q2));
        for (int mask = 0; mask < 8; ++mask) {
            SCOPED_TRACE("outputs mask " + std::to_string(mask));
            double dist = kSentinel;
            ixCoord3d q1 = kSentinelPoint, q2 = kSentinelPoint;
            EXPECT_EQ(1, LnLnMinDist(c->p1, c->d1, c->p2, c->d2, (mask & 1) ? &dist : nullptr,
                                     (mask & 2) ? &q1 : nullptr, (mask & 4) ? &q2 : nullptr));
            EXPECT_EQ(Bits((mask & 1) ? all_dist : kSentinel), Bits(dist));
            EXPECT_TRUE(SameBits(q1, (mask & 2) ? all_q1 : kSentinelPoint));
            EXPECT_TRUE(SameBits(q2, (mask & 4) ? all_q2 : kSentinelPoint));
        }
    }
}

TEST(SpatialLnLnMinDist, InputsAreOnlyReadAndOutputsMayAliasThem) {
    ixCoord3d p1(1, 1, 0), p2(-1, -1, 7);
    const ixVec3d d1(1, -1, 0), d2(0, 0, 2);
    double dist = 0.0;
    ixCoord3d q1, q2;
    ASSERT_EQ(1, LnLnMinDist(p1, d1, p2, d2, &dist, &q1, &q2));
    EXPECT_TRUE(TupleIs(p1, 1, 1, 0));
    EXPECT_TRUE(TupleIs(p2, -1, -1, 7));
    // The closest points written over the lines' own points.
    ASSERT_EQ(1, LnLnMinDist(p1, d1, p2, d2, nullptr, &p2, &p1));
    EXPECT_TRUE(SameBits(p1, q2));
    EXPECT_TRUE(SameBits(p2, q1));
}

struct MinDistFailCase {
    const char* name;
    ixVec3d d1;
    ixVec3d d2;
};

void PrintTo(const MinDistFailCase& c, std::ostream* os) {
    *os << c.name;
}

const MinDistFailCase kMinDistFailCases[] = {
    {"FirstDirectionShort", {1e-7, 0, 0}, {0, 1, 0}},
    {"SecondDirectionShort", {1, 0, 0}, {0, 0, 1e-7}},
    {"FirstDirectionJustBelowThreshold", {kMicroBelow, 0, 0}, {0, 1, 0}},
    {"BothZero", {0, 0, 0}, {0, 0, 0}},
    {"ParallelWithShortDirection", {1e-7, 0, 0}, {1, 0, 0}},
    // Unit directions perpendicular, but |d1 x d2| = 1e-6 * (1 - 2^-53) is
    // below the threshold on the directions as passed.
    {"CrossOfDirectionsAsPassedShort", {1e-6, 0, 0}, {0, std::nextafter(1.0, 0.0), 0}},
};

class SpatialLnLnMinDistFail : public ::testing::TestWithParam<MinDistFailCase> {};

TEST_P(SpatialLnLnMinDistFail, DegenerateDirectionsReturnZeroAndWriteNothing) {
    const MinDistFailCase& c = GetParam();
    double dist = kSentinel;
    ixCoord3d q1 = kSentinelPoint, q2 = kSentinelPoint;
    EXPECT_EQ(0, LnLnMinDist(ixCoord3d(0, 0, 0), c.d1, ixCoord3d(0, 0, 5), c.d2, &dist, &q1, &q2));
    EXPECT_EQ(kSentinel, dist);
    EXPECT_TRUE(SameBits(q1, kSentinelPoint));
    EXPECT_TRUE(SameBits(q2, kSentinelPoint));
}

INSTANTIATE_TEST_SUITE_P(Spatial, SpatialLnLnMinDistFail, ::testing::ValuesIn(kMinDistFailCases),
                         CaseName<MinDistFailCase>);

TEST(SpatialLnLnMinDist, ThresholdsAreStrict) {
    // |d1| == 1e-6 and |d1 x d2| == 1e-6 are not below their thresholds.
    ASSERT_EQ(1e-6, ixVec3d(1e-6, 0, 0).Length());
    double dist = kSentinel;
    ixCoord3d q1 = kSentinelPoint, q2 = kSentinelPoint;
    EXPECT_EQ(1, LnLnMinDist(ixCoord3d(0, 0, 0), ixVec3d(1e-6, 0, 0), ixCoord3d(0, 0, 5),
                             ixVec3d(0, 1, 0), &dist, &q1, &q2));
    EXPECT_EQ(5.0, dist);
    EXPECT_TRUE(TupleIs(q1, 0, 0, 0));
    EXPECT_TRUE(TupleIs(q2, 0, 0, 5));
}

TEST(SpatialLnLnMinDist, PlanarIntersectionFailureLeavesOnlyTheDistanceWritten) {
    // |d1| is exactly 1e-6, but its image in the aligned frame rounds to a
    // planar length a little below 1e-6: the planar intersection leaves it
    // unnormalised, finds the lines parallel and fails after *dist is
    // written.
    const ixVec3d d1(4.2909244255589518e-07, 8.2183085181842601e-07, 3.7479824804928868e-07);
    const ixVec3d d2(1.5329774472377553, -0.22352548719663068, -1.2649175873684118);
    ixVec3d normal = ixVec3d(d1).Cross(d2);
    ASSERT_EQ(1e-6, d1.Length());
    ASSERT_GE(normal.Length(), 1e-6);
    const ixVec3d unit = normal.Normalize();
    const ixVec3d image = ixVec3d(d1) * ixMtx4d(ixCoord3d(), unit, ixCoord3d(), ixVec3d(0, 0, 1));
    ASSERT_LT(std::sqrt(image.x * image.x + image.y * image.y), 1e-6)
        << "the example needs a planar image of d1 shorter than 1e-6";
    const double want = std::fabs(unit.z); // p1 - p2 = (0, 0, -1)

    double dist = kSentinel;
    ixCoord3d q1 = kSentinelPoint, q2 = kSentinelPoint;
    EXPECT_EQ(0, LnLnMinDist(ixCoord3d(0, 0, 0), d1, ixCoord3d(0, 0, 1), d2, &dist, &q1, &q2));
    EXPECT_NEAR(want, dist, 1e-15);
    EXPECT_TRUE(SameBits(q1, kSentinelPoint));
    EXPECT_TRUE(SameBits(q2, kSentinelPoint));

    dist = kSentinel;
    EXPECT_EQ(0, LnLnMinDist(ixCoord3d(0, 0, 0), d1, ixCoord3d(0, 0, 1), d2, &dist, &q1, nullptr));
    EXPECT_NEAR(want, dist, 1e-15);
    EXPECT_TRUE(SameBits(q1, kSentinelPoint));
    // Without points there is no planar step: the distance alone succeeds.
    EXPECT_EQ(1,
              LnLnMinDist(ixCoord3d(0, 0, 0), d1, ixCoord3d(0, 0, 1), d2, &dist, nullptr, nullptr));
}

TEST(SpatialLnLnMinDist, ParallelWithinCosineToleranceTakesTheFootOfTheFirstPoint) {
    // 1e-4 rad apart: 1 - cos is 5e-9, so the lines count as parallel and q2
    // is the foot of p1 on the second line.
    const ixVec3d d2(1, 1e-4, 0);
    double dist = kSentinel;
    ixCoord3d q1 = kSentinelPoint, q2 = kSentinelPoint;
    EXPECT_EQ(1, LnLnMinDist(ixCoord3d(0, 0, 0), ixVec3d(1, 0, 0), ixCoord3d(0, 4, 0), d2, &dist,
                             &q1, &q2));
    EXPECT_NEAR(DistFromLine(ixCoord3d(0, 0, 0), ixCoord3d(0, 4, 0), d2), dist, 1e-15);
    EXPECT_NEAR(0.0, Sub(q2, ixCoord3d(0, 0, 0)).Dot(d2), 1e-15);
    // The foot of q2 on the x axis.
    EXPECT_TRUE(TupleIs(q1, q2.x, 0, 0));

    // 2e-3 rad apart (1 - cos is 2e-6): a skew pair with a common normal.
    EXPECT_EQ(1, LnLnMinDist(ixCoord3d(0, 0, 0), ixVec3d(1, 0, 0), ixCoord3d(0, 0, 4),
                             ixVec3d(1, 2e-3, 0), &dist, &q1, &q2));
    EXPECT_NEAR(4.0, dist, 1e-12);
    EXPECT_TRUE(Near(q1, ixCoord3d(0, 0, 0), 1e-9));
    EXPECT_TRUE(Near(q2, ixCoord3d(0, 0, 4), 1e-9));
}

// The parallel band is a fixed angle (cos > 1 - 1e-6, about 1.41e-3 rad),
// however far the lines run. Both lines of each pair pass through the
// origin, so the true distance is 0; within the band the distance of p1 from
// the second line is reported instead, which grows with p1's distance from
// the crossing. There q2 is the foot (1000, 0, 0) of p1 on the x axis and
// q1 the foot of q2 on the first line, 1000 / (1 + slope^2) * (1, slope, 0).
TEST(SpatialLnLnMinDist, ParallelBandIsAFixedAngle_CrossingLinesInsideItGiveTheDistanceOfP1) {
    struct BandCase {
        double slope; // the first line runs along (1, slope, 0)
        double dist;  // 1000 * slope inside the band, 0 outside it
        ixCoord3d q1, q2;
        double tol;
    };
    const BandCase cases[] = {
        {1e-3, 1.0, {999.999000001, 0.999999000001, 0}, {1000, 0, 0}, 1e-9},
        {1.4e-3, 1.4, {999.998040003842, 1.399997256005, 0}, {1000, 0, 0}, 1e-9},
        {1.5e-3, 0.0, {0, 0, 0}, {0, 0, 0}, 1e-9},
        {2e-3, 0.0, {0, 0, 0}, {0, 0, 0}, 1e-9},
    };
    const ixCoord3d origin(0, 0, 0);
    const ixVec3d x_axis(1, 0, 0);
    for (const BandCase& c : cases) {
        SCOPED_TRACE("slope " + std::to_string(c.slope));
        const ixCoord3d p1(1000, 1000 * c.slope, 0);
        const ixVec3d d1(1, c.slope, 0);
        double dist = kSentinel;
        ixCoord3d q1 = kSentinelPoint, q2 = kSentinelPoint;
        ASSERT_EQ(1, LnLnMinDist(p1, d1, origin, x_axis, &dist, &q1, &q2));
        EXPECT_NEAR(c.dist, dist, 1e-12);
        EXPECT_TRUE(Near(q1, c.q1, c.tol));
        EXPECT_TRUE(Near(q2, c.q2, c.tol));
    }
}

TEST(SpatialLnLnMinDistProperty, RandomSkewLines_SegmentIsCommonPerpendicularOfLengthDist) {
    const std::uint32_t seed = 0x3d6d696eu;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> coord(-10.0, 10.0);
    auto random_vec = [&] { return ixVec3d{coord(rng), coord(rng), coord(rng)}; };

    for (int i = 0; i < 500; ++i) {
        SCOPED_TRACE("iteration " + std::to_string(i));
        const ixCoord3d p1 = random_vec(), p2 = random_vec();
        ixVec3d d1 = random_vec();
        const ixVec3d d2 = random_vec();
        const ixVec3d m = d1.Cross(d2);
        const double sine = m.Length() / (d1.Length() * d2.Length());
        if (sine < 1e-2) {
            continue; // nearly parallel: covered separately
        }
        double dist = kSentinel;
        ixCoord3d q1, q2;
        ASSERT_EQ(1, LnLnMinDist(p1, d1, p2, d2, &dist, &q1, &q2));
        const double tol = 1e-11 / sine;
        const ixVec3d seg = Sub(q2, q1);
        EXPECT_NEAR(dist, seg.Length(), tol);
        EXPECT_NEAR(0.0, seg.Dot(d1) / d1.Length(), tol);
        EXPECT_NEAR(0.0, seg.Dot(d2) / d2.Length(), tol);
        EXPECT_NEAR(0.0, DistFromLine(q1, p1, d1), tol);
        EXPECT_NEAR(0.0, DistFromLine(q2, p2, d2), tol);
        // No point pair is closer than the reported distance.
        EXPECT_LE(dist, Sub(p2, p1).Length() + tol);
    }
}

TEST(SpatialLnLnMinDistProperty, RandomParallelLines_FootAndOppositePoint) {
    const std::uint32_t seed = 0x70617261u;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> coord(-10.0, 10.0);
    std::uniform_real_distribution<double> scale(-3.0, 3.0);
    auto random_vec = [&] { return ixVec3d{coord(rng), coord(rng), coord(rng)}; };

    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE("iteration " + std::to_string(i));
        const ixCoord3d p1 = random_vec(), p2 = random_vec();
        ixVec3d d1 = random_vec();
        const double k = scale(rng);
        if (std::fabs(k) < 0.1 || d1.Length() < 0.1) {
            continue;
        }
        const ixVec3d d2 = d1 * k;
        double dist = kSentinel;
        ixCoord3d q1, q2;
        ASSERT_EQ(1, LnLnMinDist(p1, d1, p2, d2, &dist, &q1, &q2));
        const ixVec3d seg = Sub(q2, q1);
        EXPECT_NEAR(DistFromLine(p1, p2, d2), dist, 1e-12);
        EXPECT_NEAR(dist, seg.Length(), 1e-12);
        EXPECT_NEAR(0.0, seg.Dot(d1) / d1.Length(), 1e-12);
        EXPECT_NEAR(0.0, Sub(q2, p1).Dot(d1) / d1.Length(), 1e-12) << "q2 is the foot of p1";
        EXPECT_NEAR(0.0, DistFromLine(q1, p1, d1), 1e-12);
        EXPECT_NEAR(0.0, DistFromLine(q2, p2, d2), 1e-12);
    }
}

using golden::Draw;
using golden::Fnv1a;

ixVec3d DrawVector(std::mt19937& rng) {
    const double x = Draw(rng, -10, 10), y = Draw(rng, -10, 10), z = Draw(rng, -10, 10);
    return ixVec3d(x, y, z);
}

std::uint64_t Fnv1a(const ixTuple3d& t, std::uint64_t h) {
    return Fnv1a(t.z, Fnv1a(t.y, Fnv1a(t.x, h)));
}

constexpr std::uint64_t kFnvBasis = 0xcbf29ce484222325ull;

// Skew lines: the distance is |m . (p1 - p2)| with m the unit common normal;
// the points come from rotating m onto z, intersecting the planar lines
// lifted to each other's height, and mapping back through the inverted
// rotation. Seeded pairs hash to golden bits, recorded when the construction
// was checked step by step: a crossing computed from the other line is the
// same point with other last bits. The rotation goes through sine and cosine,
// so the golden bits hold only with the deterministic transcendental
// functions.
TEST(SpatialLnLnMinDistProperty, RandomSkewLines_DistanceAndPointsMatchGoldenBits) {
    std::mt19937 rng(0x736b6577u);
    std::uint64_t hash = kFnvBasis;
    int checked = 0;
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE("iteration " + std::to_string(i));
        const ixCoord3d p1 = DrawVector(rng);
        const ixCoord3d p2 = DrawVector(rng);
        const ixVec3d d1 = DrawVector(rng);
        const ixVec3d d2 = DrawVector(rng);
        ixVec3d u1(d1), u2(d2);
        u1.NormalizeSelf();
        u2.NormalizeSelf();
        if (std::fabs(std::fabs(u1.Dot(u2)) - 1.0) < 0.01) {
            continue; // nearly parallel: covered separately
        }
        double dist = kSentinel;
        ixCoord3d q1 = kSentinelPoint, q2 = kSentinelPoint;
        ASSERT_EQ(1, LnLnMinDist(p1, d1, p2, d2, &dist, &q1, &q2));
        hash = Fnv1a(q2, Fnv1a(q1, Fnv1a(dist, hash)));
        ++checked;
    }
    EXPECT_GT(checked, 15);
#if KORVEL_MATH_SLEEF
    EXPECT_EQ(0x6d0ef48d57ebf753ull, hash);
#endif
}

// Parallel lines: both projections are onto the lines with their unit
// directions, q2 the foot of p1 on the second line and q1 the foot of q2 on
// the first. Seeded pairs hash to golden bits, recorded when the
// construction was checked step by step: projecting along the directions as
// passed gives the same points with other last bits.
TEST(SpatialLnLnMinDistProperty, RandomParallelLines_DistanceAndPointsMatchGoldenBits) {
    std::mt19937 rng(0x70617232u);
    std::uint64_t hash = kFnvBasis;
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE("iteration " + std::to_string(i));
        const ixCoord3d p1 = DrawVector(rng);
        const ixCoord3d p2 = DrawVector(rng);
        const ixVec3d d1 = DrawVector(rng);
        const std::uint32_t coin = rng();
        const double scale = Draw(rng, 0.1, 3.0);
        const double f = (coin & 1u) != 0 ? scale : -scale;
        const ixVec3d d2(d1.x * f, d1.y * f, d1.z * f);
        double dist = kSentinel;
        ixCoord3d q1 = kSentinelPoint, q2 = kSentinelPoint;
        ASSERT_EQ(1, LnLnMinDist(p1, d1, p2, d2, &dist, &q1, &q2));
        hash = Fnv1a(q2, Fnv1a(q1, Fnv1a(dist, hash)));
    }
    EXPECT_EQ(0x524090f7d685efd3ull, hash);
}

// ---------------------------------------------------------------------------
// Circle3Pts
// ---------------------------------------------------------------------------

struct CircleCase {
    const char* name;
    ixCoord3d a;
    ixCoord3d b;
    ixCoord3d c;
    ixCoord3d centre;
    double radius;
};

void PrintTo(const CircleCase& c, std::ostream* os) {
    *os << c.name;
}

const CircleCase kCircleCases[] = {
    {"HorizontalRaised", {1, 0, 7}, {0, 1, 7}, {-1, 0, 7}, {0, 0, 7}, 1},
    {"HorizontalClockwise", {-1, 0, 7}, {0, 1, 7}, {1, 0, 7}, {0, 0, 7}, 1},
    {"InPlaneXEqualsThree", {3, 1, 0}, {3, 0, 1}, {3, -1, 0}, {3, 0, 0}, 1},
    {"InPlaneYEqualsMinusTwo", {2, -2, 0}, {0, -2, 2}, {-2, -2, 0}, {0, -2, 0}, 2},
    {"TiltedRightAngleTriangle",
     {1, 0, 0},
     {0, 1, 0},
     {0, 0, 1},
     {1 / 3.0, 1 / 3.0, 1 / 3.0},
     std::sqrt(2.0 / 3.0)},
    // Right angle at b: the centre is the midpoint of a-c.
    {"RightAngleAtMiddlePoint", {4, 0, 2}, {0, 0, 2}, {0, 0, -4}, {2, 0, -1}, std::sqrt(13.0)},
};

class SpatialCircle3Pts : public ::testing::TestWithParam<CircleCase> {};

TEST_P(SpatialCircle3Pts, CentreAndRadiusThroughThePlanarConstruction) {
    const CircleCase& c = GetParam();
    ixCoord3d centre = kSentinelPoint;
    double radius = kSentinel;
    EXPECT_EQ(1, Circle3Pts(c.a, c.b, c.c, &centre, &radius));
    EXPECT_TRUE(Near(centre, c.centre, 1e-14));
    EXPECT_NEAR(c.radius, radius, 1e-14);
}

INSTANTIATE_TEST_SUITE_P(Spatial, SpatialCircle3Pts, ::testing::ValuesIn(kCircleCases),
                         CaseName<CircleCase>);

struct CircleFailCase {
    const char* name;
    ixCoord3d a;
    ixCoord3d b;
    ixCoord3d c;
};

void PrintTo(const CircleFailCase& c, std::ostream* os) {
    *os << c.name;
}

const CircleFailCase kCircleFailCases[] = {
    {"Collinear", {0, 0, 0}, {1, 1, 1}, {2, 2, 2}},
    {"CollinearOutOfOrder", {0, 0, 3}, {2, 0, 3}, {1, 0, 3}},
    {"FirstTwoCoincide", {1, 2, 3}, {1, 2, 3}, {4, 0, 0}},
    {"LastTwoCoincide", {4, 0, 0}, {1, 2, 3}, {1, 2, 3}},
    {"OuterTwoCoincide", {1, 2, 3}, {4, 0, 0}, {1, 2, 3}},
    {"AllCoincide", {1, 2, 3}, {1, 2, 3}, {1, 2, 3}},
    // (b - a) x (c - b) = (0, 0, 1e-6): its squared length is exactly 1e-12,
    // which already counts as collinear (inclusive).
    {"NormalSquaredLengthAtThreshold", {0, 0, 0}, {0.5, 0, 0}, {0.5, 2e-6, 0}},
};

class SpatialCircle3PtsFail : public ::testing::TestWithParam<CircleFailCase> {};

TEST_P(SpatialCircle3PtsFail, DegeneratePointsReturnZeroAndWriteNothing) {
    const CircleFailCase& c = GetParam();
    ixCoord3d centre = kSentinelPoint;
    double radius = kSentinel;
    EXPECT_EQ(0, Circle3Pts(c.a, c.b, c.c, &centre, &radius));
    EXPECT_TRUE(SameBits(centre, kSentinelPoint));
    EXPECT_EQ(kSentinel, radius);
}

INSTANTIATE_TEST_SUITE_P(Spatial, SpatialCircle3PtsFail, ::testing::ValuesIn(kCircleFailCases),
                         CaseName<CircleFailCase>);

TEST(SpatialCircle3Pts, NormalJustAboveThresholdIsSolved) {
    // One ulp more in c.y makes |m|^2 exceed 1e-12; the planar points are
    // still far enough from collinear for the planar construction.
    const double y = std::nextafter(2e-6, 1.0);
    ASSERT_EQ(1e-12, 1e-6 * 1e-6);
    ixCoord3d centre = kSentinelPoint;
    double radius = kSentinel;
    EXPECT_EQ(1, Circle3Pts(ixCoord3d(0, 0, 0), ixCoord3d(0.5, 0, 0), ixCoord3d(0.5, y, 0), &centre,
                            &radius));
    // The right angle is at b: the centre is the midpoint of a-c.
    EXPECT_TRUE(Near(centre, ixCoord3d(0.25, y / 2, 0), 1e-9));
    EXPECT_NEAR(std::sqrt(0.25 * 0.25 + y * y / 4), radius, 1e-9);
}

// Three points evenly spaced on a circle of radius rho give |(b - a) x (c -
// b)|^2 = 6.75 rho^4, so the absolute bound 1e-12 refuses every such circle
// below rho = (1e-12 / 6.75)^(1/4) = 6.204e-4, whatever its shape.
TEST(SpatialCircle3Pts, AbsoluteBoundRefusesEveryCircleBelowAbout6e4InRadius) {
    const struct {
        double radius;
        int result;
    } cases[] = {{1.0, 1}, {6.5e-4, 1}, {6.21e-4, 1}, {6.2e-4, 0}, {5e-4, 0}, {1e-6, 0}};
    const double half_root3 = std::sqrt(3.0) / 2;
    for (const auto& c : cases) {
        SCOPED_TRACE("radius " + std::to_string(c.radius));
        const double r = c.radius;
        const ixCoord3d a(r, 0, 5), b(-r / 2, r * half_root3, 5), cc(-r / 2, -r * half_root3, 5);
        ixCoord3d centre = kSentinelPoint;
        double radius = kSentinel;
        ASSERT_EQ(c.result, Circle3Pts(a, b, cc, &centre, &radius));
        if (c.result == 1) {
            EXPECT_TRUE(Near(centre, ixCoord3d(0, 0, 5), 1e-15));
            EXPECT_NEAR(r, radius, r * 1e-12);
        } else {
            EXPECT_TRUE(SameBits(centre, kSentinelPoint));
            EXPECT_EQ(kSentinel, radius);
        }
    }
}

// The alignment maps x·row0 + y·row1 + z·row2 + row3 with the points' own
// coordinates, so far from the origin the products round at the units in
// the last place of the coordinates (6e-8 at 3e8), not of the circle. The
// circle through o + (1, 0, 0), o + (0, 1, 0), o + (0, 0, 1) has centre
// o + (1/3, 1/3, 1/3) and radius sqrt(2/3).
TEST(SpatialCircle3Pts, FarFromTheOrigin_ErrorsScaleWithTheCoordinatesNotTheCircle) {
    const struct {
        double scale; // o = scale * (1, 2, 3)
        double tol;   // absolute, on the centre and the radius
    } cases[] = {{0, 1e-15}, {1e4, 1e-10}, {1e8, 2e-7}};
    for (const auto& c : cases) {
        SCOPED_TRACE("o = " + std::to_string(c.scale) + " * (1, 2, 3)");
        const ixCoord3d o(c.scale, 2 * c.scale, 3 * c.scale);
        const ixCoord3d a(o.x + 1, o.y, o.z), b(o.x, o.y + 1, o.z), cc(o.x, o.y, o.z + 1);
        ixCoord3d centre;
        double radius = kSentinel;
        ASSERT_EQ(1, Circle3Pts(a, b, cc, &centre, &radius));
        const ixCoord3d want(o.x + 1 / 3.0, o.y + 1 / 3.0, o.z + 1 / 3.0);
        EXPECT_TRUE(Near(centre, want, c.tol));
        EXPECT_NEAR(std::sqrt(2 / 3.0), radius, c.tol);
    }
    // The loss is real: at 1e8 the centre is off by more than 1e-9, a
    // relative error of 1e-9 on a circle of radius 0.82.
    const ixCoord3d o(1e8, 2e8, 3e8);
    ixCoord3d centre;
    double radius = kSentinel;
    ASSERT_EQ(1, Circle3Pts(ixCoord3d(o.x + 1, o.y, o.z), ixCoord3d(o.x, o.y + 1, o.z),
                            ixCoord3d(o.x, o.y, o.z + 1), &centre, &radius));
    const double off = std::fabs(centre.x - (o.x + 1 / 3.0)) +
                       std::fabs(centre.y - (o.y + 1 / 3.0)) +
                       std::fabs(centre.z - (o.z + 1 / 3.0));
#if defined(_WIN32)
    // How the roundings fall depends on the last bits of the alignment's
    // sine, cosine and arc cosine, which on Windows are the C run-time's:
    // there they may cancel (they do under Wine), so only the bound holds.
    EXPECT_LE(off, 3 * 2e-7);
#else
    EXPECT_GT(off, 1e-9);
#endif
}

TEST(SpatialCircle3Pts, CentreMayBeWrittenOverAnInput) {
    ixCoord3d a(3, 1, 0), b(3, 0, 1), c(3, -1, 0);
    double radius = kSentinel;
    ixCoord3d centre;
    ASSERT_EQ(1, Circle3Pts(a, b, c, &centre, &radius));
    ixCoord3d over = a;
    ASSERT_EQ(1, Circle3Pts(over, b, c, &over, &radius));
    EXPECT_TRUE(SameBits(over, centre));
}

TEST(SpatialCircle3PtsProperty, RandomTriangles_CentreEquidistantAndInTheirPlane) {
    const std::uint32_t seed = 0x63697263u;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> coord(-10.0, 10.0);
    auto random_point = [&] { return ixCoord3d{coord(rng), coord(rng), coord(rng)}; };

    int solved = 0;
    for (int i = 0; i < 500; ++i) {
        SCOPED_TRACE("iteration " + std::to_string(i));
        const ixCoord3d a = random_point(), b = random_point(), c = random_point();
        ixVec3d u = Sub(b, a);
        const ixVec3d v = Sub(c, b);
        const ixVec3d n = u.Cross(v);
        // Keep triangles whose smallest angle is not tiny, so the circle is
        // well conditioned.
        const double area_ratio = n.Length() / (u.LengthSq() + v.LengthSq() + Sub(c, a).LengthSq());
        if (area_ratio < 0.02) {
            continue;
        }
        ixCoord3d centre;
        double radius = kSentinel;
        ASSERT_EQ(1, Circle3Pts(a, b, c, &centre, &radius));
        ++solved;
        const double tol = 1e-11 * (1.0 + radius);
        EXPECT_NEAR(radius, centre.DistPtPt(a), tol);
        EXPECT_NEAR(radius, centre.DistPtPt(b), tol);
        EXPECT_NEAR(radius, centre.DistPtPt(c), tol);
        ixVec3d unit = ixVec3d(n).Normalize();
        EXPECT_NEAR(0.0, Sub(centre, a).Dot(unit), tol);
    }
    EXPECT_GT(solved, 300);
}

// The plane of the points is found from m = (b - a) x (c - b) and aligned
// with b at the origin; the planar circle of the images is mapped back.
// Seeded triangles hash to golden bits, recorded when the construction was
// checked step by step: aligning at a, or taking the second edge from a,
// gives the same circle with other last bits. The alignment goes through
// sine and cosine, so the golden bits hold only with the deterministic
// transcendental functions.
TEST(SpatialCircle3PtsProperty, RandomTriangles_CentreAndRadiusMatchGoldenBits) {
    std::mt19937 rng(0x62697473u);
    std::uint64_t hash = kFnvBasis;
    int checked = 0;
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE("iteration " + std::to_string(i));
        const ixCoord3d a = DrawVector(rng);
        const ixCoord3d b = DrawVector(rng);
        const ixCoord3d c = DrawVector(rng);
        ixVec3d u = Sub(b, a), v = Sub(c, b);
        if (u.Cross(v).Length() < 0.02 * (u.LengthSq() + v.LengthSq() + Sub(c, a).LengthSq())) {
            continue; // a tiny angle: not the point of this test
        }
        ixCoord3d centre = kSentinelPoint;
        double radius = kSentinel;
        ASSERT_EQ(1, Circle3Pts(a, b, c, &centre, &radius));
        hash = Fnv1a(centre, Fnv1a(radius, hash));
        ++checked;
    }
    EXPECT_GT(checked, 10);
#if KORVEL_MATH_SLEEF
    EXPECT_EQ(0x633dc52687741d6ull, hash);
#endif
}

// ---------------------------------------------------------------------------
// CircleRad2Pts
// ---------------------------------------------------------------------------

struct Rad2Case {
    const char* name;
    ixCoord3d a;
    ixCoord3d b;
    ixVec3d n;
    double r;
    int count;
    ixCoord3d first;
    ixCoord3d second;
};

void PrintTo(const Rad2Case& c, std::ostream* os) {
    *os << c.name;
}

const double kRoot3 = std::sqrt(3.0);

const Rad2Case kRad2Cases[] = {
    {"TouchingGivesMidpoint", {-1, 0, 0}, {1, 0, 0}, {0, 0, 1}, 1, 1, {0, 0, 0}, {}},
    {"TwoCentresBelowThenAbove",
     {-1, 0, 0},
     {1, 0, 0},
     {0, 0, 1},
     2,
     2,
     {0, -kRoot3, 0},
     {0, kRoot3, 0}},
    // Reversing the points reverses the order.
    {"ReversedPoints", {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, 2, 2, {0, kRoot3, 0}, {0, -kRoot3, 0}},
    // b is projected along n onto the plane through a: z = 0 here.
    {"SecondPointProjected",
     {-1, 0, 0},
     {1, 0, 5},
     {0, 0, 1},
     2,
     2,
     {0, -kRoot3, 0},
     {0, kRoot3, 0}},
    {"RaisedPlane", {-1, 0, 3}, {1, 0, 3}, {0, 0, 2}, 2, 2, {0, -kRoot3, 3}, {0, kRoot3, 3}},
    // The alignment turns x onto z: (x, y, z) - a goes to (-z, y, x), so
    // b - a = (0, 0, 2) becomes (-2, 0) and the planar centres (-1, sqrt3)
    // then (-1, -sqrt3) come back as below.
    {"PlaneXEqualsTwo", {2, 0, -1}, {2, 0, 1}, {1, 0, 0}, 2, 2, {2, kRoot3, 0}, {2, -kRoot3, 0}},
};

class SpatialCircleRad2Pts : public ::testing::TestWithParam<Rad2Case> {};

TEST_P(SpatialCircleRad2Pts, CentresInPlanarOrderInThePlaneThroughA) {
    const Rad2Case& c = GetParam();
    Centres centres = Junk();
    EXPECT_EQ(1, CircleRad2Pts(c.a, c.b, c.n, c.r, centres));
    ASSERT_EQ(c.count, centres.GetSize());
    EXPECT_TRUE(Near(centres[0], c.first, 1e-14));
    if (c.count == 2) {
        EXPECT_TRUE(Near(centres[1], c.second, 1e-14));
    }
}

INSTANTIATE_TEST_SUITE_P(Spatial, SpatialCircleRad2Pts, ::testing::ValuesIn(kRad2Cases),
                         CaseName<Rad2Case>);

TEST(SpatialCircleRad2Pts, AlignedPlaneIsExact) {
    // With n = z the alignment is a translation and the touching circles give
    // the midpoint exactly.
    Centres centres = Junk();
    ASSERT_EQ(
        1, CircleRad2Pts(ixCoord3d(-1, 0, 0), ixCoord3d(1, 0, 0), ixVec3d(0, 0, 1), 1.0, centres));
    ASSERT_EQ(1, centres.GetSize());
    EXPECT_TRUE(TupleIs(centres[0], 0, 0, 0));
}

TEST(SpatialCircleRad2Pts, NormalOfLengthExactly1e6DefinesAPlane) {
    // The short-normal guard is strict: a normal exactly 1e-6 long still
    // defines the plane z = 0, and the two centres follow.
    const ixVec3d n(0, 0, 1e-6);
    ASSERT_EQ(1e-6, n.Length());
    Centres centres = Junk();
    ASSERT_EQ(1, CircleRad2Pts(ixCoord3d(-1, 0, 0), ixCoord3d(1, 0, 0), n, 2.0, centres));
    ASSERT_EQ(2, centres.GetSize());
    EXPECT_TRUE(Near(centres[0], ixCoord3d(0, -kRoot3, 0), 1e-14));
    EXPECT_TRUE(Near(centres[1], ixCoord3d(0, kRoot3, 0), 1e-14));
}

struct Rad2FailCase {
    const char* name;
    ixCoord3d a;
    ixCoord3d b;
    ixVec3d n;
    double r;
};

void PrintTo(const Rad2FailCase& c, std::ostream* os) {
    *os << c.name;
}

const Rad2FailCase kRad2FailCases[] = {
    {"TooFarApart", {-1, 0, 0}, {1, 0, 0}, {0, 0, 1}, 0.5},
    {"Coincident", {1, 2, 3}, {1, 2, 3}, {0, 0, 1}, 1},
    {"CoincidentAfterProjection", {1, 2, 3}, {1, 2, 9}, {0, 0, 1}, 1},
    {"TooFarApartInTiltedPlane", {2, 0, -1}, {2, 0, 1}, {1, 0, 0}, 0.9},
    {"ZeroNormal", {-1, 0, 0}, {1, 0, 0}, {0, 0, 0}, 2},
    {"NormalShorterThanTolerance", {-1, 0, 0}, {1, 0, 0}, {0, 9e-7, 0}, 2},
};

class SpatialCircleRad2PtsFail : public ::testing::TestWithParam<Rad2FailCase> {};

TEST_P(SpatialCircleRad2PtsFail, NoCircleReturnsZeroWithTheArrayEmptied) {
    const Rad2FailCase& c = GetParam();
    Centres centres = Junk();
    EXPECT_EQ(0, CircleRad2Pts(c.a, c.b, c.n, c.r, centres));
    EXPECT_EQ(0, centres.GetSize());
}

INSTANTIATE_TEST_SUITE_P(Spatial, SpatialCircleRad2PtsFail, ::testing::ValuesIn(kRad2FailCases),
                         CaseName<Rad2FailCase>);

TEST(SpatialCircleRad2Pts, PointsMayBeElementsOfTheResultArray) {
    Centres expected;
    ASSERT_EQ(
        1, CircleRad2Pts(ixCoord3d(2, 0, -1), ixCoord3d(2, 0, 1), ixVec3d(1, 0, 0), 2.0, expected));
    Centres centres;
    ixCoord3d a(2, 0, -1), b(2, 0, 1);
    centres.Add(a);
    centres.Add(b);
    ASSERT_EQ(1, CircleRad2Pts(centres[0], centres[1], ixVec3d(1, 0, 0), 2.0, centres));
    ASSERT_EQ(2, centres.GetSize());
    EXPECT_TRUE(SameBits(centres[0], expected[0]));
    EXPECT_TRUE(SameBits(centres[1], expected[1]));
}

TEST(SpatialCircleRad2PtsProperty, RandomPlanes_CentresAtRadiusFromBothPointsAndInPlane) {
    const std::uint32_t seed = 0x72616432u;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> coord(-10.0, 10.0);
    std::uniform_real_distribution<double> stretch(1.05, 5.0);
    auto random_vec = [&] { return ixVec3d{coord(rng), coord(rng), coord(rng)}; };

    int solved = 0;
    for (int i = 0; i < 500; ++i) {
        SCOPED_TRACE("iteration " + std::to_string(i));
        const ixCoord3d a = random_vec(), b = random_vec();
        ixVec3d n = random_vec();
        if (n.Length() < 0.1) {
            continue;
        }
        const ixVec3d unit = n.Normalize();
        // The projection of b along n onto the plane through a.
        const ixCoord3d foot = ixCoord3d(b) - ixVec3d(unit) * Sub(b, a).Dot(unit);
        const double half = foot.DistPtPt(a) / 2;
        if (half < 0.1) {
            continue;
        }
        const double r = half * stretch(rng);
        Centres centres = Junk();
        ASSERT_EQ(1, CircleRad2Pts(a, b, n, r, centres));
        ASSERT_EQ(2, centres.GetSize());
        ++solved;
        const double tol = 1e-11 * (1.0 + r);
        for (INT_PTR k = 0; k < 2; ++k) {
            SCOPED_TRACE("centre " + std::to_string(k));
            EXPECT_NEAR(r, centres[k].DistPtPt(a), tol);
            EXPECT_NEAR(r, centres[k].DistPtPt(foot), tol);
            EXPECT_NEAR(0.0, Sub(centres[k], a).Dot(unit), tol);
        }
        EXPECT_GT(centres[0].DistPtPt(centres[1]), 1e-6);
    }
    EXPECT_GT(solved, 300);
}

// ---------------------------------------------------------------------------
// IntersectRayWithPlane and RelaxPtToPlane: randomised properties
// ---------------------------------------------------------------------------

TEST(SpatialPlaneProperty, RandomLinesAndPlanes_PointLiesOnBoth) {
    const std::uint32_t seed = 0x706c616eu;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> coord(-10.0, 10.0);
    auto random_vec = [&] { return ixVec3d{coord(rng), coord(rng), coord(rng)}; };

    int hits = 0;
    for (int i = 0; i < 500; ++i) {
        SCOPED_TRACE("iteration " + std::to_string(i));
        const ixCoord3d p = random_vec(), o = random_vec();
        const ixVec3d d = random_vec();
        ixVec3d n = random_vec();
        ixVec3d unit = n.Normalize();
        const double cosine = std::fabs(ixVec3d(d).Normalize().Dot(unit));

        // The intersection lies on the plane and on the line.
        ixCoord3d out = kSentinelPoint;
        const int rc = IntersectRayWithPlane(p, d, o, n, &out);
        EXPECT_EQ(std::fabs(n.Dot(d)) < 0.001 ? 0 : 1, rc);
        if (rc == 1 && cosine > 0.05) {
            ++hits;
            const double tol = 1e-11 * (1.0 + Sub(out, p).Length()) / cosine;
            EXPECT_NEAR(0.0, Sub(out, o).Dot(unit), tol);
            EXPECT_NEAR(0.0, DistFromLine(out, p, d), tol);
        }

        // The projection onto a plane with a unit normal lies on the plane,
        // straight along the normal from the point.
        ixCoord3d q = p, origin = o;
        ixCoord3d projected = kSentinelPoint;
        RelaxPtToPlane(q, origin, unit, &projected);
        EXPECT_NEAR(0.0, Sub(projected, o).Dot(unit), 1e-12);
        EXPECT_NEAR(0.0, Sub(projected, p).Cross(unit).Length(), 1e-12);
        EXPECT_NEAR(std::fabs(Sub(p, o).Dot(unit)), projected.DistPtPt(p), 1e-12);
    }
    EXPECT_GT(hits, 300);
}

} // namespace
