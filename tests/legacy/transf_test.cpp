// Unit tests of the legacy transform TRANSF and its row proxy Vector4D.
//
// Integer-valued matrices give exact products, so those are compared with
// literal answers. Frames are checked against axes worked out by hand;
// rotations and reflections against independent formulas (Rodrigues'
// rotation, the reflection p - 2 ((p - q) . n) n) within rounding; the
// inverse by the property inverse times original = identity.
#include <korvel/legacy/mathline.h>
#include <korvel/legacy/plane.h>
#include <korvel/legacy/transf.h>

#include "case_name.h"

#include <gtest/gtest.h>

#include "interface/pins.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>

namespace {

// acos(-1) gives the double nearest to pi, which is not pi itself. cos(kPi / 2) is therefore about
// 6.1e-17 instead of 0, and that residue explains why the quarter-turn tests allow small
// tolerances.
const double kPi = std::acos(-1.0);
const double kNaN = std::numeric_limits<double>::quiet_NaN();

::testing::AssertionResult Is(const XYZ& p, double x, double y, double z) {
    // The comparison is exact: a NaN component fails, while 0.0 and -0.0 count as equal. Axes
    // returned as VECTOR are accepted here too, through the XYZ parameter.
    if (p.x == x && p.y == y && p.z == z) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got (" << p.x << ", " << p.y << ", " << p.z
                                         << "), want (" << x << ", " << y << ", " << z << ")";
}

::testing::AssertionResult Near(const XYZ& p, double x, double y, double z, double tol) {
    // The tolerance applies to each component separately and is inclusive; it is not a bound on
    // the distance between the points. A NaN component makes its comparison false, so it is
    // reported as a failure.
    if (std::fabs(p.x - x) <= tol && std::fabs(p.y - y) <= tol && std::fabs(p.z - z) <= tol) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << p.x << ", " << p.y << ", " << p.z << "), want (" << x << ", " << y << ", "
           << z << ") within " << tol;
}

::testing::AssertionResult Near(const XYZ& p, const XYZ& q, double tol) {
    return Near(p, q.x, q.y, q.z, tol);
}

// Every element of t equals m (NaN matching NaN).
::testing::AssertionResult Equals(TRANSF t, const double (&m)[4][4]) {
    // The parameter t is a copy because element access is a non-const member: taking it by value
    // lets callers pass const transforms and temporaries. The scan stops at the first element that
    // differs, so a failure message names one element even if several are wrong.
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const double e = t(i, j);
            if (!(e == m[i][j] || (std::isnan(e) && std::isnan(m[i][j])))) {
                return ::testing::AssertionFailure()
                       << "element (" << i << ", " << j << ") is " << e << ", want " << m[i][j];
            }
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult NearlyEquals(TRANSF a, TRANSF b, double tol) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // The test is the negation of "within tolerance", not "greater than tolerance", so a
            // NaN difference counts as a mismatch. With tol 0.0 it demands equal values.
            if (!(std::fabs(a(i, j) - b(i, j)) <= tol)) {
                return ::testing::AssertionFailure()
                       << "element (" << i << ", " << j << "): " << a(i, j) << " vs " << b(i, j);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Returns a temporary so that a test can write FromRows(m).Inverse() in one expression. The
// parameter is a non-const array because the constructor does not accept a const one.
TRANSF FromRows(double (&m)[4][4]) {
    return TRANSF(m);
}

const double kIdentity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

// ---------------------------------------------------------------------------
// Layout and element access

static_assert(sizeof(TRANSF) == 128, "sixteen doubles");
static_assert(std::is_same<decltype(std::declval<TRANSF&>() = std::declval<const TRANSF&>()),
                           const TRANSF&>::value,
              "assignment returns a const reference");
// The result is a separate value, not a reference to the left operand, so chaining on it does not
// reach the original object. MatrixProductSumsRowTimesColumn checks the matching run-time
// behaviour.
static_assert(
    std::is_same<decltype(std::declval<TRANSF&>() *= std::declval<TRANSF&>()), TRANSF>::value,
    "operator*= returns a new value");

// The exported members to the letter: each cast compiles only when the member
// or function exists with exactly this signature. Every member is non-const,
// the product takes non-const references and Mirror an unsigned int.
using Turn = TRANSF (TRANSF::*)(const double&);
PIN(void (TRANSF::*)(), &TRANSF::Init);
PIN(void (TRANSF::*)(), &TRANSF::Unit);
PIN(void (TRANSF::*)(const XYZ&, const VECTOR&, const VECTOR&), &TRANSF::Set);
PIN(double& (TRANSF::*)(const int&, const int&), &TRANSF::operator());
PIN(Vector4D (TRANSF::*)(const int&), &TRANSF::operator[]);
PIN(XYZ (TRANSF::*)(), &TRANSF::GetOrigin);
PIN(VECTOR (TRANSF::*)(), &TRANSF::GetXAxis);
PIN(VECTOR (TRANSF::*)(), &TRANSF::GetYAxis);
PIN(VECTOR (TRANSF::*)(), &TRANSF::GetZAxis);
PIN(VECTOR (TRANSF::*)(), &TRANSF::GetPAxis);
PIN(TRANSF (TRANSF::*)(const XYZ&), &TRANSF::Move);
PIN(TRANSF (TRANSF::*)(const XYZ&), &TRANSF::AutoMove);
PIN(Turn, &TRANSF::RotateAroundXAxis);
PIN(Turn, &TRANSF::RotateAroundYAxis);
PIN(Turn, &TRANSF::RotateAroundZAxis);
PIN(Turn, &TRANSF::AutoRotateAroundXAxis);
PIN(Turn, &TRANSF::AutoRotateAroundYAxis);
PIN(Turn, &TRANSF::AutoRotateAroundZAxis);
PIN(TRANSF (TRANSF::*)(const double&, const double&, const double&), &TRANSF::Rotate);
PIN(TRANSF (TRANSF::*)(const double&, const double&, const double&), &TRANSF::AutoRotate);
PIN(TRANSF (TRANSF::*)(const MATHLINE&, const double&), &TRANSF::RotateAroundLine);
PIN(TRANSF (TRANSF::*)(unsigned int), &TRANSF::Mirror);
PIN(TRANSF (TRANSF::*)(), &TRANSF::MirrorRelativeToXOYPlane);
PIN(TRANSF (TRANSF::*)(), &TRANSF::MirrorRelativeToYOZPlane);
PIN(TRANSF (TRANSF::*)(), &TRANSF::MirrorRelativeToZOXPlane);
PIN(TRANSF (TRANSF::*)(const PLANE&), &TRANSF::MirrorRelativeToPlane);
PIN(TRANSF (TRANSF::*)(), &TRANSF::Inverse);
PIN(TRANSF (TRANSF::*)(TRANSF&), &TRANSF::operator*=);
PIN(double& (Vector4D::*)(const int&), &Vector4D::operator[]);
// The name operator* is overloaded, so the pointer type selects the overload. Points and vectors
// each have a left-hand and a right-hand form with a const transform; the matrix product alone
// needs two modifiable operands.
PIN(TRANSF (*)(TRANSF&, TRANSF&), &operator*);
PIN(XYZ (*)(const XYZ&, const TRANSF&), &operator*);
PIN(XYZ (*)(const TRANSF&, const XYZ&), &operator*);
PIN(VECTOR (*)(const VECTOR&, const TRANSF&), &operator*);
PIN(VECTOR (*)(const TRANSF&, const VECTOR&), &operator*);
// Matrices handed to the constructor must therefore be declared non-const in the tests, even where
// they are never modified.
static_assert(std::is_constructible<TRANSF, double (&)[4][4]>::value &&
                  !std::is_constructible<TRANSF, const double (&)[4][4]>::value,
              "TRANSF(double m[4][4]) takes a non-const array");

TEST(LegacyTransfLayout, StorageIsAxesThenFourthColumnThenOriginThenLastElement) {
    double m[4][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
    const TRANSF t(m);
    double stored[16];
    std::memcpy(stored, static_cast<const void*>(&t), sizeof stored);
    // Element (i, j) holds 4i + j + 1, so a stored value tells where it came from. The fourth
    // double is 5, which is element (1, 0), and 4, 8, 12 from the fourth column sit at doubles 9
    // to 11. Code that reads a TRANSF as a row-major double[4][4] goes wrong from the fourth
    // double on.
    const double expected[16] = {1, 2, 3, 5, 6, 7, 9, 10, 11, 4, 8, 12, 13, 14, 15, 16};
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(stored[k], expected[k]) << "double " << k;
    }
}

TEST(LegacyTransfAccess, ElementsRowsAndPartsAddressTheMatrix) {
    double m[4][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
    TRANSF t(m);
    for (int i = 0; i < 4; ++i) {
        Vector4D row = t[i];
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(t(i, j), m[i][j]);
            // Comparing addresses, not values, proves that the proxy refers to the transform's own
            // storage. It matters most for j = 3, since the fourth column is not stored next to
            // the rest of its row.
            EXPECT_EQ(&row[j], &t(i, j));
        }
    }
    EXPECT_TRUE(Is(t.GetXAxis(), 1, 2, 3));
    EXPECT_TRUE(Is(t.GetYAxis(), 5, 6, 7));
    EXPECT_TRUE(Is(t.GetZAxis(), 9, 10, 11));
    EXPECT_TRUE(Is(t.GetPAxis(), 4, 8, 12));
    EXPECT_TRUE(Is(t.GetOrigin(), 13, 14, 15));
    // The proxy is a temporary, yet the write lands in the transform: element (2, 3) is the third
    // component of GetPAxis, which changes from 12 to -1 below.
    t[2][3] = -1;
    t(3, 3) = -2;
    EXPECT_TRUE(Is(t.GetPAxis(), 4, 8, -1)) << "a row proxy writes the transform";
    EXPECT_EQ(t[3][3], -2.0);
}

TEST(LegacyTransfAccess, DefaultCopyAndInitAreTheIdentityOrACopy) {
    EXPECT_TRUE(Equals(TRANSF(), kIdentity));
    double m[4][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
    TRANSF t(m);
    TRANSF copy(t);
    EXPECT_TRUE(Equals(copy, m));
    TRANSF assigned;
    // The target starts as the identity, so a match with m can only come from the assignment. The
    // copies are checked before Init resets t.
    assigned = t;
    EXPECT_TRUE(Equals(assigned, m));
    t.Init();
    EXPECT_TRUE(Equals(t, kIdentity));
}

TEST(LegacyTransfSpare, OutOfRangeAccessSharesOneSpareElement) {
    TRANSF t;
    TRANSF other;
    // Each pair has at least one index outside 0 to 3, including one just past the end and
    // negative ones. One bad index is enough to divert the access, even when the other is valid.
    const std::pair<int, int> outOfRange[] = {{4, 0}, {0, -1}, {-1, -1}, {3, 4}, {100, 2}};
    for (const auto& ij : outOfRange) {
        EXPECT_EQ(&t(ij.first, ij.second), &t(4, 0)) << ij.first << ", " << ij.second;
    }
    t(4, 0) = 7.5;
    EXPECT_EQ(other(0, -1), 7.5) << "written through one, read through another";
    // A row index out of range is accepted when the proxy is made; the valid columns 0 and 3 then
    // still lead to the spare element. With a valid row, as in t[1] below, a bad column does the
    // same.
    Vector4D beyond = t[5];
    EXPECT_EQ(&beyond[0], &t(4, 0));
    EXPECT_EQ(&beyond[3], &t(4, 0));
    Vector4D row = t[1];
    EXPECT_EQ(&row[4], &t(4, 0));
    EXPECT_EQ(&row[-1], &t(4, 0));
    EXPECT_TRUE(Equals(t, kIdentity)) << "the transform itself is untouched";
}

TEST(LegacyTransfSpare, EachThreadReadsBackItsOwnOutOfRangeWrite) {
    TRANSF mine;
    // This write happens on the main thread before the workers start. The last check of the test
    // reads it back to show that neither worker replaced the main thread's spare value.
    mine(9, 9) = -3.0;
    std::atomic<int> written{0};
    double readBack[2] = {0, 0};
    auto body = [&](int k) {
        TRANSF t;
        t(-1, 0) = 100.0 + k;
        written.fetch_add(1);
        // Each worker waits until both have written. Without this wait one could write and read
        // back before the other had started, and a spare element shared between threads could go
        // unnoticed.
        while (written.load() < 2) {
            std::this_thread::yield();
        }
        // The value is read through the row proxy with other indices than it was written with,
        // which must still reach the same thread's spare element. Each worker fills its own slot
        // of readBack, and the main thread reads the slots after both joins, so no lock is needed.
        readBack[k] = t[7][0];
    };
    std::thread first(body, 0);
    std::thread second(body, 1);
    first.join();
    second.join();
    EXPECT_EQ(readBack[0], 100.0);
    EXPECT_EQ(readBack[1], 101.0);
    EXPECT_EQ(mine(4, 4), -3.0);
}

// ---------------------------------------------------------------------------
// Frames

TEST(LegacyTransfFrame, ThreeArgumentFrameNormalisesWhileSetDoesNot) {
    const XYZ origin(1, 2, 3);
    // The Y axis is z x x = (0, 0, 2) x (3, 0, 0) = (0, 6, 0). Set keeps the lengths 3, 6 and 2 on
    // the diagonal, while the constructor scales each axis to length 1.
    const VECTOR z(0, 0, 2), x(3, 0, 0);
    TRANSF frame(origin, z, x);
    double normalised[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 2, 3, 1}};
    EXPECT_TRUE(Equals(frame, normalised));
    TRANSF set(frame);
    set(0, 3) = 5;
    // Element (0, 3) was set to 5 beforehand and is expected to be 0 afterwards, so Set must also
    // rewrite the fourth column, not just the axes and the origin.
    set.Set(origin, z, x);
    double raw[4][4] = {{3, 0, 0, 0}, {0, 6, 0, 0}, {0, 0, 2, 0}, {1, 2, 3, 1}};
    EXPECT_TRUE(Equals(set, raw));
}

TEST(LegacyTransfFrame, AxesAreScaledButNeverMadePerpendicular) {
    // The given x leans towards z. Y = (0, 0, 1) x (1, 0, 1) = (0, 1, 0), but X stays at (h, 0,
    // h), whose dot product with Z is h, not 0. Callers who need an orthogonal frame must pass
    // perpendicular axes.
    TRANSF frame(XYZ(0, 0, 0), VECTOR(0, 0, 1), VECTOR(1, 0, 1));
    const double h = std::sqrt(0.5);
    EXPECT_TRUE(Near(frame.GetXAxis(), h, 0, h, 2e-16));
    EXPECT_TRUE(Is(frame.GetYAxis(), 0, 1, 0));
    EXPECT_TRUE(Is(frame.GetZAxis(), 0, 0, 1));
}

TEST(LegacyTransfFrame, OneAxisFrameKeepsTheRoundingOfCosineOfHalfPi) {
    // The X axis is cos(pi/2) G.X + G.Y for the auxiliary frame G, with
    // cos(pi/2) = 6.123233995736766e-17 in double precision: for z along
    // world Z its residue stays in the X axis's z component.
    TRANSF frame(XYZ(0, 0, 0), VECTOR(0, 0, 1));
    // The expected values are what G.X = (0, 0, 1) and G.Y = (0, -1, 0) give. The comparison is
    // exact, so clearing the residue to zero would fail here.
    EXPECT_TRUE(Is(frame.GetXAxis(), 0, -1, 6.123233995736766e-17));
    EXPECT_TRUE(Is(frame.GetYAxis(), 1, 0, 0));
}

TEST(LegacyTransfFrame, DegenerateAxisGivesTheIdentityWithoutTheOrigin) {
    // Here x is parallel to z, so their cross product leaves no Y axis. The result is the whole
    // identity, and the requested origin (4, 5, 6) is dropped with the axes.
    EXPECT_TRUE(Equals(TRANSF(XYZ(4, 5, 6), VECTOR(0, 0, 1), VECTOR(0, 0, -3)), kIdentity));
    EXPECT_TRUE(Equals(TRANSF(XYZ(4, 5, 6), VECTOR(0, 0, 0)), kIdentity));
    // This z is not exactly zero, but a length of 1e-13 is already too short to be normalised and
    // is treated like the zero vector.
    EXPECT_TRUE(Equals(TRANSF(XYZ(4, 5, 6), VECTOR(1e-13, 0, 0)), kIdentity));
}

TEST(LegacyTransfFrame, UnitScalesTheAxesAndResetsTheFourthColumn) {
    // X = (2, 0, 0) and Z = (0, 0, 3) scale to exact unit axes, and Y = (1, 1, 0) becomes (h, h,
    // 0). The origin (1, 2, 3) survives, while the fourth column 4, 5, 6 becomes 0 and the last
    // element goes from 5 to 1.
    double m[4][4] = {{2, 0, 0, 4}, {1, 1, 0, 5}, {0, 0, 3, 6}, {1, 2, 3, 5}};
    TRANSF t(m);
    t.Unit();
    const double h = std::sqrt(0.5);
    EXPECT_TRUE(Near(t.GetYAxis(), h, h, 0, 2e-16)) << "scaled, not made perpendicular to X";
    // The Y axis holds rounded values and has just been checked with a tolerance. Clearing its two
    // nonzero elements lets the rest of the matrix be compared exactly.
    t(1, 0) = 0;
    t(1, 1) = 0;
    double expected[4][4] = {{1, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 1, 0}, {1, 2, 3, 1}};
    EXPECT_TRUE(Equals(t, expected));

    double degenerate[4][4] = {{2, 0, 0, 4}, {0, 0, 0, 5}, {0, 0, 3, 6}, {1, 2, 3, 5}};
    TRANSF d(degenerate);
    d.Unit();
    EXPECT_TRUE(Equals(d, kIdentity)) << "a zero Y axis resets everything, origin included";
}

// The input z may have any nonzero length, whereas x, y and zUnit are expected as unit vectors.
struct OneAxisCase {
    std::string name;
    VECTOR z;
    XYZ x, y, zUnit; // the expected axes, worked out by hand
};

// A case prints as its name: gtest would otherwise dump its bytes.
void PrintTo(const OneAxisCase& c, std::ostream* os) {
    *os << c.name;
}

class LegacyOneAxisFrameTest : public ::testing::TestWithParam<OneAxisCase> {};

TEST_P(LegacyOneAxisFrameTest, XAxisComesFromTheReferenceRule) {
    const OneAxisCase& c = GetParam();
    TRANSF frame(XYZ(1, -2, 3), c.z);
    // The tolerance of 1e-15 absorbs the cos(pi/2) residue as well as the rounding of the
    // irrational components. The origin, the fourth column and the last element are copied or
    // constant, so they are compared exactly below.
    EXPECT_TRUE(Near(frame.GetXAxis(), c.x, 1e-15));
    EXPECT_TRUE(Near(frame.GetYAxis(), c.y, 1e-15));
    EXPECT_TRUE(Near(frame.GetZAxis(), c.zUnit, 1e-15));
    EXPECT_TRUE(Is(frame.GetOrigin(), 1, -2, 3));
    EXPECT_TRUE(Is(frame.GetPAxis(), 0, 0, 0));
    EXPECT_EQ(frame(3, 3), 1.0);
}

// These factors scale integer vectors to unit length: (1, 2, 3) has squared length 14, (-2, 1, 0)
// has 5, and (3, 6, -5) has 9 + 36 + 25 = 70.
const double kR2 = std::sqrt(0.5);
const double kR5 = 1 / std::sqrt(5.0);
const double kR14 = 1 / std::sqrt(14.0);
const double kR70 = 1 / std::sqrt(70.0);

// With u the reference direction, the expected X axis is u x z scaled to length 1, and Y is z x X.
// For WorldX the x component is not near zero but y is, so u = (0, 1, 0) and X = (0, 0, -1). In
// General no component is near zero and u lies along (-2, 1, 0): (-2, 1, 0) x (1, 2, 3) = (3, 6,
// -5).
INSTANTIATE_TEST_SUITE_P(
    Cases, LegacyOneAxisFrameTest,
    ::testing::Values(OneAxisCase{"WorldZ", {0, 0, 1}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                      OneAxisCase{"NegativeWorldZ", {0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
                      OneAxisCase{"WorldX", {1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
                      OneAxisCase{"LongWorldY", {0, 5, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
                      OneAxisCase{"NoX", {0, 1, 1}, {0, -kR2, kR2}, {1, 0, 0}, {0, kR2, kR2}},
                      OneAxisCase{"NoY", {1, 0, 1}, {kR2, 0, -kR2}, {0, 1, 0}, {kR2, 0, kR2}},
                      OneAxisCase{"NoZ", {1, 1, 0}, {-kR2, kR2, 0}, {0, 0, 1}, {kR2, kR2, 0}},
                      OneAxisCase{"General",
                                  {2, 4, 6},
                                  {3 * kR70, 6 * kR70, -5 * kR70},
                                  {-2 * kR5, kR5, 0},
                                  {kR14, 2 * kR14, 3 * kR14}}),
    CaseName<OneAxisCase>);

// The reference direction is the first world axis to which the unit z is
// nearly perpendicular, each test strict: a component of exactly 1e-6 does
// not count as near zero. Each z here is its own unit copy, so the tested
// component is exactly 1e-6; treating it as zero would choose another
// reference and give a far different X axis (noted beside each case).
TEST(LegacyTransfFrame, ReferenceAxisTestsAreStrict) {
    const double c = 0.9999999999995001; // with 1e-6, a unit vector as it is
    const double b = 0.799999999999375;  // with 0.6 and 1e-6, likewise
    struct Case {
        const char* name;
        VECTOR z;
        XYZ x;
    };
    const Case cases[] = {
        {"XComponentAtTheTolerance", {1e-6, 0, c}, {1, 0, -1e-6}},      // not (0, -1, 0)
        {"YComponentAtTheTolerance", {c, 1e-6, 0}, {-1e-6, 1, 0}},      // not (0, 0, -1)
        {"ZComponentAtTheTolerance", {0.6, b, 1e-6}, {6e-7, 8e-7, -1}}, // not (-0.8, 0.6, 0)
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        VECTOR unit = k.z;
        // ASSERT stops the test here on failure: if normalising moved the component off 1e-6, the
        // frame below would no longer test the boundary.
        ASSERT_EQ(unit.Unit(), 1);
        ASSERT_TRUE(Is(unit, k.z.x, k.z.y, k.z.z)) << "z is its own unit copy";
        TRANSF frame(XYZ(0, 0, 0), k.z);
        // The expected axes are rounded by hand, for instance 1 in place of 0.9999999999995, hence
        // the tolerance of 1e-9. Another reference direction would be off by far more than that.
        EXPECT_TRUE(Near(frame.GetXAxis(), k.x, 1e-9));
    }
}

// ---------------------------------------------------------------------------
// Rounding of the composite operations
//
// Golden bits, worked out separately by carrying out each operation's steps
// in double precision in the order written beside it. The only
// transcendental values involved are cos(pi/2) = 6.123233995736766e-17 and
// sin(pi/2) = 1 (lines and normals lie in the YZ plane, so the one-axis
// frames take a world axis as reference). Another grouping of the same
// products, or another order of the same sums, changes some of these bits.

// A frame with inexact elements, so that every product rounds.
TRANSF Inexact() {
    // The upper three rows are perpendicular unit vectors up to rounding: 0.36 and 0.48 and 0.8
    // have squares 0.1296 + 0.2304 + 0.64 = 1. The matrix is thus a rotation followed by a move to
    // (1.5, -2.25, 0.7).
    double m[4][4] = {
        {0.36, 0.48, -0.8, 0}, {-0.8, 0.6, 0, 0}, {0.48, 0.64, 0.6, 0}, {1.5, -2.25, 0.7, 1}};
    return TRANSF(m);
}

TEST(LegacyTransfRounding, RotateAroundLineIsThisTimesTheWholeTurn) {
    // this (((F^-1) Rz(pi/2)) F), F = TRANSF((0.3, -1.2, 2.5), (0, 0.6, 0.8)).
    const double expected[4][4] = {
        {-0x1.ba5e353f7cedap-1, 0x1.3a92a30553260p-4, -0x1.fd8adab9f559ep-2, 0.0},
        {-0x1.eb851eb851eb9p-2, -0x1.b22d0e560418ap-2, 0x1.89374bc6a7efap-1, 0.0},
        {-0x1.374bc6a7ef9dap-3, 0x1.ce075f6fd2201p-1, 0x1.9ce075f6fd225p-2, 0.0},
        {0x1.eb851eb851ec0p-5, -0x1.7b645a1cac085p+0, 0x1.fbe76c8b43920p-4, 1.0},
    };
    const MATHLINE line(XYZ(0.3, -1.2, 2.5), VECTOR(0, 0.6, 0.8));
    EXPECT_TRUE(Equals(Inexact().RotateAroundLine(line, kPi / 2), expected));
}

TEST(LegacyTransfRounding, MirrorRelativeToPlaneMultipliesLeftToRight) {
    // ((this F^-1) diag(1, 1, -1, 1)) F, F = TRANSF((0.3, -1.2, 2.5),
    // (0, 0.8, 0.6)).
    const double expected[4][4] = {
        {0x1.70a3d70a3d70ap-2, 0x1.4467381d7dbf4p-1, -0x1.5e9e1b089a027p-1, 0.0},
        {-0x1.999999999999ap-1, -0x1.5810624dd2f1bp-3, -0x1.26e978d4fdf3ap-1, 0.0},
        {0x1.eb851eb851eb8p-2, -0x1.82a9930be0dedp-1, -0x1.c91d14e3bcd33p-2, 0.0},
        {0x1.8p+0, 0x1.a4dd2f1a9fbe6p-1, 0x1.8083126e978d4p+1, 1.0},
    };
    const PLANE plane(XYZ(0.3, -1.2, 2.5), VECTOR(0, 0.8, 0.6));
    EXPECT_TRUE(Equals(Inexact().MirrorRelativeToPlane(plane), expected));
}

TEST(LegacyTransfRounding, RotateAndAutoRotateTurnOneAxisAtATime) {
    // ((this Rx) Ry) Rz, and Rz (Ry (Rx this)), all by pi/2.
    const double rotated[4][4] = {
        {-0x1.999999999999ap-1, 0x1.eb851eb851eb8p-2, -0x1.70a3d70a3d709p-2, 0.0},
        {0.0, 0x1.3333333333333p-1, 0x1.999999999999ap-1, 0.0},
        {0x1.3333333333333p-1, 0x1.47ae147ae147bp-1, -0x1.eb851eb851eb7p-2, 0.0},
        {0x1.6666666666666p-1, -0x1.2p+1, -0x1.8000000000001p+0, 1.0},
    };
    // Here the turns multiply from the left, so the last row is still the original origin. The
    // upper rows are the original rows 2, negated 1 and 0. Element (1, 2), about 1.2e-16, would be
    // 0 in exact arithmetic and consists of leftover cos(pi/2) terms.
    const double autoRotated[4][4] = {
        {0x1.eb851eb851eb6p-2, 0x1.47ae147ae147bp-1, 0x1.3333333333333p-1, 0.0},
        {0x1.999999999999ap-1, -0x1.3333333333333p-1, 0x1.1a62633145c07p-53, 0.0},
        {0x1.70a3d70a3d70bp-2, 0x1.eb851eb851eb7p-2, -0x1.999999999999ap-1, 0.0},
        {0x1.8p+0, -0x1.2p+1, 0x1.6666666666666p-1, 1.0},
    };
    EXPECT_TRUE(Equals(Inexact().Rotate(kPi / 2, kPi / 2, kPi / 2), rotated));
    EXPECT_TRUE(Equals(Inexact().AutoRotate(kPi / 2, kPi / 2, kPi / 2), autoRotated));
}

TEST(LegacyTransfRounding, AutoMoveIsThePointTimesTheFrame) {
    // x m[0][j] + y m[1][j] + z m[2][j] + m[3][j], the origin added last.
    EXPECT_TRUE(Is(Inexact().AutoMove(XYZ(0.7, -1.3, 2.9)).GetOrigin(), 0x1.0bc6a7ef9db23p+2,
                   -0x1.ad0e560418938p-1, 0x1.e147ae147ae15p+0));
}

TEST(LegacyTransfRounding, OneAxisFrameNormalisesTheGivenZ) {
    // The Z axis and Y = z x u are formed from z as given, then normalised,
    // not from z's unit copy.
    TRANSF frame(XYZ(0, 0, 0), VECTOR(0, 1, 3));
    // On paper X is (0, -3, 1) and Z is (0, 1, 3), both over the square root of 10, so they share
    // the same two magnitudes. Their last bits differ, ending in 911 against 90f for the smaller
    // one, because the two axes go through different roundings.
    EXPECT_TRUE(Is(frame.GetXAxis(), 0, -0x1.e5b9d136c6d97p-1, 0x1.43d1362484911p-2));
    EXPECT_TRUE(Is(frame.GetYAxis(), 1, 0, 0));
    EXPECT_TRUE(Is(frame.GetZAxis(), 0, 0x1.43d136248490fp-2, 0x1.e5b9d136c6d96p-1));
}

// ---------------------------------------------------------------------------
// Products

TEST(LegacyTransfProduct, MatrixProductSumsRowTimesColumn) {
    double a[4][4] = {{1, 2, 0, 3}, {0, 1, 4, 0}, {5, 0, 1, 2}, {1, 1, 1, 1}};
    double b[4][4] = {{2, 0, 1, 0}, {1, 3, 0, 1}, {0, 1, 2, 5}, {4, 0, 0, 1}};
    const double ab[4][4] = {{16, 6, 1, 5}, {1, 7, 8, 21}, {18, 1, 7, 7}, {7, 4, 3, 7}};
    // The operands need names because the matrix product takes non-const references, to which
    // temporaries do not bind. Element (0, 0) of the result is 1*2 + 2*1 + 0*0 + 3*4 = 16.
    TRANSF ta(a), tb(b);
    EXPECT_TRUE(Equals(ta * tb, ab));
    EXPECT_TRUE(Equals(ta *= tb, ab));
    EXPECT_TRUE(Equals(ta, a)) << "operator*= leaves the object unchanged";
}

TEST(LegacyTransfProduct, ProductAppliesTheLeftOperandFirst) {
    // Both fourth columns are 0, 0, 0, 1. The equality of the two groupings below depends on that:
    // a point product returns three components and drops the fourth, so with other fourth columns
    // the intermediate point would lose information.
    double a[4][4] = {{1, 2, 0, 0}, {0, 1, 4, 0}, {5, 0, 1, 0}, {1, 1, 1, 1}};
    double b[4][4] = {{2, 0, 1, 0}, {1, 3, 0, 0}, {0, 1, 2, 0}, {4, 0, 0, 1}};
    TRANSF ta(a), tb(b);
    const XYZ p(1, -2, 3);
    // By hand: p a = (1 + 15 + 1, 2 - 2 + 1, -8 + 3 + 1) = (17, 1, -4), then
    // (17, 1, -4) b = (34 + 1 + 4, 3 - 4, 17 - 8) = (39, -1, 9).
    EXPECT_TRUE(Is(p * (ta * tb), 39, -1, 9));
    EXPECT_TRUE(Is((p * ta) * tb, 39, -1, 9));
}

TEST(LegacyTransfProduct, PointAndVectorProductsOnEitherSide) {
    // m33 is NaN: no product reads it.
    double m[4][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, kNaN}};
    // The transform can be const here because the point and vector operators take it by const
    // reference. As no product reads the last element, there is also no division by a homogeneous
    // coordinate. For the first product, x is 1 - 10 + 27 + 13 = 31.
    const TRANSF t(m);
    EXPECT_TRUE(Is(XYZ(1, -2, 3) * t, 31, 34, 37)) << "row vector, origin added";
    EXPECT_TRUE(Is(t * XYZ(1, -2, 3), 10, 22, 34)) << "column vector, fourth column added";
    EXPECT_TRUE(Is(VECTOR(1, -2, 3) * t, 18, 20, 22)) << "row vector, no translation";
    EXPECT_TRUE(Is(t * VECTOR(1, -2, 3), 6, 14, 22)) << "column vector, no translation";
}

TEST(LegacyTransfProduct, PointTranslationComesFromTheOriginOrTheFourthColumn) {
    // The origin (5, 0, 0) and the fourth column (0, 0, 9) are made different on purpose of
    // telling them apart: a point on the left picks up the 5, a point on the right picks up the 9,
    // and vectors pick up neither.
    double m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 9}, {5, 0, 0, 1}};
    const TRANSF t(m);
    EXPECT_TRUE(Is(XYZ(1, 0, 0) * t, 6, 0, 0));
    EXPECT_TRUE(Is(t * XYZ(1, 0, 0), 1, 0, 9));
    EXPECT_TRUE(Is(VECTOR(1, 0, 0) * t, 1, 0, 0));
    EXPECT_TRUE(Is(t * VECTOR(1, 0, 0), 1, 0, 0));
}

TEST(LegacyTransfProduct, SumsRunLeftToRight) {
    // 1e16 + 1 rounds to 1e16, so ((1e16 + 1) - 1e16) + 1 is 1 only when
    // summed left to right, and (1e16 + 1) - 1e16 is 0.
    double rows[4][4] = {{1e16, 1, -1e16, 1}, {1, 0, 0, 0}, {-1e16, 0, 0, 0}, {1, 0, 0, 1}};
    TRANSF t(rows);
    EXPECT_EQ((XYZ(1, 1, 1) * t).x, 1.0) << "x m00 + y m10 + z m20 + m30";
    EXPECT_EQ((t * XYZ(1, 1, 1)).x, 1.0) << "m00 x + m01 y + m02 z + m03";
    EXPECT_EQ((VECTOR(1, 1, 1) * t).x, 0.0) << "x m00 + y m10 + z m20";
    EXPECT_EQ((t * VECTOR(1, 1, 1)).x, 0.0) << "m00 x + m01 y + m02 z";
    double ones[4][4] = {{1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}};
    // A column of ones turns element (0, 0) of the product into the plain sum of row 0 of t, which
    // extends the order check to the matrix product.
    TRANSF column(ones);
    EXPECT_EQ((t * column)(0, 0), 1.0) << "a00 b00 + a01 b10 + a02 b20 + a03 b30";
}

// ---------------------------------------------------------------------------
// Moves and rotations

TEST(LegacyTransfMove, MoveIsInWorldTermsAndAutoMoveAlongTheFrameAxes) {
    // The frame's X axis is world Y and its Y axis is world -X. AutoMove by (1, 2, 3) gives (5, 0,
    // 0) + (0, 1, 0) + 2 (-1, 0, 0) + 3 (0, 0, 1) = (3, 1, 3), while Move just adds to the origin.
    double m[4][4] = {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {5, 0, 0, 1}};
    TRANSF frame(m);
    EXPECT_TRUE(Is(frame.AutoMove(XYZ(1, 0, 0)).GetOrigin(), 5, 1, 0));
    EXPECT_TRUE(Is(frame.AutoMove(XYZ(1, 2, 3)).GetOrigin(), 3, 1, 3));
    EXPECT_TRUE(Is(frame.Move(XYZ(1, 0, 0)).GetOrigin(), 6, 0, 0));
    EXPECT_TRUE(Equals(frame, m));
    EXPECT_TRUE(Is(frame.Move(XYZ(1, 0, 0)).GetXAxis(), 0, 1, 0));
}

// Holds pointers to the world and own-axis version of one rotation, so that one test body covers
// the three axes. They are called with the .* operator on an object, which needs the extra
// parentheses.
struct AxisRotationCase {
    std::string name;
    TRANSF (TRANSF::*rotate)(const double&);
    TRANSF (TRANSF::*autoRotate)(const double&);
    XYZ from, to; // a quarter turn takes from to to
};

// A case prints as its name: gtest would otherwise dump its bytes.
void PrintTo(const AxisRotationCase& c, std::ostream* os) {
    *os << c.name;
}

class LegacyAxisRotationTest : public ::testing::TestWithParam<AxisRotationCase> {};

TEST_P(LegacyAxisRotationTest, QuarterTurnIsCounterClockwiseAboutThePositiveAxis) {
    const AxisRotationCase& c = GetParam();
    TRANSF identity;
    const TRANSF world = (identity.*c.rotate)(kPi / 2);
    const TRANSF own = (identity.*c.autoRotate)(kPi / 2);
    // Starting from the identity, the world axes and the frame's own axes coincide, so both
    // versions must give the same image. The tolerance of 1e-16 admits the cos(pi/2) residue of
    // 6.1e-17 and little else.
    EXPECT_TRUE(Near(c.from * world, c.to, 1e-16));
    EXPECT_TRUE(Near(c.from * own, c.to, 1e-16));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LegacyAxisRotationTest,
    ::testing::Values(AxisRotationCase{"X", &TRANSF::RotateAroundXAxis,
                                       &TRANSF::AutoRotateAroundXAxis, XYZ(0, 1, 0), XYZ(0, 0, 1)},
                      AxisRotationCase{"Y", &TRANSF::RotateAroundYAxis,
                                       &TRANSF::AutoRotateAroundYAxis, XYZ(0, 0, 1), XYZ(1, 0, 0)},
                      AxisRotationCase{"Z", &TRANSF::RotateAroundZAxis,
                                       &TRANSF::AutoRotateAroundZAxis, XYZ(1, 0, 0), XYZ(0, 1, 0)}),
    CaseName<AxisRotationCase>);

TEST(LegacyTransfRotate, WorldRotationTurnsTheOriginWhileOwnRotationKeepsIt) {
    double m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {5, 0, 0, 1}};
    TRANSF frame(m);
    // The world rotation turns the frame about the world Z axis, so the origin swings from (5, 0,
    // 0) to (0, 5, 0). The own rotation turns the axes in place, and its origin is compared
    // exactly because it must not be touched by any rounding.
    TRANSF world = frame.RotateAroundZAxis(kPi / 2);
    EXPECT_TRUE(Near(world.GetOrigin(), 0, 5, 0, 1e-15));
    TRANSF own = frame.AutoRotateAroundZAxis(kPi / 2);
    EXPECT_TRUE(Is(own.GetOrigin(), 5, 0, 0));
    EXPECT_TRUE(Near(own.GetXAxis(), 0, 1, 0, 1e-16));
    EXPECT_TRUE(Near(own.GetYAxis(), -1, 0, 0, 1e-16));
    EXPECT_TRUE(Equals(frame, m));
}

// The angles a, b and c belong to the X, Y and Z axis in both calls; what differs between Rotate
// and AutoRotate is the order in which the turns reach the point.
struct EulerCase {
    std::string name;
    double a, b, c;
    XYZ p;
    XYZ byRotate;     // p * Rx(a) * Ry(b) * Rz(c)
    XYZ byAutoRotate; // p * Rz(c) * Ry(b) * Rx(a)
};

// A case prints as its name: gtest would otherwise dump its bytes.
void PrintTo(const EulerCase& c, std::ostream* os) {
    *os << c.name;
}

class LegacyEulerTest : public ::testing::TestWithParam<EulerCase> {};

TEST_P(LegacyEulerTest, RotateTurnsXThenYThenZAndAutoRotateTheReverse) {
    const EulerCase& c = GetParam();
    TRANSF identity;
    EXPECT_TRUE(Near(c.p * identity.Rotate(c.a, c.b, c.c), c.byRotate, 1e-15));
    EXPECT_TRUE(Near(c.p * identity.AutoRotate(c.a, c.b, c.c), c.byAutoRotate, 1e-15));
}

// In XThenY, Rotate takes (0, 1, 0) to (0, 0, 1) about X and then to (1, 0, 0) about Y. AutoRotate
// turns about Y first, which leaves the point alone, and then about X to (0, 0, 1). ZOnly has a
// single turn, so both orders agree.
INSTANTIATE_TEST_SUITE_P(Cases, LegacyEulerTest,
                         ::testing::Values(EulerCase{"XThenY", kPi / 2, kPi / 2, 0, XYZ(0, 1, 0),
                                                     XYZ(1, 0, 0), XYZ(0, 0, 1)},
                                           EulerCase{"AllThree", kPi / 2, kPi / 2, kPi / 2,
                                                     XYZ(0, 1, 0), XYZ(0, 1, 0), XYZ(0, -1, 0)},
                                           EulerCase{"ZOnly", 0, 0, kPi / 2, XYZ(1, 0, 0),
                                                     XYZ(0, 1, 0), XYZ(0, 1, 0)}),
                         CaseName<EulerCase>);

// Plain long double vectors for the reference formulas below, so that the
// expected values never go through the library's own vector operations.
struct Ref3 {
    long double x, y, z;
};

Ref3 Minus(const XYZ& p, const XYZ& q) {
    // Casting the first operand makes the whole subtraction run in long double, since the other
    // operand is promoted. Subtracting first and casting afterwards would keep the rounding of
    // double.
    return {static_cast<long double>(p.x) - q.x, static_cast<long double>(p.y) - q.y,
            static_cast<long double>(p.z) - q.z};
}

Ref3 AsRef(const VECTOR& v) {
    return {v.x, v.y, v.z};
}

long double Dot(const Ref3& a, const Ref3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Ref3 Cross(const Ref3& a, const Ref3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

XYZ Plus(const XYZ& q, const Ref3& v) {
    // The sum is formed in long double and rounded to double once, at the very end of a reference
    // formula.
    return XYZ(static_cast<double>(q.x + v.x), static_cast<double>(q.y + v.y),
               static_cast<double>(q.z + v.z));
}

// Rodrigues' rotation of p by angle about the line through q along unit k.
XYZ RotatedAboutLine(const XYZ& p, const XYZ& q, const VECTOR& k, double angle) {
    // The axis is used as given, so k must already have length 1; the caller normalises it. A
    // longer k would scale the terms below and give a wrong reference point.
    const Ref3 axis = AsRef(k);
    const Ref3 v = Minus(p, q);
    const long double c = std::cos(static_cast<long double>(angle));
    const long double s = std::sin(static_cast<long double>(angle));
    const Ref3 kv = Cross(axis, v);
    // This restores the part of v that lies along the axis, which a turn must not change. At angle
    // 0 it vanishes and c * v alone returns p. For a half turn of the origin about the vertical
    // line through (1, 0, 0), v = (-1, 0, 0) becomes (1, 0, 0), and adding q gives (2, 0, 0).
    const long double along = Dot(axis, v) * (1 - c);
    return Plus(q, {c * v.x + s * kv.x + along * axis.x, c * v.y + s * kv.y + along * axis.y,
                    c * v.z + s * kv.z + along * axis.z});
}

double DistanceToLine(const XYZ& p, const XYZ& q, const VECTOR& k) {
    const Ref3 axis = AsRef(k);
    const Ref3 c = Cross(axis, Minus(p, q));
    // The length of k x (p - q) divided by the length of k is the distance, so k may have any
    // nonzero length here, unlike in RotatedAboutLine.
    return static_cast<double>(std::sqrt(Dot(c, c) / Dot(axis, axis)));
}

TEST(LegacyTransfRotateAroundLine, HalfTurnAboutAVerticalLine) {
    TRANSF identity;
    const MATHLINE line(XYZ(1, 0, 0), VECTOR(0, 0, 1));
    EXPECT_TRUE(Near(XYZ(0, 0, 0) * identity.RotateAroundLine(line, kPi), 2, 0, 0, 1e-15));
}

TEST(LegacyTransfRotateAroundLine, AgreesWithRodriguesAndKeepsTheDistanceToTheLine) {
    const XYZ through(1, 2, 3);
    VECTOR direction(1, -1, 2);
    direction.Unit();
    const MATHLINE line(through, direction);
    // A fixed seed gives the engine the same sequence on every run, so a failure can be reproduced
    // with the same build.
    std::mt19937 random(20261226);
    std::uniform_real_distribution<double> coordinate(-10.0, 10.0);
    std::uniform_real_distribution<double> angle(-kPi, kPi);
    TRANSF identity;
    for (int n = 0; n < 50; ++n) {
        const double a = angle(random);
        const TRANSF rotation = identity.RotateAroundLine(line, a);
        // The order in which these three arguments are evaluated is unspecified, so compilers may
        // assign the draws to different coordinates. The checks hold for any point, so this does
        // not matter.
        const XYZ p(coordinate(random), coordinate(random), coordinate(random));
        const XYZ image = p * rotation;
        EXPECT_TRUE(Near(image, RotatedAboutLine(p, through, direction, a), 1e-12));
        // This check does not use Rodrigues' formula, so an error in the reference rotation would
        // not hide here: a turn about the line cannot change a point's distance from it.
        EXPECT_NEAR(DistanceToLine(image, through, direction),
                    DistanceToLine(p, through, direction), 1e-12);
    }
}

TEST(LegacyTransfRotateAroundLine, RotatesTheWholeFrame) {
    const TRANSF frame(XYZ(0, 3, 0), VECTOR(1, 0, 0), VECTOR(0, 1, 0));
    // The rotation is a non-const member, so it is called on a modifiable copy. About world Z, the
    // origin (0, 3, 0) goes to (-3, 0, 0), X from (0, 1, 0) to (-1, 0, 0) and Z from (1, 0, 0) to
    // (0, 1, 0).
    TRANSF moved(frame);
    const MATHLINE zAxis(XYZ(0, 0, 0), VECTOR(0, 0, 1));
    TRANSF turned = moved.RotateAroundLine(zAxis, kPi / 2);
    EXPECT_TRUE(Near(turned.GetOrigin(), -3, 0, 0, 1e-15));
    EXPECT_TRUE(Near(turned.GetXAxis(), -1, 0, 0, 1e-15));
    EXPECT_TRUE(Near(turned.GetZAxis(), 0, 1, 0, 1e-15));
}

// ---------------------------------------------------------------------------
// Mirrors

struct MirrorCase {
    std::string name;
    // The number passed to Mirror, paired with the parameterless member that must give the same
    // result.
    unsigned int plane;
    TRANSF (TRANSF::*named)();
    XYZ image; // of (2, 3, 5)
};

// A case prints as its name: gtest would otherwise dump its bytes.
void PrintTo(const MirrorCase& c, std::ostream* os) {
    *os << c.name;
}

class LegacyMirrorTest : public ::testing::TestWithParam<MirrorCase> {};

TEST_P(LegacyMirrorTest, MirrorByNumberEqualsTheNamedMirror) {
    const MirrorCase& c = GetParam();
    // A turned and shifted frame, so the two ways of mirroring are compared on more than the
    // identity. The tolerance of 0.0 below demands equal elements.
    double m[4][4] = {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {7, 8, 9, 1}};
    TRANSF t(m);
    const TRANSF byNumber = t.Mirror(c.plane);
    EXPECT_TRUE(NearlyEquals(byNumber, (t.*c.named)(), 0.0));
    TRANSF identity;
    EXPECT_TRUE(Is(XYZ(2, 3, 5) * identity.Mirror(c.plane), c.image.x, c.image.y, c.image.z));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LegacyMirrorTest,
    ::testing::Values(MirrorCase{"XOY", 0, &TRANSF::MirrorRelativeToXOYPlane, XYZ(2, 3, -5)},
                      MirrorCase{"YOZ", 1, &TRANSF::MirrorRelativeToYOZPlane, XYZ(-2, 3, 5)},
                      MirrorCase{"ZOX", 2, &TRANSF::MirrorRelativeToZOXPlane, XYZ(2, -3, 5)}),
    CaseName<MirrorCase>);

TEST(LegacyTransfMirror, UnknownPlaneNumberGivesAnUnchangedCopy) {
    // The fourth column and last element are not those of an ordinary frame, so the test also
    // shows that the copy keeps them. 3 is the first number after the three known planes.
    double m[4][4] = {{0, 1, 0, 2}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {7, 8, 9, 3}};
    TRANSF t(m);
    EXPECT_TRUE(Equals(t.Mirror(7), m));
    EXPECT_TRUE(Equals(t.Mirror(3), m));
    // Mirroring twice in one plane only flips signs and flips them back, so the result is exact. A
    // zero that ends up as -0.0 still compares equal.
    EXPECT_TRUE(Equals(t.MirrorRelativeToXOYPlane().MirrorRelativeToXOYPlane(), m));
}

// The reflection of p in the plane through q with unit normal n.
XYZ Reflected(const XYZ& p, const XYZ& q, const VECTOR& n) {
    const Ref3 normal = AsRef(n);
    // The normal must have length 1, because the factor is not divided by its squared length. For
    // p = (2, 3, 5), q = (0, 0, 1) and n = (0, 0, 1) the dot product is 4, the factor is -8, and z
    // becomes 5 - 8 = -3.
    const long double twice = -2 * Dot(normal, Minus(p, q));
    return Plus(p, {twice * normal.x, twice * normal.y, twice * normal.z});
}

TEST(LegacyTransfMirror, MirrorInAHorizontalPlane) {
    TRANSF identity;
    const PLANE plane(XYZ(0, 0, 1), VECTOR(0, 0, 1));
    EXPECT_TRUE(Near(XYZ(2, 3, 5) * identity.MirrorRelativeToPlane(plane), 2, 3, -3, 1e-15));
}

TEST(LegacyTransfMirror, MirrorInAnObliquePlaneReflectsAndTwiceIsTheIdentity) {
    const XYZ through(1, -2, 0.5);
    VECTOR normal(1, 2, 2);
    normal.Unit();
    const PLANE plane(through, normal);
    TRANSF identity;
    const TRANSF mirror = identity.MirrorRelativeToPlane(plane);
    // The last sample is the plane's own point, which must be its own image; the others lie off
    // the plane.
    const XYZ samples[] = {{0, 0, 0}, {3, 1, -4}, {-7, 2, 9}, {1, -2, 0.5}};
    for (const XYZ& p : samples) {
        EXPECT_TRUE(Near(p * mirror, Reflected(p, through, normal), 1e-14));
    }
    double m[4][4] = {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {7, 8, 9, 1}};
    TRANSF frame(m);
    EXPECT_TRUE(NearlyEquals(frame.MirrorRelativeToPlane(plane).MirrorRelativeToPlane(plane), frame,
                             1e-13));
}

// ---------------------------------------------------------------------------
// Inverse

TEST(LegacyTransfInverse, TranslationInvertsExactly) {
    double m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 2, 3, 1}};
    TRANSF t(m);
    const double inverse[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {-1, -2, -3, 1}};
    EXPECT_TRUE(Equals(t.Inverse(), inverse));
    EXPECT_TRUE(Equals(t, m));
}

TEST(LegacyTransfInverse, PermutationNeedsPivotingAndInvertsToItsTranspose) {
    // Element (0, 0) is zero, so elimination cannot start without exchanging rows. The inverse of
    // a permutation matrix is its transpose.
    double m[4][4] = {{0, 0, 0, 1}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    const double transpose[4][4] = {{0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {1, 0, 0, 0}};
    EXPECT_TRUE(Equals(FromRows(m).Inverse(), transpose));
}

TEST(LegacyTransfInverse, SingularMatrixReturnsTheInputUnchanged) {
    double zero[4][4] = {};
    EXPECT_TRUE(Equals(FromRows(zero).Inverse(), zero));
    // Column 2 is zero: no pivot there.
    double rankThree[4][4] = {{1, 2, 0, 0}, {3, 4, 0, 0}, {5, 6, 0, 0}, {7, 8, 0, 1}};
    // Columns 0 and 1 do supply pivots, so elimination is under way when column 2 fails. The
    // result must still be the original matrix, not a partly reduced one. Callers get no separate
    // signal of failure from the return value.
    EXPECT_TRUE(Equals(FromRows(rankThree).Inverse(), rankThree));
}

TEST(LegacyTransfInverse, PivotBelowOneMinusTwelveIsSingularAndAtItIsNot) {
    // The diagonal matrix makes the last element the last pivot, unchanged by the earlier steps. A
    // pivot equal to the limit is accepted, so the test for singularity is a strict "less than".
    double atLimit[4][4] = {{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, 1e-12}};
    TRANSF inverse = FromRows(atLimit).Inverse();
    EXPECT_EQ(inverse(0, 0), 0.5);
    EXPECT_DOUBLE_EQ(inverse(3, 3), 1e12);
    // nextafter gives the largest double below 1e-12, so the two matrices pin the limit to a
    // single step between neighbouring doubles.
    double below[4][4] = {
        {2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {0, 0, 0, std::nextafter(1e-12, 0.0)}};
    EXPECT_TRUE(Equals(FromRows(below).Inverse(), below));
}

TEST(LegacyTransfInverse, EliminationRoundsAsStated) {
    // Rows 0 and 2 tie for the first pivot (0.7 and -0.7): the first one
    // found is kept. Golden bits, worked out separately with the stated
    // steps in double precision: each pivot row divided by its pivot, then
    // swapped up, the rows below cleared, then back substitution from the
    // last column. Taking the later row on a tie, or multiplying by the
    // pivot's reciprocal, changes some of these bits.
    double m[4][4] = {
        {0.7, 0.3, -1.1, 0.2}, {0.1, 1.3, 0.4, -0.6}, {-0.7, 0.9, 0.5, 0.8}, {0.2, -0.4, 1.7, 1.0}};
    const double expected[4][4] = {
        {0x1.60dd38819d669p-1, 0x1.7db0f0705191fp-2, -0x1.13b9a4053b484p-1, 0x1.0883c00bf5378p-1},
        {0x1.13754f5ab99d4p-2, 0x1.e20d4adec4d32p-2, 0x1.4eb6bb372bf61p-2, -0x1.0d0d5f5e9193cp-5},
        {-0x1.3af641edb0832p-2, 0x1.2e2661f5606ffp-2, -0x1.48d7749007429p-3, 0x1.77d1a9c92cde7p-2},
        {0x1.f87912d150f4cp-2, -0x1.8d2c1f11b253cp-2, 0x1.05d87162e488cp-1, 0x1.09d967607d8edp-2},
    };
    EXPECT_TRUE(Equals(FromRows(m).Inverse(), expected));
}

TEST(LegacyTransfInverse, InverseTimesOriginalIsTheIdentityOnRandomMatrices) {
    std::mt19937 random(4242);
    std::uniform_real_distribution<double> element(-1.0, 1.0);
    std::uniform_int_distribution<int> shift(0, 3);
    for (int n = 0; n < 200; ++n) {
        // A well-conditioned matrix (random plus 3 I) with its rows rotated,
        // so the elimination has to pick pivots away from the diagonal.
        double base[4][4];
        for (auto& row : base) {
            for (double& e : row) {
                e = element(random);
            }
        }
        for (int i = 0; i < 4; ++i) {
            // The random elements lie between -1 and 1, so the diagonal ends up between 2 and 4
            // and dominates its surroundings, which keeps the matrix far from singular in
            // practice.
            base[i][i] += 3.0;
        }
        const int s = shift(random);
        double m[4][4];
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                // With s = 1, row 0 of m is base row 1, whose large element stands in column 1.
                // With s = 0 the rows stay in place, so that case is covered as well.
                m[i][j] = base[(i + s) % 4][j];
            }
        }
        TRANSF t(m);
        TRANSF inverse = t.Inverse();
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                // Both inverse * m and m * inverse are checked. The sums run in long double so
                // that the check itself adds little rounding to the error being measured.
                long double left = 0, right = 0;
                for (int k = 0; k < 4; ++k) {
                    left += static_cast<long double>(inverse(i, k)) * m[k][j];
                    right += static_cast<long double>(m[i][k]) * inverse(k, j);
                }
                const double expected = i == j ? 1.0 : 0.0;
                EXPECT_NEAR(static_cast<double>(left), expected, 1e-12) << n << ": " << i << j;
                EXPECT_NEAR(static_cast<double>(right), expected, 1e-12) << n << ": " << i << j;
            }
        }
    }
}

TEST(LegacyTransfInverse, FrameInverseCarriesWorldPointsIntoTheFrame) {
    TRANSF frame(XYZ(1, 2, 3), VECTOR(1, 2, 2));
    const XYZ local(0.5, -1.5, 2.0);
    const XYZ world = local * frame;
    // A row-vector point goes out with the frame and comes back with its inverse. World is the
    // origin plus 0.5 X - 1.5 Y + 2 Z, so the inverse must recover the coefficients 0.5, -1.5 and
    // 2.
    EXPECT_TRUE(Near(world * frame.Inverse(), local, 1e-14));
}

} // namespace
