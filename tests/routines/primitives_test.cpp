// Unit tests of the numbered point and vector primitives.
//
// Crafted cases with literal answers pin each result, the tolerances on both
// sides and the rounding of the stated formulas; outputs are pre-filled with
// a sentinel so that what is written, and what is not, shows. Seeded random
// cases on platform-independent inputs hold the results to independent
// methods in long double: unit length, the angle from atan2 of |u x v| and
// u . v, the area from Lagrange's identity, the arc cosine from acosl.
#include <korvel/legacy/points.h>
#include <korvel/routines/primitives.h>

#include "case_name.h"
#include "golden_inputs.h"

#include <gtest/gtest.h>

#include "interface/pins.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>

namespace {

// The exported signatures to the letter: records by const reference, outputs
// by pointer, and PtPtDiff's two points by value.
PIN(double (*)(const XYZ&), &VecLen);
PIN(double (*)(const XYZ&, const XYZ&), &VecDot);
PIN(void (*)(const XYZ&, const XYZ&, XYZ*), &VecCross);
PIN(int (*)(const XYZ&, const XYZ&, XYZ*), &VecUnitCross);
PIN(double (*)(const XYZ&, const XYZ&, const XYZ&), &VecTriple);
PIN(void (*)(const XYZ&, const XYZ&, XYZ*), &PtPtSub);
PIN(XYZ (*)(XYZ, XYZ), &PtPtDiff);
PIN(int (*)(const XYZ&, const XYZ&, XYZ*), &PtPtUnitDir);
PIN(int (*)(double*, double*, double*), &NormalizeComps);
PIN(int (*)(XYZ*), &VecNormalize);
PIN(double (*)(const XYZ&, const XYZ&), &PtPtDist);
PIN(double (*)(const XYZ&, const XYZ&), &PtsDist);
PIN(double (*)(double, double, double, double, double, double), &PtPtDistCoords);
PIN(double (*)(const XY&, const XY&), &PtPtDist2d);
PIN(double (*)(const XYZ&, const XYZ&, const XYZ&), &TriangleArea);
PIN(int (*)(const XYZ&, const XYZ&, const XYZ&, XYZ*), &TriangleNormal);
PIN(void (*)(const XYZ&, const XYZ&, const XYZ&, double*), &VertexAngle);
PIN(void (*)(const XYZ&, const XYZ&, double*), &UnitVecAngle);
PIN(double (*)(double), &SafeAcos);
PIN(void (*)(XYZW*, int, double, double, double), &OffsetPts);

using L = long double;

constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;

// A value no routine computes here, to show which outputs were written.
constexpr double kSentinel = -777.25;

void ExpectXYZ(const XYZ& expected, const XYZ& actual) {
    EXPECT_EQ(expected.x, actual.x);
    EXPECT_EQ(expected.y, actual.y);
    EXPECT_EQ(expected.z, actual.z);
}

L LengthL(const XYZ& v) {
    return std::sqrt(L(v.x) * v.x + L(v.y) * v.y + L(v.z) * v.z);
}

// A vector in long double, for references independent of the routines'
// double rounding.
struct VecL {
    L x, y, z;
};

// p - q in long double.
VecL DiffL(const XYZ& p, const XYZ& q) {
    return {L(p.x) - q.x, L(p.y) - q.y, L(p.z) - q.z};
}

L Dot(const VecL& u, const VecL& v) {
    return u.x * v.x + u.y * v.y + u.z * v.z;
}

L Dot(const VecL& u, const XYZ& v) {
    return u.x * v.x + u.y * v.y + u.z * v.z;
}

VecL Cross(const VecL& u, const VecL& v) {
    return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}

L Norm(const VecL& v) {
    return std::sqrt(Dot(v, v));
}

// The corners a, b, c of a triangle, their nine coordinates drawn in that
// order from [-10, 10).
struct Triangle {
    XYZ a, b, c;
};

Triangle DrawTriangle(std::mt19937& rng) {
    double r[9];
    for (double& v : r) {
        v = golden::Draw(rng, -10, 10);
    }
    return {XYZ(r[0], r[1], r[2]), XYZ(r[3], r[4], r[5]), XYZ(r[6], r[7], r[8])};
}

// ---------------------------------------------------------------- normalising

struct NormalizeCase {
    const char* name;
    double x, y, z;
    int result;
    double ex, ey, ez;
};

void PrintTo(const NormalizeCase& c, std::ostream* os) {
    *os << c.name;
}

const NormalizeCase kNormalizeCases[] = {
    {"TooShortBecomesZero", 0, 0, 1e-13, 0, 0, 0, 0},
    // The length test is inclusive: exactly 1e-12 is too short.
    {"LengthAtToleranceBecomesZero", 1e-12, 0, 0, 0, 0, 0, 0},
    {"LengthOneUlpAboveToleranceIsNormalised", 0, 0x1.19799812dea12p-40, 0, 1, 0, 1, 0},
    {"AlongZ", 0, 0, 5, 1, 0, 0, 1},
    {"AlongMinusZ", 0, 0, -5, 1, 0, 0, -1},
    // Multiplied by 1/5 = 0.2 (rounded): 3 * 0.2 is one ulp above 0.6, where
    // 3 / 5 would round to 0.6 itself; 4 * 0.2 is the double nearest 0.8.
    {"ThreeFourIsScaledByTheReciprocalAndNotSnapped", 3, 4, 0, 1, 0x1.3333333333334p-1, 0.8, 0},
    {"NearXSnapsYAndZToExactZero", 1, 1e-13, 1e-13, 1, 1, 0, 0},
    // (1, 1e-7, 0) normalised is (1 - 5e-15, 1e-7, 0): x is within 1e-12 of
    // 1, so y is cleared, and x keeps its value 1 - 5e-15, not 1.
    {"NearXKeepsItsComputedValue", 1, 1e-7, 0, 1, 0x1.fffffffffffd4p-1, 0, 0},
    {"NearMinusYSnapsXAndZ", 1e-7, -2, 1e-7, 1, 0, -0x1.fffffffffffeap-1, 0},
    {"NearZSnapsXAndY", -1e-7, 1e-7, 3, 1, 0, 0, 0x1.ffffffffffff6p-1},
    // x = 1/sqrt(1 + h^2), about 1 - h^2 / 2: h = 1.40e-6 puts it 0.98e-12
    // below 1 (snapped), h = 1.43e-6 puts it 1.02e-12 below 1 (not).
    {"JustInsideTheSnap", 1, 1.40e-6, 0, 1, 0x1.fffffffffdd86p-1, 0, 0},
    {"JustOutsideTheSnap", 1, 1.43e-6, 0, 1, 0x1.fffffffffdc08p-1, 0x1.7fdcda0b221b1p-20, 0},
    // The same reach for y and z, whose squared lengths sum to the same
    // 1 + h^2: each axis snaps with the same tolerance.
    {"JustInsideTheSnapOfMinusY", 0, -1, 1.40e-6, 1, 0, -0x1.fffffffffdd86p-1, 0},
    {"JustOutsideTheSnapOfMinusY", 0, -1, 1.43e-6, 1, 0, -0x1.fffffffffdc08p-1,
     0x1.7fdcda0b221b1p-20},
    {"JustInsideTheSnapOfZ", 1.40e-6, 0, 1, 1, 0, 0, 0x1.fffffffffdd86p-1},
    {"JustOutsideTheSnapOfZ", -1.43e-6, 0, 1, 1, -0x1.7fdcda0b221b1p-20, 0, 0x1.fffffffffdc08p-1},
};

class NormalizeTable : public ::testing::TestWithParam<NormalizeCase> {};

TEST_P(NormalizeTable, NormalizeCompsGivesTheUnitVectorAndItsResult) {
    const NormalizeCase& c = GetParam();
    double x = c.x, y = c.y, z = c.z;
    EXPECT_EQ(c.result, NormalizeComps(&x, &y, &z));
    EXPECT_EQ(c.ex, x);
    EXPECT_EQ(c.ey, y);
    EXPECT_EQ(c.ez, z);
}

TEST_P(NormalizeTable, VecNormalizeIsNormalizeCompsOnTheRecord) {
    const NormalizeCase& c = GetParam();
    XYZ v(c.x, c.y, c.z);
    EXPECT_EQ(c.result, VecNormalize(&v));
    ExpectXYZ(XYZ(c.ex, c.ey, c.ez), v);
}

TEST_P(NormalizeTable, PtPtUnitDirNormalisesToMinusFrom) {
    const NormalizeCase& c = GetParam();
    // From the origin, so that to - from is the case's vector exactly.
    const XYZ from(0, 0, 0);
    XYZ dir(kSentinel, kSentinel, kSentinel);
    EXPECT_EQ(c.result, PtPtUnitDir(from, XYZ(c.x, c.y, c.z), &dir));
    ExpectXYZ(XYZ(c.ex, c.ey, c.ez), dir);
}

INSTANTIATE_TEST_SUITE_P(NormalizeComps, NormalizeTable, ::testing::ValuesIn(kNormalizeCases),
                         CaseName<NormalizeCase>);

TEST(PtPtUnitDir, PointsFromFromToTo) {
    XYZ dir(kSentinel, kSentinel, kSentinel);
    EXPECT_EQ(1, PtPtUnitDir(XYZ(1, 1, 1), XYZ(1, 1, 4), &dir));
    ExpectXYZ(XYZ(0, 0, 1), dir);
    EXPECT_EQ(1, PtPtUnitDir(XYZ(1, 1, 4), XYZ(1, 1, 1), &dir));
    ExpectXYZ(XYZ(0, 0, -1), dir);
    dir.Set(kSentinel, kSentinel, kSentinel);
    EXPECT_EQ(0, PtPtUnitDir(XYZ(2, 3, 4), XYZ(2, 3, 4), &dir));
    ExpectXYZ(XYZ(0, 0, 0), dir);
    // The output may be one of the points.
    XYZ from(1, 2, 3);
    EXPECT_EQ(1, PtPtUnitDir(from, XYZ(4, 6, 3), &from));
    ExpectXYZ(XYZ(0x1.3333333333334p-1, 0.8, 0), from);
}

TEST(NormalizeComps, TheTablesUnitVectorsAgreeWithLongDouble) {
    // Each component the table expects, unless snapped to 0, lies within 2
    // ulps of c / |v| in long double: the literals are not merely the
    // routine's own output.
    for (const NormalizeCase& c : kNormalizeCases) {
        if (c.result == 0) {
            continue;
        }
        const L len = LengthL(XYZ(c.x, c.y, c.z));
        const double in[3] = {c.x, c.y, c.z}, out[3] = {c.ex, c.ey, c.ez};
        for (int k = 0; k < 3; ++k) {
            if (out[k] == 0 && in[k] != 0) {
                continue;
            }
            EXPECT_NEAR(static_cast<double>(in[k] / len), out[k], 2.3e-16) << c.name << " " << k;
        }
    }
    EXPECT_EQ(std::nextafter(1e-12, 1.0), 0x1.19799812dea12p-40);
}

TEST(NormalizeComps, RandomVectorsOfEveryScaleComeOutUnitAndParallel) {
    const unsigned seed = 7676u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    int snapped = 0;
    for (int i = 0; i < 3000; ++i) {
        const double scale = std::ldexp(1.0, static_cast<int>(golden::Draw(rng, -30, 30)));
        const double x0 = scale * golden::Draw(rng, -1, 1);
        const double y0 = scale * golden::Draw(rng, -1, 1);
        const double z0 = scale * golden::Draw(rng, -1, 1);
        double x = x0, y = y0, z = z0;
        ASSERT_EQ(1, NormalizeComps(&x, &y, &z)) << "case " << i;
        const L len = LengthL(XYZ(x, y, z));
        // Rounded length, reciprocal and three products: a few ulps.
        ASSERT_NEAR(1.0, static_cast<double>(len), 6.7e-16) << "case " << i;
        // Parallel and the same way round: the cross product with the input,
        // relative to the input's length, vanishes, the dot product does not.
        const L lx = x0, ly = y0, lz = z0;
        const L in = std::sqrt(lx * lx + ly * ly + lz * lz);
        const L cx = ly * z - lz * y, cy = lz * x - lx * z, cz = lx * y - ly * x;
        ASSERT_LT(std::sqrt(cx * cx + cy * cy + cz * cz) / in, 6.7e-16L) << "case " << i;
        ASSERT_GT((lx * x + ly * y + lz * z) / in, 0.999L) << "case " << i;
        snapped += (x == 0 && y == 0) || (x == 0 && z == 0) || (y == 0 && z == 0);
    }
    EXPECT_EQ(0, snapped);
}

// --------------------------------------------------------- products, differences

TEST(VecLen, SumsTheSquaresLeftToRight) {
    EXPECT_EQ(3.0, VecLen(XYZ(1, -2, 2)));
    EXPECT_EQ(0.0, VecLen(XYZ(0, 0, 0)));
    // (1e16 + 1) + 1 rounds to 1e16 at each step, so the length is 1e8; the
    // exact sqrt(1e16 + 2) rounds to 1e8 + 2^-26.
    EXPECT_EQ(1e8, VecLen(XYZ(1e8, 1, 1)));
}

TEST(VecDot, SumsLeftToRight) {
    EXPECT_EQ(32.0, VecDot(XYZ(1, 2, 3), XYZ(4, 5, 6)));
    // (1e16 + 1) - 1e16 is 0 in double; (1 - 1e16) + 1e16 would be 1.
    EXPECT_EQ(0.0, VecDot(XYZ(1e16, 1, -1e16), XYZ(1, 1, 1)));
}

TEST(VecCross, GivesTheCrossProductNotNormalised) {
    XYZ out(kSentinel, kSentinel, kSentinel);
    VecCross(XYZ(1, 2, 3), XYZ(4, 5, 6), &out);
    ExpectXYZ(XYZ(-3, 6, -3), out);
    VecCross(XYZ(2, 0, 0), XYZ(0, 3, 0), &out);
    ExpectXYZ(XYZ(0, 0, 6), out);
}

TEST(VecCross, OutputMayBeAnInput) {
    XYZ a(1, 2, 3);
    VecCross(a, XYZ(4, 5, 6), &a);
    ExpectXYZ(XYZ(-3, 6, -3), a);
    XYZ b(4, 5, 6);
    VecCross(XYZ(1, 2, 3), b, &b);
    ExpectXYZ(XYZ(-3, 6, -3), b);
}

TEST(VecUnitCross, NormalisesTheCrossProductAndReturnsTheNormalisation) {
    XYZ out(kSentinel, kSentinel, kSentinel);
    EXPECT_EQ(1, VecUnitCross(XYZ(2, 0, 0), XYZ(0, 3, 0), &out));
    ExpectXYZ(XYZ(0, 0, 1), out);
    EXPECT_EQ(1, VecUnitCross(XYZ(0, 0, 2), XYZ(0, 1, 0), &out));
    ExpectXYZ(XYZ(-1, 0, 0), out);
    // Parallel: the cross product is zero and stays so.
    out.Set(kSentinel, kSentinel, kSentinel);
    EXPECT_EQ(0, VecUnitCross(XYZ(1, 2, 3), XYZ(2, 4, 6), &out));
    ExpectXYZ(XYZ(0, 0, 0), out);
    XYZ a(1, 2, 3);
    EXPECT_EQ(1, VecUnitCross(a, XYZ(4, 5, 6), &a));
    EXPECT_NEAR(-1 / std::sqrt(6.0), a.x, 2.3e-16);
    EXPECT_NEAR(2 / std::sqrt(6.0), a.y, 2.3e-16);
    EXPECT_NEAR(-1 / std::sqrt(6.0), a.z, 2.3e-16);
}

TEST(VecTriple, IsTheDeterminantOfTheThreeRows) {
    EXPECT_EQ(1.0, VecTriple(XYZ(1, 0, 0), XYZ(0, 1, 0), XYZ(0, 0, 1)));
    EXPECT_EQ(-1.0, VecTriple(XYZ(0, 1, 0), XYZ(1, 0, 0), XYZ(0, 0, 1)));
    EXPECT_EQ(-3.0, VecTriple(XYZ(1, 2, 3), XYZ(4, 5, 6), XYZ(7, 8, 10)));
    EXPECT_EQ(0.0, VecTriple(XYZ(1, 2, 3), XYZ(4, 5, 6), XYZ(7, 8, 9)));
}

TEST(PtPtSubAndDiff, SubtractComponentByComponent) {
    XYZ out(kSentinel, kSentinel, kSentinel);
    PtPtSub(XYZ(5, 7, 9), XYZ(1, 2, 3), &out);
    ExpectXYZ(XYZ(4, 5, 6), out);
    ExpectXYZ(XYZ(4, 5, 6), PtPtDiff(XYZ(5, 7, 9), XYZ(1, 2, 3)));
    ExpectXYZ(XYZ(-4, -5, -6), PtPtDiff(XYZ(1, 2, 3), XYZ(5, 7, 9)));
    XYZ a(5, 7, 9);
    PtPtSub(a, XYZ(1, 2, 3), &a);
    ExpectXYZ(XYZ(4, 5, 6), a);
}

// -------------------------------------------------------------------- distances

struct DistCase {
    const char* name;
    XYZ a, b;
    double expected;
};

void PrintTo(const DistCase& c, std::ostream* os) {
    *os << c.name;
}

const DistCase kDistCases[] = {
    {"OneTwoTwo", {1, 1, 1}, {2, 3, 3}, 3.0},
    {"BackwardsIsTheSame", {2, 3, 3}, {1, 1, 1}, 3.0},
    {"SamePoint", {4, -5, 6}, {4, -5, 6}, 0.0},
    {"ThreeFourTwelve", {0, 0, 0}, {-3, 4, -12}, 13.0},
};

class DistTable : public ::testing::TestWithParam<DistCase> {};

TEST_P(DistTable, EveryFormOfTheDistanceGivesIt) {
    const DistCase& c = GetParam();
    EXPECT_EQ(c.expected, PtPtDist(c.a, c.b));
    EXPECT_EQ(c.expected, PtsDist(c.a, c.b));
    EXPECT_EQ(c.expected, PtPtDistCoords(c.a.x, c.a.y, c.a.z, c.b.x, c.b.y, c.b.z));
}

INSTANTIATE_TEST_SUITE_P(PtPtDist, DistTable, ::testing::ValuesIn(kDistCases), CaseName<DistCase>);

TEST(PtPtDist2d, IsThePlanarDistance) {
    EXPECT_EQ(5.0, PtPtDist2d(XY(1, 1), XY(4, 5)));
    EXPECT_EQ(5.0, PtPtDist2d(XY(4, 5), XY(1, 1)));
    EXPECT_EQ(0.0, PtPtDist2d(XY(2, 2), XY(2, 2)));
}

TEST(PtPtDist, RandomBothOrdinalsAgreeToTheBitAndWithLongDouble) {
    const unsigned seed = 3334u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    for (int i = 0; i < 3000; ++i) {
        double r[6];
        for (double& v : r) {
            v = golden::Draw(rng, -100, 100);
        }
        const XYZ a(r[0], r[1], r[2]), b(r[3], r[4], r[5]);
        const double d = PtPtDist(a, b);
        ASSERT_EQ(d, PtsDist(a, b)) << "case " << i;
        ASSERT_EQ(d, PtPtDistCoords(r[0], r[1], r[2], r[3], r[4], r[5])) << "case " << i;
        ASSERT_EQ(d, PtPtDist(b, a)) << "case " << i;
        const L ref = Norm(DiffL(b, a));
        ASSERT_NEAR(static_cast<double>(ref), d, 4 * std::numeric_limits<double>::epsilon() * d)
            << "case " << i;
        const L ref2 =
            std::sqrt((L(r[3]) - r[0]) * (L(r[3]) - r[0]) + (L(r[4]) - r[1]) * (L(r[4]) - r[1]));
        const double d2 = PtPtDist2d(XY(r[0], r[1]), XY(r[3], r[4]));
        ASSERT_NEAR(static_cast<double>(ref2), d2, 4 * std::numeric_limits<double>::epsilon() * d2)
            << "case " << i;
    }
}

// -------------------------------------------------------------------- triangles

TEST(TriangleArea, IsHalfTheCrossProductsLength) {
    EXPECT_EQ(2.0, TriangleArea(XYZ(0, 0, 0), XYZ(2, 0, 0), XYZ(0, 2, 0)));
    EXPECT_EQ(6.0, TriangleArea(XYZ(1, 1, 1), XYZ(4, 1, 1), XYZ(1, 1, 5)));
    // Orientation does not change the area.
    EXPECT_EQ(2.0, TriangleArea(XYZ(0, 0, 0), XYZ(0, 2, 0), XYZ(2, 0, 0)));
    EXPECT_EQ(0.0, TriangleArea(XYZ(0, 0, 0), XYZ(1, 1, 1), XYZ(3, 3, 3)));
    EXPECT_EQ(0.0, TriangleArea(XYZ(1, 2, 3), XYZ(1, 2, 3), XYZ(1, 2, 3)));
}

TEST(TriangleArea, RandomAgreesWithLagrangesIdentity) {
    // Area = 0.5 sqrt(|u|^2 |v|^2 - (u.v)^2), in long double.
    const unsigned seed = 808u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    for (int i = 0; i < 2000; ++i) {
        const Triangle t = DrawTriangle(rng);
        const VecL u = DiffL(t.b, t.a), v = DiffL(t.c, t.a);
        const L uv = Dot(u, v);
        const double ref = static_cast<double>(0.5L * std::sqrt(Dot(u, u) * Dot(v, v) - uv * uv));
        ASSERT_NEAR(ref, TriangleArea(t.a, t.b, t.c), 1e-12 * (1 + ref)) << "case " << i;
    }
}

struct NormalCase {
    const char* name;
    XYZ a, b, c;
    int result;
    XYZ n;
};

void PrintTo(const NormalCase& c, std::ostream* os) {
    *os << c.name;
}

const NormalCase kNormalCases[] = {
    {"CounterClockwiseInXYIsPlusZ", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, {0, 0, 1}},
    {"ClockwiseInXYIsMinusZ", {0, 0, 0}, {0, 1, 0}, {1, 0, 0}, 1, {0, 0, -1}},
    {"RaisedAndScaledInYZ", {5, 1, 1}, {5, 4, 1}, {5, 1, 9}, 1, {1, 0, 0}},
    {"CollinearHasNone", {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, 0, {0, 0, 0}},
    {"CoincidentHasNone", {3, 3, 3}, {3, 3, 3}, {3, 3, 3}, 0, {0, 0, 0}},
    // Cross products of length 2^-40 (below 1e-12) and 2^-39 (above).
    {"CrossBelowToleranceHasNone", {0, 0, 0}, {0x1p-20, 0, 0}, {0, 0x1p-20, 0}, 0, {0, 0, 0}},
    {"CrossAboveToleranceHasOne", {0, 0, 0}, {0x1p-19, 0, 0}, {0, 0x1p-20, 0}, 1, {0, 0, 1}},
};

class NormalTable : public ::testing::TestWithParam<NormalCase> {};

TEST_P(NormalTable, TriangleNormalGivesTheUnitNormalOrZero) {
    const NormalCase& c = GetParam();
    XYZ n(kSentinel, kSentinel, kSentinel);
    EXPECT_EQ(c.result, TriangleNormal(c.a, c.b, c.c, &n));
    ExpectXYZ(c.n, n);
}

INSTANTIATE_TEST_SUITE_P(TriangleNormal, NormalTable, ::testing::ValuesIn(kNormalCases),
                         CaseName<NormalCase>);

TEST(TriangleNormal, CrossesTheEdgesFromAAsItsFormulaRounds) {
    // Golden bits of the unit cross product of a - b and a - c, within an
    // ulp or two of the long double normal; crossing b - a with c - b, the
    // same normal in exact arithmetic, rounds differently for this triangle.
    const XYZ a(-0.73, -0.38, 3.33), b(-0.68, -0.33, -3.13), c(-3.83, -6.72, -8.37);
    XYZ n(kSentinel, kSentinel, kSentinel);
    ASSERT_EQ(1, TriangleNormal(a, b, c, &n));
    ExpectXYZ(XYZ(-0x1.caa5a42d3880bp-1, 0x1.c71ee1997cd0fp-2, -0x1.c9e17cc8ac2b8p-9), n);
    const VecL cross = Cross(DiffL(b, a), DiffL(c, a));
    const L len = Norm(cross);
    EXPECT_NEAR(static_cast<double>(cross.x / len), n.x, 4.5e-16);
    EXPECT_NEAR(static_cast<double>(cross.y / len), n.y, 4.5e-16);
    EXPECT_NEAR(static_cast<double>(cross.z / len), n.z, 4.5e-16);
}

TEST(TriangleNormal, RandomIsUnitAndPerpendicularToBothEdges) {
    const unsigned seed = 1515u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    for (int i = 0; i < 2000; ++i) {
        const Triangle t = DrawTriangle(rng);
        XYZ n;
        ASSERT_EQ(1, TriangleNormal(t.a, t.b, t.c, &n)) << "case " << i;
        ASSERT_NEAR(1.0, static_cast<double>(LengthL(n)), 6.7e-16) << "case " << i;
        const VecL u = DiffL(t.b, t.a), v = DiffL(t.c, t.a);
        // The cross product's rounding tilts the normal by up to a few ulps
        // over the sine of the angle between the edges.
        ASSERT_LT(std::fabs(Dot(u, n)) / Norm(u), 1e-12L) << "case " << i;
        ASSERT_LT(std::fabs(Dot(v, n)) / Norm(v), 1e-12L) << "case " << i;
        // The right-handed side: (u x v) . n > 0.
        ASSERT_GT(Dot(Cross(u, v), n), 0.0L) << "case " << i;
    }
}

// ----------------------------------------------------------------------- angles

struct SafeAcosCase {
    const char* name;
    double c, expected;
};

void PrintTo(const SafeAcosCase& c, std::ostream* os) {
    *os << c.name;
}

const SafeAcosCase kSafeAcosCases[] = {
    {"AboveOneIsZero", 2.0, 0.0},
    {"OneUlpAboveOneIsZero", 0x1.0000000000001p+0, 0.0},
    {"PlusInfinityIsZero", std::numeric_limits<double>::infinity(), 0.0},
    {"OneIsZero", 1.0, 0.0},
    {"ZeroIsHalfPi", 0.0, kHalfPi},
    {"MinusOneIsPi", -1.0, kPi},
    {"OneUlpBelowMinusOneIsPi", -0x1.0000000000001p+0, kPi},
    {"BelowMinusOneIsPi", -2.0, kPi},
    {"MinusInfinityIsPi", -std::numeric_limits<double>::infinity(), kPi},
};

class SafeAcosTable : public ::testing::TestWithParam<SafeAcosCase> {};

TEST_P(SafeAcosTable, ClampsToZeroAndPi) {
    const SafeAcosCase& c = GetParam();
    EXPECT_EQ(c.expected, SafeAcos(c.c));
}

INSTANTIATE_TEST_SUITE_P(SafeAcos, SafeAcosTable, ::testing::ValuesIn(kSafeAcosCases),
                         CaseName<SafeAcosCase>);

TEST(SafeAcos, PiIsTheDoubleNearestPi) {
    EXPECT_EQ(0x1.921fb54442d18p+1, SafeAcos(-2.0));
    EXPECT_NEAR(static_cast<double>(std::acos(-1.0L)), SafeAcos(-2.0), 0.0);
}

TEST(SafeAcos, RandomCosinesAreWithinAnUlpOfTheArcCosineAndHoldTheirBits) {
    // The hash is of bits recorded after each value was checked to lie within
    // an ulp of acosl; it holds with the deterministic arc cosine, the same
    // on every machine.
    const unsigned seed = 4444u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (int i = 0; i < 2000; ++i) {
        const double c = golden::Draw(rng, -1, 1);
        const double angle = SafeAcos(c);
        hash = golden::Fnv1a(angle, hash);
        const double ref = static_cast<double>(std::acos(L(c)));
        ASSERT_LE(std::fabs(ref - angle), std::nextafter(ref, 4.0) - ref) << "case " << i;
    }
#if KORVEL_MATH_SLEEF
    EXPECT_EQ(0x6bf10c39fcde60e7ull, hash);
#endif
}

TEST(UnitVecAngle, IsTheClampedArcCosineOfTheDotWithNothingNormalised) {
    double angle = kSentinel;
    UnitVecAngle(XYZ(1, 0, 0), XYZ(0, 1, 0), &angle);
    EXPECT_EQ(kHalfPi, angle);
    UnitVecAngle(XYZ(0, 0, 1), XYZ(0, 0, 1), &angle);
    EXPECT_EQ(0.0, angle);
    UnitVecAngle(XYZ(0, 1, 0), XYZ(0, -1, 0), &angle);
    EXPECT_EQ(kPi, angle);
    // Not normalised: a dot of 2 is clamped to 0, and (0.5, 0, 0) . (1, 0, 0)
    // = 0.5 gives pi/3, not the 0 of the two directions.
    UnitVecAngle(XYZ(2, 0, 0), XYZ(1, 0, 0), &angle);
    EXPECT_EQ(0.0, angle);
    UnitVecAngle(XYZ(-2, 0, 0), XYZ(1, 0, 0), &angle);
    EXPECT_EQ(kPi, angle);
    UnitVecAngle(XYZ(0.5, 0, 0), XYZ(1, 0, 0), &angle);
    EXPECT_NEAR(1.0471975511965976, angle, 2.3e-16);
}

struct VertexAngleCase {
    const char* name;
    XYZ a, b, c;
    double expected;
};

void PrintTo(const VertexAngleCase& c, std::ostream* os) {
    *os << c.name;
}

const VertexAngleCase kVertexAngleCases[] = {
    {"RightAngle", {1, 1, 1}, {2, 1, 1}, {1, 3, 1}, kHalfPi},
    {"StraightIsPi", {0, 0, 0}, {1, 0, 0}, {-2, 0, 0}, kPi},
    {"SameDirectionIsZero", {0, 0, 0}, {0, 0, 3}, {0, 0, 5}, 0.0},
    // u.u = 3 over sqrt(3) * sqrt(3) = 2.9999999999999996 rounds to
    // 1.0000000000000002: clamped to 0, not NaN.
    {"CosineRoundedAboveOneIsZero", {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, 0.0},
    {"BAtAIsZero", {1, 2, 3}, {1, 2, 3}, {4, 5, 6}, 0.0},
    {"CAtAIsZero", {1, 2, 3}, {4, 5, 6}, {1, 2, 3}, 0.0},
    // |b - a| = 0.9e-12 is below 1e-12 (strict): 0; 1e-12 itself (sqrt of
    // its rounded square is exact) and 1.1e-12 are measured.
    {"EdgeBelowToleranceIsZero", {0, 0, 0}, {0.9e-12, 0, 0}, {0, 1, 0}, 0.0},
    {"EdgeAtToleranceIsMeasured", {0, 0, 0}, {1e-12, 0, 0}, {0, 1, 0}, kHalfPi},
    {"EdgeAboveToleranceIsMeasured", {0, 0, 0}, {1.1e-12, 0, 0}, {0, 1, 0}, kHalfPi},
};

class VertexAngleTable : public ::testing::TestWithParam<VertexAngleCase> {};

TEST_P(VertexAngleTable, GivesTheAngleAtA) {
    const VertexAngleCase& c = GetParam();
    double angle = kSentinel;
    VertexAngle(c.a, c.b, c.c, &angle);
    EXPECT_EQ(c.expected, angle);
}

INSTANTIATE_TEST_SUITE_P(VertexAngle, VertexAngleTable, ::testing::ValuesIn(kVertexAngleCases),
                         CaseName<VertexAngleCase>);

TEST(VertexAngle, RandomAgreesWithAtan2OfCrossAndDot) {
    const unsigned seed = 999u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    for (int i = 0; i < 2000; ++i) {
        const Triangle t = DrawTriangle(rng);
        const VecL u = DiffL(t.b, t.a), v = DiffL(t.c, t.a);
        const double ref = static_cast<double>(std::atan2(Norm(Cross(u, v)), Dot(u, v)));
        double angle = kSentinel;
        VertexAngle(t.a, t.b, t.c, &angle);
        // A cosine off by e gives an angle off by about e / sin(angle); the
        // rounded cosine is within a few ulps, the arc cosine adds one.
        ASSERT_NEAR(ref, angle, 4e-15 / std::sin(ref) + 1e-15) << "case " << i;
    }
}

// ------------------------------------------------------------------- point arrays

TEST(OffsetPts, MovesRecordsZeroToLastAndLeavesW) {
    XYZW pts[3] = {XYZW(1, 2, 3, 4), XYZW(5, 6, 7, 8), XYZW(9, 10, 11, 12)};
    OffsetPts(pts, -1, 100, 200, 300);
    EXPECT_EQ(1.0, pts[0].x);
    EXPECT_EQ(5.0, pts[1].x);

    OffsetPts(pts, 0, 100, 200, 300);
    EXPECT_EQ(101.0, pts[0].x);
    EXPECT_EQ(202.0, pts[0].y);
    EXPECT_EQ(303.0, pts[0].z);
    EXPECT_EQ(4.0, pts[0].w);
    EXPECT_EQ(5.0, pts[1].x);

    OffsetPts(pts, 1, -1, -2, -3);
    EXPECT_EQ(100.0, pts[0].x);
    EXPECT_EQ(4.0, pts[1].x);
    EXPECT_EQ(4.0, pts[1].y);
    EXPECT_EQ(4.0, pts[1].z);
    EXPECT_EQ(8.0, pts[1].w);
    // The record after last is untouched.
    EXPECT_EQ(9.0, pts[2].x);
    EXPECT_EQ(10.0, pts[2].y);
    EXPECT_EQ(11.0, pts[2].z);
    EXPECT_EQ(12.0, pts[2].w);
}

TEST(OffsetPts, AVeryNegativeLastChangesNothing) {
    XYZW p(1, 2, 3, 4);
    OffsetPts(&p, std::numeric_limits<int>::min(), 1, 1, 1);
    EXPECT_EQ(1.0, p.x);
    EXPECT_EQ(2.0, p.y);
    EXPECT_EQ(3.0, p.z);
    EXPECT_EQ(4.0, p.w);
}

} // namespace
