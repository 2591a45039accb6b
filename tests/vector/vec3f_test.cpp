// Unit tests of the single-precision spatial tuples: ixTuple3f, ixVec3f,
// ixCoord3f.
//
// The algebra is that of the double tuples; what these tests pin down is the
// precision of every step. Each precision-sensitive case is built from inputs
// where single- and double-precision evaluation disagree, and the test first
// asserts that they do disagree, so a step evaluated in the wrong precision
// (or in another order) fails. Results are compared bit for bit; hexadecimal
// float literals give the exact values.
#include <korvel/mtx4d.h>
#include <korvel/vec3f.h>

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

std::string Show(const ixTuple3f& t) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%a, %a, %a)", static_cast<double>(t.x),
                  static_cast<double>(t.y), static_cast<double>(t.z));
    return buf;
}

// Bit-for-bit comparison: tells -0 from +0 and one float ulp from another.
::testing::AssertionResult SameBits(const ixTuple3f& t, float x, float y, float z) {
    if (Bits(t.x) == Bits(x) && Bits(t.y) == Bits(y) && Bits(t.z) == Bits(z)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got " << Show(t) << ", want " << Show(ixTuple3f(x, y, z));
}

// Exposes the exported protected building blocks of the tuple.
struct TupleProbe : ixTuple3f {
    using ixTuple3f::Add;
    using ixTuple3f::AddToSelf;
    using ixTuple3f::Div;
    using ixTuple3f::DivSelf;
    using ixTuple3f::ixTuple3f;
    using ixTuple3f::Mul;
    using ixTuple3f::Scale;
    using ixTuple3f::ScaleSelf;
    using ixTuple3f::Sub;
    using ixTuple3f::SubFromSelf;
};

// A matrix whose every element differs and whose column 3 and row 3 are not
// those of an affine transform, so that reading a wrong element or the fourth
// column shows up in the result.
constexpr double kDistinct[16] = {2,  3,  5,  7,  //
                                  11, 13, 17, 19, //
                                  23, 29, 31, 37, //
                                  41, 43, 47, 53};

// Powers of two used to build sums whose float and double roundings differ.
constexpr float kUlp1 = 0x1p-23f;    // one float ulp at 1
constexpr float kHalfUlp = 0x1p-24f; // half of it: 1 + kHalfUlp ties to 1 in float

// ---------------------------------------------------------------------------
// ixTuple3f
// ---------------------------------------------------------------------------

struct WithinTolCase {
    const char* name;
    ixTuple3f a;
    ixTuple3f b;
    float tol;
    int expected;
};

void PrintTo(const WithinTolCase& c, std::ostream* os) {
    *os << c.name;
}

// The cases that hold alike in both precisions are in twin_tuples_test.cpp.
const WithinTolCase kWithinTolCases[] = {
    {"YNegativeDiffEqualsTol", {1, 2, 3}, {1, 2.25f, 3}, 0.25f, 1},
    {"ZDiffAboveTol", {1, 2, 3}, {1, 2, 3.25f}, std::nextafter(0.25f, 0.0f), 0},
    {"NaNComponent", {1, kNaN, 3}, {1, kNaN, 3}, 1e30f, 0},
    // The exact difference 1 + 2^-23 + 2^-26 exceeds the tolerance 1 + 2^-23,
    // but the float difference rounds down onto it and passes.
    {"FloatDifferenceRoundsOntoTol", {1 + kUlp1, 0, 0}, {-0x1p-26f, 0, 0}, 1 + kUlp1, 1},
    {"FloatDifferenceRoundsOntoTolInY", {0, 1 + kUlp1, 0}, {0, -0x1p-26f, 0}, 1 + kUlp1, 1},
    {"FloatDifferenceRoundsOntoTolInZ", {0, 0, 1 + kUlp1}, {0, 0, -0x1p-26f}, 1 + kUlp1, 1},
};

class Tuple3fWithinTol : public ::testing::TestWithParam<WithinTolCase> {};

TEST_P(Tuple3fWithinTol, IsEqualWithinTol_FloatDifferenceInclusive) {
    const WithinTolCase& c = GetParam();
    EXPECT_EQ(c.expected, c.a.IsEqualWithinTol(c.b, c.tol));
    EXPECT_EQ(c.expected, c.b.IsEqualWithinTol(c.a, c.tol));
}

INSTANTIATE_TEST_SUITE_P(Tuple3f, Tuple3fWithinTol, ::testing::ValuesIn(kWithinTolCases),
                         CaseName<WithinTolCase>);

TEST(Tuple3f, FloatDifferenceCase_DiffersFromDoubleDifference) {
    // Guards the table cases above: in double the difference is above tol.
    ASSERT_GT(1.0 + 0x1p-23 + 0x1p-26, static_cast<double>(1 + kUlp1));
}

TEST(Tuple3f, IsNullWithinTol_InclusiveOnEveryComponent) {
    EXPECT_EQ(1, ixTuple3f(0.25f, -0.25f, 0).IsNullWithinTol(0.25f));
    EXPECT_EQ(0, ixTuple3f(0, 0, std::nextafter(0.25f, 1.0f)).IsNullWithinTol(0.25f));
    EXPECT_EQ(0, ixTuple3f(0, -std::nextafter(0.25f, 1.0f), 0).IsNullWithinTol(0.25f));
    EXPECT_EQ(1, ixTuple3f().IsNullWithinTol(0.0f));
    EXPECT_EQ(0, ixTuple3f(kNaN, 0, 0).IsNullWithinTol(1e30f));
}

struct ColinearCase {
    const char* name;
    ixTuple3f a;
    ixTuple3f b;
    float tol;
    long expected;
};

void PrintTo(const ColinearCase& c, std::ostream* os) {
    *os << c.name;
}

const ColinearCase kColinearCases[] = {
    {"SameDirection", {1, 0, 0}, {2, 0, 0}, 1e-6f, 1},
    {"OppositeDirection", {1, 0, 0}, {-2, 0, 0}, 1e-6f, -1},
    {"Perpendicular", {1, 0, 0}, {0, 1, 0}, 1e-6f, 0},
    {"ZeroArgumentIsNaNCosine", {1, 0, 0}, {0, 0, 0}, 1e-6f, 0},
    {"ParallelZeroTolIsStrict", {1, 0, 0}, {2, 0, 0}, 0.0f, 0},
    {"AntiparallelTinyTol", {1, 0, 0}, {-2, 0, 0}, 1e-30f, -1},
    // The float cosine of (1, 1, 1) with itself is exactly 1; in double it
    // is 1 + 2^-52, further than 1e-20 from 1.
    {"CosineFormedInFloat", {1, 1, 1}, {1, 1, 1}, 1e-20f, 1},
    // The float cosine of (1, 0, 1) with itself is 1 + 2^-23, outside 1e-7f
    // of 1; with the lengths in double it would round to 1 exactly.
    {"LengthsFormedInFloat", {1, 0, 1}, {1, 0, 1}, 1e-7f, 0},
    // c = 1e-10f: 1 - c is 0.9999999999 in double (below tol 1, so 1) but
    // rounds to 1 in float (not below, and nor is |-1 - c|, so 0).
    {"DeviationFromOneInDouble", {1, 0, 0}, {1e-10f, 1, 0}, 1.0f, 1},
    {"DeviationFromMinusOneInDouble", {1, 0, 0}, {-1e-10f, 1, 0}, 1.0f, -1},
};

class Tuple3fColinear : public ::testing::TestWithParam<ColinearCase> {};

TEST_P(Tuple3fColinear, IsColinear_FloatCosineTestedInDouble) {
    const ColinearCase& c = GetParam();
    EXPECT_EQ(c.expected, c.a.IsColinear(c.b, c.tol));
}

INSTANTIATE_TEST_SUITE_P(Tuple3f, Tuple3fColinear, ::testing::ValuesIn(kColinearCases),
                         CaseName<ColinearCase>);

TEST(Tuple3f, ColinearCases_FloatAndDoubleEvaluationDisagree) {
    // Guards the precision cases of the table above.
    ASSERT_NE(1.0, 3.0 / (std::sqrt(3.0) * std::sqrt(3.0)));
    const float root2 = std::sqrt(2.0f);
    ASSERT_EQ(1 + kUlp1, 2.0f / (root2 * root2));
    ASSERT_EQ(1.0f, static_cast<float>(2.0 / (std::sqrt(2.0) * std::sqrt(2.0))));
    ASSERT_EQ(1.0f, 1.0f - 1e-10f);
    ASSERT_LT(1.0 - static_cast<double>(1e-10f), 1.0);
}

TEST(Tuple3f, IsColinear_EveryStepOfTheCosineInFloatInComponentOrder) {
    // The cosine of a = (2.1, -2.3, 0.6) and b = (1.5, -2.5, 0.6), each step
    // in float: products, sums from x to z, roots, their product, quotient.
    const ixTuple3f a(2.1f, -2.3f, 0.6f);
    const ixTuple3f b(1.5f, -2.5f, 0.6f);
    const float px = a.x * b.x, py = a.y * b.y, pz = a.z * b.z;
    const float dot = (px + py) + pz;
    const float saa = (a.x * a.x + a.y * a.y) + a.z * a.z;
    const float sbb = (b.x * b.x + b.y * b.y) + b.z * b.z;
    const float la = std::sqrt(saa), lb = std::sqrt(sbb);
    const float c = dot / (la * lb);
    ASSERT_EQ(0x1.f62fc4p-1f, c);

    // Each of these other evaluations gives another float cosine.
    const float saa_yz_first = a.x * a.x + (a.y * a.y + a.z * a.z);
    const float sbb_yz_first = b.x * b.x + (b.y * b.y + b.z * b.z);
    const double dot_in_double = static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y +
                                 static_cast<double>(a.z) * b.z;
    ASSERT_NE(c, (px + (py + pz)) / (la * lb));
    ASSERT_NE(c, dot / (std::sqrt(saa_yz_first) * lb));
    ASSERT_NE(c, dot / (la * std::sqrt(sbb_yz_first)));
    ASSERT_NE(c, static_cast<float>(dot_in_double) / (la * lb));
    ASSERT_NE(c, static_cast<float>(dot_in_double / (la * lb)));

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

TEST(Tuple3f, CleanToTol_StrictlyBelowTolBecomesPositiveZero) {
    ixTuple3f t(0.5f, 0.4f, -0.4f);
    t.CleanToTol(0.5f);
    EXPECT_TRUE(SameBits(t, 0.5f, 0.0f, 0.0f));

    ixTuple3f u(-0.5f, -std::nextafter(0.5f, 0.0f), -0.0f);
    u.CleanToTol(0.5f);
    EXPECT_TRUE(SameBits(u, -0.5f, 0.0f, 0.0f));

    ixTuple3f v(-0.0f, kNaN, 1e-30f);
    v.CleanToTol(0.0f);
    EXPECT_EQ(Bits(-0.0f), Bits(v.x)) << "zero tolerance clears nothing";
    EXPECT_TRUE(std::isnan(v.y));
    EXPECT_EQ(1e-30f, v.z);
}

TEST(Tuple3f, ProtectedBlocks_FloatArithmeticAndTrueDivision) {
    TupleProbe t(5, -3, 1);
    const ixTuple3f u(1, 2, 4);
    EXPECT_TRUE(SameBits(t.Add(u), 6, -1, 5));
    EXPECT_TRUE(SameBits(t.Sub(u), 4, -5, -3));
    EXPECT_TRUE(SameBits(t.Scale(0.5f), 2.5f, -1.5f, 0.5f));
    // 5/3 and 5*(1/3) differ in float: Div divides each component.
    ASSERT_NE(5.0f / 3.0f, 5.0f * (1.0f / 3.0f));
    EXPECT_TRUE(SameBits(t.Div(3.0f), 5.0f / 3.0f, -1.0f, 1.0f / 3.0f));
    EXPECT_TRUE(SameBits(t, 5, -3, 1)) << "the non-assigning blocks change nothing";

    t.AddToSelf(u);
    EXPECT_TRUE(SameBits(t, 6, -1, 5));
    t.SubFromSelf(u);
    EXPECT_TRUE(SameBits(t, 5, -3, 1));
    t.ScaleSelf(2.0f);
    EXPECT_TRUE(SameBits(t, 10, -6, 2));
    t.set(5, -3, 1);
    t.DivSelf(3.0f);
    EXPECT_TRUE(SameBits(t, 5.0f / 3.0f, -1.0f, 1.0f / 3.0f));
}

TEST(Tuple3f, ProtectedMul_HandsOutUnroundedDoubleSumsAndPointsAtRow3) {
    ixMtx4d m(kDistinct);
    const TupleProbe t(1, 10, 100);
    double rx = 0, ry = 0, rz = 0;
    EXPECT_EQ(t.Mul(m, rx, ry, rz), &m[3][0]);
    EXPECT_EQ(rx, 1 * 2 + 10 * 11 + 100 * 23);
    EXPECT_EQ(ry, 1 * 3 + 10 * 13 + 100 * 29);
    EXPECT_EQ(rz, 1 * 5 + 10 * 17 + 100 * 31);

    // 0.1 * 1 + 0.2 * 1 stays the double sum, not its float rounding.
    const double e[16] = {0.1, 0, 0, 0, 0.2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const TupleProbe ones(1, 1, 0);
    ones.Mul(ixMtx4d(e), rx, ry, rz);
    EXPECT_EQ(0.1 + 0.2, rx);
    ASSERT_NE(0.1 + 0.2, static_cast<double>(static_cast<float>(0.1 + 0.2)));
}

// ---------------------------------------------------------------------------
// ixVec3f
// ---------------------------------------------------------------------------

struct CrossCase {
    const char* name;
    ixVec3f a;
    ixVec3f b;
    ixVec3f cross;
    float dot;
};

void PrintTo(const CrossCase& c, std::ostream* os) {
    *os << c.name;
}

const CrossCase kCrossCases[] = {
    {"XCrossYIsZ", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0},
    {"ZCrossXIsY", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 0},
    {"YCrossXIsMinusZ", {0, 1, 0}, {1, 0, 0}, {0, 0, -1}, 0},
    {"General", {1, 2, 3}, {4, 5, 6}, {-3, 6, -3}, 32},
    // Dot summed in float from the left: (1 + 2^-24) ties back to 1, twice;
    // the double sum 1 + 2^-23 is a float, as is any other grouping.
    {"DotSummedInFloatLeftToRight",
     {1, kHalfUlp, kHalfUlp},
     {1, 1, 1},
     {0, kHalfUlp - 1, 1 - kHalfUlp},
     1.0f},
    // Products rounded in float: (1 + 2^-23)^2 rounds to 1 + 2^-22, which
    // cancels exactly against the second term, leaving the third, 2^-40; in
    // double 2^-46 + 2^-40 remains.
    {"DotProductsRoundedInFloat",
     {1 + kUlp1, 1, 1},
     {1 + kUlp1, -(1 + 2 * kUlp1), 0x1p-40f},
     {1 + 2 * kUlp1, 1 + kUlp1, -(2 + 4 * kUlp1)},
     0x1p-40f},
    // The same cancellation in each component of the cross product.
    {"CrossProductsRoundedInFloat",
     {0, 1 + kUlp1, 1},
     {0, 1 + 2 * kUlp1, 1 + kUlp1},
     {0, 0, 0},
     2 + 4 * kUlp1},
    {"CrossYProductsRoundedInFloat",
     {1, 0, 1 + kUlp1},
     {1 + kUlp1, 0, 1 + 2 * kUlp1},
     {0, 0, 0},
     2 + 4 * kUlp1},
    {"CrossZProductsRoundedInFloat",
     {1 + kUlp1, 1, 0},
     {1 + 2 * kUlp1, 1 + kUlp1, 0},
     {0, 0, 0},
     2 + 4 * kUlp1},
};

class Vec3fCross : public ::testing::TestWithParam<CrossCase> {};

TEST_P(Vec3fCross, CrossAndDot_ComponentFormulasInFloat) {
    const CrossCase& c = GetParam();
    ixVec3f a = c.a;
    EXPECT_TRUE(SameBits(a.Cross(c.b), c.cross.x, c.cross.y, c.cross.z));
    EXPECT_EQ(Bits(c.dot), Bits(a.Dot(c.b)));
    EXPECT_TRUE(SameBits(a, c.a.x, c.a.y, c.a.z));
}

INSTANTIATE_TEST_SUITE_P(Vec3f, Vec3fCross, ::testing::ValuesIn(kCrossCases), CaseName<CrossCase>);

TEST(Vec3f, CrossAndDotCases_FloatAndDoubleEvaluationDisagree) {
    // Guards the precision cases of the table above.
    const double h = 0x1p-24;
    ASSERT_NE(1.0f, static_cast<float>(1.0 + h + h));
    const double a = 1 + 0x1p-23, b = 1 + 0x1p-22;
    ASSERT_NE(0x1p-40f, static_cast<float>(a * a - b + 0x1p-40)); // the dot
    ASSERT_NE(0.0f, static_cast<float>(a * a - b));               // each cross term
}

TEST(Vec3f, LengthAndLengthSq_FloatSumOfSquares) {
    const ixVec3f v(2, -3, 6);
    EXPECT_EQ(7.0f, v.Length());
    EXPECT_EQ(49.0f, v.LengthSq());
    EXPECT_EQ(0.0f, ixVec3f().Length());
    // 1 + 2^-24 + 2^-24 summed in float stays 1; in double it is 1 + 2^-23.
    const float q = 0x1p-12f;
    ASSERT_NE(1.0f, static_cast<float>(1.0 + 0x1p-24 + 0x1p-24));
    EXPECT_EQ(1.0f, ixVec3f(1, q, q).LengthSq());
    // (1 + 2^-23)^2 + 2^-24 ties to 1 + 2^-22 in float; the double sum
    // rounds up to 0x1.000006p+0.
    const double d = 1 + 0x1p-23;
    ASSERT_EQ(0x1.000006p+0f, static_cast<float>(d * d + 0x1p-24));
    EXPECT_EQ(Bits(0x1.000004p+0f), Bits(ixVec3f(1 + kUlp1, 0, q).LengthSq()));
    // The float root of the float sum 1 + y^2 = 0x1.5851ecp+1 (y = 0x1.4ccccep+0) is
    // 0x1.a3df08p+0; the root of the double sum rounds to 0x1.a3df0ap+0.
    const float y = 0x1.4ccccep+0f;
    ASSERT_EQ(0x1.a3df0ap+0f, static_cast<float>(std::sqrt(1.0 + static_cast<double>(y) * y)));
    EXPECT_EQ(Bits(0x1.5851ecp+1f), Bits(ixVec3f(1, 0, y).LengthSq()));
    EXPECT_EQ(Bits(0x1.a3df08p+0f), Bits(ixVec3f(1, 0, y).Length()));
}

struct NormalizeCase {
    const char* name;
    ixVec3f in;
    float returned; // by NormalizeSelf
    ixVec3f out;    // compared bit for bit
};

void PrintTo(const NormalizeCase& c, std::ostream* os) {
    *os << c.name;
}

// 1e-6f is 9.99999997e-7: below the double threshold 1e-6 though not below
// the float 1e-6f. The next float up, 1.00000011e-6, is above both.
const float kMicroF = 1e-6f;
const float kMicroFUp = std::nextafter(1e-6f, 1.0f);

const NormalizeCase kNormalizeCases[] = {
    {"ThreeFourZero", {3, 4, 0}, 5.0f, {0.6f, 0.8f, 0.0f}},
    // |(5, 5, 0)| = 7.0710678f; 5 * (1/L) is 0x1.6a09e8p-1 in float, where
    // 5 / L (in float or in double) gives 0x1.6a09e6p-1.
    {"FiveFiveMultipliesByFloatReciprocal",
     {5, 5, 0},
     0x1.c48c6p+2f,
     {0x1.6a09e8p-1f, 0x1.6a09e8p-1f, 0.0f}},
    {"LengthFiveEMinus7Unchanged", {3e-7f, 4e-7f, 0}, 0.0f, {3e-7f, 4e-7f, 0}},
    {"FloatMicroIsBelowDoubleThreshold", {kMicroF, 0, 0}, 0.0f, {kMicroF, 0, 0}},
    {"NextFloatAboveThresholdIsNormalised", {0, -kMicroFUp, 0}, kMicroFUp, {0, -1, 0}},
    {"Zero", {0, 0, 0}, 0.0f, {0, 0, 0}},
};

class Vec3fNormalize : public ::testing::TestWithParam<NormalizeCase> {};

TEST_P(Vec3fNormalize, NormalizeAndNormalizeSelf_FloatReciprocalAndDoubleThreshold) {
    const NormalizeCase& c = GetParam();
    ixVec3f source = c.in;
    EXPECT_TRUE(SameBits(source.Normalize(), c.out.x, c.out.y, c.out.z)) << "Normalize";
    EXPECT_TRUE(SameBits(source, c.in.x, c.in.y, c.in.z)) << "Normalize changes nothing";

    ixVec3f v = c.in;
    EXPECT_EQ(Bits(c.returned), Bits(v.NormalizeSelf()));
    EXPECT_TRUE(SameBits(v, c.out.x, c.out.y, c.out.z)) << "NormalizeSelf";
}

INSTANTIATE_TEST_SUITE_P(Vec3f, Vec3fNormalize, ::testing::ValuesIn(kNormalizeCases),
                         CaseName<NormalizeCase>);

TEST(Vec3f, NormalizeCases_FloatAndDoubleEvaluationDisagree) {
    // Guards the precision cases of the table above.
    const float length = std::sqrt(50.0f);
    ASSERT_EQ(0x1.c48c6p+2f, length);
    ASSERT_NE(5.0f * (1.0f / length), 5.0f / length);
    ASSERT_NE(5.0f * (1.0f / length), static_cast<float>(5.0 / std::sqrt(50.0)));
    ASSERT_LT(static_cast<double>(kMicroF), 1e-6);
    ASSERT_FALSE(kMicroF < 1e-6f);
    ASSERT_GT(static_cast<double>(kMicroFUp), 1e-6);
}

struct AngleCase {
    const char* name;
    ixVec3f u;
    ixVec3f v;
    float angle;
    float cosine;
};

void PrintTo(const AngleCase& c, std::ostream* os) {
    *os << c.name;
}

const float kPiF = static_cast<float>(std::acos(-1.0));
const float kHalfPiF = static_cast<float>(std::acos(0.0));

const AngleCase kAngleCases[] = {
    {"PerpendicularIsFloatHalfPi", {1, 0, 0}, {0, 1, 0}, kHalfPiF, 0.0f},
    {"OppositeIsFloatPi", {1, 0, 0}, {-1, 0, 0}, kPiF, -1.0f},
    {"ZeroArgumentIsParallelAndPerpendicular", {1, 0, 0}, {0, 0, 0}, 0.0f, 0.0f},
    {"ZeroSelf", {0, 0, 0}, {0, 3, 0}, 0.0f, 0.0f},
    // The float cosine of (1, 0, 1) with itself is 2 / (sqrt2f * sqrt2f) =
    // 1 + 2^-23: clamped for the angle (0, where the double cosine gives
    // 2.1e-8), reported as computed by the cosine.
    {"FloatCosineAboveOneClamped", {1, 0, 1}, {1, 0, 1}, 0.0f, 1 + kUlp1},
    {"FloatCosineBelowMinusOneClamped", {1, 0, 1}, {-1, 0, -1}, kPiF, -1 - kUlp1},
    // The length product 1e-12f is below 1e-12 once widened, though not below
    // the float 1e-12f.
    {"FloatLengthProductBelowDoubleThreshold", {1, 0, 0}, {-1e-12f, 0, 0}, 0.0f, 0.0f},
};

class Vec3fAngle : public ::testing::TestWithParam<AngleCase> {};

TEST_P(Vec3fAngle, AngleAndCosine_GuardedInDoubleAndAngleClamped) {
    const AngleCase& c = GetParam();
    EXPECT_EQ(Bits(c.angle), Bits(c.u.AngleBetween(c.v)));
    EXPECT_EQ(Bits(c.cosine), Bits(c.u.CosineAngleBetween(c.v)));
}

INSTANTIATE_TEST_SUITE_P(Vec3f, Vec3fAngle, ::testing::ValuesIn(kAngleCases), CaseName<AngleCase>);

TEST(Vec3f, AngleBetween_FloatQuotientThenAcosInDoubleRoundedToFloat) {
    // (1, 6, 0) and (19, 1, 0): the float cosine 0x1.ba665p-3 differs from
    // the double one, and so does the angle taken from it. The angle is the
    // acos of that float cosine, which long double rounds to the same float.
    const ixVec3f u(1, 6, 0);
    const ixVec3f v(19, 1, 0);
    const float c = 0x1.ba665p-3f;
    const float angle = 0x1.5a6272p+0f;
    ASSERT_EQ(angle, static_cast<float>(std::acos(static_cast<long double>(c))));
    const long double exact = 25.0L / std::sqrt(362.0L * 37.0L);
    ASSERT_NE(c, static_cast<float>(exact));
    ASSERT_NE(angle, static_cast<float>(std::acos(exact)));
    EXPECT_EQ(Bits(c), Bits(u.CosineAngleBetween(v)));
    EXPECT_EQ(Bits(angle), Bits(u.AngleBetween(v)));
    EXPECT_EQ(Bits(angle), Bits(v.AngleBetween(u)));

    // Guards the degenerate-length case of the table.
    ASSERT_LT(static_cast<double>(1e-12f), 1e-12);
    ASSERT_FALSE(1e-12f < 1e-12f);
}

TEST(Vec3f, AngleBetween_LengthProductAndQuotientRoundedToFloat) {
    // u = (1.8, 1.1, -2.2), v = (1, 2.8, -0.2): the float product of the
    // lengths and the float quotient each give an angle that differs from
    // the one obtained with that step in double. The cosine 0x1.2be4c4p-1 is
    // the float quotient of the float dot product and the float product of
    // the float lengths, 0x1.22a56p+3; it lies within two float ulps of the
    // true 0.58572976671..., and the angle is its acos, which long double
    // rounds to the same float.
    const ixVec3f u(1.8f, 1.1f, -2.2f);
    const ixVec3f v(1, 2.8f, -0.2f);
    const float c = 0x1.2be4c4p-1f;
    const float angle = 0x1.e3d92cp-1f;
    const float lengths = 0x1.22a56p+3f;
    long double dot = 0, uu = 0, vv = 0;
    for (int i = 0; i < 3; ++i) {
        dot += static_cast<long double>(u[i]) * v[i];
        uu += static_cast<long double>(u[i]) * u[i];
        vv += static_cast<long double>(v[i]) * v[i];
    }
    ASSERT_NEAR(static_cast<double>(dot / std::sqrt(uu * vv)), c, 0x1p-24);
    ASSERT_NEAR(static_cast<double>(std::sqrt(uu * vv)), lengths, 0x1p-19);
    ASSERT_EQ(angle, static_cast<float>(std::acos(static_cast<long double>(c))));

    // The product of the lengths in double, the quotient then rounded to
    // float or not; the float product with the quotient in double.
    const float fdot = (u.x * v.x + u.y * v.y) + u.z * v.z;
    const float flu = std::sqrt((u.x * u.x + u.y * u.y) + u.z * u.z);
    const float flv = std::sqrt((v.x * v.x + v.y * v.y) + v.z * v.z);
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

struct PerpCase {
    const char* name;
    ixVec3f u;
    ixVec3f v;
    float tol;
    int expected;
};

void PrintTo(const PerpCase& c, std::ostream* os) {
    *os << c.name;
}

// The cases that hold alike in both precisions are in twin_tuples_test.cpp.
const PerpCase kPerpCases[] = {
    {"DotJustBelowTol", {1, 0, 0}, {-0.5f, 1, 0}, std::nextafter(0.5f, 1.0f), 1},
    // The float dot product cancels to 0; in double 2^-46 would remain.
    {"FloatDotCancels", {1 + kUlp1, 1, 0}, {1 + kUlp1, -(1 + 2 * kUlp1), 0}, 1e-20f, 1},
    {"NaN", {kNaN, 0, 0}, {0, 1, 0}, 1e30f, 0},
};

class Vec3fPerp : public ::testing::TestWithParam<PerpCase> {};

TEST_P(Vec3fPerp, IsPerp_StrictOnMagnitudeOfFloatDot) {
    const PerpCase& c = GetParam();
    EXPECT_EQ(c.expected, c.u.IsPerp(c.v, c.tol));
}

INSTANTIATE_TEST_SUITE_P(Vec3f, Vec3fPerp, ::testing::ValuesIn(kPerpCases), CaseName<PerpCase>);

struct SameDirCase {
    const char* name;
    ixVec3f u;
    ixVec3f v;
    double tol;
    int expected;
};

void PrintTo(const SameDirCase& c, std::ostream* os) {
    *os << c.name;
}

// The cases that hold alike in both precisions are in twin_tuples_test.cpp.
const SameDirCase kSameDirCases[] = {
    // |1 - dot| = 16 * 2^-24 = 9.5e-7 passes; 17 * 2^-24 = 1.01e-6 fails.
    {"DotDeviationBelowThreshold", {1, 0, 0}, {1 - 16 * kHalfUlp, 0, 0}, 1e-3, 1},
    {"DotDeviationAboveThreshold", {1, 0, 0}, {1 - 17 * kHalfUlp, 0, 0}, 1e-3, 0},
    // The magnitude difference 2^-20 against the double tol: one double ulp
    // above passes, although tol rounded to float would equal it.
    {"DoubleTolJustAboveFloatDifference", {0x1p-20f, 1, 0}, {0, 1, 0}, 0x1p-20 + 0x1p-72, 1},
    {"DoubleTolJustAboveFloatDifferenceInZ", {0, 1, 0x1p-20f}, {0, 1, 0}, 0x1p-20 + 0x1p-72, 1},
    {"DoubleTolEqualToDifference", {0, 1, 0x1p-20f}, {0, 1, 0}, 0x1p-20, 0},
    // 1 - 1e-9f is 0.999999999 in double (below tol 1) but rounds to 1 in
    // float (not below): the difference is formed in float.
    {"MagnitudeDifferenceFormedInFloat", {1, 1, 0}, {1e-9f, 1, 0}, 1.0, 0},
    {"MagnitudeDifferenceFormedInFloatInY", {1, 1, 0}, {1, 1e-9f, 0}, 1.0, 0},
    {"MagnitudeDifferenceFormedInFloatInZ", {1, 0, 1}, {1, 0, 1e-9f}, 1.0, 0},
    // The float dot is 1 + 2^-20, within 1e-6 of 1; formed in double it is
    // 1 + 1.013e-6, outside, and so is its float rounding 1 + 9 * 2^-23.
    {"DotFormedInFloat", {0.6f, 0.8f, 0}, {0x1.333332p-1f, 0x1.9999c4p-1f, 0}, 1e-6, 1},
};

class Vec3fSameDir : public ::testing::TestWithParam<SameDirCase> {};

TEST_P(Vec3fSameDir, SameDir_AbsDotNearOneAndFloatMagnitudeDifferencesBelowTol) {
    const SameDirCase& c = GetParam();
    ixVec3f u = c.u;
    EXPECT_EQ(c.expected, u.SameDir(c.v, c.tol));
}

INSTANTIATE_TEST_SUITE_P(Vec3f, Vec3fSameDir, ::testing::ValuesIn(kSameDirCases),
                         CaseName<SameDirCase>);

TEST(Vec3f, SameDirCases_FloatAndDoubleEvaluationDisagree) {
    // Guards the precision cases of the table above.
    ASSERT_EQ(0x1p-20f, static_cast<float>(0x1p-20 + 0x1p-72));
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

TEST(Vec3f, MatrixProduct_SumsInDoubleAndRoundsOnce) {
    // x' = 1 * 1 + 1 * (2^-24 + 2^-50): the double sum lies just above the
    // float midpoint and rounds up to 1 + 2^-23. Rounding the element to
    // float first leaves 1 + 2^-24, which ties back to 1.
    const double e[16] = {1, 0, 0, 0, 0x1p-24 + 0x1p-50, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ixMtx4d m(e);
    ASSERT_EQ(1.0f, 1.0f + static_cast<float>(0x1p-24 + 0x1p-50));
    ixVec3f v(1, 1, 0);
    EXPECT_TRUE(SameBits(v * m, 1 + kUlp1, 1, 0));
    v *= m;
    EXPECT_TRUE(SameBits(v, 1 + kUlp1, 1, 0));
}

// Rows 0 to 2 are all ones in columns 0 to 2 and row 3 translates by
// (2, 2, 2), so that every product component sums the same terms.
constexpr double kOnes[16] = {1, 1, 1, 0, //
                              1, 1, 1, 0, //
                              1, 1, 1, 0, //
                              2, 2, 2, 1};

TEST(Vec3f, MatrixProduct_SumsTermsInRowOrder) {
    // Each component is (x + y) + z with x = 1, y = 2^60, z = -2^60: 1 is
    // lost to 2^60 in double, leaving 0; x + (y + z) would give 1.
    ASSERT_EQ(0.0, (1 + 0x1p60) + -0x1p60);
    ASSERT_EQ(1.0, 1 + (0x1p60 + -0x1p60));
    const ixMtx4d m(kOnes);
    ixVec3f v(1, 0x1p60f, -0x1p60f);
    EXPECT_TRUE(SameBits(v * m, 0, 0, 0));
    v *= m;
    EXPECT_TRUE(SameBits(v, 0, 0, 0));

    // The protected block hands out the same double sums.
    const TupleProbe t(1, 0x1p60f, -0x1p60f);
    double rx = -1, ry = -1, rz = -1;
    t.Mul(m, rx, ry, rz);
    EXPECT_EQ(0.0, rx);
    EXPECT_EQ(0.0, ry);
    EXPECT_EQ(0.0, rz);
}

// ---------------------------------------------------------------------------
// ixCoord3f
// ---------------------------------------------------------------------------

TEST(Coord3f, DistanceAlongDirection_FloatNormalisedDirectionScaledInFloat) {
    EXPECT_TRUE(SameBits(ixCoord3f(2, ixVec3f(0, 0, 10)), 0, 0, 2));
    // A negative distance scales the zero components to -0.
    EXPECT_TRUE(SameBits(ixCoord3f(-3, ixVec3f(0, 4, 0)), -0.0f, -3, -0.0f));
    // 5 * (1/L) in float, times 10 in float: 0x1.c48c62p+2, where the double
    // evaluation rounds to 0x1.c48c6p+2.
    ASSERT_NE(0x1.c48c62p+2f, static_cast<float>(5.0 / std::sqrt(50.0) * 10.0));
    EXPECT_TRUE(SameBits(ixCoord3f(10, ixVec3f(5, 5, 0)), 0x1.c48c62p+2f, 0x1.c48c62p+2f, 0));
    // Shorter than 1e-6: scaled as it is.
    EXPECT_TRUE(SameBits(ixCoord3f(2, ixVec3f(1e-7f, 0, 0)), 2e-7f, 0, 0));
    // The direction is taken by value and left as the caller had it.
    const ixVec3f dir(0, 3, 4);
    const ixCoord3f p(5, dir);
    EXPECT_TRUE(SameBits(dir, 0, 3, 4));
    EXPECT_TRUE(SameBits(p, 0, 3, 4));
}

TEST(Coord3f, MatrixProduct_TranslationIsTheFloatRoundingOfTheDoubleSums) {
    ixMtx4d m(ixVec3d(0.1, 0.2, 0.3));
    EXPECT_TRUE(SameBits(ixCoord3f(1, 2, 3) * m, static_cast<float>(1.0 + 0.1),
                         static_cast<float>(2.0 + 0.2), static_cast<float>(3.0 + 0.3)));

    // A translation of 2^-24 + 2^-50: the double sum 1 + 2^-24 + 2^-50 rounds
    // up to 1 + 2^-23; adding the float-rounded translation 2^-24 to 1 in
    // float ties back to 1.
    ASSERT_EQ(1.0f, 1.0f + static_cast<float>(0x1p-24 + 0x1p-50));
    ixMtx4d t(ixVec3d(0x1p-24 + 0x1p-50, 0, 0));
    EXPECT_TRUE(SameBits(ixCoord3f(1, 2, 3) * t, 1 + kUlp1, 2, 3));
}

TEST(Coord3f, MatrixProduct_TranslationAddedBeforeRounding) {
    // x' = 1 * 1 + 1 * 2^-24 + 2^-50: rounding the 3x3 part (1 + 2^-24, a
    // tie) to float before adding the translation would give 1.
    const double e[16] = {1, 0, 0, 0, 0x1p-24, 1, 0, 0, 0, 0, 1, 0, 0x1p-50, 0, 0, 1};
    ixMtx4d m(e);
    ixCoord3f p(1, 1, 0);
    EXPECT_TRUE(SameBits(p * m, 1 + kUlp1, 1, 0));
    p *= m;
    EXPECT_TRUE(SameBits(p, 1 + kUlp1, 1, 0));
}

TEST(Coord3f, MatrixProduct_SumsTermsInRowOrderThenTranslation) {
    // Each component is ((x + y) + z) + 2 with x = 1, y = 2^60, z = -2^60:
    // 1 + 2^60 rounds back to 2^60 in double, leaving 0 + 2 = 2. The other
    // groupings of the same four terms give x + (y + z) + 2 = 3,
    // (x + y) + (z + 2) = 0, x + ((y + z) + 2) = 3 and x + (y + (z + 2)) = 1.
    const double x = 1, y = 0x1p60, z = -0x1p60, t = 2;
    ASSERT_EQ(2.0, ((x + y) + z) + t);
    ASSERT_EQ(3.0, (x + (y + z)) + t);
    ASSERT_EQ(0.0, (x + y) + (z + t));
    ASSERT_EQ(3.0, x + ((y + z) + t));
    ASSERT_EQ(1.0, x + (y + (z + t)));
    const ixMtx4d m(kOnes);
    ixCoord3f p(1, 0x1p60f, -0x1p60f);
    EXPECT_TRUE(SameBits(p * m, 2, 2, 2));
    p *= m;
    EXPECT_TRUE(SameBits(p, 2, 2, 2));
}

struct MulNormalizeCase {
    const char* name;
    double col3[4]; // m03, m13, m23, m33; the rest translates by (4, 0, 0)
    bool divided;
};

void PrintTo(const MulNormalizeCase& c, std::ostream* os) {
    *os << c.name;
}

const MulNormalizeCase kMulNormalizeCases[] = {
    {"WTwoHalves", {0, 0, 0, 2}, true},
    {"WFromAllFourTerms", {1, 1, 1, -4}, true}, // 1*1 + 2*1 + 3*1 - 4 for (1, 2, 3)
    {"WZeroUndivided", {0, 0, 0, 0}, false},
    // w = 1e-6 is not below the threshold in double, although its float
    // rounding 1e-6f is: divided, by 1e-6f.
    {"WExactlyThresholdTestedBeforeRounding", {0, 0, 0, 1e-6}, true},
    {"WJustBelowThresholdUndivided", {0, 0, 0, std::nextafter(1e-6, 0.0)}, false},
    // w = 1 - (1 - 0.99e-6) = 9.9e-7 in double: undivided. Summed from
    // float-rounded terms it would be 17 * 2^-24 = 1.01e-6 and divide.
    {"WSummedInDouble", {1, 0, 0, -(1 - 0.99e-6)}, false},
    // w = 1 + 2^-25 + 2^-30 rounds to 1f, so the product is unchanged; a
    // double division would take y = 2 down to 0x1.fffffep+0.
    {"WRoundedToFloatForTheDivision", {0, 0, 0, 1 + 0x1p-25 + 0x1p-30}, true},
    // w summed from the x term to m33: the terms are (2^60, -2^60, 3, -1)
    // in the first case and (2, 3 * 2^60, -3 * 2^60, 2) in the second, w = 2
    // in both. Every other grouping of the four terms loses a small term to
    // a large one in at least one of the two.
    {"WSumOrderFirstTermsCancel", {0x1p60, -0x1p59, 1, -1}, true},
    {"WSumOrderMiddleTermsCancel", {2, 0x1.8p60, -0x1p60, 2}, true},
};

class Coord3fMulNormalize : public ::testing::TestWithParam<MulNormalizeCase> {};

TEST_P(Coord3fMulNormalize, MulNormalize_DoubleWTestedThenFloatDivision) {
    const MulNormalizeCase& c = GetParam();
    const double e[16] = {1, 0, 0, c.col3[0], //
                          0, 1, 0, c.col3[1], //
                          0, 0, 1, c.col3[2], //
                          4, 0, 0, c.col3[3]};
    ixMtx4d m(e);
    ixCoord3f p(1, 2, 3);
    const ixCoord3f r = p.MulNormalize(m);
    if (c.divided) {
        const double w = 1 * c.col3[0] + 2 * c.col3[1] + 3 * c.col3[2] + c.col3[3];
        const float wf = static_cast<float>(w);
        EXPECT_TRUE(SameBits(r, 5.0f / wf, 2.0f / wf, 3.0f / wf));
    } else {
        EXPECT_TRUE(SameBits(r, 5, 2, 3));
    }
    EXPECT_TRUE(SameBits(p, 1, 2, 3));
}

INSTANTIATE_TEST_SUITE_P(Coord3f, Coord3fMulNormalize, ::testing::ValuesIn(kMulNormalizeCases),
                         CaseName<MulNormalizeCase>);

TEST(Coord3f, MulNormalizeCases_FloatAndDoubleEvaluationDisagree) {
    // Guards the precision cases of the table above.
    ASSERT_LT(static_cast<double>(1e-6f), 1e-6);
    const double m33 = -(1 - 0.99e-6);
    ASSERT_LT(1.0 + m33, 1e-6);
    ASSERT_GE(static_cast<double>(1.0f + static_cast<float>(m33)), 1e-6);
    const double w = 1 + 0x1p-25 + 0x1p-30;
    ASSERT_EQ(1.0f, static_cast<float>(w));
    ASSERT_NE(2.0f, static_cast<float>(2.0 / w));

    // The sum-order cases: w = 2 in row order, something else (or 0, which
    // leaves the product undivided) in every other grouping.
    const double a = 0x1p60, b = -0x1p60, c = 3, d = -1;
    ASSERT_EQ(2.0, ((a + b) + c) + d);
    ASSERT_EQ(-1.0, (a + (b + c)) + d);
    ASSERT_EQ(0.0, a + ((b + c) + d));
    ASSERT_EQ(0.0, a + (b + (c + d)));
    const double e = 2, f = 0x1.8p61, g = -0x1.8p61, h = 2;
    ASSERT_EQ(2.0, ((e + f) + g) + h);
    ASSERT_EQ(0.0, (e + f) + (g + h));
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
TEST(Vec3fProperty, RandomMatrixProducts_AreTheFloatRoundingOfTheDoubleSums) {
    std::mt19937_64 rng(0x6b6f7276656c3366ull);
    const auto unit = [&rng] { return static_cast<double>(rng() >> 11) * 0x1p-53; };
    const auto element = [&] { return -10.0 + 20.0 * unit(); };
    const auto coord = [&] { return static_cast<float>(-100.0 + 200.0 * unit()); };
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (int i = 0; i < 1000; ++i) {
        SCOPED_TRACE("iteration " + std::to_string(i));
        double e[16];
        for (double& d : e) {
            d = element();
        }
        // Half the matrices get an affine column, the others a w far from
        // the threshold.
        if (i % 2 == 1) {
            e[3] = e[7] = e[11] = 0.0;
            e[15] = 1.0;
        }
        const ixMtx4d m(e);
        const float x = coord();
        const float y = coord();
        const float z = coord();
        const ixVec3f vm = ixVec3f(x, y, z) * m;
        ixCoord3f p(x, y, z);
        const ixCoord3f pm = p * m;
        const ixCoord3f n = p.MulNormalize(m);
        for (const ixTuple3f* t :
             {static_cast<const ixTuple3f*>(&vm), static_cast<const ixTuple3f*>(&pm),
              static_cast<const ixTuple3f*>(&n)}) {
            for (const float f : {t->x, t->y, t->z}) {
                hash = Fnv1a(f, hash);
            }
        }
    }
    EXPECT_EQ(0xc951d5713993fef9ull, hash);
}

TEST(Vec3fProperty, RandomVectors_NormalisedAndAnglesConsistentToFloatAccuracy) {
    const std::uint64_t seed = 0x6b6f7276656c6e66ull;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<float> coord(-10.0f, 10.0f);
    auto random_vec = [&] { return ixVec3f{coord(rng), coord(rng), coord(rng)}; };

    for (int i = 0; i < 500; ++i) {
        SCOPED_TRACE("iteration " + std::to_string(i));
        ixVec3f u = random_vec();
        ixVec3f v = random_vec();
        ixVec3f n = u.Normalize();
        EXPECT_NEAR(1.0f, n.Length(), 4e-7f);
        EXPECT_EQ(1L, n.IsColinear(u, 1e-6f));
        EXPECT_EQ(-1L, n.IsColinear(-u, 1e-6f));
        EXPECT_EQ(1, n.SameDir(n, 1e-6));

        const ixVec3f w = u.Cross(v);
        const float scale = u.Length() * v.Length();
        EXPECT_NEAR(0.0f, w.Dot(u) / (scale * u.Length()), 1e-5f);
        EXPECT_NEAR(0.0f, w.Dot(v) / (scale * v.Length()), 1e-5f);

        const float angle = u.AngleBetween(v);
        EXPECT_EQ(Bits(angle), Bits(v.AngleBetween(u)));
        EXPECT_GE(angle, 0.0f);
        EXPECT_LE(angle, kPiF);
        EXPECT_NEAR(std::cos(static_cast<double>(angle)), u.CosineAngleBetween(v), 1e-6);
    }
}

} // namespace
