// Unit tests of the spatial double tuples: ixTuple3d, ixVec3d, ixCoord3d.
//
// Where the contract gives an exact result (component-wise arithmetic, the
// comparison senses at a tolerance, signed zeros, the order in which a formula
// rounds) the tests compare exactly, as doubles or as bit patterns. Tolerances
// are used only where the result is a rounded transcendental or a property
// checked over random inputs.
#include <korvel/constants.h>
#include <korvel/mtx4d.h>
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
constexpr double kInf = std::numeric_limits<double>::infinity();

std::uint64_t Bits(double d) {
    std::uint64_t u = 0;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

std::string Show(const ixTuple3d& t) {
    return "(" + std::to_string(t.x) + ", " + std::to_string(t.y) + ", " + std::to_string(t.z) +
           ")";
}

// Exact numeric comparison of all three components (so -0 matches +0).
::testing::AssertionResult TupleIs(const ixTuple3d& t, double x, double y, double z) {
    if (t.x == x && t.y == y && t.z == z) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got " << Show(t) << " (bits " << std::hex << Bits(t.x) << " " << Bits(t.y) << " "
           << Bits(t.z) << std::dec << "), want (" << x << ", " << y << ", " << z << ")";
}

// Bit-for-bit comparison: tells -0 from +0 and keeps a NaN's payload.
::testing::AssertionResult SameBits(const ixTuple3d& t, double x, double y, double z) {
    if (Bits(t.x) == Bits(x) && Bits(t.y) == Bits(y) && Bits(t.z) == Bits(z)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "bits " << std::hex << Bits(t.x) << " " << Bits(t.y) << " " << Bits(t.z) << ", want "
           << Bits(x) << " " << Bits(y) << " " << Bits(z) << std::dec << " (got " << Show(t) << ")";
}

ixMtx4d MatrixFromRows(const double (&e)[16]) {
    return ixMtx4d(e);
}

// Exposes the exported protected building blocks of the tuple.
struct TupleProbe : ixTuple3d {
    using ixTuple3d::Add;
    using ixTuple3d::AddToSelf;
    using ixTuple3d::Div;
    using ixTuple3d::DivSelf;
    using ixTuple3d::ixTuple3d;
    using ixTuple3d::Mul;
    using ixTuple3d::Scale;
    using ixTuple3d::ScaleSelf;
    using ixTuple3d::Sub;
    using ixTuple3d::SubFromSelf;
};

// A matrix whose every element differs and whose column 3 and row 3 are not
// those of an affine transform, so that reading a wrong element or the fourth
// column shows up in the result.
constexpr double kDistinct[16] = {2,  3,  5,  7,  //
                                  11, 13, 17, 19, //
                                  23, 29, 31, 37, //
                                  41, 43, 47, 53};

// ---------------------------------------------------------------------------
// ixTuple3d
// ---------------------------------------------------------------------------

TEST(Tuple3d, Set_BothOverloadsOverwriteAllThreeComponents) {
    ixTuple3d t(9, 9, 9);
    t.set(1, -0.0, 3);
    EXPECT_TRUE(SameBits(t, 1.0, -0.0, 3.0));
    const double arr[3] = {-4, 5, -6};
    t.set(arr);
    EXPECT_TRUE(TupleIs(t, -4, 5, -6));
}

struct WithinTolCase {
    const char* name;
    ixTuple3d a;
    ixTuple3d b;
    double tol;
    int expected;
};

void PrintTo(const WithinTolCase& c, std::ostream* os) {
    *os << c.name;
}

// Differences chosen so that |a - b| is computed exactly: the inclusive sense
// is seen at the tolerance itself and one ulp below it.
// The cases that hold alike in both precisions are in twin_tuples_test.cpp.
const WithinTolCase kWithinTolCases[] = {
    {"YDiffEqualsTol", {1, 2, 3}, {1, 1.75, 3}, 0.25, 1},
    {"YDiffAboveTol", {1, 2, 3}, {1, 1.75, 3}, std::nextafter(0.25, 0.0), 0},
    {"ZNegativeDiffEqualsTol", {1, 2, 3}, {1, 2, 3.25}, 0.25, 1},
    {"ZNegativeDiffAboveTol", {1, 2, 3}, {1, 2, 3.25}, std::nextafter(0.25, 0.0), 0},
    {"IdenticalZeroTol", {1, 2, 3}, {1, 2, 3}, 0.0, 1},
    {"NaNComponent", {1, kNaN, 3}, {1, kNaN, 3}, 1e300, 0},
    {"NaNTolerance", {1, 2, 3}, {1, 2, 3}, kNaN, 0},
    // inf - inf is NaN: equal by operator== but not within any tolerance.
    {"EqualInfinitiesGiveNaNDifference", {kInf, 0, 0}, {kInf, 0, 0}, 1e300, 0},
};

class TupleWithinTol : public ::testing::TestWithParam<WithinTolCase> {};

TEST_P(TupleWithinTol, IsEqualWithinTol_InclusiveAndNaNFails) {
    const WithinTolCase& c = GetParam();
    EXPECT_EQ(c.expected, c.a.IsEqualWithinTol(c.b, c.tol));
    EXPECT_EQ(c.expected, c.b.IsEqualWithinTol(c.a, c.tol));
}

INSTANTIATE_TEST_SUITE_P(Tuple3d, TupleWithinTol, ::testing::ValuesIn(kWithinTolCases),
                         CaseName<WithinTolCase>);

TEST(Tuple3d, IsNullWithinTol_WidensFloatToleranceAndIsInclusive) {
    const double tenth_f = static_cast<double>(0.1f); // 0.100000001490116...
    EXPECT_EQ(1, ixTuple3d(0.25, -0.25, 0).IsNullWithinTol(0.25f));
    EXPECT_EQ(0, ixTuple3d(0, 0, std::nextafter(0.25, 1.0)).IsNullWithinTol(0.25f));
    EXPECT_EQ(1, ixTuple3d(tenth_f, 0, -tenth_f).IsNullWithinTol(0.1f));
    // One ulp (in double) above the widened tolerance fails; narrowing the
    // component to float instead would round it onto the tolerance and pass.
    EXPECT_EQ(0, ixTuple3d(0, std::nextafter(tenth_f, 1.0), 0).IsNullWithinTol(0.1f));
    EXPECT_EQ(0, ixTuple3d(kNaN, 0, 0).IsNullWithinTol(1e30f));
}

struct ColinearCase {
    const char* name;
    ixTuple3d a;
    ixTuple3d b;
    double tol;
    long expected;
};

void PrintTo(const ColinearCase& c, std::ostream* os) {
    *os << c.name;
}

const ColinearCase kColinearCases[] = {
    {"SameDirection", {1, 0, 0}, {2, 0, 0}, 1e-6, 1},
    {"OppositeDirection", {1, 0, 0}, {-2, 0, 0}, 1e-6, -1},
    {"Perpendicular", {1, 0, 0}, {0, 1, 0}, 1e-6, 0},
    {"ZeroArgumentIsNaNCosine", {1, 0, 0}, {0, 0, 0}, 1e-6, 0},
    {"ZeroSelfIsNaNCosine", {0, 0, 0}, {1, 0, 0}, 1e300, 0},
    {"NaNComponent", {1, kNaN, 0}, {1, 0, 0}, 1e300, 0},
    // The tolerance bounds 1 - cos, not the angle: 1e-3 rad off gives
    // 1 - cos of about 5e-7.
    {"SmallAngleWithinCosineTol", {1, 1e-3, 0}, {1, 0, 0}, 1e-6, 1},
    {"SmallAngleOutsideCosineTol", {1, 2e-3, 0}, {1, 0, 0}, 1e-6, 0},
    // Strict: |1 - c| == tol (here 0 == 0) does not pass.
    {"ParallelZeroTolIsStrict", {1, 0, 0}, {2, 0, 0}, 0.0, 0},
    {"AntiparallelZeroTolIsStrict", {1, 0, 0}, {-2, 0, 0}, 0.0, 0},
    {"AntiparallelTinyTol", {1, 0, 0}, {-2, 0, 0}, 1e-300, -1},
    // c = 0 exactly: |1 - c| == |-1 - c| == 1.
    {"PerpendicularTolExactlyOne", {1, 0, 0}, {0, 1, 0}, 1.0, 0},
    // Above 1 both tests pass; the same-direction test comes first.
    {"PerpendicularTolJustAboveOneReportsSameFirst",
     {1, 0, 0},
     {0, 1, 0},
     std::nextafter(1.0, 2.0),
     1},
};

class TupleColinear : public ::testing::TestWithParam<ColinearCase> {};

TEST_P(TupleColinear, IsColinear_StrictCosineDeviationFromPlusOrMinusOne) {
    const ColinearCase& c = GetParam();
    EXPECT_EQ(c.expected, c.a.IsColinear(c.b, c.tol));
}

INSTANTIATE_TEST_SUITE_P(Tuple3d, TupleColinear, ::testing::ValuesIn(kColinearCases),
                         CaseName<ColinearCase>);

TEST(Tuple3d, IsColinear_DividesByTheProductOfTheTwoLengths) {
    // (1, 1, 1) against itself: |a| |b| = sqrt(3) * sqrt(3) rounds to
    // 2.9999999999999996, so c = 3 / that is 1 + 2^-52 and |1 - c| is 2^-52.
    // The strict test then fails at tol 2^-52 and passes one ulp above it.
    // (The root of the product, sqrt(9), would be exactly 3 and give c = 1.)
    const double length = std::sqrt(1.0 * 1.0 + 1.0 * 1.0 + 1.0 * 1.0);
    const double lengths = length * length;
    ASSERT_NE(3.0, lengths);
    const double c = 3.0 / lengths;
    const double deviation = std::fabs(1.0 - c);
    ASSERT_EQ(0x1p-52, deviation);

    const ixTuple3d a(1, 1, 1);
    EXPECT_EQ(0L, a.IsColinear(a, deviation));
    EXPECT_EQ(1L, a.IsColinear(a, std::nextafter(deviation, 1.0)));
    // The opposite tuple has c = -(1 + 2^-52): the same boundary for -1.
    const ixTuple3d minus(-1, -1, -1);
    EXPECT_EQ(0L, a.IsColinear(minus, deviation));
    EXPECT_EQ(-1L, a.IsColinear(minus, std::nextafter(deviation, 1.0)));
}

struct CleanCase {
    const char* name;
    ixTuple3d in;
    double tol;
    ixTuple3d out; // compared bit for bit
};

void PrintTo(const CleanCase& c, std::ostream* os) {
    *os << c.name;
}

const CleanCase kCleanCases[] = {
    {"MagnitudeEqualToTolRemains", {0.5, 0.4, -0.4}, 0.5, {0.5, 0.0, 0.0}},
    {"NegativeAtTolRemainsJustBelowCleared",
     {-0.5, 0.5, -std::nextafter(0.5, 0.0)},
     0.5,
     {-0.5, 0.5, 0.0}},
    {"NegativeZeroAndTinyBecomePositiveZero", {-0.0, 1e-300, -1e-300}, 1e-6, {0.0, 0.0, 0.0}},
    {"ZeroTolClearsNothingNotEvenNegativeZero", {-0.0, 2.0, -3.0}, 0.0, {-0.0, 2.0, -3.0}},
    {"NaNComponentRemains", {kNaN, 1e-9, 5.0}, 1e-6, {kNaN, 0.0, 5.0}},
};

class TupleClean : public ::testing::TestWithParam<CleanCase> {};

TEST_P(TupleClean, CleanToTol_StrictlyBelowTolBecomesPositiveZero) {
    const CleanCase& c = GetParam();
    ixTuple3d t = c.in;
    t.CleanToTol(c.tol);
    EXPECT_TRUE(SameBits(t, c.out.x, c.out.y, c.out.z));
}

INSTANTIATE_TEST_SUITE_P(Tuple3d, TupleClean, ::testing::ValuesIn(kCleanCases),
                         CaseName<CleanCase>);

TEST(Tuple3d, ProtectedBlocks_ArithmeticAndTrueDivision) {
    TupleProbe t(5, -3, 1);
    const ixTuple3d u(1, 2, 4);
    EXPECT_TRUE(TupleIs(t.Add(u), 6, -1, 5));
    EXPECT_TRUE(TupleIs(t.Sub(u), 4, -5, -3));
    EXPECT_TRUE(TupleIs(t.Scale(0.5), 2.5, -1.5, 0.5));
    // 5/3 and 5*(1/3) differ in the last bit: Div divides each component.
    ASSERT_NE(5.0 / 3.0, 5.0 * (1.0 / 3.0));
    EXPECT_TRUE(TupleIs(t.Div(3.0), 5.0 / 3.0, -1.0, 1.0 / 3.0));
    EXPECT_TRUE(TupleIs(t, 5, -3, 1)) << "the non-assigning blocks change nothing";

    t.AddToSelf(u);
    EXPECT_TRUE(TupleIs(t, 6, -1, 5));
    t.SubFromSelf(u);
    EXPECT_TRUE(TupleIs(t, 5, -3, 1));
    t.ScaleSelf(2.0);
    EXPECT_TRUE(TupleIs(t, 10, -6, 2));
    t.set(5, -3, 1);
    t.DivSelf(3.0);
    EXPECT_TRUE(TupleIs(t, 5.0 / 3.0, -1.0, 1.0 / 3.0));
}

TEST(Tuple3d, ProtectedMul_WritesUpper3x3ProductAndPointsAtRow3) {
    ixMtx4d m = MatrixFromRows(kDistinct);
    const TupleProbe t(1, 10, 100);
    double rx = 0, ry = 0, rz = 0;
    const double* row3 = t.Mul(m, rx, ry, rz);
    EXPECT_EQ(row3, &m[3][0]);
    EXPECT_EQ(rx, 1 * 2 + 10 * 11 + 100 * 23);
    EXPECT_EQ(ry, 1 * 3 + 10 * 13 + 100 * 29);
    EXPECT_EQ(rz, 1 * 5 + 10 * 17 + 100 * 31);
}

// ---------------------------------------------------------------------------
// ixVec3d
// ---------------------------------------------------------------------------

struct CrossCase {
    const char* name;
    ixVec3d a;
    ixVec3d b;
    ixVec3d cross;
    double dot;
};

void PrintTo(const CrossCase& c, std::ostream* os) {
    *os << c.name;
}

const CrossCase kCrossCases[] = {
    {"XCrossYIsZ", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0},
    {"YCrossZIsX", {0, 1, 0}, {0, 0, 1}, {1, 0, 0}, 0},
    {"ZCrossXIsY", {0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 0},
    {"YCrossXIsMinusZ", {0, 1, 0}, {1, 0, 0}, {0, 0, -1}, 0},
    {"General", {1, 2, 3}, {4, 5, 6}, {-3, 6, -3}, 32},
    {"GeneralReversed", {4, 5, 6}, {1, 2, 3}, {3, -6, 3}, 32},
    {"Parallel", {1, 2, 3}, {-2, -4, -6}, {0, 0, 0}, -28},
};

class VecCross : public ::testing::TestWithParam<CrossCase> {};

TEST_P(VecCross, CrossAndDot_RightHandedComponentFormulas) {
    const CrossCase& c = GetParam();
    ixVec3d a = c.a;
    EXPECT_TRUE(TupleIs(a.Cross(c.b), c.cross.x, c.cross.y, c.cross.z));
    EXPECT_EQ(c.dot, a.Dot(c.b));
    EXPECT_TRUE(TupleIs(a, c.a.x, c.a.y, c.a.z));
}

INSTANTIATE_TEST_SUITE_P(Vec3d, VecCross, ::testing::ValuesIn(kCrossCases), CaseName<CrossCase>);

TEST(Vec3d, Dot_SumsTheProductsFromXToZ) {
    // Products 1, 2^-53, 2^-53: (1 + 2^-53) rounds back to 1 (a tie to
    // even), and so does adding the second 2^-53; summing the two small
    // products first would give 2^-52 and a result of 1 + 2^-52.
    const ixVec3d u(1, 0x1p-53, 0.5);
    const ixVec3d v(1, 1, 0x1p-52);
    double expected = 1.0 * 1.0;
    expected = expected + 0x1p-53 * 1.0;
    expected = expected + 0.5 * 0x1p-52;
    ASSERT_EQ(1.0, expected);
    ASSERT_NE(expected, 0.5 * 0x1p-52 + 0x1p-53 * 1.0 + 1.0 * 1.0);
    EXPECT_EQ(Bits(expected), Bits(u.Dot(v)));
    EXPECT_EQ(Bits(expected), Bits(v.Dot(u)));
}

TEST(Vec3d, LengthAndLengthSq_EuclideanNorm) {
    const ixVec3d v(2, -3, 6);
    EXPECT_EQ(7.0, v.Length());
    EXPECT_EQ(49.0, v.LengthSq());
    EXPECT_EQ(0.0, ixVec3d().Length());
}

struct NormalizeCase {
    const char* name;
    ixVec3d in;
    double returned; // by NormalizeSelf
    ixVec3d out;     // compared bit for bit
};

void PrintTo(const NormalizeCase& c, std::ostream* os) {
    *os << c.name;
}

// Normalising multiplies by r = 1/L: for (3, 4, 0) that gives
// 3 * 0.2 = 0.6000000000000001, where 3 / 5 would give 0.6.
const double kFifth = 1.0 / 5.0;
const double kRecipSqrt27 = 1.0 / std::sqrt(27.0);
const double kMicroBelow = std::nextafter(1e-6, 0.0);

const NormalizeCase kNormalizeCases[] = {
    {"ThreeFourZeroMultipliesByReciprocal", {3, 4, 0}, 5.0, {3 * kFifth, 4 * kFifth, 0.0}},
    {"Threes", {3, 3, 3}, std::sqrt(27.0), {3 * kRecipSqrt27, 3 * kRecipSqrt27, 3 * kRecipSqrt27}},
    {"ShortVectorUnchanged", {1e-7, 0, 0}, 0.0, {1e-7, 0, 0}},
    // Length exactly 1e-6 is not below the threshold: normalised.
    {"LengthExactlyThresholdIsNormalised", {1e-6, 0, 0}, 1e-6, {1e-6 * (1.0 / 1e-6), 0, 0}},
    {"LengthJustBelowThresholdUnchanged", {kMicroBelow, 0, 0}, 0.0, {kMicroBelow, 0, 0}},
    {"ZeroUnchangedSignsKept", {-0.0, 0.0, -0.0}, 0.0, {-0.0, 0.0, -0.0}},
};

class VecNormalize : public ::testing::TestWithParam<NormalizeCase> {};

TEST_P(VecNormalize, NormalizeAndNormalizeSelf_ScaleByReciprocalOrLeaveShortVector) {
    const NormalizeCase& c = GetParam();
    ixVec3d copy_source = c.in;
    const ixVec3d n = copy_source.Normalize();
    EXPECT_TRUE(SameBits(n, c.out.x, c.out.y, c.out.z)) << "Normalize";
    EXPECT_TRUE(SameBits(copy_source, c.in.x, c.in.y, c.in.z)) << "Normalize changes nothing";

    ixVec3d v = c.in;
    EXPECT_EQ(c.returned, v.NormalizeSelf());
    EXPECT_TRUE(SameBits(v, c.out.x, c.out.y, c.out.z)) << "NormalizeSelf";
}

INSTANTIATE_TEST_SUITE_P(Vec3d, VecNormalize, ::testing::ValuesIn(kNormalizeCases),
                         CaseName<NormalizeCase>);

struct AngleCase {
    const char* name;
    ixVec3d u;
    ixVec3d v;
    double angle;
    double cosine;
};

void PrintTo(const AngleCase& c, std::ostream* os) {
    *os << c.name;
}

const double kTera = 1e-12;
const double kTeraBelow = std::nextafter(1e-12, 0.0);

const AngleCase kAngleCases[] = {
    {"Opposite", {1, 0, 0}, {-1, 0, 0}, std::acos(-1.0), -1.0},
    {"Perpendicular", {1, 0, 0}, {0, 2, 0}, std::acos(0.0), 0.0},
    {"ZeroArgumentIsParallelAndPerpendicular", {1, 0, 0}, {0, 0, 0}, 0.0, 0.0},
    {"ZeroSelf", {0, 0, 0}, {0, 3, 0}, 0.0, 0.0},
    // dot 3 over sqrt(3)*sqrt(3) = 2.9999999999999996: the raw cosine is
    // 1 + 2^-52; the angle clamps it, the cosine is reported as computed.
    {"EqualVectorsCosineAboveOne", {1, 1, 1}, {1, 1, 1}, 0.0, 0x1.0000000000001p+0},
    {"OppositeVectorsCosineBelowMinusOne",
     {1, 1, 1},
     {-1, -1, -1},
     std::acos(-1.0),
     -0x1.0000000000001p+0},
    // |u||v| == 1e-12 is not below the threshold (strict).
    {"LengthProductExactlyThresholdIsMeasured", {1, 0, 0}, {-kTera, 0, 0}, std::acos(-1.0), -1.0},
    {"LengthProductBelowThresholdIsZero", {1, 0, 0}, {-kTeraBelow, 0, 0}, 0.0, 0.0},
};

class VecAngle : public ::testing::TestWithParam<AngleCase> {};

TEST_P(VecAngle, AngleAndCosine_GuardedByLengthProductAndAngleClamped) {
    const AngleCase& c = GetParam();
    EXPECT_EQ(c.angle, c.u.AngleBetween(c.v));
    EXPECT_EQ(c.cosine, c.u.CosineAngleBetween(c.v));
}

INSTANTIATE_TEST_SUITE_P(Vec3d, VecAngle, ::testing::ValuesIn(kAngleCases), CaseName<AngleCase>);

using golden::Draw;
using golden::Fnv1a;

// The angle from a and b directly, atan2(|a x b|, a . b) in long double and
// rounded once: not the acos of a cosine, and accurate near 0 and pi where
// that loses digits.
double ReferenceAngle(const double a[3], const double b[3]) {
    using L = long double;
    const L cx = L(a[1]) * b[2] - L(a[2]) * b[1];
    const L cy = L(a[2]) * b[0] - L(a[0]) * b[2];
    const L cz = L(a[0]) * b[1] - L(a[1]) * b[0];
    const L dot = L(a[0]) * b[0] + L(a[1]) * b[1] + L(a[2]) * b[2];
    return static_cast<double>(std::atan2(std::sqrt(cx * cx + cy * cy + cz * cz), dot));
}

// c = (u . v) / (|v| |u|): one division by the product. Dividing by each
// length in turn rounds twice and differs in the last bit for many of these
// pairs. The cosines hash to golden bits, recorded when each was checked
// against that quotient. The angles hash to golden bits of their own,
// recorded after each was checked to lie within an ulp of the acos of its
// clamped cosine taken in long double, and within the bound below of the
// reference angle; they come from acos, so they hold only with the
// deterministic transcendental functions.
TEST(Vec3dProperty, RandomVectors_CosineIsDotOverOneProductOfLengths) {
    std::mt19937 rng(19770321u);
    std::uint64_t hash = 0xcbf29ce484222325ull;
    std::uint64_t angle_hash = 0xcbf29ce484222325ull;
    int differs_from_two_divisions = 0;
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE("iteration " + std::to_string(i));
        double r[6];
        for (double& x : r) {
            x = Draw(rng, -10, 10);
        }
        ixVec3d u(r[0], r[1], r[2]);
        const ixVec3d v(r[3], r[4], r[5]);
        const double c = u.CosineAngleBetween(v);
        hash = Fnv1a(c, hash);
        const double dot = r[0] * r[3] + r[1] * r[4] + r[2] * r[5];
        const double lu = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
        const double lv = std::sqrt(r[3] * r[3] + r[4] * r[4] + r[5] * r[5]);
        differs_from_two_divisions += (c != dot / lu / lv);

        // A cosine off by e gives an angle off by about e / sin(angle); the
        // rounded cosine is within 1.25e-15 of the true one and acos adds an
        // ulp (below 5e-16). The bound allows twice each.
        const double angle = u.AngleBetween(v);
        angle_hash = Fnv1a(angle, angle_hash);
        const double ref = ReferenceAngle(&r[0], &r[3]);
        EXPECT_NEAR(ref, angle, 2.5e-15 / std::sin(ref) + 1e-15);
    }
    ASSERT_GT(differs_from_two_divisions, 0);
    EXPECT_EQ(0x97a2b97398af8e90ull, hash);
#if KORVEL_MATH_SLEEF
    EXPECT_EQ(0x4645df1310a3727aull, angle_hash);
#endif
}

TEST(Vec3d, CosineAngleBetween_IsDotOverLengthProductUnclamped) {
    const ixVec3d u(2, 0, 0);
    const ixVec3d v(1, 1, 0);
    // 2 / (sqrt(2) * 2) with the root rounded: one ulp below the double
    // nearest 1/sqrt(2), 0x1.6a09e667f3bcdp-1.
    EXPECT_EQ(0x1.6a09e667f3bccp-1, u.CosineAngleBetween(v));
    EXPECT_NEAR(korvel::Pi() / 4, u.AngleBetween(v), 1e-15);
    EXPECT_NEAR(korvel::Pi() / 4, v.AngleBetween(u), 1e-15);
}

struct PerpCase {
    const char* name;
    ixVec3d u;
    ixVec3d v;
    double tol;
    int expected;
};

void PrintTo(const PerpCase& c, std::ostream* os) {
    *os << c.name;
}

// The cases that hold alike in both precisions are in twin_tuples_test.cpp.
const PerpCase kPerpCases[] = {
    {"DotJustBelowTol", {1, 0, 0}, {0.5, 1, 0}, std::nextafter(0.5, 1.0), 1},
    {"NegativeDotMagnitudeEqualsTol", {1, 0, 0}, {-0.5, 1, 0}, 0.5, 0},
    {"NegativeDotMagnitudeBelowTol", {1, 0, 0}, {-0.5, 1, 0}, std::nextafter(0.5, 1.0), 1},
    {"NaN", {kNaN, 0, 0}, {0, 1, 0}, 1e300, 0},
};

class VecPerp : public ::testing::TestWithParam<PerpCase> {};

TEST_P(VecPerp, IsPerp_StrictOnMagnitudeOfRawDot) {
    const PerpCase& c = GetParam();
    EXPECT_EQ(c.expected, c.u.IsPerp(c.v, c.tol));
}

INSTANTIATE_TEST_SUITE_P(Vec3d, VecPerp, ::testing::ValuesIn(kPerpCases), CaseName<PerpCase>);

struct SameDirCase {
    const char* name;
    ixVec3d u;
    ixVec3d v;
    double tol;
    int expected;
};

void PrintTo(const SameDirCase& c, std::ostream* os) {
    *os << c.name;
}

// The cases that hold alike in both precisions are in twin_tuples_test.cpp.
const SameDirCase kSameDirCases[] = {
    {"OppositeMixedSignsPass", {0.6, -0.8, 0}, {-0.6, 0.8, 0}, 1e-6, 1},
    // Equal magnitudes but |dot| = 0.28: the dot-product step fails.
    {"MirroredComponentFailsDotStep", {0.6, 0.8, 0}, {-0.6, 0.8, 0}, 1e-6, 0},
    // Dot exactly 1 and x, y equal: only the z magnitudes decide.
    {"SelfZLargerFails", {1, 0, 5}, {1, 0, 0}, 1e-6, 0},
    {"SelfZSmallerPasses", {1, 0, 0}, {1, 0, 5}, 1e-6, 1},
    {"MagnitudeDifferenceEqualsTol", {1, 0.5, 0}, {1, 0, 0}, 0.5, 0},
    {"MagnitudeDifferenceJustBelowTol", {1, 0.5, 0}, {1, 0, 0}, std::nextafter(0.5, 1.0), 1},
    // The dot-product window is 1e-6 wide: with every component step passed
    // (tol 1), a dot of 1 - 2e-6 misses it and one of 1 - 5e-7 falls inside.
    {"DotJustOutsideWindowFails", {1 - 2e-6, 0, 0}, {1, 0, 0}, 1.0, 0},
    {"DotJustInsideWindowPasses", {1 - 5e-7, 0, 0}, {1, 0, 0}, 1.0, 1},
    {"NegativeDotJustOutsideWindowFails", {-(1 - 2e-6), 0, 0}, {1, 0, 0}, 1.0, 0},
};

class VecSameDir : public ::testing::TestWithParam<SameDirCase> {};

TEST_P(VecSameDir, SameDir_AbsDotNearOneAndMagnitudeDifferencesBelowTol) {
    const SameDirCase& c = GetParam();
    EXPECT_EQ(c.expected, c.u.SameDir(c.v, c.tol));
}

INSTANTIATE_TEST_SUITE_P(Vec3d, VecSameDir, ::testing::ValuesIn(kSameDirCases),
                         CaseName<SameDirCase>);

TEST(Vec3d, SetFromClrRef_LowThreeBytesAreRedGreenBlueOver255) {
    struct {
        unsigned long colour;
        double x, y, z;
    } const cases[] = {
        {0x003300FFul, 1.0, 0.0, 0.2},
        {0xFF3300FFul, 1.0, 0.0, 0.2}, // highest byte ignored
        {0x00FF0000ul, 0.0, 0.0, 1.0},
        {0x0000FF00ul, 0.0, 1.0, 0.0},
        // 33/255 and 33*(1/255) differ in the last bit: a true division.
        {0x00804021ul, 33.0 / 255.0, 64.0 / 255.0, 128.0 / 255.0},
    };
    ASSERT_NE(33.0 / 255.0, 33.0 * (1.0 / 255.0));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.colour);
        ixVec3d v(9, 9, 9);
        v.SetFromClrRef(c.colour);
        EXPECT_TRUE(SameBits(v, c.x, c.y, c.z));
    }
}

// ---------------------------------------------------------------------------
// ixCoord3d
// ---------------------------------------------------------------------------

TEST(Coord3d, DistanceAlongDirection_NormalisesLongDirectionsOnly) {
    EXPECT_TRUE(TupleIs(ixCoord3d(2, ixVec3d(0, 0, 10)), 0, 0, 2));
    EXPECT_TRUE(TupleIs(ixCoord3d(-3, ixVec3d(0, 4, 0)), 0, -3, 0));
    // 3 * (1/5) * 10, the reciprocal product of Normalize, then the scale.
    EXPECT_TRUE(SameBits(ixCoord3d(10, ixVec3d(3, 4, 0)), 3 * kFifth * 10, 4 * kFifth * 10, 0.0));
    // Shorter than 1e-6: scaled as it is.
    EXPECT_TRUE(TupleIs(ixCoord3d(2, ixVec3d(1e-7, 0, 0)), 2e-7, 0, 0));
}

TEST(Coord3d, Distances_EuclideanAndSquared) {
    const ixCoord3d p(1, 2, 3);
    const ixCoord3d q(4, 6, 3);
    EXPECT_EQ(5.0, p.DistPtPt(q));
    EXPECT_EQ(5.0, q.DistPtPt(p));
    EXPECT_EQ(25.0, p.DistSqrPtPt(q));
    EXPECT_EQ(0.0, p.DistPtPt(p));
}

TEST(Coord3d, DistSqrPtPt_SumsTheSquaresFromXToZ) {
    // Squares 2.25, 2^-52, 2^-52: half an ulp of 2.25 is 2^-52, so each
    // addition to 2.25 ties back to it (even), while adding the two small
    // squares first would give 2.25 + 2^-51.
    const ixCoord3d p(1.5, 0x1p-26, -0x1p-26);
    const ixCoord3d q(0, 0, 0);
    const double dx = 1.5 - 0.0, dy = 0x1p-26 - 0.0, dz = -0x1p-26 - 0.0;
    double expected = dx * dx;
    expected = expected + dy * dy;
    expected = expected + dz * dz;
    ASSERT_EQ(2.25, expected);
    ASSERT_NE(expected, dx * dx + (dy * dy + dz * dz));
    EXPECT_EQ(Bits(expected), Bits(p.DistSqrPtPt(q)));
    EXPECT_EQ(Bits(expected), Bits(q.DistSqrPtPt(p)));
    EXPECT_EQ(Bits(std::sqrt(expected)), Bits(p.DistPtPt(q)));
}

TEST(Coord3d, MatrixProduct_SumsTermsInRowOrderThenTranslation) {
    // Column 0 and m30 are all 1, so x' = ((x + y) + z) + 1 with
    // x = 1e16, y = 1, z = -1e16: 1e16 + 1 rounds back to 1e16, leaving 1.
    // Any other order of the four terms gives 0.
    const double e[16] = {1, 0, 0, 0, //
                          1, 1, 0, 0, //
                          1, 0, 1, 0, //
                          1, 0, 0, 1};
    ixMtx4d m(e);
    ixCoord3d p(1e16, 1, -1e16);
    EXPECT_EQ(1.0, (p * m).x);
}

struct MulNormalizeCase {
    const char* name;
    double col3[4]; // m03, m13, m23, m33; the rest of the matrix is fixed
    double w;       // the expected divisor, or 0 for "not divided"
};

void PrintTo(const MulNormalizeCase& c, std::ostream* os) {
    *os << c.name;
}

const MulNormalizeCase kMulNormalizeCases[] = {
    {"WTwoHalves", {0, 0, 0, 2}, 2},
    {"WFromAllFourTerms", {1, 1, 1, -4}, 2}, // 1*1 + 2*1 + 3*1 - 4 for (1, 2, 3)
    {"WThreeIsTrueDivision", {0, 0, 0, 3}, 3},
    {"WZeroUndivided", {0, 0, 0, 0}, 0},
    {"WExactlyThresholdDivided", {0, 0, 0, 1e-6}, 1e-6},
    {"WNegativeThresholdDivided", {0, 0, 0, -1e-6}, -1e-6},
    {"WJustBelowThresholdUndivided", {0, 0, 0, std::nextafter(1e-6, 0.0)}, 0},
};

class CoordMulNormalize : public ::testing::TestWithParam<MulNormalizeCase> {};

TEST_P(CoordMulNormalize, MulNormalize_DividesByWUnlessBelowThreshold) {
    const MulNormalizeCase& c = GetParam();
    // A translation by (4, 0, 0) with the case's column 3.
    const double e[16] = {1, 0, 0, c.col3[0], //
                          0, 1, 0, c.col3[1], //
                          0, 0, 1, c.col3[2], //
                          4, 0, 0, c.col3[3]};
    ixMtx4d m(e);
    ixCoord3d p(1, 2, 3);
    const ixCoord3d r = p.MulNormalize(m);
    if (c.w == 0) {
        EXPECT_TRUE(SameBits(r, 5.0, 2.0, 3.0));
    } else {
        EXPECT_TRUE(SameBits(r, 5.0 / c.w, 2.0 / c.w, 3.0 / c.w));
    }
    EXPECT_TRUE(TupleIs(p, 1, 2, 3));
}

INSTANTIATE_TEST_SUITE_P(Coord3d, CoordMulNormalize, ::testing::ValuesIn(kMulNormalizeCases),
                         CaseName<MulNormalizeCase>);

TEST(Coord3d, MulNormalize_SumsWFromXTermToM33) {
    // For (2, 4, 8) the four terms of w are 1, 3 * 2^-53, -2^-53 and 2^-52.
    // Left to right: 1 + 3 * 2^-53 ties up to 1 + 2^-51, subtracting 2^-53
    // ties back to it, and adding 2^-52 gives 1 + 3 * 2^-52 exactly. Every
    // other order of the four terms gives 1 + 2^-51.
    const double m03 = 0.5, m13 = 0x3p-55, m23 = -0x1p-56, m33 = 0x1p-52;
    const double e[16] = {1, 0, 0, m03, //
                          0, 1, 0, m13, //
                          0, 0, 1, m23, //
                          1, 0, 0, m33};
    ixCoord3d p(2, 4, 8);
    double w = 2 * m03;
    w = w + 4 * m13;
    w = w + 8 * m23;
    w = w + m33;
    ASSERT_EQ(1 + 0x3p-52, w);
    ASSERT_NE(w, m33 + 8 * m23 + 4 * m13 + 2 * m03);
    // The point product is (2 + 1, 4, 8); each component is divided by w.
    EXPECT_TRUE(SameBits(p.MulNormalize(ixMtx4d(e)), 3.0 / w, 4.0 / w, 8.0 / w));
}

TEST(Coord3d, SignedDistPlane_PositiveOnNormalSideAndNormalNormalised) {
    struct {
        const char* name;
        ixCoord3d p;
        ixCoord3d o;
        ixVec3d n;
        double signed_dist;
    } const cases[] = {
        {"AlongNormal", {0, 0, 5}, {0, 0, 0}, {0, 0, 2}, 5},
        {"AgainstNormal", {0, 0, 5}, {0, 0, 0}, {0, 0, -2}, -5},
        {"OffsetOrigin", {7, -3, 1}, {2, 2, 4}, {0, 0, 1}, -3},
        {"OnPlane", {5, 9, 4}, {2, 2, 4}, {0, 0, 3}, 0},
        // A normal shorter than 1e-6 is used unnormalised.
        {"ShortNormalUnnormalised", {0, 0, 5}, {0, 0, 0}, {0, 0, 1e-7}, 5 * 1e-7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.signed_dist, c.p.SignedDistPlane(c.o, c.n));
        EXPECT_EQ(std::fabs(c.signed_dist), c.p.DistPlane(c.o, c.n));
    }
    // A tilted normal: (3, 4, 0) / 5, so (5, 0, 0) lies 3 from the origin
    // plane; the reciprocal-product normal makes it 5 * (3 * 0.2).
    const ixCoord3d p(5, 0, 0);
    EXPECT_EQ(5 * (3 * kFifth), p.SignedDistPlane(ixCoord3d(), ixVec3d(3, 4, 0)));
}

TEST(Coord3d, SignedDistPlane_SubtractsTheOriginBeforeProjecting) {
    // The point lies 2 from o along x, both about 1e16 from the world
    // origin. (p - o) is exact, so the distance is 2 times the x component
    // of the unit normal; projecting p and o separately would round each
    // product, near 6e15, to a whole number first.
    const ixCoord3d p(1e16 + 2, 3, -1);
    const ixCoord3d o(1e16, 3, -1);
    const ixVec3d n(3, 4, 0);
    const double r = 1.0 / std::sqrt(3.0 * 3.0 + 4.0 * 4.0 + 0.0 * 0.0);
    const double ux = 3.0 * r, uy = 4.0 * r, uz = 0.0 * r;
    double expected = (p.x - o.x) * ux;
    expected = expected + (p.y - o.y) * uy;
    expected = expected + (p.z - o.z) * uz;
    ASSERT_EQ(2 * (3 * kFifth), expected);
    ASSERT_NE(expected, (p.x * ux + p.y * uy + p.z * uz) - (o.x * ux + o.y * uy + o.z * uz));
    EXPECT_EQ(Bits(expected), Bits(p.SignedDistPlane(o, n)));
    EXPECT_EQ(Bits(expected), Bits(p.DistPlane(o, n)));
    EXPECT_EQ(Bits(-expected), Bits(o.SignedDistPlane(p, n)));
}

// ---------------------------------------------------------------------------
// Randomised properties of the vector algebra
// ---------------------------------------------------------------------------

TEST(Vec3dProperty, RandomVectors_CrossDotNormalizeAndDistancesAgree) {
    const std::uint64_t seed = 0x6b6f7276656c3364ull;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> coord(-10.0, 10.0);
    // Braced initialisation evaluates left to right: reproducible per seed.
    auto random_vec = [&] { return ixVec3d{coord(rng), coord(rng), coord(rng)}; };

    for (int i = 0; i < 500; ++i) {
        SCOPED_TRACE("iteration " + std::to_string(i));
        ixVec3d u = random_vec();
        ixVec3d v = random_vec();
        const double lu = u.Length();
        const double lv = v.Length();
        const double scale = lu * lu * lv * lv;

        // The cross product is perpendicular to both and obeys Lagrange's
        // identity |u x v|^2 + (u . v)^2 = |u|^2 |v|^2.
        const ixVec3d w = u.Cross(v);
        EXPECT_NEAR(0.0, w.Dot(u), 1e-13 * lu * lu * lv);
        EXPECT_NEAR(0.0, w.Dot(v), 1e-13 * lu * lv * lv);
        EXPECT_NEAR(scale, w.LengthSq() + u.Dot(v) * u.Dot(v), 1e-13 * scale);

        // Normalising yields a unit vector in the same direction.
        ixVec3d n = u.Normalize();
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

        // Point algebra: (p + v) - p is v; the distance is |v|; a point moved
        // by d along a plane's unit normal lies d from the plane.
        ixCoord3d p{coord(rng), coord(rng), coord(rng)};
        ixCoord3d moved = p + v;
        const ixVec3d back = moved - p;
        EXPECT_EQ(1, back.IsEqualWithinTol(v, 1e-13));
        EXPECT_NEAR(lv, moved.DistPtPt(p), 1e-13);
        const double d = coord(rng);
        const ixCoord3d off = p + n * d;
        EXPECT_NEAR(d, off.SignedDistPlane(p, u), 1e-13);
        EXPECT_NEAR(std::fabs(d), off.DistPlane(p, u), 1e-13);
    }
}

} // namespace
