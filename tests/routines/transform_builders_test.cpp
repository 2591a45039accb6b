// Unit tests of the numbered plain 4x4 transform builders.
//
// Elementary matrices are held to literal elements; rotations to the sine
// and cosine in long double; every composite is checked by what it does to
// points (where it carries its defining points, that it keeps lengths, that
// a frame and its inverse multiply to the identity), with the products and
// orthogonality checks worked out in long double in the test. Failures are
// checked to leave a sentinel-filled output as it was.
#include <korvel/legacy/points.h>
#include <korvel/routines/matrix_algebra.h>
#include <korvel/routines/transform_builders.h>

#include "case_name.h"

#include <gtest/gtest.h>

#include "interface/pins.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <random>

namespace {

// The exported signatures to the letter.
PIN(void (*)(double, double, double, double[4][4]), &MtxTranslation);
PIN(void (*)(double, double[4][4]), &MtxRotX);
PIN(void (*)(double, double[4][4]), &MtxRotY);
PIN(void (*)(double, double[4][4]), &MtxRotZ);
PIN(void (*)(double, double, double, double[4][4]), &MtxScaling);
PIN(void (*)(double[4][4], double, double, double), &MtxAxisScale);
PIN(void (*)(double[4][4]), &MtxCycleAxes);
PIN(void (*)(double[4][4]), &MtxCycleAxesBack);
PIN(int (*)(double, double, double, double, double, double, double[4][4]), &MtxToNormalFrame);
PIN(int (*)(double, double, double, double, double, double, double[4][4]), &MtxFromNormalFrame);
PIN(int (*)(double[4][4], const XYZ&, const XYZ&, double), &MtxRotAboutLn);
PIN(void (*)(double, double, double, double, double, double, double[4][4]), &MtxRotAboutPt);
PIN(int (*)(double[4][4], const XYZ&, const XYZ&), &MtxMirrorPlane);
PIN(int (*)(double[4][4], const XYZ&, double), &MtxScaleAboutPt);
PIN(int (*)(double, double, double, double, double, double, double[4][4]), &MtxScaleAboutPtXYZ);
PIN(int (*)(const XYZ&, const XYZ&, const XYZ&, double[4][4]), &Mtx3PtsFrame);
PIN(int (*)(const XYZ&, const XYZ&, double[4][4]), &MtxRotVecToVec);

using Mat = double[4][4];

constexpr double kSentinel = -12345.5;

void FillSentinel(Mat m) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            m[r][c] = kSentinel;
        }
    }
}

bool IsSentinel(const Mat m) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (m[r][c] != kSentinel) {
                return false;
            }
        }
    }
    return true;
}

std::uint64_t Bits(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

void ExpectBits(const std::uint64_t golden[16], const Mat m) {
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(golden[k], Bits(m[k / 4][k % 4])) << k << ": " << m[k / 4][k % 4];
    }
}

// p mapped as a row vector on the left, in long double.
struct Ld {
    long double x, y, z;
};

Ld MapLd(const Mat m, const XYZ& p) {
    Ld out;
    long double* o[3] = {&out.x, &out.y, &out.z};
    for (int c = 0; c < 3; ++c) {
        *o[c] = static_cast<long double>(p.x) * m[0][c] + static_cast<long double>(p.y) * m[1][c] +
                static_cast<long double>(p.z) * m[2][c] + m[3][c];
    }
    return out;
}

XYZ Map(const Mat m, const XYZ& p) {
    XYZ out;
    PtMulMtx(p, m, &out);
    return out;
}

void ExpectPoint(double x, double y, double z, const XYZ& got, double tol) {
    EXPECT_NEAR(x, got.x, tol);
    EXPECT_NEAR(y, got.y, tol);
    EXPECT_NEAR(z, got.z, tol);
}

long double Dist(const XYZ& a, const XYZ& b) {
    const long double dx = static_cast<long double>(a.x) - b.x;
    const long double dy = static_cast<long double>(a.y) - b.y;
    const long double dz = static_cast<long double>(a.z) - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The largest deviation of the upper-left 3x3 of m from an orthonormal
// matrix (|R R^T - I|), and its determinant, both in long double.
long double OrthonormalError(const Mat m) {
    long double worst = 0;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            long double s = 0;
            for (int k = 0; k < 3; ++k) {
                s += static_cast<long double>(m[i][k]) * m[j][k];
            }
            worst = std::fmax(worst, std::fabs(s - (i == j ? 1.0L : 0.0L)));
        }
    }
    return worst;
}

long double Det3(const Mat m) {
    const long double a = m[0][0], b = m[0][1], c = m[0][2], d = m[1][0], e = m[1][1], f = m[1][2],
                      g = m[2][0], h = m[2][1], i = m[2][2];
    return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
}

// The ordinary product a b in long double, every element as it stands.
void ProductLd(const Mat a, const Mat b, long double out[4][4]) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            long double s = 0;
            for (int k = 0; k < 4; ++k) {
                s += static_cast<long double>(a[r][k]) * b[k][c];
            }
            out[r][c] = s;
        }
    }
}

void ExpectIdentityLd(const long double p[4][4], double tol) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(r == c ? 1.0 : 0.0, static_cast<double>(p[r][c]), tol) << r << "," << c;
        }
    }
}

XYZ RandomPoint(std::mt19937& gen, double lo, double hi) {
    std::uniform_real_distribution<double> d(lo, hi);
    const double x = d(gen), y = d(gen), z = d(gen);
    return XYZ(x, y, z);
}

// Powers of two either side of 1e-12, whose squares and their roots are
// exact: 2^-40 = 9.09e-13 is below the threshold, 2^-39 = 1.82e-12 above.
const double kBelow = std::ldexp(1.0, -40);
const double kAbove = std::ldexp(1.0, -39);

// --------------------------------------------------- elementary matrices

struct ElementaryCase {
    const char* name;
    void (*build)(Mat);
    Mat expected;
};

void PrintTo(const ElementaryCase& c, std::ostream* os) {
    *os << c.name;
}

const ElementaryCase kElementaryCases[] = {
    {"Translation",
     [](Mat m) { MtxTranslation(1.5, -2, 3, m); },
     {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1.5, -2, 3, 1}}},
    {"ScalingCarriesSxInTheLastElement",
     [](Mat m) { MtxScaling(2, 3, 4, m); },
     {{2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 4, 0}, {0, 0, 0, 2}}},
    {"AxisScaleTakesZFirst",
     [](Mat m) { MtxAxisScale(m, 4, 2, 3); },
     {{2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 4, 0}, {0, 0, 0, 1}}},
    {"CycleAxes",
     [](Mat m) { MtxCycleAxes(m); },
     {{0, 0, 1, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}}},
    {"CycleAxesBack",
     [](Mat m) { MtxCycleAxesBack(m); },
     {{0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 0}, {0, 0, 0, 1}}},
    // By zero: the identity, with -sin(0) = -0 in its place.
    {"RotXByZero",
     [](Mat m) { MtxRotX(0, m); },
     {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, -0.0, 1, 0}, {0, 0, 0, 1}}},
    {"RotYByZero",
     [](Mat m) { MtxRotY(0, m); },
     {{1, 0, -0.0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
    {"RotZByZero",
     [](Mat m) { MtxRotZ(0, m); },
     {{1, 0, 0, 0}, {-0.0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
};

class ElementaryTable : public ::testing::TestWithParam<ElementaryCase> {};

TEST_P(ElementaryTable, WritesEveryElement) {
    const ElementaryCase& c = GetParam();
    Mat m;
    FillSentinel(m);
    c.build(m);
    for (int r = 0; r < 4; ++r) {
        for (int col = 0; col < 4; ++col) {
            EXPECT_EQ(Bits(c.expected[r][col]), Bits(m[r][col])) << r << "," << col;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Elementary, ElementaryTable, ::testing::ValuesIn(kElementaryCases),
                         CaseName<ElementaryCase>);

TEST(MtxCycleAxes, MapsXyzToYzxAndBackIsItsInverse) {
    Mat fwd, back;
    MtxCycleAxes(fwd);
    MtxCycleAxesBack(back);
    const XYZ p = Map(fwd, XYZ(1, 2, 3));
    EXPECT_EQ(2.0, p.x);
    EXPECT_EQ(3.0, p.y);
    EXPECT_EQ(1.0, p.z);
    const XYZ q = Map(back, XYZ(1, 2, 3));
    EXPECT_EQ(3.0, q.x);
    EXPECT_EQ(1.0, q.y);
    EXPECT_EQ(2.0, q.z);
    Mat product;
    MtxMul(fwd, back, product);
    const Mat identity = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    EXPECT_EQ(0, std::memcmp(identity, product, sizeof(Mat)));
}

// ---------------------------------------------------------------- rotations

TEST(AxisRotations, QuarterTurnsAreCounterClockwiseSeenFromThePositiveAxis) {
    const double half = std::acos(0.0);
    Mat m;
    MtxRotZ(half, m);
    ExpectPoint(0, 1, 0, Map(m, XYZ(1, 0, 0)), 1e-15);
    MtxRotX(half, m);
    ExpectPoint(0, 0, 1, Map(m, XYZ(0, 1, 0)), 1e-15);
    MtxRotY(half, m);
    ExpectPoint(1, 0, 0, Map(m, XYZ(0, 0, 1)), 1e-15);
}

TEST(AxisRotations, ElementsAreTheSineAndCosineWithinAnUlp) {
    // Each axis's (row, column) of c, s, -s, c, and the axis element 1.
    struct Axis {
        void (*build)(double, Mat);
        int i, j;
    };
    const Axis axes[] = {{MtxRotX, 1, 2}, {MtxRotY, 2, 0}, {MtxRotZ, 0, 1}};
    std::mt19937 gen(6060u);
    std::uniform_real_distribution<double> angle(-7, 7);
    for (const Axis& axis : axes) {
        for (int n = 0; n < 200; ++n) {
            const double a = angle(gen);
            Mat m;
            axis.build(a, m);
            const long double c = std::cos(static_cast<long double>(a));
            const long double s = std::sin(static_cast<long double>(a));
            const int i = axis.i, j = axis.j, k = 3 - i - j;
            ASSERT_NEAR(static_cast<double>(c), m[i][i], 2.3e-16) << a;
            ASSERT_NEAR(static_cast<double>(c), m[j][j], 2.3e-16) << a;
            ASSERT_NEAR(static_cast<double>(s), m[i][j], 2.3e-16) << a;
            ASSERT_EQ(-m[i][j], m[j][i]) << a;
            ASSERT_EQ(1.0, m[k][k]) << a;
            ASSERT_EQ(1.0, m[3][3]) << a;
            ASSERT_EQ(0.0, m[i][k]);
            ASSERT_EQ(0.0, m[k][j]);
            ASSERT_EQ(0.0, m[3][i]);
        }
    }
}

// ------------------------------------------------------------ normal frames

TEST(MtxToNormalFrame, CarriesThePointToTheOriginAndTheNormalOntoZ) {
    Mat m;
    ASSERT_EQ(1, MtxToNormalFrame(1, 2, 3, 0, 0, 2, m));
    ExpectPoint(0, 0, 0, Map(m, XYZ(1, 2, 3)), 1e-15);
    ExpectPoint(0, 0, 1, Map(m, XYZ(1, 2, 4)), 1e-15);
    // Along -x the rotation about x is skipped; p still goes to the origin.
    ASSERT_EQ(1, MtxToNormalFrame(1, 2, 3, -5, 0, 0, m));
    ExpectPoint(0, 0, 0, Map(m, XYZ(1, 2, 3)), 1e-15);
    ExpectPoint(0, 0, 5, Map(m, XYZ(-4, 2, 3)), 1e-15);
    // Near +x, with v = 1e-13 below 1e-12: the same branch.
    ASSERT_EQ(1, MtxToNormalFrame(4, -1, 2, 1, 1e-13, 0, m));
    ExpectPoint(0, 0, 0, Map(m, XYZ(4, -1, 2)), 1e-12);
    ExpectPoint(0, 0, 1, Map(m, XYZ(5, -1, 2)), 1e-12);
}

TEST(NormalFrames, ShortNormalReturnsZeroAndLeavesTheMatrix) {
    struct Frame {
        const char* name;
        int (*build)(double, double, double, double, double, double, Mat);
    };
    const Frame frames[] = {{"To", MtxToNormalFrame}, {"From", MtxFromNormalFrame}};
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.name);
        Mat m;
        FillSentinel(m);
        EXPECT_EQ(0, f.build(1, 2, 3, 0, 0, 0, m));
        EXPECT_EQ(0, f.build(1, 2, 3, 0, kBelow, 0, m));
        EXPECT_TRUE(IsSentinel(m));
        EXPECT_EQ(1, f.build(1, 2, 3, 0, kAbove, 0, m));
        EXPECT_FALSE(IsSentinel(m));
    }
}

TEST(NormalFrames, RandomFrameIsRigidCarriesItsPointsAndItsInverseUndoesIt) {
    const unsigned seed = 5656u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 gen(seed);
    for (int i = 0; i < 500; ++i) {
        const XYZ p = RandomPoint(gen, -50, 50);
        XYZ n = RandomPoint(gen, -3, 3);
        // Some normals along or close to +-x, where the x turn is skipped.
        if (i % 5 == 0) {
            n.y = i % 2 == 0 ? 0.0 : 1e-14;
            n.z = 0.0;
        }
        Mat to, from;
        ASSERT_EQ(1, MtxToNormalFrame(p.x, p.y, p.z, n.x, n.y, n.z, to)) << i;
        ASSERT_EQ(1, MtxFromNormalFrame(p.x, p.y, p.z, n.x, n.y, n.z, from)) << i;
        ASSERT_LT(OrthonormalError(to), 1e-14L) << i;
        ASSERT_NEAR(1.0, static_cast<double>(Det3(to)), 1e-14) << i;
        const long double len =
            std::sqrt(static_cast<long double>(n.x) * n.x + static_cast<long double>(n.y) * n.y +
                      static_cast<long double>(n.z) * n.z);
        const Ld origin = MapLd(to, p);
        ASSERT_NEAR(0.0, static_cast<double>(origin.x), 1e-12) << i;
        ASSERT_NEAR(0.0, static_cast<double>(origin.y), 1e-12) << i;
        ASSERT_NEAR(0.0, static_cast<double>(origin.z), 1e-12) << i;
        const Ld tip = MapLd(to, XYZ(p.x + n.x, p.y + n.y, p.z + n.z));
        ASSERT_NEAR(0.0, static_cast<double>(tip.x), 1e-12) << i;
        ASSERT_NEAR(0.0, static_cast<double>(tip.y), 1e-12) << i;
        ASSERT_NEAR(static_cast<double>(len), static_cast<double>(tip.z), 1e-12) << i;
        long double product[4][4];
        ProductLd(to, from, product);
        ExpectIdentityLd(product, 1e-12);
        ProductLd(from, to, product);
        ExpectIdentityLd(product, 1e-12);
        if (HasFailure()) {
            FAIL() << "case " << i;
        }
    }
}

// Golden bits of the frames, worked out separately with each stated
// formula written out in IEEE doubles (the square root is correctly
// rounded, so these hold on every machine): row 3 of the frame as
// ux (uy py + uz pz) / v - v px, (uy pz - uz py) / v and
// -(ux px + uy py + uz pz), or pz ux - v px, -py and -px ux - v pz along
// +-x; the way back as (A B) T. A regrouped formula or product, or the
// other branch, changes some of them.
struct GoldenFrameCase {
    const char* name;
    int (*build)(double, double, double, double, double, double, Mat);
    double p[3], n[3];
    std::uint64_t m[16];
};

void PrintTo(const GoldenFrameCase& c, std::ostream* os) {
    *os << c.name;
}

const GoldenFrameCase kGoldenFrameCases[] = {
    {"ToGeneral",
     MtxToNormalFrame,
     {1.25, -2.5, 3.75},
     {0.3, -1.7, 2.9},
     {0x3fefdf9211716236ull, 0, 0x3fb6c195011eb565ull, 0, 0x3fa704388b7693f3ull,
      0x3feb9b38c5fca40full, 0xbfe01e7436206b28ull, 0, 0xbfb3a1b7c23f7e31ull, 0x3fe02edaa906dbc3ull,
      0x3feb7f3eb6afc5daull, 0, 0xbfeb0aff9cf57080ull, 0x3fd0a8b3ea3bc415ull, 0xc0125ef19f921fc6ull,
      0x3ff0000000000000ull}},
    // Here ux (uy py + uz pz) / v and ux ((uy py + uz pz) / v) round
    // apart.
    {"ToGeneralWhereTheGroupingShows",
     MtxToNormalFrame,
     {-3.66, 3.47, 2.64},
     {-1.5, 0, -0.3},
     {0x3fc91a556151761bull, 0, 0xbfef60eab9a5d3a3ull, 0, 0, 0xbff0000000000000ull, 0, 0,
      0xbfef60eab9a5d3a4ull, 0x8000000000000000ull, 0xbfc91a556151761bull, 0, 0x400a73bfbab58518ull,
      0x400bc28f5c28f5c3ull, 0xc00891c62035cf71ull, 0x3ff0000000000000ull}},
    // v = 5.2e-13: no turn about x.
    {"ToAlongX",
     MtxToNormalFrame,
     {1.5, 2.25, -3.125},
     {0.7, 3e-13, -2e-13},
     {0x3d621f6abe46f1b6ull, 0, 0x3ff0000000000000ull, 0, 0, 0x3ff0000000000000ull, 0, 0,
      0xbff0000000000000ull, 0, 0x3d621f6abe46f1b6ull, 0, 0xc0090000000006ccull,
      0xc002000000000000ull, 0xbff7ffffffffe3afull, 0x3ff0000000000000ull}},
    // v exactly 1e-12 is not below it: the general branch, whose row 1 is
    // (-1, 0, 1e-12, 0) here where the other's is (0, 1, 0, 0).
    {"ToAtTheBranchThreshold",
     MtxToNormalFrame,
     {1.5, 2.25, -3.125},
     {1, 1e-12, 0},
     {0x3d719799812dea11ull, 0, 0x3ff0000000000000ull, 0, 0xbff0000000000000ull, 0,
      0x3d719799812dea11ull, 0, 0x8000000000000000ull, 0xbff0000000000000ull, 0, 0,
      0x4001fffffffff2ceull, 0xc009000000000000ull, 0xbff8000000002795ull, 0x3ff0000000000000ull}},
    {"FromGeneral",
     MtxFromNormalFrame,
     {1.25, -2.5, 3.75},
     {0.3, -1.7, 2.9},
     {0x3fefdf9211716236ull, 0x3fa704388b7693f4ull, 0xbfb3a1b7c23f7e31ull, 0, 0,
      0x3feb9b38c5fca40full, 0x3fe02edaa906dbc3ull, 0, 0x3fb6c195011eb565ull, 0xbfe01e7436206b28ull,
      0x3feb7f3eb6afc5daull, 0, 0x3ff4000000000000ull, 0xc004000000000000ull, 0x400e000000000000ull,
      0x3ff0000000000000ull}},
    {"FromAlongX",
     MtxFromNormalFrame,
     {1.5, 2.25, -3.125},
     {0.7, 3e-13, -2e-13},
     {0x3d621f6abe46f1b6ull, 0, 0xbff0000000000000ull, 0, 0, 0x3ff0000000000000ull, 0, 0,
      0x3ff0000000000000ull, 0, 0x3d621f6abe46f1b6ull, 0, 0x3ff8000000000000ull,
      0x4002000000000000ull, 0xc009000000000000ull, 0x3ff0000000000000ull}},
    {"FromAtTheBranchThreshold",
     MtxFromNormalFrame,
     {1.5, 2.25, -3.125},
     {1, 1e-12, 0},
     {0x3d719799812dea11ull, 0xbff0000000000000ull, 0, 0, 0, 0, 0xbff0000000000000ull, 0,
      0x3ff0000000000000ull, 0x3d719799812dea11ull, 0, 0, 0x3ff8000000000000ull,
      0x4002000000000000ull, 0xc009000000000000ull, 0x3ff0000000000000ull}},
};

class GoldenFrameTable : public ::testing::TestWithParam<GoldenFrameCase> {};

TEST_P(GoldenFrameTable, KeepsTheStatedFormulasBits) {
    const GoldenFrameCase& c = GetParam();
    Mat m;
    FillSentinel(m);
    ASSERT_EQ(1, c.build(c.p[0], c.p[1], c.p[2], c.n[0], c.n[1], c.n[2], m));
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(c.m[k], Bits(m[k / 4][k % 4])) << k << ": " << m[k / 4][k % 4];
    }
}

INSTANTIATE_TEST_SUITE_P(NormalFrames, GoldenFrameTable, ::testing::ValuesIn(kGoldenFrameCases),
                         CaseName<GoldenFrameCase>);

TEST(NormalFrames, ANormalOfExactly1e12IsNotShort) {
    // 1e-12 squared and rooted again is 1e-12 to the bit, and the test is
    // strict: the frames are built (here the translation by -p and back).
    ASSERT_EQ(1e-12, std::sqrt(1e-12 * 1e-12));
    Mat m;
    FillSentinel(m);
    ASSERT_EQ(1, MtxToNormalFrame(1, 2, 3, 0, 0, 1e-12, m));
    ExpectPoint(0, 0, 0, Map(m, XYZ(1, 2, 3)), 0);
    FillSentinel(m);
    ASSERT_EQ(1, MtxFromNormalFrame(1, 2, 3, 0, 0, 1e-12, m));
    ExpectPoint(1, 2, 3, Map(m, XYZ(0, 0, 0)), 0);
    FillSentinel(m);
    ASSERT_EQ(1, MtxMirrorPlane(m, XYZ(1, 2, 3), XYZ(0, 0, 1e-12)));
    ExpectPoint(1, 2, 1, Map(m, XYZ(1, 2, 5)), 0);
}

// ------------------------------------------------------- rotation about a line

TEST(MtxRotAboutLn, TurnsCounterClockwiseSeenFromTheSecondPoint) {
    const double half = std::acos(0.0);
    Mat m;
    ASSERT_EQ(1, MtxRotAboutLn(m, XYZ(0, 0, 0), XYZ(0, 0, 1), half));
    ExpectPoint(0, 1, 0, Map(m, XYZ(1, 0, 0)), 1e-15);
    // The line the other way round turns the other way.
    ASSERT_EQ(1, MtxRotAboutLn(m, XYZ(0, 0, 1), XYZ(0, 0, 0), half));
    ExpectPoint(0, -1, 0, Map(m, XYZ(1, 0, 0)), 1e-15);
    // About the line x = 1, y = 2 parallel to z.
    ASSERT_EQ(1, MtxRotAboutLn(m, XYZ(1, 2, -4), XYZ(1, 2, 9), half));
    ExpectPoint(1, 3, 5, Map(m, XYZ(2, 2, 5)), 1e-14);
}

TEST(MtxRotAboutLn, CoincidentPointsReturnZeroAndLeaveTheMatrix) {
    Mat m;
    FillSentinel(m);
    EXPECT_EQ(0, MtxRotAboutLn(m, XYZ(1, 2, 3), XYZ(1, 2, 3), 0.5));
    // 1e-12 apart or less, inclusive.
    EXPECT_EQ(0, MtxRotAboutLn(m, XYZ(0, 0, 0), XYZ(kBelow, 0, 0), 0.5));
    EXPECT_TRUE(IsSentinel(m));
    EXPECT_EQ(1, MtxRotAboutLn(m, XYZ(0, 0, 0), XYZ(kAbove, 0, 0), 0.5));
}

TEST(MtxRotAboutLn, RandomKeepsTheLineAndLengthsAndTurnsByTheAngle) {
    const unsigned seed = 6262u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> angle(-3, 3);
    for (int i = 0; i < 300; ++i) {
        const XYZ p1 = RandomPoint(gen, -20, 20);
        const XYZ p2 = RandomPoint(gen, -20, 20);
        const double a = angle(gen);
        Mat m;
        ASSERT_EQ(1, MtxRotAboutLn(m, p1, p2, a)) << i;
        ASSERT_LT(OrthonormalError(m), 1e-14L) << i;
        ASSERT_NEAR(1.0, static_cast<double>(Det3(m)), 1e-14) << i;
        // Points of the line stay.
        const Ld q1 = MapLd(m, p1);
        const Ld q2 = MapLd(m, p2);
        ASSERT_NEAR(p1.x, static_cast<double>(q1.x), 1e-11) << i;
        ASSERT_NEAR(p1.y, static_cast<double>(q1.y), 1e-11) << i;
        ASSERT_NEAR(p1.z, static_cast<double>(q1.z), 1e-11) << i;
        ASSERT_NEAR(p2.x, static_cast<double>(q2.x), 1e-11) << i;
        ASSERT_NEAR(p2.y, static_cast<double>(q2.y), 1e-11) << i;
        ASSERT_NEAR(p2.z, static_cast<double>(q2.z), 1e-11) << i;
        // A point off the line turns by the angle: with d the unit
        // direction p1 -> p2 and w, w' the offsets of q and its image
        // perpendicular to d, atan2((w x w').d, w.w') = a.
        const XYZ q = RandomPoint(gen, -20, 20);
        const Ld img = MapLd(m, q);
        const long double dx = static_cast<long double>(p2.x) - p1.x,
                          dy = static_cast<long double>(p2.y) - p1.y,
                          dz = static_cast<long double>(p2.z) - p1.z;
        const long double dl = std::sqrt(dx * dx + dy * dy + dz * dz);
        const long double ux = dx / dl, uy = dy / dl, uz = dz / dl;
        long double w[3] = {q.x - static_cast<long double>(p1.x),
                            q.y - static_cast<long double>(p1.y),
                            q.z - static_cast<long double>(p1.z)};
        long double v[3] = {img.x - p1.x, img.y - p1.y, img.z - p1.z};
        const long double wd = w[0] * ux + w[1] * uy + w[2] * uz;
        const long double vd = v[0] * ux + v[1] * uy + v[2] * uz;
        ASSERT_NEAR(static_cast<double>(wd), static_cast<double>(vd), 1e-11) << i;
        const long double u[3] = {ux, uy, uz};
        for (int k = 0; k < 3; ++k) {
            w[k] -= wd * u[k];
            v[k] -= vd * u[k];
        }
        const long double cx = w[1] * v[2] - w[2] * v[1], cy = w[2] * v[0] - w[0] * v[2],
                          cz = w[0] * v[1] - w[1] * v[0];
        const long double turned =
            std::atan2(cx * ux + cy * uy + cz * uz, w[0] * v[0] + w[1] * v[1] + w[2] * v[2]);
        ASSERT_NEAR(a, static_cast<double>(turned), 1e-12) << i;
    }
}

// Rodrigues' formula in long double: the image of w turned by a about the
// unit axis u, w cos a + (u x w) sin a + u (u.w)(1 - cos a).
Ld Turned(const long double u[3], const long double w[3], long double a) {
    const long double c = std::cos(a), s = std::sin(a);
    const long double uw = u[0] * w[0] + u[1] * w[1] + u[2] * w[2];
    const long double x[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                              u[0] * w[1] - u[1] * w[0]};
    return {w[0] * c + x[0] * s + u[0] * uw * (1 - c), w[1] * c + x[1] * s + u[1] * uw * (1 - c),
            w[2] * c + x[2] * s + u[2] * uw * (1 - c)};
}

TEST(MtxRotAboutLn, GoldenBitsNearRodriguesFormula) {
    Mat m;
    ASSERT_EQ(1, MtxRotAboutLn(m, XYZ(1, 2, 3), XYZ(-2, 0.5, 4), 0.7));
    // Rows 0 to 2 are the images of the axes, row 3 that of the origin,
    // p1 - Turned(p1).
    const long double p1[3] = {1, 2, 3};
    const long double d[3] = {-3, -1.5, 1};
    const long double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const long double u[3] = {d[0] / len, d[1] / len, d[2] / len};
    long double expected[4][3];
    for (int r = 0; r < 3; ++r) {
        const long double e[3] = {r == 0 ? 1.0L : 0.0L, r == 1 ? 1.0L : 0.0L, r == 2 ? 1.0L : 0.0L};
        const Ld img = Turned(u, e, 0.7L);
        expected[r][0] = img.x;
        expected[r][1] = img.y;
        expected[r][2] = img.z;
    }
    const Ld moved = Turned(u, p1, 0.7L);
    expected[3][0] = p1[0] - moved.x;
    expected[3][1] = p1[1] - moved.y;
    expected[3][2] = p1[2] - moved.z;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(static_cast<double>(expected[r][c]), m[r][c], 4e-15) << r << "," << c;
        }
        EXPECT_EQ(r == 3 ? 1.0 : 0.0, m[r][3]) << r;
    }
#if KORVEL_MATH_SLEEF
    // Worked out once and held: the library's own sine and cosine give the
    // same bits on every processor (with the C library's, the last bit
    // depends on the processor).
    const std::uint64_t golden[16] = {
        0x3fee00e9300b0004ull, 0x3fd14effabdc95b5ull, 0x3fcbf7ed4419c13aull, 0,
        0xbfb90167c4174358ull, 0x3fe9db6b09fa762eull, 0xbfe297665a9107fbull, 0,
        0xbfd55b0fc946b932ull, 0x3fe0bfa010c291d4ull, 0x3fe916d86b39c4f4ull, 0,
        0x3ff424043772734eull, 0xbff74e9b0e15765cull, 0x3ff9762411372864ull, 0x3ff0000000000000ull,
    };
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(golden[k], Bits(m[k / 4][k % 4])) << k;
    }
#endif
}

// --------------------------------------------------- rotation about a pivot

TEST(MtxRotAboutPt, TurnsAboutXThenYThenZAboutThePivot) {
    const double half = std::acos(0.0);
    Mat m;
    MtxRotAboutPt(1, 1, 0, 0, 0, half, m);
    ExpectPoint(1, 2, 0, Map(m, XYZ(2, 1, 0)), 1e-15);
    ExpectPoint(1, 1, 0, Map(m, XYZ(1, 1, 0)), 1e-15);
    // (0, 1, 0) about x to (0, 0, 1), then about y to (1, 0, 0); the other
    // order would leave it at (0, 0, 1).
    MtxRotAboutPt(0, 0, 0, half, half, 0, m);
    ExpectPoint(1, 0, 0, Map(m, XYZ(0, 1, 0)), 1e-15);
    // y then z: (0, 0, 1) about y to (1, 0, 0), about z to (0, 1, 0).
    MtxRotAboutPt(0, 0, 0, 0, half, half, m);
    ExpectPoint(0, 1, 0, Map(m, XYZ(0, 0, 1)), 1e-15);
}

#if KORVEL_MATH_SLEEF
TEST(MtxRotAboutPt, GoldenBitsOfTheFourProducts) {
    // P = Rx Ry, Q = P Rz, S = T(-p) Q, m = S T(p), worked out separately
    // in IEEE doubles from the library's own sine and cosine, which have
    // the same bits on every processor; another grouping rounds
    // differently.
    Mat m;
    MtxRotAboutPt(1.25, -2.5, 3.75, 0.4, -1.1, 2.3, m);
    const std::uint64_t golden[16] = {
        0xbfd3579379410118ull, 0x3fd5a5df199aaf8dull, 0x3fec84c54c2d6338ull, 0,
        0xbfdd28ab3a0924e0ull, 0xbfebeb5a901ec1baull, 0x3fc69c1863cca7a5ull, 0,
        0x3feacb3a872dc39eull, 0xbfd691ed98cc326aull, 0x3fdabd10fc985cc6ull, 0,
        0xc005358d55eb9abeull, 0xc00e409c1673ace0ull, 0x3ff82c8c62c4bf66ull, 0x3ff0000000000000ull,
    };
    ExpectBits(golden, m);
}
#endif

TEST(MtxRotAboutPt, RandomKeepsThePivotAndLengths) {
    std::mt19937 gen(6363u);
    std::uniform_real_distribution<double> angle(-3, 3);
    for (int i = 0; i < 300; ++i) {
        const XYZ p = RandomPoint(gen, -20, 20);
        Mat m;
        MtxRotAboutPt(p.x, p.y, p.z, angle(gen), angle(gen), angle(gen), m);
        ASSERT_LT(OrthonormalError(m), 1e-14L) << i;
        ASSERT_NEAR(1.0, static_cast<double>(Det3(m)), 1e-14) << i;
        ASSERT_EQ(1.0, m[3][3]) << i;
        const Ld q = MapLd(m, p);
        ASSERT_NEAR(p.x, static_cast<double>(q.x), 1e-12) << i;
        ASSERT_NEAR(p.y, static_cast<double>(q.y), 1e-12) << i;
        ASSERT_NEAR(p.z, static_cast<double>(q.z), 1e-12) << i;
    }
}

// ------------------------------------------------------------------- mirror

TEST(MtxMirrorPlane, ReflectsInThePlane) {
    Mat m;
    ASSERT_EQ(1, MtxMirrorPlane(m, XYZ(0, 0, 5), XYZ(0, 0, 1)));
    ExpectPoint(1, 2, 3, Map(m, XYZ(1, 2, 7)), 1e-14);
    // The plane x + y = 0, normal of any length.
    ASSERT_EQ(1, MtxMirrorPlane(m, XYZ(0, 0, 0), XYZ(3, 3, 0)));
    ExpectPoint(-1, 0, 4, Map(m, XYZ(0, 1, 4)), 1e-14);
}

TEST(MtxMirrorPlane, GoldenBitsOfTheFrameTheFlipAndTheWayBack) {
    // (F K) G with F and G the normal frames and K = diag(1, 1, -1, 1),
    // worked out separately in IEEE doubles (square roots only, no
    // trigonometry).
    Mat m;
    ASSERT_EQ(1, MtxMirrorPlane(m, XYZ(1.25, -2.5, 3.75), XYZ(0.3, -1.7, 2.9)));
    const std::uint64_t golden[16] = {
        0x3fef7e8a0073138dull, 0x3fb6ece540f4898eull, 0xbfc38dd299490be9ull, 0,
        0x3fb6ece540f4898dull, 0x3fdf85bb39503d23ull, 0x3febb39503d22636ull, 0,
        0xbfc38dd299490be9ull, 0x3febb39503d22636ull, 0xbfde82cf3a366439ull, 0,
        0x3fea20d093710db6ull, 0xc01281e9131abf0cull, 0x401f92515cd345e6ull, 0x3ff0000000000000ull,
    };
    ExpectBits(golden, m);
}

TEST(MtxMirrorPlane, ShortNormalReturnsZeroAndLeavesTheMatrix) {
    Mat m;
    FillSentinel(m);
    EXPECT_EQ(0, MtxMirrorPlane(m, XYZ(1, 2, 3), XYZ(0, 0, 0)));
    EXPECT_EQ(0, MtxMirrorPlane(m, XYZ(1, 2, 3), XYZ(0, 0, kBelow)));
    EXPECT_TRUE(IsSentinel(m));
    EXPECT_EQ(1, MtxMirrorPlane(m, XYZ(1, 2, 3), XYZ(0, 0, kAbove)));
    ExpectPoint(1, 2, 1, Map(m, XYZ(1, 2, 5)), 1e-14);
}

TEST(MtxMirrorPlane, RandomFixesThePlaneFlipsTheNormalAndIsItsOwnInverse) {
    const unsigned seed = 6565u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 gen(seed);
    for (int i = 0; i < 300; ++i) {
        const XYZ p = RandomPoint(gen, -20, 20);
        const XYZ n = RandomPoint(gen, -2, 2);
        Mat m;
        ASSERT_EQ(1, MtxMirrorPlane(m, p, n)) << i;
        ASSERT_LT(OrthonormalError(m), 1e-14L) << i;
        ASSERT_NEAR(-1.0, static_cast<double>(Det3(m)), 1e-14) << i;
        const Ld fixed = MapLd(m, p);
        ASSERT_NEAR(p.x, static_cast<double>(fixed.x), 1e-12) << i;
        ASSERT_NEAR(p.y, static_cast<double>(fixed.y), 1e-12) << i;
        ASSERT_NEAR(p.z, static_cast<double>(fixed.z), 1e-12) << i;
        const Ld flipped = MapLd(m, XYZ(p.x + n.x, p.y + n.y, p.z + n.z));
        ASSERT_NEAR(p.x - n.x, static_cast<double>(flipped.x), 1e-12) << i;
        ASSERT_NEAR(p.y - n.y, static_cast<double>(flipped.y), 1e-12) << i;
        ASSERT_NEAR(p.z - n.z, static_cast<double>(flipped.z), 1e-12) << i;
        long double twice[4][4];
        ProductLd(m, m, twice);
        ExpectIdentityLd(twice, 1e-12);
        if (HasFailure()) {
            FAIL() << "case " << i;
        }
    }
}

// ------------------------------------------------------------------ scaling

TEST(MtxScaleAboutPt, ScalesAboutThePointAndCarriesTheFactor) {
    Mat m;
    ASSERT_EQ(1, MtxScaleAboutPt(m, XYZ(1, 1, 1), 3));
    ExpectPoint(4, 1, 1, Map(m, XYZ(2, 1, 1)), 0);
    ExpectPoint(1, 1, 1, Map(m, XYZ(1, 1, 1)), 0);
    EXPECT_EQ(3.0, m[3][3]);
    ASSERT_EQ(1, MtxScaleAboutPtXYZ(1, 2, 3, 2, 3, 4, m));
    ExpectPoint(3, 5, 7, Map(m, XYZ(2, 3, 4)), 0);
    ExpectPoint(1, 2, 3, Map(m, XYZ(1, 2, 3)), 0);
    EXPECT_EQ(2.0, m[3][3]);
}

TEST(MtxScaleAboutPt, GoldenBitsOfTheTwoProducts) {
    // (T(-c) S) T(c), worked out separately in IEEE doubles; the other
    // grouping rounds row 3 differently.
    Mat m;
    ASSERT_EQ(1, MtxScaleAboutPt(m, XYZ(0.1, -0.7, 1.3), 2.9));
    const std::uint64_t uniform[16] = {
        0x4007333333333333ull,
        0,
        0,
        0,
        0,
        0x4007333333333333ull,
        0,
        0,
        0,
        0,
        0x4007333333333333ull,
        0,
        0xbfc851eb851eb851ull,
        0x3ff547ae147ae147ull,
        0xc003c28f5c28f5c2ull,
        0x4007333333333333ull,
    };
    ExpectBits(uniform, m);
    ASSERT_EQ(1, MtxScaleAboutPtXYZ(0.1, 0.2, 0.3, 1.7, 2.9, 0.3, m));
    const std::uint64_t axes[16] = {
        0x3ffb333333333333ull,
        0,
        0,
        0,
        0,
        0x4007333333333333ull,
        0,
        0,
        0,
        0,
        0x3fd3333333333333ull,
        0,
        0xbfb1eb851eb851ecull,
        0xbfd851eb851eb851ull,
        0x3fcae147ae147ae1ull,
        0x3ffb333333333333ull,
    };
    ExpectBits(axes, m);
}

TEST(MtxMul, CarriesTheScalingFactorAlongAChain) {
    Mat a, b, out;
    MtxScaling(2, 1, 1, a);
    MtxScaling(3, 1, 1, b);
    MtxMul(a, b, out);
    EXPECT_EQ(6.0, out[0][0]);
    EXPECT_EQ(6.0, out[3][3]);
    // A rotation after the scaling keeps the factor.
    Mat r;
    MtxRotZ(0.5, r);
    MtxMul(out, r, out);
    EXPECT_EQ(6.0, out[3][3]);
}

// ------------------------------------------------------- frame of 3 points

TEST(Mtx3PtsFrame, CarriesTheFirstPointToTheOriginAndTheSecondOntoX) {
    Mat m;
    ASSERT_EQ(1, Mtx3PtsFrame(XYZ(1, 1, 0), XYZ(3, 1, 0), XYZ(1, 4, 0), m));
    ExpectPoint(0, 0, 0, Map(m, XYZ(1, 1, 0)), 1e-15);
    ExpectPoint(2, 0, 0, Map(m, XYZ(3, 1, 0)), 1e-15);
    ExpectPoint(0, 3, 0, Map(m, XYZ(1, 4, 0)), 1e-15);
    // b below a in y: the turn goes the other way.
    ASSERT_EQ(1, Mtx3PtsFrame(XYZ(0, 0, 0), XYZ(1, -1, 0), XYZ(1, 1, 0), m));
    ExpectPoint(std::sqrt(2.0), 0, 0, Map(m, XYZ(1, -1, 0)), 1e-15);
}

TEST(Mtx3PtsFrame, ThresholdsOfTheTurn) {
    // a at the origin and the triangle in z = 0, counter-clockwise: the
    // normal frame changes no coordinate, so b is seen as it stands.
    Mat m;
    // b = (1e-12, 1e-12): w.y is exactly 1e-12, not above it, so the turn
    // is +d = +pi/4 and b lands on +y, not on +x.
    ASSERT_EQ(1, Mtx3PtsFrame(XYZ(0, 0, 0), XYZ(1e-12, 1e-12, 0), XYZ(-1, 1, 0), m));
    const double r = std::sqrt(2e-24);
    ExpectPoint(0, r, 0, Map(m, XYZ(1e-12, 1e-12, 0)), 1e-26);
    // Just above 1e-12 the turn is -d and b lands on +x.
    const double above = std::nextafter(1e-12, 1.0);
    ASSERT_EQ(1, Mtx3PtsFrame(XYZ(0, 0, 0), XYZ(1e-12, above, 0), XYZ(-1, 1, 0), m));
    ExpectPoint(r, 0, 0, Map(m, XYZ(1e-12, above, 0)), 1e-26);
    // b at a distance of exactly 1e-12 from the normal through a is not
    // within it (strict): a frame, with b on +x.
    FillSentinel(m);
    ASSERT_EQ(1, Mtx3PtsFrame(XYZ(0, 0, 0), XYZ(1e-12, 0, 0), XYZ(0, 2, 0), m));
    ExpectPoint(1e-12, 0, 0, Map(m, XYZ(1e-12, 0, 0)), 1e-27);
}

TEST(Mtx3PtsFrame, DegenerateTrianglesReturnZeroAndLeaveTheMatrix) {
    Mat m;
    FillSentinel(m);
    EXPECT_EQ(0, Mtx3PtsFrame(XYZ(0, 0, 0), XYZ(1, 1, 1), XYZ(2, 2, 2), m));
    EXPECT_EQ(0, Mtx3PtsFrame(XYZ(1, 2, 3), XYZ(1, 2, 3), XYZ(4, 5, 7), m));
    EXPECT_EQ(0, Mtx3PtsFrame(XYZ(1, 2, 3), XYZ(4, 5, 7), XYZ(4, 5, 7), m));
    EXPECT_TRUE(IsSentinel(m));
}

TEST(Mtx3PtsFrame, RandomTriangleLandsInThePlaneWithLengthsKept) {
    const unsigned seed = 3232u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 gen(seed);
    for (int i = 0; i < 300; ++i) {
        const XYZ a = RandomPoint(gen, -20, 20);
        const XYZ b = RandomPoint(gen, -20, 20);
        const XYZ c = RandomPoint(gen, -20, 20);
        Mat m;
        ASSERT_EQ(1, Mtx3PtsFrame(a, b, c, m)) << i;
        ASSERT_LT(OrthonormalError(m), 1e-14L) << i;
        ASSERT_NEAR(1.0, static_cast<double>(Det3(m)), 1e-14) << i;
        const Ld qa = MapLd(m, a), qb = MapLd(m, b), qc = MapLd(m, c);
        ASSERT_NEAR(0.0, static_cast<double>(qa.x), 1e-11) << i;
        ASSERT_NEAR(0.0, static_cast<double>(qa.y), 1e-11) << i;
        ASSERT_NEAR(0.0, static_cast<double>(qa.z), 1e-11) << i;
        ASSERT_NEAR(static_cast<double>(Dist(a, b)), static_cast<double>(qb.x), 1e-11) << i;
        ASSERT_NEAR(0.0, static_cast<double>(qb.y), 1e-11) << i;
        ASSERT_NEAR(0.0, static_cast<double>(qb.z), 1e-11) << i;
        ASSERT_NEAR(0.0, static_cast<double>(qc.z), 1e-11) << i;
        // The normal (b - a) x (c - b) goes onto +z, so a, b, c run
        // counter-clockwise seen from above: c lies on the positive y side.
        ASSERT_GT(qc.y, 0.0L) << i;
        ASSERT_NEAR(static_cast<double>(Dist(a, c)),
                    static_cast<double>(std::sqrt(qc.x * qc.x + qc.y * qc.y)), 1e-11)
            << i;
    }
}

// -------------------------------------------- one direction onto another

TEST(MtxRotVecToVec, CarriesTheDirectionAndKeepsTheLength) {
    Mat m;
    ASSERT_EQ(1, MtxRotVecToVec(XYZ(2, 0, 0), XYZ(0, 5, 0), m));
    ExpectPoint(0, 2, 0, Map(m, XYZ(2, 0, 0)), 1e-15);
    // A zero v gives the identity.
    FillSentinel(m);
    ASSERT_EQ(1, MtxRotVecToVec(XYZ(0, 0, 0), XYZ(1, 2, 3), m));
    long double id[4][4];
    const Mat one = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    ProductLd(m, one, id);
    ExpectIdentityLd(id, 1e-15);
    // A zero n: v is carried onto +z.
    ASSERT_EQ(1, MtxRotVecToVec(XYZ(3, 0, 4), XYZ(0, 0, 0), m));
    ExpectPoint(0, 0, 5, Map(m, XYZ(3, 0, 4)), 1e-14);
}

TEST(MtxRotVecToVec, GoldenBitsOfTheThreeFrames) {
    // (F G) H, worked out separately in IEEE doubles.
    Mat m;
    ASSERT_EQ(1, MtxRotVecToVec(XYZ(0.3, -1.7, 2.9), XYZ(1.1, 0.7, -0.6), m));
    const std::uint64_t golden[16] = {
        0x3fe4f60939becfcfull,
        0xbfe7e2a7cead30f8ull,
        0x3fbe10459b75bc56ull,
        0,
        0xbfe29120ae5697a0ull,
        0xbfe31609e0153386ull,
        0xbfe1bf7c83658c57ull,
        0,
        0x3fdefa4552579b24ull,
        0x3fd2e3e614ac80c0ull,
        0xbfea5c56ea06885eull,
        0,
        0,
        0,
        0,
        0x3ff0000000000000ull,
    };
    ExpectBits(golden, m);
}

TEST(MtxRotVecToVec, ADirectionOfExactly1e12HasItsFrame) {
    // n of length 1e-12 (not below it, strict) has its frames: v goes onto
    // n's direction, +x. Just below, F and H stay the identity and v goes
    // onto +z.
    Mat m;
    ASSERT_EQ(1, MtxRotVecToVec(XYZ(0, 2, 0), XYZ(1e-12, 0, 0), m));
    ExpectPoint(2, 0, 0, Map(m, XYZ(0, 2, 0)), 1e-15);
    ASSERT_EQ(1, MtxRotVecToVec(XYZ(0, 2, 0), XYZ(kBelow, 0, 0), m));
    ExpectPoint(0, 0, 2, Map(m, XYZ(0, 2, 0)), 1e-15);
    // v of length 1e-12 has its frame G and is carried onto n; just below,
    // G stays the identity and m is F H, the identity up to rounding.
    ASSERT_EQ(1, MtxRotVecToVec(XYZ(0, 1e-12, 0), XYZ(0, 0, 3), m));
    ExpectPoint(0, 0, 1e-12, Map(m, XYZ(0, 1e-12, 0)), 1e-27);
    ASSERT_EQ(1, MtxRotVecToVec(XYZ(0, kBelow, 0), XYZ(0, 0, 3), m));
    ExpectPoint(0, kBelow, 0, Map(m, XYZ(0, kBelow, 0)), 1e-27);
}

TEST(MtxRotVecToVec, RandomCarriesVOntoNAsARotation) {
    const unsigned seed = 6161u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 gen(seed);
    for (int i = 0; i < 300; ++i) {
        const XYZ v = RandomPoint(gen, -5, 5);
        const XYZ n = RandomPoint(gen, -5, 5);
        Mat m;
        ASSERT_EQ(1, MtxRotVecToVec(v, n, m)) << i;
        ASSERT_LT(OrthonormalError(m), 1e-13L) << i;
        ASSERT_NEAR(1.0, static_cast<double>(Det3(m)), 1e-13) << i;
        const XYZ origin(0, 0, 0);
        const long double lv = Dist(v, origin), ln = Dist(n, origin);
        const Ld img = MapLd(m, v);
        ASSERT_NEAR(static_cast<double>(lv * n.x / ln), static_cast<double>(img.x), 1e-12) << i;
        ASSERT_NEAR(static_cast<double>(lv * n.y / ln), static_cast<double>(img.y), 1e-12) << i;
        ASSERT_NEAR(static_cast<double>(lv * n.z / ln), static_cast<double>(img.z), 1e-12) << i;
        const Ld o = MapLd(m, origin);
        ASSERT_EQ(0.0L, std::fabs(o.x) + std::fabs(o.y) + std::fabs(o.z)) << i;
    }
}

} // namespace
