// Unit tests of the four-component vector ixVec4d.
//
// Every case that distinguishes four components from three puts the
// deciding value in w. Results the contract gives exactly (component-wise
// arithmetic, comparison senses at a tolerance, signed zeros, the order in
// which the matrix product sums) are compared exactly or bit for bit;
// tolerances are used only for properties over random inputs.
#include <korvel/constants.h>
#include <korvel/mtx4d.h>
#include <korvel/vec4d.h>

#include "case_name.h"
#include "golden_inputs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::uint64_t Bits(double d) {
    std::uint64_t u = 0;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

std::string Show(const ixVec4d& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) +
           ", " + std::to_string(v.w) + ")";
}

// Exact numeric comparison of all four components (so -0 matches +0).
::testing::AssertionResult VecIs(const ixVec4d& v, double x, double y, double z, double w) {
    if (v.x == x && v.y == y && v.z == z && v.w == w) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got " << Show(v) << ", want (" << x << ", " << y << ", " << z << ", " << w << ")";
}

// Bit-for-bit comparison: tells -0 from +0.
::testing::AssertionResult SameBits(const ixVec4d& v, double x, double y, double z, double w) {
    if (Bits(v.x) == Bits(x) && Bits(v.y) == Bits(y) && Bits(v.z) == Bits(z) &&
        Bits(v.w) == Bits(w)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "bits " << std::hex << Bits(v.x) << " " << Bits(v.y) << " " << Bits(v.z) << " "
           << Bits(v.w) << ", want " << Bits(x) << " " << Bits(y) << " " << Bits(z) << " "
           << Bits(w) << std::dec << " (got " << Show(v) << ")";
}

// Exposes the exported protected building blocks.
struct VecProbe : ixVec4d {
    using ixVec4d::Add;
    using ixVec4d::AddToSelf;
    using ixVec4d::Div;
    using ixVec4d::DivSelf;
    using ixVec4d::ixVec4d;
    using ixVec4d::Mul;
    using ixVec4d::Scale;
    using ixVec4d::ScaleSelf;
    using ixVec4d::Sub;
    using ixVec4d::SubFromSelf;
};

// Every element differs, and column 3 and row 3 are not those of an affine
// transform, so that reading a wrong element or skipping one shows up.
constexpr double kDistinct[16] = {2,  3,  5,  7,  //
                                  11, 13, 17, 19, //
                                  23, 29, 31, 37, //
                                  41, 43, 47, 53};

// (1, 10, 100, 1000) times kDistinct, written out column by column.
constexpr double kDistinctX = 1 * 2 + 10 * 11 + 100 * 23 + 1000 * 41;
constexpr double kDistinctY = 1 * 3 + 10 * 13 + 100 * 29 + 1000 * 43;
constexpr double kDistinctZ = 1 * 5 + 10 * 17 + 100 * 31 + 1000 * 47;
constexpr double kDistinctW = 1 * 7 + 10 * 19 + 100 * 37 + 1000 * 53;

// ---------------------------------------------------------------------------
// Construction and access
// ---------------------------------------------------------------------------

TEST(Vec4d, Constructors_DefaultIsUnitXAndOthersStoreXYZWInOrder) {
    EXPECT_TRUE(SameBits(ixVec4d(), 1.0, 0.0, 0.0, 0.0));
    EXPECT_EQ(1, ixVec4d() == ixVec4d(1, 0, 0, 0));
    EXPECT_TRUE(VecIs(ixVec4d(1.5, -2.5, 4.0, -8.0), 1.5, -2.5, 4.0, -8.0));
    const double arr[4] = {1.5, -2.5, 4.0, -8.0};
    EXPECT_TRUE(VecIs(ixVec4d(arr), 1.5, -2.5, 4.0, -8.0));
    const ixVec4d a(arr);
    const ixVec4d copy(a);
    EXPECT_TRUE(VecIs(copy, 1.5, -2.5, 4.0, -8.0));
    ixVec4d assigned;
    EXPECT_EQ(&(assigned = a), &assigned);
    EXPECT_TRUE(VecIs(assigned, 1.5, -2.5, 4.0, -8.0));
}

TEST(Vec4d, Set_OverwritesAllFourComponents) {
    ixVec4d v(9, 9, 9, 9);
    v.set(1, -0.0, 3, -4);
    EXPECT_TRUE(SameBits(v, 1.0, -0.0, 3.0, -4.0));
}

TEST(Vec4d, Subscript_AddressesXYZWAndMapsAnyOtherIndexToW) {
    ixVec4d v(1, 2, 3, 4);
    v[0] = 10;
    v[1] = 20;
    v[2] = 30;
    v[3] = 40;
    EXPECT_TRUE(VecIs(v, 10, 20, 30, 40));
    EXPECT_EQ(&v[0], &v.x);
    EXPECT_EQ(&v[1], &v.y);
    EXPECT_EQ(&v[2], &v.z);
    EXPECT_EQ(&v[3], &v.w);

    const ixVec4d& c = v;
    EXPECT_EQ(10, c[0]);
    EXPECT_EQ(20, c[1]);
    EXPECT_EQ(30, c[2]);
    EXPECT_EQ(40, c[3]);

    // Out of range: never memory outside the vector (the sanitizer build
    // would report it), always w.
    for (long i : {4L, 5L, -1L, 1000000L, std::numeric_limits<long>::min()}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(&v[i], &v.w);
        EXPECT_EQ(40, c[i]);
    }
}

TEST(Vec4d, OperatorEq_ExactPerComponentAndNaNNeverEqual) {
    const ixVec4d a(1, 2, 3, 4);
    EXPECT_EQ(1, a == ixVec4d(1, 2, 3, 4));
    EXPECT_EQ(0, a == ixVec4d(std::nextafter(1.0, 2.0), 2, 3, 4));
    EXPECT_EQ(0, a == ixVec4d(1, std::nextafter(2.0, 3.0), 3, 4));
    EXPECT_EQ(0, a == ixVec4d(1, 2, std::nextafter(3.0, 4.0), 4));
    EXPECT_EQ(0, a == ixVec4d(1, 2, 3, std::nextafter(4.0, 5.0)));
    EXPECT_EQ(1, ixVec4d(0.0, 0.0, 0.0, 0.0) == ixVec4d(-0.0, -0.0, -0.0, -0.0));
    const ixVec4d n(1, 2, 3, kNaN);
    EXPECT_EQ(0, n == n);
}

// ---------------------------------------------------------------------------
// Arithmetic
// ---------------------------------------------------------------------------

TEST(Vec4d, Arithmetic_ComponentWiseAndCompoundFormsReturnSelf) {
    ixVec4d a(1, 2, 3, 4);
    const ixVec4d b(4, -5, 6.5, -0.5);
    EXPECT_TRUE(VecIs(a + b, 5, -3, 9.5, 3.5));
    EXPECT_TRUE(VecIs(a - b, -3, 7, -3.5, 4.5));
    EXPECT_TRUE(VecIs(a * 2.0, 2, 4, 6, 8));
    EXPECT_TRUE(VecIs(a / 4.0, 0.25, 0.5, 0.75, 1.0));
    EXPECT_TRUE(VecIs(a, 1, 2, 3, 4)) << "binary operators return new values";

    EXPECT_EQ(&(a += b), &a);
    EXPECT_TRUE(VecIs(a, 5, -3, 9.5, 3.5));
    EXPECT_EQ(&(a -= b), &a);
    EXPECT_TRUE(VecIs(a, 1, 2, 3, 4));
    EXPECT_EQ(&(a *= -2.0), &a);
    EXPECT_TRUE(VecIs(a, -2, -4, -6, -8));
    EXPECT_EQ(&(a /= 8.0), &a);
    EXPECT_TRUE(VecIs(a, -0.25, -0.5, -0.75, -1.0));
}

TEST(Vec4d, Division_IsTrueQuotientNotReciprocalProduct) {
    ASSERT_NE(5.0 / 3.0, 5.0 * (1.0 / 3.0));
    ixVec4d v(5, -5, 1, 5);
    EXPECT_TRUE(SameBits(v / 3.0, 5.0 / 3.0, -5.0 / 3.0, 1.0 / 3.0, 5.0 / 3.0));
    v /= 3.0;
    EXPECT_TRUE(SameBits(v, 5.0 / 3.0, -5.0 / 3.0, 1.0 / 3.0, 5.0 / 3.0));
}

TEST(Vec4d, UnaryMinus_FlipsEverySignIncludingZero) {
    ixVec4d v(0.0, -0.0, 1.5, 0.0);
    EXPECT_TRUE(SameBits(-v, -0.0, 0.0, -1.5, -0.0));
    EXPECT_TRUE(SameBits(v, 0.0, -0.0, 1.5, 0.0));
}

TEST(Vec4d, ProtectedBlocks_ArithmeticAndTrueDivision) {
    VecProbe t(5, -3, 1, 7);
    const ixVec4d u(1, 2, 4, -1);
    EXPECT_TRUE(VecIs(t.Add(u), 6, -1, 5, 6));
    EXPECT_TRUE(VecIs(t.Sub(u), 4, -5, -3, 8));
    EXPECT_TRUE(VecIs(t.Scale(0.5), 2.5, -1.5, 0.5, 3.5));
    EXPECT_TRUE(SameBits(t.Div(3.0), 5.0 / 3.0, -1.0, 1.0 / 3.0, 7.0 / 3.0));
    EXPECT_TRUE(VecIs(t, 5, -3, 1, 7)) << "the non-assigning blocks change nothing";

    t.AddToSelf(u);
    EXPECT_TRUE(VecIs(t, 6, -1, 5, 6));
    t.SubFromSelf(u);
    EXPECT_TRUE(VecIs(t, 5, -3, 1, 7));
    t.ScaleSelf(2.0);
    EXPECT_TRUE(VecIs(t, 10, -6, 2, 14));
    t.set(5, -3, 1, 7);
    t.DivSelf(3.0);
    EXPECT_TRUE(SameBits(t, 5.0 / 3.0, -1.0, 1.0 / 3.0, 7.0 / 3.0));
}

// ---------------------------------------------------------------------------
// Products with a matrix
// ---------------------------------------------------------------------------

TEST(Vec4d, MatrixProduct_UsesAllSixteenElementsWithWWeighingRow3) {
    const ixMtx4d m(kDistinct);
    ixVec4d v(1, 10, 100, 1000);
    EXPECT_TRUE(VecIs(v * m, kDistinctX, kDistinctY, kDistinctZ, kDistinctW));
    EXPECT_TRUE(VecIs(v, 1, 10, 100, 1000));

    const VecProbe p(1, 10, 100, 1000);
    double rx = 0, ry = 0, rz = 0, rw = 0;
    p.Mul(m, rx, ry, rz, rw);
    EXPECT_EQ(kDistinctX, rx);
    EXPECT_EQ(kDistinctY, ry);
    EXPECT_EQ(kDistinctZ, rz);
    EXPECT_EQ(kDistinctW, rw);
}

TEST(Vec4d, MatrixProduct_IdentityTranslationRowAndPureW) {
    EXPECT_TRUE(VecIs(ixVec4d(1, 2, 3, 4) * ixMtx4d(), 1, 2, 3, 4));

    // The translation row is weighted by w: 1 + 4*10, 2 + 4*20, 3 + 4*30.
    const ixMtx4d translation(ixVec3d(10, 20, 30));
    EXPECT_TRUE(VecIs(ixVec4d(1, 2, 3, 4) * translation, 41, 82, 123, 4));

    // (0, 0, 0, 2) picks twice row 3, whatever the other rows hold.
    const ixMtx4d m(kDistinct);
    EXPECT_TRUE(VecIs(ixVec4d(0, 0, 0, 2) * m, 82, 86, 94, 106));
}

TEST(Vec4d, MatrixProduct_SumsTermsInRowOrder) {
    // Every element is 1, so each component is ((x + y) + z) + w with
    // x = 1, y = 2^60, z = -2^60, w = 2: 1 + 2^60 rounds back to 2^60,
    // leaving 0 + 2 = 2. The other groupings of the same four terms give
    // x + (y + z) + w = 3, (x + y) + (z + w) = 0, x + ((y + z) + w) = 3 and
    // x + (y + (z + w)) = 1.
    const double x = 1, y = 0x1p60, z = -0x1p60, w = 2;
    ASSERT_EQ(2.0, ((x + y) + z) + w);
    ASSERT_EQ(3.0, (x + (y + z)) + w);
    ASSERT_EQ(0.0, (x + y) + (z + w));
    ASSERT_EQ(3.0, x + ((y + z) + w));
    ASSERT_EQ(1.0, x + (y + (z + w)));
    const double ones[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    const ixMtx4d m(ones);
    ixVec4d v(x, y, z, w);
    EXPECT_TRUE(SameBits(v * m, 2, 2, 2, 2));
    v *= m;
    EXPECT_TRUE(SameBits(v, 2, 2, 2, 2));
    const VecProbe p(x, y, z, w);
    double rx = 0, ry = 0, rz = 0, rw = 0;
    p.Mul(m, rx, ry, rz, rw);
    EXPECT_TRUE(SameBits(ixVec4d(rx, ry, rz, rw), 2, 2, 2, 2));
}

TEST(Vec4d, MatrixCompound_ReadsAllOldComponentsBeforeWriting) {
    const ixMtx4d m(kDistinct);
    ixVec4d v(1, 10, 100, 1000);
    EXPECT_EQ(&(v *= m), &v);
    EXPECT_TRUE(VecIs(v, kDistinctX, kDistinctY, kDistinctZ, kDistinctW));

    // The protected block with its outputs aliasing the vector itself.
    VecProbe p(1, 10, 100, 1000);
    p.Mul(m, p.x, p.y, p.z, p.w);
    EXPECT_TRUE(VecIs(p, kDistinctX, kDistinctY, kDistinctZ, kDistinctW));
}

// ---------------------------------------------------------------------------
// Measurements
// ---------------------------------------------------------------------------

TEST(Vec4d, DotLengthAndLengthSq_IncludeW) {
    const ixVec4d v(1, 2, 4, 10);
    EXPECT_EQ(1 * 5 - 2 * 3 + 4 * 0.5 + 10 * 2, v.Dot(ixVec4d(5, -3, 0.5, 2)));
    EXPECT_EQ(121.0, v.LengthSq());
    EXPECT_EQ(11.0, v.Length());
    EXPECT_EQ(0.0, ixVec4d(0, 0, 0, 0).Length());
}

TEST(Vec4d, DotAndLengthSq_SumTermsInComponentOrder) {
    // (1, 1, 1, 1) . (1, 2^60, -2^60, 2) = ((1 + 2^60) - 2^60) + 2 = 2: the
    // 1 is lost to 2^60. Summing y and z first gives 3, z and w first 0.
    const ixVec4d ones(1, 1, 1, 1);
    const ixVec4d big(1, 0x1p60, -0x1p60, 2);
    ASSERT_EQ(3.0, (1 + (0x1p60 + -0x1p60)) + 2);
    ASSERT_EQ(0.0, (1 + 0x1p60) + (-0x1p60 + 2));
    EXPECT_EQ(Bits(2.0), Bits(ones.Dot(big)));
    EXPECT_EQ(Bits(2.0), Bits(big.Dot(ones)));

    // Squares s = (1.25 * 2^-27)^2 = 1.5625 * 2^-54, below half an ulp of 1
    // (2^-53): 1 + s + s + s rounds to 1 at every step, while 2s, formed by
    // any grouping that adds two of them first, is above it and rounds
    // 1 + 2s up to 1 + 2^-52.
    const double q = 1.25 * 0x1p-27;
    const double s = q * q;
    ASSERT_EQ(1.5625 * 0x1p-54, s);
    ASSERT_EQ(1.0, ((1 + s) + s) + s);
    ASSERT_EQ(1 + 0x1p-52, (1 + (s + s)) + s);
    ASSERT_EQ(1 + 0x1p-52, (1 + s) + (s + s));
    const ixVec4d small(1, q, q, q);
    EXPECT_EQ(Bits(1.0), Bits(small.LengthSq()));
    EXPECT_EQ(Bits(1.0), Bits(small.Dot(small)));
}

struct NormalizeCase {
    const char* name;
    ixVec4d in;
    double returned; // by NormalizeSelf
    ixVec4d out;     // compared bit for bit
};

void PrintTo(const NormalizeCase& c, std::ostream* os) {
    *os << c.name;
}

// Normalising multiplies by r = 1/L: 3 * 0.2 is 0.6000000000000001, where
// 3 / 5 would give 0.6.
const double kFifth = 1.0 / 5.0;
const double kMicroBelow = std::nextafter(1e-6, 0.0);

const NormalizeCase kNormalizeCases[] = {
    {"ZZeroThreeFourMultipliesByReciprocal", {0, 0, 3, 4}, 5.0, {0.0, 0.0, 3 * kFifth, 4 * kFifth}},
    {"AllFourCount", {1, 1, 1, 1}, 2.0, {0.5, 0.5, 0.5, 0.5}},
    {"ShortVectorUnchanged", {0, 0, 0, 1e-7}, 0.0, {0, 0, 0, 1e-7}},
    // Length exactly 1e-6 is not below the threshold (strict): normalised.
    {"LengthExactlyThresholdIsNormalised", {0, 0, 0, 1e-6}, 1e-6, {0, 0, 0, 1e-6 * (1.0 / 1e-6)}},
    {"LengthJustBelowThresholdUnchanged", {0, 0, 0, kMicroBelow}, 0.0, {0, 0, 0, kMicroBelow}},
    {"ZeroUnchangedSignsKept", {-0.0, 0.0, -0.0, 0.0}, 0.0, {-0.0, 0.0, -0.0, 0.0}},
};

class Vec4dNormalize : public ::testing::TestWithParam<NormalizeCase> {};

TEST_P(Vec4dNormalize, NormalizeAndNormalizeSelf_ScaleByReciprocalOrLeaveShortVector) {
    const NormalizeCase& c = GetParam();
    ixVec4d source = c.in;
    const ixVec4d n = source.Normalize();
    EXPECT_TRUE(SameBits(n, c.out.x, c.out.y, c.out.z, c.out.w)) << "Normalize";
    EXPECT_TRUE(SameBits(source, c.in.x, c.in.y, c.in.z, c.in.w)) << "Normalize changes nothing";

    ixVec4d v = c.in;
    EXPECT_EQ(c.returned, v.NormalizeSelf());
    EXPECT_TRUE(SameBits(v, c.out.x, c.out.y, c.out.z, c.out.w)) << "NormalizeSelf";
}

INSTANTIATE_TEST_SUITE_P(Vec4d, Vec4dNormalize, ::testing::ValuesIn(kNormalizeCases),
                         CaseName<NormalizeCase>);

struct AngleCase {
    const char* name;
    ixVec4d u;
    ixVec4d v;
    double angle;
    double cosine;
};

void PrintTo(const AngleCase& c, std::ostream* os) {
    *os << c.name;
}

const double kTera = 1e-12;
const double kTeraBelow = std::nextafter(1e-12, 0.0);

const AngleCase kAngleCases[] = {
    {"OppositeInW", {0, 0, 0, 1}, {0, 0, 0, -1}, std::acos(-1.0), -1.0},
    {"PerpendicularXW", {1, 0, 0, 0}, {0, 0, 0, 2}, std::acos(0.0), 0.0},
    {"ZeroArgumentIsParallelAndPerpendicular", {1, 0, 0, 0}, {0, 0, 0, 0}, 0.0, 0.0},
    {"ZeroSelf", {0, 0, 0, 0}, {0, 0, 0, 3}, 0.0, 0.0},
    // dot 3 over sqrt(3)*sqrt(3) = 2.9999999999999996: the raw cosine
    // is 1 + 2^-52; the angle clamps it, the cosine is reported as computed.
    {"EqualVectorsCosineAboveOne", {1, 1, 0, 1}, {1, 1, 0, 1}, 0.0, 0x1.0000000000001p+0},
    {"OppositeVectorsCosineBelowMinusOne",
     {0, 1, 1, 1},
     {0, -1, -1, -1},
     std::acos(-1.0),
     -0x1.0000000000001p+0},
    // |u||v| == 1e-12 is not below the threshold (strict).
    {"LengthProductExactlyThresholdIsMeasured",
     {0, 0, 0, 1},
     {0, 0, 0, -kTera},
     std::acos(-1.0),
     -1.0},
    {"LengthProductBelowThresholdIsZero", {0, 0, 0, 1}, {0, 0, 0, -kTeraBelow}, 0.0, 0.0},
};

class Vec4dAngle : public ::testing::TestWithParam<AngleCase> {};

TEST_P(Vec4dAngle, AngleAndCosine_GuardedByLengthProductAndAngleClamped) {
    const AngleCase& c = GetParam();
    EXPECT_EQ(c.angle, c.u.AngleBetween(c.v));
    EXPECT_EQ(c.cosine, c.u.CosineAngleBetween(c.v));
}

INSTANTIATE_TEST_SUITE_P(Vec4d, Vec4dAngle, ::testing::ValuesIn(kAngleCases), CaseName<AngleCase>);

// ---------------------------------------------------------------------------
// Predicates
// ---------------------------------------------------------------------------

struct ColinearCase {
    const char* name;
    ixVec4d a;
    ixVec4d b;
    double tol;
    long expected;
};

void PrintTo(const ColinearCase& c, std::ostream* os) {
    *os << c.name;
}

const ColinearCase kColinearCases[] = {
    {"OppositeDirection", {1, 0, 0, 0}, {-3, 0, 0, 0}, 1e-6, -1},
    {"SameDirection", {2, 0, 0, 0}, {1, 0, 0, 0}, 1e-6, 1},
    {"PerpendicularInW", {1, 0, 0, 0}, {0, 0, 0, 1}, 1e-6, 0},
    // Equal x, y, z but w differs: the fourth component enters the cosine.
    {"WBreaksColinearity", {1, 0, 0, 0}, {1, 0, 0, 1}, 1e-6, 0},
    {"ZeroArgumentIsNaNCosine", {1, 0, 0, 0}, {0, 0, 0, 0}, 1e300, 0},
    {"ZeroSelfIsNaNCosine", {0, 0, 0, 0}, {0, 0, 0, 1}, 1e300, 0},
    {"NaNComponent", {1, 0, 0, kNaN}, {1, 0, 0, 0}, 1e300, 0},
    // Strict: |1 - c| == tol (here 0 == 0) does not pass.
    {"ParallelZeroTolIsStrict", {0, 0, 0, 1}, {0, 0, 0, 2}, 0.0, 0},
    {"AntiparallelZeroTolIsStrict", {0, 0, 0, 1}, {0, 0, 0, -2}, 0.0, 0},
    {"AntiparallelTinyTol", {0, 0, 0, 1}, {0, 0, 0, -2}, 1e-300, -1},
    // c = 0 exactly: |1 - c| == |-1 - c| == 1.
    {"PerpendicularTolExactlyOne", {1, 0, 0, 0}, {0, 0, 0, 1}, 1.0, 0},
    // Above 1 both tests pass; the same-direction test comes first.
    {"PerpendicularTolJustAboveOneReportsSameFirst",
     {1, 0, 0, 0},
     {0, 0, 0, 1},
     std::nextafter(1.0, 2.0),
     1},
};

class Vec4dColinear : public ::testing::TestWithParam<ColinearCase> {};

TEST_P(Vec4dColinear, IsColinear_StrictCosineDeviationFromPlusOrMinusOne) {
    const ColinearCase& c = GetParam();
    EXPECT_EQ(c.expected, c.a.IsColinear(c.b, c.tol));
}

INSTANTIATE_TEST_SUITE_P(Vec4d, Vec4dColinear, ::testing::ValuesIn(kColinearCases),
                         CaseName<ColinearCase>);

struct WithinTolCase {
    const char* name;
    ixVec4d a;
    ixVec4d b;
    double tol;
    int expected;
};

void PrintTo(const WithinTolCase& c, std::ostream* os) {
    *os << c.name;
}

// Differences chosen so that |a - b| is computed exactly: the inclusive
// sense is seen at the tolerance itself and one ulp below it.
const WithinTolCase kWithinTolCases[] = {
    {"XDiffEqualsTol", {0, 0, 0, 0}, {0.5, 0, 0, 0}, 0.5, 1},
    {"XDiffAboveTol", {0, 0, 0, 0}, {0.5, 0, 0, 0}, std::nextafter(0.5, 0.0), 0},
    {"YDiffAboveTol", {1, 2, 3, 4}, {1, 1.75, 3, 4}, std::nextafter(0.25, 0.0), 0},
    {"ZDiffAboveTol", {1, 2, 3, 4}, {1, 2, 3.25, 4}, std::nextafter(0.25, 0.0), 0},
    {"WDiffEqualsTol", {1, 2, 3, 4}, {1, 2, 3, 4.25}, 0.25, 1},
    {"WDiffAboveTol", {1, 2, 3, 4}, {1, 2, 3, 4.25}, std::nextafter(0.25, 0.0), 0},
    {"IdenticalZeroTol", {1, 2, 3, 4}, {1, 2, 3, 4}, 0.0, 1},
    {"NaNInW", {1, 2, 3, kNaN}, {1, 2, 3, kNaN}, 1e300, 0},
};

class Vec4dWithinTol : public ::testing::TestWithParam<WithinTolCase> {};

TEST_P(Vec4dWithinTol, IsEqualWithinTol_InclusiveOnEveryComponent) {
    const WithinTolCase& c = GetParam();
    EXPECT_EQ(c.expected, c.a.IsEqualWithinTol(c.b, c.tol));
    EXPECT_EQ(c.expected, c.b.IsEqualWithinTol(c.a, c.tol));
}

INSTANTIATE_TEST_SUITE_P(Vec4d, Vec4dWithinTol, ::testing::ValuesIn(kWithinTolCases),
                         CaseName<WithinTolCase>);

struct PerpCase {
    const char* name;
    ixVec4d u;
    ixVec4d v;
    double tol;
    int expected;
};

void PrintTo(const PerpCase& c, std::ostream* os) {
    *os << c.name;
}

const PerpCase kPerpCases[] = {
    {"ExactlyPerpendicularZeroTol", {1, 0, 0, 0}, {0, 0, 0, 1}, 0.0, 0},
    {"ExactlyPerpendicularSmallTol", {1, 0, 0, 0}, {0, 0, 0, 1}, 1e-9, 1},
    // Perpendicular in x, y, z; w contributes a dot of 0.5.
    {"WDotEqualsTol", {1, 0, 0, 1}, {0, 1, 0, 0.5}, 0.5, 0},
    {"WDotJustBelowTol", {1, 0, 0, 1}, {0, 1, 0, 0.5}, std::nextafter(0.5, 1.0), 1},
    {"NegativeDotMagnitudeEqualsTol", {1, 0, 0, 1}, {0, 1, 0, -0.5}, 0.5, 0},
    // The raw dot product, not the cosine.
    {"RawDotNotCosine", {0.1, 0, 0, 0}, {0.05, 0, 0, 0.05}, 0.01, 1},
    {"NaN", {0, 0, 0, kNaN}, {0, 1, 0, 0}, 1e300, 0},
};

class Vec4dPerp : public ::testing::TestWithParam<PerpCase> {};

TEST_P(Vec4dPerp, IsPerp_StrictOnMagnitudeOfRawDot) {
    const PerpCase& c = GetParam();
    EXPECT_EQ(c.expected, c.u.IsPerp(c.v, c.tol));
}

INSTANTIATE_TEST_SUITE_P(Vec4d, Vec4dPerp, ::testing::ValuesIn(kPerpCases), CaseName<PerpCase>);

struct SameDirCase {
    const char* name;
    ixVec4d u;
    ixVec4d v;
    double tol;
    int expected;
};

void PrintTo(const SameDirCase& c, std::ostream* os) {
    *os << c.name;
}

const SameDirCase kSameDirCases[] = {
    {"Equal", {0, 0, 0, 1}, {0, 0, 0, 1}, 1e-6, 1},
    {"OppositeUnitVectorsPass", {0, 1, 0, 0}, {0, -1, 0, 0}, 1e-6, 1},
    {"OppositeMixedSignsPass", {0, 0.6, 0, -0.8}, {0, -0.6, 0, 0.8}, 1e-6, 1},
    {"Perpendicular", {0, 0, 0, 1}, {1, 0, 0, 0}, 1e-6, 0},
    // Equal magnitudes but |dot| = 0.28: the dot-product step fails.
    {"MirroredComponentFailsDotStep", {0.6, 0, 0, 0.8}, {-0.6, 0, 0, 0.8}, 1e-6, 0},
    // Component step is strict: 0 < 0 fails even for identical vectors.
    {"EqualWithZeroTolFailsComponentStep", {0, 0, 0, 1}, {0, 0, 0, 1}, 0.0, 0},
    // Difference of magnitudes |u_i| - |v_i| (the dot is exactly 1 in both
    // cases): u may be smaller by any amount in w, but not larger.
    {"SelfWSmallerByAnyAmount", {1, 0, 0, 0}, {1, 0, 0, 5}, 1e-6, 1},
    {"SelfWLargerFails", {1, 0, 0, 5}, {1, 0, 0, 0}, 1e-6, 0},
    // Strict on every component: a magnitude difference equal to tol fails
    // (the dot is exactly 1 in each case).
    {"XMagnitudeDifferenceEqualsTol", {0.5, 0, 0, 1}, {0, 0, 0, 1}, 0.5, 0},
    {"YMagnitudeDifferenceEqualsTol", {0, 0.5, 0, 1}, {0, 0, 0, 1}, 0.5, 0},
    {"ZMagnitudeDifferenceEqualsTol", {0, 0, 0.5, 1}, {0, 0, 0, 1}, 0.5, 0},
    {"WMagnitudeDifferenceEqualsTol", {1, 0, 0, 0.5}, {1, 0, 0, 0}, 0.5, 0},
    {"WMagnitudeDifferenceJustBelowTol", {1, 0, 0, 0.5}, {1, 0, 0, 0}, std::nextafter(0.5, 1.0), 1},
    {"NaN", {1, 0, 0, kNaN}, {1, 0, 0, 0}, 1e300, 0},
};

class Vec4dSameDir : public ::testing::TestWithParam<SameDirCase> {};

TEST_P(Vec4dSameDir, SameDir_AbsDotNearOneAndMagnitudeDifferencesBelowTol) {
    SameDirCase c = GetParam();
    EXPECT_EQ(c.expected, c.u.SameDir(c.v, c.tol));
}

INSTANTIATE_TEST_SUITE_P(Vec4d, Vec4dSameDir, ::testing::ValuesIn(kSameDirCases),
                         CaseName<SameDirCase>);

// ---------------------------------------------------------------------------
// Randomised properties
// ---------------------------------------------------------------------------

TEST(Vec4dProperty, RandomVectors_ProductsNormalizeAndPredicatesAgree) {
    const std::uint64_t seed = 0x6b6f7276656c3464ull;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> coord(-10.0, 10.0);
    // Braced initialisation evaluates left to right: reproducible per seed.
    auto random_vec = [&] { return ixVec4d{coord(rng), coord(rng), coord(rng), coord(rng)}; };
    auto random_mat = [&] {
        double e[16];
        for (double& d : e) {
            d = coord(rng);
        }
        return ixMtx4d(e);
    };

    for (int i = 0; i < 300; ++i) {
        SCOPED_TRACE("iteration " + std::to_string(i));
        ixVec4d u = random_vec();
        ixVec4d v = random_vec();
        const ixMtx4d a = random_mat();
        const ixMtx4d b = random_mat();

        // The row-vector product is associative with the matrix product:
        // (u A) B == u (A B), and linear in the vector.
        const ixVec4d lhs = (u * a) * b;
        const ixVec4d rhs = u * (a * b);
        EXPECT_EQ(1, lhs.IsEqualWithinTol(rhs, 1e-10 * (1.0 + ixVec4d(lhs).Length())));
        const ixVec4d sum = (u + v) * a;
        const ixVec4d parts = (u * a) + (v * a);
        EXPECT_EQ(1, sum.IsEqualWithinTol(parts, 1e-11 * (1.0 + ixVec4d(sum).Length())));

        // The in-place product is the same computation bit for bit.
        ixVec4d in_place = u;
        in_place *= a;
        const ixVec4d by_value = u * a;
        EXPECT_TRUE(SameBits(in_place, by_value.x, by_value.y, by_value.z, by_value.w));

        // Normalising yields a unit vector in the same direction.
        ixVec4d n = u.Normalize();
        EXPECT_NEAR(1.0, n.Length(), 4e-16);
        EXPECT_EQ(1, n.SameDir(n, 1e-12));
        EXPECT_EQ(1L, n.IsColinear(u, 1e-12));
        EXPECT_EQ(-1L, n.IsColinear(-u, 1e-12));

        // Angle and cosine are symmetric and consistent.
        const double angle = u.AngleBetween(v);
        EXPECT_EQ(angle, v.AngleBetween(u));
        EXPECT_GE(angle, 0.0);
        EXPECT_LE(angle, korvel::Pi());
        EXPECT_NEAR(std::cos(angle), u.CosineAngleBetween(v), 1e-14);
    }
}

using golden::Draw;
using golden::Fnv1a;

// The angle from a and b directly, atan2(|a ^ b|, a . b) in long double and
// rounded once, with |a ^ b| the root of the sum of the squares of the six
// 2x2 minors a_i b_j - a_j b_i: not the acos of a cosine, and accurate near 0
// and pi where that loses digits.
double ReferenceAngle(const ixVec4d& a, const ixVec4d& b) {
    using L = long double;
    const L p[4] = {a.x, a.y, a.z, a.w}, q[4] = {b.x, b.y, b.z, b.w};
    L minors = 0, dot = 0;
    for (int i = 0; i < 4; ++i) {
        dot += p[i] * q[i];
        for (int j = i + 1; j < 4; ++j) {
            const L m = p[i] * q[j] - p[j] * q[i];
            minors += m * m;
        }
    }
    return static_cast<double>(std::atan2(std::sqrt(minors), dot));
}

// CosineAngleBetween is (u . v) / (|v| |u|): sums of the four terms from x to
// w, the root of the sum of squares, the product of the two lengths, then one
// division. The cosines hash to golden bits, recorded when each was checked
// against those steps, and IsColinear tests the same quotient. The angles
// hash to golden bits of their own, recorded after each was checked to lie
// within an ulp of the acos of its clamped cosine taken in long double, and
// within the bound below of the reference angle; they come from acos, so
// they hold only with the deterministic transcendental functions.
TEST(Vec4dProperty, RandomVectors_QuotientsAreOneDivisionByTheLengthProduct) {
    std::mt19937 rng(0x34647175u);
    const auto random_vec = [&](double lo, double hi) {
        double r[4];
        for (double& x : r) {
            x = Draw(rng, lo, hi);
        }
        return ixVec4d(r[0], r[1], r[2], r[3]);
    };
    std::uint64_t hash = 0xcbf29ce484222325ull;
    std::uint64_t angle_hash = 0xcbf29ce484222325ull;
    int colinear_checked = 0;
    for (int i = 0; i < 400; ++i) {
        SCOPED_TRACE("iteration " + std::to_string(i));
        ixVec4d u = random_vec(-10, 10);
        // Every other pair is nearly parallel or antiparallel, so that the
        // cosine lies far enough from 0 for the collinearity check below.
        ixVec4d v = random_vec(-10, 10);
        if (i % 2 == 1) {
            const ixVec4d e = random_vec(-1, 1);
            const double k = (i % 4 == 1 ? 1.0 : -1.0) * Draw(rng, 0.5, 2.0);
            v = ixVec4d(u.x * k + e.x, u.y * k + e.y, u.z * k + e.z, u.w * k + e.w);
        }

        const double c = u.CosineAngleBetween(v);
        hash = Fnv1a(c, hash);

        // A cosine off by e gives an angle off by about e / sin(angle); the
        // rounded cosine is within 1.5e-15 of the true one and acos adds an
        // ulp (below 5e-16). The bound allows twice each.
        const double angle = u.AngleBetween(v);
        angle_hash = Fnv1a(angle, angle_hash);
        const double ref = ReferenceAngle(u, v);
        EXPECT_NEAR(ref, angle, 3e-15 / std::sin(ref) + 1e-15);

        // IsColinear: the same quotient. For |c| >= 0.5 the deviation d =
        // |1 - c| (or |-1 - c|) is computed exactly (the operands are within
        // a factor 2), so tol = d fails (strict) and the next double above d
        // passes: a quotient one ulp or more away flips one of the verdicts.
        if (std::fabs(c) < 0.5) {
            continue;
        }
        ++colinear_checked;
        const long sign = c > 0 ? 1 : -1;
        const double d = c > 0 ? std::fabs(1.0 - c) : std::fabs(-1.0 - c);
        EXPECT_EQ(0L, u.IsColinear(v, d));
        EXPECT_EQ(sign, u.IsColinear(v, std::nextafter(d, 1.0)));
    }
    EXPECT_GE(colinear_checked, 200);
    EXPECT_EQ(0xf185877ea8484165ull, hash);
#if KORVEL_MATH_SLEEF
    EXPECT_EQ(0x9fafb9c5d88415c5ull, angle_hash);
#endif
}

} // namespace
