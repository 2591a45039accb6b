// Unit tests of the planar double tuples: ixTuple2d, ixVec2d, ixCoord2d.
//
// The algebra they share with the spatial tuples is checked here on the
// boundaries of each tolerance (strict versus inclusive), where a copy of the
// spatial code with a wrong constant or sense would fail; what is planar only
// (integer interop, Perp, SignZCross, the 3x3 products, the conversions to
// and from space) is checked in full.
#include <korvel/mtx3d.h>
#include <korvel/mtx4d.h>
#include <korvel/vec2d.h>
#include <korvel/vec3d.h>

#include "case_name.h"
#include "golden_inputs.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPi = 3.141592653589793;

std::uint64_t Bits(double d) {
    std::uint64_t u = 0;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

// Bit-for-bit comparison: tells -0 from +0.
::testing::AssertionResult SameBits(const ixTuple2d& t, double x, double y) {
    if (Bits(t.x) == Bits(x) && Bits(t.y) == Bits(y)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << t.x << ", " << t.y << "), want (" << x << ", " << y << ") bit for bit";
}

// Nine distinct elements, column 2 far from (0, 0, 1), so that reading a wrong
// element or the homogeneous column shows up in a product.
constexpr double kDistinct[9] = {2,  3,  5,  //
                                 7,  11, 13, //
                                 17, 19, 23};

struct TupleProbe : ixTuple2d {
    using ixTuple2d::Add;
    using ixTuple2d::AddToSelf;
    using ixTuple2d::Div;
    using ixTuple2d::DivSelf;
    using ixTuple2d::ixTuple2d;
    using ixTuple2d::Mul;
    using ixTuple2d::Scale;
    using ixTuple2d::ScaleSelf;
    using ixTuple2d::Sub;
    using ixTuple2d::SubFromSelf;
};

// ---------------------------------------------------------------------------
// ixTuple2d
// ---------------------------------------------------------------------------

TEST(Tuple2d, AssignFromIntegerRecords_ConvertsExactly) {
    ixTuple2d t;
    const tagPOINT point{-5, 7};
    EXPECT_EQ(&t, &(t = point));
    EXPECT_TRUE(SameBits(t, -5.0, 7.0));
    const tagSIZE size{INT32_MIN, INT32_MAX};
    t = size;
    EXPECT_TRUE(SameBits(t, -2147483648.0, 2147483647.0));
    t = CPoint(3, -4); // the class library's wrappers are records too
    EXPECT_TRUE(SameBits(t, 3.0, -4.0));
}

struct TruncateCase {
    const char* name;
    double value;
    LONG expected;
};

void PrintTo(const TruncateCase& c, std::ostream* os) {
    *os << c.name;
}

const TruncateCase kTruncateCases[] = {
    {"PositiveFractionTowardZero", 2.9, 2},
    {"NegativeFractionTowardZero", -2.9, -2},
    {"MinusHalfIsZero", -0.5, 0},
    {"Whole", 123456.0, 123456},
    {"LargestInRange", 2147483647.9, INT32_MAX},
    {"SmallestInRange", -2147483648.9, INT32_MIN},
    // Outside the range the hardware conversion's indefinite value.
    {"AboveRange", 2147483648.0, INT32_MIN},
    {"BelowRange", -2147483649.0, INT32_MIN},
    {"NaN", kNaN, INT32_MIN},
};

class Tuple2dTruncate : public ::testing::TestWithParam<TruncateCase> {};

TEST_P(Tuple2dTruncate, ToCPointAndCSize_TruncateEachComponentTowardZero) {
    const TruncateCase& c = GetParam();
    ixTuple2d t(c.value, -1.5);
    const CPoint p = t;
    EXPECT_EQ(c.expected, p.x);
    EXPECT_EQ(-1, p.y);
    ixTuple2d u(7.99, c.value);
    const CSize s = u;
    EXPECT_EQ(7, s.cx);
    EXPECT_EQ(c.expected, s.cy);
}

INSTANTIATE_TEST_SUITE_P(Tuple2d, Tuple2dTruncate, ::testing::ValuesIn(kTruncateCases),
                         CaseName<TruncateCase>);

TEST(Tuple2d, EqualityAndTolerances_SensesAtTheBoundary) {
    EXPECT_EQ(1, ixTuple2d(1, 2) == ixTuple2d(1, 2));
    EXPECT_EQ(0, ixTuple2d(1, 2) == ixTuple2d(1, std::nextafter(2.0, 3.0)));
    const ixTuple2d n(kNaN, 0);
    EXPECT_EQ(0, n == n);

    // Inclusive: a difference equal to tol passes, one ulp more fails.
    EXPECT_EQ(1, ixTuple2d(0, 0).IsEqualWithinTol(ixTuple2d(0.5, 0), 0.5));
    EXPECT_EQ(0, ixTuple2d(0, 0).IsEqualWithinTol(ixTuple2d(0.5, 0), std::nextafter(0.5, 0.0)));
    EXPECT_EQ(1, ixTuple2d(1, 2).IsEqualWithinTol(ixTuple2d(1, 2.25), 0.25));
    EXPECT_EQ(0, ixTuple2d(1, 2).IsEqualWithinTol(ixTuple2d(1, 2.25), std::nextafter(0.25, 0.0)));
    EXPECT_EQ(0, n.IsEqualWithinTol(n, 1e300));

    EXPECT_EQ(1, ixTuple2d(0.5, -0.5).IsNullWithinTol(0.5f));
    EXPECT_EQ(0, ixTuple2d(0, std::nextafter(0.5, 1.0)).IsNullWithinTol(0.5f));
    // The float tolerance is widened, not the component narrowed.
    const double tenth = static_cast<double>(0.1f);
    EXPECT_EQ(1, ixTuple2d(tenth, 0).IsNullWithinTol(0.1f));
    EXPECT_EQ(0, ixTuple2d(std::nextafter(tenth, 1.0), 0).IsNullWithinTol(0.1f));
    // A NaN component is never within any tolerance, in either position.
    EXPECT_EQ(0, ixTuple2d(kNaN, 0).IsNullWithinTol(1e30f));
    EXPECT_EQ(0, ixTuple2d(0, kNaN).IsNullWithinTol(1e30f));
}

struct ColinearCase {
    const char* name;
    ixTuple2d a;
    ixTuple2d b;
    double tol;
    long expected;
};

void PrintTo(const ColinearCase& c, std::ostream* os) {
    *os << c.name;
}

const ColinearCase kColinearCases[] = {
    {"SameDirection", {1, 1}, {3, 3}, 1e-6, 1},
    {"OppositeDirections", {1, 1}, {-3, -3}, 1e-6, -1},
    {"Perpendicular", {1, 0}, {0, 2}, 1e-6, 0},
    {"ZeroTupleIsNeither", {1, 0}, {0, 0}, 1.0, 0},
    // c is exactly 1 and -1 here: the strict test fails at tol 0.
    {"ExactlyParallelTolZero", {2, 0}, {5, 0}, 0.0, 0},
    {"ExactlyOppositeTolZero", {2, 0}, {-5, 0}, 0.0, 0},
    // c = 0.6: |1 - c| = 0.4, |-1 - c| = 1.6; a wide tolerance takes +1 first.
    {"WideToleranceTakesSameDirectionFirst", {1, 0}, {3, 4}, 2.0, 1},
};

class Tuple2dColinear : public ::testing::TestWithParam<ColinearCase> {};

TEST_P(Tuple2dColinear, IsColinear_StrictCosineDeviationFromPlusOrMinusOne) {
    const ColinearCase& c = GetParam();
    EXPECT_EQ(c.expected, c.a.IsColinear(c.b, c.tol));
}

INSTANTIATE_TEST_SUITE_P(Tuple2d, Tuple2dColinear, ::testing::ValuesIn(kColinearCases),
                         CaseName<ColinearCase>);

TEST(Tuple2d, IsColinear_DividesByTheProductOfTheTwoLengths) {
    // (1, 1) against itself: |a| |b| = sqrt(2) * sqrt(2) rounds to
    // 2.0000000000000004, so c = 2 / that is 1 - 2^-52 and |1 - c| is 2^-52.
    // The strict test then fails at tol 2^-52 and passes one ulp above it.
    // (The root of the product, sqrt(4), would be exactly 2 and give c = 1.)
    const double length = std::sqrt(1.0 * 1.0 + 1.0 * 1.0);
    const double lengths = length * length;
    ASSERT_NE(2.0, lengths);
    const double c = 2.0 / lengths;
    const double deviation = std::fabs(1.0 - c);
    ASSERT_EQ(0x1p-52, deviation);

    const ixTuple2d a(1, 1);
    EXPECT_EQ(0L, a.IsColinear(a, deviation));
    EXPECT_EQ(1L, a.IsColinear(a, std::nextafter(deviation, 1.0)));
    // The opposite tuple has c = -(1 - 2^-52): the same boundary for -1.
    const ixTuple2d minus(-1, -1);
    EXPECT_EQ(0L, a.IsColinear(minus, deviation));
    EXPECT_EQ(-1L, a.IsColinear(minus, std::nextafter(deviation, 1.0)));
}

TEST(Tuple2d, CleanToTol_StrictlyBelowTolBecomesPositiveZero) {
    ixTuple2d t(0.5, -0.4);
    t.CleanToTol(0.5);
    EXPECT_TRUE(SameBits(t, 0.5, 0.0));
    ixTuple2d u(-1e-9, 3);
    u.CleanToTol(1e-6);
    EXPECT_TRUE(SameBits(u, 0.0, 3.0));
}

TEST(Tuple2d, ProtectedBlocks_ArithmeticMulAndTranslationRow) {
    TupleProbe a(6, -9);
    EXPECT_TRUE(SameBits(a.Add(ixTuple2d(1, 2)), 7.0, -7.0));
    EXPECT_TRUE(SameBits(a.Sub(ixTuple2d(1, 2)), 5.0, -11.0));
    EXPECT_TRUE(SameBits(a.Scale(0.5), 3.0, -4.5));
    // A true division: 1/3 as a reciprocal product would round differently.
    TupleProbe one(1, 1);
    EXPECT_TRUE(SameBits(one.Div(3), 1.0 / 3.0, 1.0 / 3.0));
    EXPECT_TRUE(SameBits(TupleProbe(0.1, 0.7).Div(0.7), 0.1 / 0.7, 0.7 / 0.7));

    TupleProbe b(1, 1);
    b.AddToSelf(ixTuple2d(1, 2));
    b.SubFromSelf(ixTuple2d(0.5, 0.5));
    b.ScaleSelf(4);
    b.DivSelf(2);
    EXPECT_TRUE(SameBits(b, 3.0, 5.0));

    const ixMtx3d m(kDistinct);
    double rx = 0, ry = 0;
    const double* row2 = TupleProbe(1, 10).Mul(m, rx, ry);
    EXPECT_EQ(2.0 + 10 * 7.0, rx);
    EXPECT_EQ(3.0 + 10 * 11.0, ry);
    EXPECT_EQ(m[2], row2);
}

// ---------------------------------------------------------------------------
// ixVec2d
// ---------------------------------------------------------------------------

TEST(Vec2d, DotSignZCrossAndPerp_PlanarFormulas) {
    ixVec2d a(3, 4);
    ixVec2d b(-2, 5);
    EXPECT_EQ(3.0 * -2 + 4.0 * 5, a.Dot(b));
    EXPECT_EQ(3.0 * 5 - 4.0 * -2, a.SignZCross(b));
    EXPECT_TRUE(SameBits(b, -2.0, 5.0)); // only read

    ixVec2d ex(1, 0), ey(0, 1), down(0, -1);
    EXPECT_EQ(1.0, ex.SignZCross(ey));
    EXPECT_EQ(-1.0, ex.SignZCross(down));

    EXPECT_TRUE(SameBits(a.Perp(), -4.0, 3.0));
    EXPECT_TRUE(SameBits(a, 3.0, 4.0));
    a.PerpSelf();
    EXPECT_TRUE(SameBits(a, -4.0, 3.0));
    // A quarter turn counter-clockwise: the perpendicular lies to the left.
    ixVec2d w(2, 7);
    ixVec2d left = w.Perp();
    EXPECT_GT(w.SignZCross(left), 0.0);
    EXPECT_EQ(0.0, w.Dot(left));
}

TEST(Vec2d, Normalize_ScalesByReciprocalOrLeavesShortVector) {
    ixVec2d v(3, 4);
    EXPECT_EQ(5.0, v.NormalizeSelf());
    EXPECT_TRUE(SameBits(v, 3 * (1.0 / 5), 4 * (1.0 / 5)));

    ixVec2d shortVec(1e-7, 0);
    EXPECT_TRUE(SameBits(shortVec.Normalize(), 1e-7, 0.0));
    EXPECT_EQ(0.0, shortVec.NormalizeSelf());
    EXPECT_TRUE(SameBits(shortVec, 1e-7, 0.0));

    // The threshold is strict: a length of exactly 1e-6 is normalised.
    ixVec2d edge(1e-6, 0);
    EXPECT_EQ(1e-6, edge.NormalizeSelf());
    EXPECT_EQ(1e-6 * (1.0 / 1e-6), edge.x);

    // Multiplied by the reciprocal, not divided: for (0.3, 2.4) the two
    // round differently in x.
    ixVec2d r(0.3, 2.4);
    const double length = r.Length();
    ASSERT_NE(0.3 / length, 0.3 * (1.0 / length));
    EXPECT_EQ(0.3 * (1.0 / length), r.Normalize().x);
}

TEST(Vec2d, AngleAndCosine_GuardedByLengthProductAndClamped) {
    const ixVec2d ex(1, 0);
    EXPECT_DOUBLE_EQ(kPi / 2, ex.AngleBetween(ixVec2d(0, 3)));
    EXPECT_DOUBLE_EQ(kPi, ex.AngleBetween(ixVec2d(-2, 0)));
    EXPECT_EQ(0.0, ex.AngleBetween(ixVec2d(0, 0)));
    EXPECT_EQ(0.0, ex.CosineAngleBetween(ixVec2d(0, 0)));
    // Lengths whose product is exactly 1e-12 are not degenerate (strict).
    const ixVec2d a(1e-6, 0), b(0, 1e-6);
    EXPECT_EQ(0.0, a.CosineAngleBetween(ixVec2d(1e-6, 0)) - 1.0);
    EXPECT_DOUBLE_EQ(kPi / 2, a.AngleBetween(b));
    const ixVec2d tiny(1e-7, 0);
    EXPECT_EQ(0.0, tiny.CosineAngleBetween(ixVec2d(1e-6, 0)));

    // A cosine that rounds above 1 is clamped: the angle is 0, not NaN.
    const ixVec2d u(0.1, 0.2);
    const double c = u.CosineAngleBetween(u);
    if (c > 1.0) {
        EXPECT_EQ(0.0, u.AngleBetween(u));
    }
    std::mt19937 gen(20261222);
    std::uniform_real_distribution<double> d(-100, 100);
    for (int i = 0; i < 1000; ++i) {
        const ixVec2d v(d(gen), d(gen));
        const double angle = v.AngleBetween(ixVec2d(v) * 3);
        ASSERT_FALSE(std::isnan(angle));
        ASSERT_LT(angle, 1e-7);
    }
}

using golden::Draw;
using golden::Fnv1a;

// The angle from a and b directly, atan2(|a x b|, a . b) in long double and
// rounded once: not the acos of a cosine, and accurate near 0 and pi where
// that loses digits.
double ReferenceAngle(const double a[2], const double b[2]) {
    using L = long double;
    const L cross = L(a[0]) * b[1] - L(a[1]) * b[0];
    const L dot = L(a[0]) * b[0] + L(a[1]) * b[1];
    return static_cast<double>(std::atan2(std::fabs(cross), dot));
}

// c = (u . v) / (|v| |u|): one division by the product. Dividing by each
// length in turn rounds twice and differs in the last bit for many of these
// pairs. The cosines hash to golden bits, recorded when each was checked
// against that quotient. The angles hash to golden bits of their own,
// recorded after each was checked to lie within an ulp of the acos of its
// clamped cosine taken in long double, and within the bound below of the
// reference angle; they come from acos, so they hold only with the
// deterministic transcendental functions.
TEST(Vec2d, AngleAndCosine_RandomVectorsDivideDotByOneProductOfLengths) {
    std::mt19937 gen(4242);
    std::uint64_t hash = 0xcbf29ce484222325ull;
    std::uint64_t angle_hash = 0xcbf29ce484222325ull;
    int differs_from_two_divisions = 0;
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE("iteration " + std::to_string(i));
        double r[4];
        for (double& x : r) {
            x = Draw(gen, -10, 10);
        }
        ixVec2d u(r[0], r[1]);
        const ixVec2d v(r[2], r[3]);
        const double c = u.CosineAngleBetween(v);
        hash = Fnv1a(c, hash);
        const double lu = std::sqrt(r[0] * r[0] + r[1] * r[1]);
        const double lv = std::sqrt(r[2] * r[2] + r[3] * r[3]);
        differs_from_two_divisions += (c != (r[0] * r[2] + r[1] * r[3]) / lu / lv);

        // A cosine off by e gives an angle off by about e / sin(angle); the
        // rounded cosine is within 1e-15 of the true one and acos adds an
        // ulp (below 5e-16). The bound allows twice each.
        const double angle = u.AngleBetween(v);
        angle_hash = Fnv1a(angle, angle_hash);
        const double ref = ReferenceAngle(&r[0], &r[2]);
        EXPECT_NEAR(ref, angle, 2e-15 / std::sin(ref) + 1e-15);
    }
    ASSERT_GT(differs_from_two_divisions, 0);
    EXPECT_EQ(0x62d05983769e5d72ull, hash);
#if KORVEL_MATH_SLEEF
    EXPECT_EQ(0x62726d1726e4a782ull, angle_hash);
#endif
}

TEST(Vec2d, IsPerpAndSameDir_StrictTestsOnRawDotAndMagnitudeDifferences) {
    const ixVec2d ex(1, 0), ey(0, 1);
    EXPECT_EQ(0, ex.IsPerp(ey, 0.0));
    EXPECT_EQ(1, ex.IsPerp(ey, 1e-9));
    EXPECT_EQ(0, ixVec2d(2, 0).IsPerp(ixVec2d(0.25, 9), 0.5)); // dot 0.5, strict
    EXPECT_EQ(1, ixVec2d(2, 0).IsPerp(ixVec2d(0.25, 9), std::nextafter(0.5, 1.0)));
    // The magnitude of the dot: a dot of -0.5 is as far from perpendicular.
    EXPECT_EQ(0, ixVec2d(2, 0).IsPerp(ixVec2d(-0.25, 9), 0.5));
    EXPECT_EQ(0, ixVec2d(2, 0).IsPerp(ixVec2d(-0.25, 9), 0.1));
    EXPECT_EQ(1, ixVec2d(2, 0).IsPerp(ixVec2d(-0.25, 9), std::nextafter(0.5, 1.0)));

    ixVec2d up(0, 1);
    EXPECT_EQ(1, up.SameDir(ixVec2d(0, -1), 1e-6)); // opposite unit vectors pass
    EXPECT_EQ(0, up.SameDir(ixVec2d(1, 0), 1e-6));
    ixVec2d diag(0.6, 0.8);
    EXPECT_EQ(1, diag.SameDir(ixVec2d(0.6, 0.8), 1e-6));
    // |x| - |v.x| must be strictly below tol: here it is 0 and tol is 0.
    EXPECT_EQ(0, diag.SameDir(ixVec2d(0.6, 0.8), 0.0));
    // Each magnitude difference on its own: x differs by exactly 0 (fails at
    // tol 0), y is smaller (passes).
    ixVec2d exact(0.6, 0.8);
    EXPECT_EQ(0, exact.SameDir(ixVec2d(0.6, 0.8000001), 0.0));
    ixVec2d swapped(0.8, 0.6);
    EXPECT_EQ(0, swapped.SameDir(ixVec2d(0.8000001, 0.6), 0.0));
    // The dot of 1 - 2e-6 misses the 1e-6 window.
    ixVec2d slightly(1 - 2e-6, 0);
    EXPECT_EQ(0, slightly.SameDir(ixVec2d(1, 0), 1.0));
}

TEST(Vec2d, Mtx4dCompound_ActsAsSpatialVectorAndDropsZ) {
    ixVec2d v(1, 2);
    v *= ixMtx4d(ixVec3d(10, 20, 30));
    EXPECT_TRUE(SameBits(v, 1.0, 2.0));

    double e[16];
    for (int i = 0; i < 16; ++i) {
        e[i] = i + 2.0;
    }
    const ixMtx4d m(e);
    ixVec2d u(1, 10);
    u *= m;
    EXPECT_TRUE(SameBits(u, 1 * 2.0 + 10 * 6.0, 1 * 3.0 + 10 * 7.0));
    // The z = 0 term takes part: an infinite row 2 makes the product NaN.
    e[8] = std::numeric_limits<double>::infinity();
    ixVec2d n(1, 1);
    n *= ixMtx4d(e);
    EXPECT_TRUE(std::isnan(n.x));
}

TEST(Vec2d, ConversionsToAndFromSpace_AddOrDropZ) {
    ixVec2d v(1.5, -2);
    const ixVec3d spatial = v;
    EXPECT_EQ(1, spatial == ixTuple3d(1.5, -2, 0));
    ixVec3d back3(4, 5, 6);
    const ixVec2d planar = back3;
    EXPECT_TRUE(SameBits(planar, 4.0, 5.0));
}

// ---------------------------------------------------------------------------
// ixCoord2d
// ---------------------------------------------------------------------------

TEST(Coord2d, DistanceAlongDirection_NormalisesLongDirectionsOnly) {
    EXPECT_TRUE(SameBits(ixCoord2d(2, ixVec2d(0, 10)), 0.0, 2.0));
    EXPECT_TRUE(SameBits(ixCoord2d(-5, ixVec2d(3, 4)), 3 * (1.0 / 5) * -5, 4 * (1.0 / 5) * -5));
    EXPECT_TRUE(SameBits(ixCoord2d(2, ixVec2d(1e-7, 0)), 2e-7, 0.0));
}

// The exact integer products are tested with the float twin in
// twin_tuples_test.cpp. Terms are summed in row order, then the translation:
// (1e16 + 3) - 2 and 1e16 + (3 - 2) round differently.
TEST(Coord2d, Mtx3dProduct_SumsTermsInRowOrderThenTranslation) {
    const double e[9] = {1, 0, 0, 1, 0, 0, -2, 0, 1};
    ixCoord2d r(1e16, 3.0);
    EXPECT_EQ(1.0000000000000002e16, (r * ixMtx3d(e)).x);
}

TEST(Coord2d, Mtx4dCompound_ActsAsSpatialPointAndDropsZ) {
    ixCoord2d p(1, 2);
    p *= ixMtx4d(ixVec3d(10, 20, 30));
    EXPECT_TRUE(SameBits(p, 11.0, 22.0));

    ixMtx4d turn(ixCoord3d(0, 0, 0), ixVec3d(0, 0, 1), kPi / 2);
    ixCoord2d q(1, 0);
    q *= turn;
    EXPECT_NEAR(0.0, q.x, 1e-15);
    EXPECT_NEAR(1.0, q.y, 1e-15);
}

TEST(Coord2d, Mtx4dCompound_TheZeroZTermTakesPart) {
    // An infinite row 2 makes the z = 0 term 0 * inf, a NaN, in both sums.
    double e[16];
    for (int i = 0; i < 16; ++i) {
        e[i] = i + 2.0;
    }
    e[8] = std::numeric_limits<double>::infinity();
    e[9] = -std::numeric_limits<double>::infinity();
    ixCoord2d n(1, 1);
    n *= ixMtx4d(e);
    EXPECT_TRUE(std::isnan(n.x));
    EXPECT_TRUE(std::isnan(n.y));

    // Sign of zero: for (0, 0) against negative columns 0 and 1 the first two
    // terms are -0, the z term 0 * 1 is +0 and the translation is -0. In row
    // order (-0 + -0) + +0 is +0, and +0 + -0 stays +0.
    const double z[16] = {-1,   -1,   0, 0, //
                          -1,   -1,   0, 0, //
                          1,    1,    1, 0, //
                          -0.0, -0.0, 0, 1};
    double x = 0.0 * -1.0;
    x = x + 0.0 * -1.0;
    x = x + 0.0 * 1.0;
    x = x + -0.0;
    ASSERT_EQ(Bits(0.0), Bits(x));
    ixCoord2d o(0, 0);
    o *= ixMtx4d(z);
    EXPECT_TRUE(SameBits(o, x, x));
}

struct MulNormalizeCase {
    const char* name;
    double column2[3]; // m02, m12, m22
    ixCoord2d point;
    double divisor; // 0: returned undivided
};

void PrintTo(const MulNormalizeCase& c, std::ostream* os) {
    *os << c.name;
}

const MulNormalizeCase kMulNormalizeCases[] = {
    {"WEqualsFourDivides", {0, 0, 4}, {1, 2}, 4},
    {"WFromColumn2Terms", {1, 2, 0}, {1, 2}, 5},
    {"WZeroUndivided", {0, 0, 0}, {1, 2}, 0},
    {"WJustBelowThresholdUndivided", {0, 0, 9.99e-7}, {1, 2}, 0},
    {"WAtThresholdDivides", {0, 0, 1e-6}, {1, 2}, 1e-6},
    {"NegativeWDivides", {0, 0, -2}, {1, 2}, -2},
};

class Coord2dMulNormalize : public ::testing::TestWithParam<MulNormalizeCase> {};

TEST_P(Coord2dMulNormalize, MulNormalize_DividesByWUnlessBelowThreshold) {
    const MulNormalizeCase& c = GetParam();
    const double e[9] = {1, 0, c.column2[0], 0, 1, c.column2[1], 10, 20, c.column2[2]};
    ixCoord2d p = c.point;
    const ixCoord2d product(p.x + 10, p.y + 20);
    const ixCoord2d got = p.MulNormalize(ixMtx3d(e));
    if (c.divisor == 0.0) {
        EXPECT_TRUE(SameBits(got, product.x, product.y));
    } else {
        EXPECT_TRUE(SameBits(got, product.x / c.divisor, product.y / c.divisor));
    }
}

INSTANTIATE_TEST_SUITE_P(Coord2d, Coord2dMulNormalize, ::testing::ValuesIn(kMulNormalizeCases),
                         CaseName<MulNormalizeCase>);

TEST(Coord2d, MulNormalize_SumsWFromXTermToM22) {
    // For (2, 4) the three terms of w are 1, 2^-53 and -2^-53. Left to
    // right, 1 + 2^-53 ties back to 1 and subtracting 2^-53 gives
    // 1 - 2^-53 exactly; either other order gives 1.
    const double m02 = 0.5, m12 = 0x1p-55, m22 = -0x1p-53;
    const double e[9] = {1, 0, m02, 0, 1, m12, 1, 0, m22};
    ixCoord2d p(2, 4);
    double w = 2 * m02;
    w = w + 4 * m12;
    w = w + m22;
    ASSERT_EQ(1 - 0x1p-53, w);
    ASSERT_NE(w, m22 + 4 * m12 + 2 * m02);
    // The point product is (2 + 1, 4); both components are divided by w.
    ASSERT_NE(3.0, 3.0 / w);
    EXPECT_TRUE(SameBits(p.MulNormalize(ixMtx3d(e)), 3.0 / w, 4.0 / w));
}

TEST(Coord2d, ConversionsToAndFromSpace_AddOrDropZ) {
    ixCoord2d p(-1, 2.5);
    const ixCoord3d spatial = p;
    EXPECT_EQ(1, spatial == ixTuple3d(-1, 2.5, 0));
    ixCoord3d q(7, 8, 9);
    const ixCoord2d planar = q;
    EXPECT_TRUE(SameBits(planar, 7.0, 8.0));
}

TEST(Coord2dProperty, RandomPoints_PlanarAndPromotedSpatialProductsAgree) {
    std::mt19937 gen(7031);
    std::uniform_real_distribution<double> d(-50, 50);
    for (int i = 0; i < 500; ++i) {
        double e[9];
        for (double& v : e) {
            v = d(gen);
        }
        const ixMtx3d m(e);
        const ixMtx4d m4 = m.Promote4D();
        ixCoord2d p(d(gen), d(gen));
        ixCoord2d viaSpace = p;
        viaSpace *= m4;
        const ixCoord2d planar = p * m;
        // (x, y, 0) adds a zero term to each sum, which cannot change a
        // non-zero value.
        ASSERT_EQ(planar.x, viaSpace.x);
        ASSERT_EQ(planar.y, viaSpace.y);
        ixVec2d v(d(gen), d(gen));
        ixVec2d vViaSpace = v;
        vViaSpace *= m4;
        ASSERT_EQ((v * m).x, vViaSpace.x);
        ASSERT_EQ((v * m).y, vViaSpace.y);
    }
}

} // namespace
