// Unit tests that the double and single-precision tuples share: subscripts,
// exact equality and the component-wise arithmetic of ixTuple2d/ixTuple2f,
// ixTuple3d/ixTuple3f and their vectors. One typed body runs each rule on
// both precisions; the values are small dyadic numbers (or quotients formed
// in the precision under test) so that every result is exact or the one
// correctly rounded value, and results are compared bit for bit (-0 is told
// from +0). What differs between the precisions is tested in the files of
// each type.
#include <korvel/mtx3d.h>
#include <korvel/mtx4d.h>
#include <korvel/vec2d.h>
#include <korvel/vec2f.h>
#include <korvel/vec3d.h>
#include <korvel/vec3f.h>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <type_traits>

namespace {

template <class Real>
struct Family;

template <>
struct Family<double> {
    using Tuple2 = ixTuple2d;
    using Vec2 = ixVec2d;
    using Coord2 = ixCoord2d;
    using Tuple3 = ixTuple3d;
    using Vec3 = ixVec3d;
    using Coord3 = ixCoord3d;
};

template <>
struct Family<float> {
    using Tuple2 = ixTuple2f;
    using Vec2 = ixVec2f;
    using Coord2 = ixCoord2f;
    using Tuple3 = ixTuple3f;
    using Vec3 = ixVec3f;
    using Coord3 = ixCoord3f;
};

template <class Real>
constexpr bool kIsDouble = std::is_same<Real, double>::value;

// A matrix whose every element differs and whose column 3 and row 3 are not
// those of an affine map, so that a misplaced index or a division shows.
constexpr double kDistinct[16] = {2,  3,  5,  7,  //
                                  11, 13, 17, 19, //
                                  23, 29, 31, 37, //
                                  41, 43, 47, 53};

// Its planar twin: the 2x2 block, the translation row (17, 19) and a column 2
// that is not (0, 0, 1).
constexpr double kDistinct3[9] = {2,  3,  5,  //
                                  7,  11, 13, //
                                  17, 19, 23};

template <class Real>
std::uint64_t Bits(Real r) {
    if constexpr (std::is_same<Real, double>::value) {
        std::uint64_t u = 0;
        std::memcpy(&u, &r, sizeof u);
        return u;
    } else {
        std::uint32_t u = 0;
        std::memcpy(&u, &r, sizeof u);
        return u;
    }
}

// Bit-for-bit comparison of every component with the wanted values.
template <class T, class Real>
::testing::AssertionResult SameBits(const T& t, std::initializer_list<Real> want) {
    const Real* got = &t.x;
    std::size_t i = 0;
    for (const Real w : want) {
        if (Bits(got[i]) != Bits(w)) {
            std::ostringstream os;
            os.precision(std::numeric_limits<Real>::max_digits10);
            os << "component " << i << " is " << got[i] << ", want " << w;
            return ::testing::AssertionFailure() << os.str();
        }
        ++i;
    }
    return ::testing::AssertionSuccess();
}

struct PrecisionName {
    template <class Real>
    static std::string GetName(int) {
        return std::is_same<Real, double>::value ? "Double" : "Float";
    }
};

using Precisions = ::testing::Types<double, float>;

template <class Real>
class TwinTuples : public ::testing::Test {};
TYPED_TEST_SUITE(TwinTuples, Precisions, PrecisionName);

// ---------------------------------------------------------------- spatial

TYPED_TEST(TwinTuples, Spatial_SubscriptReadsAndWritesXYZAndAnyOtherIndexSelectsZ) {
    using Real = TypeParam;
    using Tuple = typename Family<Real>::Tuple3;
    Tuple t(1, 2, 3);
    t[0] = 10;
    t[1] = 20;
    t[2] = 30;
    EXPECT_TRUE(SameBits(t, {Real(10), Real(20), Real(30)}));
    EXPECT_EQ(&t[0], &t.x);
    EXPECT_EQ(&t[1], &t.y);
    EXPECT_EQ(&t[2], &t.z);

    const Tuple& c = t;
    EXPECT_EQ(Real(10), c[0]);
    EXPECT_EQ(Real(20), c[1]);
    EXPECT_EQ(Real(30), c[2]);
    // The three components differ, so the const form shows which it read.
    const long invalid[] = {-1, 3, 7, LONG_MAX, LONG_MIN};
    for (const long i : invalid) {
        SCOPED_TRACE("index " + std::to_string(i));
        EXPECT_EQ(&t[i], &t.z);
        EXPECT_EQ(Real(30), c[i]);
    }
}

TYPED_TEST(TwinTuples, Spatial_OperatorEqExactPerComponentAndNaNNeverEqual) {
    using Real = TypeParam;
    using Tuple = typename Family<Real>::Tuple3;
    const Tuple a(1, 2, 3);
    EXPECT_EQ(1, a == Tuple(1, 2, 3));
    EXPECT_EQ(0, a == Tuple(std::nextafter(Real(1), Real(2)), 2, 3));
    EXPECT_EQ(0, a == Tuple(1, std::nextafter(Real(2), Real(3)), 3));
    EXPECT_EQ(0, a == Tuple(1, 2, std::nextafter(Real(3), Real(4))));
    // Floating-point equality: the two zeros compare equal.
    EXPECT_EQ(1, Tuple(0, 0, 0) == Tuple(-Real(0), -Real(0), -Real(0)));

    const Tuple n(1, std::numeric_limits<Real>::quiet_NaN(), 3);
    EXPECT_EQ(0, n == n);
}

TYPED_TEST(TwinTuples, Spatial_VectorArithmeticComponentWiseCompoundFormsReturnSelf) {
    using Real = TypeParam;
    using Vec = typename Family<Real>::Vec3;
    Vec a(1, 2, 3);
    const Vec b(4, -5, Real(6.5));
    EXPECT_TRUE(SameBits(a + b, {Real(5), Real(-3), Real(9.5)}));
    EXPECT_TRUE(SameBits(a - b, {Real(-3), Real(7), Real(-3.5)}));
    EXPECT_TRUE(SameBits(a * Real(2), {Real(2), Real(4), Real(6)}));
    EXPECT_TRUE(SameBits(a / Real(4), {Real(0.25), Real(0.5), Real(0.75)}));
    EXPECT_TRUE(SameBits(a, {Real(1), Real(2), Real(3)})) << "binary operators return new values";

    EXPECT_EQ(&(a += b), &a);
    EXPECT_TRUE(SameBits(a, {Real(5), Real(-3), Real(9.5)}));
    EXPECT_EQ(&(a -= b), &a);
    EXPECT_TRUE(SameBits(a, {Real(1), Real(2), Real(3)}));
    EXPECT_EQ(&(a *= Real(-2)), &a);
    EXPECT_TRUE(SameBits(a, {Real(-2), Real(-4), Real(-6)}));
    EXPECT_EQ(&(a /= Real(8)), &a);
    EXPECT_TRUE(SameBits(a, {Real(-0.25), Real(-0.5), Real(-0.75)}));
}

// 5/3 differs from 5 * (1/3) in both precisions: a true quotient.
TYPED_TEST(TwinTuples, Spatial_DivisionIsTrueQuotientNotReciprocalProduct) {
    using Real = TypeParam;
    using Vec = typename Family<Real>::Vec3;
    const Real five = 5, three = 3;
    const Real q = five / three;
    ASSERT_NE(q, five * (Real(1) / three));
    Vec v(5, 5, -5);
    EXPECT_TRUE(SameBits(v / three, {q, q, -q}));
    v /= three;
    EXPECT_TRUE(SameBits(v, {q, q, -q}));
}

TYPED_TEST(TwinTuples, Spatial_UnaryMinusFlipsEverySignIncludingZero) {
    using Real = TypeParam;
    using Vec = typename Family<Real>::Vec3;
    Vec v(0, -Real(0), Real(1.5));
    EXPECT_TRUE(SameBits(-v, {-Real(0), Real(0), Real(-1.5)}));
    EXPECT_TRUE(SameBits(v, {Real(0), -Real(0), Real(1.5)}));
}

TYPED_TEST(TwinTuples, Spatial_ConstructorsStoreXYZInOrderAndDefaultToZero) {
    using Real = TypeParam;
    using Tuple = typename Family<Real>::Tuple3;
    using Vec = typename Family<Real>::Vec3;
    using Coord = typename Family<Real>::Coord3;
    const Real arr[3] = {Real(1.5), Real(-2.5), Real(4)};
    EXPECT_TRUE(SameBits(Tuple(), {Real(0), Real(0), Real(0)}));
    EXPECT_TRUE(SameBits(Vec(), {Real(0), Real(0), Real(0)}));
    EXPECT_TRUE(SameBits(Coord(), {Real(0), Real(0), Real(0)}));
    EXPECT_TRUE(SameBits(Tuple(Real(1.5), Real(-2.5), Real(4)), {Real(1.5), Real(-2.5), Real(4)}));
    EXPECT_TRUE(SameBits(Tuple(arr), {Real(1.5), Real(-2.5), Real(4)}));
    if constexpr (kIsDouble<Real>) {
        EXPECT_TRUE(SameBits(Vec(arr), {1.5, -2.5, 4.0}));
        EXPECT_TRUE(SameBits(Coord(arr), {1.5, -2.5, 4.0}));
    }

    // A point can be built from a vector and the reverse, through the base.
    const Vec v(7, 8, 9);
    const Coord p(v);
    const Vec back(p);
    EXPECT_TRUE(SameBits(p, {Real(7), Real(8), Real(9)}));
    EXPECT_TRUE(SameBits(back, {Real(7), Real(8), Real(9)}));

    Tuple t(9, 9, 9);
    t.set(1, -Real(0), 3);
    EXPECT_TRUE(SameBits(t, {Real(1), -Real(0), Real(3)}));
}

TYPED_TEST(TwinTuples, Spatial_PointArithmeticIsPointVectorAlgebra) {
    using Real = TypeParam;
    using Vec = typename Family<Real>::Vec3;
    using Coord = typename Family<Real>::Coord3;
    Coord p(1, 2, 3);
    Coord q(4, 6, 3);
    const Vec v(Real(0.5), -1, 2);
    EXPECT_TRUE(SameBits(p + v, {Real(1.5), Real(1), Real(5)}));
    EXPECT_TRUE(SameBits(p - v, {Real(0.5), Real(3), Real(1)}));
    const Vec d = q - p; // the displacement from p to q
    EXPECT_TRUE(SameBits(d, {Real(3), Real(4), Real(0)}));
    if constexpr (kIsDouble<Real>) {
        EXPECT_TRUE(SameBits(p * 2.0, {2.0, 4.0, 6.0}));
    }
    EXPECT_TRUE(SameBits(p, {Real(1), Real(2), Real(3)})) << "binary operators return new values";

    EXPECT_EQ(&(p += v), &p);
    EXPECT_TRUE(SameBits(p, {Real(1.5), Real(1), Real(5)}));
    EXPECT_EQ(&(p -= v), &p);
    EXPECT_TRUE(SameBits(p, {Real(1), Real(2), Real(3)}));
    if constexpr (kIsDouble<Real>) {
        EXPECT_EQ(&(p *= -0.5), &p);
        EXPECT_TRUE(SameBits(p, {-0.5, -1.0, -1.5}));
    }
}

// Integer sums, exact in both precisions: x*row0 + y*row1 + z*row2 for a
// vector, plus row 3 for a point; column 3 is never read and nothing is
// divided. The compound forms read every old component before writing.
TYPED_TEST(TwinTuples, Spatial_MatrixProductsUseTheBlockAndPointsAddTheTranslation) {
    using Real = TypeParam;
    using Vec = typename Family<Real>::Vec3;
    using Coord = typename Family<Real>::Coord3;
    const ixMtx4d m(kDistinct);
    const ixMtx4d translation(ixVec3d(5, -6, 7));

    Vec v(1, 10, 100);
    const std::initializer_list<Real> vm = {Real(1 * 2 + 10 * 11 + 100 * 23),
                                            Real(1 * 3 + 10 * 13 + 100 * 29),
                                            Real(1 * 5 + 10 * 17 + 100 * 31)};
    EXPECT_TRUE(SameBits(v * m, vm));
    EXPECT_TRUE(SameBits(v, {Real(1), Real(10), Real(100)}));
    EXPECT_EQ(&(v *= m), &v);
    EXPECT_TRUE(SameBits(v, vm));
    EXPECT_TRUE(SameBits(Vec(1, 2, 3) * translation, {Real(1), Real(2), Real(3)}));
    Vec w(1, -2, 3);
    EXPECT_EQ(&(w *= m), &w);
    EXPECT_TRUE(SameBits(w, {Real(1 * 2 - 2 * 11 + 3 * 23), Real(1 * 3 - 2 * 13 + 3 * 29),
                             Real(1 * 5 - 2 * 17 + 3 * 31)}));

    Coord p(1, 10, 100);
    const std::initializer_list<Real> pm = {Real(1 * 2 + 10 * 11 + 100 * 23 + 41),
                                            Real(1 * 3 + 10 * 13 + 100 * 29 + 43),
                                            Real(1 * 5 + 10 * 17 + 100 * 31 + 47)};
    EXPECT_TRUE(SameBits(p * m, pm));
    EXPECT_EQ(&(p *= m), &p);
    EXPECT_TRUE(SameBits(p, pm));
    EXPECT_TRUE(SameBits(Coord(1, 2, 3) * translation, {Real(6), Real(-4), Real(10)}));
    Coord r(1, -2, 3);
    EXPECT_EQ(&(r *= m), &r);
    EXPECT_TRUE(SameBits(r, {Real(1 * 2 - 2 * 11 + 3 * 23 + 41), Real(1 * 3 - 2 * 13 + 3 * 29 + 43),
                             Real(1 * 5 - 2 * 17 + 3 * 31 + 47)}));
}

// The tolerance tests' cases that hold alike in both precisions; the cases
// that tell the precisions apart are in the files of each type.
template <class Real>
struct ToleranceCase {
    const char* name;
    Real a[3], b[3];
    double tol;
    int expected;
};

template <class Real>
const ToleranceCase<Real> kWithinTolCases[] = {
    {"XDiffEqualsTol", {0, 0, 0}, {Real(0.5), 0, 0}, 0.5, 1},
    {"XDiffOneUlpAboveTol", {0, 0, 0}, {Real(0.5), 0, 0}, std::nextafter(Real(0.5), Real(0)), 0},
};

template <class Real>
const ToleranceCase<Real> kPerpCases[] = {
    {"ExactlyPerpendicularZeroTol", {1, 0, 0}, {0, 1, 0}, 0.0, 0},
    {"ExactlyPerpendicularSmallTol", {1, 0, 0}, {0, 1, 0}, Real(1e-9), 1},
    {"DotEqualsTol", {1, 0, 0}, {Real(0.5), 1, 0}, 0.5, 0},
    // The raw dot product, not the cosine: 45 degrees apart, but the dot of
    // these short vectors is 0.005.
    {"RawDotNotCosine", {Real(0.1), 0, 0}, {Real(0.05), Real(0.05), 0}, Real(0.01), 1},
};

template <class Real>
const ToleranceCase<Real> kSameDirCases[] = {
    {"Equal", {1, 0, 0}, {1, 0, 0}, 1e-6, 1},
    {"OppositeUnitVectorsPass", {1, 0, 0}, {-1, 0, 0}, 1e-6, 1},
    {"Perpendicular", {0, 1, 0}, {1, 0, 0}, 1e-6, 0},
    // Component step is strict: 0 < 0 fails even for identical vectors.
    {"EqualWithZeroTolFailsComponentStep", {1, 0, 0}, {1, 0, 0}, 0.0, 0},
    // Difference of magnitudes |u_i| - |v_i|: u may be smaller by any amount
    // (dot is exactly 1 in both cases), but not larger.
    {"SelfComponentSmallerByAnyAmount", {1, 0, 0}, {1, 5, 0}, 1e-6, 1},
    {"SelfComponentLargerFails", {1, 5, 0}, {1, 0, 0}, 1e-6, 0},
    {"NaN", {1, std::numeric_limits<Real>::quiet_NaN(), 0}, {1, 0, 0}, 1e300, 0},
};

// IsEqualWithinTol is inclusive and symmetric; the tolerance is taken in
// the tuple's own precision.
TYPED_TEST(TwinTuples, Spatial_IsEqualWithinTolInclusive) {
    using Real = TypeParam;
    using Tuple = typename Family<Real>::Tuple3;
    for (const ToleranceCase<Real>& c : kWithinTolCases<Real>) {
        SCOPED_TRACE(c.name);
        const Tuple a(c.a[0], c.a[1], c.a[2]), b(c.b[0], c.b[1], c.b[2]);
        EXPECT_EQ(c.expected, a.IsEqualWithinTol(b, static_cast<Real>(c.tol)));
        EXPECT_EQ(c.expected, b.IsEqualWithinTol(a, static_cast<Real>(c.tol)));
    }
}

// IsPerp is strict on the magnitude of the raw dot product.
TYPED_TEST(TwinTuples, Spatial_IsPerpStrictOnMagnitudeOfRawDot) {
    using Real = TypeParam;
    using Vec = typename Family<Real>::Vec3;
    for (const ToleranceCase<Real>& c : kPerpCases<Real>) {
        SCOPED_TRACE(c.name);
        const Vec u(c.a[0], c.a[1], c.a[2]), v(c.b[0], c.b[1], c.b[2]);
        EXPECT_EQ(c.expected, u.IsPerp(v, static_cast<Real>(c.tol)));
    }
}

// SameDir: |dot| within 1e-6 of 1, then each magnitude difference strictly
// below tol (a double in both precisions).
TYPED_TEST(TwinTuples, Spatial_SameDirAbsDotNearOneAndMagnitudeDifferencesBelowTol) {
    using Real = TypeParam;
    using Vec = typename Family<Real>::Vec3;
    for (const ToleranceCase<Real>& c : kSameDirCases<Real>) {
        SCOPED_TRACE(c.name);
        Vec u(c.a[0], c.a[1], c.a[2]);
        const Vec v(c.b[0], c.b[1], c.b[2]);
        EXPECT_EQ(c.expected, u.SameDir(v, c.tol));
    }
}

// ----------------------------------------------------------------- planar

TYPED_TEST(TwinTuples, Planar_SubscriptReadsAndWritesXYAndAnyOtherIndexSelectsY) {
    using Real = TypeParam;
    using Tuple = typename Family<Real>::Tuple2;
    Tuple t(1, 2);
    t[0] = 10;
    t[1] = 20;
    EXPECT_TRUE(SameBits(t, {Real(10), Real(20)}));
    EXPECT_EQ(&t[0], &t.x);
    EXPECT_EQ(&t[1], &t.y);
    const Tuple& c = t;
    EXPECT_EQ(Real(10), c[0]);
    EXPECT_EQ(Real(20), c[1]);
    // An invalid index stays inside the tuple: both forms select y (the
    // components differ, so the const form shows which one it read).
    const long invalid[] = {-1, 2, 5, LONG_MAX, LONG_MIN};
    for (const long i : invalid) {
        SCOPED_TRACE("index " + std::to_string(i));
        EXPECT_EQ(&t[i], &t.y);
        EXPECT_EQ(Real(20), c[i]);
    }
}

TYPED_TEST(TwinTuples, Planar_VectorArithmeticComponentWiseCompoundFormsReturnSelf) {
    using Real = TypeParam;
    using Vec = typename Family<Real>::Vec2;
    Vec a(1, 2);
    const Vec b(4, Real(-5.5));
    EXPECT_TRUE(SameBits(a + b, {Real(5), Real(-3.5)}));
    EXPECT_TRUE(SameBits(a - b, {Real(-3), Real(7.5)}));
    EXPECT_TRUE(SameBits(a * Real(2), {Real(2), Real(4)}));
    EXPECT_TRUE(SameBits(a * Real(3), {Real(3), Real(6)}));
    EXPECT_TRUE(SameBits(a / Real(4), {Real(0.25), Real(0.5)}));
    EXPECT_TRUE(SameBits(a, {Real(1), Real(2)})) << "binary operators return new values";
    EXPECT_TRUE(SameBits(a + Vec(10, 20), {Real(11), Real(22)}));
    EXPECT_TRUE(SameBits(a - Vec(10, 20), {Real(-9), Real(-18)}));

    EXPECT_EQ(&(a += b), &a);
    EXPECT_TRUE(SameBits(a, {Real(5), Real(-3.5)}));
    EXPECT_EQ(&(a -= b), &a);
    EXPECT_TRUE(SameBits(a, {Real(1), Real(2)}));
    EXPECT_EQ(&(a *= Real(-2)), &a);
    EXPECT_TRUE(SameBits(a, {Real(-2), Real(-4)}));
    EXPECT_EQ(&(a /= Real(8)), &a);
    EXPECT_TRUE(SameBits(a, {Real(-0.25), Real(-0.5)}));

    Vec v(1, 2);
    EXPECT_EQ(&v, &(v += Vec(1, 1)));
    EXPECT_EQ(&v, &(v -= Vec(Real(0.5), Real(0.5))));
    EXPECT_EQ(&v, &(v *= Real(4)));
    EXPECT_EQ(&v, &(v /= Real(2)));
    EXPECT_TRUE(SameBits(v, {Real(3), Real(5)}));

    // True quotients, formed in the precision under test, and the sign of
    // each zero flipped.
    const Real seven_tenths = Real(0.7), tenth = Real(0.1);
    EXPECT_TRUE(
        SameBits(Vec(1, tenth) / seven_tenths, {Real(1) / seven_tenths, tenth / seven_tenths}));
    const Real q = Real(5) / Real(3);
    EXPECT_TRUE(SameBits(Vec(5, -5) / Real(3), {q, -q}));
    EXPECT_TRUE(SameBits(-Vec(0, -Real(0)), {-Real(0), Real(0)}));
    EXPECT_TRUE(SameBits(-Vec(0, -3), {-Real(0), Real(3)}));
}

TYPED_TEST(TwinTuples, Planar_ConstructorsStoreXYInOrderAndDefaultToZero) {
    using Real = TypeParam;
    using Tuple = typename Family<Real>::Tuple2;
    using Vec = typename Family<Real>::Vec2;
    using Coord = typename Family<Real>::Coord2;
    const Real arr[2] = {Real(1.5), Real(-2.5)};
    EXPECT_TRUE(SameBits(Tuple(), {Real(0), Real(0)}));
    EXPECT_TRUE(SameBits(Vec(), {Real(0), Real(0)}));
    EXPECT_TRUE(SameBits(Coord(), {Real(0), Real(0)}));
    EXPECT_TRUE(SameBits(Tuple(Real(1.5), Real(-2.5)), {Real(1.5), Real(-2.5)}));
    EXPECT_TRUE(SameBits(Tuple(arr), {Real(1.5), Real(-2.5)}));
    EXPECT_TRUE(SameBits(Coord(Vec(3, 4)), {Real(3), Real(4)}));
    EXPECT_TRUE(SameBits(Vec(Coord(5, 6)), {Real(5), Real(6)}));

    // A point can be built from a vector and the reverse, through the base.
    const Vec v(7, 8);
    const Coord p(v);
    const Vec back(p);
    EXPECT_TRUE(SameBits(p, {Real(7), Real(8)}));
    EXPECT_TRUE(SameBits(back, {Real(7), Real(8)}));

    Tuple t(9, 9);
    t.set(1, -Real(0));
    EXPECT_TRUE(SameBits(t, {Real(1), -Real(0)}));
    t.set(-Real(0), 3);
    EXPECT_TRUE(SameBits(t, {-Real(0), Real(3)}));
    if constexpr (kIsDouble<Real>) {
        t.set(arr);
        EXPECT_TRUE(SameBits(t, {1.5, -2.5}));
    }
}

TYPED_TEST(TwinTuples, Planar_PointArithmeticIsPointVectorAlgebra) {
    using Real = TypeParam;
    using Vec = typename Family<Real>::Vec2;
    using Coord = typename Family<Real>::Coord2;
    Coord p(1, 2);
    Coord q(4, 6);
    const Vec v(Real(0.5), -1);
    EXPECT_TRUE(SameBits(p + v, {Real(1.5), Real(1)}));
    EXPECT_TRUE(SameBits(p - v, {Real(0.5), Real(3)}));
    EXPECT_TRUE(SameBits(p + Vec(10, 20), {Real(11), Real(22)}));
    EXPECT_TRUE(SameBits(p - Vec(10, 20), {Real(-9), Real(-18)}));
    EXPECT_TRUE(SameBits(q - p, {Real(3), Real(4)})); // the displacement from p to q
    EXPECT_TRUE(SameBits(p - q, {Real(-3), Real(-4)}));
    EXPECT_TRUE(SameBits(p, {Real(1), Real(2)})) << "binary operators return new values";
    EXPECT_EQ(&(p += v), &p);
    EXPECT_TRUE(SameBits(p, {Real(1.5), Real(1)}));
    EXPECT_EQ(&(p -= v), &p);
    EXPECT_TRUE(SameBits(p, {Real(1), Real(2)}));

    if constexpr (kIsDouble<Real>) {
        EXPECT_TRUE(SameBits(p * -2, {-2.0, -4.0}));
        EXPECT_EQ(&p, &(p += ixVec2d(1, 1)));
        EXPECT_EQ(&p, &(p -= ixVec2d(0.5, 0.5)));
        EXPECT_EQ(&p, &(p *= 2));
        EXPECT_TRUE(SameBits(p, {3.0, 5.0}));
        EXPECT_EQ(5.0, ixCoord2d(1, 2).DistPtPt(ixCoord2d(4, 6)));
        EXPECT_EQ(25.0, ixCoord2d(1, 2).DistSqrPtPt(ixCoord2d(4, 6)));
    }
}

// Integer sums, exact in both precisions: x*row0 + y*row1 for a vector, plus
// row 2 for a point; column 2 is never read. The compound forms read every
// old component before writing.
TYPED_TEST(TwinTuples, Planar_MatrixProductsUseTheBlockAndPointsAddTheTranslation) {
    using Real = TypeParam;
    using Vec = typename Family<Real>::Vec2;
    using Coord = typename Family<Real>::Coord2;
    const ixMtx3d m(kDistinct3);

    Vec v(1, 10);
    EXPECT_TRUE(SameBits(v * m, {Real(1 * 2 + 10 * 7), Real(1 * 3 + 10 * 11)}));
    EXPECT_TRUE(SameBits(v, {Real(1), Real(10)}));
    EXPECT_EQ(&(v *= m), &v);
    EXPECT_TRUE(SameBits(v, {Real(72), Real(113)}));
    EXPECT_TRUE(SameBits(Vec(1, 2) * ixMtx3d(), {Real(1), Real(2)}));

    Coord p(1, 10);
    EXPECT_TRUE(SameBits(p * m, {Real(1 * 2 + 10 * 7 + 17), Real(1 * 3 + 10 * 11 + 19)}));
    EXPECT_EQ(&(p *= m), &p);
    EXPECT_TRUE(SameBits(p, {Real(89), Real(132)}));
}

} // namespace
