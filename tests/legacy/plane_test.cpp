// Unit tests of the legacy plane PLANE and the free IsConPlane.
//
// Crafted planes pin the two descriptions (coefficients; through point and
// normal), which of them each query reads, the tolerances with their
// comparison sense and the orientation each constructor gives the normal;
// golden bits pin the rounding of the algorithms' steps.
// Seeded random planes, lines and points are compared with plain vector
// formulas in long double; the products with a transform are checked
// against the transformed points themselves.
#include <korvel/containers.h>
#include <korvel/legacy/mathline.h>
#include <korvel/legacy/plane.h>
#include <korvel/legacy/points.h>
#include <korvel/legacy/transf.h>

#include "case_name.h"
#include "legacy/line_plane_reference.h"

#include <gtest/gtest.h>

#include "interface/pins.h"

#include <cmath>
#include <cstring>
#include <ostream>
#include <type_traits>
#include <vector>

namespace {

using namespace line_plane_reference;

const double kPi = 3.141592653589793;

// The exported interface to the letter: each cast compiles only when the
// member or function exists with exactly this signature (const-ness and
// passing modes included).
PIN(void (PLANE::*)(const XYZ&, const VECTOR&), &PLANE::Set);
PIN(void (PLANE::*)(), &PLANE::SetAnalytical);
PIN(void (PLANE::*)(const double&, const double&, const double&, const double&), &PLANE::Set);
PIN(VECTOR (PLANE::*)(), &PLANE::GetNormal);
PIN(XYZ (PLANE::*)(), &PLANE::GetThroughPoint);
PIN(double (PLANE::*)(const PLANE&), &PLANE::GetAngle);
PIN(double (PLANE::*)(const XYZ&), &PLANE::GetDistance);
PIN(double (PLANE::*)(const PLANE&), &PLANE::GetDistance);
PIN(double (PLANE::*)(const MATHLINE&), &PLANE::GetDistance);
PIN(XYZ (PLANE::*)(const XYZ&), &PLANE::GetProject);
PIN(MATHLINE (PLANE::*)(const MATHLINE&), &PLANE::GetProject);
PIN(PLANE (PLANE::*)(const double&), &PLANE::GetParallelPlane);
PIN(PLANE (PLANE::*)(const XYZ&), &PLANE::GetParallelPlane);
PIN(MATHLINE (PLANE::*)(const XYZ&), &PLANE::GetPerpendicularLine);
PIN(PLANE (PLANE::*)(const MATHLINE&), &PLANE::GetPerpendicularPlane);
PIN(int (PLANE::*)(const MATHLINE&, XYZ&), &PLANE::Intersect);
PIN(int (PLANE::*)(const PLANE&, MATHLINE&), &PLANE::Intersect);
PIN(int (PLANE::*)(const XYZ&), &PLANE::IsOn);
PIN(int (PLANE::*)(const MATHLINE&), &PLANE::IsOn);
PIN(int (PLANE::*)(const PLANE&), &PLANE::IsParallel);
PIN(int (PLANE::*)(const MATHLINE&), &PLANE::IsParallel);
PIN(int (PLANE::*)(const PLANE&), &PLANE::IsPerpendicular);
PIN(int (PLANE::*)(const MATHLINE&), &PLANE::IsPerpendicular);
PIN(int (PLANE::*)(const PLANE&), &PLANE::IsSame);
PIN(const PLANE& (PLANE::*)(const TRANSF&), &PLANE::operator*=);
PIN(PLANE& (PLANE::*)(const PLANE&), &PLANE::operator=);
PIN(PLANE (*)(const PLANE&, const TRANSF&), &operator*);
PIN(PLANE (*)(const TRANSF&, const PLANE&), &operator*);
PIN(int (*)(CTypedPtrArray<CPtrArray, XYZ*>), &IsConPlane);
static_assert(std::is_constructible<PLANE, const XYZ&, const VECTOR&>::value &&
                  std::is_constructible<PLANE, const XYZ&, const XYZ&, const XYZ&>::value &&
                  std::is_constructible<PLANE, const XYZ&, const MATHLINE&>::value &&
                  std::is_constructible<PLANE, const MATHLINE&, const MATHLINE&>::value &&
                  std::is_constructible<PLANE, const double&, const double&, const double&,
                                        const double&>::value,
              "every constructor");

struct Record {
    double a, b, c, d;
    double px, py, pz;
    double nx, ny, nz;
};

Record RecordOf(const PLANE& plane) {
    static_assert(sizeof(Record) == sizeof(PLANE), "ten doubles");
    Record r;
    std::memcpy(&r, &plane, sizeof r);
    return r;
}

/// A plane whose coefficients and point-and-normal say what the caller
/// wants, as when a routine writes the coefficients through a PLANE's address.
PLANE WithRecord(const Record& r) {
    PLANE plane;
    std::memcpy(static_cast<void*>(&plane), &r, sizeof r);
    return plane;
}

::testing::AssertionResult RecordIs(const PLANE& plane, const Record& e, double tol) {
    const Record r = RecordOf(plane);
    const double got[10] = {r.a, r.b, r.c, r.d, r.px, r.py, r.pz, r.nx, r.ny, r.nz};
    const double want[10] = {e.a, e.b, e.c, e.d, e.px, e.py, e.pz, e.nx, e.ny, e.nz};
    for (int i = 0; i < 10; ++i) {
        if (!(std::fabs(got[i] - want[i]) <= tol)) {
            return ::testing::AssertionFailure()
                   << "element " << i << " is " << got[i] << ", expected " << want[i];
        }
    }
    return ::testing::AssertionSuccess();
}

/// Signed distance of p from the plane of a library result, by the textbook
/// formula on its point and normal.
long double RefDistance(PLANE plane, const XYZ& p) {
    return Dot(R(p) - R(plane.GetThroughPoint()), Unit(R(plane.GetNormal())));
}

// ---------------------------------------------------------------------------
// Construction

TEST(Plane, DefaultIsTheXYPlane) {
    EXPECT_TRUE(RecordIs(PLANE(), {0, 0, 1, 0, 0, 0, 0, 0, 0, 1}, 0));
}

struct EquationCase {
    const char* name;
    double a, b, c, d;
    Record expected;
};

void PrintTo(const EquationCase& c, std::ostream* os) {
    *os << c.name;
}

const double kHalfRoot2 = 0.70710678118654752;

// (kMicroTiltX, 0, 1e-6) and (kMicroTiltX, 0, kJustUnderMicro) have length
// exactly 1 in double precision, so normalising them changes no bit and their
// dot product with (0, 0, 1) is exactly their z.
const double kMicroTiltX = 0.9999999999995001;
const double kJustUnderMicro = std::nextafter(1e-6, 0.0);

const EquationCase kEquationCases[] = {
    {"ZEqualsTwo", 0, 0, 2, -4, {0, 0, 1, -2, 0, 0, 2, 0, 0, 1}},
    {"Diagonal", 1, 1, 0, 0, {kHalfRoot2, kHalfRoot2, 0, 0, 0, 0, 0, kHalfRoot2, kHalfRoot2, 0}},
    {"ThroughPointOnY", 0, 3, 4, 10, {0, 0.6, 0.8, 2, 0, -10.0 / 3, 0, 0, 0.6, 0.8}},
    {"NormalDown", 0, 0, -2, 6, {0, 0, -1, 3, 0, 0, 3, 0, 0, -1}},
    // A = 1e-13 is not above 1e-12: the through point goes on the z axis.
    {"TinyXCoefficientSkipped", 1e-13, 0, 1, 5, {1e-13, 0, 1, 5, 0, 0, -5, 1e-13, 0, 1}},
    {"TinyXSmallY", 1e-13, 5e-11, 1, 5, {1e-13, 5e-11, 1, 5, 0, -1e11, 0, 1e-13, 5e-11, 1}},
    {"SmallXCoefficientUsed", 2e-12, 0, 1, 5, {2e-12, 0, 1, 5, -2.5e12, 0, 0, 2e-12, 0, 1}},
    {"NormalOfLengthTwoPicometres", 2e-12, 0, 0, 1, {1, 0, 0, 5e11, -5e11, 0, 0, 1, 0, 0}},
    // |(a, b, c)| is exactly 1, so A = 1e-12, which is not above 1e-12: the
    // through point goes on the z axis.
    {"XCoefficientAtTheThresholdSkipped", 1e-12, 0, 1, 5, {1e-12, 0, 1, 5, 0, 0, -5, 1e-12, 0, 1}},
    // The same for B: 1e-12 is not above 1e-12, so on to C.
    {"YCoefficientAtTheThresholdSkipped", 0, 1e-12, 1, 5, {0, 1e-12, 1, 5, 0, 0, -5, 0, 1e-12, 1}},
    // |(a, b, c)| not above 1e-12: refused, every field zero.
    {"NoNormal", 0, 0, 0, 5, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"NormalOfLengthOnePicometre", 1e-12, 0, 0, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

class PlaneFromEquation : public ::testing::TestWithParam<EquationCase> {};

/// A few ulps of the record's largest element.
double UlpsOf(const Record& r) {
    const double e[10] = {r.a, r.b, r.c, r.d, r.px, r.py, r.pz, r.nx, r.ny, r.nz};
    double largest = 0;
    for (double v : e) {
        largest = std::fmax(largest, std::fabs(v));
    }
    return 1e-15 * largest;
}

TEST_P(PlaneFromEquation, ConstructorGivesTheRecord) {
    const EquationCase& c = GetParam();
    EXPECT_TRUE(RecordIs(PLANE(c.a, c.b, c.c, c.d), c.expected, UlpsOf(c.expected)));
}

TEST_P(PlaneFromEquation, SetGivesTheRecordOrLeavesThePlaneAlone) {
    const EquationCase& c = GetParam();
    PLANE plane(XYZ(1, 2, 3), VECTOR(0, 1, 0));
    const Record before = RecordOf(plane);
    plane.Set(c.a, c.b, c.c, c.d);
    const bool refused = c.expected.nx == 0 && c.expected.ny == 0 && c.expected.nz == 0;
    EXPECT_TRUE(RecordIs(plane, refused ? before : c.expected, UlpsOf(c.expected)));
}

INSTANTIATE_TEST_SUITE_P(Plane, PlaneFromEquation, ::testing::ValuesIn(kEquationCases),
                         CaseName<EquationCase>);

TEST(Plane, PointAndNormalDeriveTheCoefficients) {
    EXPECT_TRUE(RecordIs(PLANE(XYZ(1, 2, 3), VECTOR(0, 0, 5)), {0, 0, 1, -3, 1, 2, 3, 0, 0, 1}, 0));
    EXPECT_TRUE(RecordIs(PLANE(XYZ(1, 2, 3), VECTOR(3, 0, -4)),
                         {0.6, 0, -0.8, 1.8, 1, 2, 3, 0.6, 0, -0.8}, 1e-15));
    // A normal shorter than 1e-12 becomes zero, and so do A, B, C and D.
    EXPECT_TRUE(
        RecordIs(PLANE(XYZ(1, 2, 3), VECTOR(1e-13, 0, 0)), {0, 0, 0, 0, 1, 2, 3, 0, 0, 0}, 0));
    PLANE set;
    set.Set(XYZ(0, 0, -2), VECTOR(0, -2, 0));
    EXPECT_TRUE(RecordIs(set, {0, -1, 0, 0, 0, 0, -2, 0, -1, 0}, 0));
}

TEST(Plane, ThroughThreePoints) {
    PLANE ccw(XYZ(0, 0, 0), XYZ(1, 0, 0), XYZ(0, 1, 0));
    EXPECT_TRUE(RecordIs(ccw, {0, 0, 1, 0, 0, 0, 0, 0, 0, 1}, 0));
    PLANE cw(XYZ(0, 0, 7), XYZ(0, 1, 7), XYZ(1, 0, 7));
    EXPECT_TRUE(RecordIs(cw, {0, 0, -1, 7, 0, 0, 7, 0, 0, -1}, 0));
}

TEST(Plane, ThroughThreeCollinearPointsContainsTheirLine) {
    PLANE plane(XYZ(0, 0, 0), XYZ(1, 0, 0), XYZ(2, 0, 0));
    EXPECT_EQ(1, plane.IsOn(XYZ(-3, 0, 0)));
    EXPECT_EQ(1, plane.IsOn(XYZ(50, 0, 0)));
    EXPECT_EQ(1, plane.IsOn(MATHLINE(XYZ(0, 0, 0), VECTOR(1, 0, 0))));
    EXPECT_NEAR(1.0, static_cast<double>(Norm(R(plane.GetNormal()))), 1e-15);
    // The normal is the line's perpendicular at c: for a line along x the
    // reference axis is y, the frame's Y axis y x x = -z.
    EXPECT_TRUE(Near(plane.GetNormal(), 0, 0, -1, 1e-15));
    EXPECT_TRUE(Near(plane.GetThroughPoint(), 0, 0, 0, 0));
}

TEST(Plane, ThroughAPointAndALine) {
    // Normal = line direction x (the way from the line to the point).
    PLANE plane(XYZ(0, 0, 3), MATHLINE(XYZ(0, 0, 0), VECTOR(1, 0, 0)));
    EXPECT_TRUE(Near(plane.GetThroughPoint(), 0, 0, 3, 0));
    EXPECT_TRUE(Near(plane.GetNormal(), 0, -1, 0, 1e-15));
    EXPECT_EQ(1, plane.IsOn(XYZ(17, 0, -4)));
}

struct TwoLinesCase {
    const char* name;
    MATHLINE l1, l2;
    XYZ through;
    VECTOR normal;
};

void PrintTo(const TwoLinesCase& c, std::ostream* os) {
    *os << c.name;
}

const TwoLinesCase kTwoLinesCases[] = {
    {"Parallel",
     MATHLINE(XYZ(0, 0, 0), VECTOR(1, 0, 0)),
     MATHLINE(XYZ(0, 5, 0), VECTOR(1, 0, 0)),
     {0, 2.5, 0},
     {0, 0, 1}},
    {"MeetingAtTheOrigin",
     MATHLINE(XYZ(0, 0, 0), VECTOR(1, 0, 0)),
     MATHLINE(XYZ(0, 0, 0), VECTOR(0, 1, 0)),
     {0, 0, 0},
     {0, 0, 1}},
    // The other order turns the normal over.
    {"MeetingOtherOrder",
     MATHLINE(XYZ(0, 0, 0), VECTOR(0, 1, 0)),
     MATHLINE(XYZ(0, 0, 0), VECTOR(1, 0, 0)),
     {0, 0, 0},
     {0, 0, -1}},
    {"MeetingAwayFromBothThroughPoints",
     MATHLINE(XYZ(-1, 0, 2), VECTOR(1, 0, 0)),
     MATHLINE(XYZ(3, 4, 2), VECTOR(0, -2, 0)),
     {3, 0, 2},
     {0, 0, -1}},
    // Skew: the plane of the first line and the common perpendicular.
    {"Skew",
     MATHLINE(XYZ(0, 0, 0), VECTOR(1, 0, 0)),
     MATHLINE(XYZ(0, 0, 5), VECTOR(0, 1, 0)),
     {0, 0, 0},
     {0, 1, 0}},
};

class PlaneFromTwoLines : public ::testing::TestWithParam<TwoLinesCase> {};

TEST_P(PlaneFromTwoLines, ThroughPointAndNormal) {
    const TwoLinesCase& c = GetParam();
    PLANE plane(c.l1, c.l2);
    EXPECT_TRUE(Near(plane.GetThroughPoint(), c.through.x, c.through.y, c.through.z, 1e-15));
    EXPECT_TRUE(Near(plane.GetNormal(), c.normal.x, c.normal.y, c.normal.z, 1e-15));
    EXPECT_EQ(1, plane.IsOn(c.l1));
}

INSTANTIATE_TEST_SUITE_P(Plane, PlaneFromTwoLines, ::testing::ValuesIn(kTwoLinesCases),
                         CaseName<TwoLinesCase>);

TEST(Plane, FromTheSameLineTwiceIsAllZero) {
    const MATHLINE x(XYZ(0, 0, 0), VECTOR(1, 0, 0));
    const MATHLINE same(XYZ(7, 0, 0), VECTOR(-1, 0, 0));
    EXPECT_TRUE(RecordIs(PLANE(x, same), {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0));
}

// ---------------------------------------------------------------------------
// Queries on crafted planes

TEST(Plane, DefaultPlanePointQueries) {
    PLANE z0;
    EXPECT_NEAR(-3.0, z0.GetDistance(XYZ(1, 2, -3)), 1e-15);
    EXPECT_NEAR(4.5, z0.GetDistance(XYZ(-7, 0.5, 4.5)), 1e-15);
    EXPECT_TRUE(Near(z0.GetProject(XYZ(1, 2, -3)), 1, 2, 0, 1e-15));
    EXPECT_EQ(1, z0.IsOn(XYZ(1, 2, 5e-7)));
    EXPECT_EQ(0, z0.IsOn(XYZ(1, 2, 1e-6))) << "1e-6 off is not on (strict)";
    MATHLINE up = z0.GetPerpendicularLine(XYZ(4, 5, 6));
    EXPECT_TRUE(Near(up.GetThroughPoint(), 4, 5, 6, 0));
    EXPECT_TRUE(Near(up.GetDirection(), 0, 0, 1, 0));
}

TEST(Plane, DistanceAndProjectionRoundAsTheLocalFrameRounds) {
    // Golden bits of the local-frame computation, worked out separately; the
    // direct (p - o) . n gives -0.833333333333333 and a foot y of
    // 0.22222222222222232.
    PLANE plane(XYZ(1, 2, 3), VECTOR(2, -1, 2));
    const XYZ p(-4, 0.5, 6);
    EXPECT_EQ(-0x1.aaaaaaaaaaaa4p-1, plane.GetDistance(p));
    const XYZ foot = plane.GetProject(p);
    EXPECT_EQ(-0x1.b8e38e38e38e4p+1, foot.x);
    EXPECT_EQ(0x1.c71c71c71c718p-3, foot.y);
    EXPECT_EQ(0x1.a38e38e38e38ep+2, foot.z);
}

// Golden bits of planes in general position, worked out separately from the
// algorithm's steps and checked against exact formulas: the record of
// PLANE(o, n) (Set normalises the normal, then SetAnalytical normalises it
// again), the line where it meets PLANE(o2, n2) (found along the unit
// direction across that line), and the local-frame distance and projection.
struct PlaneGoldenCase {
    const char* name;
    XYZ o;
    VECTOR n;
    XYZ o2;
    VECTOR n2;
    XYZ p;
    Record record;
    XYZ meetingPoint;
    VECTOR meetingDirection;
    double distance;
    XYZ foot;
};

void PrintTo(const PlaneGoldenCase& c, std::ostream* os) {
    *os << c.name;
}

const PlaneGoldenCase kPlaneGoldenCases[] = {
    {"First",
     {2.46, 4.84, 5.9},
     {8.85, 4.8, 8.45},
     {-9.42, -0.69, 8.87},
     {2.98, 8.02, -7.74},
     {-0.62, -5.07, 0.88},
     {0x1.58bc27743c89ep-1, 0x1.75f3267568b85p-2, 0x1.49275b2f582cep-1, -0x1.cde06f7ea7cd8p+2,
      0x1.3ae147ae147aep+1, 0x1.35c28f5c28f5cp+2, 0x1.799999999999ap+2, 0x1.58bc27743c89ep-1,
      0x1.75f3267568b85p-2, 0x1.49275b2f582cep-1},
     {0x1.1c1957bed6430p-3, -0x1.5ca0ee4f9b308p+0, 0x1.7b54c1980e418p+3},
     {-0x1.623edf71c20d6p-1, 0x1.3c4ae29cd82cfp-1, 0x1.7eb0e4c46d60ap-2},
     -0x1.1d70e883ab824p+3,
     {0x1.58b36ede9bf6ep+2, -0x1.d002457244ce8p+0, 0x1.a753e835aee44p+2}},
    {"Second",
     {9.65, 7.45, -4.21},
     {9.23, 0.78, 3.56},
     {-5.9, 8.82, 3.81},
     {9.33, 7.87, -4.02},
     {-2.78, -6.68, -7.09},
     {0x1.dc38ac41e39dep-1, 0x1.41f3d5cecc5c5p-4, 0x1.6f5b2530e29ddp-2, -0x1.01a11f1aa4ebfp+3,
      0x1.34ccccccccccdp+3, 0x1.dcccccccccccdp+2, -0x1.0d70a3d70a3d7p+2, 0x1.dc38ac41e39dep-1,
      0x1.41f3d5cecc5c5p-4, 0x1.6f5b2530e29ddp-2},
     {0x1.9907a762fa51ep+2, -0x1.0e6b243b7e73dp+2, 0x1.b309112e541c9p+2},
     {-0x1.3c0dcc6928ddep-2, 0x1.64b47c8d4bfaep-1, 0x1.4b8fbc708e65dp-1},
     -0x1.b6912afdf4b44p+3,
     {0x1.3ef5bed6a5f55p+3, -0x1.66936698a818bp+2, -0x1.162edcc53d2dcp+1}},
};

class PlaneGolden : public ::testing::TestWithParam<PlaneGoldenCase> {};

TEST_P(PlaneGolden, QueriesGiveTheAlgorithmsBits) {
    const PlaneGoldenCase& c = GetParam();
    PLANE plane(c.o, c.n);
    EXPECT_TRUE(RecordIs(plane, c.record, 0));
    MATHLINE meeting;
    ASSERT_EQ(1, plane.Intersect(PLANE(c.o2, c.n2), meeting));
    EXPECT_TRUE(
        Near(meeting.GetThroughPoint(), c.meetingPoint.x, c.meetingPoint.y, c.meetingPoint.z, 0));
    EXPECT_TRUE(Near(meeting.GetDirection(), c.meetingDirection.x, c.meetingDirection.y,
                     c.meetingDirection.z, 0));
    EXPECT_EQ(c.distance, plane.GetDistance(c.p));
    EXPECT_TRUE(Near(plane.GetProject(c.p), c.foot.x, c.foot.y, c.foot.z, 0));
}

INSTANTIATE_TEST_SUITE_P(Plane, PlaneGolden, ::testing::ValuesIn(kPlaneGoldenCases),
                         CaseName<PlaneGoldenCase>);

TEST(Plane, QueriesReadTheDescriptionTheyAreDefinedOn) {
    // Coefficients of z = 0, through point and normal of x = 0.
    PLANE mixed = WithRecord({0, 0, 1, 0, 0, 0, 5, 1, 0, 0});
    EXPECT_EQ(1, mixed.IsOn(XYZ(3, 4, 0)));
    EXPECT_EQ(0, mixed.IsOn(XYZ(0, 4, 7)));
    EXPECT_EQ(1, mixed.IsOn(MATHLINE(XYZ(3, 4, 0), VECTOR(1, 1, 0))));
    XYZ hit;
    ASSERT_EQ(1, mixed.Intersect(MATHLINE(XYZ(1, 1, 1), VECTOR(0, 0, 1)), hit));
    EXPECT_TRUE(Near(hit, 1, 1, 0, 1e-15));
    EXPECT_NEAR(3.0, mixed.GetDistance(XYZ(3, 4, 0)), 1e-15);
    EXPECT_TRUE(Near(mixed.GetProject(XYZ(3, 4, 0)), 0, 4, 0, 1e-14));
    EXPECT_EQ(1, mixed.IsParallel(PLANE(XYZ(9, 9, 9), VECTOR(-1, 0, 0))));
    // IsSame reads this plane's coefficients for the other's through point,
    // and the normals for parallelism.
    EXPECT_EQ(1, mixed.IsSame(PLANE(XYZ(3, 4, 0), VECTOR(1, 0, 0))));
    EXPECT_EQ(0, mixed.IsSame(PLANE(XYZ(0, 4, 7), VECTOR(-1, 0, 0))));
    // The line tests read the normal.
    EXPECT_EQ(1, mixed.IsParallel(MATHLINE(XYZ(1, 1, 1), VECTOR(0, 0, 1))));
    EXPECT_EQ(1, mixed.IsPerpendicular(MATHLINE(XYZ(1, 1, 1), VECTOR(2, 0, 0))));

    // SetAnalytical brings the coefficients to the point and normal.
    mixed.SetAnalytical();
    EXPECT_TRUE(RecordIs(mixed, {1, 0, 0, 0, 0, 0, 5, 1, 0, 0}, 0));
    EXPECT_EQ(1, mixed.IsOn(XYZ(0, 4, 7)));
}

TEST(Plane, SetAnalyticalNormalisesTheNormal) {
    PLANE plane = WithRecord({0, 0, 0, 0, 1, 2, 3, 0, 3, 4});
    plane.SetAnalytical();
    EXPECT_TRUE(RecordIs(plane, {0, 0.6, 0.8, -3.6, 1, 2, 3, 0, 0.6, 0.8}, 1e-15));
}

TEST(Plane, IntersectWithALine) {
    PLANE z0;
    XYZ out(9, 9, 9);
    EXPECT_EQ(1, z0.Intersect(MATHLINE(XYZ(0, 0, 5), VECTOR(0, 0, -1)), out));
    EXPECT_TRUE(Near(out, 0, 0, 0, 0));
    out = XYZ(9, 9, 9);
    EXPECT_EQ(0, z0.Intersect(MATHLINE(XYZ(0, 0, 5), VECTOR(1, 0, 0)), out));
    EXPECT_TRUE(Near(out, 9, 9, 9, 0));
    // |s| = 5e-7 < 1e-6: parallel; 2e-6: a point far away.
    EXPECT_EQ(0, z0.Intersect(MATHLINE(XYZ(0, 0, 5), VECTOR(1, 0, 5e-7)), out));
    EXPECT_TRUE(Near(out, 9, 9, 9, 0));
    EXPECT_EQ(1, z0.Intersect(MATHLINE(XYZ(0, 0, 5), VECTOR(1, 0, 2e-6)), out));
    EXPECT_NEAR(-2.5e6, out.x, 1e-3);
    // |s| exactly 1e-6 is not below the tolerance (strict): a point 5e6 away.
    const MATHLINE tilted(XYZ(0, 0, 5), VECTOR(kMicroTiltX, 0, 1e-6));
    ASSERT_EQ(1e-6, MATHLINE(tilted).GetDirection().z) << "normalising kept z";
    ASSERT_EQ(1, z0.Intersect(tilted, out));
    EXPECT_NEAR(-5e6, out.x, 1e-3);
    EXPECT_NEAR(0.0, out.z, 1e-9);
    out = XYZ(9, 9, 9);
    EXPECT_EQ(0,
              z0.Intersect(MATHLINE(XYZ(0, 0, 5), VECTOR(kMicroTiltX, 0, kJustUnderMicro)), out));
    EXPECT_TRUE(Near(out, 9, 9, 9, 0));

    PLANE z2(0, 0, 2, -4);
    ASSERT_EQ(1, z2.Intersect(MATHLINE(XYZ(1, 1, 0), VECTOR(1, 0, 1)), out));
    EXPECT_TRUE(Near(out, 3, 1, 2, 1e-14));
}

TEST(Plane, IntersectWithAPlane) {
    PLANE z0;
    MATHLINE out(XYZ(9, 9, 9), VECTOR(1, 0, 0));
    ASSERT_EQ(1, z0.Intersect(PLANE(1, 0, 0, 0), out));
    EXPECT_TRUE(Near(out.GetThroughPoint(), 0, 0, 0, 0));
    EXPECT_TRUE(Near(out.GetDirection(), 0, 1, 0, 0));

    // x + z = 2: the line along y through (2, 0, 0).
    ASSERT_EQ(1, z0.Intersect(PLANE(1, 0, 1, -2), out));
    EXPECT_TRUE(Near(out.GetThroughPoint(), 2, 0, 0, 1e-15));
    EXPECT_TRUE(Near(out.GetDirection(), 0, 1, 0, 1e-15));

    MATHLINE kept(XYZ(9, 9, 9), VECTOR(1, 0, 0));
    EXPECT_EQ(0, z0.Intersect(PLANE(XYZ(0, 0, 4), VECTOR(0, 0, -2)), kept));
    EXPECT_TRUE(Near(kept.GetThroughPoint(), 9, 9, 9, 0));
    EXPECT_TRUE(Near(kept.GetDirection(), 1, 0, 0, 0));
}

TEST(Plane, DistancesBetweenParallelObjectsOnly) {
    PLANE z0;
    EXPECT_NEAR(4.0, z0.GetDistance(PLANE(0, 0, 1, -4)), 1e-15);
    EXPECT_NEAR(4.0, z0.GetDistance(PLANE(XYZ(1, 1, 4), VECTOR(0, 0, -1))), 1e-15);
    EXPECT_EQ(0.0, z0.GetDistance(PLANE(1, 0, 1, -4)));
    EXPECT_NEAR(-2.0, z0.GetDistance(MATHLINE(XYZ(3, 3, -2), VECTOR(1, 1, 0))), 1e-15);
    EXPECT_EQ(0.0, z0.GetDistance(MATHLINE(XYZ(3, 3, -2), VECTOR(1, 1, 1))));
}

TEST(Plane, AngleBetweenNormals) {
    PLANE z0;
    EXPECT_NEAR(kPi / 4, z0.GetAngle(PLANE(XYZ(0, 0, 0), VECTOR(0, 1, 1))), 1e-15);
    EXPECT_NEAR(kPi, z0.GetAngle(PLANE(XYZ(0, 0, 0), VECTOR(0, 0, -1))), 1e-15);
    EXPECT_EQ(0.0, z0.GetAngle(PLANE(XYZ(0, 0, 3), VECTOR(0, 0, 3))));
}

struct PlaneTestCase {
    const char* name;
    VECTOR v;
    int parallelToPlane, perpendicularToPlane;
    int parallelToLine, perpendicularToLine;
};

void PrintTo(const PlaneTestCase& c, std::ostream* os) {
    *os << c.name;
}

// v is the other plane's normal and the line's direction; this plane z = 0.
const PlaneTestCase kPlaneTestCases[] = {
    {"AlongTheNormal", {0, 0, 1}, 1, 0, 0, 1},
    {"AgainstTheNormal", {0, 0, -3}, 1, 0, 0, 1},
    {"HalfMicroradianFromTheNormal", {5e-7, 0, 1}, 1, 0, 0, 1},
    {"TwoMicroradiansFromTheNormal", {2e-6, 0, 1}, 0, 0, 0, 0},
    {"InThePlane", {1, 0, 0}, 0, 1, 1, 0},
    {"HalfMicroradianOutOfThePlane", {1, 0, 5e-7}, 0, 1, 1, 0},
    {"TwoMicroradiansOutOfThePlane", {1, 0, 2e-6}, 0, 0, 0, 0},
    {"Oblique", {1, 0, 1}, 0, 0, 0, 0},
    // Unit length exactly (see kMicroTiltX): a dot product with the normal
    // of exactly 1e-6 is neither parallel nor perpendicular (strict), one
    // just below it is.
    {"ExactlyOneMicroOutOfThePlane", {kMicroTiltX, 0, 1e-6}, 0, 0, 0, 0},
    {"JustUnderOneMicroOutOfThePlane", {kMicroTiltX, 0, kJustUnderMicro}, 0, 1, 1, 0},
};

class PlaneDirectionTests : public ::testing::TestWithParam<PlaneTestCase> {};

TEST_P(PlaneDirectionTests, ParallelAndPerpendicularWithinAMicro) {
    const PlaneTestCase& c = GetParam();
    PLANE z0;
    const PLANE other(XYZ(3, -1, 2), c.v);
    const MATHLINE line(XYZ(3, -1, 2), c.v);
    if (c.v.x == kMicroTiltX) {
        ASSERT_EQ(c.v.z, PLANE(other).GetNormal().z) << "normalising kept z";
        ASSERT_EQ(c.v.z, MATHLINE(line).GetDirection().z) << "normalising kept z";
    }
    EXPECT_EQ(c.parallelToPlane, z0.IsParallel(other));
    EXPECT_EQ(c.perpendicularToPlane, z0.IsPerpendicular(other));
    EXPECT_EQ(c.parallelToLine, z0.IsParallel(line));
    EXPECT_EQ(c.perpendicularToLine, z0.IsPerpendicular(line));
}

INSTANTIATE_TEST_SUITE_P(Plane, PlaneDirectionTests, ::testing::ValuesIn(kPlaneTestCases),
                         CaseName<PlaneTestCase>);

TEST(Plane, SamePlaneAndLinesOnIt) {
    PLANE z0;
    EXPECT_EQ(1, z0.IsSame(PLANE(XYZ(3, 4, 0), VECTOR(0, 0, -1))));
    EXPECT_EQ(1, z0.IsSame(PLANE(XYZ(3, 4, 5e-7), VECTOR(0, 0, 1))));
    EXPECT_EQ(0, z0.IsSame(PLANE(XYZ(3, 4, 2e-6), VECTOR(0, 0, 1))));
    EXPECT_EQ(0, z0.IsSame(PLANE(XYZ(0, 0, 0), VECTOR(0, 1, 1))));

    EXPECT_EQ(1, z0.IsOn(MATHLINE(XYZ(0, 0, 0), VECTOR(1, 0, 0))));
    EXPECT_EQ(1, z0.IsOn(MATHLINE(XYZ(0, 0, 5e-7), VECTOR(0, 1, 0))));
    EXPECT_EQ(0, z0.IsOn(MATHLINE(XYZ(0, 0, 0), VECTOR(1, 0, 2e-6))));
    EXPECT_EQ(0, z0.IsOn(MATHLINE(XYZ(0, 0, 1), VECTOR(1, 0, 0))));
}

TEST(Plane, DerivedPlanesAndLines) {
    PLANE z0;
    PLANE lifted = z0.GetParallelPlane(2.5);
    EXPECT_TRUE(RecordIs(lifted, {0, 0, 1, -2.5, 0, 0, 2.5, 0, 0, 1}, 0));
    PLANE through = z0.GetParallelPlane(XYZ(1, 2, 3));
    EXPECT_TRUE(RecordIs(through, {0, 0, 1, -3, 1, 2, 3, 0, 0, 1}, 0));

    MATHLINE oblique = z0.GetProject(MATHLINE(XYZ(1, 2, 3), VECTOR(1, 0, 1)));
    EXPECT_TRUE(Near(oblique.GetThroughPoint(), 1, 2, 0, 1e-15));
    EXPECT_TRUE(Near(oblique.GetDirection(), 1, 0, 0, 1e-15));
    MATHLINE vertical = z0.GetProject(MATHLINE(XYZ(1, 2, 3), VECTOR(0, 0, 1)));
    EXPECT_TRUE(Near(vertical.GetThroughPoint(), 1, 2, 0, 1e-15));
    EXPECT_TRUE(Near(vertical.GetDirection(), 0, 0, 0, 0)) << "a perpendicular line projects to "
                                                              "a point";
}

TEST(Plane, ParallelPlaneStepsAlongTheUnitNormal) {
    // A record whose normal is not of unit length: the step is dist along
    // the normalised normal.
    PLANE plane = WithRecord({0, 0, 1, 0, 1, 2, 3, 0, 0, 2});
    EXPECT_TRUE(RecordIs(plane.GetParallelPlane(2.5), {0, 0, 1, -5.5, 1, 2, 5.5, 0, 0, 1}, 0));
}

TEST(Plane, PerpendicularPlaneThroughALine) {
    PLANE z0;
    // In the plane: through the line and the point 10 above its through point.
    PLANE inPlane = z0.GetPerpendicularPlane(MATHLINE(XYZ(0, 0, 0), VECTOR(1, 0, 0)));
    EXPECT_TRUE(Near(inPlane.GetThroughPoint(), 0, 0, 10, 0));
    EXPECT_TRUE(Near(inPlane.GetNormal(), 0, -1, 0, 1e-15));
    // Perpendicular to the plane: turned by the line's own reference axis.
    PLANE upright = z0.GetPerpendicularPlane(MATHLINE(XYZ(1, 2, 0), VECTOR(0, 0, 1)));
    EXPECT_TRUE(Near(upright.GetThroughPoint(), 1, 2, 0, 0));
    EXPECT_TRUE(Near(upright.GetNormal(), 1, 0, 0, 1e-15));
    // Otherwise normal x direction.
    PLANE slanted = z0.GetPerpendicularPlane(MATHLINE(XYZ(0, 0, 1), VECTOR(1, 0, 1)));
    EXPECT_TRUE(Near(slanted.GetThroughPoint(), 0, 0, 1, 0));
    EXPECT_TRUE(Near(slanted.GetNormal(), 0, 1, 0, 1e-15));
}

// ---------------------------------------------------------------------------
// Seeded random planes against vector formulas

TEST(Plane, RandomPointAndLineQueriesAgreeWithVectorFormulas) {
    const unsigned seed = 6601u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Draw draw(seed);
    int intersections = 0;
    for (int i = 0; i < 1000; ++i) {
        const XYZ o = draw.Point(), p = draw.Point(), a = draw.Point();
        const VECTOR n = draw.Direction(), d = draw.Direction();
        PLANE plane(o, n);
        const Ref u = Unit(R(n));
        const long double dist = Dot(R(p) - R(o), u);
        ASSERT_NEAR(static_cast<double>(dist), plane.GetDistance(p), 1e-9) << "case " << i;
        ASSERT_LE(Gap(plane.GetProject(p), R(p) - dist * u), 1e-9) << "case " << i;

        MATHLINE line(a, d);
        const Ref ra = R(a), rd = R(d);
        MATHLINE projected = plane.GetProject(line);
        const long double distA = Dot(ra - R(o), u);
        ASSERT_LE(Gap(projected.GetThroughPoint(), ra - distA * u), 1e-9) << "case " << i;
        const Ref inPlane = rd - Dot(rd, u) * u;
        if (Norm(inPlane) > 0.05 * Norm(rd)) {
            ASSERT_LE(Gap(projected.GetDirection(), Unit(inPlane)), 1e-9) << "case " << i;
        }

        if (std::fabs(Dot(Unit(rd), u)) < 0.05) {
            continue;
        }
        ++intersections;
        XYZ hit;
        ASSERT_EQ(1, plane.Intersect(line, hit));
        const Ref expected = ra + (Dot(R(o) - ra, u) / Dot(rd, u)) * rd;
        ASSERT_LE(Gap(hit, expected), 1e-9) << "case " << i;
    }
    EXPECT_GT(intersections, 800);
}

TEST(Plane, RandomPlanePairsMeetOnTheirCommonLine) {
    const unsigned seed = 6602u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Draw draw(seed);
    for (int i = 0; i < 1000; ++i) {
        const XYZ o1 = draw.Point(), o2 = draw.Point();
        const VECTOR n1 = draw.Direction(), n2 = draw.Direction();
        const Ref u1 = Unit(R(n1)), u2 = Unit(R(n2));
        const Ref along = Cross(u1, u2);
        if (Norm(along) < 0.05) {
            continue;
        }
        PLANE p1(o1, n1);
        const PLANE p2(o2, n2);
        ASSERT_NEAR(static_cast<double>(std::atan2(Norm(along), Dot(u1, u2))), p1.GetAngle(p2),
                    1e-9);
        MATHLINE common;
        ASSERT_EQ(1, p1.Intersect(p2, common));
        ASSERT_LE(Gap(common.GetDirection(), Unit(along)), 1e-9) << "case " << i;
        for (double t : {0.0, 3.0, -7.0}) {
            const Ref q = R(common.GetThroughPoint()) + t * R(common.GetDirection());
            ASSERT_NEAR(0.0, static_cast<double>(Dot(q - R(o1), u1)), 1e-8) << "case " << i;
            ASSERT_NEAR(0.0, static_cast<double>(Dot(q - R(o2), u2)), 1e-8) << "case " << i;
        }
    }
}

TEST(Plane, RandomConstructionsContainWhatTheyAreBuiltFrom) {
    const unsigned seed = 6603u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Draw draw(seed);
    for (int i = 0; i < 500; ++i) {
        const XYZ a = draw.Point(), b = draw.Point(), c = draw.Point();
        const Ref ra = R(a), rb = R(b), rc = R(c);
        const Ref n = Cross(rb - ra, rc - ra);
        if (Norm(n) < 1) {
            continue;
        }
        // Three points: normal along (b - a) x (c - a).
        PLANE three(a, b, c);
        ASSERT_LE(Gap(three.GetNormal(), Unit(n)), 1e-9) << "case " << i;
        for (const XYZ& q : {a, b, c}) {
            ASSERT_NEAR(0.0, static_cast<double>(RefDistance(three, q)), 1e-9) << "case " << i;
            ASSERT_EQ(1, three.IsOn(q));
        }

        // A point and a line: normal = direction x (the way from the line to
        // the point).
        const VECTOR d = draw.Direction();
        const MATHLINE line(a, d);
        const XYZ along(a.x + 3 * d.x, a.y + 3 * d.y, a.z + 3 * d.z);
        const Ref rd = R(d);
        const Ref foot = ra + (Dot(rc - ra, rd) / Dot(rd, rd)) * rd;
        if (Norm(rc - foot) < 0.1) {
            continue; // the way from the line to c is ill-conditioned
        }
        PLANE pointLine(c, line);
        ASSERT_LE(Gap(pointLine.GetNormal(), Unit(Cross(rd, rc - foot))), 1e-9) << "case " << i;
        for (const XYZ& q : {a, along, c}) {
            ASSERT_NEAR(0.0, static_cast<double>(RefDistance(pointLine, q)), 1e-9);
        }

        // Perpendicular to the plane of the three points, through the line.
        PLANE upright = three.GetPerpendicularPlane(line);
        ASSERT_NEAR(0.0, static_cast<double>(Dot(R(upright.GetNormal()), Unit(n))), 1e-9);
        for (const XYZ& q : {a, along}) {
            ASSERT_NEAR(0.0, static_cast<double>(RefDistance(upright, q)), 1e-9) << "case " << i;
        }
    }
}

TEST(Plane, RandomTwoLinePlanes) {
    const unsigned seed = 6604u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Draw draw(seed);
    for (int i = 0; i < 500; ++i) {
        const XYZ a1 = draw.Point(), a2 = draw.Point();
        const VECTOR d1 = draw.Direction(), d2 = draw.Direction();
        const Ref r1 = R(a1), u1 = R(d1), u2 = R(d2);
        const Ref n = Cross(u1, u2);
        if (Norm(n) / (Norm(u1) * Norm(u2)) < 0.05) {
            continue;
        }
        const MATHLINE l1(a1, d1);
        const XYZ on1(a1.x + 2 * d1.x, a1.y + 2 * d1.y, a1.z + 2 * d1.z);

        // Skew: contains l1 and the common perpendicular direction.
        PLANE skew(l1, MATHLINE(a2, d2));
        const Ref normal = R(skew.GetNormal());
        ASSERT_NEAR(0.0, static_cast<double>(Dot(normal, Unit(n))), 1e-9) << "case " << i;
        for (const XYZ& q : {a1, on1}) {
            ASSERT_NEAR(0.0, static_cast<double>(RefDistance(skew, q)), 1e-9) << "case " << i;
        }

        // The second line moved into the first's plane: the plane of both,
        // normal along d1 x d2.
        const Ref shift = (Dot(R(a2) - r1, n) / Dot(n, n)) * n;
        const XYZ b2 = ToXYZ(R(a2) - shift);
        const XYZ on2(b2.x - 4 * d2.x, b2.y - 4 * d2.y, b2.z - 4 * d2.z);
        PLANE meeting(l1, MATHLINE(b2, d2));
        ASSERT_LE(Gap(meeting.GetNormal(), Unit(n)), 1e-9) << "case " << i;
        for (const XYZ& q : {a1, on1, b2, on2}) {
            ASSERT_NEAR(0.0, static_cast<double>(RefDistance(meeting, q)), 1e-9) << "case " << i;
        }

        // Parallel: the plane of both, through the midpoint.
        const MATHLINE l3(a2, VECTOR(-d1.x, -d1.y, -d1.z));
        PLANE parallel(l1, l3);
        for (const XYZ& q : {a1, on1, a2}) {
            ASSERT_NEAR(0.0, static_cast<double>(RefDistance(parallel, q)), 1e-9) << "case " << i;
        }
        ASSERT_LE(Gap(parallel.GetThroughPoint(), 0.5L * (r1 + R(a2))), 1e-12) << "case " << i;
    }
}

// ---------------------------------------------------------------------------
// Products with a transform

struct CarryCase {
    const char* name;
    long double scale; // of the rotation; negative turns it into a rotoreflection
};

void PrintTo(const CarryCase& c, std::ostream* os) {
    *os << c.name;
}

const CarryCase kCarryCases[] = {
    {"Rotation", 1}, {"RotoReflection", -1}, {"UniformScale", 2.5}, {"ShrinkAndMirror", -0.4}};

enum class Product { RowTimes, TimesColumn, CompoundColumn };

class PlaneCarried : public ::testing::TestWithParam<CarryCase> {
protected:
    /// For each product, the carried plane contains the carried points of
    /// the plane, agrees with the plane through three carried points, and
    /// its coefficients answer for it (IsOn, IsSame, Intersect).
    void Check(Product product) {
        const unsigned seed = 6605u;
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Draw draw(seed);
        for (int i = 0; i < 200; ++i) {
            const bool column = product != Product::RowTimes;
            const TRANSF t = Similarity(Unit(R(draw.Direction())), 6 * draw.Unit(),
                                        GetParam().scale, draw.Point(), column);
            const XYZ o = draw.Point();
            const VECTOR n = draw.Direction();
            const Ref u = Unit(R(n));
            const Ref e1 = Unit(Cross(u, R(draw.Direction())));
            const Ref e2 = Cross(u, e1);
            PLANE plane(o, n);
            PLANE carried;
            switch (product) {
            case Product::RowTimes:
                carried = plane * t;
                break;
            case Product::TimesColumn:
                carried = t * plane;
                break;
            case Product::CompoundColumn:
                carried = plane;
                carried *= t;
                break;
            }
            XYZ images[4];
            const double at[4][2] = {{0, 0}, {3, 0}, {0, 3}, {-5, 7}};
            for (int k = 0; k < 4; ++k) {
                const XYZ q = ToXYZ(R(o) + at[k][0] * e1 + at[k][1] * e2);
                images[k] = column ? t * q : q * t;
                ASSERT_EQ(1, carried.IsOn(images[k])) << "case " << i << " point " << k;
            }
            ASSERT_EQ(1, carried.IsSame(PLANE(images[0], images[1], images[2]))) << "case " << i;
            ASSERT_NEAR(1.0, static_cast<double>(Norm(R(carried.GetNormal()))), 1e-12);
            const Record r = RecordOf(carried);
            ASSERT_LE(Gap(carried.GetNormal(), {r.a, r.b, r.c}), 0) << "coefficients = normal";
            XYZ hit;
            const VECTOR down(images[3].x - images[1].x + r.a, images[3].y - images[1].y + r.b,
                              images[3].z - images[1].z + r.c);
            ASSERT_EQ(1, carried.Intersect(MATHLINE(images[3] + down, down), hit));
            ASSERT_LE(Gap(hit, R(images[3])), 1e-9) << "case " << i;
        }
    }
};

TEST_P(PlaneCarried, RowVectorProduct) {
    Check(Product::RowTimes);
}
TEST_P(PlaneCarried, ColumnVectorProduct) {
    Check(Product::TimesColumn);
}
TEST_P(PlaneCarried, CompoundProductUsesTheColumnVectorProducts) {
    Check(Product::CompoundColumn);
}

INSTANTIATE_TEST_SUITE_P(Plane, PlaneCarried, ::testing::ValuesIn(kCarryCases),
                         CaseName<CarryCase>);

TEST(Plane, ProductsTranslateByTheRowOrTheColumn) {
    // Origin row (5, 0, 0), fourth column (0, 0, 9).
    double m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 9}, {5, 0, 0, 1}};
    const TRANSF t(m);
    const PLANE z0;
    EXPECT_TRUE(RecordIs(z0 * t, {0, 0, 1, 0, 5, 0, 0, 0, 0, 1}, 0));
    EXPECT_TRUE(RecordIs(t * z0, {0, 0, 1, -9, 0, 0, 9, 0, 0, 1}, 0));
    PLANE compound;
    EXPECT_TRUE(RecordIs(compound *= t, {0, 0, 1, -9, 0, 0, 9, 0, 0, 1}, 0));
    EXPECT_EQ(1, compound.IsOn(XYZ(4, 4, 9)));
    EXPECT_EQ(0, compound.IsOn(XYZ(4, 4, 0)));
}

TEST(Plane, MirrorInTheXYPlaneTurnsTheNormalOver) {
    double m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}};
    const TRANSF mirror(m);
    const PLANE slanted(XYZ(0, 0, 2), VECTOR(0, 3, 4));
    EXPECT_TRUE(RecordIs(slanted * mirror, {0, 0.6, -0.8, -1.6, 0, 0, -2, 0, 0.6, -0.8}, 1e-15));
}

// ---------------------------------------------------------------------------
// IsConPlane

struct ConPlaneCase {
    const char* name;
    std::vector<XYZ> points;
    int expected;
};

void PrintTo(const ConPlaneCase& c, std::ostream* os) {
    *os << c.name;
}

const ConPlaneCase kConPlaneCases[] = {
    {"Empty", {}, -1},
    {"TwoPoints", {{0, 0, 0}, {1, 0, 0}}, -1},
    {"ThreeCoincident", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3 + 5e-7}}, -2},
    {"ThreeCollinear", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, 2},
    {"FourCollinear", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {-3, 0, 0}}, 2},
    {"RepeatedFirstThenCollinear", {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}}, 2},
    {"Square", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {5, 5, 0}}, 1},
    {"ThreeCollinearAndOneMore", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {9, 9, 9}}, 1},
    {"ClosedSquare", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}}, 1},
    {"OffThePlaneInside", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}}, 0},
    {"LastPointOffThePlane", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}}, 0},
    {"JustOnThePlane", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {3, 3, 9e-7}}, 1},
    {"JustOffThePlane", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {3, 3, 1.1e-6}}, 0},
};

class IsConPlaneTable : public ::testing::TestWithParam<ConPlaneCase> {};

TEST_P(IsConPlaneTable, EveryPointTakesPart) {
    const ConPlaneCase& c = GetParam();
    std::vector<XYZ> points = c.points;
    CTypedPtrArray<CPtrArray, XYZ*> array;
    for (XYZ& p : points) {
        array.Add(&p);
    }
    EXPECT_EQ(c.expected, IsConPlane(array));
    ASSERT_EQ(static_cast<INT_PTR>(points.size()), array.GetSize());
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(&points[i], array.GetAt(static_cast<INT_PTR>(i))) << "the caller's array";
    }
}

INSTANTIATE_TEST_SUITE_P(IsConPlane, IsConPlaneTable, ::testing::ValuesIn(kConPlaneCases),
                         CaseName<ConPlaneCase>);

} // namespace
