// Unit tests that the double and single-precision tuples share: subscripts,
// exact equality and the component-wise arithmetic of ixTuple2d/ixTuple2f,
// ixTuple3d/ixTuple3f and their vectors. One typed body runs each rule on
// both precisions; the values are small dyadic numbers (or quotients formed
// in the precision under test) so that every result is exact or the one
// correctly rounded value, and results are compared bit for bit (-0 is told
// from +0). What differs between the precisions is tested in the files of
// each type.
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
    using Tuple3 = ixTuple3d;
    using Vec3 = ixVec3d;
};

template <>
struct Family<float> {
    using Tuple2 = ixTuple2f;
    using Vec2 = ixVec2f;
    using Tuple3 = ixTuple3f;
    using Vec3 = ixVec3f;
};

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

} // namespace
