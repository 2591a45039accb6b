// Unit tests of the numbered direction-angle and rounding routines.
//
// Angles along the axes and at the multiples of pi/4 are held to the exact
// doubles nearest those multiples; the snapping tolerances are met from both
// sides with std::nextafter neighbours. Off the axes, seeded random vectors
// are held to atan2 in long double. Rounding is held to literal answers,
// including the sign of zero (std::signbit), and for two or fewer decimals
// to the older procedure written out below, over seeded inputs.
#include <korvel/routines/angles.h>

#include "case_name.h"
#include "golden_inputs.h"
#include "under_valgrind.h"

#include <gtest/gtest.h>

#include "interface/pins.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <random>

namespace {

PIN(double (*)(double, double, double, double), &PtPtAngle2d);
PIN(double (*)(double, double, double, double), &PtPtDirAngle);
PIN(double (*)(double, double, double, double), &PtPtAtan2);
PIN(double (*)(double, int), &RoundTo);

using L = long double;

// The doubles nearest the multiples of pi.
constexpr double kPi = 3.141592653589793;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kQuarterPi = 0.7853981633974483;
constexpr double kThreeQuarterPi = 2.356194490192345;
constexpr double kFiveQuarterPi = 3.9269908169872414;
constexpr double kThreeHalfPi = 4.71238898038469;
constexpr double kSevenQuarterPi = 5.497787143782138;
constexpr double kTwoPi = 6.283185307179586;
const L kPiL = 3.14159265358979323846264338327950288L;

double Below(double x) {
    return std::nextafter(x, -HUGE_VAL);
}
double Above(double x) {
    return std::nextafter(x, HUGE_VAL);
}

std::uint64_t Bits(double d) {
    std::uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

struct AngleCase {
    const char* name;
    double x1, y1, x2, y2;
    double expected;
};

void PrintTo(const AngleCase& c, std::ostream* os) {
    *os << c.name;
}

// ------------------------------------------------------------ angle in [0, 2 pi)

const AngleCase kAngle2dCases[] = {
    {"AlongPlusX", 0, 0, 1, 0, 0.0},
    {"Diagonal", 0, 0, 1, 1, kQuarterPi},
    {"AlongPlusY", 0, 0, 0, 3, kHalfPi},
    {"SecondQuadrant", 0, 0, -1, 1, kThreeQuarterPi},
    {"AlongMinusX", 0, 0, -1, 0, kPi},
    {"ThirdQuadrant", 0, 0, -1, -1, kFiveQuarterPi},
    {"AlongMinusY", 0, 0, 0, -2, kThreeHalfPi},
    {"FourthQuadrant", 0, 0, 1, -1, kSevenQuarterPi},
    {"FromAnotherPoint", 2, 3, 1, 2, kFiveQuarterPi},
    {"CoincidentPoints", 1, 1, 1, 1, 0.0},
    // Within 1e-5 of the y axis (inclusive) the angle is snapped to it.
    {"NearlyPlusYIsSnapped", 0, 0, 5e-6, 1, kHalfPi},
    {"DxAtTheToleranceIsSnapped", 0, 0, 1e-5, 1, kHalfPi},
    {"NegativeDxAtTheToleranceIsSnapped", 0, 0, -1e-5, -1, kThreeHalfPi},
    {"DyAtTheToleranceIsCoincident", 0, 0, 0, 1e-5, 0.0},
    {"DyJustBeyondIsPlusY", 0, 0, 0, Above(1e-5), kHalfPi},
    {"NegativeDyAtTheToleranceIsCoincident", 0, 0, 1e-6, -1e-5, 0.0},
    {"NegativeDyJustBeyondIsMinusY", 0, 0, 0, Below(-1e-5), kThreeHalfPi},
};

class Angle2dTable : public ::testing::TestWithParam<AngleCase> {};

TEST_P(Angle2dTable, GivesTheExactAngle) {
    const AngleCase& c = GetParam();
    EXPECT_EQ(c.expected, PtPtAngle2d(c.x1, c.y1, c.x2, c.y2));
    EXPECT_EQ(Bits(c.expected), Bits(PtPtDirAngle(c.x1, c.y1, c.x2, c.y2)));
}

INSTANTIATE_TEST_SUITE_P(PtPtAngle2d, Angle2dTable, ::testing::ValuesIn(kAngle2dCases),
                         CaseName<AngleCase>);

TEST(PtPtAngle2d, JustOutsideTheSnapTheAngleIsTheArcTangent) {
    // dx just above 1e-5: atan(1 / dx), a little short of pi/2.
    const double dx = Above(1e-5);
    const L expected = std::atan2(1.0L, L(dx));
    EXPECT_NEAR(static_cast<double>(expected), PtPtAngle2d(0, 0, dx, 1), 1e-15);
    EXPECT_LT(PtPtAngle2d(0, 0, dx, 1), kHalfPi);
    // And on the other side of the y axis, a little beyond pi/2.
    EXPECT_NEAR(static_cast<double>(kPiL - expected), PtPtAngle2d(0, 0, -dx, 1), 1e-15);
    EXPECT_GT(PtPtAngle2d(0, 0, -dx, 1), kHalfPi);
}

TEST(PtPtAngle2d, JustBelowThePlusXAxisTheAngleStaysNegative) {
    // atan of a slope in (-1e-5, 0) is above -1e-5: no 2 pi is added, so the
    // result lies in (-1e-5, 0), not near 2 pi.
    for (double dy : {-1e-9, -5e-6, -1e-5}) {
        const double angle = PtPtAngle2d(0, 0, 1, dy);
        EXPECT_LT(angle, 0.0) << dy;
        EXPECT_GT(angle, -1e-5) << dy;
        EXPECT_NEAR(static_cast<double>(std::atan(L(dy))), angle, 1e-20) << dy;
    }
    // From slope -2e-5 on, the angle is brought up near 2 pi.
    const double angle = PtPtAngle2d(0, 0, 1, -2e-5);
    EXPECT_NEAR(static_cast<double>(2 * kPiL + std::atan(-2e-5L)), angle, 1e-15);
    EXPECT_LT(angle, kTwoPi);
}

TEST(PtPtAngle2d, RandomDirectionsAgreeWithAtan2InLongDouble) {
    const unsigned seed = 4343u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    for (int i = 0; i < 5000; ++i) {
        const double x1 = golden::Draw(rng, -100, 100), y1 = golden::Draw(rng, -100, 100);
        const double x2 = golden::Draw(rng, -100, 100), y2 = golden::Draw(rng, -100, 100);
        const double dx = x2 - x1, dy = y2 - y1;
        if (std::fabs(dx) < 1e-3 || std::fabs(dy) < 1e-3) {
            continue;
        }
        L expected = std::atan2(L(dy), L(dx));
        if (expected < 0) {
            expected += 2 * kPiL;
        }
        const double angle = PtPtAngle2d(x1, y1, x2, y2);
        ASSERT_NEAR(static_cast<double>(expected), angle, 2e-15) << "case " << i;
        ASSERT_GE(angle, 0.0) << "case " << i;
        ASSERT_LT(angle, kTwoPi) << "case " << i;
        ASSERT_EQ(Bits(angle), Bits(PtPtDirAngle(x1, y1, x2, y2))) << "case " << i;
    }
}

TEST(PtPtDirAngle, IsARoutineOfItsOwn) {
    // Both ordinals are bound, each to its own address.
    double (*angle2d)(double, double, double, double) = &PtPtAngle2d;
    double (*dirAngle)(double, double, double, double) = &PtPtDirAngle;
    EXPECT_NE(angle2d, dirAngle);
}

// ------------------------------------------------------------ angle by atan2

const AngleCase kAtan2Cases[] = {
    {"FourthQuadrantIsNegative", 0, 0, 1, -1, -kQuarterPi},
    {"ThirdQuadrantIsNegative", 0, 0, -1, -1, -kThreeQuarterPi},
    {"SecondQuadrant", 0, 0, -1, 1, kThreeQuarterPi},
    {"FirstQuadrant", 3, 3, 5, 5, kQuarterPi},
    {"AlongMinusYIsThreeHalvesPi", 0, 0, 0, -2, kThreeHalfPi},
    {"AlongMinusX", 0, 0, -1, 0, kPi},
    {"AlongPlusX", 0, 0, 1, 0, 0.0},
    {"AlongPlusY", 0, 0, 0, 3, kHalfPi},
    {"CoincidentPoints", 2, 2, 2, 2, 0.0},
    // Both components at least 1e-5 (inclusive) is off the axes.
    {"BothAtTheToleranceIsOffTheAxes", 0, 0, 1e-5, 1e-5, kQuarterPi},
    {"DxJustShortIsTheYAxis", 0, 0, Below(1e-5), 1, kHalfPi},
    {"DyJustShortIsTheXAxis", 0, 0, -1, Below(1e-5), kPi},
    {"SlightlyBelowPlusXIsZero", 0, 0, 1, -5e-6, 0.0},
    {"SlightlyLeftOfMinusY", 0, 0, -5e-6, -1, kThreeHalfPi},
    {"SlightlyRightOfMinusY", 0, 0, 5e-6, -1, kThreeHalfPi},
    // Shorter than 1e-5 on both axes: the signs choose, -y over -x over +y.
    {"TinyUpAndLeftIsPi", 0, 0, -5e-6, 5e-6, kPi},
    {"TinyDownAndLeftIsThreeHalvesPi", 0, 0, -5e-6, -5e-6, kThreeHalfPi},
    {"TinyUpAndRightIsHalfPi", 0, 0, 5e-6, 5e-6, kHalfPi},
    {"TinyDownAndRightIsThreeHalvesPi", 0, 0, 5e-6, -5e-6, kThreeHalfPi},
    {"TinyRightIsZero", 0, 0, 5e-6, 0, 0.0},
    // Along the axes each tolerance is inclusive: dx of exactly 1e-5 is still
    // on the y axis, up or down, and dy of exactly 1e-5 on the x axis.
    {"DxAtTheToleranceUpIsHalfPi", 0, 0, 1e-5, 5e-6, kHalfPi},
    {"DxAtTheToleranceDownIsThreeHalvesPi", 0, 0, 1e-5, -5e-6, kThreeHalfPi},
    {"DyAtTheToleranceLeftIsPi", 0, 0, -5e-6, 1e-5, kPi},
};

class Atan2Table : public ::testing::TestWithParam<AngleCase> {};

TEST_P(Atan2Table, GivesTheExactAngle) {
    const AngleCase& c = GetParam();
    EXPECT_EQ(c.expected, PtPtAtan2(c.x1, c.y1, c.x2, c.y2));
}

INSTANTIATE_TEST_SUITE_P(PtPtAtan2, Atan2Table, ::testing::ValuesIn(kAtan2Cases),
                         CaseName<AngleCase>);

TEST(PtPtAtan2, AtTheToleranceOffTheAxesTheAngleIsTheArcTangent) {
    // dx = 1e-5 exactly is off the axis (inclusive): atan2, short of pi/2.
    EXPECT_NEAR(static_cast<double>(std::atan2(1.0L, 1e-5L)), PtPtAtan2(0, 0, 1e-5, 1), 1e-15);
    EXPECT_LT(PtPtAtan2(0, 0, 1e-5, 1), kHalfPi);
    EXPECT_NEAR(static_cast<double>(std::atan2(1e-5L, -1.0L)), PtPtAtan2(0, 0, -1, 1e-5), 1e-15);
    EXPECT_LT(PtPtAtan2(0, 0, -1, 1e-5), kPi);
}

TEST(PtPtAtan2, RandomDirectionsAgreeWithAtan2InLongDouble) {
    const unsigned seed = 4344u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    for (int i = 0; i < 5000; ++i) {
        const double x1 = golden::Draw(rng, -100, 100), y1 = golden::Draw(rng, -100, 100);
        const double x2 = golden::Draw(rng, -100, 100), y2 = golden::Draw(rng, -100, 100);
        const double dx = x2 - x1, dy = y2 - y1;
        if (std::fabs(dx) < 1e-3 || std::fabs(dy) < 1e-3) {
            continue;
        }
        const double angle = PtPtAtan2(x1, y1, x2, y2);
        ASSERT_NEAR(static_cast<double>(std::atan2(L(dy), L(dx))), angle, 2e-15) << "case " << i;
        // The same direction as PtPtAngle2d's, modulo 2 pi.
        const double other = PtPtAngle2d(x1, y1, x2, y2);
        ASSERT_NEAR(angle < 0 ? angle + kTwoPi : angle, other, 4e-15) << "case " << i;
    }
}

// ------------------------------------------------------------ rounding

struct RoundCase {
    const char* name;
    double x;
    int digits;
    double expected;
};

void PrintTo(const RoundCase& c, std::ostream* os) {
    *os << c.name;
}

const RoundCase kRoundCases[] = {
    {"HalfGoesUp", 2.125, 2, 2.13},
    {"NegativeHalfGoesDown", -2.125, 2, -2.13},
    {"NegativeHalfOneDigit", -1.25, 1, -1.3},
    {"HalfToNoDigits", 0.5, 0, 1.0},
    {"NegativeHalfToNoDigits", -0.5, 0, -1.0},
    {"HalfAwayFromZeroNotToEven", 2.5, 0, 3.0},
    {"NegativeHalfAwayFromZeroNotToEven", -2.5, 0, -3.0},
    {"OneDigit", 123.456, 1, 123.5},
    {"NegativeOneDigit", -123.456, 1, -123.5},
    {"NoDigits", 123.456, 0, 123.0},
    {"HundredsDown", 1234, -2, 1200.0},
    {"HundredsHalfUp", 1250, -2, 1300.0},
    {"NegativeHundredsHalfDown", -1250, -2, -1300.0},
    {"Thousands", 98765, -3, 99000.0},
    // 1.005 is stored below the half, 100.49999999999999 once scaled.
    {"StoredBelowTheHalf", 1.005, 2, 1.0},
    // 0.49999999999999994 + 0.5 rounds to 1 before floor.
    {"AnUlpBelowTheHalfRoundsUp", 0.49999999999999994, 0, 1.0},
    {"SixDigits", 3.14159265, 6, 3.141593},
    {"TinyKeptAtSixDigits", 4e-6, 6, 4e-6},
    {"NegativeTinyKeptAtSixDigits", -4e-6, 6, -4e-6},
    {"TinyAtFiveDigits", 1e-5, 5, 1e-5},
    // Zero results are +0.
    {"ZeroAtSixDigits", 0.0, 6, 0.0},
    {"NegativeZeroAtSixDigits", -0.0, 6, 0.0},
    {"NegativeZeroAtTwoDigits", -0.0, 2, 0.0},
    {"TinyNegativeToTwoDigits", -1e-6, 2, 0.0},
    {"TinyPositiveAtFiveDigits", 3e-6, 5, 0.0},
    {"TinyNegativeAtFiveDigits", -3e-6, 5, 0.0},
    {"SmallNegativeToTwoDigits", -0.004, 2, 0.0},
    {"NegativeToNoDigits", -0.3, 0, 0.0},
    {"NegativeToHundreds", -49, -2, 0.0},
};

class RoundToTable : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundToTable, RoundsHalfAwayFromZero) {
    const RoundCase& c = GetParam();
    const double r = RoundTo(c.x, c.digits);
    EXPECT_EQ(c.expected, r);
    EXPECT_EQ(std::signbit(c.expected), std::signbit(r)) << "sign of " << r;
}

INSTANTIATE_TEST_SUITE_P(RoundTo, RoundToTable, ::testing::ValuesIn(kRoundCases),
                         CaseName<RoundCase>);

TEST(RoundTo, HalvesOfLargeStepsUseTheNearestPowerOfTen) {
    // 1.5 steps of 10^5 round to 2 steps: with the double nearest 1e-5 the
    // scaled 1.5 is not below the half. The power an ulp below it would
    // scale 1.5 to just under the half and give one step, about 100000.
    // Dividing by the inexact power may miss 200000 by an ulp (2.9e-11).
    EXPECT_NEAR(200000.0, RoundTo(150000, -5), 3e-11);
    EXPECT_NEAR(-200000.0, RoundTo(-150000, -5), 3e-11);
    EXPECT_NEAR(2e6, RoundTo(1.5e6, -6), 5e-10);
    EXPECT_NEAR(-2e6, RoundTo(-1.5e6, -6), 5e-10);
}

// The older procedure, step by step: a tiny input, or -0, was replaced by
// +1e-5 before rounding. It is kept here as an independent statement of the
// contract for two or fewer decimals, where the replacement rounds to +0.
double OlderRoundTo(double x, int digits) {
    static const double kPowers[] = {1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2};
    const double a = digits == 2 ? 100.0 : kPowers[digits + 6];
    if (std::fabs(x) < 1e-5) {
        x = 1e-5;
    }
    if (x >= 0) {
        return std::floor(a * x + 0.5) / a;
    }
    return std::ceil(a * x - 0.5) / a;
}

TEST(RoundTo, UpToTwoDigitsKeepsTheOlderResultsButNeverGivesMinusZero) {
    const unsigned seed = 4345u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    int minusZeros = 0, tiny = 0;
    for (int i = 0; i < 200000; ++i) {
        const int digits = static_cast<int>(rng() % 9) - 6;
        double x;
        switch (rng() % 6) {
        case 0: // around the tiny-input threshold
            x = golden::Draw(rng, -3e-5, 3e-5);
            break;
        case 1: // rounds to zero or to the first step
            x = golden::Draw(rng, -2, 2) / std::pow(10.0, digits);
            break;
        case 2: // halves and their neighbours
            x = (std::floor(golden::Draw(rng, -1000, 1000)) + 0.5) / std::pow(10.0, digits);
            x = std::nextafter(x, (rng() % 3 == 0) ? x : (rng() % 2 ? HUGE_VAL : -HUGE_VAL));
            break;
        case 3:
            x = golden::Draw(rng, -1, 1);
            break;
        case 4:
            x = golden::Draw(rng, -1e6, 1e6);
            break;
        default:
            x = (rng() % 2) ? 0.0 : -0.0;
            break;
        }
        const double older = OlderRoundTo(x, digits);
        const double r = RoundTo(x, digits);
        if (std::fabs(x) < 1e-5) {
            ++tiny;
        }
        if (older == 0.0) {
            // The older procedure's -0 for a negative number rounding to
            // zero is now +0; every other result keeps its bits.
            if (std::signbit(older)) {
                ++minusZeros;
            }
            ASSERT_EQ(Bits(0.0), Bits(r)) << "x = " << x << ", digits = " << digits;
        } else {
            ASSERT_EQ(Bits(older), Bits(r)) << "x = " << x << ", digits = " << digits;
        }
    }
    // Both kinds of input the change concerns were drawn.
    EXPECT_GT(minusZeros, 1000);
    EXPECT_GT(tiny, 1000);
}

TEST(RoundTo, RandomNonHalvesAgreeWithLongDouble) {
    const bool longDouble = !korvel::testing::UnderValgrind();
    const unsigned seed = 4346u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    for (int i = 0; i < 20000; ++i) {
        const int digits = static_cast<int>(rng() % 15) - 6;
        const L a = std::pow(10.0L, digits);
        // An integer count of steps plus a fraction clear of the half, so
        // that the rounding of a x cannot move it across.
        const double steps = std::floor(golden::Draw(rng, -1e6, 1e6));
        double frac = golden::Draw(rng, 0.02, 0.98);
        if (std::fabs(frac - 0.5) < 0.02) {
            frac = 0.25;
        }
        const double x = static_cast<double>((steps + frac) / a);
        const double r = RoundTo(x, digits);
        // valgrind computes long double in double precision: no reference.
        if (longDouble) {
            const L expected = std::round(L(x) * a) / a;
            ASSERT_NEAR(static_cast<double>(expected), r, 4e-16 * std::fabs(r) + 1e-300)
                << "x = " << x << ", digits = " << digits;
        }
        ASSERT_FALSE(r == 0.0 && std::signbit(r)) << "x = " << x << ", digits = " << digits;
    }
}

} // namespace
