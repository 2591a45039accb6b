// Unit tests of the legacy points and vectors: XY, XYZ, VECTOR, XYZW.
//
// Component-wise results are compared exactly. Tolerance tests are pinned at
// their boundaries with values whose distances are exact in binary (powers
// of two, or a single coordinate), so the strict comparison sense shows.
// Angles are checked against an independent formula (acos of the cosine).
#include <korvel/legacy/points.h>

#include "case_name.h"

#include <gtest/gtest.h>

#include "interface/pins.h"

#include <climits>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

const double kPi = std::acos(-1.0);

::testing::AssertionResult Is(const XYZ& p, double x, double y, double z) {
    if (p.x == x && p.y == y && p.z == z) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got (" << p.x << ", " << p.y << ", " << p.z
                                         << "), want (" << x << ", " << y << ", " << z << ")";
}

::testing::AssertionResult Is(const VECTOR& v, double x, double y, double z) {
    return Is(XYZ(v), x, y, z);
}

// ---------------------------------------------------------------------------
// Signatures the interface fixes: every assignment and compound operator
// returns a const reference; the difference of two points is a point.

template <class T, class A>
using AssignResult = decltype(std::declval<T&>() = std::declval<const A&>());
template <class T, class A>
using AddToResult = decltype(std::declval<T&>() += std::declval<const A&>());
template <class T, class A>
using SubFromResult = decltype(std::declval<T&>() -= std::declval<const A&>());
template <class T>
using ScaleResult = decltype(std::declval<T&>() *= std::declval<const double&>());

static_assert(std::is_same<AssignResult<XY, XY>, const XY&>::value, "");
static_assert(std::is_same<AssignResult<XY, XYZ>, const XY&>::value, "");
static_assert(std::is_same<AssignResult<XY, XYZW>, const XY&>::value, "");
static_assert(std::is_same<AssignResult<XYZ, XYZ>, const XYZ&>::value, "");
static_assert(std::is_same<AssignResult<XYZ, VECTOR>, const XYZ&>::value, "");
static_assert(std::is_same<AssignResult<XYZ, XY>, const XYZ&>::value, "");
static_assert(std::is_same<AssignResult<XYZ, XYZW>, const XYZ&>::value, "");
static_assert(std::is_same<AssignResult<VECTOR, VECTOR>, const VECTOR&>::value, "");
static_assert(std::is_same<AssignResult<VECTOR, XYZ>, const VECTOR&>::value, "");
static_assert(std::is_same<AssignResult<XYZW, XYZW>, const XYZW&>::value, "");
static_assert(std::is_same<AssignResult<XYZW, XY>, const XYZW&>::value, "");
static_assert(std::is_same<AssignResult<XYZW, XYZ>, const XYZW&>::value, "");
static_assert(std::is_same<AddToResult<XY, XY>, const XY&>::value, "");
static_assert(std::is_same<SubFromResult<XY, XY>, const XY&>::value, "");
static_assert(std::is_same<ScaleResult<XY>, const XY&>::value, "");
static_assert(std::is_same<AddToResult<XYZ, XYZ>, const XYZ&>::value, "");
static_assert(std::is_same<AddToResult<XYZ, VECTOR>, const XYZ&>::value, "");
static_assert(std::is_same<SubFromResult<XYZ, XYZ>, const XYZ&>::value, "");
static_assert(std::is_same<SubFromResult<XYZ, VECTOR>, const XYZ&>::value, "");
static_assert(std::is_same<ScaleResult<XYZ>, const XYZ&>::value, "");
static_assert(std::is_same<AddToResult<VECTOR, VECTOR>, const VECTOR&>::value, "");
static_assert(std::is_same<SubFromResult<VECTOR, VECTOR>, const VECTOR&>::value, "");
static_assert(std::is_same<ScaleResult<VECTOR>, const VECTOR&>::value, "");
static_assert(std::is_same<decltype(XYZ() - XYZ()), XYZ>::value, "point - point is an XYZ");
static_assert(std::is_same<decltype(XYZ() - VECTOR()), XYZ>::value, "");
static_assert(std::is_same<decltype(VECTOR() - VECTOR()), VECTOR>::value, "");

// XYZ::IsSame takes its tolerance from every caller: there is no default.
template <class T, class = void>
struct IsSameTakesOneArgument : std::false_type {};
template <class T>
struct IsSameTakesOneArgument<T,
                              decltype(void(std::declval<T&>().IsSame(std::declval<const T&>())))>
    : std::true_type {};
static_assert(!IsSameTakesOneArgument<XYZ>::value, "XYZ::IsSame has no default tolerance");
static_assert(IsSameTakesOneArgument<XY>::value && IsSameTakesOneArgument<XYZW>::value,
              "the detector sees a one-argument IsSame");

// The exported members to the letter: each cast compiles only when the member
// or function exists with exactly this signature. Only the const double*
// conversions are const; the others are non-const also where they change
// nothing, and the passing modes are the interface's (XYZW::Set takes its
// point by value, IsOn and HybridProduct take non-const references).
PIN(void (XY::*)(), &XY::Init);
PIN(void (XY::*)(double, double), &XY::Set);
PIN(void (XY::*)(const double*), &XY::Set);
PIN(double* (XY::*)(), &XY::operator double*);
PIN(const double* (XY::*)() const, &XY::operator const double*);
PIN(double& (XY::*)(const int&), &XY::operator[]);
PIN(double (XY::*)(const XY&), &XY::GetDistance);
PIN(int (XY::*)(const XY&), &XY::IsSame);
PIN(int (XY::*)(XY&, XY&), &XY::IsOn);
PIN(int (XY::*)(const XY&, const XY&), &XY::IsConLine);

PIN(void (XYZ::*)(), &XYZ::Init);
PIN(void (XYZ::*)(double, double, double), &XYZ::Set);
PIN(void (XYZ::*)(const double*), &XYZ::Set);
PIN(void (XYZ::*)(double*), &XYZ::Get);
PIN(double* (XYZ::*)(), &XYZ::operator double*);
PIN(const double* (XYZ::*)() const, &XYZ::operator const double*);
PIN(double& (XYZ::*)(const int&), &XYZ::operator[]);
PIN(double (XYZ::*)(const XYZ&), &XYZ::GetDistance);
PIN(double (XYZ::*)(CTypedPtrArray<CPtrArray, XYZ*>), &XYZ::GetDistance);
PIN(XYZ (XYZ::*)(const double&, const double&, const double&), &XYZ::Offset);
PIN(XYZ (XYZ::*)(const XYZ&), &XYZ::Offset);
PIN(int (XYZ::*)(const XYZ&, double), &XYZ::IsSame);
PIN(int (XYZ::*)(XYZ&, XYZ&), &XYZ::IsOn);
PIN(int (XYZ::*)(const XYZ&, const XYZ&), &XYZ::IsConLine);

PIN(void (VECTOR::*)(), &VECTOR::Init);
PIN(void (VECTOR::*)(double, double, double), &VECTOR::Set);
PIN(void (VECTOR::*)(const double*), &VECTOR::Set);
PIN(double* (VECTOR::*)(), &VECTOR::operator double*);
PIN(const double* (VECTOR::*)() const, &VECTOR::operator const double*);
PIN(double& (VECTOR::*)(const int&), &VECTOR::operator[]);
PIN(double (VECTOR::*)(), &VECTOR::Length);
PIN(int (VECTOR::*)(), &VECTOR::Unit);
PIN(double (VECTOR::*)(const VECTOR&), &VECTOR::Iproduct);
PIN(VECTOR (VECTOR::*)(const VECTOR&), &VECTOR::Xproduct);
PIN(double (VECTOR::*)(VECTOR&, VECTOR&), &VECTOR::HybridProduct);
PIN(VECTOR (VECTOR::*)(), &VECTOR::Inverse);
PIN(void (VECTOR::*)(), &VECTOR::Reverse);
PIN(int (VECTOR::*)(const VECTOR&), &VECTOR::IsSameDirection);
PIN(int (VECTOR::*)(const VECTOR&), &VECTOR::IsParallel);
PIN(int (VECTOR::*)(const VECTOR&), &VECTOR::IsPerpendicular);
PIN(double (VECTOR::*)(const VECTOR&), &VECTOR::AngleToVector);
PIN(double (VECTOR::*)(), &VECTOR::AngleToXAxis);
PIN(double (VECTOR::*)(), &VECTOR::AngleToYAxis);
PIN(double (VECTOR::*)(), &VECTOR::AngleToZAxis);

PIN(void (XYZW::*)(), &XYZW::Init);
PIN(void (XYZW::*)(double, double, double, double), &XYZW::Set);
PIN(void (XYZW::*)(const double*), &XYZW::Set);
PIN(void (XYZW::*)(XYZ, double), &XYZW::Set);
PIN(double* (XYZW::*)(), &XYZW::operator double*);
PIN(const double* (XYZW::*)() const, &XYZW::operator const double*);
PIN(double& (XYZW::*)(const int&), &XYZW::operator[]);
PIN(int (XYZW::*)(const XYZW&), &XYZW::IsSame);

PIN(XY (*)(const XY&, const XY&), &operator+);
PIN(XY (*)(const XY&, const XY&), &operator-);
PIN(XY (*)(const double&, const XY&), &operator*);
PIN(XY (*)(const XY&, const double&), &operator*);
PIN(XYZ (*)(const XYZ&, const XYZ&), &operator+);
PIN(XYZ (*)(const XYZ&, const VECTOR&), &operator+);
PIN(XYZ (*)(const XYZ&, const XYZ&), &operator-);
PIN(XYZ (*)(const XYZ&, const VECTOR&), &operator-);
PIN(XYZ (*)(const double&, const XYZ&), &operator*);
PIN(XYZ (*)(const XYZ&, const double&), &operator*);
PIN(VECTOR (*)(const VECTOR&, const VECTOR&), &operator+);
PIN(VECTOR (*)(const VECTOR&, const VECTOR&), &operator-);
PIN(VECTOR (*)(const double&, const VECTOR&), &operator*);
PIN(VECTOR (*)(const VECTOR&, const double&), &operator*);
PIN(XYZ (*)(const XYZ&, const double[4][4]), &operator*);
PIN(XYZ (*)(const double[4][4], const XYZ&), &operator*);
PIN(VECTOR (*)(const VECTOR&, const double[4][4]), &operator*);
PIN(VECTOR (*)(const double[4][4], const VECTOR&), &operator*);

// ---------------------------------------------------------------------------
// Indexing: no index is rejected; out of range gives x, except z for VECTOR.

struct IndexCase {
    int index;
    int xy;     // which component of XY: 0 = x, 1 = y
    int xyz;    // of XYZ
    int vector; // of VECTOR
    int xyzw;   // of XYZW (3 = w)
};

const IndexCase kIndexTable[] = {
    {0, 0, 0, 0, 0},  {1, 1, 1, 1, 1},       {2, 0, 2, 2, 2},
    {3, 0, 0, 2, 3},  {4, 0, 0, 2, 0},       {7, 0, 0, 2, 0},
    {-1, 0, 0, 2, 0}, {INT_MAX, 0, 0, 2, 0}, {INT_MIN, 0, 0, 2, 0},
};

TEST(LegacyPointIndex, EveryIndexSelectsTheTabledComponent) {
    for (const IndexCase& c : kIndexTable) {
        SCOPED_TRACE("index " + std::to_string(c.index));
        XY xy(1, 2);
        XYZ xyz(1, 2, 3);
        VECTOR v(1, 2, 3);
        XYZW xyzw(1, 2, 3, 4);
        EXPECT_EQ(&xy[c.index], &xy.x + c.xy);
        EXPECT_EQ(&xyz[c.index], &xyz.x + c.xyz);
        EXPECT_EQ(&v[c.index], &v.x + c.vector);
        EXPECT_EQ(&xyzw[c.index], &xyzw.x + c.xyzw);
    }
}

TEST(LegacyPointIndex, WritesThroughTheIndexChangeTheComponent) {
    VECTOR v(1, 2, 3);
    v[9] = 30;
    EXPECT_TRUE(Is(v, 1, 2, 30));
    XYZ p(1, 2, 3);
    p[9] = 10;
    EXPECT_TRUE(Is(p, 10, 2, 3));
}

TEST(LegacyPointConversion, DoublePointerIsTheAddressOfXWithComponentsInOrder) {
    XYZW p(1, 2, 3, 4);
    double* d = p;
    const XYZW& cp = p;
    const double* cd = cp;
    EXPECT_EQ(d, &p.x);
    EXPECT_EQ(cd, &p.x);
    EXPECT_EQ(d[3], 4.0);
    XY q(5, 6);
    EXPECT_EQ(static_cast<double*>(q)[1], 6.0);
    VECTOR v(7, 8, 9);
    EXPECT_EQ(static_cast<double*>(v)[2], 9.0);
}

// ---------------------------------------------------------------------------
// Construction and assignment

TEST(LegacyPointConstruction, DefaultsAreZeroAndArraysAreReadInOrder) {
    const double a[4] = {1, 2, 3, 4};
    EXPECT_TRUE(Is(XYZ(), 0, 0, 0));
    EXPECT_TRUE(Is(VECTOR(), 0, 0, 0));
    EXPECT_EQ(XYZW().w, 0.0);
    EXPECT_TRUE(Is(XYZ(a), 1, 2, 3));
    EXPECT_TRUE(Is(VECTOR(a), 1, 2, 3));
    const XY xy(a);
    EXPECT_EQ(xy.y, 2.0);
    const XYZW xyzw(a);
    EXPECT_EQ(xyzw.w, 4.0);
    EXPECT_TRUE(Is(VECTOR(XYZ(1, 2, 3), XYZ(5, 1, 3)), 4, -1, 0));
}

TEST(LegacyPointConstruction, XyzwFromPointOrVectorHasWOne) {
    const XYZW fromPoint(XYZ(1, 2, 3));
    const XYZW fromVector(VECTOR(4, 5, 6));
    EXPECT_EQ(fromPoint.z, 3.0);
    EXPECT_EQ(fromPoint.w, 1.0);
    EXPECT_EQ(fromVector.x, 4.0);
    EXPECT_EQ(fromVector.w, 1.0);
}

TEST(LegacyPointAssignment, ConversionsDropOrFillAsStated) {
    XYZW w(9, 9, 9, 9);
    w = XY(5, 6);
    EXPECT_EQ(w.x, 5.0);
    EXPECT_EQ(w.y, 6.0);
    EXPECT_EQ(w.z, 0.0);
    EXPECT_EQ(w.w, 1.0);

    XYZW keep(0, 0, 0, 7);
    keep = XYZ(1, 2, 3);
    EXPECT_EQ(keep.z, 3.0);
    EXPECT_EQ(keep.w, 7.0) << "assignment from XYZ keeps w";

    XYZ p(9, 9, 9);
    p = XYZW(2, 4, 6, 2);
    EXPECT_TRUE(Is(p, 2, 4, 6)) << "w is dropped, never divided by";
    p = XY(1, 2);
    EXPECT_TRUE(Is(p, 1, 2, 0));
    p = VECTOR(3, 4, 5);
    EXPECT_TRUE(Is(p, 3, 4, 5));

    XY q(9, 9);
    q = XYZ(1, 2, 3);
    EXPECT_EQ(q.x, 1.0);
    EXPECT_EQ(q.y, 2.0);
    q = XYZW(3, 4, 5, 6);
    EXPECT_EQ(q.x, 3.0);
    EXPECT_EQ(q.y, 4.0);
}

TEST(LegacyPointState, InitSetAndGet) {
    XYZW w(1, 2, 3, 4);
    w.Init();
    EXPECT_EQ(w.x + w.y + w.z, 0.0);
    EXPECT_EQ(w.w, 0.0);
    w.Set(XYZ(1, 2, 3), 8);
    EXPECT_EQ(w.z, 3.0);
    EXPECT_EQ(w.w, 8.0);

    XYZ p(1, 2, 3);
    double out[4] = {0, 0, 0, 42};
    p.Get(out);
    EXPECT_EQ(out[0], 1.0);
    EXPECT_EQ(out[2], 3.0);
    EXPECT_EQ(out[3], 42.0) << "Get writes three elements only";
    const double in[3] = {7, 8, 9};
    p.Set(in);
    EXPECT_TRUE(Is(p, 7, 8, 9));
    p.Init();
    EXPECT_TRUE(Is(p, 0, 0, 0));

    VECTOR v;
    v = XYZ(1, 2, 3);
    EXPECT_TRUE(Is(v, 1, 2, 3));
    v.Set(in);
    EXPECT_TRUE(Is(v, 7, 8, 9));
    v.Init();
    EXPECT_TRUE(Is(v, 0, 0, 0));
    XY q;
    q.Set(in);
    EXPECT_EQ(q.y, 8.0);
    q.Init();
    EXPECT_EQ(q.x + q.y, 0.0);
    const double four[4] = {1, 2, 3, 4};
    w.Set(four);
    EXPECT_EQ(w.w, 4.0);
}

// ---------------------------------------------------------------------------
// Arithmetic

TEST(LegacyPointArithmetic, OperatorsWorkComponentByComponent) {
    EXPECT_TRUE(Is(XYZ(1, 2, 3) + XYZ(10, 20, 30), 11, 22, 33));
    EXPECT_TRUE(Is(XYZ(1, 2, 3) + VECTOR(10, 20, 30), 11, 22, 33));
    EXPECT_TRUE(Is(XYZ(1, 2, 3) - XYZ(10, 20, 30), -9, -18, -27));
    EXPECT_TRUE(Is(XYZ(1, 2, 3) - VECTOR(1, 1, 1), 0, 1, 2));
    EXPECT_TRUE(Is(VECTOR(1, 2, 3) - VECTOR(1, 1, 1), 0, 1, 2));
    EXPECT_TRUE(Is(VECTOR(1, 2, 3) + VECTOR(1, 1, 1), 2, 3, 4));
    EXPECT_TRUE(Is(2.0 * XYZ(1, 2, 3), 2, 4, 6));
    EXPECT_TRUE(Is(XYZ(1, 2, 3) * 2.0, 2, 4, 6));
    EXPECT_TRUE(Is(-1.0 * VECTOR(1, 2, 3), -1, -2, -3));
    EXPECT_TRUE(Is(VECTOR(1, 2, 3) * 0.5, 0.5, 1, 1.5));
    const XY sum = XY(1, 2) + XY(3, 4);
    const XY diff = XY(1, 2) - XY(3, 5);
    const XY scaled = 3.0 * XY(1, 2);
    const XY scaled2 = XY(1, 2) * 3.0;
    EXPECT_EQ(sum.x, 4.0);
    EXPECT_EQ(sum.y, 6.0);
    EXPECT_EQ(diff.y, -3.0);
    EXPECT_EQ(scaled.y, 6.0);
    EXPECT_EQ(scaled2.x, 3.0);
}

TEST(LegacyPointArithmetic, CompoundOperatorsChangeTheObject) {
    XYZ p(1, 2, 3);
    p += XYZ(1, 1, 1);
    p -= VECTOR(0, 0, 4);
    p *= 2.0;
    EXPECT_TRUE(Is(p, 4, 6, 0));
    p -= XYZ(4, 6, 0);
    p += VECTOR(1, 2, 3);
    EXPECT_TRUE(Is(p, 1, 2, 3));
    VECTOR v(1, 2, 3);
    v += VECTOR(1, 1, 1);
    v -= VECTOR(0, 1, 0);
    v *= -1.0;
    EXPECT_TRUE(Is(v, -2, -2, -4));
    XY q(1, 2);
    q += XY(1, 1);
    q -= XY(0, 2);
    q *= 10.0;
    EXPECT_EQ(q.x, 20.0);
    EXPECT_EQ(q.y, 10.0);
}

TEST(LegacyPointArithmetic, OffsetReturnsANewPoint) {
    XYZ p(1, 2, 3);
    EXPECT_TRUE(Is(p.Offset(1, 1, 1), 2, 3, 4));
    EXPECT_TRUE(Is(p.Offset(XYZ(-1, 0, 2)), 0, 2, 5));
    EXPECT_TRUE(Is(p, 1, 2, 3));
}

// Rows 0..2 distinct, fourth column NaN (must not be read), row 3 the
// translation.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kRowMatrix[4][4] = {
    {1, 2, 3, kNaN}, {4, 5, 6, kNaN}, {7, 8, 10, kNaN}, {100, 200, 300, kNaN}};
const double kTranslation[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {10, 20, 30, 1}};

TEST(LegacyPointArithmetic, ProductWithArrayIsRowVectorWithTranslationOnEitherSide) {
    // (1, 2, 3): x' = 1 + 8 + 21 + 100, y' = 2 + 10 + 24 + 200,
    // z' = 3 + 12 + 30 + 300.
    const XYZ p(1, 2, 3);
    const VECTOR v(1, 2, 3);
    EXPECT_TRUE(Is(p * kRowMatrix, 130, 236, 345));
    EXPECT_TRUE(Is(kRowMatrix * p, 130, 236, 345));
    EXPECT_TRUE(Is(v * kRowMatrix, 130, 236, 345)) << "a VECTOR is translated too";
    EXPECT_TRUE(Is(kRowMatrix * v, 130, 236, 345));
    EXPECT_TRUE(Is(p * kTranslation, 11, 22, 33));
    EXPECT_TRUE(Is(kTranslation * v, 11, 22, 33));
}

TEST(LegacyPointArithmetic, ProductWithArraySumsLeftToRight) {
    // x' = ((1e16 + 1) - 1e16) + 1: 1e16 + 1 rounds to 1e16, so only the
    // left-to-right order gives 1 (other orders give 0 or 2).
    const double m[4][4] = {{1e16, 0, 0, 0}, {1, 0, 0, 0}, {-1e16, 0, 0, 0}, {1, 0, 0, 1}};
    EXPECT_EQ((XYZ(1, 1, 1) * m).x, 1.0);
    EXPECT_EQ((m * XYZ(1, 1, 1)).x, 1.0);
    EXPECT_EQ((VECTOR(1, 1, 1) * m).x, 1.0);
    EXPECT_EQ((m * VECTOR(1, 1, 1)).x, 1.0);
}

// ---------------------------------------------------------------------------
// Distances and sameness

TEST(LegacyPointDistance, EuclideanDistance) {
    XYZ p(1, 2, 3);
    EXPECT_EQ(p.GetDistance(XYZ(4, 6, 3)), 5.0);
    XY q(1, 2);
    EXPECT_EQ(q.GetDistance(XY(4, -2)), 5.0);
}

TEST(LegacyPointDistance, NearestOfArrayExaminesEveryElement) {
    XYZ a(10, 0, 0), b(3, 4, 0), c(0, 0, 1), d(0, 0, 2);
    struct Case {
        const char* name;
        std::vector<XYZ*> points;
        double expected;
    };
    const Case cases[] = {
        {"empty", {}, 0.0},
        {"one", {&a}, 10.0},
        {"nearest_last_of_two", {&a, &b}, 5.0},
        {"nearest_in_middle", {&a, &c, &b}, 1.0},
        {"nearest_first", {&c, &a, &d}, 1.0},
        {"nearest_last_of_three", {&a, &b, &c}, 1.0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CTypedPtrArray<CPtrArray, XYZ*> array;
        for (XYZ* q : k.points) {
            array.Add(q);
        }
        XYZ origin;
        EXPECT_EQ(origin.GetDistance(array), k.expected);
        EXPECT_EQ(array.GetSize(), static_cast<INT_PTR>(k.points.size()))
            << "the caller's array is unchanged";
    }
    EXPECT_TRUE(Is(a, 10, 0, 0)) << "the points are only read";
}

TEST(LegacyPointSame, StrictToleranceAtItsBoundary) {
    // Distances along one axis are exact, so a distance equal to the
    // tolerance is not "the same".
    XYZ p(0, 0, 0);
    EXPECT_EQ(p.IsSame(XYZ(0.5, 0, 0), 0.5), 0);
    EXPECT_EQ(p.IsSame(XYZ(0.5, 0, 0), std::nextafter(0.5, 1.0)), 1);
    EXPECT_EQ(p.IsSame(XYZ(0, 0, 1e-6), 1e-6), 0);
    EXPECT_EQ(p.IsSame(XYZ(0, 0, 9e-7), 1e-6), 1);

    XY q(0, 0);
    EXPECT_EQ(q.IsSame(XY(1e-6, 0)), 0);
    EXPECT_EQ(q.IsSame(XY(0, std::nextafter(1e-6, 0.0))), 1);

    XYZW w(1, 2, 3, 4);
    EXPECT_EQ(w.IsSame(XYZW(1, 2, 3 + 5e-7, 4 - 5e-7)), 1);
    EXPECT_EQ(w.IsSame(XYZW(1, 2, 3, 4 + 2e-6)), 0) << "w is compared too";
    EXPECT_EQ(w.IsSame(XYZW(1, 2 + 2e-6, 3, 4)), 0);
    // Both parts are strict: w exactly 1e-6 apart, or x, y, z exactly 1e-6
    // apart, is not the same.
    XYZW w0(1, 2, 3, 0);
    EXPECT_EQ(w0.IsSame(XYZW(1, 2, 3, 1e-6)), 0);
    EXPECT_EQ(w0.IsSame(XYZW(1, 2, 3, std::nextafter(1e-6, 0.0))), 1);
    XYZW origin(0, 0, 0, 4);
    EXPECT_EQ(origin.IsSame(XYZW(0, 0, 1e-6, 4)), 0);
    EXPECT_EQ(origin.IsSame(XYZW(0, 0, std::nextafter(1e-6, 0.0), 4)), 1);
}

// ---------------------------------------------------------------------------
// Segments and collinearity

// A point p, the two points a and b it is tested against, and the answer.
struct ThreePointCase {
    std::string name;
    XYZ p, a, b;
    int expected;
};

// A case prints as its name: gtest would otherwise dump its bytes.
void PrintTo(const ThreePointCase& c, std::ostream* os) {
    *os << c.name;
}

// The cases that lie in the plane z = 0, which the planar tests share.
bool IsPlanar(const ThreePointCase& c) {
    return c.p.z == 0 && c.a.z == 0 && c.b.z == 0;
}

// q without z, through the planar point's assignment from a spatial one.
XY Planar(const XYZ& q) {
    XY r;
    r = q;
    return r;
}

class LegacySegmentTest : public ::testing::TestWithParam<ThreePointCase> {};

TEST_P(LegacySegmentTest, XyzIsOn) {
    const ThreePointCase& c = GetParam();
    XYZ p = c.p, a = c.a, b = c.b;
    EXPECT_EQ(p.IsOn(a, b), c.expected);
    EXPECT_TRUE(Is(a, c.a.x, c.a.y, c.a.z));
    EXPECT_TRUE(Is(b, c.b.x, c.b.y, c.b.z));
}

const ThreePointCase kSegmentCases[] = {
    {"Inside", {1, 0, 0}, {0, 0, 0}, {2, 0, 0}, 1},
    {"BeyondEnd", {3, 0, 0}, {0, 0, 0}, {2, 0, 0}, 0},
    {"TenthMicronBeyondEnd", {2 + 1e-7, 0, 0}, {0, 0, 0}, {2, 0, 0}, 1},
    {"TwoMicronsBeyondEnd", {2 + 2e-6, 0, 0}, {0, 0, 0}, {2, 0, 0}, 0},
    {"AtEndPoint", {0, 0, 0}, {0, 0, 0}, {2, 0, 0}, 1},
    {"ReversedEnds", {1, 1, 0}, {2, 2, 0}, {0, 0, 0}, 1},
    {"OffTheLineInsideTheBox", {1, 0.5, 0}, {0, 0, 0}, {2, 1, 1}, 0},
    {"Diagonal", {1, 1, 1}, {0, 0, 0}, {2, 2, 2}, 1},
    {"OutOfBoxOnZOnly", {1, 0, 1e-5}, {0, 0, 0}, {2, 0, 0}, 0},
    // The box test alone decides these two: the distance sums differ by
    // less than 1e-12. A coordinate exactly 1e-6 outside the span fails the
    // strict test.
    {"MicronOffAxisFailsTheStrictBoxTest", {1, 1e-6, 0}, {0, 0, 0}, {2, 0, 0}, 0},
    {"JustUnderAMicronOffAxisPassesTheBoxTest", {1, 9e-7, 0}, {0, 0, 0}, {2, 0, 0}, 1},
    {"MicronBelowTheSpanFailsTheStrictBoxTest", {1, -1e-6, 0}, {0, 0, 0}, {2, 0, 0}, 0},
    // On the segment that is one point, the box admits a point 5e-7 away and
    // the distance test alone decides: d(p, a) + d(p, b) - d(a, b) is then
    // exactly 2 * 5e-7, which is the double 1e-6, and fails the strict test.
    {"DistanceSumAtTheToleranceFails", {5e-7, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0},
    {"DistanceSumJustUnderTheTolerancePasses",
     {std::nextafter(5e-7, 0.0), 0, 0},
     {0, 0, 0},
     {0, 0, 0},
     1}};

INSTANTIATE_TEST_SUITE_P(Cases, LegacySegmentTest, ::testing::ValuesIn(kSegmentCases),
                         CaseName<ThreePointCase>);

// The planar segment test is the spatial one without z.
TEST(LegacySegment, XyIsOnAgreesWithXyzOnEveryPlanarCase) {
    for (const ThreePointCase& c : kSegmentCases) {
        if (!IsPlanar(c)) {
            continue;
        }
        SCOPED_TRACE(c.name);
        XY p = Planar(c.p), a = Planar(c.a), b = Planar(c.b);
        EXPECT_EQ(p.IsOn(a, b), c.expected);
    }
}

class LegacyConLineTest : public ::testing::TestWithParam<ThreePointCase> {};

TEST_P(LegacyConLineTest, XyzIsConLine) {
    const ThreePointCase& c = GetParam();
    XYZ p = c.p;
    EXPECT_EQ(p.IsConLine(c.a, c.b), c.expected);
}

const ThreePointCase kConLineCases[] = {
    {"AllThreeTheSame", {0, 0, 0}, {5e-7, 0, 0}, {0, 5e-7, 0}, -1},
    {"SameAsAOnly", {0, 0, 0}, {5e-7, 0, 0}, {3, 1, 0}, 1},
    {"BBetweenThisAndA", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}, 1},
    {"ABetweenThisAndB", {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, 1},
    {"ThisBetweenAAndB", {0, 0, 0}, {-1, 0, 0}, {2, 0, 0}, 1},
    {"NotOnALine", {0, 0, 0}, {1, 1, 0}, {2, 0, 0}, 0},
    {"SpatialLine", {1, 1, 1}, {2, 2, 2}, {4, 4, 4}, 1},
    {"SameAsBOnly", {0, 0, 0}, {1, 1, 0}, {0, 0, 0}, 1},
    {"SlightlyOff", {0, 0, 0}, {1, 0.01, 0}, {2, 0, 0}, 0},
    // This point exactly 1e-6 from a is not the same as a; with b on the
    // perpendicular bisector, d(this, b) = d(a, b) exactly, so the second
    // test reads |1e-6 - 0|, which fails strictly.
    {"AMicronFromAAndEquidistantFromB", {0, 0, 0}, {1e-6, 0, 0}, {5e-7, 5, 0}, 0},
    // The same as a, and exactly 1e-6 from b: not the same as b.
    {"SameAsAAndAMicronFromB", {0, 0, 0}, {5e-7, 0, 0}, {1e-6, 0, 0}, 1},
    // b off the line with d(a, b) + d(this, b) - d(this, a) exactly the
    // double 1e-6 (d(this, b) = d(a, b) = 1.4e-6, d(this, a) = 1.8e-6, all
    // computed exactly); the second test reads 1.8e-6. Strict: not on a
    // line. One step of b's y lower, the sum is below 1e-6.
    {"DetourAtTheToleranceIsOff", {0, 0, 0}, {1.8e-6, 0, 0}, {9e-7, 1.0723805294763608e-06, 0}, 0},
    {"DetourJustUnderTheToleranceIsOn",
     {0, 0, 0},
     {1.8e-6, 0, 0},
     {9e-7, 1.0723805294763606e-06, 0},
     1}};

INSTANTIATE_TEST_SUITE_P(Cases, LegacyConLineTest, ::testing::ValuesIn(kConLineCases),
                         CaseName<ThreePointCase>);

// The planar collinearity test is the spatial one without z.
TEST(LegacyConLine, XyIsConLineAgreesWithXyzOnEveryPlanarCase) {
    for (const ThreePointCase& c : kConLineCases) {
        if (!IsPlanar(c)) {
            continue;
        }
        SCOPED_TRACE(c.name);
        XY p = Planar(c.p), a = Planar(c.a), b = Planar(c.b);
        EXPECT_EQ(p.IsConLine(a, b), c.expected);
    }
}

// ---------------------------------------------------------------------------
// Vectors

TEST(LegacyVector, UnitNormalisesOrZeroesBelowTheTolerance) {
    VECTOR v(3, 0, 4);
    EXPECT_EQ(v.Unit(), 1);
    EXPECT_TRUE(Is(v, 0.6, 0, 0.8));
    VECTOR tiny(1e-13, 0, 0);
    EXPECT_EQ(tiny.Unit(), 0);
    EXPECT_TRUE(Is(tiny, 0, 0, 0));
    // The length of a single-axis vector is exact: 1e-12 is long enough,
    // its predecessor is not.
    VECTOR atLimit(0, 1e-12, 0);
    EXPECT_EQ(atLimit.Unit(), 1);
    EXPECT_TRUE(Is(atLimit, 0, 1, 0));
    VECTOR belowLimit(0, 0, -std::nextafter(1e-12, 0.0));
    EXPECT_EQ(belowLimit.Unit(), 0);
    EXPECT_TRUE(Is(belowLimit, 0, 0, 0));
}

TEST(LegacyVector, ProductsAndNegation) {
    VECTOR a(1, 2, 3), b(4, 5, 6);
    EXPECT_EQ(a.Length(), std::sqrt(14.0));
    EXPECT_EQ(a.Iproduct(b), 32.0);
    EXPECT_TRUE(Is(a.Xproduct(b), -3, 6, -3));
    VECTOR x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    EXPECT_EQ(x.HybridProduct(y, z), 1.0);
    EXPECT_EQ(y.HybridProduct(x, z), -1.0);
    VECTOR c(7, 8, 10);
    // (a x b) . c = (-3, 6, -3) . (7, 8, 10) = -21 + 48 - 30.
    EXPECT_EQ(a.HybridProduct(b, c), -3.0);
    EXPECT_TRUE(Is(b, 4, 5, 6));
    EXPECT_TRUE(Is(c, 7, 8, 10));
    EXPECT_TRUE(Is(a.Inverse(), -1, -2, -3));
    EXPECT_TRUE(Is(a, 1, 2, 3));
    a.Reverse();
    EXPECT_TRUE(Is(a, -1, -2, -3));
}

struct DirectionCase {
    std::string name;
    VECTOR a, b;
    int sameDirection;
    int parallel;
};

// A case prints as its name: gtest would otherwise dump its bytes.
void PrintTo(const DirectionCase& c, std::ostream* os) {
    *os << c.name;
}

// y for which the unit copy of (1, y, 0) is exactly 1e-6 from (1, 0, 0):
// sqrt((1/L - 1)^2 + (y/L)^2) with L = sqrt(1 + y^2), each step rounded.
const double kMicronApartY = 1.000000000000375e-06;

class LegacyDirectionTest : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(LegacyDirectionTest, SameDirectionAndParallel) {
    const DirectionCase& c = GetParam();
    VECTOR a = c.a;
    EXPECT_EQ(a.IsSameDirection(c.b), c.sameDirection);
    EXPECT_EQ(a.IsParallel(c.b), c.parallel);
    EXPECT_TRUE(Is(a, c.a.x, c.a.y, c.a.z)) << "the tests work on copies";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LegacyDirectionTest,
    ::testing::Values(
        DirectionCase{"Opposite", {1, 0, 0}, {-2, 0, 0}, 0, 1},
        DirectionCase{"SameWayDifferentLengths", {0, 3, 0}, {0, 0.5, 0}, 1, 1},
        DirectionCase{"BothZero", {0, 0, 0}, {0, 0, 0}, 1, 1},
        DirectionCase{"ZeroAndNonZero", {0, 0, 0}, {1, 0, 0}, 0, 0},
        DirectionCase{"ShorterThanTheUnitToleranceCountsAsZero", {1e-13, 0, 0}, {0, 0, 0}, 1, 1},
        DirectionCase{"Perpendicular", {1, 0, 0}, {0, 1, 0}, 0, 0},
        DirectionCase{"UnitCopiesWithinTolerance", {1, 1e-7, 0}, {1, 0, 0}, 1, 1},
        DirectionCase{"UnitCopiesOutsideTolerance", {1, 1e-5, 0}, {1, 0, 0}, 0, 0},
        // The unit copy of (1, y, 0) for this y lies exactly the double 1e-6
        // from (1, 0, 0): equality of the unit copies is strict, both for
        // the same direction and for the reversed one. The next double
        // below y brings the copies just inside.
        DirectionCase{"UnitCopiesExactlyAMicronApart", {1, kMicronApartY, 0}, {1, 0, 0}, 0, 0},
        DirectionCase{"UnitCopiesJustInsideAMicron",
                      {1, std::nextafter(kMicronApartY, 0.0), 0},
                      {1, 0, 0},
                      1,
                      1},
        DirectionCase{
            "ReversedUnitCopiesExactlyAMicronApart", {1, kMicronApartY, 0}, {-1, 0, 0}, 0, 0},
        DirectionCase{"ReversedUnitCopiesJustInsideAMicron",
                      {1, std::nextafter(kMicronApartY, 0.0), 0},
                      {-1, 0, 0},
                      0,
                      1}),
    CaseName<DirectionCase>);

TEST(LegacyVector, PerpendicularTestsTheRawDotProductStrictly) {
    VECTOR a(1000, 0, 0);
    EXPECT_EQ(a.IsPerpendicular(VECTOR(2e-9, 1, 0)), 0) << "the dot product is 2e-6";
    EXPECT_EQ(a.IsPerpendicular(VECTOR(5e-10, 1, 0)), 1);
    VECTOR unit(1, 0, 0);
    EXPECT_EQ(unit.IsPerpendicular(VECTOR(1e-6, 1, 0)), 0) << "equal to the tolerance";
    EXPECT_EQ(unit.IsPerpendicular(VECTOR(std::nextafter(1e-6, 0.0), 1, 0)), 1);
}

struct AngleCase {
    std::string name;
    VECTOR a, b;
    double expected;
};

// A case prints as its name: gtest would otherwise dump its bytes.
void PrintTo(const AngleCase& c, std::ostream* os) {
    *os << c.name;
}

class LegacyAngleTest : public ::testing::TestWithParam<AngleCase> {};

TEST_P(LegacyAngleTest, AngleToVector) {
    const AngleCase& c = GetParam();
    VECTOR a = c.a;
    EXPECT_NEAR(a.AngleToVector(c.b), c.expected, 2e-15);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LegacyAngleTest,
    ::testing::Values(
        AngleCase{"Perpendicular", {1, 0, 0}, {0, 1, 0}, kPi / 2},
        AngleCase{"SameWay", {1, 0, 0}, {2, 0, 0}, 0.0},
        AngleCase{"Opposite", {1, 0, 0}, {-1, 0, 0}, kPi},
        AngleCase{"ToZero", {1, 0, 0}, {0, 0, 0}, kPi},
        AngleCase{"ZeroToZero", {0, 0, 0}, {0, 0, 0}, 0.0},
        AngleCase{"Acute", {2, 0, 0}, {1, 1, 0}, kPi / 4},
        AngleCase{"Obtuse", {0, 0, 3}, {0, 1, -1}, 3 * kPi / 4},
        AngleCase{"TinyCrossProductOpposite", {1e-4, 0, 0}, {-1e-3, 1e-6, 0}, kPi},
        AngleCase{"TinyCrossProductSameWay", {1e-4, 0, 0}, {1e-3, 1e-10, 0}, 0.0},
        AngleCase{"ShortPerpendicularCollapsesToPi", {1e-4, 0, 0}, {0, 1e-3, 0}, kPi},
        // A cross product exactly 1e-6 long is not near-parallel:
        // the angle is measured, not collapsed to 0 or pi.
        AngleCase{
            "CrossProductAtTheToleranceOpposite", {1, 0, 0}, {-1, 1e-6, 0}, kPi - std::atan(1e-6)},
        AngleCase{"CrossProductAtTheToleranceSameWay", {1, 0, 0}, {1, 1e-6, 0}, std::atan(1e-6)},
        // The frame keeps a small angle that the arc cosine of
        // the cosine (here exactly 1) would lose.
        AngleCase{"SmallAngleKeepsItsPrecision", {100, 0, 0}, {100, 1e-6, 0}, std::atan(1e-8)}),
    CaseName<AngleCase>);

TEST(LegacyVector, AngleAgreesWithTheArcCosineOfTheCosine) {
    // The reference works on the components in long double: acos of the
    // cosine, a different formula from the frame and atan2 the library uses.
    struct Sample {
        long double x, y, z;
    };
    const Sample samples[] = {{1, 2, 3}, {-4, 0.5, 2}, {0.1, -0.2, -0.3}, {7, -7, 1}, {0, 0, -2}};
    for (const Sample& u : samples) {
        for (const Sample& w : samples) {
            const long double cx = u.y * w.z - u.z * w.y, cy = u.z * w.x - u.x * w.z,
                              cz = u.x * w.y - u.y * w.x;
            if (std::sqrt(cx * cx + cy * cy + cz * cz) < 1e-6L) {
                continue; // parallel pairs answer 0 or pi, tested above
            }
            const long double dot = u.x * w.x + u.y * w.y + u.z * w.z;
            const long double lengths = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z) *
                                        std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z);
            const long double expected = std::acos(dot / lengths);
            VECTOR a(static_cast<double>(u.x), static_cast<double>(u.y), static_cast<double>(u.z));
            const VECTOR b(static_cast<double>(w.x), static_cast<double>(w.y),
                           static_cast<double>(w.z));
            EXPECT_NEAR(a.AngleToVector(b), static_cast<double>(expected), 1e-14);
        }
    }
}

TEST(LegacyVector, AnglesToTheAxes) {
    VECTOR v(0, 0, 5);
    EXPECT_NEAR(v.AngleToXAxis(), kPi / 2, 1e-15);
    EXPECT_NEAR(v.AngleToYAxis(), kPi / 2, 1e-15);
    EXPECT_EQ(v.AngleToZAxis(), 0.0);
    VECTOR w(-1, 0, 0);
    EXPECT_NEAR(w.AngleToXAxis(), kPi, 1e-15);
    VECTOR d(1, 1, 0);
    EXPECT_NEAR(d.AngleToYAxis(), kPi / 4, 1e-15);
}

} // namespace
