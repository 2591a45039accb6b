// Unit tests of the numbered planar line and segment routines.
//
// Crafted cases with literal answers pin each result and each tolerance on
// both sides, the inputs chosen so that the quantity tested (a determinant,
// a product, a parameter, a discriminant) comes out exactly at the bound or
// at its neighbour. Outputs are pre-filled with a sentinel so that what is
// left unwritten on failure shows. Seeded random cases check properties in
// long double: a foot is on the line and its offset perpendicular to it, an
// intersection lies on both lines, distances and parameters agree with the
// clamped projection, and a line's points on a conic satisfy both equations.
#include <korvel/legacy/points.h>
#include <korvel/routines/planar_lines.h>

#include "case_name.h"
#include "golden_inputs.h"

#include <gtest/gtest.h>

#include "interface/pins.h"

#include <cmath>
#include <limits>
#include <ostream>
#include <random>

namespace {

// The exported signatures to the letter: loose doubles by value, records by
// const reference, outputs by pointer.
PIN(int (*)(double, double, double, double, double*, double*, double*), &LnCoef2Pts);
PIN(void (*)(double, double, double, double, double*, double*, double*), &LnCoefPtDir);
PIN(int (*)(double, double, double, double, double, double, double*, double*), &PtLnFoot2d);
PIN(double (*)(double, double, double, double, double, double), &PtSegParam2d);
PIN(double (*)(double, double, double, double, double, double, double*, double*), &PtSegNearest2d);
PIN(double (*)(double, double, double, double, double, double), &PtLnDist2d);
PIN(double (*)(double, double, double, double, double, double), &PtSegDist2d);
PIN(int (*)(double, double, double, double, double, double, double, double, double*, double*),
    &LnLnIntersectPts);
PIN(int (*)(double, double, double, double, double, double, double, double, double*, double*),
    &RaySegIntersect2d);
PIN(int (*)(double, double, double, double, double, double, double, double, double*, double*),
    &SegSegIntersect2d);
PIN(int (*)(const XY&, const XY&, const XY&, const XY&, double*, double*, XY*), &LnLnParams2d);
PIN(int (*)(double, double, double, double, double, double, double, double, double, XYZ*, XYZ*),
    &LnConicIntersect);

using L = long double;

// A value no routine computes here, to show which outputs were written.
constexpr double kSentinel = -777.25;

double Below(double v) {
    return std::nextafter(v, -std::numeric_limits<double>::infinity());
}

double Above(double v) {
    return std::nextafter(v, std::numeric_limits<double>::infinity());
}

// ------------------------------------------------------------ line equations

struct CoefCase {
    const char* name;
    double x1, y1, x2, y2;
    int result;
    double A, B, C; // C == kSentinel: left unwritten
};

void PrintTo(const CoefCase& c, std::ostream* os) {
    *os << c.name;
}

const CoefCase kCoefCases[] = {
    {"Diagonal", 0, 0, 2, 2, 1, 2, -2, 0},
    // 4 x - 3 y + 2 = 0 holds at (1, 2) and (4, 6).
    {"General", 1, 2, 4, 6, 1, 4, -3, 2},
    {"Horizontal", -1, 3, 5, 3, 1, 0, -6, 18},
    // One point twice: A and B are written, C is not.
    {"CoincidentPoints", 3, -4, 3, -4, 0, 0, 0, kSentinel},
    // A = 1e-12 exactly is not below the tolerance (strict): a line.
    {"RiseAtTolerance", 0, 0, 0, 1e-12, 1, 1e-12, 0, 0},
    {"RiseBelowTolerance", 0, 0, 0, 0x1.19799812dea10p-40, 0, 0x1.19799812dea10p-40, 0, kSentinel},
    {"RunAtTolerance", 1e-12, 0, 0, 0, 1, 0, 1e-12, 0},
    {"RunBelowTolerance", 0x1.19799812dea10p-40, 0, 0, 0, 0, 0, 0x1.19799812dea10p-40, kSentinel},
};

class LnCoef2PtsTable : public ::testing::TestWithParam<CoefCase> {};

TEST_P(LnCoef2PtsTable, GivesTheLineOrRefusesCoincidentPoints) {
    const CoefCase& c = GetParam();
    double A = kSentinel, B = kSentinel, C = kSentinel;
    EXPECT_EQ(c.result, LnCoef2Pts(c.x1, c.y1, c.x2, c.y2, &A, &B, &C));
    EXPECT_EQ(c.A, A);
    EXPECT_EQ(c.B, B);
    EXPECT_EQ(c.C, C);
}

INSTANTIATE_TEST_SUITE_P(LnCoef2Pts, LnCoef2PtsTable, ::testing::ValuesIn(kCoefCases),
                         CaseName<CoefCase>);

TEST(LnCoef2Pts, TheBelowToleranceInputIsTheNeighbourOfTheBound) {
    EXPECT_EQ(0x1.19799812dea10p-40, Below(1e-12));
}

TEST(LnCoefPtDir, GivesTheLineThroughThePoint) {
    double A = kSentinel, B = kSentinel, C = kSentinel;
    // Direction (3, 4) through (1, 2): 4 x - 3 y + 2 = 0.
    LnCoefPtDir(3, 4, 1, 2, &A, &B, &C);
    EXPECT_EQ(4.0, A);
    EXPECT_EQ(-3.0, B);
    EXPECT_EQ(2.0, C);
    // A zero direction gives the zero line, written all the same.
    LnCoefPtDir(0, 0, 7, 9, &A, &B, &C);
    EXPECT_EQ(0.0, A);
    EXPECT_EQ(0.0, B);
    EXPECT_EQ(0.0, C);
}

TEST(LnCoefPtDir, RandomLineHoldsAtThePointAndAlongTheDirection) {
    std::mt19937 rng(5101u);
    for (int i = 0; i < 1000; ++i) {
        const double dx = golden::Draw(rng, -10, 10), dy = golden::Draw(rng, -10, 10);
        const double px = golden::Draw(rng, -10, 10), py = golden::Draw(rng, -10, 10);
        double A, B, C;
        LnCoefPtDir(dx, dy, px, py, &A, &B, &C);
        // The point satisfies the equation, and the normal (A, B) is
        // perpendicular to the direction.
        ASSERT_NEAR(0.0, static_cast<double>(L(A) * px + L(B) * py + C), 1e-12) << "case " << i;
        ASSERT_EQ(0.0L, L(A) * dx + L(B) * dy) << "case " << i;
    }
}

// ------------------------------------------------------------ foot of a perpendicular

struct FootCase {
    const char* name;
    double px, py, x1, y1, x2, y2;
    int result;
    double fx, fy; // kSentinel when unwritten
};

void PrintTo(const FootCase& c, std::ostream* os) {
    *os << c.name;
}

const FootCase kFootCases[] = {
    {"OntoTheXAxis", 0, 1, -1, 0, 1, 0, 1, 0, 0},
    {"BeyondTheSegmentStillTheLine", 3, 1, 0, 0, 2, 2, 1, 2, 2},
    {"OntoAVerticalLine", 5, -3, 2, 0, 2, 1, 1, 2, -3},
    {"OnTheLineIsItself", 1.5, 1.5, 0, 0, 2, 2, 1, 1.5, 1.5},
    {"CoincidentPointsHaveNone", 5, 5, 1, 1, 1, 1, 0, kSentinel, kSentinel},
    // Points 1e-6 apart: det = -(1e-6 * 1e-6) = -1e-12 exactly, refused
    // (inclusive), though the two points are distinct.
    {"PointsAtToleranceApartHaveNone", 1, 5e-7, 0, 0, 0, 1e-6, 0, kSentinel, kSentinel},
    // One ulp further apart |det| exceeds 1e-12: the foot (0, 5e-7).
    {"PointsJustBeyondToleranceApart", 1, 5e-7, 0, 0, 0, 0x1.0c6f7a0b5ed8ep-20, 1, 0, 5e-7},
};

class PtLnFoot2dTable : public ::testing::TestWithParam<FootCase> {};

TEST_P(PtLnFoot2dTable, DropsThePerpendicularOrLeavesTheFootUnwritten) {
    const FootCase& c = GetParam();
    double fx = kSentinel, fy = kSentinel;
    EXPECT_EQ(c.result, PtLnFoot2d(c.px, c.py, c.x1, c.y1, c.x2, c.y2, &fx, &fy));
    EXPECT_EQ(c.fx, fx);
    if (c.fy == kSentinel) {
        EXPECT_EQ(c.fy, fy);
    } else {
        EXPECT_NEAR(c.fy, fy, 1e-21);
    }
}

INSTANTIATE_TEST_SUITE_P(PtLnFoot2d, PtLnFoot2dTable, ::testing::ValuesIn(kFootCases),
                         CaseName<FootCase>);

TEST(PtLnFoot2d, CraftedBoundInputsAreWhatTheyClaim) {
    EXPECT_EQ(1e-12, 1e-6 * 1e-6);
    EXPECT_EQ(0x1.0c6f7a0b5ed8ep-20, Above(1e-6));
    EXPECT_GT(Above(1e-6) * Above(1e-6), 1e-12);
}

TEST(PtLnFoot2d, RandomFootIsOnTheLineAndPerpendicular) {
    const unsigned seed = 5102u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    for (int i = 0; i < 3000; ++i) {
        const double px = golden::Draw(rng, -10, 10), py = golden::Draw(rng, -10, 10);
        const double x1 = golden::Draw(rng, -10, 10), y1 = golden::Draw(rng, -10, 10);
        const double x2 = golden::Draw(rng, -10, 10), y2 = golden::Draw(rng, -10, 10);
        const L dx = L(x2) - x1, dy = L(y2) - y1, len = std::sqrt(dx * dx + dy * dy);
        if (len < 1e-3) {
            continue;
        }
        double fx = kSentinel, fy = kSentinel;
        ASSERT_EQ(1, PtLnFoot2d(px, py, x1, y1, x2, y2, &fx, &fy)) << "case " << i;
        // On the line: the cross product of (F - P1) with the unit direction.
        const L off = ((L(fx) - x1) * dy - (L(fy) - y1) * dx) / len;
        ASSERT_NEAR(0.0, static_cast<double>(off), 1e-12) << "case " << i;
        // Perpendicular: (P - F) has no component along the direction.
        const L along = ((L(px) - fx) * dx + (L(py) - fy) * dy) / len;
        ASSERT_NEAR(0.0, static_cast<double>(along), 1e-12) << "case " << i;
    }
}

// ------------------------------------------------------------ segment parameter and nearest point

struct ParamCase {
    const char* name;
    double px, py, x1, y1, x2, y2;
    double t;      // PtSegParam2d
    double nt;     // PtSegNearest2d's result
    double nx, ny; // and its point
};

void PrintTo(const ParamCase& c, std::ostream* os) {
    *os << c.name;
}

const ParamCase kParamCases[] = {
    {"BeyondTheSecondEnd", 3, 1, 0, 0, 2, 0, 1, 1, 2, 0},
    {"BeforeTheFirstEnd", -1, 5, 0, 0, 2, 0, 0, 0, 0, 0},
    {"Alongside", 1, 7, 0, 0, 2, 0, 0.5, 0.5, 1, 0},
    {"AtTheSecondEndIsOne", 2, 9, 0, 0, 2, 0, 1, 1, 2, 0},
    // No run in x: the parameter from y.
    {"VerticalSegmentFromY", 5, 1, 0, 0, 0, 4, 0.25, 0.25, 0, 1},
    {"VerticalSegmentBeyond", -3, 5, 0, 0, 0, 4, 1, 1, 0, 4},
    // Both spans below 1e-12: a point; 0 and (x1, y1).
    {"DegenerateSegment", 5, 5, 1, 2, 1.0000000000005, 2, 0, 0, 1, 2},
    // Points 1e-7 apart have no foot, so F = P, off the segment's line. A
    // run of 1e-12 in x (inclusive) gives t from x, 0.5e-12 / 1e-12; a run
    // one ulp shorter gives t from y, 0.9e-7 / 1e-7.
    {"RunAtToleranceTakesXOfThePoint", 5e-13, 9e-8, 0, 0, 1e-12, 1e-7, 0.5, 0.5, 5e-13, 9e-8},
    {"RunBelowToleranceTakesYOfThePoint", 5e-13, 9e-8, 0, 0, 0x1.19799812dea10p-40, 1e-7, 0.9, 0.9,
     5e-13, 9e-8},
    // No run in x and a rise of 1e-12 (strict bound): t from y; one ulp less
    // rise is a point.
    {"RiseAtToleranceTakesYOfThePoint", 7, 5e-13, 0, 0, 0, 1e-12, 0.5, 0.5, 7, 5e-13},
    {"RiseBelowToleranceIsAPoint", 7, 5e-13, 0, 0, 0, 0x1.19799812dea10p-40, 0, 0, 0, 0},
};

class PtSegParam2dTable : public ::testing::TestWithParam<ParamCase> {};

TEST_P(PtSegParam2dTable, PtSegParam2dIsTheClampedParameter) {
    const ParamCase& c = GetParam();
    EXPECT_NEAR(c.t, PtSegParam2d(c.px, c.py, c.x1, c.y1, c.x2, c.y2), 1e-15);
}

TEST_P(PtSegParam2dTable, PtSegNearest2dWritesTheNearestPoint) {
    const ParamCase& c = GetParam();
    double nx = kSentinel, ny = kSentinel;
    EXPECT_NEAR(c.nt, PtSegNearest2d(c.px, c.py, c.x1, c.y1, c.x2, c.y2, &nx, &ny), 1e-15);
    EXPECT_NEAR(c.nx, nx, 1e-15 * (1 + std::fabs(c.nx)));
    EXPECT_NEAR(c.ny, ny, 1e-15 * (1 + std::fabs(c.ny)));
}

INSTANTIATE_TEST_SUITE_P(PtSegParam2d, PtSegParam2dTable, ::testing::ValuesIn(kParamCases),
                         CaseName<ParamCase>);

TEST(PtSegNearest2d, ReturnsTheParameterUnclampedOnlyBetweenTheEnds) {
    double nx = kSentinel, ny = kSentinel;
    // Before the first end: 0 with the first end; beyond the second: 1 with
    // the second, whatever the distance.
    EXPECT_EQ(0.0, PtSegNearest2d(-100, 3, 10, 0, 20, 0, &nx, &ny));
    EXPECT_EQ(10.0, nx);
    EXPECT_EQ(0.0, ny);
    EXPECT_EQ(1.0, PtSegNearest2d(100, 3, 10, 0, 20, 0, &nx, &ny));
    EXPECT_EQ(20.0, nx);
    EXPECT_EQ(0.0, ny);
    EXPECT_EQ(0.25, PtSegNearest2d(12.5, -3, 10, 0, 20, 0, &nx, &ny));
    EXPECT_EQ(12.5, nx);
    EXPECT_EQ(0.0, ny);
}

// The clamped projection of P onto the segment, in long double.
L ClampedParam(double px, double py, double x1, double y1, double x2, double y2) {
    const L dx = L(x2) - x1, dy = L(y2) - y1;
    const L t = ((L(px) - x1) * dx + (L(py) - y1) * dy) / (dx * dx + dy * dy);
    return t < 0 ? 0 : (t > 1 ? 1 : t);
}

TEST(PtSegParam2d, RandomAgreesWithTheClampedProjection) {
    const unsigned seed = 5103u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    int inside = 0, outside = 0;
    for (int i = 0; i < 3000; ++i) {
        const double px = golden::Draw(rng, -10, 10), py = golden::Draw(rng, -10, 10);
        const double x1 = golden::Draw(rng, -5, 5), y1 = golden::Draw(rng, -5, 5);
        const double x2 = golden::Draw(rng, -5, 5), y2 = golden::Draw(rng, -5, 5);
        // Well-measured runs: the parameter's rounding grows as the run in x
        // (which it is taken from) shrinks.
        if (std::fabs(x2 - x1) < 0.1) {
            continue;
        }
        const L t = ClampedParam(px, py, x1, y1, x2, y2);
        (t > 0 && t < 1 ? inside : outside) += 1;
        ASSERT_NEAR(static_cast<double>(t), PtSegParam2d(px, py, x1, y1, x2, y2), 1e-12)
            << "case " << i;
        double nx = kSentinel, ny = kSentinel;
        const double nt = PtSegNearest2d(px, py, x1, y1, x2, y2, &nx, &ny);
        ASSERT_NEAR(static_cast<double>(t), nt, 1e-12) << "case " << i;
        ASSERT_NEAR(static_cast<double>(x1 + t * (L(x2) - x1)), nx, 1e-12) << "case " << i;
        ASSERT_NEAR(static_cast<double>(y1 + t * (L(y2) - y1)), ny, 1e-12) << "case " << i;
    }
    EXPECT_GT(inside, 500);
    EXPECT_GT(outside, 500);
}

// ------------------------------------------------------------ distances

struct DistCase {
    const char* name;
    double px, py, x1, y1, x2, y2;
    double toLine, toSegment;
};

void PrintTo(const DistCase& c, std::ostream* os) {
    *os << c.name;
}

const DistCase kDistCases[] = {
    {"BeyondTheSecondEnd", 3, 1, 0, 0, 2, 0, 1, std::sqrt(2.0)},
    {"Alongside", 1, 4, 0, 0, 2, 0, 4, 4},
    {"BeforeTheFirstEnd", -3, 4, 0, 0, 2, 0, 4, 5},
    {"OnTheSegment", 1, 1, 0, 0, 2, 2, 0, 0},
    {"OnTheLineBeyond", 4, 4, 0, 0, 2, 2, 0, 2 * std::sqrt(2.0)},
    {"AtAnEnd", 2, 0, 0, 0, 2, 0, 0, 0},
    // No foot for points 1e-6 apart: both are the distance to the first.
    {"NoFootIsTheDistanceToTheFirstPoint", 3, 4, 0, 0, 0, 1e-6, 5, 5},
    {"CoincidentPoints", 4, 5, 1, 1, 1, 1, 5, 5},
    // One ulp further apart there is a foot, (0, 4).
    {"FootJustBeyondTolerance", 3, -4, 0, 0, 0, 0x1.0c6f7a0b5ed8ep-20, 3, 5},
};

class PtDist2dTable : public ::testing::TestWithParam<DistCase> {};

TEST_P(PtDist2dTable, PtLnDist2dIsTheDistanceToTheLine) {
    const DistCase& c = GetParam();
    EXPECT_NEAR(c.toLine, PtLnDist2d(c.px, c.py, c.x1, c.y1, c.x2, c.y2), 1e-15);
}

TEST_P(PtDist2dTable, PtSegDist2dIsTheDistanceToTheSegment) {
    const DistCase& c = GetParam();
    EXPECT_NEAR(c.toSegment, PtSegDist2d(c.px, c.py, c.x1, c.y1, c.x2, c.y2), 1e-15);
}

INSTANTIATE_TEST_SUITE_P(PtLnDist2d, PtDist2dTable, ::testing::ValuesIn(kDistCases),
                         CaseName<DistCase>);

TEST(PtSegDist2d, TheFootsSlackBeyondAnEndIsTheProductBoundStrict) {
    // On the segment (0, 0)-(0, -1) the foot of (0, py) is (0, py) exactly
    // and the product (F.y - 0)(F.y + 1) is py (py + 1). These two py make
    // it exactly 1e-10 and exactly 1e-5 * 1e-5 = 1.0000000000000002e-10.
    const double toDouble = 9.999999999e-11, toProduct = 9.999999999000001e-11;
    ASSERT_EQ(1e-10, toDouble * (toDouble + 1));
    ASSERT_EQ(1.0000000000000002e-10, toProduct * (toProduct + 1));
    // Below the bound the foot counts as on the segment: the distance to the
    // foot, P itself. At the bound (strict) it does not: the distance to the
    // nearer end, (0, 0).
    EXPECT_EQ(0.0, PtSegDist2d(0, toDouble, 0, 0, 0, -1));
    EXPECT_NEAR(toProduct, PtSegDist2d(0, toProduct, 0, 0, 0, -1), 1e-26);
    // The same along x, on (0, 0)-(-1, 0).
    EXPECT_EQ(0.0, PtSegDist2d(toDouble, 0, 0, 0, -1, 0));
    EXPECT_NEAR(toProduct, PtSegDist2d(toProduct, 0, 0, 0, -1, 0), 1e-26);
}

TEST(PtSegDist2d, RandomAgreesWithTheClampedClosestPoint) {
    const unsigned seed = 5104u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    for (int i = 0; i < 3000; ++i) {
        const double px = golden::Draw(rng, -10, 10), py = golden::Draw(rng, -10, 10);
        const double x1 = golden::Draw(rng, -5, 5), y1 = golden::Draw(rng, -5, 5);
        const double x2 = golden::Draw(rng, -5, 5), y2 = golden::Draw(rng, -5, 5);
        if (std::fabs(x2 - x1) + std::fabs(y2 - y1) < 1e-3) {
            continue;
        }
        const L t = ClampedParam(px, py, x1, y1, x2, y2);
        const L ex = x1 + t * (L(x2) - x1) - px, ey = y1 + t * (L(y2) - y1) - py;
        ASSERT_NEAR(static_cast<double>(std::sqrt(ex * ex + ey * ey)),
                    PtSegDist2d(px, py, x1, y1, x2, y2), 1e-12)
            << "case " << i;
        // The line's distance by another formula: |cross| / |d|.
        const L dx = L(x2) - x1, dy = L(y2) - y1;
        const L cross = (L(px) - x1) * dy - (L(py) - y1) * dx;
        ASSERT_NEAR(static_cast<double>(std::fabs(cross) / std::sqrt(dx * dx + dy * dy)),
                    PtLnDist2d(px, py, x1, y1, x2, y2), 1e-12)
            << "case " << i;
    }
}

// ------------------------------------------------------------ two lines through points

struct FourPtCase {
    const char* name;
    double x1, y1, x2, y2, x3, y3, x4, y4;
    int result;
    double x, y; // kSentinel when unwritten
};

void PrintTo(const FourPtCase& c, std::ostream* os) {
    *os << c.name;
}

void ExpectFourPt(const FourPtCase& c, int (*routine)(double, double, double, double, double,
                                                      double, double, double, double*, double*)) {
    double x = kSentinel, y = kSentinel;
    EXPECT_EQ(c.result, routine(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, &x, &y));
    EXPECT_EQ(c.x, x);
    EXPECT_EQ(c.y, y);
}

const FourPtCase kLnLnCases[] = {
    {"Crossing", 0, 0, 2, 2, 0, 2, 2, 0, 1, 1, 1},
    // The second line horizontal: x from the first.
    {"SecondHorizontal", 0, 0, 2, 2, 0, 1, 5, 1, 1, 1, 1},
    {"FirstHorizontal", 0, 1, 5, 1, 0, 0, 2, 2, 1, 1, 1},
    {"VerticalAndHorizontal", 3, -1, 3, 1, -5, 2, 5, 2, 1, 3, 2},
    // Beyond both pairs of points: lines, not segments.
    {"FarOutside", 0, 0, 1, 1, 10, 0, 11, -1, 1, 5, 5},
    {"Parallel", 0, 0, 1, 1, 0, 1, 1, 2, 0, kSentinel, kSentinel},
    {"SameLine", 0, 0, 1, 1, 2, 2, 3, 3, 0, kSentinel, kSentinel},
    // det = 1e-12 exactly is not below the tolerance (strict): the lines
    // y = 0 and y = 1e-12 x meet at the origin.
    {"DeterminantAtTolerance", 0, 0, 1, 0, 0, 0, 1, 1e-12, 1, 0, 0},
    {"DeterminantBelowTolerance", 0, 0, 1, 0, 0, 0, 1, 0x1.19799812dea10p-40, 0, kSentinel,
     kSentinel},
    // With a longer first line det = 4 A2 passes, and A1 = 0: a rise A2 of
    // 1e-12 (strict bound) is enough to divide by, one ulp less is not, and
    // nothing at all is written then.
    {"SecondRiseAtTolerance", 0, 0, 4, 0, 0, 0, 1, 1e-12, 1, 0, 0},
    {"BothNearlyHorizontalWriteNothing", 0, 0, 4, 0, 0, 0, 1, 0x1.19799812dea10p-40, 0, kSentinel,
     kSentinel},
    // Not parallel (det = 5e-10) but both rises below 1e-12: refused, with
    // neither coordinate written.
    {"NearlyHorizontalNotParallelWriteNothing", 0, 0, 1000, 0, 0, 1, 1000, 1 + 5e-13, 0, kSentinel,
     kSentinel},
};

class LnLnIntersectPtsTable : public ::testing::TestWithParam<FourPtCase> {};

TEST_P(LnLnIntersectPtsTable, IntersectsTheLinesOrWritesNothing) {
    ExpectFourPt(GetParam(), &LnLnIntersectPts);
}

INSTANTIATE_TEST_SUITE_P(LnLnIntersectPts, LnLnIntersectPtsTable, ::testing::ValuesIn(kLnLnCases),
                         CaseName<FourPtCase>);

TEST(LnLnIntersectPts, RandomPointLiesOnBothLines) {
    const unsigned seed = 5105u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    int found = 0;
    for (int i = 0; i < 3000; ++i) {
        double v[8];
        for (double& d : v) {
            d = golden::Draw(rng, -10, 10);
        }
        const L d1x = L(v[2]) - v[0], d1y = L(v[3]) - v[1];
        const L d2x = L(v[6]) - v[4], d2y = L(v[7]) - v[5];
        const L len1 = std::sqrt(d1x * d1x + d1y * d1y), len2 = std::sqrt(d2x * d2x + d2y * d2y);
        // Well-conditioned crossings only: sin of the angle at least 0.05.
        if (len1 < 1e-2 || len2 < 1e-2 || std::fabs(d1x * d2y - d1y * d2x) < 0.05 * len1 * len2) {
            continue;
        }
        double x = kSentinel, y = kSentinel;
        ASSERT_EQ(1, LnLnIntersectPts(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], &x, &y))
            << "case " << i;
        ++found;
        const L off1 = ((L(x) - v[0]) * d1y - (L(y) - v[1]) * d1x) / len1;
        const L off2 = ((L(x) - v[4]) * d2y - (L(y) - v[5]) * d2x) / len2;
        ASSERT_NEAR(0.0, static_cast<double>(off1), 1e-9) << "case " << i;
        ASSERT_NEAR(0.0, static_cast<double>(off2), 1e-9) << "case " << i;
    }
    EXPECT_GT(found, 2000);
}

// ------------------------------------------------------------ ray and segment, two segments

// The crossing of the vertical line x = 0 through (0, 0) and (0, 1) with the
// horizontal segment (-1, c)-(1, c) has parameter r = c exactly on the
// first and s = 0.5 on the second, and is the point (0, c); swapped, the
// roles of r and s are swapped.
constexpr double kTiny = 0x1.b7cdfd9d7bdbbp-34;      // 1e-10
constexpr double kTinyBelow = 0x1.b7cdfd9d7bdbap-34; // one ulp below 1e-10
constexpr double kTinyAbove = 0x1.b7cdfd9d7bdbcp-34; // one ulp above 1e-10
constexpr double kUpper = 1.0000000001;              // the upper slack
constexpr double kUpperAbove = 0x1.000000006df39p+0; // one ulp above it

const FourPtCase kRayCases[] = {
    {"Crossing", 0, 0, 1, 1, 0, 2, 2, 0, 1, 1, 1},
    // The ray has no far end: a crossing at r = 1000.
    {"FarAlongTheRay", 0, 0, 0, 1, -1, 1000, 1, 1000, 1, 0, 1000},
    {"BehindTheStart", 0, 0, 0, 1, -1, -0.5, 1, -0.5, 0, kSentinel, kSentinel},
    {"AtTheStart", 0, 0, 0, 1, -1, 0, 1, 0, 0, kSentinel, kSentinel},
    // r must be at least 1e-10 (r < 1e-10 strict is refused).
    {"RAtTheStartSlack", 0, 0, 0, 1, -1, kTiny, 1, kTiny, 1, 0, kTiny},
    {"RBelowTheStartSlack", 0, 0, 0, 1, -1, kTinyBelow, 1, kTinyBelow, 0, kSentinel, kSentinel},
    // The segment's ends with their slack, s = c: -1e-10 and 1.0000000001
    // are inside, their outer neighbours are not.
    {"SAtTheLowerSlack", -1, -kTiny, 1, -kTiny, 0, 0, 0, 1, 1, 0, -kTiny},
    {"SBelowTheLowerSlack", -1, -kTinyAbove, 1, -kTinyAbove, 0, 0, 0, 1, 0, kSentinel, kSentinel},
    {"SAtTheUpperSlack", -1, kUpper, 1, kUpper, 0, 0, 0, 1, 1, 0, kUpper},
    {"SAboveTheUpperSlack", -1, kUpperAbove, 1, kUpperAbove, 0, 0, 0, 1, 0, kSentinel, kSentinel},
    {"MissesTheSegment", 0, 0, 1, 0, 5, 1, 5, 3, 0, kSentinel, kSentinel},
    {"Parallel", 0, 0, 1, 1, 0, 1, 1, 2, 0, kSentinel, kSentinel},
};

class RaySegIntersect2dTable : public ::testing::TestWithParam<FourPtCase> {};

TEST_P(RaySegIntersect2dTable, MeetsTheSegmentAheadOfTheStartOrWritesNothing) {
    ExpectFourPt(GetParam(), &RaySegIntersect2d);
}

INSTANTIATE_TEST_SUITE_P(RaySegIntersect2d, RaySegIntersect2dTable, ::testing::ValuesIn(kRayCases),
                         CaseName<FourPtCase>);

const FourPtCase kSegCases[] = {
    {"Crossing", 0, 0, 2, 2, 0, 2, 2, 0, 1, 1, 1},
    {"TouchingAtEndPoints", 0, 0, 1, 1, 1, 1, 2, 0, 1, 1, 1},
    {"TouchingAtTheFirstPoint", 0, 0, 1, 1, -1, 1, 1, -1, 1, 0, 0},
    {"BeyondTheFirstSegment", 0, 0, 0, 1, -1, 2, 1, 2, 0, kSentinel, kSentinel},
    {"CrossingAtTheRaysStartCounts", 0, 0, 0, 1, -1, 0, 1, 0, 1, 0, 0},
    // r = c with its slack on both ends.
    {"RAtTheLowerSlack", 0, 0, 0, 1, -1, -kTiny, 1, -kTiny, 1, 0, -kTiny},
    {"RBelowTheLowerSlack", 0, 0, 0, 1, -1, -kTinyAbove, 1, -kTinyAbove, 0, kSentinel, kSentinel},
    {"RAtTheUpperSlack", 0, 0, 0, 1, -1, kUpper, 1, kUpper, 1, 0, kUpper},
    {"RAboveTheUpperSlack", 0, 0, 0, 1, -1, kUpperAbove, 1, kUpperAbove, 0, kSentinel, kSentinel},
    {"SAtTheUpperSlack", -1, kUpper, 1, kUpper, 0, 0, 0, 1, 1, 0, kUpper},
    {"SAboveTheUpperSlack", -1, kUpperAbove, 1, kUpperAbove, 0, 0, 0, 1, 0, kSentinel, kSentinel},
    {"Parallel", 0, 0, 1, 0, 0, 1, 1, 1, 0, kSentinel, kSentinel},
    {"Collinear", 0, 0, 2, 0, 1, 0, 3, 0, 0, kSentinel, kSentinel},
};

class SegSegIntersect2dTable : public ::testing::TestWithParam<FourPtCase> {};

TEST_P(SegSegIntersect2dTable, IntersectsTheSegmentsOrWritesNothing) {
    ExpectFourPt(GetParam(), &SegSegIntersect2d);
}

INSTANTIATE_TEST_SUITE_P(SegSegIntersect2d, SegSegIntersect2dTable, ::testing::ValuesIn(kSegCases),
                         CaseName<FourPtCase>);

TEST(SegSegIntersect2d, TheCraftedSlackInputsAreTheBoundsAndTheirNeighbours) {
    EXPECT_EQ(1e-10, kTiny);
    EXPECT_EQ(Below(1e-10), kTinyBelow);
    EXPECT_EQ(Above(1e-10), kTinyAbove);
    EXPECT_EQ(Above(1.0000000001), kUpperAbove);
}

TEST(SegSegIntersect2d, TheParallelBoundIsTheProductOfThreeTolerances) {
    // The vertical x = 0 against (0, 0.5)-(D, 0.5): den = D exactly, r = 0.5
    // and s = 0, the crossing (0, 0.5). The bound is 1e-5 * 1e-5 * 1e-5, the
    // double 1.0000000000000003e-15, the neighbour above the double 1e-15: a
    // den of 1e-15 is parallel, one of the product is not (strict).
    const double product = 1.0000000000000003e-15;
    ASSERT_EQ(Above(1e-15), product);
    for (auto* routine : {&SegSegIntersect2d, &RaySegIntersect2d}) {
        double x = kSentinel, y = kSentinel;
        EXPECT_EQ(0, routine(0, 0, 0, 1, 0, 0.5, 1e-15, 0.5, &x, &y));
        EXPECT_EQ(kSentinel, x);
        EXPECT_EQ(kSentinel, y);
        EXPECT_EQ(1, routine(0, 0, 0, 1, 0, 0.5, product, 0.5, &x, &y));
        EXPECT_EQ(0.0, x);
        EXPECT_EQ(0.5, y);
    }
}

TEST(SegSegIntersect2d, RandomAgreesWithTheParametersInLongDouble) {
    const unsigned seed = 5106u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    int hits = 0, misses = 0, rayHits = 0;
    for (int i = 0; i < 4000; ++i) {
        double v[8];
        for (double& d : v) {
            d = golden::Draw(rng, -10, 10);
        }
        // P1 + r (P2 - P1) = Q1 + s (Q2 - Q1), by cross products with each
        // direction.
        const L dx = L(v[2]) - v[0], dy = L(v[3]) - v[1];
        const L ex = L(v[6]) - v[4], ey = L(v[7]) - v[5];
        const L wx = L(v[4]) - v[0], wy = L(v[5]) - v[1];
        const L cross = dx * ey - dy * ex;
        if (std::fabs(cross) < 1e-2) {
            continue;
        }
        const L r = (wx * ey - wy * ex) / cross, s = (wx * dy - wy * dx) / cross;
        const auto inside = [](L p) { return p > 1e-6L && p < 1 - 1e-6L; };
        const auto outside = [](L p) { return p < -1e-6L || p > 1 + 1e-6L; };
        double x = kSentinel, y = kSentinel;
        const int seg = SegSegIntersect2d(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], &x, &y);
        if (inside(r) && inside(s)) {
            ASSERT_EQ(1, seg) << "case " << i;
            ASSERT_NEAR(static_cast<double>(v[0] + r * dx), x, 1e-10) << "case " << i;
            ASSERT_NEAR(static_cast<double>(v[1] + r * dy), y, 1e-10) << "case " << i;
            ++hits;
        } else if (outside(r) || outside(s)) {
            ASSERT_EQ(0, seg) << "case " << i;
            ASSERT_EQ(kSentinel, x) << "case " << i;
            ASSERT_EQ(kSentinel, y) << "case " << i;
            ++misses;
        }
        x = y = kSentinel;
        const int ray = RaySegIntersect2d(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], &x, &y);
        if (r > 1e-6L && inside(s)) {
            ASSERT_EQ(1, ray) << "case " << i;
            ASSERT_NEAR(static_cast<double>(v[0] + r * dx), x, 1e-9 * (1 + std::fabs(r)))
                << "case " << i;
            ASSERT_NEAR(static_cast<double>(v[1] + r * dy), y, 1e-9 * (1 + std::fabs(r)))
                << "case " << i;
            ++rayHits;
        } else if (r < -1e-6L || outside(s)) {
            ASSERT_EQ(0, ray) << "case " << i;
            ASSERT_EQ(kSentinel, x) << "case " << i;
        }
    }
    EXPECT_GT(hits, 200);
    EXPECT_GT(misses, 200);
    EXPECT_GT(rayHits, hits);
}

// ------------------------------------------------------------ parametric lines

TEST(LnLnParams2d, GivesBothParametersAndThePoint) {
    double t1 = kSentinel, t2 = kSentinel;
    XY pt(kSentinel, kSentinel);
    EXPECT_EQ(1, LnLnParams2d(XY(0, 0), XY(1, 0), XY(1, -1), XY(0, 1), &t1, &t2, &pt));
    EXPECT_EQ(1.0, t1);
    EXPECT_EQ(1.0, t2);
    EXPECT_EQ(1.0, pt.x);
    EXPECT_EQ(0.0, pt.y);
    // Longer directions scale the parameters down: (1, 1) + t1 (2, 2) and
    // (5, 1) + t2 (-4, 4) meet at (3, 3), t1 = 1, t2 = 0.5.
    EXPECT_EQ(1, LnLnParams2d(XY(1, 1), XY(2, 2), XY(5, 1), XY(-4, 4), &t1, &t2, &pt));
    EXPECT_EQ(1.0, t1);
    EXPECT_EQ(0.5, t2);
    EXPECT_EQ(3.0, pt.x);
    EXPECT_EQ(3.0, pt.y);
}

TEST(LnLnParams2d, ThePointMayBeTheFirstLinesOwnRecord) {
    XY p1(0, 0);
    double t1 = kSentinel, t2 = kSentinel;
    EXPECT_EQ(1, LnLnParams2d(p1, XY(1, 0), XY(1, -1), XY(0, 1), &t1, &t2, &p1));
    EXPECT_EQ(1.0, t1);
    EXPECT_EQ(1.0, t2);
    EXPECT_EQ(1.0, p1.x);
    EXPECT_EQ(0.0, p1.y);
}

TEST(LnLnParams2d, ParallelOrDegenerateWritesNothing) {
    struct Case {
        XY d1, d2;
    };
    const Case cases[] = {
        {XY(1, 1), XY(2, 2)},
        {XY(1, 0), XY(-3, 0)},
        {XY(0, 0), XY(0, 1)},
        {XY(0, 0), XY(0, 0)},
    };
    for (const Case& c : cases) {
        double t1 = kSentinel, t2 = kSentinel;
        XY pt(kSentinel, kSentinel);
        EXPECT_EQ(0, LnLnParams2d(XY(0, 0), c.d1, XY(1, 5), c.d2, &t1, &t2, &pt));
        EXPECT_EQ(kSentinel, t1);
        EXPECT_EQ(kSentinel, t2);
        EXPECT_EQ(kSentinel, pt.x);
        EXPECT_EQ(kSentinel, pt.y);
    }
}

TEST(LnLnParams2d, TheParallelBoundIsTheProductOfTwoTolerances) {
    // d1 = (a, 0) and d2 = (0, b) give h = (b b)(a a). a = 2e-6, b = 5 make
    // it exactly 1e-10, below the bound 1e-5 * 1e-5 = 1.0000000000000002e-10
    // (strict): refused. a = 1e-5, b = 1 make it exactly the bound: solved.
    ASSERT_EQ(1e-10, (5.0 * 5.0) * (2e-6 * 2e-6));
    ASSERT_EQ(1.0000000000000002e-10, 1e-5 * 1e-5);
    double t1 = kSentinel, t2 = kSentinel;
    XY pt(kSentinel, kSentinel);
    EXPECT_EQ(0, LnLnParams2d(XY(0, 0), XY(2e-6, 0), XY(1, -1), XY(0, 5), &t1, &t2, &pt));
    EXPECT_EQ(kSentinel, t1);
    EXPECT_EQ(kSentinel, t2);
    EXPECT_EQ(kSentinel, pt.x);
    EXPECT_EQ(1, LnLnParams2d(XY(0, 0), XY(1e-5, 0), XY(1, -1), XY(0, 1), &t1, &t2, &pt));
    // (0, 0) + t1 (1e-5, 0) meets (1, -1) + t2 (0, 1) at (1, 0).
    EXPECT_NEAR(1e5, t1, 1e-9);
    EXPECT_EQ(1.0, t2);
    EXPECT_NEAR(1.0, pt.x, 1e-15);
    EXPECT_EQ(0.0, pt.y);
}

TEST(LnLnParams2d, RandomParametersMeetOnBothLines) {
    const unsigned seed = 5107u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    for (int i = 0; i < 3000; ++i) {
        const XY p1(golden::Draw(rng, -10, 10), golden::Draw(rng, -10, 10));
        const XY d1(golden::Draw(rng, -3, 3), golden::Draw(rng, -3, 3));
        const XY p2(golden::Draw(rng, -10, 10), golden::Draw(rng, -10, 10));
        const XY d2(golden::Draw(rng, -3, 3), golden::Draw(rng, -3, 3));
        const L cross = L(d1.x) * d2.y - L(d1.y) * d2.x;
        if (std::fabs(cross) < 0.1) {
            continue;
        }
        double t1 = kSentinel, t2 = kSentinel;
        XY pt(kSentinel, kSentinel);
        ASSERT_EQ(1, LnLnParams2d(p1, d1, p2, d2, &t1, &t2, &pt)) << "case " << i;
        const L ax = p1.x + L(t1) * d1.x, ay = p1.y + L(t1) * d1.y;
        const L bx = p2.x + L(t2) * d2.x, by = p2.y + L(t2) * d2.y;
        const double tol = 1e-9 * (1 + std::fabs(t1) + std::fabs(t2));
        ASSERT_NEAR(static_cast<double>(ax), static_cast<double>(bx), tol) << "case " << i;
        ASSERT_NEAR(static_cast<double>(ay), static_cast<double>(by), tol) << "case " << i;
        ASSERT_NEAR(static_cast<double>(ax), pt.x, tol) << "case " << i;
        ASSERT_NEAR(static_cast<double>(ay), pt.y, tol) << "case " << i;
    }
}

// ------------------------------------------------------------ line and conic

struct ConicCase {
    const char* name;
    double a, b, c, kxx, kyy, kxy, kx, ky, k0;
    int result;
    double px, py, qx, qy; // kSentinel when unwritten
};

void PrintTo(const ConicCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr double kS = kSentinel;

const ConicCase kConicCases[] = {
    // The unit circle x^2 + y^2 - 1 = 0.
    {"HorizontalThroughTheCircle", 0, 1, 0, 1, 1, 0, 0, 0, -1, 1, 1, 0, -1, 0},
    {"HorizontalMissingTheCircle", 0, 1, -2, 1, 1, 0, 0, 0, -1, 0, kS, kS, kS, kS},
    {"HorizontalTangent", 0, 1, -1, 1, 1, 0, 0, 0, -1, 1, 0, 1, 0, 1},
    {"VerticalThroughTheCircle", 1, 0, -0.5, 1, 1, 0, 0, 0, -1, 1, 0.5, std::sqrt(0.75), 0.5,
     -std::sqrt(0.75)},
    {"VerticalTangent", 1, 0, -1, 1, 1, 0, 0, 0, -1, 1, 1, 0, 1, 0},
    // A line scaled by 2 is the same line.
    {"ScaledLine", 0, 2, 0, 1, 1, 0, 0, 0, -1, 1, 1, 0, -1, 0},
    // The diagonal x - y = 0 and the circle x^2 + y^2 - 2 = 0.
    {"Diagonal", 1, -1, 0, 1, 1, 0, 0, 0, -2, 1, 1, 1, -1, -1},
    // The parabola y = x^2 (x^2 - y = 0) and y = 1: x = +-1.
    {"ParabolaAndHorizontal", 0, 1, -1, 1, 0, 0, 0, -1, 0, 1, 1, 1, -1, 1},
    // The same parabola and x = 1 (no y^2 term): met once, at (1, 1).
    {"ParabolaAndVertical", 1, 0, -1, 1, 0, 0, 0, -1, 0, 1, 1, 1, 1, 1},
    // The parabola x = y^2 and y = 1: no x^2 term, met once at (1, 1).
    {"SidewaysParabolaAndHorizontal", 0, 1, -1, 0, 1, 0, -1, 0, 0, 1, 1, 1, 1, 1},
    // The hyperbola x y - 1 = 0 and x + y - 2.5 = 0: (2, 0.5) and (0.5, 2).
    {"Hyperbola", 1, 1, -2.5, 0, 0, 1, 0, 0, -1, 1, 0.5, 2, 2, 0.5},
    // No line at all.
    {"NoLine", 0, 0, 1, 1, 1, 0, 0, 0, -1, 0, kS, kS, kS, kS},
    // y^2 - 1 = 0 contains the line y = 1: no x term to solve.
    {"HorizontalLineOfTheConic", 0, 1, -1, 0, 1, 0, 0, 0, -1, 0, kS, kS, kS, kS},
    // x^2 - 1 = 0 contains x = 1: no y term to solve; nothing is written,
    // not even x.
    {"VerticalLineOfTheConic", 1, 0, -1, 1, 0, 0, 0, 0, -1, 0, kS, kS, kS, kS},
    // x = 2 misses the unit circle: nothing written, not even x.
    {"VerticalMissingTheCircleWritesNothing", 1, 0, -2, 1, 1, 0, 0, 0, -1, 0, kS, kS, kS, kS},
};

class LnConicIntersectTable : public ::testing::TestWithParam<ConicCase> {};

TEST_P(LnConicIntersectTable, GivesBothPointsOrWritesNothing) {
    const ConicCase& c = GetParam();
    XYZ p(kSentinel, kSentinel, kSentinel), q(kSentinel, kSentinel, kSentinel);
    EXPECT_EQ(c.result,
              LnConicIntersect(c.a, c.b, c.c, c.kxx, c.kyy, c.kxy, c.kx, c.ky, c.k0, &p, &q));
    const double z = c.result == 1 ? 0.0 : kSentinel;
    EXPECT_NEAR(c.px, p.x, 1e-15);
    EXPECT_NEAR(c.py, p.y, 1e-15);
    EXPECT_EQ(z, p.z);
    EXPECT_NEAR(c.qx, q.x, 1e-15);
    EXPECT_NEAR(c.qy, q.y, 1e-15);
    EXPECT_EQ(z, q.z);
}

INSTANTIATE_TEST_SUITE_P(LnConicIntersect, LnConicIntersectTable, ::testing::ValuesIn(kConicCases),
                         CaseName<ConicCase>);

TEST(LnConicIntersect, TheDiscriminantsBoundsMeet) {
    // The line y = 0 and x^2 + k0 = 0 give disc = -4 k0; the line x = 0 and
    // y^2 + k0 = 0 the same. k0 = +-2.5e-6 makes it exactly -+1e-5.
    ASSERT_EQ(-1e-5, 0.0 - 4 * 1.0 * 2.5e-6);
    ASSERT_EQ(1e-5, 0.0 - 4 * 1.0 * -2.5e-6);
    const double half = std::sqrt(1e-5) / 2;
    struct Case {
        double k0;
        int result;
        double root; // the two points are (+-root, 0), or (0, +-root)
    };
    const Case cases[] = {
        // disc = 1e-5 exactly: not counted as 0 (strict), two points.
        {-2.5e-6, 1, half},
        // Just below 1e-5: a tangent.
        {Above(-2.5e-6), 1, 0},
        {0, 1, 0},
        // disc = -1e-5 exactly is not refused (strict) and is a tangent, not
        // the square root of a negative number.
        {2.5e-6, 1, 0},
        // Just below -1e-5: no points.
        {Above(2.5e-6), 0, kSentinel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "k0 " << c.k0);
        for (int vertical = 0; vertical < 2; ++vertical) {
            SCOPED_TRACE(vertical ? "x = 0" : "y = 0");
            XYZ p(kSentinel, kSentinel, kSentinel), q(kSentinel, kSentinel, kSentinel);
            const int result = vertical ? LnConicIntersect(1, 0, 0, 0, 1, 0, 0, 0, c.k0, &p, &q)
                                        : LnConicIntersect(0, 1, 0, 1, 0, 0, 0, 0, c.k0, &p, &q);
            EXPECT_EQ(c.result, result);
            const double along[2] = {vertical ? p.y : p.x, vertical ? q.y : q.x};
            const double across[2] = {vertical ? p.x : p.y, vertical ? q.x : q.y};
            if (c.result == 0) {
                EXPECT_EQ(kSentinel, along[0]);
                EXPECT_EQ(kSentinel, along[1]);
                EXPECT_EQ(kSentinel, across[0]);
                EXPECT_EQ(kSentinel, p.z);
                continue;
            }
            EXPECT_FALSE(std::isnan(along[0]) || std::isnan(along[1]));
            EXPECT_NEAR(c.root, along[0], 1e-18);
            EXPECT_NEAR(-c.root, along[1], 1e-18);
            EXPECT_EQ(0.0, across[0]);
            EXPECT_EQ(0.0, across[1]);
            EXPECT_EQ(0.0, p.z);
            EXPECT_EQ(0.0, q.z);
        }
    }
}

TEST(LnConicIntersect, CoefficientBoundsAreStrict) {
    XYZ p(kSentinel, kSentinel, kSentinel), q(kSentinel, kSentinel, kSentinel);
    // The line x + b y - 0.5 = 0 and the parabola x^2 - y = 0. Just below
    // |b| = 1e-5 the line counts as vertical, x = 0.5, and meets the
    // parabola once at (0.5, 0.25).
    ASSERT_EQ(1, LnConicIntersect(1, Below(1e-5), -0.5, 1, 0, 0, 0, -1, 0, &p, &q));
    EXPECT_EQ(0.5, p.x);
    EXPECT_EQ(0.25, p.y);
    EXPECT_EQ(0.5, q.x);
    EXPECT_EQ(0.25, q.y);
    // At |b| = 1e-5 (strict bound) y is substituted; the x^2 coefficient is
    // then kxx b^2 = 1e-10, below 1e-5, so the quadratic is read as the
    // linear 1e-5 x - 5e-6: x = 0.5 and y = (0.5 - x) / b = 0.
    ASSERT_EQ(1, LnConicIntersect(1, 1e-5, -0.5, 1, 0, 0, 0, -1, 0, &p, &q));
    EXPECT_EQ(0.5, p.x);
    EXPECT_EQ(0.0, p.y);
    EXPECT_EQ(0.5, q.x);
    EXPECT_EQ(0.0, q.y);
    // A vertical line needs |a| of at least 1e-5.
    p = q = XYZ(kSentinel, kSentinel, kSentinel);
    EXPECT_EQ(0, LnConicIntersect(Below(1e-5), 0, -0.5e-5, 1, 1, 0, 0, 0, -1, &p, &q));
    EXPECT_EQ(kSentinel, p.x);
    EXPECT_EQ(kSentinel, q.x);
    EXPECT_EQ(1, LnConicIntersect(1e-5, 0, -0.5e-5, 1, 1, 0, 0, 0, -1, &p, &q));
    EXPECT_EQ(0.5, p.x);
    EXPECT_NEAR(std::sqrt(0.75), p.y, 1e-15);
    // On x = 0 the conic 1e-5 y^2 + y = 0 is a quadratic in y at kyy = 1e-5
    // (strict bound), with roots 0 and -1e5; one ulp less and it is read as
    // linear, y = 0 alone.
    ASSERT_EQ(1, LnConicIntersect(1, 0, 0, 0, 1e-5, 0, 0, 1, 0, &p, &q));
    EXPECT_EQ(0.0, p.y);
    EXPECT_NEAR(-1e5, q.y, 1e-9);
    ASSERT_EQ(1, LnConicIntersect(1, 0, 0, 0, Below(1e-5), 0, 0, 1, 0, &p, &q));
    EXPECT_EQ(0.0, p.y);
    EXPECT_EQ(0.0, q.y);
    // The linear terms' bounds: with no quadratic term, |L| or |Qb| of 1e-5
    // is solved, one ulp less is not.
    ASSERT_EQ(1, LnConicIntersect(1, 0, -1, 1, 0, 0, 0, 1e-5, -1, &p, &q));
    EXPECT_EQ(1.0, p.x);
    EXPECT_EQ(0.0, p.y);
    p = q = XYZ(kSentinel, kSentinel, kSentinel);
    EXPECT_EQ(0, LnConicIntersect(1, 0, -1, 1, 0, 0, 0, Below(1e-5), -1, &p, &q));
    EXPECT_EQ(kSentinel, p.x);
    EXPECT_EQ(kSentinel, p.y);
    ASSERT_EQ(1, LnConicIntersect(0, 1, -1, 0, 1, 0, 1e-5, 0, -1, &p, &q));
    EXPECT_EQ(0.0, p.x);
    EXPECT_EQ(1.0, p.y);
    p = q = XYZ(kSentinel, kSentinel, kSentinel);
    EXPECT_EQ(0, LnConicIntersect(0, 1, -1, 0, 1, 0, Below(1e-5), 0, -1, &p, &q));
    EXPECT_EQ(kSentinel, p.x);
    EXPECT_EQ(kSentinel, q.y);
    // On y = 0 the conic 1e-5 x^2 + x = 0 is a quadratic in x at kxx = 1e-5,
    // roots 0 and -1e5; one ulp less it is linear, x = 0 alone.
    ASSERT_EQ(1, LnConicIntersect(0, 1, 0, 1e-5, 0, 0, 1, 0, 0, &p, &q));
    EXPECT_EQ(0.0, p.x);
    EXPECT_NEAR(-1e5, q.x, 1e-9);
    ASSERT_EQ(1, LnConicIntersect(0, 1, 0, Below(1e-5), 0, 0, 1, 0, 0, &p, &q));
    EXPECT_EQ(0.0, p.x);
    EXPECT_EQ(0.0, q.x);
}

// ------------------------------------------------------------ rounding

// Golden bits of each routine's formula, worked out separately for inputs
// where the obvious other orderings round differently (the foot by
// projection, x of two lines by Cramer's rule, the crossing as
// P1 + r (P2 - P1) or from the second segment, the conic's x^2 coefficient
// with kxy (a b)); each is also held within a few ulps of a long double
// reference.
TEST(PtLnFoot2d, RoundsAsItsFormulaRounds) {
    double fx = kSentinel, fy = kSentinel;
    ASSERT_EQ(1, PtLnFoot2d(-1.51, 6.54, -7.52, -5.54, 2.55, 8.95, &fx, &fy));
    EXPECT_EQ(0x1.92d99f623100dp-4, fx);
    EXPECT_EQ(0x1.5b063f885976cp+2, fy);
    const L dx = L(2.55) - -7.52, dy = L(8.95) - -5.54;
    const L t = ((L(-1.51) - -7.52) * dx + (L(6.54) - -5.54) * dy) / (dx * dx + dy * dy);
    EXPECT_NEAR(static_cast<double>(-7.52 + t * dx), fx, 1e-15);
    EXPECT_NEAR(static_cast<double>(-5.54 + t * dy), fy, 1e-14);
}

TEST(LnLnIntersectPts, RoundsAsItsFormulaRounds) {
    double x = kSentinel, y = kSentinel;
    ASSERT_EQ(1, LnLnIntersectPts(-3.83, 6.32, -6.39, 1.63, 2.78, -2.55, 0.95, -8.74, &x, &y));
    EXPECT_EQ(0x1.04fa3ff103883p+4, x);
    EXPECT_EQ(0x1.59c0c0b0fe0e4p+5, y);
    // The crossing of P1 + r d and Q1 + s e in long double.
    const L dx = L(-6.39) - -3.83, dy = L(1.63) - 6.32, ex = L(0.95) - 2.78, ey = L(-8.74) - -2.55;
    const L wx = L(2.78) - -3.83, wy = L(-2.55) - 6.32;
    const L r = (wx * ey - wy * ex) / (dx * ey - dy * ex);
    EXPECT_NEAR(static_cast<double>(-3.83 + r * dx), x, 1e-13);
    EXPECT_NEAR(static_cast<double>(6.32 + r * dy), y, 1e-13);
}

TEST(SegSegIntersect2d, RoundsAsItsFormulaRounds) {
    const double x1 = 5.89, y1 = 3.98, x2 = -5.12, y2 = 1.49;
    const double x3 = 0.5, y3 = 7.5, x4 = 4.59, y4 = -4.24;
    const L dx = L(x2) - x1, dy = L(y2) - y1, ex = L(x4) - x3, ey = L(y4) - y3;
    const L wx = L(x3) - x1, wy = L(y3) - y1;
    const L r = (wx * ey - wy * ex) / (dx * ey - dy * ex);
    for (auto* routine : {&SegSegIntersect2d, &RaySegIntersect2d}) {
        double x = kSentinel, y = kSentinel;
        ASSERT_EQ(1, routine(x1, y1, x2, y2, x3, y3, x4, y4, &x, &y));
        EXPECT_EQ(0x1.03e4195fef658p+1, x);
        EXPECT_EQ(0x1.8db61c8ffd95ap+1, y);
        EXPECT_NEAR(static_cast<double>(x1 + r * dx), x, 1e-14);
        EXPECT_NEAR(static_cast<double>(y1 + r * dy), y, 1e-14);
    }
}

TEST(LnConicIntersect, RoundsAsItsFormulaRounds) {
    const double a = -0.65, b = 2.23, c = -2.52;
    const double k[6] = {-0.3, 0.3, 2.3, 1.92, 2.18, -1.33};
    XYZ p(kSentinel, kSentinel, kSentinel), q(kSentinel, kSentinel, kSentinel);
    ASSERT_EQ(1, LnConicIntersect(a, b, c, k[0], k[1], k[2], k[3], k[4], k[5], &p, &q));
    EXPECT_EQ(-0x1.288372ca01994p-2, p.x);
    EXPECT_EQ(0x1.0baf3f18e29c3p+0, p.y);
    EXPECT_EQ(-0x1.a7599bdbec112p+3, q.x);
    EXPECT_EQ(-0x1.5cf23c0872848p+1, q.y);
    for (const XYZ& pt : {p, q}) {
        const L x = pt.x, y = pt.y;
        EXPECT_NEAR(0.0, static_cast<double>(a * x + b * y + c), 1e-14);
        EXPECT_NEAR(0.0,
                    static_cast<double>(k[0] * x * x + k[1] * y * y + k[2] * x * y + k[3] * x +
                                        k[4] * y + k[5]),
                    1e-12);
    }
}

// More golden bits, worked out separately from the formulas as written with
// every operation rounded to double, for inputs where the other groupings
// of the same terms round differently: in the coefficients of the quadratic
// on the line (b^2 as a unit or as two factors, kxy a b as (kxy a) b or
// kxy (a b), 2 a c kyy with kyy last, the sums taken left to right) and in
// y from x, -(a x + c) / b rather than -(a / b) x - c / b.
TEST(LnConicIntersect, RoundsAsItsCoefficientsRound) {
    struct Case {
        double a, b, c, k[6];
        double px, py, qx, qy;
    };
    const Case cases[] = {
        {-2.92,
         1.51,
         -2.93,
         {-1.77, -2.34, 2.99, -1.24, 2.03, 1.42},
         -0x1.642e9765d4309p+0,
         -0x1.8011708822012p-1,
         -0x1.0c0aed60f5d68p-1,
         0x1.db2634f6838bbp-1},
        {-1.87,
         -0.71,
         1.08,
         {1.6, 0.86, 1.74, 0.86, -1.6, -2.26},
         0x1.a56aab3401e31p-1,
         -0x1.4b1c8cd4b20a6p-1,
         -0x1.19ef1889347e8p+0,
         0x1.1afde22f133dbp+2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "line " << c.a << " " << c.b << " " << c.c);
        XYZ p(kSentinel, kSentinel, kSentinel), q(kSentinel, kSentinel, kSentinel);
        ASSERT_EQ(1, LnConicIntersect(c.a, c.b, c.c, c.k[0], c.k[1], c.k[2], c.k[3], c.k[4], c.k[5],
                                      &p, &q));
        EXPECT_EQ(c.px, p.x);
        EXPECT_EQ(c.py, p.y);
        EXPECT_EQ(c.qx, q.x);
        EXPECT_EQ(c.qy, q.y);
        for (const XYZ& pt : {p, q}) {
            const L x = pt.x, y = pt.y;
            EXPECT_NEAR(0.0, static_cast<double>(c.a * x + c.b * y + c.c), 1e-14);
            EXPECT_NEAR(0.0,
                        static_cast<double>(c.k[0] * x * x + c.k[1] * y * y + c.k[2] * x * y +
                                            c.k[3] * x + c.k[4] * y + c.k[5]),
                        1e-12);
        }
    }
}

// On a vertical line the conic's y terms: L = ky - (c kxy) / a and
// M = (kxx c^2) / a^2 - (kx c) / a + k0, each grouped as written; the other
// readings (kxx c c / a^2, kxx (c / a)^2, kxx c^2 / a / a, kx (c / a),
// c (kxy / a), M summed from the right) each change a bit of y here.
TEST(LnConicIntersect, RoundsAsItsFormulaRoundsOnAVerticalLine) {
    const double a = -1.77, c = 1.57;
    const double k[6] = {0.43, 0.86, -1.78, -2.32, 1.3, 1.03};
    XYZ p(kSentinel, kSentinel, kSentinel), q(kSentinel, kSentinel, kSentinel);
    ASSERT_EQ(1, LnConicIntersect(a, 0, c, k[0], k[1], k[2], k[3], k[4], k[5], &p, &q));
    EXPECT_EQ(0x1.c6259ac1ced33p-1, p.x);
    EXPECT_EQ(0x1.12767d2c20087p+0, p.y);
    EXPECT_EQ(0x1.c6259ac1ced33p-1, q.x);
    EXPECT_EQ(-0x1.7ee696500b0e7p-1, q.y);
    for (const XYZ& pt : {p, q}) {
        const L x = pt.x, y = pt.y;
        EXPECT_NEAR(0.0, static_cast<double>(a * x + c), 1e-15);
        EXPECT_NEAR(0.0,
                    static_cast<double>(k[0] * x * x + k[1] * y * y + k[2] * x * y + k[3] * x +
                                        k[4] * y + k[5]),
                    1e-13);
    }
}

// The discriminant is formed and tested before the test of the x^2
// coefficient when y is substituted, but on a vertical line only when the
// y^2 coefficient is 1e-5 or more. The same quadratic, 5e-6 t^2 + 0.0625 t
// + 1024 (disc = 0.00390625 - 0.02048, well below -1e-5), is therefore
// refused along y = 0 and solved as linear along x = 0, t = -1024 / 0.0625.
TEST(LnConicIntersect, TheDiscriminantComesBeforeTheLinearFallbackOnlyWhenYIsSubstituted) {
    XYZ p(kSentinel, kSentinel, kSentinel), q(kSentinel, kSentinel, kSentinel);
    EXPECT_EQ(0, LnConicIntersect(0, 1, 0, 5e-6, 0, 0, 0.0625, 0, 1024, &p, &q));
    EXPECT_EQ(kSentinel, p.x);
    EXPECT_EQ(kSentinel, p.y);
    EXPECT_EQ(kSentinel, q.x);
    EXPECT_EQ(kSentinel, q.y);
    EXPECT_EQ(kSentinel, p.z);
    ASSERT_EQ(1, LnConicIntersect(1, 0, 0, 0, 5e-6, 0, 0, 0.0625, 1024, &p, &q));
    EXPECT_EQ(0.0, p.x);
    EXPECT_EQ(-16384.0, p.y);
    EXPECT_EQ(0.0, q.x);
    EXPECT_EQ(-16384.0, q.y);
    EXPECT_EQ(0.0, p.z);
    EXPECT_EQ(0.0, q.z);
    // With a discriminant of 0 or more both branches take the linear root:
    // 5e-6 t^2 + 1 t + 0.5 gives t = -0.5.
    for (int vertical = 0; vertical < 2; ++vertical) {
        SCOPED_TRACE(vertical ? "x = 0" : "y = 0");
        p = q = XYZ(kSentinel, kSentinel, kSentinel);
        ASSERT_EQ(1, vertical ? LnConicIntersect(1, 0, 0, 0, 5e-6, 0, 0, 1, 0.5, &p, &q)
                              : LnConicIntersect(0, 1, 0, 5e-6, 0, 0, 1, 0, 0.5, &p, &q));
        EXPECT_EQ(-0.5, vertical ? p.y : p.x);
        EXPECT_EQ(-0.5, vertical ? q.y : q.x);
        EXPECT_EQ(0.0, vertical ? p.x : p.y);
        EXPECT_EQ(0.0, vertical ? q.x : q.y);
    }
}

// Golden bits of the closest approach: where the parameters divided by h
// and the point taken on the first line differ from dividing by multiplying
// with 1 / h, from h as the squared cross product, from u as d1.p2 - d1.p1
// and from the point on the second line.
TEST(LnLnParams2d, RoundsAsItsFormulaRounds) {
    const XY p1(-3.58, -8.44), d1(2.19, -0.16), p2(3.94, 6.82), d2(1.28, 2.53);
    double t1 = kSentinel, t2 = kSentinel;
    XY pt(kSentinel, kSentinel);
    ASSERT_EQ(1, LnLnParams2d(p1, d1, p2, d2, &t1, &t2, &pt));
    EXPECT_EQ(-0x1.6995f6d48b433p-4, t1);
    EXPECT_EQ(-0x1.81aa9a513e991p+2, t2);
    EXPECT_EQ(-0x1.e2fc6c551b218p+1, pt.x);
    EXPECT_EQ(-0x1.0da0c5c57e8bcp+3, pt.y);
    // The crossing by cross products in long double.
    const L wx = L(p2.x) - p1.x, wy = L(p2.y) - p1.y;
    const L cross = L(d1.x) * d2.y - L(d1.y) * d2.x;
    const L s1 = (wx * d2.y - wy * d2.x) / cross, s2 = (wx * d1.y - wy * d1.x) / cross;
    EXPECT_NEAR(static_cast<double>(s1), t1, 4e-15);
    EXPECT_NEAR(static_cast<double>(s2), t2, 1e-14);
    EXPECT_NEAR(static_cast<double>(p1.x + s1 * d1.x), pt.x, 1e-14);
    EXPECT_NEAR(static_cast<double>(p1.y + s1 * d1.y), pt.y, 1e-14);
}

// Each line's constant is taken at its first point, C1 = -(A1 x1 + B1 y1)
// and C2 = -(A2 x3 + B2 y3); at the second points, or as y1 x2 - x1 y2, or
// x by Cramer's rule or from the first line, a bit of the result changes.
TEST(LnLnIntersectPts, TakesEachConstantAtTheLinesFirstPoint) {
    double x = kSentinel, y = kSentinel;
    ASSERT_EQ(1, LnLnIntersectPts(-5.2, 4.12, -0.63, 0.53, -6.7, -5.91, -2.43, 0.25, &x, &y));
    EXPECT_EQ(-0x1.ab73dbe55f33bp+0, x);
    EXPECT_EQ(0x1.58c6244e08095p+0, y);
    const L dx = L(-0.63) - -5.2, dy = L(0.53) - 4.12, ex = L(-2.43) - -6.7, ey = L(0.25) - -5.91;
    const L wx = L(-6.7) - -5.2, wy = L(-5.91) - 4.12;
    const L r = (wx * ey - wy * ex) / (dx * ey - dy * ex);
    EXPECT_NEAR(static_cast<double>(-5.2 + r * dx), x, 1e-14);
    EXPECT_NEAR(static_cast<double>(4.12 + r * dy), y, 1e-14);
}

// A conic through the two points (x1, y1) and (x2, y2), its x^2, y^2 and x y
// coefficients and one linear coefficient drawn, the other linear one and
// the constant solved for.
struct Conic {
    double kxx, kyy, kxy, kx, ky, k0;
    L At(L x, L y) const { return kxx * x * x + kyy * y * y + kxy * x * y + kx * x + ky * y + k0; }
    L Scale(L x, L y) const {
        return std::fabs(L(kxx)) * x * x + std::fabs(L(kyy)) * y * y +
               std::fabs(L(kxy)) * std::fabs(x * y) + std::fabs(L(kx) * x) + std::fabs(L(ky) * y) +
               std::fabs(L(k0));
    }
};

TEST(LnConicIntersect, RandomLineThroughTwoPointsOfAConicFindsThem) {
    const unsigned seed = 5108u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    int tested = 0;
    for (int i = 0; i < 3000; ++i) {
        const bool vertical = i % 4 == 0;
        const double x1 = golden::Draw(rng, -5, 5), y1 = golden::Draw(rng, -5, 5);
        const double x2 = vertical ? x1 : golden::Draw(rng, -5, 5);
        const double y2 = golden::Draw(rng, -5, 5);
        Conic k{golden::Draw(rng, -2, 2), golden::Draw(rng, -2, 2), golden::Draw(rng, -2, 2),
                golden::Draw(rng, -2, 2), golden::Draw(rng, -2, 2), 0};
        // The quadratic part at each point, then the linear coefficient along
        // which the points differ and the constant from the two equations.
        const L r1 = L(k.kxx) * x1 * x1 + L(k.kyy) * y1 * y1 + L(k.kxy) * x1 * y1;
        const L r2 = L(k.kxx) * x2 * x2 + L(k.kyy) * y2 * y2 + L(k.kxy) * x2 * y2;
        double a, b, c;
        if (vertical) {
            if (std::fabs(y2 - y1) < 1) {
                continue;
            }
            const L s1 = r1 + L(k.kx) * x1, s2 = r2 + L(k.kx) * x2;
            k.ky = static_cast<double>(-(s1 - s2) / (L(y1) - y2));
            k.k0 = static_cast<double>(-s1 - L(k.ky) * y1);
            a = 1, b = 0, c = -x1;
        } else {
            if (std::fabs(x2 - x1) < 1) {
                continue;
            }
            const L s1 = r1 + L(k.ky) * y1, s2 = r2 + L(k.ky) * y2;
            k.kx = static_cast<double>(-(s1 - s2) / (L(x1) - x2));
            k.k0 = static_cast<double>(-s1 - L(k.kx) * x1);
            a = y2 - y1, b = x1 - x2, c = static_cast<double>(L(y1) * x2 - L(x1) * y2);
        }
        // The quadratic's leading coefficient on the line, in x or in y,
        // well away from 0 so that it is solved as a quadratic.
        const L lead = vertical ? L(k.kyy)
                                : (L(k.kxx) * b * b + L(k.kyy) * a * a - L(k.kxy) * a * b) /
                                      (L(a) * a + L(b) * b);
        if (std::fabs(lead) < 0.05) {
            continue;
        }
        XYZ p(kSentinel, kSentinel, kSentinel), q(kSentinel, kSentinel, kSentinel);
        ASSERT_EQ(1, LnConicIntersect(a, b, c, k.kxx, k.kyy, k.kxy, k.kx, k.ky, k.k0, &p, &q))
            << "case " << i;
        ++tested;
        EXPECT_EQ(0.0, p.z);
        EXPECT_EQ(0.0, q.z);
        // The two points are the drawn ones, in one order or the other.
        const bool straight =
            std::fabs(p.x - x1) + std::fabs(p.y - y1) < std::fabs(p.x - x2) + std::fabs(p.y - y2);
        const double ex[2] = {straight ? x1 : x2, straight ? x2 : x1};
        const double ey[2] = {straight ? y1 : y2, straight ? y2 : y1};
        const XYZ got[2] = {p, q};
        for (int n = 0; n < 2; ++n) {
            ASSERT_NEAR(ex[n], got[n].x, 1e-7) << "case " << i << " point " << n;
            ASSERT_NEAR(ey[n], got[n].y, 1e-7) << "case " << i << " point " << n;
            // On the line and on the conic, relative to the sizes of terms.
            const L onLine = L(a) * got[n].x + L(b) * got[n].y + c;
            ASSERT_NEAR(0.0, static_cast<double>(onLine),
                        1e-12 *
                            (std::fabs(a * got[n].x) + std::fabs(b * got[n].y) + std::fabs(c) + 1))
                << "case " << i << " point " << n;
            const L onConic = k.At(got[n].x, got[n].y);
            ASSERT_NEAR(0.0, static_cast<double>(onConic),
                        1e-7 * static_cast<double>(k.Scale(got[n].x, got[n].y) + 1))
                << "case " << i << " point " << n;
        }
    }
    EXPECT_GT(tested, 1000);
}

} // namespace
