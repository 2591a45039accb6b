// Unit tests of the numbered tolerance predicates and coplanarity tests.
//
// Each tolerance is met at its boundary from both sides with crafted inputs
// whose rounding is exact (std::nextafter neighbours, squares and distances
// worked out to the bit), so strict and inclusive tests tell apart. The
// collinearity and coplanarity codes run from one table, the plane pre-filled
// with a sentinel so that what is written, and what is not, shows. Seeded
// random planes hold the delivered plane to its points in long double.
#include <korvel/legacy/plane.h>
#include <korvel/legacy/points.h>
#include <korvel/routines/predicates.h>
#include <korvel/routines/primitives.h>

#include "case_name.h"
#include "golden_inputs.h"

#include <gtest/gtest.h>

#include "interface/pins.h"

#include <cmath>
#include <cstring>
#include <ostream>
#include <random>
#include <vector>

namespace {

// The exported signatures to the letter: records by const reference, except
// IsVecNull's vector, IsPtsCollinear's three points, IsPtOnPlane's point and
// plane and IsPlaneSame's plane, which are taken by value.
PIN(int (*)(double, double), &IsValEqual);
PIN(int (*)(const XYZ&, const XYZ&), &IsPtPtSame);
PIN(int (*)(const XYZ&), &IsVecZero);
PIN(int (*)(XYZ), &IsVecNull);
PIN(int (*)(const XY&, const XY&, double), &IsPtPtNear2d);
PIN(int (*)(const XYZ&, const XYZ&, double), &IsPtPtNear);
PIN(int (*)(const XYZ&, const XYZ&, double), &IsVecSameDir);
PIN(int (*)(const XYZ&, const XYZ&, double), &IsVecParallel);
PIN(int (*)(const XYZ&, const XYZ&, const XYZ&), &IsTriangleValid);
PIN(int (*)(XYZ, XYZ, XYZ), &IsPtsCollinear);
PIN(int (*)(XYZ, PLANE), &IsPtOnPlane);
PIN(int (*)(double, double, double, double, PLANE), &IsPlaneSame);
PIN(int (*)(const XYZ*, int, double*), &IsPtsCoplanar);
PIN(int (*)(const XYZW*, int, double*), &IsPtsCoplanarW);

using L = long double;

constexpr double kSentinel = -777.25;

double Below(double x) {
    return std::nextafter(x, -HUGE_VAL);
}
double Above(double x) {
    return std::nextafter(x, HUGE_VAL);
}

// A PLANE whose coefficients are exactly (a, b, c, d), as a host may leave
// them by writing through the record's address; the through point and the
// normal stay those of PLANE().
PLANE RawPlane(double a, double b, double c, double d) {
    PLANE plane;
    const double coef[4] = {a, b, c, d};
    std::memcpy(static_cast<void*>(&plane), coef, sizeof coef);
    return plane;
}

// ------------------------------------------------------------ boundaries

// One yes/no question with its answer; the table below holds each tolerance
// at its boundary and at the neighbouring double on the other side.
struct Answer {
    const char* name;
    int (*ask)();
    int expected;
};

void PrintTo(const Answer& c, std::ostream* os) {
    *os << c.name;
}

// x with x * x exactly 1e-5 * 1e-5 * 1e-5 = 1.0000000000000003e-15 (one ulp
// above the double 1e-15), and the next double, whose square is above it.
constexpr double kNullEdge = 0x1.0fa3389d6eb41p-25;
// k with 0.5 * (k * k) exactly 1e-5, and the double below, short of it.
constexpr double kTriangleEdge = 0x1.2515fdab8464ep-8;

// Distances exact to the bit: with u = j 2^-40, the triangle (0, 0, 0),
// (16u, 0, 0), (8u, 6u, 0) has sides 16u, 10u, 10u, so c sags 4u off the
// segment ab: 9.999999747378752e-06 for j = 2748779 and
// 1.0000003385357559e-05 for j = 2748780.
constexpr double kUnder = 2748779 * 0x1p-40, kOver = 2748780 * 0x1p-40;

// Sags of exactly the double 1e-5, for the strict sense of both distance
// tests. With B = 1.2000000000000002e-05 and D = 1.1000000000000001e-05,
// 2 D - B is exactly 1e-5. The apex (B/2, kApexY, 0) is D from both (0, 0, 0)
// and (B, 0, 0); the point (kFarX, kFarY, 0) is B from (0, 0, 0) and D from
// (D, 0, 0); PtPtDist gives those lengths to the bit (checked below).
constexpr double kSagB = 0x1.92a737110e455p-17, kSagD = 0x1.711947cfa26a3p-17;
constexpr double kApexY = 0x1.355b48aacc7abp-17;
constexpr double kFarX = 0x1.b7420d86f84b9p-18, kFarY = 0x1.517adae8df118p-17;

const Answer kAnswers[] = {
    {"IsValEqual_TwiceTheToleranceApart", [] { return IsValEqual(0, 2e-5); }, 0},
    {"IsValEqual_InsideTheTolerance", [] { return IsValEqual(0, 9e-6); }, 1},
    {"IsValEqual_ExactlyTheToleranceApartIsNot", [] { return IsValEqual(0, 1e-5); }, 0},
    {"IsValEqual_JustInside", [] { return IsValEqual(0, Below(1e-5)); }, 1},
    {"IsValEqual_EitherOrder", [] { return IsValEqual(-1e-5, 0); }, 0},

    {"IsPtPtSame_PerComponentNotByDistance",
     [] { return IsPtPtSame(XYZ(0, 0, 0), XYZ(9e-6, 9e-6, 9e-6)); }, 1},
    {"IsPtPtSame_XAtTheTolerance", [] { return IsPtPtSame(XYZ(0, 0, 0), XYZ(1e-5, 0, 0)); }, 0},
    {"IsPtPtSame_YAtTheTolerance", [] { return IsPtPtSame(XYZ(0, 0, 0), XYZ(0, -1e-5, 0)); }, 0},
    {"IsPtPtSame_ZAtTheTolerance", [] { return IsPtPtSame(XYZ(0, 0, 1e-5), XYZ(0, 0, 0)); }, 0},
    {"IsPtPtSame_AllJustInside",
     [] {
         const double e = Below(1e-5);
         return IsPtPtSame(XYZ(0, 0, 0), XYZ(e, -e, e));
     },
     1},

    {"IsVecZero_XAtTheTolerance", [] { return IsVecZero(XYZ(1e-10, 0, 0)); }, 0},
    {"IsVecZero_YAtTheTolerance", [] { return IsVecZero(XYZ(0, -1e-10, 0)); }, 0},
    {"IsVecZero_ZAtTheTolerance", [] { return IsVecZero(XYZ(0, 0, 1e-10)); }, 0},
    {"IsVecZero_AllJustInside",
     [] {
         const double e = Below(1e-10);
         return IsVecZero(XYZ(-e, e, -e));
     },
     1},

    // Inclusive, and against the product as it rounds, not the double 1e-15.
    {"IsVecNull_SquaredLengthExactlyTheProduct", [] { return IsVecNull(XYZ(kNullEdge, 0, 0)); }, 1},
    {"IsVecNull_JustAbove", [] { return IsVecNull(XYZ(0, Above(kNullEdge), 0)); }, 0},
    {"IsVecNull_SmallOnEveryAxis", [] { return IsVecNull(XYZ(1e-8, -1e-8, 1e-8)); }, 1},
    {"IsVecNull_Zero", [] { return IsVecNull(XYZ(0, 0, 0)); }, 1},

    {"IsPtPtNear2d_ExactlyRApartIsNot", [] { return IsPtPtNear2d(XY(0, 0), XY(3, 4), 5); }, 0},
    {"IsPtPtNear2d_JustLargerR", [] { return IsPtPtNear2d(XY(0, 0), XY(3, 4), Above(5)); }, 1},
    {"IsPtPtNear2d_Far", [] { return IsPtPtNear2d(XY(1, 1), XY(1, 9), 2); }, 0},
    {"IsPtPtNear_ExactlyOneApartIsNot", [] { return IsPtPtNear(XYZ(0, 0, 0), XYZ(1, 0, 0), 1); },
     0},
    {"IsPtPtNear_JustLargerR", [] { return IsPtPtNear(XYZ(0, 0, 0), XYZ(1, 0, 0), Above(1)); }, 1},
    {"IsPtPtNear_ThreeApartInSpace", [] { return IsPtPtNear(XYZ(1, 2, 2), XYZ(0, 0, 0), 3); }, 0},
    {"IsPtPtNear_ThreeApartJustLargerR",
     [] { return IsPtPtNear(XYZ(1, 2, 2), XYZ(0, 0, 0), Above(3)); }, 1},

    {"IsVecSameDir_OppositeIsNot", [] { return IsVecSameDir(XYZ(1, 0, 0), XYZ(-1, 0, 0), 0.99); },
     0},
    {"IsVecParallel_OppositeIs", [] { return IsVecParallel(XYZ(1, 0, 0), XYZ(-1, 0, 0), 0.99); },
     1},
    {"IsVecSameDir_ZeroFirst", [] { return IsVecSameDir(XYZ(0, 0, 0), XYZ(1, 0, 0), -2); }, 0},
    {"IsVecSameDir_ZeroSecond", [] { return IsVecSameDir(XYZ(1, 0, 0), XYZ(0, 0, 0), -2); }, 0},
    {"IsVecParallel_ZeroFirst", [] { return IsVecParallel(XYZ(0, 0, 0), XYZ(1, 0, 0), -2); }, 0},
    {"IsVecParallel_ZeroSecond", [] { return IsVecParallel(XYZ(1, 0, 0), XYZ(0, 0, 0), -2); }, 0},
    // (0, 3, 4) / 5 = (0, 0.6, 0.8) and (0, 0, 2) / 2 = (0, 0, 1): the cosine
    // is the double 0.8 itself.
    {"IsVecSameDir_CosineEqualToTheToleranceIsNot",
     [] { return IsVecSameDir(XYZ(0, 0, 2), XYZ(0, 3, 4), 0.8); }, 0},
    {"IsVecSameDir_CosineJustAbove",
     [] { return IsVecSameDir(XYZ(0, 0, 2), XYZ(0, 3, 4), Below(0.8)); }, 1},
    {"IsVecParallel_CosineEqualToTheToleranceIsNot",
     [] { return IsVecParallel(XYZ(0, 0, 2), XYZ(0, -3, -4), 0.8); }, 0},
    {"IsVecParallel_OppositeCosineJustAbove",
     [] { return IsVecParallel(XYZ(0, 0, 2), XYZ(0, -3, -4), Below(0.8)); }, 1},
    {"IsVecSameDir_OppositeCosineBelowAnyPositiveTolerance",
     [] { return IsVecSameDir(XYZ(0, 0, 2), XYZ(0, -3, -4), Below(0.8)); }, 0},
    // Lengths: exactly 1e-12 is long enough (inclusive), the double below not.
    {"IsVecSameDir_LengthExactlyTheTolerance",
     [] { return IsVecSameDir(XYZ(1e-12, 0, 0), XYZ(1, 0, 0), 0.5); }, 1},
    {"IsVecSameDir_LengthJustBelow",
     [] { return IsVecSameDir(XYZ(1, 0, 0), XYZ(Below(1e-12), 0, 0), 0.5); }, 0},
    {"IsVecParallel_LengthExactlyTheTolerance",
     [] { return IsVecParallel(XYZ(0, 1, 0), XYZ(0, -1e-12, 0), 0.5); }, 1},
    {"IsVecParallel_LengthJustBelow",
     [] { return IsVecParallel(XYZ(0, 0, Below(1e-12)), XYZ(0, 0, 1), 0.5); }, 0},

    // (b - a) x (c - a) = (0, 0, k): half its square against 1e-5, inclusive.
    {"IsTriangleValid_HalfSquareExactlyTheTolerance",
     [] { return IsTriangleValid(XYZ(0, 0, 0), XYZ(1, 0, 0), XYZ(0, kTriangleEdge, 0)); }, 1},
    {"IsTriangleValid_JustShort",
     [] { return IsTriangleValid(XYZ(0, 0, 0), XYZ(1, 0, 0), XYZ(0, Below(kTriangleEdge), 0)); },
     0},
    {"IsTriangleValid_RightTriangle",
     [] { return IsTriangleValid(XYZ(0, 0, 0), XYZ(2, 0, 0), XYZ(0, 2, 0)); }, 1},
    {"IsTriangleValid_Collinear",
     [] { return IsTriangleValid(XYZ(0, 0, 0), XYZ(1, 1, 1), XYZ(3, 3, 3)); }, 0},
    // The area against which the square's bound stands is sqrt(5e-6), about
    // 2.24e-3: legs 1 and 4e-3 (area 2e-3) are short of it, 1 and 4.6e-3
    // (area 2.3e-3) are not.
    {"IsTriangleValid_AreaTwoThousandthsIsNot",
     [] { return IsTriangleValid(XYZ(0, 0, 0), XYZ(1, 0, 0), XYZ(0, 4e-3, 0)); }, 0},
    {"IsTriangleValid_AreaAboveTheBound",
     [] { return IsTriangleValid(XYZ(0, 0, 0), XYZ(0, 0, 4.6e-3), XYZ(1, 0, 0)); }, 1},
    // Area 5e-4: above 1e-5 as an area, but 0.5 |n|^2 = 5e-7 is not.
    {"IsTriangleValid_TestsTheSquareNotTheArea",
     [] { return IsTriangleValid(XYZ(0, 0, 0), XYZ(1, 0, 0), XYZ(0, 1e-3, 0)); }, 0},

    {"IsPtOnPlane_ResidualAtTheToleranceIsNot",
     [] { return IsPtOnPlane(XYZ(5, 7, 1e-5), PLANE(0, 0, 1, 0)); }, 0},
    {"IsPtOnPlane_JustInside",
     [] { return IsPtOnPlane(XYZ(5, 7, Below(1e-5)), PLANE(0, 0, 1, 0)); }, 1},
    {"IsPtOnPlane_BelowThePlane", [] { return IsPtOnPlane(XYZ(0, 0, -1e-5), PLANE(0, 0, 1, 0)); },
     0},
    {"IsPtOnPlane_OnAShiftedPlane", [] { return IsPtOnPlane(XYZ(1, 2, 5), PLANE(0, 0, 1, -5)); },
     1},
    // The coefficients as they stand: with (0, 0, 2, -10), z = 5 + 6e-6 has
    // a residual of 1.2e-5, off the plane, though only 6e-6 from it.
    {"IsPtOnPlane_CoefficientsAsTheyStand",
     [] { return IsPtOnPlane(XYZ(0, 0, 5 + 6e-6), RawPlane(0, 0, 2, -10)); }, 0},
    {"IsPtOnPlane_CoefficientsAsTheyStandInside",
     [] { return IsPtOnPlane(XYZ(0, 0, 5 + 4e-6), RawPlane(0, 0, 2, -10)); }, 1},

    {"IsPtsCollinear_BeyondTheSegment",
     [] { return IsPtsCollinear(XYZ(0, 0, 0), XYZ(1, 0, 0), XYZ(3, 0, 0)); }, 1},
    {"IsPtsCollinear_RightAngle",
     [] { return IsPtsCollinear(XYZ(0, 0, 0), XYZ(1, 0, 0), XYZ(0, 1, 0)); }, 0},
    {"IsPtsCollinear_OnePositionThreeTimes",
     [] { return IsPtsCollinear(XYZ(2, 3, 4), XYZ(2, 3, 4), XYZ(2, 3, 4)); }, -1},
    {"IsPtsCollinear_OnePositionWithinTheBox",
     [] { return IsPtsCollinear(XYZ(0, 0, 0), XYZ(9e-6, 0, -9e-6), XYZ(0, 9e-6, 9e-6)); }, -1},
    {"IsPtsCollinear_TwoPositionsAlwaysALine",
     [] { return IsPtsCollinear(XYZ(0, 0, 0), XYZ(0, 0, 0), XYZ(0, 1, 0)); }, 1},
    // a and b the same, c the same as b but not as a: still two positions.
    {"IsPtsCollinear_SameAsBButNotAsA",
     [] { return IsPtsCollinear(XYZ(0, 0, 0), XYZ(9e-6, 0, 0), XYZ(1.5e-5, 0, 0)); }, 1},
    {"IsPtsCollinear_CIsA", [] { return IsPtsCollinear(XYZ(1, 2, 3), XYZ(4, 6, 3), XYZ(1, 2, 3)); },
     1},
    {"IsPtsCollinear_CIsB", [] { return IsPtsCollinear(XYZ(1, 2, 3), XYZ(4, 6, 3), XYZ(4, 6, 3)); },
     1},
    {"IsPtsCollinear_BetweenSagJustUnder",
     [] {
         return IsPtsCollinear(XYZ(0, 0, 0), XYZ(16 * kUnder, 0, 0),
                               XYZ(8 * kUnder, 6 * kUnder, 0));
     },
     1},
    {"IsPtsCollinear_BetweenSagJustOver",
     [] {
         return IsPtsCollinear(XYZ(0, 0, 0), XYZ(16 * kOver, 0, 0), XYZ(8 * kOver, 6 * kOver, 0));
     },
     0},
    // The same triangle with b at the apex: c lies beyond b, d3 - |d1 - d2|
    // = 10u - 6u.
    {"IsPtsCollinear_BeyondSagJustUnder",
     [] {
         return IsPtsCollinear(XYZ(0, 0, 0), XYZ(8 * kUnder, 6 * kUnder, 0),
                               XYZ(16 * kUnder, 0, 0));
     },
     1},
    {"IsPtsCollinear_BeyondSagJustOver",
     [] {
         return IsPtsCollinear(XYZ(0, 0, 0), XYZ(8 * kOver, 6 * kOver, 0), XYZ(16 * kOver, 0, 0));
     },
     0},
    // An absolute length: a point 0.05 off the middle of a 1000-long segment
    // adds about 5e-6 to the path and counts as on the line; 0.1 off adds
    // about 2e-5 and does not.
    {"IsPtsCollinear_LongSegmentSmallSag",
     [] { return IsPtsCollinear(XYZ(0, 0, 0), XYZ(1000, 0, 0), XYZ(500, 0.05, 0)); }, 1},
    // Both distance tests are strict: c between a and b with d1 + d2 - d3
    // exactly 1e-5 (and d3 - |d1 - d2| = B above it) is not on the line; nor
    // is c beyond b with d3 - |d1 - d2| exactly 1e-5 (and d1 + d2 - d3 about
    // B).
    {"IsPtsCollinear_BetweenSagExactlyTheToleranceIsNot",
     [] { return IsPtsCollinear(XYZ(0, 0, 0), XYZ(kSagB, 0, 0), XYZ(kSagB / 2, kApexY, 0)); }, 0},
    {"IsPtsCollinear_BeyondSagExactlyTheToleranceIsNot",
     [] { return IsPtsCollinear(XYZ(0, 0, 0), XYZ(kSagD, 0, 0), XYZ(kFarX, kFarY, 0)); }, 0},
    {"IsPtsCollinear_LongSegmentLargerSag",
     [] { return IsPtsCollinear(XYZ(0, 0, 0), XYZ(1000, 0, 0), XYZ(500, 0, 0.1)); }, 0},
};

class PredicateBoundary : public ::testing::TestWithParam<Answer> {};

TEST_P(PredicateBoundary, Answers) {
    EXPECT_EQ(GetParam().expected, GetParam().ask());
}

INSTANTIATE_TEST_SUITE_P(Predicates, PredicateBoundary, ::testing::ValuesIn(kAnswers),
                         CaseName<Answer>);

TEST(PredicateInputs, CraftedEdgesRoundAsTheirCommentsSay) {
    // The crafted inputs above, checked on their own so that a failing case
    // is the routine's and not the input's.
    EXPECT_EQ(1.0000000000000003e-15, kNullEdge * kNullEdge);
    EXPECT_LT(1e-15, kNullEdge * kNullEdge);
    EXPECT_LT(1.0000000000000003e-15, Above(kNullEdge) * Above(kNullEdge));
    EXPECT_EQ(1e-5, 0.5 * (kTriangleEdge * kTriangleEdge));
    EXPECT_GT(1e-5, 0.5 * (Below(kTriangleEdge) * Below(kTriangleEdge)));
    EXPECT_EQ(9.999999747378752e-06, 4 * kUnder);
    EXPECT_EQ(1.0000003385357559e-05, 4 * kOver);
    // The sags of the long segment, in long double.
    const L sagSmall = 2 * std::sqrt(L(500) * 500 + L(0.05) * L(0.05)) - 1000;
    const L sagLarge = 2 * std::sqrt(L(500) * 500 + L(0.1) * L(0.1)) - 1000;
    EXPECT_NEAR(5e-6, static_cast<double>(sagSmall), 1e-9);
    EXPECT_NEAR(2e-5, static_cast<double>(sagLarge), 1e-9);
    // The exact sags: 2 D - B is 1e-5 in long double, and the lengths as the
    // distance routine gives them.
    EXPECT_EQ(L(1e-5), 2 * L(kSagD) - L(kSagB));
    const XYZ origin(0, 0, 0), apex(kSagB / 2, kApexY, 0), beyond(kFarX, kFarY, 0);
    EXPECT_EQ(kSagD, PtPtDist(apex, origin));
    EXPECT_EQ(kSagD, PtPtDist(apex, XYZ(kSagB, 0, 0)));
    EXPECT_EQ(kSagB, PtPtDist(beyond, origin));
    EXPECT_EQ(kSagD, PtPtDist(beyond, XYZ(kSagD, 0, 0)));
    // The true lengths agree to within an ulp or two: a right geometry.
    EXPECT_NEAR(kSagD,
                static_cast<double>(std::sqrt(L(kSagB / 2) * (kSagB / 2) + L(kApexY) * kApexY)),
                4e-21);
    EXPECT_NEAR(kSagB, static_cast<double>(std::sqrt(L(kFarX) * kFarX + L(kFarY) * kFarY)), 4e-21);
}

TEST(IsPtsCollinear, IsSymmetricInAAndBAndKeepsTheCallersCopies) {
    const XYZ a(0, 0, 0), b(4, 0, 0), c(2, 1, 0), d(9, 0, 0);
    EXPECT_EQ(0, IsPtsCollinear(a, b, c));
    EXPECT_EQ(0, IsPtsCollinear(b, a, c));
    EXPECT_EQ(1, IsPtsCollinear(a, b, d));
    EXPECT_EQ(1, IsPtsCollinear(b, a, d));
    EXPECT_EQ(4.0, b.x);
}

// ------------------------------------------------------------ coinciding planes

struct PlaneSameCase {
    const char* name;
    double a, b, c, d;
    double pa, pb, pc, pd;
    int expected;
};

void PrintTo(const PlaneSameCase& c, std::ostream* os) {
    *os << c.name;
}

const PlaneSameCase kPlaneSameCases[] = {
    {"SamePlane", 0, 0, 1, -5, 0, 0, 1, -5, 1},
    {"AllFourNegated", 0, 0, 1, -5, 0, 0, -1, 5, 1},
    // z = 5 and z = -5: parallel, their constants equal in absolute value.
    {"MirrorPlaneIsNot", 0, 0, 1, -5, 0, 0, 1, 5, 0},
    {"MirrorPlaneWithNegatedNormalIsNot", 0, 0, 1, -5, 0, 0, -1, -5, 0},
    {"TiltedNegated", 0.6, 0.8, 0, -2, -0.6, -0.8, 0, 2, 1},
    {"TiltedMirrorIsNot", 0.6, 0.8, 0, -2, 0.6, 0.8, 0, 2, 0},
    {"ThroughTheOriginEitherOrientation", 0, 1, 0, 0, 0, -1, 0, 0, 1},
    {"Perpendicular", 1, 0, 0, 0, 0, 0, 1, 0, 0},
    // Constants 1e-5 apart are the same (inclusive), the next double not.
    {"ConstantsAtTheTolerance", 0, 0, 1, 0, 0, 0, 1, 1e-5, 1},
    {"ConstantsJustBeyond", 0, 0, 1, 0, 0, 0, 1, Above(1e-5), 0},
    {"NegatedConstantsAtTheTolerance", 0, 0, 1, 0, 0, 0, -1, 1e-5, 1},
    {"NegatedConstantsJustBeyond", 0, 0, 1, 0, 0, 0, -1, Above(1e-5), 0},
    // z = -2e-5 and -z - 1e-5 = 0, i.e. z = -1e-5: opposite normals, the
    // constants of one sign and 2e-5 - 1e-5 exactly 1e-5 once the second is
    // turned (inclusive); a constant one ulp nearer zero than -1e-5 is beyond.
    {"OppositeNormalsConstantsAtTheTolerance", 0, 0, 1, 2e-5, 0, 0, -1, -1e-5, 1},
    {"OppositeNormalsConstantsJustBeyond", 0, 0, 1, 2e-5, 0, 0, -1, -Below(1e-5), 0},
    // |(1e-5, 0, 1) x (0, 0, 1)| = 1e-5 exactly: not parallel (strict).
    {"NormalsCrossAtTheTolerance", 1e-5, 0, 1, 0, 0, 0, 1, 0, 0},
    {"NormalsCrossJustInside", Below(1e-5), 0, 1, 0, 0, 0, 1, 0, 1},
    {"NegatedNormalsCrossJustInside", Below(1e-5), 0, -1, 0, 0, 0, 1, 0, 1},
    // The coefficients are compared as they stand: z = 5 written with a
    // normal of length 2 has the constant -10.
    {"NormalsOfDifferentLengthCompareRawConstants", 0, 0, 2, -10, 0, 0, 1, -5, 0},
};

class PlaneSameTable : public ::testing::TestWithParam<PlaneSameCase> {};

TEST_P(PlaneSameTable, Answers) {
    const PlaneSameCase& c = GetParam();
    EXPECT_EQ(c.expected, IsPlaneSame(c.a, c.b, c.c, c.d, RawPlane(c.pa, c.pb, c.pc, c.pd)));
    // The relation is symmetric.
    EXPECT_EQ(c.expected, IsPlaneSame(c.pa, c.pb, c.pc, c.pd, RawPlane(c.a, c.b, c.c, c.d)));
}

INSTANTIATE_TEST_SUITE_P(IsPlaneSame, PlaneSameTable, ::testing::ValuesIn(kPlaneSameCases),
                         CaseName<PlaneSameCase>);

TEST(IsPlaneSame, ReadsThePlanesCoefficientsNotItsPointAndNormal) {
    // The record built from the equation (normalised by its constructor),
    // and one whose through point and normal say z = 0 while its
    // coefficients say z = 5.
    EXPECT_EQ(1, IsPlaneSame(0, 0, 1, -5, PLANE(0, 0, -2, 10)));
    EXPECT_EQ(1, IsPlaneSame(0, 0, 1, -5, RawPlane(0, 0, 1, -5)));
    EXPECT_EQ(0, IsPlaneSame(0, 0, 1, 0, RawPlane(0, 0, 1, -5)));
}

TEST(IsPlaneSame, RandomPlaneAgainstItsNegationAndItsMirror) {
    std::mt19937 rng(2296u);
    for (int i = 0; i < 500; ++i) {
        double n[3];
        L len = 0;
        for (double& c : n) {
            c = golden::Draw(rng, -1, 1);
            len += L(c) * c;
        }
        len = std::sqrt(len);
        if (len < 0.1) {
            continue;
        }
        for (double& c : n) {
            c = static_cast<double>(c / len);
        }
        const double d = golden::Draw(rng, 0.5, 10);
        const PLANE plane = RawPlane(n[0], n[1], n[2], d);
        EXPECT_EQ(1, IsPlaneSame(n[0], n[1], n[2], d, plane)) << i;
        EXPECT_EQ(1, IsPlaneSame(-n[0], -n[1], -n[2], -d, plane)) << i;
        EXPECT_EQ(0, IsPlaneSame(n[0], n[1], n[2], -d, plane)) << i;
        EXPECT_EQ(0, IsPlaneSame(-n[0], -n[1], -n[2], d, plane)) << i;
    }
}

// ------------------------------------------------------------ coplanar arrays

struct CoplanarCase {
    const char* name;
    std::vector<XYZ> pts;
    int n; // -100: all of pts
    int expected;
    bool written;
    double plane[4];
};

void PrintTo(const CoplanarCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr int kAll = -100;

const CoplanarCase kCoplanarCases[] = {
    {"SquareInTheXYPlane",
     {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
     kAll,
     1,
     true,
     {0, 0, 1, 0}},
    {"RaisedCornerIsOffThePlaneThePlaneStaysWritten",
     {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0.1}},
     kAll,
     0,
     true,
     {0, 0, 1, 0}},
    {"OnlyTheFirstNPointsCount",
     {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0.1}},
     3,
     1,
     true,
     {0, 0, 1, 0}},
    {"ClockwiseGivesTheOtherNormal",
     {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {5, 5, 0}},
     kAll,
     1,
     true,
     {0, 0, -1, 0}},
    {"ShiftedPlane", {{0, 0, 5}, {1, 0, 5}, {0, 1, 5}, {3, 7, 5}}, kAll, 1, true, {0, 0, 1, -5}},
    // A residual of exactly 1e-5 is in the plane (inclusive), the next
    // double is not.
    {"ResidualAtTheTolerance",
     {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 1e-5}},
     kAll,
     1,
     true,
     {0, 0, 1, 0}},
    {"ResidualBelowAtTheTolerance",
     {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, -1e-5}},
     kAll,
     1,
     true,
     {0, 0, 1, 0}},
    {"ResidualJustBeyond",
     {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, Above(1e-5)}},
     kAll,
     0,
     true,
     {0, 0, 1, 0}},
    // (2, 0, 0) lies on the line of the first two: r is (0, 1, 0), the
    // first point off it, and (0, 0, 1) then fails.
    {"FirstPointOffTheLineMakesThePlane",
     {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, 0, 1}},
     kAll,
     0,
     true,
     {0, 0, 1, 0}},
    {"FirstPointOffTheLineMakesThePlaneOtherOrder",
     {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 1}, {0, 1, 0}},
     kAll,
     0,
     true,
     {0, -1, 0, 0}},
    // Copies of the first point are skipped when looking for q, and count
    // as collinear when looking for r.
    {"CopiesOfTheFirstPointBeforeQ",
     {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {9e-6, 0, 0}, {0, 1, 0}},
     kAll,
     1,
     true,
     {0, 0, 1, 0}},
    {"TwoPoints", {{0, 0, 0}, {1, 0, 0}}, kAll, -1, false, {}},
    {"NoPoints", {}, kAll, -1, false, {}},
    {"NegativeCount", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, -3, -1, false, {}},
    {"FiveCopiesOfOnePoint",
     {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}},
     kAll,
     -2,
     false,
     {}},
    {"OnePositionWithinTheBox",
     {{0, 0, 0}, {9e-6, 0, 0}, {0, -9e-6, 0}, {0, 0, 9e-6}},
     kAll,
     -2,
     false,
     {}},
    {"FivePointsOnALine",
     {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {-3, -3, -3}, {7, 7, 7}},
     kAll,
     -3,
     false,
     {}},
    {"OnALineWithCopiesAndASmallSag",
     {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0.5, 1e-6, 0}, {3, 0, 0}, {1, 0, 0}},
     kAll,
     -3,
     false,
     {}},
};

class CoplanarTable : public ::testing::TestWithParam<CoplanarCase> {};

void ExpectPlane(const CoplanarCase& c, const double plane[4]) {
    for (int k = 0; k < 4; ++k) {
        if (c.written) {
            EXPECT_EQ(c.plane[k], plane[k]) << "coefficient " << k;
        } else {
            EXPECT_EQ(kSentinel, plane[k]) << "coefficient " << k;
        }
    }
}

TEST_P(CoplanarTable, GivesTheCodeAndThePlane) {
    const CoplanarCase& c = GetParam();
    const int n = c.n == kAll ? static_cast<int>(c.pts.size()) : c.n;
    double plane[4] = {kSentinel, kSentinel, kSentinel, kSentinel};
    EXPECT_EQ(c.expected, IsPtsCoplanar(c.pts.data(), n, plane));
    ExpectPlane(c, plane);
}

TEST_P(CoplanarTable, FourDoubleRecordsIgnoreWAndFoldTheDegenerateCodes) {
    const CoplanarCase& c = GetParam();
    const int n = c.n == kAll ? static_cast<int>(c.pts.size()) : c.n;
    std::vector<XYZW> pts;
    double w = 1e30;
    for (const XYZ& p : c.pts) {
        pts.emplace_back(p.x, p.y, p.z, w);
        w = -w / 7;
    }
    double plane[4] = {kSentinel, kSentinel, kSentinel, kSentinel};
    EXPECT_EQ(c.expected < 0 ? -1 : c.expected, IsPtsCoplanarW(pts.data(), n, plane));
    ExpectPlane(c, plane);
}

INSTANTIATE_TEST_SUITE_P(IsPtsCoplanar, CoplanarTable, ::testing::ValuesIn(kCoplanarCases),
                         CaseName<CoplanarCase>);

// Drawn one coordinate after the other, the same points on every platform.
XYZ DrawPoint(std::mt19937& rng, double lo, double hi) {
    const double x = golden::Draw(rng, lo, hi), y = golden::Draw(rng, lo, hi);
    return XYZ(x, y, golden::Draw(rng, lo, hi));
}

L Residual(const double plane[4], const XYZ& p) {
    return L(plane[0]) * p.x + L(plane[1]) * p.y + L(plane[2]) * p.z + plane[3];
}

TEST(IsPtsCoplanar, ThePointOffTheLineIsSoughtFromTheSecondPointOn) {
    // pts[1] is the same position as pts[0] by the per-component test, so q
    // is pts[2]; but pts[1] is more than 1e-5 off the line through pts[0]
    // and q by the distance test, so it is the third point of the plane,
    // before pts[3]. That plane holds the x axis and (0, 1, 1): pts[3] is
    // about 0.707 from it. Seeking r only after q would take pts[3] and the
    // plane z = 0, on which pts[1] lies within 1e-5.
    const XYZ pts[4] = {{0, 0, 0}, {0, 9e-6, 9e-6}, {1, 0, 0}, {0, 1, 0}};
    const XYZW ptsW[4] = {{0, 0, 0, 5}, {0, 9e-6, 9e-6, 5}, {1, 0, 0, 5}, {0, 1, 0, 5}};
    const double h = static_cast<double>(std::sqrt(0.5L));
    double plane[4] = {kSentinel, kSentinel, kSentinel, kSentinel};
    double planeW[4] = {kSentinel, kSentinel, kSentinel, kSentinel};
    EXPECT_EQ(0, IsPtsCoplanar(pts, 4, plane));
    EXPECT_EQ(0, IsPtsCoplanarW(ptsW, 4, planeW));
    for (const double* p : {plane, planeW}) {
        EXPECT_EQ(0.0, p[0]);
        EXPECT_NEAR(-h, p[1], 1e-15);
        EXPECT_NEAR(h, p[2], 1e-15);
        EXPECT_EQ(0.0, p[3]);
    }
}

TEST(IsPtsCoplanar, RandomPointsOfAPlaneGiveItAndARaisedOneBreaksIt) {
    const unsigned seed = 2297u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    for (int i = 0; i < 300; ++i) {
        // A frame o, e1, e2 and points o + s e1 + t e2 of its plane.
        const XYZ o = DrawPoint(rng, -10, 10);
        const XYZ e1 = DrawPoint(rng, -1, 1), e2 = DrawPoint(rng, -1, 1);
        // The normal e1 x e2 in long double; skip frames near degenerate.
        const L nx = L(e1.y) * e2.z - L(e1.z) * e2.y, ny = L(e1.z) * e2.x - L(e1.x) * e2.z,
                nz = L(e1.x) * e2.y - L(e1.y) * e2.x;
        const L nlen = std::sqrt(nx * nx + ny * ny + nz * nz);
        if (nlen < 0.2) {
            continue;
        }
        const int n = 3 + static_cast<int>(rng() % 8);
        std::vector<XYZ> pts;
        std::vector<XYZW> ptsW;
        for (int k = 0; k < n; ++k) {
            const double s = golden::Draw(rng, -3, 3);
            const double t = golden::Draw(rng, -3, 3);
            const XYZ p(o.x + s * e1.x + t * e2.x, o.y + s * e1.y + t * e2.y,
                        o.z + s * e1.z + t * e2.z);
            pts.push_back(p);
            ptsW.emplace_back(p.x, p.y, p.z, golden::Draw(rng, -1e9, 1e9));
        }
        double plane[4];
        const int code = IsPtsCoplanar(pts.data(), n, plane);
        if (code != 1) {
            // Only a triple the distance test takes for collinear may say so.
            ASSERT_EQ(-3, code) << "case " << i;
            continue;
        }
        // A unit normal along +-(e1 x e2), and every point on the plane.
        const L len =
            std::sqrt(L(plane[0]) * plane[0] + L(plane[1]) * plane[1] + L(plane[2]) * plane[2]);
        ASSERT_NEAR(1.0, static_cast<double>(len), 1e-14) << "case " << i;
        const L cosine = (plane[0] * nx + plane[1] * ny + plane[2] * nz) / nlen;
        ASSERT_NEAR(1.0, static_cast<double>(std::fabs(cosine)), 1e-12) << "case " << i;
        for (const XYZ& p : pts) {
            ASSERT_LT(std::fabs(static_cast<double>(Residual(plane, p))), 1e-12) << "case " << i;
        }
        double planeW[4];
        ASSERT_EQ(1, IsPtsCoplanarW(ptsW.data(), n, planeW)) << "case " << i;
        for (int k = 0; k < 4; ++k) {
            ASSERT_EQ(plane[k], planeW[k]) << "case " << i;
        }
        // One more point 1e-3 off the plane along its normal.
        const double h = 1e-3 / static_cast<double>(nlen);
        const XYZ& last = pts.back();
        pts.emplace_back(last.x + h * static_cast<double>(nx), last.y + h * static_cast<double>(ny),
                         last.z + h * static_cast<double>(nz));
        double raised[4];
        ASSERT_EQ(0, IsPtsCoplanar(pts.data(), n + 1, raised)) << "case " << i;
        for (int k = 0; k < 4; ++k) {
            ASSERT_EQ(plane[k], raised[k]) << "case " << i;
        }
    }
}

} // namespace
