// Unit tests of the legacy line MATHLINE and the free IsConLine.
//
// Crafted lines pin the answers, the tolerances with their comparison sense
// and the choices the frames make (which way a perpendicular points, which
// point an intersection of skew lines reports); golden bits pin the
// rounding of the frame steps. Seeded random lines and points are compared
// with plain vector formulas in long double (distance, projection, nearest
// points, the angle): none of them goes through a frame.
#include <korvel/containers.h>
#include <korvel/legacy/mathline.h>
#include <korvel/legacy/points.h>
#include <korvel/legacy/transf.h>

#include "case_name.h"
#include "legacy/line_plane_reference.h"

#include <gtest/gtest.h>

#include "interface/pins.h"

#include <cmath>
#include <cstring>
#include <ostream>
#include <random>
#include <vector>

namespace {

const double kPi = 3.141592653589793;

using namespace line_plane_reference;

// The exported interface to the letter: each cast compiles only when the
// member or function exists with exactly this signature (const-ness and
// passing modes included).
PIN(void (MATHLINE::*)(const XYZ&, const VECTOR&), &MATHLINE::Set);
PIN(XYZ (MATHLINE::*)(), &MATHLINE::GetThroughPoint);
PIN(VECTOR (MATHLINE::*)(), &MATHLINE::GetDirection);
PIN(void (MATHLINE::*)(), &MATHLINE::Reverse);
PIN(MATHLINE (MATHLINE::*)(), &MATHLINE::Inverse);
PIN(MATHLINE (MATHLINE::*)(const XYZ&), &MATHLINE::GetParallelLine);
PIN(double (MATHLINE::*)(const MATHLINE&), &MATHLINE::GetAngle);
PIN(MATHLINE (MATHLINE::*)(const XYZ&, double), &MATHLINE::GetAngleLine);
PIN(MATHLINE (MATHLINE::*)(const XYZ&), &MATHLINE::GetPerpendicularLine);
PIN(MATHLINE (MATHLINE::*)(const MATHLINE&), &MATHLINE::GetPerpendicularLine);
PIN(XYZ (MATHLINE::*)(const XYZ&), &MATHLINE::GetProjectPoint);
PIN(double (MATHLINE::*)(const XYZ&), &MATHLINE::GetDistance);
PIN(double (MATHLINE::*)(const MATHLINE&), &MATHLINE::GetDistance);
PIN(int (MATHLINE::*)(const MATHLINE&, XYZ&), &MATHLINE::Intersect);
PIN(int (MATHLINE::*)(const XYZ&, const XYZ&, XYZ&, double&), &MATHLINE::Intersect);
PIN(int (MATHLINE::*)(const XYZ&), &MATHLINE::IsOn);
PIN(int (MATHLINE::*)(const MATHLINE&), &MATHLINE::IsParallel);
PIN(int (MATHLINE::*)(const MATHLINE&), &MATHLINE::IsPerpendicular);
PIN(int (MATHLINE::*)(const MATHLINE&), &MATHLINE::IsSame);
PIN(int (MATHLINE::*)(const MATHLINE&), &MATHLINE::IsConPlane);
PIN(const MATHLINE& (MATHLINE::*)(const TRANSF&), &MATHLINE::operator*=);
PIN(MATHLINE& (MATHLINE::*)(const MATHLINE&), &MATHLINE::operator=);
PIN(MATHLINE (*)(const MATHLINE&, const TRANSF&), &operator*);
PIN(MATHLINE (*)(const TRANSF&, const MATHLINE&), &operator*);
PIN(int (*)(CTypedPtrArray<CPtrArray, XYZ*>), &IsConLine);

MATHLINE XAxis() {
    return MATHLINE(XYZ(0, 0, 0), VECTOR(1, 0, 0));
}

// ---------------------------------------------------------------------------
// Construction

TEST(MathLine, DefaultLineHasZeroPointAndZeroDirection) {
    MATHLINE l;
    EXPECT_TRUE(Near(l.GetThroughPoint(), 0, 0, 0, 0));
    EXPECT_TRUE(Near(l.GetDirection(), 0, 0, 0, 0));
}

struct BuildCase {
    const char* name;
    XYZ p;
    VECTOR d;
    VECTOR expected;
};

void PrintTo(const BuildCase& c, std::ostream* os) {
    *os << c.name;
}

const BuildCase kBuildCases[] = {
    {"AlongX", {0, 0, 0}, {2, 0, 0}, {1, 0, 0}},
    {"ThreeFourFive", {1, 2, 3}, {3, 0, -4}, {0.6, 0, -0.8}},
    {"AlreadyUnit", {-1, 0, 5}, {0, 1, 0}, {0, 1, 0}},
    {"ShorterThanUnitLimitBecomesZero", {4, 4, 4}, {1e-13, 0, 0}, {0, 0, 0}},
};

class MathLineBuild : public ::testing::TestWithParam<BuildCase> {};

TEST_P(MathLineBuild, EveryConstructorAndSetNormaliseTheDirection) {
    const BuildCase& c = GetParam();
    const XYZ b(c.p.x + c.d.x, c.p.y + c.d.y, c.p.z + c.d.z);
    MATHLINE fromPoints(c.p, b);
    MATHLINE fromDirection(c.p, c.d);
    MATHLINE set;
    set.Set(c.p, c.d);
    for (MATHLINE* l : {&fromPoints, &fromDirection, &set}) {
        EXPECT_TRUE(Near(l->GetThroughPoint(), c.p.x, c.p.y, c.p.z, 0));
        EXPECT_TRUE(Near(l->GetDirection(), c.expected.x, c.expected.y, c.expected.z, 1e-16));
    }
}

INSTANTIATE_TEST_SUITE_P(MathLine, MathLineBuild, ::testing::ValuesIn(kBuildCases),
                         CaseName<BuildCase>);

TEST(MathLine, RecordIsThroughPointThenDirection) {
    MATHLINE l(XYZ(1, 2, 3), VECTOR(0, 0, 5));
    double record[6];
    std::memcpy(record, &l, sizeof record);
    const double expected[6] = {1, 2, 3, 0, 0, 1};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(expected[i], record[i]) << "element " << i;
    }
}

// A scale by 2 with a translation, for the row-vector products.
TRANSF ScaleTwoMoveOneTwoThree() {
    double m[4][4] = {{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {1, 2, 3, 1}};
    return TRANSF(m);
}

TEST(MathLine, CompoundProductAndCopiesKeepTheDirectionAsCarried) {
    MATHLINE l(XYZ(1, 0, 0), VECTOR(1, 0, 0));
    l *= ScaleTwoMoveOneTwoThree();
    EXPECT_TRUE(Near(l.GetThroughPoint(), 3, 2, 3, 0));
    EXPECT_TRUE(Near(l.GetDirection(), 2, 0, 0, 0));

    MATHLINE copied(l);
    MATHLINE assigned;
    assigned = l;
    EXPECT_TRUE(Near(copied.GetDirection(), 2, 0, 0, 0));
    EXPECT_TRUE(Near(assigned.GetDirection(), 2, 0, 0, 0));
    assigned.Reverse();
    EXPECT_TRUE(Near(assigned.GetDirection(), -2, 0, 0, 0));
    EXPECT_TRUE(Near(l.Inverse().GetDirection(), -2, 0, 0, 0));
    EXPECT_TRUE(Near(l.Inverse().GetThroughPoint(), 3, 2, 3, 0));
    EXPECT_TRUE(Near(l.GetParallelLine(XYZ(0, 0, 0)).GetDirection(), 2, 0, 0, 0));
    EXPECT_TRUE(Near(l.GetDirection(), 2, 0, 0, 0)) << "Inverse leaves the line alone";
}

TEST(MathLine, ProductsWithATransformNormaliseTheDirection) {
    const MATHLINE l(XYZ(1, 0, 0), VECTOR(1, 0, 0));
    const MATHLINE row = l * ScaleTwoMoveOneTwoThree();
    MATHLINE r(row);
    EXPECT_TRUE(Near(r.GetThroughPoint(), 3, 2, 3, 0));
    EXPECT_TRUE(Near(r.GetDirection(), 1, 0, 0, 0));

    // Fourth column (0, 0, 9), origin row (5, 0, 0): the column product
    // translates by the fourth column, the row product by the origin.
    double m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 9}, {5, 0, 0, 1}};
    const TRANSF t(m);
    const MATHLINE up(XYZ(1, 0, 0), VECTOR(0, 3, 0));
    MATHLINE column = t * up;
    MATHLINE rowMoved = up * t;
    EXPECT_TRUE(Near(column.GetThroughPoint(), 1, 0, 9, 0));
    EXPECT_TRUE(Near(column.GetDirection(), 0, 1, 0, 0));
    EXPECT_TRUE(Near(rowMoved.GetThroughPoint(), 6, 0, 0, 0));
    EXPECT_TRUE(Near(rowMoved.GetDirection(), 0, 1, 0, 0));
}

TEST(MathLine, ParallelLineKeepsTheDirection) {
    MATHLINE l(XYZ(1, 1, 1), VECTOR(0, 0, 2));
    MATHLINE p = l.GetParallelLine(XYZ(5, 6, 7));
    EXPECT_TRUE(Near(p.GetThroughPoint(), 5, 6, 7, 0));
    EXPECT_TRUE(Near(p.GetDirection(), 0, 0, 1, 0));
}

// ---------------------------------------------------------------------------
// Queries on crafted lines

TEST(MathLine, XAxisPointQueries) {
    MATHLINE x = XAxis();
    EXPECT_EQ(1, x.IsOn(XYZ(5, 1e-7, 0)));
    EXPECT_EQ(0, x.IsOn(XYZ(5, 2e-6, 0)));
    EXPECT_EQ(0, x.IsOn(XYZ(0, 0, 1e-6))) << "1e-6 off the line is not on it (strict)";
    // Along the line w.w - (w.d)^2 / d.d cancels: 1e-6 off at x = 5 measures
    // 9.99...e-7, so it counts as on.
    EXPECT_EQ(1, x.IsOn(XYZ(5, 0, 1e-6)));
    EXPECT_DOUBLE_EQ(4.0, x.GetDistance(XYZ(3, 4, 0)));
    EXPECT_NEAR(5.0, x.GetDistance(XYZ(-2, 3, -4)), 1e-14);
    EXPECT_EQ(0.0, x.GetDistance(XYZ(8, 1e-7, 0))) << "a point on the line is at distance 0";
    EXPECT_TRUE(Near(x.GetProjectPoint(XYZ(3, 4, 0)), 3, 0, 0, 1e-15));
    EXPECT_TRUE(Near(x.GetProjectPoint(XYZ(-2, 3, -4)), -2, 0, 0, 1e-14));
    // A point on the line is its own projection, to the last bit.
    EXPECT_TRUE(Near(x.GetProjectPoint(XYZ(8, 1e-7, 0)), 8, 1e-7, 0, 0));
}

TEST(MathLine, XAxisAndALineAcrossItAboveTheOrigin) {
    MATHLINE x = XAxis();
    const MATHLINE across(XYZ(0, 0, 5), VECTOR(0, 1, 0));
    EXPECT_DOUBLE_EQ(5.0, x.GetDistance(across));
    XYZ out(9, 9, 9);
    EXPECT_EQ(1, x.Intersect(across, out)) << "skew lines still intersect";
    EXPECT_TRUE(Near(out, 0, 0, 0, 1e-15));
    EXPECT_EQ(0, x.IsConPlane(across));
    EXPECT_EQ(1, x.IsPerpendicular(across));
    EXPECT_EQ(0, x.IsParallel(across));
    EXPECT_NEAR(kPi / 2, x.GetAngle(across), 1e-15);
}

TEST(MathLine, SkewLinesIntersectAtTheFootOnThisLine) {
    MATHLINE x = XAxis();
    const MATHLINE skew(XYZ(3, -1, 2), VECTOR(1, 1, 0)); // passes over (4, 0, 2)
    XYZ out;
    ASSERT_EQ(1, x.Intersect(skew, out));
    EXPECT_TRUE(Near(out, 4, 0, 0, 1e-14));
    EXPECT_NEAR(2.0, x.GetDistance(skew), 1e-14);
    EXPECT_NEAR(kPi / 4, x.GetAngle(skew), 1e-15);
}

TEST(MathLine, IntersectionOfTwoMeetingLines) {
    MATHLINE l(XYZ(1, 1, 1), XYZ(3, 2, 1));
    const MATHLINE m(XYZ(0, 5, 1), XYZ(5, 0, 1)); // x + y = 5 in z = 1
    XYZ out;
    ASSERT_EQ(1, l.Intersect(m, out));
    // (1, 1, 1) + s (2, 1, 0) with x + y = 2 + 3 s = 5.
    EXPECT_TRUE(Near(out, 3, 2, 1, 1e-14));
    EXPECT_EQ(1, l.IsConPlane(m));
    EXPECT_NEAR(0.0, l.GetDistance(m), 1e-14);
}

TEST(MathLine, ParallelLinesDoNotIntersectAndLeaveTheOutputAlone) {
    MATHLINE x = XAxis();
    const MATHLINE parallel(XYZ(7, 3, 4), VECTOR(-2, 0, 0));
    XYZ out(9, 8, 7);
    EXPECT_EQ(0, x.Intersect(parallel, out));
    EXPECT_TRUE(Near(out, 9, 8, 7, 0));
    EXPECT_DOUBLE_EQ(5.0, x.GetDistance(parallel)) << "distance to its through point";
    EXPECT_EQ(1, x.IsConPlane(parallel));
    EXPECT_EQ(0, x.IsSame(parallel));
}

TEST(MathLine, IntersectWithTwoPointsNeverWritesT) {
    MATHLINE x = XAxis();
    double t = 42.5;
    XYZ out(9, 9, 9);
    EXPECT_EQ(1, x.Intersect(XYZ(2, -1, 0), XYZ(2, 1, 0), out, t));
    EXPECT_TRUE(Near(out, 2, 0, 0, 1e-15));
    EXPECT_EQ(1, x.Intersect(XYZ(2, -1, 3), XYZ(3, 1, 3), out, t)) << "skew";
    EXPECT_EQ(0, x.Intersect(XYZ(0, 1, 0), XYZ(4, 1, 0), out, t)) << "parallel";
    EXPECT_TRUE(Near(out, 2.5, 0, 0, 1e-15)) << "the parallel call left the skew answer";
    EXPECT_EQ(42.5, t);
}

struct PairCase {
    const char* name;
    VECTOR d1, d2;
    int parallel, perpendicular;
};

void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.name;
}

const PairCase kAngleCases[] = {
    {"Same", {1, 0, 0}, {3, 0, 0}, 1, 0},
    {"Opposite", {1, 0, 0}, {-1, 0, 0}, 1, 0},
    {"FiveMicroradians", {1, 0, 0}, {1, 5e-6, 0}, 1, 0},
    {"TwentyMicroradians", {1, 0, 0}, {1, 2e-5, 0}, 0, 0},
    {"NearlyOppositeFiveMicroradians", {1, 0, 0}, {-1, 0, 5e-6}, 1, 0},
    {"Right", {1, 0, 0}, {0, 1, 0}, 0, 1},
    {"RightOtherWay", {1, 0, 0}, {0, 0, -4}, 0, 1},
    {"RightLessFiveMicroradians", {1, 0, 0}, {5e-6, 1, 0}, 0, 1},
    {"RightLessTwentyMicroradians", {1, 0, 0}, {2e-5, 1, 0}, 0, 0},
    {"Oblique", {1, 1, 0}, {0, 1, 1}, 0, 0},
    {"ZeroDirectionIsParallelToAll", {0, 0, 0}, {0, 1, 0}, 1, 0},
    {"BothZero", {0, 0, 0}, {0, 0, 0}, 1, 0},
};

class MathLineAngles : public ::testing::TestWithParam<PairCase> {};

TEST_P(MathLineAngles, ParallelAndPerpendicularWithinTenMicroradians) {
    const PairCase& c = GetParam();
    MATHLINE a(XYZ(1, 2, 3), c.d1);
    MATHLINE b(XYZ(-4, 0, 7), c.d2);
    EXPECT_EQ(c.parallel, a.IsParallel(b));
    EXPECT_EQ(c.parallel, b.IsParallel(a));
    EXPECT_EQ(c.perpendicular, a.IsPerpendicular(b));
    EXPECT_EQ(c.perpendicular, b.IsPerpendicular(a));
}

INSTANTIATE_TEST_SUITE_P(MathLine, MathLineAngles, ::testing::ValuesIn(kAngleCases),
                         CaseName<PairCase>);

struct SameCase {
    const char* name;
    MATHLINE other;
    int same;
};

void PrintTo(const SameCase& c, std::ostream* os) {
    *os << c.name;
}

const SameCase kSameCases[] = {
    {"ItselfReversedElsewhere", MATHLINE(XYZ(7, 0, 0), VECTOR(-1, 0, 0)), 1},
    {"SameThroughPoint", MATHLINE(XYZ(5e-7, 0, 0), VECTOR(2, 0, 0)), 1},
    // Through points 5e-7 apart across the line: the joining line is not
    // parallel, but the points count as the same.
    {"ThroughPointsHalfAMicronApartAcross", MATHLINE(XYZ(0, 5e-7, 0), VECTOR(1, 0, 0)), 1},
    {"ParallelOffByOne", MATHLINE(XYZ(7, 1, 0), VECTOR(1, 0, 0)), 0},
    {"CrossingAtTheOrigin", MATHLINE(XYZ(0, 0, 0), VECTOR(0, 1, 0)), 0},
    // Through points 100 apart, the second 1e-4 off the axis: the joining
    // line is 1e-6 rad off, within the angle tolerance, so the same line.
    {"FarAlongAndSlightlyOff", MATHLINE(XYZ(100, 1e-4, 0), VECTOR(1, 0, 0)), 1},
    {"FarAlongAndOffByMore", MATHLINE(XYZ(100, 1e-2, 0), VECTOR(1, 0, 0)), 0},
};

class MathLineSame : public ::testing::TestWithParam<SameCase> {};

TEST_P(MathLineSame, SameLineWhenParallelAndJoinedAlongTheLine) {
    const SameCase& c = GetParam();
    MATHLINE x = XAxis();
    EXPECT_EQ(c.same, x.IsSame(c.other));
}

INSTANTIATE_TEST_SUITE_P(MathLine, MathLineSame, ::testing::ValuesIn(kSameCases),
                         CaseName<SameCase>);

TEST(MathLine, CoincidentLines) {
    MATHLINE x = XAxis();
    const MATHLINE same(XYZ(7, 0, 0), VECTOR(-3, 0, 0));
    XYZ out(1, 2, 3);
    EXPECT_EQ(1, x.IsSame(same));
    EXPECT_EQ(0, x.Intersect(same, out));
    EXPECT_TRUE(Near(out, 1, 2, 3, 0));
    EXPECT_EQ(0.0, x.GetDistance(same));
    EXPECT_EQ(1, x.IsConPlane(same));
    EXPECT_NEAR(kPi, x.GetAngle(same), 1e-15);
}

TEST(MathLine, LineWithoutDirection) {
    // The default line, two equal points and a too short direction.
    for (MATHLINE l : {MATHLINE(), MATHLINE(XYZ(0, 0, 0), XYZ(0, 0, 0)),
                       MATHLINE(XYZ(0, 0, 0), VECTOR(0, 1e-13, 0))}) {
        EXPECT_EQ(1, l.IsOn(XYZ(5e-7, 0, 0)));
        EXPECT_EQ(0, l.IsOn(XYZ(1, 0, 0)));
        const MATHLINE y(XYZ(3, 0, 0), VECTOR(0, 1, 0));
        EXPECT_EQ(1, l.IsParallel(y));
        EXPECT_EQ(1, l.IsConPlane(y));
        XYZ out(4, 4, 4);
        EXPECT_EQ(0, l.Intersect(y, out));
        EXPECT_TRUE(Near(out, 4, 4, 4, 0));
        EXPECT_NEAR(kPi, l.GetAngle(y), 1e-15);
        // No direction, no perpendicular: the fixed answer 0.
        EXPECT_EQ(0.0, l.GetDistance(XYZ(1, 2, 3)));
    }
    // The identity frame of a line without direction drops y from the foot.
    MATHLINE through123(XYZ(1, 2, 3), VECTOR(0, 0, 0));
    EXPECT_TRUE(Near(through123.GetProjectPoint(XYZ(5, 6, 7)), 5, 0, 7, 0));
    EXPECT_TRUE(Near(through123.GetProjectPoint(XYZ(1, 2, 3)), 1, 2, 3, 0));
}

// ---------------------------------------------------------------------------
// Derived lines

TEST(MathLine, PerpendicularThroughAPointOffTheLinePointsAwayFromIt) {
    MATHLINE x = XAxis();
    MATHLINE p = x.GetPerpendicularLine(XYZ(3, 4, 0));
    EXPECT_TRUE(Near(p.GetThroughPoint(), 3, 4, 0, 0));
    EXPECT_TRUE(Near(p.GetDirection(), 0, 1, 0, 1e-15));

    MATHLINE q = x.GetPerpendicularLine(XYZ(-1, 0, -2));
    EXPECT_TRUE(Near(q.GetDirection(), 0, 0, -1, 1e-15));
}

TEST(MathLine, PerpendicularThroughAPointOnTheLineFollowsTheReferenceAxis) {
    // Along x the reference vector is the Y axis, so the frame's Y axis,
    // the perpendicular, is Y x X = -Z; along y it is X, giving X x Y = Z;
    // along z, X again: X x Z = -Y.
    struct {
        VECTOR d;
        VECTOR perpendicular;
    } cases[] = {{{1, 0, 0}, {0, 0, -1}}, {{0, 1, 0}, {0, 0, 1}}, {{0, 0, 1}, {0, -1, 0}}};
    for (const auto& c : cases) {
        MATHLINE l(XYZ(1, 2, 3), c.d);
        MATHLINE p = l.GetPerpendicularLine(XYZ(1, 2, 3));
        EXPECT_TRUE(Near(p.GetThroughPoint(), 1, 2, 3, 0));
        EXPECT_TRUE(
            Near(p.GetDirection(), c.perpendicular.x, c.perpendicular.y, c.perpendicular.z, 1e-15));
    }
}

TEST(MathLine, PerpendicularOnAnObliqueLineIsPerpendicular) {
    // No component below 1e-6: the reference is d x (its XY projection).
    MATHLINE l(XYZ(0, 0, 0), VECTOR(1, 2, 2));
    MATHLINE p = l.GetPerpendicularLine(XYZ(0, 0, 0));
    const Ref d = R(p.GetDirection());
    EXPECT_NEAR(0.0, static_cast<double>(Dot(d, {1, 2, 2})), 1e-15);
    EXPECT_NEAR(1.0, static_cast<double>(Norm(d)), 1e-15);
    // The reference r = d x h is horizontal, (-4, 2, 0) / 9, so the
    // perpendicular, the frame's Y axis r x d, lies in the vertical plane of
    // d and points down: (2, 4, -5) / (3 sqrt 5).
    EXPECT_LE(Gap(p.GetDirection(), Unit({2, 4, -5})), 1e-15);
}

TEST(MathLine, AngleLineTurnsFromTheLineTowardsThePoint) {
    MATHLINE x = XAxis();
    const double quarter = std::sqrt(0.5);
    MATHLINE a = x.GetAngleLine(XYZ(3, 4, 0), kPi / 4);
    EXPECT_TRUE(Near(a.GetThroughPoint(), 3, 4, 0, 0));
    EXPECT_TRUE(Near(a.GetDirection(), quarter, quarter, 0, 1e-15));
    MATHLINE b = x.GetAngleLine(XYZ(3, 0, -4), 3 * kPi / 4);
    EXPECT_TRUE(Near(b.GetDirection(), -quarter, 0, -quarter, 1e-15));
    MATHLINE c = x.GetAngleLine(XYZ(3, 4, 0), 0.0);
    EXPECT_TRUE(Near(c.GetDirection(), 1, 0, 0, 0));
}

TEST(MathLine, PerpendicularToAnotherLine) {
    MATHLINE x = XAxis();
    // Skew: through the foot (4, 0, 0), along (1, 1, 0) made perpendicular
    // to x.
    MATHLINE skew = x.GetPerpendicularLine(MATHLINE(XYZ(3, -1, 2), VECTOR(1, 1, 0)));
    EXPECT_TRUE(Near(skew.GetThroughPoint(), 4, 0, 0, 1e-14));
    EXPECT_TRUE(Near(skew.GetDirection(), 0, 1, 0, 1e-15));
    // Meeting at (2, 0, 0), in the plane of both: along (0, 0, -1).
    MATHLINE meet = x.GetPerpendicularLine(MATHLINE(XYZ(0, 0, 2), VECTOR(1, 0, -1)));
    EXPECT_TRUE(Near(meet.GetThroughPoint(), 2, 0, 0, 1e-14));
    EXPECT_TRUE(Near(meet.GetDirection(), 0, 0, -1, 1e-15));
    // Parallel: the perpendicular through the other line's through point.
    MATHLINE parallel = x.GetPerpendicularLine(MATHLINE(XYZ(3, 4, 0), VECTOR(-1, 0, 0)));
    EXPECT_TRUE(Near(parallel.GetThroughPoint(), 3, 4, 0, 0));
    EXPECT_TRUE(Near(parallel.GetDirection(), 0, 1, 0, 1e-15));
}

TEST(MathLine, QueriesRoundAsTheirFramesRound) {
    // Golden bits of the frame computations (build the local frame, carry
    // through its inverse, read a coordinate, carry back), worked out
    // separately. A direct vector formula gives other last bits: a distance
    // of 6.917048182249098 and a foot of (-0.022222222222222088, ...).
    MATHLINE l(XYZ(0.3, -1.2, 2.5), VECTOR(1, 2, 2));
    const XYZ p(4, 1, -3);
    EXPECT_EQ(0x1.bab0eadbe76e8p+2, l.GetDistance(p));
    const XYZ foot = l.GetProjectPoint(p);
    EXPECT_EQ(-0x1.6c16c16c16de0p-6, foot.x);
    EXPECT_EQ(-0x1.d82d82d82d82ap+0, foot.y);
    EXPECT_EQ(0x1.db05b05b05b02p+0, foot.z);

    const MATHLINE other(XYZ(-2, 5, 1), VECTOR(3, -1, 4));
    EXPECT_EQ(0x1.08e9e04b4a280p-7, l.GetDistance(other));
    XYZ nearest;
    ASSERT_EQ(1, l.Intersect(other, nearest));
    EXPECT_EQ(0x1.50a5fb50a5fb5p+1, nearest.x);
    EXPECT_EQ(0x1.bae5903ae5904p+1, nearest.y);
    EXPECT_EQ(0x1.ca3f94ea3f94fp+2, nearest.z);
}

// Golden bits of the frame queries on lines in general position, worked out
// separately from the frame steps and checked against exact rational
// formulas to within 1e-13. Each case tells apart the steps that only
// rounding distinguishes: the other line carried into the frame with its
// direction normalised, the crossing x - y * dx / dy evaluated left to right,
// the perpendicular carried back without normalising, and the projection
// frame built from the raw cross product.
struct FrameGoldenCase {
    const char* name;
    XYZ a;
    VECTOR d;
    XYZ p;
    XYZ b;
    VECTOR e;
    double distance; // MATHLINE(a, d).GetDistance(p)
    XYZ foot;        // GetProjectPoint(p)
    double lineGap;  // GetDistance(MATHLINE(b, e))
    XYZ nearest;     // Intersect(MATHLINE(b, e), out): out
    VECTOR across;   // GetPerpendicularLine(MATHLINE(b, e)): its direction
};

void PrintTo(const FrameGoldenCase& c, std::ostream* os) {
    *os << c.name;
}

const FrameGoldenCase kFrameGoldenCases[] = {
    {"First",
     {-9.44, 6.45, -1.4},
     {0.38, -5.56, -1.46},
     {-2.24, 5.44, -7.95},
     {1.0, -6.44, 3.92},
     {-9.26, -4.47, -3.12},
     0x1.28ea83010c930p+3,
     {-0x1.278436311703ap+3, 0x1.b975afa2af433p+1, -0x1.1812455b2c978p+1},
     0x1.993149ed51be5p+2,
     {-0x1.0a66e7e10dd4bp+3, -0x1.3ba0365989b56p+3, -0x1.6bc1e83d05488p+2},
     {-0x1.f54b3a5c5743fp-1, -0x1.be37547a6cb1dp-7, -0x1.9fb07e21ae91fp-3}},
    {"Second",
     {4.12, 0.33, 1.06},
     {8.49, -3.51, 5.04},
     {4.46, 4.78, -8.66},
     {3.86, -2.49, -7.41},
     {8.16, -4.69, -0.69},
     0x1.1daeac204798bp+3,
     {-0x1.4e065355f5da8p-1, 0x1.26c9f6494859cp+1, -0x1.c5e89f0cbdeb6p+0},
     0x1.a02cb9b0ccb3cp-1,
     {-0x1.131d8d4768ca2p+3, 0x1.659cf9e6aa286p+2, -0x1.9f54679eb4c9ep+2},
     {0x1.5fd30fdb6c82ap-2, -0x1.92da6fa4273f0p-2, -0x1.b49b8bd997894p-1}},
    {"Third",
     {-8.56, -6.06, 0.6},
     {6.24, 6.27, 8.27},
     {-5.06, 8.75, -1.48},
     {3.33, 4.45, -4.56},
     {-4.38, -1.28, -3.17},
     0x1.a290b76891e8ep+3,
     {-0x1.1a5277b85d126p+2, -0x1.e42eb4adaa0f8p+0, 0x1.864bd82cec3b8p+2},
     0x1.c4ad3c27bc335p+3,
     {-0x1.176da676f007dp+3, -0x1.8ee8dc04e098bp+2, 0x1.7cca6a17d65edp-2},
     {-0x1.923c7a0764c39p-1, 0x1.352614d7ae86ep-1, 0x1.14770b539aa9bp-3}},
};

class MathLineFrameGolden : public ::testing::TestWithParam<FrameGoldenCase> {};

TEST_P(MathLineFrameGolden, QueriesGiveTheFramesBits) {
    const FrameGoldenCase& c = GetParam();
    MATHLINE l(c.a, c.d);
    const MATHLINE other(c.b, c.e);
    EXPECT_EQ(c.distance, l.GetDistance(c.p));
    EXPECT_TRUE(Near(l.GetProjectPoint(c.p), c.foot.x, c.foot.y, c.foot.z, 0));
    EXPECT_EQ(c.lineGap, l.GetDistance(other));
    XYZ nearest;
    ASSERT_EQ(1, l.Intersect(other, nearest));
    EXPECT_TRUE(Near(nearest, c.nearest.x, c.nearest.y, c.nearest.z, 0));
    MATHLINE perpendicular = l.GetPerpendicularLine(other);
    EXPECT_TRUE(Near(perpendicular.GetThroughPoint(), c.nearest.x, c.nearest.y, c.nearest.z, 0));
    EXPECT_TRUE(Near(perpendicular.GetDirection(), c.across.x, c.across.y, c.across.z, 0));
}

INSTANTIATE_TEST_SUITE_P(MathLine, MathLineFrameGolden, ::testing::ValuesIn(kFrameGoldenCases),
                         CaseName<FrameGoldenCase>);

TEST(MathLine, CoplanarOnlyWhenLessThanAMicroOffThePlane) {
    // The frame of the X axis for the Y direction is the identity, so the
    // other line's through point is read off unchanged: exactly 1e-6 above
    // the plane z = 0 is not in it (strict), just under 1e-6 is.
    MATHLINE x = XAxis();
    EXPECT_EQ(0, x.IsConPlane(MATHLINE(XYZ(4, 0, 1e-6), VECTOR(0, 1, 0))));
    EXPECT_EQ(1, x.IsConPlane(MATHLINE(XYZ(4, 0, std::nextafter(1e-6, 0.0)), VECTOR(0, 1, 0))));
    EXPECT_EQ(0, x.IsConPlane(MATHLINE(XYZ(4, 0, -1e-6), VECTOR(0, 1, 0))));
}

TEST(MathLine, ParallelOnlyWhenTheAngleIsLessThanTenMicroradians) {
    // Find the direction (1, t, 0) whose angle to the X axis comes out as
    // exactly 1e-5; it is not parallel (strict), and the next smaller
    // angle is.
    MATHLINE x = XAxis();
    const double t0 = std::tan(1e-5);
    double atTolerance = 0.0, below = 0.0;
    for (int k = -64; k <= 64 && (atTolerance == 0.0 || below == 0.0); ++k) {
        const double t = t0 + k * (std::nextafter(t0, 1.0) - t0);
        const double angle = x.GetAngle(MATHLINE(XYZ(0, 0, 0), VECTOR(1, t, 0)));
        if (angle == 1e-5) {
            atTolerance = t;
        } else if (angle < 1e-5 && angle > 0.99999e-5) {
            below = t;
        }
    }
    ASSERT_NE(0.0, atTolerance) << "no direction within 64 ulps measures exactly 1e-5";
    ASSERT_NE(0.0, below);
    EXPECT_EQ(0, x.IsParallel(MATHLINE(XYZ(0, 0, 0), VECTOR(1, atTolerance, 0))));
    EXPECT_EQ(1, x.IsParallel(MATHLINE(XYZ(0, 0, 0), VECTOR(1, below, 0))));
}

// ---------------------------------------------------------------------------
// Seeded random lines against vector formulas

/// The point of the line (a1, d1) nearest to the line (a2, d2).
Ref NearestOnFirst(Ref a1, Ref d1, Ref a2, Ref d2) {
    const Ref w = a1 - a2;
    const long double a = Dot(d1, d1), b = Dot(d1, d2), c = Dot(d2, d2), d = Dot(d1, w),
                      e = Dot(d2, w);
    return a1 + ((b * e - c * d) / (a * c - b * b)) * d1;
}

TEST(MathLine, RandomPointQueriesAgreeWithVectorFormulas) {
    const unsigned seed = 6501u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Draw draw(seed);
    for (int i = 0; i < 1000; ++i) {
        const XYZ a = draw.Point();
        const VECTOR d = draw.Direction();
        const XYZ p = draw.Point();
        MATHLINE l(a, d);
        const Ref ra = R(a), rd = R(d), w = R(p) - ra;
        const Ref foot = ra + (Dot(w, rd) / Dot(rd, rd)) * rd;
        const long double dist = Norm(Cross(w, rd)) / Norm(rd);
        ASSERT_NEAR(static_cast<double>(dist), l.GetDistance(p), 1e-9) << "case " << i;
        ASSERT_LE(Gap(l.GetProjectPoint(p), foot), 1e-9) << "case " << i;
        if (dist < 1e-2) {
            continue; // the way from the line to p is ill-conditioned
        }

        // The perpendicular through p runs from the foot towards p; the line
        // at an angle through p makes that angle with this line and lies in
        // the plane of the line and p.
        MATHLINE perpendicular = l.GetPerpendicularLine(p);
        ASSERT_LE(Gap(perpendicular.GetDirection(), Unit(R(p) - foot)), 1e-9) << "case " << i;
        const double angle = 0.05 + 3.0 * draw.Unit();
        MATHLINE turned = l.GetAngleLine(p, angle);
        const Ref u = R(turned.GetDirection());
        ASSERT_NEAR(1.0, static_cast<double>(Norm(u)), 1e-12);
        ASSERT_NEAR(angle, static_cast<double>(std::acos(Dot(u, Unit(rd)))), 1e-9);
        ASSERT_NEAR(0.0, static_cast<double>(Dot(u, Unit(Cross(rd, w)))), 1e-9);
        ASSERT_GT(Dot(u, R(p) - foot), 0) << "case " << i;
    }
}

TEST(MathLine, RandomLinePairsAgreeWithVectorFormulas) {
    const unsigned seed = 6502u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Draw draw(seed);
    int checked = 0;
    for (int i = 0; i < 1000; ++i) {
        const XYZ a1 = draw.Point(), a2 = draw.Point();
        const VECTOR d1 = draw.Direction(), d2 = draw.Direction();
        const Ref r1 = R(a1), u1 = R(d1), r2 = R(a2), u2 = R(d2);
        const Ref n = Cross(u1, u2);
        const long double sine = Norm(n) / (Norm(u1) * Norm(u2));
        if (sine < 1e-2) {
            continue; // nearly parallel: the frame answers are ill-conditioned
        }
        ++checked;
        MATHLINE l1(a1, d1);
        const MATHLINE l2(a2, d2);
        ASSERT_NEAR(static_cast<double>(std::atan2(Norm(n), Dot(u1, u2))), l1.GetAngle(l2), 1e-9)
            << "case " << i;
        const long double gap = std::fabs(Dot(r2 - r1, n)) / Norm(n);
        ASSERT_NEAR(static_cast<double>(gap), l1.GetDistance(l2), 1e-9) << "case " << i;

        const Ref nearest = NearestOnFirst(r1, u1, r2, u2);
        XYZ out;
        ASSERT_EQ(1, l1.Intersect(l2, out));
        ASSERT_LE(Gap(out, nearest), 1e-9) << "case " << i;

        MATHLINE perpendicular = l1.GetPerpendicularLine(l2);
        ASSERT_LE(Gap(perpendicular.GetThroughPoint(), nearest), 1e-9) << "case " << i;
        const Ref across = u2 - (Dot(u2, u1) / Dot(u1, u1)) * u1;
        ASSERT_LE(Gap(perpendicular.GetDirection(), Unit(across)), 1e-9) << "case " << i;

        ASSERT_EQ(gap < 1e-6 ? 1 : 0, l1.IsConPlane(l2)) << "case " << i;
        // The second line moved into the plane of the first and its own
        // direction: coplanar, and meeting the first at the same nearest point.
        const Ref shift = (Dot(r2 - r1, n) / Dot(n, n)) * n;
        const Ref moved = r2 - shift;
        const MATHLINE inPlane(XYZ(static_cast<double>(moved.x), static_cast<double>(moved.y),
                                   static_cast<double>(moved.z)),
                               d2);
        ASSERT_EQ(1, l1.IsConPlane(inPlane)) << "case " << i;
        ASSERT_EQ(1, l1.Intersect(inPlane, out));
        ASSERT_LE(Gap(out, nearest), 1e-9) << "case " << i;
    }
    EXPECT_GT(checked, 900);
}

TEST(MathLine, RandomParallelLinesMeasureTheDistanceBetweenThem) {
    const unsigned seed = 6503u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Draw draw(seed);
    for (int i = 0; i < 500; ++i) {
        const XYZ a1 = draw.Point(), a2 = draw.Point();
        const VECTOR d = draw.Direction();
        const double s = draw.Unit() < 0.5 ? -2.0 : 3.0;
        MATHLINE l1(a1, d);
        const MATHLINE l2(a2, VECTOR(s * d.x, s * d.y, s * d.z));
        ASSERT_EQ(1, l1.IsParallel(l2));
        XYZ out(1, 2, 3);
        ASSERT_EQ(0, l1.Intersect(l2, out));
        const Ref u = R(d);
        const double expected = static_cast<double>(Norm(Cross(R(a2) - R(a1), u)) / Norm(u));
        ASSERT_NEAR(expected, l1.GetDistance(l2), 1e-9) << "case " << i;
        ASSERT_EQ(expected < 1e-6 ? 1 : 0, l1.IsSame(l2)) << "case " << i;
    }
}

TEST(MathLine, RandomRigidTransformCarriesTheLine) {
    // p * t and the carried line: a point of the line stays on it, and the
    // distance of any point is kept.
    const unsigned seed = 6504u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Draw draw(seed);
    for (int i = 0; i < 200; ++i) {
        const TRANSF t =
            Similarity(Unit(R(draw.Direction())), 6 * draw.Unit(), 1, draw.Point(), false);
        const XYZ a = draw.Point(), p = draw.Point();
        const VECTOR d = draw.Direction();
        MATHLINE l(a, d);
        MATHLINE carried = l * t;
        const XYZ along(a.x + 2 * d.x, a.y + 2 * d.y, a.z + 2 * d.z);
        ASSERT_EQ(1, carried.IsOn(along * t)) << "case " << i;
        ASSERT_NEAR(l.GetDistance(p), carried.GetDistance(p * t), 1e-9) << "case " << i;
    }
}

// ---------------------------------------------------------------------------
// IsConLine

struct ConLineCase {
    const char* name;
    std::vector<XYZ> points;
    int expected;
};

void PrintTo(const ConLineCase& c, std::ostream* os) {
    *os << c.name;
}

const ConLineCase kConLineCases[] = {
    {"Empty", {}, -2},
    {"OnePoint", {{1, 2, 3}}, -2},
    {"TwoCoincident", {{1, 2, 3}, {1, 2, 3 + 5e-7}}, -1},
    {"ManyCoincident", {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, -1},
    {"TwoDistinct", {{1, 2, 3}, {4, 5, 6}}, 1},
    {"Diagonal", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}}, 1},
    {"LeadingRepeatsOfTheFirst", {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {-2, 0, 0}}, 1},
    {"OneOffTheLineInside", {{0, 0, 0}, {1, 0, 0}, {5, 5, 0}, {2, 0, 0}}, 0},
    {"LastPointOffTheLine", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {5, 5, 0}}, 0},
    {"ThreePointsLastOff", {{0, 0, 0}, {1, 0, 0}, {5, 5, 0}}, 0},
    {"ClosedPolylineOffTheLine", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}}, 0},
    {"JustOnTheLine", {{0, 0, 0}, {1, 0, 0}, {7, 9e-7, 0}}, 1},
    {"JustOffTheLine", {{0, 0, 0}, {1, 0, 0}, {7, 1.1e-6, 0}}, 0},
};

class IsConLineTable : public ::testing::TestWithParam<ConLineCase> {};

TEST_P(IsConLineTable, EveryPointTakesPart) {
    const ConLineCase& c = GetParam();
    std::vector<XYZ> points = c.points;
    CTypedPtrArray<CPtrArray, XYZ*> array;
    for (XYZ& p : points) {
        array.Add(&p);
    }
    EXPECT_EQ(c.expected, IsConLine(array));
    ASSERT_EQ(static_cast<INT_PTR>(points.size()), array.GetSize());
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(&points[i], array.GetAt(static_cast<INT_PTR>(i))) << "the caller's array";
    }
}

INSTANTIATE_TEST_SUITE_P(IsConLine, IsConLineTable, ::testing::ValuesIn(kConLineCases),
                         CaseName<ConLineCase>);

} // namespace
