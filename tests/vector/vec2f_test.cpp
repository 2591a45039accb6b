// Unit tests of the single-precision planar tuples: ixTuple2f, ixVec2f,
// ixCoord2f.
//
// As for the spatial single-precision tuples, the cases are chosen where
// single- and double-precision evaluation of a step disagree; each test first
// asserts the disagreement, then compares the result bit for bit, so a step
// run in the wrong precision or order fails. Hexadecimal float literals give
// the exact values.
#include <korvel/mtx3d.h>
#include <korvel/vec2f.h>

#include "case_name.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

std::uint32_t Bits(float f) {
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

std::string Show(const ixTuple2f& t) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%a, %a)", static_cast<double>(t.x), static_cast<double>(t.y));
    return buf;
}

// Bit-for-bit comparison: tells -0 from +0 and one float ulp from another.
::testing::AssertionResult SameBits(const ixTuple2f& t, float x, float y) {
    if (Bits(t.x) == Bits(x) && Bits(t.y) == Bits(y)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << Show(t) << ", want " << Show(ixTuple2f(x, y));
}

// Exposes the exported protected building blocks of the tuple.
struct TupleProbe : ixTuple2f {
    using ixTuple2f::Add;
    using ixTuple2f::AddToSelf;
    using ixTuple2f::Div;
    using ixTuple2f::DivSelf;
    using ixTuple2f::ixTuple2f;
    using ixTuple2f::Mul;
    using ixTuple2f::Scale;
    using ixTuple2f::ScaleSelf;
    using ixTuple2f::Sub;
    using ixTuple2f::SubFromSelf;
};

// Every element differs and column 2 is not affine, so that reading a wrong
// element or column 2 shows up in a product.
constexpr double kDistinct[9] = {2,  3,  5,  //
                                 7,  11, 13, //
                                 17, 19, 23};

constexpr float kUlp1 = 0x1p-23f;    // one float ulp at 1
constexpr float kHalfUlp = 0x1p-24f; // half of it: 1 + kHalfUlp ties to 1 in float

// ---------------------------------------------------------------------------
// ixTuple2f
// ---------------------------------------------------------------------------

TEST(Tuple2f, OperatorEq_ExactPerComponentAndNaNNeverEqual) {
    const ixTuple2f a(1, 2);
    EXPECT_EQ(1, a == ixTuple2f(1, 2));
    EXPECT_EQ(0, a == ixTuple2f(std::nextafter(1.0f, 2.0f), 2));
    EXPECT_EQ(0, a == ixTuple2f(1, std::nextafter(2.0f, 3.0f)));
    EXPECT_EQ(1, ixTuple2f(0, 0) == ixTuple2f(-0.0f, -0.0f));
    const ixTuple2f n(kNaN, 1);
    EXPECT_EQ(0, n == n);
}

struct WithinTolCase {
    const char* name;
    ixTuple2f a;
    ixTuple2f b;
    float tol;
    int expected;
};

void PrintTo(const WithinTolCase& c, std::ostream* os) {
    *os << c.name;
}

const WithinTolCase kWithinTolCases[] = {
    {"XDiffEqualsTol", {0, 0}, {0.5f, 0}, 0.5f, 1},
    {"XDiffAboveTol", {0, 0}, {0.5f, 0}, std::nextafter(0.5f, 0.0f), 0},
    {"YDiffEqualsTol", {1, 2}, {1, 1.75f}, 0.25f, 1},
    {"YDiffAboveTol", {1, 2}, {1, 1.75f}, std::nextafter(0.25f, 0.0f), 0},
    {"NaNComponent", {kNaN, 0}, {kNaN, 0}, 1e30f, 0},
    // The exact difference 1 + 2^-23 + 2^-26 exceeds the tolerance 1 + 2^-23,
    // but the float difference rounds down onto it and passes.
    {"FloatDifferenceRoundsOntoTol", {0, 1 + kUlp1}, {0, -0x1p-26f}, 1 + kUlp1, 1},
    {"FloatDifferenceRoundsOntoTolInX", {1 + kUlp1, 0}, {-0x1p-26f, 0}, 1 + kUlp1, 1},
};

class Tuple2fWithinTol : public ::testing::TestWithParam<WithinTolCase> {};

TEST_P(Tuple2fWithinTol, IsEqualWithinTol_FloatDifferenceInclusive) {
    const WithinTolCase& c = GetParam();
    EXPECT_EQ(c.expected, c.a.IsEqualWithinTol(c.b, c.tol));
    EXPECT_EQ(c.expected, c.b.IsEqualWithinTol(c.a, c.tol));
}

INSTANTIATE_TEST_SUITE_P(Tuple2f, Tuple2fWithinTol, ::testing::ValuesIn(kWithinTolCases),
                         CaseName<WithinTolCase>);

TEST(Tuple2f, IsNullWithinTolAndCleanToTol_InclusiveAndStrictSenses) {
    // The double difference of the table cases above is beyond the tolerance.
    ASSERT_GT(1.0 + 0x1p-23 + 0x1p-26, static_cast<double>(1 + kUlp1));

    EXPECT_EQ(1, ixTuple2f(0.25f, -0.25f).IsNullWithinTol(0.25f));
    EXPECT_EQ(0, ixTuple2f(0, std::nextafter(0.25f, 1.0f)).IsNullWithinTol(0.25f));
    EXPECT_EQ(0, ixTuple2f(kNaN, 0).IsNullWithinTol(1e30f));

    ixTuple2f t(0.5f, -0.4f);
    t.CleanToTol(0.5f);
    EXPECT_TRUE(SameBits(t, 0.5f, 0.0f));
    ixTuple2f u(-std::nextafter(0.5f, 0.0f), -0.0f);
    u.CleanToTol(0.5f);
    EXPECT_TRUE(SameBits(u, 0.0f, 0.0f));
    ixTuple2f z(-0.0f, 1e-30f);
    z.CleanToTol(0.0f);
    EXPECT_TRUE(SameBits(z, -0.0f, 1e-30f)) << "zero tolerance clears nothing";
}

struct ColinearCase {
    const char* name;
    ixTuple2f a;
    ixTuple2f b;
    float tol;
    long expected;
};

void PrintTo(const ColinearCase& c, std::ostream* os) {
    *os << c.name;
}

const ColinearCase kColinearCases[] = {
    {"SameDirection", {1, 0}, {2, 0}, 1e-6f, 1},
    {"OppositeDiagonal", {1, 1}, {-3, -3}, 1e-6f, -1},
    {"Perpendicular", {1, 0}, {0, 1}, 1e-6f, 0},
    {"ZeroArgumentIsNaNCosine", {1, 0}, {0, 0}, 1e-6f, 0},
    {"ParallelZeroTolIsStrict", {1, 0}, {2, 0}, 0.0f, 0},
    // The float cosine of (1, 1) with itself is 1 + 2^-23, outside 1e-7f of 1;
    // in double it is 1 - 2^-52, well inside.
    {"CosineFormedInFloat", {1, 1}, {1, 1}, 1e-7f, 0},
    // c = 1e-10f: 1 - c is 0.9999999999 in double (below tol 1, so 1) but
    // rounds to 1 in float (not below, and nor is |-1 - c|, so 0).
    {"DeviationFromOneInDouble", {1, 0}, {1e-10f, 1}, 1.0f, 1},
    {"DeviationFromMinusOneInDouble", {1, 0}, {-1e-10f, 1}, 1.0f, -1},
};

class Tuple2fColinear : public ::testing::TestWithParam<ColinearCase> {};

TEST_P(Tuple2fColinear, IsColinear_FloatCosineTestedInDouble) {
    const ColinearCase& c = GetParam();
    EXPECT_EQ(c.expected, c.a.IsColinear(c.b, c.tol));
}

INSTANTIATE_TEST_SUITE_P(Tuple2f, Tuple2fColinear, ::testing::ValuesIn(kColinearCases),
                         CaseName<ColinearCase>);

TEST(Tuple2f, ColinearCases_FloatAndDoubleEvaluationDisagree) {
    const float root2 = std::sqrt(2.0f);
    ASSERT_EQ(1 + kUlp1, 2.0f / (root2 * root2));
    ASSERT_LT(std::fabs(1.0 - 2.0 / (std::sqrt(2.0) * std::sqrt(2.0))), 1e-7);
    ASSERT_EQ(1.0f, 1.0f - 1e-10f);
}

TEST(Tuple2f, IsColinear_DotProductSummedInFloat) {
    // The cosine of a = (1.5, -0.1) and b = (1.8, -0.6), each step in float;
    // with the dot product summed in double the float cosine differs.
    const ixTuple2f a(1.5f, -0.1f);
    const ixTuple2f b(1.8f, -0.6f);
    const float dot = a.x * b.x + a.y * b.y;
    const float lengths = std::sqrt(a.x * a.x + a.y * a.y) * std::sqrt(b.x * b.x + b.y * b.y);
    const float c = dot / lengths;
    ASSERT_EQ(0x1.ef6b86p-1f, c);
    const double dot_in_double = static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y;
    ASSERT_NE(c, static_cast<float>(dot_in_double) / lengths);
    ASSERT_NE(c, static_cast<float>(dot_in_double / lengths));

    // With c in [0.5, 1), the deviation d = 1 - c is a float and exact, so
    // tol = d fails (strict) and the next float above d passes. A cosine one
    // float ulp (2^-24) lower fails at both, one ulp higher passes at both.
    ASSERT_GE(c, 0.5f);
    const float d = 1.0f - c;
    ASSERT_EQ(1.0 - static_cast<double>(c), static_cast<double>(d));
    const float above = std::nextafter(d, 1.0f);
    EXPECT_EQ(0L, a.IsColinear(b, d));
    EXPECT_EQ(1L, a.IsColinear(b, above));
    EXPECT_EQ(0L, b.IsColinear(a, d));
    EXPECT_EQ(1L, b.IsColinear(a, above));
}

TEST(Tuple2f, ProtectedBlocks_FloatArithmeticAndTrueDivision) {
    TupleProbe t(5, -3);
    const ixTuple2f u(1, 2);
    EXPECT_TRUE(SameBits(t.Add(u), 6, -1));
    EXPECT_TRUE(SameBits(t.Sub(u), 4, -5));
    EXPECT_TRUE(SameBits(t.Scale(0.5f), 2.5f, -1.5f));
    ASSERT_NE(5.0f / 3.0f, 5.0f * (1.0f / 3.0f));
    EXPECT_TRUE(SameBits(t.Div(3.0f), 5.0f / 3.0f, -1.0f));
    EXPECT_TRUE(SameBits(t, 5, -3)) << "the non-assigning blocks change nothing";

    t.AddToSelf(u);
    EXPECT_TRUE(SameBits(t, 6, -1));
    t.SubFromSelf(u);
    EXPECT_TRUE(SameBits(t, 5, -3));
    t.ScaleSelf(2.0f);
    EXPECT_TRUE(SameBits(t, 10, -6));
    t.set(5, -3);
    t.DivSelf(3.0f);
    EXPECT_TRUE(SameBits(t, 5.0f / 3.0f, -1.0f));
}

TEST(Tuple2f, ProtectedMul_HandsOutUnroundedDoubleSumsAndPointsAtRow2) {
    ixMtx3d m(kDistinct);
    const TupleProbe t(1, 10);
    double rx = 0, ry = 0;
    EXPECT_EQ(t.Mul(m, rx, ry), &m[2][0]);
    EXPECT_EQ(rx, 1 * 2 + 10 * 7);
    EXPECT_EQ(ry, 1 * 3 + 10 * 11);

    // 0.1 * 1 + 0.2 * 1 stays the double sum, not its float rounding.
    const double e[9] = {0.1, 0, 0, 0.2, 1, 0, 0, 0, 1};
    const TupleProbe ones(1, 1);
    ones.Mul(ixMtx3d(e), rx, ry);
    EXPECT_EQ(0.1 + 0.2, rx);
    ASSERT_NE(0.1 + 0.2, static_cast<double>(static_cast<float>(0.1 + 0.2)));
}

// ---------------------------------------------------------------------------
// ixVec2f
// ---------------------------------------------------------------------------

TEST(Vec2f, DotLengthAndLengthSq_InFloat) {
    const ixVec2f a(3, -4);
    EXPECT_EQ(5.0f, a.Length());
    EXPECT_EQ(25.0f, a.LengthSq());
    EXPECT_EQ(-5.0f, a.Dot(ixVec2f(1, 2)));

    // (1 + 2^-23)^2 rounds to 1 + 2^-22 in float and cancels; in double
    // 2^-46 remains.
    const ixVec2f u(1 + kUlp1, 1);
    const ixVec2f v(1 + kUlp1, -(1 + 2 * kUlp1));
    const double d = 1 + 0x1p-23;
    ASSERT_NE(0.0, d * d - (1 + 0x1p-22));
    EXPECT_EQ(Bits(0.0f), Bits(u.Dot(v)));

    // (1 + 2^-23)^2 + 2^-24: 1 + 2^-22 + 2^-24 ties to 1 + 2^-22 in float; the
    // double sum lies above the tie and rounds to 0x1.000006p+0.
    const ixVec2f w(1 + kUlp1, 0x1p-12f);
    ASSERT_EQ(0x1.000006p+0f, static_cast<float>(d * d + 0x1p-24));
    EXPECT_EQ(Bits(0x1.000004p+0f), Bits(w.LengthSq()));
    // The float root of the float sum 1 + y^2 = 0x1.5851ecp+1 (y = 0x1.4ccccep+0) is
    // 0x1.a3df08p+0; the root of the double sum rounds to 0x1.a3df0ap+0.
    const float y = 0x1.4ccccep+0f;
    ASSERT_EQ(0x1.a3df0ap+0f, static_cast<float>(std::sqrt(1.0 + static_cast<double>(y) * y)));
    EXPECT_EQ(Bits(0x1.5851ecp+1f), Bits(ixVec2f(1, y).LengthSq()));
    EXPECT_EQ(Bits(0x1.a3df08p+0f), Bits(ixVec2f(1, y).Length()));
}

struct NormalizeCase {
    const char* name;
    ixVec2f in;
    float returned; // by NormalizeSelf
    ixVec2f out;    // compared bit for bit
};

void PrintTo(const NormalizeCase& c, std::ostream* os) {
    *os << c.name;
}

const float kMicroF = 1e-6f; // 9.99999997e-7: below 1e-6 once widened
const float kMicroFUp = std::nextafter(1e-6f, 1.0f);

const NormalizeCase kNormalizeCases[] = {
    {"ThreeFour", {3, 4}, 5.0f, {0.6f, 0.8f}},
    // 5 * (1/L) is 0x1.6a09e8p-1 in float; 5 / L gives 0x1.6a09e6p-1.
    {"FiveFiveMultipliesByFloatReciprocal",
     {5, -5},
     0x1.c48c6p+2f,
     {0x1.6a09e8p-1f, -0x1.6a09e8p-1f}},
    {"ShortVectorUnchanged", {1e-7f, 0}, 0.0f, {1e-7f, 0}},
    {"FloatMicroIsBelowDoubleThreshold", {0, kMicroF}, 0.0f, {0, kMicroF}},
    {"NextFloatAboveThresholdIsNormalised", {kMicroFUp, 0}, kMicroFUp, {1, 0}},
};

class Vec2fNormalize : public ::testing::TestWithParam<NormalizeCase> {};

TEST_P(Vec2fNormalize, NormalizeAndNormalizeSelf_FloatReciprocalAndDoubleThreshold) {
    const NormalizeCase& c = GetParam();
    ixVec2f source = c.in;
    EXPECT_TRUE(SameBits(source.Normalize(), c.out.x, c.out.y)) << "Normalize";
    EXPECT_TRUE(SameBits(source, c.in.x, c.in.y)) << "Normalize changes nothing";

    ixVec2f v = c.in;
    EXPECT_EQ(Bits(c.returned), Bits(v.NormalizeSelf()));
    EXPECT_TRUE(SameBits(v, c.out.x, c.out.y)) << "NormalizeSelf";
}

INSTANTIATE_TEST_SUITE_P(Vec2f, Vec2fNormalize, ::testing::ValuesIn(kNormalizeCases),
                         CaseName<NormalizeCase>);

TEST(Vec2f, NormalizeCases_FloatAndDoubleEvaluationDisagree) {
    const float length = std::sqrt(50.0f);
    ASSERT_NE(5.0f * (1.0f / length), 5.0f / length);
    ASSERT_NE(5.0f * (1.0f / length), static_cast<float>(5.0 / std::sqrt(50.0)));
    ASSERT_LT(static_cast<double>(kMicroF), 1e-6);
    ASSERT_FALSE(kMicroF < 1e-6f);
}

struct AngleCase {
    const char* name;
    ixVec2f u;
    ixVec2f v;
    float angle;
    float cosine;
};

void PrintTo(const AngleCase& c, std::ostream* os) {
    *os << c.name;
}

const float kPiF = static_cast<float>(std::acos(-1.0));

const AngleCase kAngleCases[] = {
    {"PerpendicularIsFloatHalfPi", {1, 0}, {0, 2}, static_cast<float>(std::acos(0.0)), 0.0f},
    {"OppositeIsFloatPi", {1, 0}, {-1, 0}, kPiF, -1.0f},
    {"ZeroArgument", {1, 0}, {0, 0}, 0.0f, 0.0f},
    // The float cosine of (1, 1) with itself is 1 + 2^-23: clamped for the
    // angle, reported as computed by the cosine.
    {"FloatCosineAboveOneClamped", {1, 1}, {1, 1}, 0.0f, 1 + kUlp1},
    {"FloatCosineBelowMinusOneClamped", {1, 1}, {-1, -1}, kPiF, -1 - kUlp1},
    // 1e-12f is below 1e-12 once widened, though not below the float 1e-12f.
    {"FloatLengthProductBelowDoubleThreshold", {0, 1}, {0, -1e-12f}, 0.0f, 0.0f},
    {"LengthProductAboveThreshold", {0, 1}, {0, -std::nextafter(1e-12f, 1.0f)}, kPiF, -1.0f},
};

class Vec2fAngle : public ::testing::TestWithParam<AngleCase> {};

TEST_P(Vec2fAngle, AngleAndCosine_GuardedInDoubleAndAngleClamped) {
    const AngleCase& c = GetParam();
    EXPECT_EQ(Bits(c.angle), Bits(c.u.AngleBetween(c.v)));
    EXPECT_EQ(Bits(c.cosine), Bits(c.u.CosineAngleBetween(c.v)));
}

INSTANTIATE_TEST_SUITE_P(Vec2f, Vec2fAngle, ::testing::ValuesIn(kAngleCases), CaseName<AngleCase>);

TEST(Vec2f, AngleBetween_FloatQuotientThenAcosInDoubleRoundedToFloat) {
    ASSERT_LT(static_cast<double>(1e-12f), 1e-12);
    ASSERT_GT(static_cast<double>(std::nextafter(1e-12f, 1.0f)), 1e-12);
    // (1, 6) and (19, 1): the float cosine 0x1.ba665p-3 differs from the
    // double one, and so does the angle taken from it. The angle is the acos
    // of that float cosine, which long double rounds to the same float.
    const ixVec2f u(1, 6);
    const ixVec2f v(19, 1);
    const float c = 0x1.ba665p-3f;
    const float angle = 0x1.5a6272p+0f;
    ASSERT_EQ(angle, static_cast<float>(std::acos(static_cast<long double>(c))));
    const long double exact = 25.0L / std::sqrt(362.0L * 37.0L);
    ASSERT_NE(c, static_cast<float>(exact));
    ASSERT_NE(angle, static_cast<float>(std::acos(exact)));
    EXPECT_EQ(Bits(c), Bits(u.CosineAngleBetween(v)));
    EXPECT_EQ(Bits(angle), Bits(u.AngleBetween(v)));
}

TEST(Vec2f, AngleBetween_LengthProductAndQuotientRoundedToFloat) {
    // u = (1.2, 0), v = (0.5, -0.7): the float product of the lengths and the
    // float quotient each give an angle that differs from the one obtained
    // with that step in double. The cosine 0x1.29980cp-1 is the float
    // quotient of the float dot product and the float product of the float
    // lengths, 0x1.084372p+0; it lies within two float ulps of the true
    // 0.58123820027..., and the angle is its acos, which long double rounds
    // to the same float.
    const ixVec2f u(1.2f, 0);
    const ixVec2f v(0.5f, -0.7f);
    const float c = 0x1.29980cp-1f;
    const float angle = 0x1.e6ae16p-1f;
    const float lengths = 0x1.084372p+0f;
    const long double lu = std::sqrt(static_cast<long double>(u.x) * u.x);
    const long double lv =
        std::sqrt(static_cast<long double>(v.x) * v.x + static_cast<long double>(v.y) * v.y);
    const long double dot = static_cast<long double>(u.x) * v.x;
    ASSERT_NEAR(static_cast<double>(dot / (lu * lv)), c, 0x1p-24);
    ASSERT_NEAR(static_cast<double>(lu * lv), lengths, 0x1p-22);
    ASSERT_EQ(angle, static_cast<float>(std::acos(static_cast<long double>(c))));

    // The product of the lengths in double, the quotient then rounded to
    // float or not; the float product with the quotient in double.
    const float fdot = u.x * v.x + u.y * v.y;
    const float flu = std::sqrt(u.x * u.x + u.y * u.y);
    const float flv = std::sqrt(v.x * v.x + v.y * v.y);
    const double lengths_in_double = static_cast<double>(flv) * flu;
    const double quotient_of_double_lengths = static_cast<double>(fdot) / lengths_in_double;
    const float rounded_quotient = static_cast<float>(quotient_of_double_lengths);
    const double quotient_in_double = static_cast<double>(fdot) / static_cast<double>(lengths);
    ASSERT_NE(angle, static_cast<float>(std::acos(static_cast<long double>(rounded_quotient))));
    ASSERT_NE(angle,
              static_cast<float>(std::acos(static_cast<long double>(quotient_of_double_lengths))));
    ASSERT_NE(angle, static_cast<float>(std::acos(static_cast<long double>(quotient_in_double))));

    EXPECT_EQ(Bits(c), Bits(u.CosineAngleBetween(v)));
    EXPECT_EQ(Bits(angle), Bits(u.AngleBetween(v)));
}

TEST(Vec2f, IsPerp_StrictOnMagnitudeOfFloatDot) {
    EXPECT_EQ(0, ixVec2f(1, 0).IsPerp(ixVec2f(0, 1), 0.0f));
    EXPECT_EQ(1, ixVec2f(1, 0).IsPerp(ixVec2f(0, 1), 1e-9f));
    EXPECT_EQ(0, ixVec2f(1, 0).IsPerp(ixVec2f(-0.5f, 1), 0.5f));
    EXPECT_EQ(1, ixVec2f(1, 0).IsPerp(ixVec2f(-0.5f, 1), std::nextafter(0.5f, 1.0f)));
    EXPECT_EQ(0, ixVec2f(kNaN, 0).IsPerp(ixVec2f(0, 1), 1e30f));
    // The float dot product cancels to 0, where 2^-46 would remain in double.
    EXPECT_EQ(1, ixVec2f(1 + kUlp1, 1).IsPerp(ixVec2f(1 + kUlp1, -(1 + 2 * kUlp1)), 1e-20f));
}

struct SameDirCase {
    const char* name;
    ixVec2f u;
    ixVec2f v;
    double tol;
    int expected;
};

void PrintTo(const SameDirCase& c, std::ostream* os) {
    *os << c.name;
}

const SameDirCase kSameDirCases[] = {
    {"Equal", {0.6f, 0.8f}, {0.6f, 0.8f}, 1e-6, 1},
    {"OppositeUnitVectorsPass", {1, 0}, {-1, 0}, 1e-6, 1},
    {"Perpendicular", {0, 1}, {1, 0}, 1e-6, 0},
    {"EqualWithZeroTolFailsComponentStep", {1, 0}, {1, 0}, 0.0, 0},
    {"SelfComponentSmallerByAnyAmount", {1, 0}, {1, 5}, 1e-6, 1},
    {"SelfComponentLargerFails", {1, 5}, {1, 0}, 1e-6, 0},
    {"DotDeviationBelowThreshold", {1, 0}, {1 - 16 * kHalfUlp, 0}, 1e-3, 1},
    {"DotDeviationAboveThreshold", {1, 0}, {1 - 17 * kHalfUlp, 0}, 1e-3, 0},
    // The magnitude difference 2^-20 against the double tol: one double ulp
    // above passes, although tol rounded to float would equal it.
    {"DoubleTolJustAboveFloatDifference", {1, 0x1p-20f}, {1, 0}, 0x1p-20 + 0x1p-72, 1},
    {"DoubleTolEqualToDifference", {1, 0x1p-20f}, {1, 0}, 0x1p-20, 0},
    // 1 - 1e-9f rounds to 1 in float (not below tol 1), though it is below
    // in double: the difference is formed in float.
    {"MagnitudeDifferenceFormedInFloat", {1, 1}, {1e-9f, 1}, 1.0, 0},
    {"MagnitudeDifferenceFormedInFloatInY", {1, 1}, {1, 1e-9f}, 1.0, 0},
    // The float dot is 1 + 2^-20, within 1e-6 of 1; formed in double it is
    // 1 + 1.013e-6, outside, and so is its float rounding 1 + 9 * 2^-23.
    {"DotFormedInFloat", {0.6f, 0.8f}, {0x1.333332p-1f, 0x1.9999c4p-1f}, 1e-6, 1},
};

class Vec2fSameDir : public ::testing::TestWithParam<SameDirCase> {};

TEST_P(Vec2fSameDir, SameDir_AbsDotNearOneAndFloatMagnitudeDifferencesBelowTol) {
    const SameDirCase& c = GetParam();
    ixVec2f u = c.u;
    EXPECT_EQ(c.expected, u.SameDir(c.v, c.tol));
}

INSTANTIATE_TEST_SUITE_P(Vec2f, Vec2fSameDir, ::testing::ValuesIn(kSameDirCases),
                         CaseName<SameDirCase>);

TEST(Vec2f, SameDirCases_FloatAndDoubleEvaluationDisagree) {
    // Guards the precision cases of the table above.
    ASSERT_EQ(1.0f, 1.0f - 1e-9f);
    ASSERT_LT(1.0 - static_cast<double>(1e-9f), 1.0);
    const float ux = 0.6f, uy = 0.8f, vx = 0x1.333332p-1f, vy = 0x1.9999c4p-1f;
    const float dot = ux * vx + uy * vy;
    const double dot_in_double = static_cast<double>(ux) * vx + static_cast<double>(uy) * vy;
    ASSERT_EQ(1 + 0x1p-20f, dot);
    ASSERT_LT(std::fabs(1.0 - static_cast<double>(dot)), 1e-6);
    ASSERT_GE(std::fabs(1.0 - dot_in_double), 1e-6);
    ASSERT_GE(std::fabs(1.0 - static_cast<double>(static_cast<float>(dot_in_double))), 1e-6);
}

// The exact integer products are tested with the double twin in
// twin_tuples_test.cpp.
TEST(Vec2f, MatrixProduct_SumsInDoubleAndRoundsOnce) {
    // x' = 1 * 1 + 1 * (2^-24 + 2^-50) rounds up to 1 + 2^-23 from double;
    // from the float-rounded element it would tie back to 1. The translation
    // row has no effect on vectors.
    ASSERT_EQ(1.0f, 1.0f + static_cast<float>(0x1p-24 + 0x1p-50));
    const double e[9] = {1, 0, 0, 0x1p-24 + 0x1p-50, 1, 0, 5, 6, 1};
    ixVec2f ones(1, 1);
    EXPECT_TRUE(SameBits(ones * ixMtx3d(e), 1 + kUlp1, 1));
}

// ---------------------------------------------------------------------------
// ixCoord2f
// ---------------------------------------------------------------------------

TEST(Coord2f, DistanceAlongDirection_FloatNormalisedDirectionScaledInFloat) {
    EXPECT_TRUE(SameBits(ixCoord2f(2, ixVec2f(0, 10)), 0, 2));
    ASSERT_NE(0x1.c48c62p+2f, static_cast<float>(5.0 / std::sqrt(50.0) * 10.0));
    EXPECT_TRUE(SameBits(ixCoord2f(10, ixVec2f(5, 5)), 0x1.c48c62p+2f, 0x1.c48c62p+2f));
    EXPECT_TRUE(SameBits(ixCoord2f(2, ixVec2f(1e-7f, 0)), 2e-7f, 0));
    const ixVec2f dir(3, 4);
    EXPECT_TRUE(SameBits(ixCoord2f(-5, dir), -3, -4));
    EXPECT_TRUE(SameBits(dir, 3, 4)) << "the direction is only read";
}

// The exact integer products are tested with the double twin in
// twin_tuples_test.cpp.
TEST(Coord2f, MatrixProduct_RoundsOnceAfterAddingTheTranslation) {
    // A translation by (0.1, 0.2): the float roundings of the double sums.
    const double t[9] = {1, 0, 0, 0, 1, 0, 0.1, 0.2, 1};
    EXPECT_TRUE(SameBits(ixCoord2f(1, 2) * ixMtx3d(t), static_cast<float>(1.0 + 0.1),
                         static_cast<float>(2.0 + 0.2)));

    // x' = 1 * 1 + 1 * 2^-24 + 2^-50: the translation joins the double sum
    // before the single rounding; rounding the 2x2 part first (a tie) gives 1.
    const double e[9] = {1, 0, 0, 0x1p-24, 1, 0, 0x1p-50, 0, 1};
    ixCoord2f ones(1, 1);
    EXPECT_TRUE(SameBits(ones * ixMtx3d(e), 1 + kUlp1, 1));
    ones *= ixMtx3d(e);
    EXPECT_TRUE(SameBits(ones, 1 + kUlp1, 1));
}

struct MulNormalizeCase {
    const char* name;
    double col2[3]; // m02, m12, m22; the rest translates by (4, 0)
    bool divided;
};

void PrintTo(const MulNormalizeCase& c, std::ostream* os) {
    *os << c.name;
}

const MulNormalizeCase kMulNormalizeCases[] = {
    {"WFourQuarters", {0, 0, 4}, true},
    {"WFromAllThreeTerms", {1, 1, -1}, true}, // 1*1 + 2*1 - 1 for (1, 2)
    {"WZeroUndivided", {0, 0, 0}, false},
    {"WExactlyThresholdTestedBeforeRounding", {0, 0, 1e-6}, true},
    {"WJustBelowThresholdUndivided", {0, 0, -std::nextafter(1e-6, 0.0)}, false},
    // 9.9e-7 in double; 17 * 2^-24 = 1.01e-6 from float-rounded terms.
    {"WSummedInDouble", {1, 0, -(1 - 0.99e-6)}, false},
    // Rounds to 1f: the product is unchanged (a double division would take
    // y = 2 down to 0x1.fffffep+0).
    {"WRoundedToFloatForTheDivision", {0, 0, 1 + 0x1p-25 + 0x1p-30}, true},
    // Terms 2^60, -2^60, 2 summed from x: w = 2; adding the last two first
    // loses the 2 and leaves w = 0, undivided.
    {"WSumOrder", {0x1p60, -0x1p59, 2}, true},
};

class Coord2fMulNormalize : public ::testing::TestWithParam<MulNormalizeCase> {};

TEST_P(Coord2fMulNormalize, MulNormalize_DoubleWTestedThenFloatDivision) {
    const MulNormalizeCase& c = GetParam();
    const double e[9] = {1, 0, c.col2[0], //
                         0, 1, c.col2[1], //
                         4, 0, c.col2[2]};
    ixMtx3d m(e);
    ixCoord2f p(1, 2);
    const ixCoord2f r = p.MulNormalize(m);
    if (c.divided) {
        const float wf = static_cast<float>(1 * c.col2[0] + 2 * c.col2[1] + c.col2[2]);
        EXPECT_TRUE(SameBits(r, 5.0f / wf, 2.0f / wf));
    } else {
        EXPECT_TRUE(SameBits(r, 5, 2));
    }
    EXPECT_TRUE(SameBits(p, 1, 2));
}

INSTANTIATE_TEST_SUITE_P(Coord2f, Coord2fMulNormalize, ::testing::ValuesIn(kMulNormalizeCases),
                         CaseName<MulNormalizeCase>);

TEST(Coord2f, MulNormalizeCases_FloatAndDoubleEvaluationDisagree) {
    ASSERT_LT(static_cast<double>(1e-6f), 1e-6);
    const double m22 = -(1 - 0.99e-6);
    ASSERT_LT(1.0 + m22, 1e-6);
    ASSERT_GE(static_cast<double>(1.0f + static_cast<float>(m22)), 1e-6);
    const double w = 1 + 0x1p-25 + 0x1p-30;
    ASSERT_EQ(1.0f, static_cast<float>(w));
    ASSERT_NE(2.0f, static_cast<float>(2.0 / w));
    ASSERT_EQ(2.0, (0x1p60 + -0x1p60) + 2);
    ASSERT_EQ(0.0, 0x1p60 + (-0x1p60 + 2));
}

// ---------------------------------------------------------------------------
// Randomised properties
// ---------------------------------------------------------------------------

// FNV-1a over the bits of f, continuing from h.
std::uint64_t Fnv1a(float f, std::uint64_t h) {
    const std::uint32_t b = Bits(f);
    for (int k = 0; k < 4; ++k) {
        h ^= (b >> (8 * k)) & 0xffu;
        h *= 0x100000001b3ull;
    }
    return h;
}

// Each product is the float rounding of the sums formed in double (for a
// point with the translation added before the one rounding, and divided by
// the float w unless |w| < 1e-6). The products of the sample hash to golden
// bits, recorded when each was checked against those sums written out.
TEST(Vec2fProperty, RandomMatrixProducts_AreTheFloatRoundingOfTheDoubleSums) {
    std::mt19937_64 rng(0x6b6f7276656c3266ull);
    const auto unit = [&rng] { return static_cast<double>(rng() >> 11) * 0x1p-53; };
    const auto element = [&] { return -10.0 + 20.0 * unit(); };
    const auto coord = [&] { return static_cast<float>(-100.0 + 200.0 * unit()); };
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (int i = 0; i < 1000; ++i) {
        SCOPED_TRACE("iteration " + std::to_string(i));
        double e[9];
        for (double& d : e) {
            d = element();
        }
        // Half the matrices get an affine column, the others a w far from
        // the threshold.
        if (i % 2 == 1) { // affine column 2 for half of them
            e[2] = e[5] = 0.0;
            e[8] = 1.0;
        }
        const ixMtx3d m(e);
        const float x = coord();
        const float y = coord();
        const ixVec2f vm = ixVec2f(x, y) * m;
        ixCoord2f p(x, y);
        const ixCoord2f pm = p * m;
        const ixCoord2f n = p.MulNormalize(m);
        for (const ixTuple2f* t :
             {static_cast<const ixTuple2f*>(&vm), static_cast<const ixTuple2f*>(&pm),
              static_cast<const ixTuple2f*>(&n)}) {
            for (const float f : {t->x, t->y}) {
                hash = Fnv1a(f, hash);
            }
        }
    }
    EXPECT_EQ(0x546e8ec493983c5full, hash);
}

} // namespace
