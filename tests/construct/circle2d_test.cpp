// Unit tests of the planar circle constructions: Circle3Pts, CircleRad2Pts,
// CirTangentToTwoLinesRadius and CirTangentToTwoLinesThruPt.
//
// The constructions go through square roots and normalised directions, so
// their centres are compared within a few ulps of the expected value; the
// choices they make (which results, in which order, which line carries the
// point, when they give up) are compared exactly. Failures are checked with
// sentinel outputs and a result array pre-filled with junk. Random property
// tests check the geometry itself with seeded generators.
#include <korvel/circle2d.h>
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

#if defined(_WIN32)
// <windef.h>, which the library's records come from on Windows, defines near
// and far as empty macros (old pointer qualifiers); these tests name points so.
#undef near
#undef far
#endif

namespace {

const double kSqrt3 = std::sqrt(3.0);
const double kSqrt2 = std::sqrt(2.0);

constexpr double kTwoPi = 6.283185307179586;

// ---------------------------------------------------------------------------
// Circle3Pts
// ---------------------------------------------------------------------------

TEST(PlanarCircle3Pts, CircleThroughThreePoints) {
    ixCoord2d centre = kSentinelPt;
    double radius = kSentinel;
    ASSERT_EQ(1, Circle3Pts(ixCoord2d(1, 0), ixCoord2d(0, 1), ixCoord2d(-1, 0), &centre, &radius));
    EXPECT_TRUE(PointNear(centre, 0, 0, 1e-15));
    EXPECT_NEAR(1.0, radius, 1e-15);

    // A right triangle: the centre is the midpoint of the hypotenuse.
    ASSERT_EQ(
        1, Circle3Pts(ixCoord2d(10, 20), ixCoord2d(16, 20), ixCoord2d(10, 28), &centre, &radius));
    EXPECT_TRUE(PointNear(centre, 13, 24, 1e-13));
    EXPECT_NEAR(5.0, radius, 1e-13);
}

struct ThreePointsCase {
    const char* name;
    ixCoord2d a, b, c;
};

void PrintTo(const ThreePointsCase& c, std::ostream* os) {
    *os << c.name;
}

const ThreePointsCase kNoCircleCases[] = {
    {"Collinear", {0, 0}, {1, 1}, {2, 2}},
    {"CollinearMiddleLast", {0, 0}, {2, 2}, {1, 1}},
    {"FirstTwoCoincide", {0, 0}, {0, 0}, {1, 0}},
    {"LastTwoCoincide", {0, 0}, {1, 0}, {1, 0}},
    {"OuterTwoCoincide", {1, 0}, {0, 1}, {1, 0}},
    {"AllCoincide", {3, 4}, {3, 4}, {3, 4}},
    // Edges from a 1.2e-6 rad apart: 1 - cos is 7.2e-13, below 1e-12, though
    // the bisectors (sine 1.2e-6) would still cross.
    {"NearlyCollinearByCosine", {0, 0}, {1, 0}, {2 * std::cos(1.2e-6), 2 * std::sin(1.2e-6)}},
};

class PlanarCircle3PtsNone : public ::testing::TestWithParam<ThreePointsCase> {};

TEST_P(PlanarCircle3PtsNone, ReturnsZeroAndWritesNothing) {
    const ThreePointsCase& c = GetParam();
    ixCoord2d centre = kSentinelPt;
    double radius = kSentinel;
    EXPECT_EQ(0, Circle3Pts(c.a, c.b, c.c, &centre, &radius));
    EXPECT_TRUE(SameBits(centre, kSentinelPt));
    EXPECT_EQ(kSentinel, radius);
}

INSTANTIATE_TEST_SUITE_P(PlanarCircle3Pts, PlanarCircle3PtsNone,
                         ::testing::ValuesIn(kNoCircleCases), CaseName<ThreePointsCase>);

TEST(PlanarCircle3Pts, NearlyCollinearAboveCosineToleranceStillGivesACircle) {
    // 1.6e-6 rad: 1 - cos is 1.28e-12, above 1e-12.
    const ixCoord2d a(0, 0), b(1, 0), c(2 * std::cos(1.6e-6), 2 * std::sin(1.6e-6));
    ixCoord2d centre = kSentinelPt;
    double radius = kSentinel;
    ASSERT_EQ(1, Circle3Pts(a, b, c, &centre, &radius));
    EXPECT_GT(radius, 1e5);
    EXPECT_NEAR(1.0, Dist(centre, b) / radius, 1e-6);
    EXPECT_NEAR(1.0, Dist(centre, c) / radius, 1e-6);
}

TEST(PlanarCircle3Pts, OutputsMayAliasTheInputs) {
    ixCoord2d a(10, 20);
    double radius = kSentinel;
    ASSERT_EQ(1, Circle3Pts(a, ixCoord2d(16, 20), ixCoord2d(10, 28), &a, &radius));
    EXPECT_TRUE(PointNear(a, 13, 24, 1e-13));
    EXPECT_NEAR(5.0, radius, 1e-13);
}

TEST(PlanarCircle3Pts, RandomCentreIsEquidistantFromTheThreePoints) {
    std::mt19937 gen(3141);
    std::uniform_real_distribution<double> coord(-100, 100);
    std::uniform_real_distribution<double> angle(0, kTwoPi);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 1000; ++i) {
        // Three points on a known circle, at least 0.1 rad apart.
        const ixCoord2d o(coord(gen), coord(gen));
        const double r = 0.1 + 100 * unit(gen);
        const double a0 = angle(gen), a1 = a0 + 0.1 + 2.9 * unit(gen),
                     a2 = a1 + 0.1 + 2.9 * unit(gen);
        const ixCoord2d a(o.x + r * std::cos(a0), o.y + r * std::sin(a0));
        const ixCoord2d b(o.x + r * std::cos(a1), o.y + r * std::sin(a1));
        const ixCoord2d c(o.x + r * std::cos(a2), o.y + r * std::sin(a2));
        ixCoord2d centre;
        double radius = 0;
        ASSERT_EQ(1, Circle3Pts(a, b, c, &centre, &radius));
        const double tol = 1e-9 * (r + std::fabs(o.x) + std::fabs(o.y));
        ASSERT_NEAR(radius, Dist(centre, a), tol);
        ASSERT_NEAR(radius, Dist(centre, b), tol);
        ASSERT_NEAR(radius, Dist(centre, c), tol);
        ASSERT_TRUE(PointNear(centre, o.x, o.y, tol));
    }
}

// The centre is the crossing of the perpendicular bisectors of a-b and a-c
// and the radius its distance to a. Seeded triangles hash to golden bits,
// recorded when the construction was checked step by step; the radius is the
// distance to a bit for bit, while the distance to b or c, the same circle,
// rounds differently in some of them.
TEST(PlanarCircle3Pts, RandomTriangles_GoldenBitsAndRadiusIsTheDistanceToA) {
    std::mt19937 gen(5772);
    std::uint64_t hash = kFnvBasis;
    int checked = 0, other_distance_differs = 0;
    for (int i = 0; i < 20; ++i) {
        double v[6];
        for (double& x : v) {
            x = Draw(gen, -100, 100);
        }
        const ixCoord2d a(v[0], v[1]), b(v[2], v[3]), c(v[4], v[5]);
        const double ux = b.x - a.x, uy = b.y - a.y, wx = c.x - a.x, wy = c.y - a.y;
        const double sine = (ux * wy - uy * wx) / (std::hypot(ux, uy) * std::hypot(wx, wy));
        if (std::fabs(sine) < 0.05) {
            continue; // nearly collinear: not the point of this test
        }
        ixCoord2d centre = kSentinelPt;
        double radius = kSentinel;
        ASSERT_EQ(1, Circle3Pts(a, b, c, &centre, &radius)) << "iteration " << i;
        EXPECT_EQ(Bits(centre.DistPtPt(a)), Bits(radius)) << "iteration " << i;
        if (Bits(centre.DistPtPt(b)) != Bits(radius) || Bits(centre.DistPtPt(c)) != Bits(radius)) {
            ++other_distance_differs;
        }
        hash = Fnv1a(radius, Fnv1a(centre, hash));
        ++checked;
    }
    EXPECT_GT(checked, 15);
    EXPECT_GT(other_distance_differs, 0) << "the sample tells the distances apart";
    EXPECT_EQ(0x6ddb4286b594ce4eull, hash);
}

// ---------------------------------------------------------------------------
// CircleRad2Pts
// ---------------------------------------------------------------------------

TEST(PlanarCircleRad2Pts, TwoCentresRightOfTheWayFromAToBFirstOrTheMidpoint) {
    Points2d centres;
    FillJunk(centres);
    ASSERT_EQ(1, CircleRad2Pts(ixCoord2d(-1, 0), ixCoord2d(1, 0), 2, centres));
    ASSERT_EQ(2, centres.GetSize());
    EXPECT_TRUE(PointNear(centres[0], 0, -kSqrt3, 1e-15));
    EXPECT_TRUE(PointNear(centres[1], 0, kSqrt3, 1e-15));

    // Exactly 2r apart: the midpoint alone, exact.
    ASSERT_EQ(1, CircleRad2Pts(ixCoord2d(-1, 0), ixCoord2d(1, 0), 1, centres));
    ASSERT_EQ(1, centres.GetSize());
    EXPECT_TRUE(SameBits(centres[0], ixCoord2d(0, 0)));

    // Within 1e-6 of 2r on either side, a single centre: the point at r
    // from a towards b, next to the midpoint.
    for (const double r : {1 - 4e-7, 1 + 4e-7}) {
        ASSERT_EQ(1, CircleRad2Pts(ixCoord2d(-1, 0), ixCoord2d(1, 0), r, centres));
        ASSERT_EQ(1, centres.GetSize());
        EXPECT_TRUE(PointNear(centres[0], r - 1, 0, 1e-16));
        EXPECT_EQ(0.0, centres[0].y);
    }
}

struct TwoPointsCase {
    const char* name;
    ixCoord2d a, b;
    double r;
};

void PrintTo(const TwoPointsCase& c, std::ostream* os) {
    *os << c.name;
}

const TwoPointsCase kNoCentreCases[] = {
    {"TooFarApart", {-1, 0}, {1, 0}, 0.5},
    {"JustBeyondTwiceTheRadius", {-1, 0}, {1, 0}, 1 - 1.5e-6},
    {"CoincidentPoints", {2, 3}, {2, 3}, 1},
    {"ZeroRadius", {-1, 0}, {1, 0}, 0},
    {"NegativeRadius", {-1, 0}, {1, 0}, -2},
};

class PlanarCircleRad2PtsNone : public ::testing::TestWithParam<TwoPointsCase> {};

TEST_P(PlanarCircleRad2PtsNone, ReturnsZeroWithTheArrayEmptied) {
    const TwoPointsCase& c = GetParam();
    Points2d centres;
    FillJunk(centres);
    EXPECT_EQ(0, CircleRad2Pts(c.a, c.b, c.r, centres));
    EXPECT_TRUE(EmptyAndReleased(centres));
}

INSTANTIATE_TEST_SUITE_P(PlanarCircleRad2Pts, PlanarCircleRad2PtsNone,
                         ::testing::ValuesIn(kNoCentreCases), CaseName<TwoPointsCase>);

TEST(PlanarCircleRad2Pts, RandomCentresLieAtTheRadiusFromBothPoints) {
    std::mt19937 gen(2718);
    std::uniform_real_distribution<double> coord(-100, 100);
    std::uniform_real_distribution<double> unit(0, 1);
    Points2d centres;
    for (int i = 0; i < 1000; ++i) {
        const ixCoord2d a(coord(gen), coord(gen)), b(coord(gen), coord(gen));
        const double half = Dist(a, b) / 2;
        const double r = half * (1.01 + 3 * unit(gen));
        ASSERT_EQ(1, CircleRad2Pts(a, b, r, centres));
        ASSERT_EQ(2, centres.GetSize());
        const double tol = 1e-9 * (r + std::fabs(a.x) + std::fabs(a.y));
        for (INT_PTR k = 0; k < 2; ++k) {
            ASSERT_NEAR(r, Dist(centres[k], a), tol);
            ASSERT_NEAR(r, Dist(centres[k], b), tol);
        }
        // The first is to the right of the way from a to b.
        const double side = (b.x - a.x) * (centres[0].y - a.y) - (b.y - a.y) * (centres[0].x - a.x);
        ASSERT_LT(side, 0.0);
    }
}

// ---------------------------------------------------------------------------
// CirTangentToTwoLinesRadius
// ---------------------------------------------------------------------------

TEST(PlanarCirTangentToTwoLinesRadius, FourCentresAlongBisectorThenAdjacentBisector) {
    ixCoord2d p1(0, 0), p2(0, 0);
    ixVec2d d1(1, 0), d2(0, 1);
    Points2d centres;
    FillJunk(centres);
    ASSERT_EQ(1, CirTangentToTwoLinesRadius(p1, d1, p2, d2, 1, centres));
    ASSERT_EQ(4, centres.GetSize());
    EXPECT_TRUE(PointNear(centres[0], 1, 1, 1e-15));
    EXPECT_TRUE(PointNear(centres[1], -1, -1, 1e-15));
    EXPECT_TRUE(PointNear(centres[2], 1, -1, 1e-15));
    EXPECT_TRUE(PointNear(centres[3], -1, 1, 1e-15));

    // Lines crossing at (2, 3) at 60 degrees, radius 0.5: the centres on the
    // bisector of the 60-degree angle lie 1 from the crossing, the others
    // 1/sqrt(3).
    ixCoord2d q1(2, 3), q2(3, 3 + kSqrt3);
    ixVec2d e1(1, 0), e2(0.5, kSqrt3 / 2);
    ASSERT_EQ(1, CirTangentToTwoLinesRadius(q1, e1, q2, e2, 0.5, centres));
    ASSERT_EQ(4, centres.GetSize());
    EXPECT_TRUE(PointNear(centres[0], 2 + kSqrt3 / 2, 3.5, 1e-14));
    EXPECT_TRUE(PointNear(centres[1], 2 - kSqrt3 / 2, 2.5, 1e-14));
    EXPECT_TRUE(PointNear(centres[2], 2 + kSqrt3 / 6, 2.5, 1e-14));
    EXPECT_TRUE(PointNear(centres[3], 2 - kSqrt3 / 6, 3.5, 1e-14));
}

TEST(PlanarCirTangentToTwoLinesRadius, CallersDirectionsAndPointsAreOnlyRead) {
    ixCoord2d p1(1, 2), p2(-3, 5);
    ixVec2d d1(3, 4), d2(0, -2);
    Points2d centres;
    ASSERT_EQ(1, CirTangentToTwoLinesRadius(p1, d1, p2, d2, 2, centres));
    ASSERT_EQ(4, centres.GetSize());
    EXPECT_TRUE(SameBits(d1, ixVec2d(3, 4)));
    EXPECT_TRUE(SameBits(d2, ixVec2d(0, -2)));
    EXPECT_TRUE(SameBits(p1, ixCoord2d(1, 2)));
    EXPECT_TRUE(SameBits(p2, ixCoord2d(-3, 5)));
    // Scaling the directions changes nothing but rounding.
    ixVec2d u1(0.6, 0.8), u2(0, -1);
    Points2d unitCentres;
    ASSERT_EQ(1, CirTangentToTwoLinesRadius(p1, u1, p2, u2, 2, unitCentres));
    for (INT_PTR k = 0; k < 4; ++k) {
        EXPECT_TRUE(PointNear(centres[k], unitCentres[k].x, unitCentres[k].y, 1e-13));
    }
}

struct TwoLinesCase {
    const char* name;
    ixCoord2d p1;
    ixVec2d d1;
    ixCoord2d p2;
    ixVec2d d2;
    double r;
};

void PrintTo(const TwoLinesCase& c, std::ostream* os) {
    *os << c.name;
}

const TwoLinesCase kNoTangentCircleCases[] = {
    {"ZeroRadius", {0, 0}, {1, 0}, {0, 0}, {0, 1}, 0.0},
    {"NegativeZeroRadius", {0, 0}, {1, 0}, {0, 0}, {0, 1}, -0.0},
    {"NegativeRadius", {0, 0}, {1, 0}, {0, 0}, {0, 1}, -1.0},
    {"ParallelLines", {0, 0}, {1, 0}, {0, 2}, {2, 0}, 1.0},
    {"AntiparallelLines", {0, 0}, {1, 1}, {0, 2}, {-1, -1}, 1.0},
    {"ZeroFirstDirection", {0, 0}, {0, 0}, {0, 0}, {0, 1}, 1.0},
    {"ZeroSecondDirection", {0, 0}, {1, 0}, {0, 0}, {0, 0}, 1.0},
};

class PlanarCirTangentRadiusNone : public ::testing::TestWithParam<TwoLinesCase> {};

TEST_P(PlanarCirTangentRadiusNone, ReturnsZeroWithTheArrayEmptied) {
    TwoLinesCase c = GetParam();
    Points2d centres;
    FillJunk(centres);
    EXPECT_EQ(0, CirTangentToTwoLinesRadius(c.p1, c.d1, c.p2, c.d2, c.r, centres));
    EXPECT_TRUE(EmptyAndReleased(centres));
}

INSTANTIATE_TEST_SUITE_P(PlanarCirTangentToTwoLinesRadius, PlanarCirTangentRadiusNone,
                         ::testing::ValuesIn(kNoTangentCircleCases), CaseName<TwoLinesCase>);

TEST(PlanarCirTangentToTwoLinesRadius, SmallestPositiveRadiusGivesFourCentres) {
    ixCoord2d p1(0, 0), p2(0, 0);
    ixVec2d d1(1, 0), d2(0, 1);
    Points2d centres;
    FillJunk(centres);
    ASSERT_EQ(1, CirTangentToTwoLinesRadius(p1, d1, p2, d2,
                                            std::numeric_limits<double>::denorm_min(), centres));
    EXPECT_EQ(4, centres.GetSize());
}

TEST(PlanarCirTangentToTwoLinesRadius, RandomCentresLieAtTheRadiusFromBothLines) {
    std::mt19937 gen(1618);
    std::uniform_real_distribution<double> coord(-100, 100);
    std::uniform_real_distribution<double> angle(0, kTwoPi);
    std::uniform_real_distribution<double> scale(0.01, 50);
    std::uniform_real_distribution<double> turn(0.05, 3.09);
    std::uniform_real_distribution<double> radius(0.01, 100);
    Points2d centres;
    for (int i = 0; i < 1000; ++i) {
        const double a1 = angle(gen), a2 = a1 + turn(gen), s1 = scale(gen), s2 = scale(gen);
        ixCoord2d p1(coord(gen), coord(gen)), p2(coord(gen), coord(gen));
        ixVec2d d1(s1 * std::cos(a1), s1 * std::sin(a1)), d2(s2 * std::cos(a2), s2 * std::sin(a2));
        const double r = radius(gen);
        ASSERT_EQ(1, CirTangentToTwoLinesRadius(p1, d1, p2, d2, r, centres));
        ASSERT_EQ(4, centres.GetSize());
        ixCoord2d x;
        ASSERT_EQ(1, LnLnIntersect(p1, d1, p2, d2, &x, nullptr, nullptr));
        const double tol = 1e-8 * (r + std::fabs(x.x) + std::fabs(x.y));
        for (INT_PTR k = 0; k < 4; ++k) {
            ASSERT_NEAR(r, DistToLine(centres[k], p1, d1), tol);
            ASSERT_NEAR(r, DistToLine(centres[k], p2, d2), tol);
        }
        // Pairs symmetric about the crossing; the first lies ahead along both
        // directions, the third clockwise of it.
        ASSERT_TRUE(PointNear(centres[0] - x, (x - centres[1]).x, (x - centres[1]).y, tol));
        ASSERT_TRUE(PointNear(centres[2] - x, (x - centres[3]).x, (x - centres[3]).y, tol));
        ixVec2d toFirst = centres[0] - x, toThird = centres[2] - x;
        ASSERT_GT(toFirst.Dot(d1), 0.0);
        ASSERT_GT(toFirst.Dot(d2), 0.0);
        ASSERT_LT(toFirst.SignZCross(toThird), 0.0);
    }
}

// The crossing X is found from the directions as passed; only then are the
// directions normalised for the bisectors b and n, and both sines are
// measured against the first line. Seeded pairs of lines hash to golden bits,
// recorded when the construction was checked step by step: normalising before
// the crossing, or measuring n against the second line, gives the same
// circles but different last bits.
TEST(PlanarCirTangentToTwoLinesRadius, RandomLines_CentresMatchGoldenBits) {
    std::mt19937 gen(1414);
    std::uint64_t hash = kFnvBasis;
    int checked = 0;
    Points2d centres;
    for (int i = 0; i < 24; ++i) {
        double v[9];
        for (double& x : v) {
            x = Draw(gen, -100, 100);
        }
        ixCoord2d p1(v[0], v[1]), p2(v[2], v[3]);
        ixVec2d d1(v[4] / 2, v[5] / 2), d2(v[6] / 2, v[7] / 2);
        const double r = 0.01 + std::fabs(v[8]);
        const double sine = (d1.x * d2.y - d1.y * d2.x) / (std::sqrt(d1.x * d1.x + d1.y * d1.y) *
                                                           std::sqrt(d2.x * d2.x + d2.y * d2.y));
        if (std::fabs(sine) < 0.05) {
            continue; // nearly parallel: not the point of this test
        }
        ASSERT_EQ(1, CirTangentToTwoLinesRadius(p1, d1, p2, d2, r, centres)) << "iteration " << i;
        ASSERT_EQ(4, centres.GetSize());
        for (INT_PTR j = 0; j < 4; ++j) {
            hash = Fnv1a(centres[j], hash);
        }
        ++checked;
    }
    EXPECT_GT(checked, 15);
    EXPECT_EQ(0x80ad720ce7ecd6fbull, hash);
}

// ---------------------------------------------------------------------------
// CirTangentToTwoLinesThruPt
// ---------------------------------------------------------------------------

TEST(PlanarCirTangentToTwoLinesThruPt, PointOnTheFirstLine) {
    ixCoord2d p1(0, 0), p2(0, 0), q(2, 0);
    ixVec2d d1(1, 0), d2(1, 1);
    ixCoord2d centre = kSentinelPt;
    double radius = kSentinel;
    ASSERT_EQ(1, CirTangentToTwoLinesThruPt(p1, d1, p2, d2, q, &centre, &radius));
    EXPECT_NEAR(2 * kSqrt2 - 2, radius, 1e-15);
    // The centre lies on the normal through q, exactly.
    EXPECT_EQ(2.0, centre.x);
    EXPECT_NEAR(2 * kSqrt2 - 2, centre.y, 1e-15);
    // Arguments are only read.
    EXPECT_TRUE(SameBits(d1, ixVec2d(1, 0)));
    EXPECT_TRUE(SameBits(d2, ixVec2d(1, 1)));
    EXPECT_TRUE(SameBits(q, ixCoord2d(2, 0)));
}

TEST(PlanarCirTangentToTwoLinesThruPt, PointOnTheSecondLine) {
    // q = (3, 3) on the line along (1, 1): the normal there meets the x axis
    // at (6, 0); radius 6 - 3 sqrt(2), the centre ahead of q along (1, -1).
    ixCoord2d p1(-4, 0), p2(0, 0), q(3, 3);
    ixVec2d d1(2, 0), d2(5, 5);
    ixCoord2d centre = kSentinelPt;
    double radius = kSentinel;
    ASSERT_EQ(1, CirTangentToTwoLinesThruPt(p1, d1, p2, d2, q, &centre, &radius));
    const double rho = 6 - 3 * kSqrt2;
    EXPECT_NEAR(rho, radius, 1e-14);
    EXPECT_TRUE(PointNear(centre, 3 + rho / kSqrt2, 3 - rho / kSqrt2, 1e-14));
}

TEST(PlanarCirTangentToTwoLinesThruPt, FirstLineWinsWhenThePointIsNearBoth) {
    // Lines 0.01 rad apart through the origin; q is 7e-7 from each, so
    // either could carry it.
    const double a = 0.01;
    ixCoord2d p1(0, 0), p2(0, 0), q(1.4e-4, 7e-7);
    ixVec2d along(1, 0), slanted(std::cos(a), std::sin(a));
    ASSERT_LT(DistToLine(q, p2, slanted), 1e-6);
    ASSERT_GT(DistToLine(q, p2, slanted), 5e-7);
    ixCoord2d centre = kSentinelPt;
    double radius = kSentinel;
    ASSERT_EQ(1, CirTangentToTwoLinesThruPt(p1, along, p2, slanted, q, &centre, &radius));
    EXPECT_EQ(q.x, centre.x); // on the normal of the first line at q
    EXPECT_GT(centre.y, q.y);

    // With the lines swapped the slanted one carries q: the centre lies on
    // its normal at q.
    ASSERT_EQ(1, CirTangentToTwoLinesThruPt(p2, slanted, p1, along, q, &centre, &radius));
    EXPECT_NEAR(0.0, (centre - q).Dot(slanted), 1e-18);
    EXPECT_NE(q.x, centre.x);
}

TEST(PlanarCirTangentToTwoLinesThruPt, PointWithin1e6OfALineCountsAsOnIt) {
    ixCoord2d p1(0, 0), p2(0, 0), near(2, 9e-7), off(2, 1.1e-6);
    ixVec2d d1(1, 0), d2(1, 1);
    ixCoord2d centre = kSentinelPt;
    double radius = kSentinel;
    EXPECT_EQ(1, CirTangentToTwoLinesThruPt(p1, d1, p2, d2, near, &centre, &radius));
    EXPECT_NEAR(2 * kSqrt2 - 2, radius, 1e-5);
    centre = kSentinelPt;
    radius = kSentinel;
    EXPECT_EQ(0, CirTangentToTwoLinesThruPt(p1, d1, p2, d2, off, &centre, &radius));
    EXPECT_TRUE(SameBits(centre, kSentinelPt));
    EXPECT_EQ(kSentinel, radius);
}

TEST(PlanarCirTangentToTwoLinesThruPt, PointWithin1e6OfTheCrossingInclusiveGivesNoCircle) {
    // For this q the two distances from q to the other line (square, and
    // along the normal at q) sum to exactly 1e-6; one ulp further out they
    // exceed it.
    const double t = 5.85786437626905e-07;
    ixCoord2d p1(0, 0), p2(0, 0), q(t, 0), beyond(std::nextafter(t, 1.0), 0);
    ixVec2d d1(1, 0), d2(1, 1);
    ixCoord2d centre = kSentinelPt;
    double radius = kSentinel;
    EXPECT_EQ(0, CirTangentToTwoLinesThruPt(p1, d1, p2, d2, q, &centre, &radius));
    EXPECT_TRUE(SameBits(centre, kSentinelPt));
    EXPECT_EQ(kSentinel, radius);
    ASSERT_EQ(1, CirTangentToTwoLinesThruPt(p1, d1, p2, d2, beyond, &centre, &radius));
    EXPECT_NEAR((kSqrt2 - 1) * beyond.x, radius, 1e-20);
    EXPECT_EQ(beyond.x, centre.x);
}

struct ThruPointCase {
    const char* name;
    ixCoord2d p1;
    ixVec2d d1;
    ixCoord2d p2;
    ixVec2d d2;
    ixCoord2d q;
};

void PrintTo(const ThruPointCase& c, std::ostream* os) {
    *os << c.name;
}

const ThruPointCase kNoThruPointCases[] = {
    {"PointAtTheCrossing", {0, 0}, {1, 0}, {0, 0}, {1, 1}, {0, 0}},
    {"PointOnNeitherLine", {0, 0}, {1, 0}, {0, 0}, {1, 1}, {3, 1}},
    {"ParallelLines", {0, 0}, {1, 0}, {0, 1}, {3, 0}, {2, 0}},
    {"AntiparallelLines", {0, 0}, {1, 0}, {0, 1}, {-3, 0}, {2, 0}},
    {"ZeroFirstDirection", {0, 0}, {0, 0}, {0, 0}, {1, 1}, {2, 0}},
    {"ZeroSecondDirection", {0, 0}, {1, 0}, {0, 0}, {0, 0}, {2, 0}},
    {"ZeroDirectionPointOnOther", {0, 0}, {0, 0}, {0, 0}, {1, 1}, {2, 2}},
    // Lines 1e-3 rad apart cross (the sine test of the line intersection
    // accepts them), but 1 - cos is 5e-7: the unit directions agree, or are
    // opposite, within 1e-6 and the lines count as parallel.
    {"DirectionsAgreeWithinTolerance",
     {0, 0},
     {1, 0},
     {0, 0},
     {std::cos(1e-3), std::sin(1e-3)},
     {2, 0}},
    {"DirectionsOppositeWithinTolerance",
     {0, 0},
     {1, 0},
     {0, 0},
     {-std::cos(1e-3), -std::sin(1e-3)},
     {2, 0}},
    // The normal at q runs parallel to the other line, so it has no crossing
    // with it, although the circle centred (2, 2) would touch both.
    {"PerpendicularLines", {0, 0}, {1, 0}, {0, 0}, {0, 1}, {2, 0}},
};

class PlanarCirTangentThruPtNone : public ::testing::TestWithParam<ThruPointCase> {};

TEST_P(PlanarCirTangentThruPtNone, ReturnsZeroAndWritesNothing) {
    ThruPointCase c = GetParam();
    ixCoord2d centre = kSentinelPt;
    double radius = kSentinel;
    EXPECT_EQ(0, CirTangentToTwoLinesThruPt(c.p1, c.d1, c.p2, c.d2, c.q, &centre, &radius));
    EXPECT_TRUE(SameBits(centre, kSentinelPt));
    EXPECT_EQ(kSentinel, radius);
}

INSTANTIATE_TEST_SUITE_P(PlanarCirTangentToTwoLinesThruPt, PlanarCirTangentThruPtNone,
                         ::testing::ValuesIn(kNoThruPointCases), CaseName<ThruPointCase>);

// A point exactly 1e-6 from a line is not on it (strict), whichever line it
// is measured against; the other line is far from it, so no circle results.
struct OnLineToleranceCase {
    const char* name;
    ixCoord2d p1;
    ixVec2d d1;
    ixCoord2d p2;
    ixVec2d d2;
    ixCoord2d q;
    int carrier; // the line q is exactly 1e-6 from: 1 or 2
};

void PrintTo(const OnLineToleranceCase& c, std::ostream* os) {
    *os << c.name;
}

const OnLineToleranceCase kOnLineToleranceCases[] = {
    {"FirstLine", {0, 0}, {1, 0}, {0, 0}, {1, 1}, {2, 1e-6}, 1},
    {"SecondLine", {0, 0}, {1, 1}, {0, 0}, {1, 0}, {2, 1e-6}, 2},
};

class PlanarCirTangentThruPtAtTolerance : public ::testing::TestWithParam<OnLineToleranceCase> {};

TEST_P(PlanarCirTangentThruPtAtTolerance, PointExactly1e6FromALineIsNotOnIt) {
    OnLineToleranceCase c = GetParam();
    ixCoord2d& p = c.carrier == 1 ? c.p1 : c.p2;
    ixVec2d& d = c.carrier == 1 ? c.d1 : c.d2;
    // The distance is measured from the unit direction, which here is the
    // direction itself, and comes out exactly 1e-6.
    ASSERT_TRUE(SameBits(d.Normalize(), d));
    double h = kSentinel;
    ASSERT_EQ(1, RelaxPtToLine(c.q, p, d, nullptr, nullptr, &h));
    ASSERT_EQ(1e-6, h);
    ixCoord2d& other = c.carrier == 1 ? c.p2 : c.p1;
    ixVec2d& otherDir = c.carrier == 1 ? c.d2 : c.d1;
    double otherDist = 0;
    ASSERT_EQ(1, RelaxPtToLine(c.q, other, otherDir, nullptr, nullptr, &otherDist));
    ASSERT_GT(otherDist, 1.0);

    ixCoord2d centre = kSentinelPt;
    double radius = kSentinel;
    EXPECT_EQ(0, CirTangentToTwoLinesThruPt(c.p1, c.d1, c.p2, c.d2, c.q, &centre, &radius));
    EXPECT_TRUE(SameBits(centre, kSentinelPt));
    EXPECT_EQ(kSentinel, radius);
}

INSTANTIATE_TEST_SUITE_P(PlanarCirTangentToTwoLinesThruPt, PlanarCirTangentThruPtAtTolerance,
                         ::testing::ValuesIn(kOnLineToleranceCases), CaseName<OnLineToleranceCase>);

TEST(PlanarCirTangentToTwoLinesThruPt, CentreMayAliasThePoint) {
    ixCoord2d p1(0, 0), p2(0, 0), q(2, 0);
    ixVec2d d1(1, 0), d2(1, 1);
    double radius = kSentinel;
    ASSERT_EQ(1, CirTangentToTwoLinesThruPt(p1, d1, p2, d2, q, &q, &radius));
    EXPECT_EQ(2.0, q.x);
    EXPECT_NEAR(2 * kSqrt2 - 2, q.y, 1e-15);
}

TEST(PlanarCirTangentToTwoLinesThruPt, RandomCircleTouchesBothLinesAndQsLineAtQ) {
    std::mt19937 gen(4669);
    std::uniform_real_distribution<double> coord(-100, 100);
    std::uniform_real_distribution<double> angle(0, kTwoPi);
    std::uniform_real_distribution<double> scale(0.01, 50);
    // Away from parallel and from perpendicular lines.
    std::uniform_real_distribution<double> turn(0.05, 1.45);
    std::uniform_real_distribution<double> param(-100, 100);
    std::bernoulli_distribution coin(0.5);
    for (int i = 0; i < 1000; ++i) {
        const double a1 = angle(gen), a2 = a1 + (coin(gen) ? 1 : -1) * turn(gen);
        const double s1 = scale(gen), s2 = scale(gen);
        ixCoord2d p1(coord(gen), coord(gen)), p2(coord(gen), coord(gen));
        ixVec2d d1(s1 * std::cos(a1), s1 * std::sin(a1)), d2(s2 * std::cos(a2), s2 * std::sin(a2));
        // q on one of the lines, well away from the crossing.
        const bool onFirst = coin(gen);
        ixCoord2d x;
        ASSERT_EQ(1, LnLnIntersect(p1, d1, p2, d2, &x, nullptr, nullptr));
        const ixVec2d& dq = onFirst ? d1 : d2;
        double t = param(gen);
        t = t < 0 ? t - 1 : t + 1;
        ixCoord2d q(x.x + t * dq.x / std::hypot(dq.x, dq.y),
                    x.y + t * dq.y / std::hypot(dq.x, dq.y));
        ixCoord2d centre;
        double radius = 0;
        ASSERT_EQ(1, CirTangentToTwoLinesThruPt(p1, d1, p2, d2, q, &centre, &radius));
        const double tol = 1e-8 * (radius + std::fabs(x.x) + std::fabs(x.y) + std::fabs(t));
        ASSERT_GT(radius, 0.0);
        ASSERT_NEAR(radius, Dist(centre, q), tol);
        ASSERT_NEAR(radius, DistToLine(centre, p1, d1), tol);
        ASSERT_NEAR(radius, DistToLine(centre, p2, d2), tol);
        // It touches q's line at q: the radius to q is normal to that line.
        const ixVec2d toQ(centre.x - q.x, centre.y - q.y);
        ASSERT_NEAR(0.0, (toQ.x * dq.x + toQ.y * dq.y) / std::hypot(dq.x, dq.y), tol);
    }
}

// The radius is A·v/(A + v), A and v the distances from q to the foot on the
// other line and to the crossing Y of the normal at q with it, and the centre
// lies rho from q towards Y. Seeded lines and points hash to golden bits,
// recorded when the construction was checked step by step: A·(v/(A + v)) is
// the same radius with other last bits.
TEST(PlanarCirTangentToTwoLinesThruPt, RandomLinesAndPoints_CentreAndRadiusMatchGoldenBits) {
    std::mt19937 gen(2236);
    std::uint64_t hash = kFnvBasis;
    int checked = 0;
    for (int i = 0; i < 30; ++i) {
        double v[9];
        for (double& x : v) {
            x = Draw(gen, -100, 100);
        }
        const std::uint32_t coins = gen();
        ixCoord2d p1(v[0], v[1]), p2(v[2], v[3]);
        ixVec2d d1(v[4] / 2, v[5] / 2), d2(v[6] / 2, v[7] / 2);
        const double l1 = std::sqrt(d1.x * d1.x + d1.y * d1.y);
        const double l2 = std::sqrt(d2.x * d2.x + d2.y * d2.y);
        const double sine = (d1.x * d2.y - d1.y * d2.x) / (l1 * l2);
        const double cosine = (d1.x * d2.x + d1.y * d2.y) / (l1 * l2);
        if (std::fabs(sine) < 0.05 || std::fabs(cosine) < 0.12) {
            continue; // nearly parallel or nearly perpendicular lines
        }
        const bool onFirst = (coins & 1u) != 0;
        ixCoord2d x;
        ASSERT_EQ(1, LnLnIntersect(p1, d1, p2, d2, &x, nullptr, nullptr));
        const ixVec2d& dq = onFirst ? d1 : d2;
        const double lq = onFirst ? l1 : l2;
        const double t = ((coins & 2u) != 0 ? 1 : -1) * (1 + std::fabs(v[8]) * 0.99);
        ixCoord2d q(x.x + t * dq.x / lq, x.y + t * dq.y / lq);

        ixCoord2d centre = kSentinelPt;
        double radius = kSentinel;
        ASSERT_EQ(1, CirTangentToTwoLinesThruPt(p1, d1, p2, d2, q, &centre, &radius))
            << "iteration " << i;
        hash = Fnv1a(radius, Fnv1a(centre, hash));
        ++checked;
    }
    EXPECT_GT(checked, 15);
    EXPECT_EQ(0x4b6faabbe9757089ull, hash);
}

} // namespace
