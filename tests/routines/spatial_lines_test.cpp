// Unit tests of the numbered spatial line routines: PtLnDist.
//
// Crafted cases pin the answers and the squared-length test that chooses
// between the distance to the line and the distance to a; golden bits pin
// the formula's rounding; seeded random cases compare with the cross-product
// formula |w x d| / |d| in long double.
#include <korvel/legacy/points.h>
#include <korvel/routines/spatial_lines.h>

#include "case_name.h"

#include <gtest/gtest.h>

#include "interface/pins.h"

#include <cmath>
#include <ostream>
#include <random>

namespace {

// The exported signature to the letter: all three points by const reference.
PIN(double (*)(const XYZ&, const XYZ&, const XYZ&), &PtLnDist);

struct PtLnDistCase {
    const char* name;
    XYZ p, a, b;
    double expected;
};

void PrintTo(const PtLnDistCase& c, std::ostream* os) {
    *os << c.name;
}

const PtLnDistCase kPtLnDistCases[] = {
    {"AboveTheXAxis", {0, 3, 0}, {0, 0, 0}, {2, 0, 0}, 3.0},
    {"BeyondTheSegmentStillTheLine", {10, 0, 4}, {0, 0, 0}, {2, 0, 0}, 4.0},
    {"OnTheLine", {7, 7, 7}, {1, 1, 1}, {2, 2, 2}, 0.0},
    {"DiagonalLine", {1, 0, 0}, {0, 0, 0}, {1, 1, 0}, std::sqrt(0.5)},
    {"CoincidentEndsGiveTheDistanceToA", {3, 4, 0}, {0, 0, 0}, {0, 0, 0}, 5.0},
    // d.d = 1e-12 exactly is not above 1e-12: the distance to a, sqrt(2).
    {"SquaredLengthAtToleranceGivesTheDistanceToA",
     {1, 1, 0},
     {0, 0, 0},
     {1e-6, 0, 0},
     std::sqrt(2.0)},
    // d.d = 4e-12: the line along x, so the distance is |y| = 1.
    {"SquaredLengthAboveToleranceGivesTheLine", {1, 1, 0}, {0, 0, 0}, {2e-6, 0, 0}, 1.0},
};

class PtLnDistTable : public ::testing::TestWithParam<PtLnDistCase> {};

TEST_P(PtLnDistTable, GivesTheDistance) {
    const PtLnDistCase& c = GetParam();
    EXPECT_NEAR(c.expected, PtLnDist(c.p, c.a, c.b), 1e-15);
}

INSTANTIATE_TEST_SUITE_P(PtLnDist, PtLnDistTable, ::testing::ValuesIn(kPtLnDistCases),
                         CaseName<PtLnDistCase>);

TEST(PtLnDist, RoundingBelowZeroOnTheLineGivesASmallNumberNotNaN) {
    // For (1, 1, 1) on the line through 0 and (0.1, 0.1, 0.1), w.w - (w.d)^2 /
    // d.d rounds to -4.440892098500626e-16; its absolute value is taken.
    EXPECT_EQ(2.1073424255447017e-08, PtLnDist(XYZ(1, 1, 1), XYZ(0, 0, 0), XYZ(0.1, 0.1, 0.1)));
    for (int k = 1; k <= 50; ++k) {
        const double t = 0.1 * k;
        const double d = PtLnDist(XYZ(t, t, t), XYZ(0, 0, 0), XYZ(0.1, 0.1, 0.1));
        ASSERT_FALSE(std::isnan(d)) << "t = " << t;
        ASSERT_LT(d, 1e-6) << "t = " << t;
    }
}

TEST(PtLnDist, RoundsAsItsFormulaRounds) {
    // Golden bits of sqrt|w.w - (w.d)^2 / d.d|, worked out separately; the
    // exact distances are 7.619585891139129... and 9.417358953209126...,
    // and the other orderings (w.d * (w.d / d.d), (w.w d.d - (w.d)^2) / d.d,
    // |w x d| / |d|) round differently for these inputs.
    EXPECT_EQ(0x1.e7a74b94e05b4p+2,
              PtLnDist(XYZ(-5.03, 0.36, -6.02), XYZ(2.75, 4.04, 8.3), XYZ(-8.02, 8.45, -6.67)));
    EXPECT_EQ(0x1.2d5b0129d73b7p+3, PtLnDist(XYZ(-7.87, -9.11, -7.46), XYZ(7.09, -8.62, -0.88),
                                             XYZ(-2.63, -2.74, -2.54)));
}

long double Dot(long double ax, long double ay, long double az, long double bx, long double by,
                long double bz) {
    return ax * bx + ay * by + az * bz;
}

// |w x d| / |d| in long double: a different formula from the routine's.
long double CrossDistance(const XYZ& p, const XYZ& a, const XYZ& b) {
    const long double dx = (long double)b.x - a.x, dy = (long double)b.y - a.y,
                      dz = (long double)b.z - a.z;
    const long double wx = (long double)p.x - a.x, wy = (long double)p.y - a.y,
                      wz = (long double)p.z - a.z;
    const long double cx = wy * dz - wz * dy, cy = wz * dx - wx * dz, cz = wx * dy - wy * dx;
    return std::sqrt(Dot(cx, cy, cz, cx, cy, cz) / Dot(dx, dy, dz, dx, dy, dz));
}

TEST(PtLnDist, RandomAgreesWithTheCrossProductFormula) {
    const unsigned seed = 3939u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> coord(-10, 10);
    for (int i = 0; i < 2000; ++i) {
        const XYZ p(coord(gen), coord(gen), coord(gen));
        const XYZ a(coord(gen), coord(gen), coord(gen));
        const XYZ b(coord(gen), coord(gen), coord(gen));
        const double expected = static_cast<double>(CrossDistance(p, a, b));
        ASSERT_NEAR(expected, PtLnDist(p, a, b), 1e-9) << "case " << i;
        // The line does not depend on which of its points come first.
        ASSERT_NEAR(expected, PtLnDist(p, b, a), 1e-9) << "case " << i;
    }
}

TEST(PtLnDist, RandomPointAtAKnownOffsetFromTheLine) {
    // p = a + t (b - a) + h e with e a unit vector perpendicular to b - a:
    // its distance is h, whatever t.
    std::mt19937 gen(3940u);
    std::uniform_real_distribution<double> coord(-10, 10);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 1000; ++i) {
        const XYZ a(coord(gen), coord(gen), coord(gen));
        const XYZ b(coord(gen), coord(gen), coord(gen));
        const XYZ r(coord(gen), coord(gen), coord(gen));
        const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
        // e = (d x r) / |d x r|.
        double ex = dy * r.z - dz * r.y, ey = dz * r.x - dx * r.z, ez = dx * r.y - dy * r.x;
        const double len = std::sqrt(ex * ex + ey * ey + ez * ez);
        if (len < 1e-3) {
            continue;
        }
        ex /= len;
        ey /= len;
        ez /= len;
        const double t = 4 * unit(gen) - 2, h = 5 * unit(gen);
        const XYZ p(a.x + t * dx + h * ex, a.y + t * dy + h * ey, a.z + t * dz + h * ez);
        ASSERT_NEAR(h, PtLnDist(p, a, b), 1e-9) << "case " << i;
    }
}

} // namespace
