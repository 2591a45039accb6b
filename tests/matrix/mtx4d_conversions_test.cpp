// Unit tests of the quaternion and unit conversions of ixMtx4d and of
// DeleteiMtx4d.
//
// Quaternions are (x, y, z, w) with w the scalar part; matrices follow the
// row-vector convention (translation in row 3). The matrix-to-quaternion
// cases use 3x3 blocks whose square roots come out exact (r = 1 or 2), so
// every branch of the computation is pinned by exact results; the blocks
// need not be rotations, which lets the cases tell the branches apart where
// a rotation would give the same quaternion either way. Seeded random
// rotations pin the rounding of every branch bit for bit against the
// formulas written out here, directly and through the decomposition of a
// matrix into transform parameters, which shares the computation. Tolerances
// are used only for trigonometry and the seeded random round trips.
#include <korvel/constants.h>
#include <korvel/mtx4d.h>
#include <korvel/mtx4d_conversions.h>
#include <korvel/mtxpar4d.h>
#include <korvel/rot3d.h>
#include <korvel/vec3d.h>
#include <korvel/vec4d.h>

#include "case_name.h"
#include "golden_inputs.h"
#include "matrix/mtx4d_asserts.h"
#include "matrix/reference3d.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <sstream>
#include <string>

namespace {

using Block = std::array<double, 9>; // upper-left 3x3, row by row

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::string ShowQuat(const ixVec4d& q) {
    std::ostringstream os;
    os.precision(17);
    os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
    return os.str();
}

::testing::AssertionResult QuatIs(const ixVec4d& q, const ixVec4d& want) {
    if (q.x == want.x && q.y == want.y && q.z == want.z && q.w == want.w) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << ShowQuat(q) << ", want " << ShowQuat(want);
}

// q or -q (the same rotation) within tol on every component.
::testing::AssertionResult SameRotation(const ixVec4d& q, const ixVec4d& want, double tol) {
    const ixVec4d neg(-want.x, -want.y, -want.z, -want.w);
    if (q.IsEqualWithinTol(want, tol) || q.IsEqualWithinTol(neg, tol)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got " << ShowQuat(q) << ", want +/-" << ShowQuat(want) << " within " << tol;
}

// The block with row 3 and column 3 all NaN: any read of them would poison
// the quaternion.
ixMtx4d FromBlock(const Block& b) {
    return Mat({b[0], b[1], b[2], kNaN, //
                b[3], b[4], b[5], kNaN, //
                b[6], b[7], b[8], kNaN, //
                kNaN, kNaN, kNaN, kNaN});
}

ixMtx4d RotationAboutOrigin(const ixVec3d& axis, double angle) {
    return ixMtx4d(ixCoord3d(0, 0, 0), axis, angle);
}

// ---------------------------------------------------------------------------
// EyeMatToQuat
// ---------------------------------------------------------------------------

struct MatToQuatCase {
    const char* name;
    Block block;
    ixVec4d quat;
};

void PrintTo(const MatToQuatCase& c, std::ostream* os) {
    *os << c.name;
}

// Off-diagonal elements m01 = 1, m02 = 2, m10 = 3, m12 = 5, m20 = 7,
// m21 = 11 with diagonals that make r = 2, so each component is an exact
// quarter of a sum or difference and a swapped index or sign shows.
const MatToQuatCase kMatToQuatCases[] = {
    {"IdentityIsUnitW", {1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0, 1}},
    // tr = 3, r = 2: x = (m12 - m21)/4, y = (m20 - m02)/4, z = (m01 - m10)/4.
    {"TraceBranchOffDiagonals", {1, 1, 2, 3, 1, 5, 7, 11, 1}, {-1.5, 1.25, -0.5, 1}},
    // Rotations by pi about each axis: trace -1, each diagonal index wins.
    {"PiAboutXLargestDiagonal0", {1, 0, 0, 0, -1, 0, 0, 0, -1}, {1, 0, 0, 0}},
    {"PiAboutYLargestDiagonal1", {-1, 0, 0, 0, 1, 0, 0, 0, -1}, {0, 1, 0, 0}},
    {"PiAboutZLargestDiagonal2", {-1, 0, 0, 0, -1, 0, 0, 0, 1}, {0, 0, 1, 0}},
    // i = 0, j = 1, k = 2: w = (m12 - m21)/4, y = (m10 + m01)/4,
    // z = (m20 + m02)/4.
    {"Diagonal0OffDiagonals", {1, 1, 2, 3, -1, 5, 7, 11, -1}, {1, 1, 2.25, -1.5}},
    // i = 1, j = 2, k = 0: w = (m20 - m02)/4, z = (m21 + m12)/4,
    // x = (m01 + m10)/4.
    {"Diagonal1OffDiagonals", {-1, 1, 2, 3, 1, 5, 7, 11, -1}, {1, 1, 4, 1.25}},
    // i = 2, j = 0, k = 1: w = (m01 - m10)/4, x = (m02 + m20)/4,
    // y = (m12 + m21)/4.
    {"Diagonal2OffDiagonals", {-1, 1, 2, 3, -1, 5, 7, 11, 1}, {2.25, 4, 1, -0.5}},
    // The trace test is strict: tr = 0 takes the largest-diagonal branch,
    // which gives (1, 0, 0, 0) here where the trace branch would give
    // (0, 0, 0, 0.5).
    {"TraceZeroTakesDiagonalBranch", {1.5, 0, 0, 0, -0.5, 0, 0, 0, -1}, {1, 0, 0, 0}},
    // The rotation by -120 degrees about (1, 1, 1) has trace exactly 0; the
    // diagonal branch gives w < 0 where the trace branch gives
    // (-0.5, -0.5, -0.5, 0.5).
    {"TraceZeroRotationSignFromDiagonalBranch", {0, 0, 1, 1, 0, 0, 0, 1, 0}, {0.5, 0.5, 0.5, -0.5}},
    {"TraceZeroRotationPlus120", {0, 1, 0, 0, 0, 1, 1, 0, 0}, {0.5, 0.5, 0.5, 0.5}},
    // The smallest positive trace is positive: trace branch, (0, 0, 0, 0.5),
    // where the diagonal branch would give (0, 0, 0.5, 0).
    {"TinyPositiveTraceTakesTraceBranch", {0, 0, 0, 0, 0, 0, 0, 0, 5e-324}, {0, 0, 0, 0.5}},
    // Ties keep the lower index: r = 2 puts 1 in the winning component.
    {"TieDiagonals0And1Keeps0", {0, 0, 0, 0, 0, 0, 0, 0, -3}, {1, 0, 0, 0}},
    {"TieDiagonals0And2Keeps0", {0, 0, 0, 0, -3, 0, 0, 0, 0}, {1, 0, 0, 0}},
    {"TieDiagonals1And2Keeps1", {-3, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0}},
    {"ThreeWayTieKeeps0", {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0.5, 0, 0, 0}},
    // r = sqrt(m00 - (m22 + m11) + 1): -1 + -1e16 rounds to -1e16 and
    // 1 + 1e16 back to 1e16, so r = 1e8 exactly; subtracting the two
    // diagonals one at a time would give 1e16 + 4 under the root instead.
    {"SquareRootGroupsTheOtherTwoDiagonals", {1, 0, 0, 0, -1e16, 0, 0, 0, -1}, {5e7, 0, 0, 0}},
    // m22 is compared with the current largest m11, not with m00.
    {"SecondComparisonAgainstCurrentLargest", {-2, 0, 0, 0, 0, 0, 0, 0, -1}, {0, 1, 0, 0}},
};

class MatToQuat : public ::testing::TestWithParam<MatToQuatCase> {};

TEST_P(MatToQuat, EyeMatToQuat_ExactPerBranchAndIgnoresRow3Column3) {
    const MatToQuatCase& c = GetParam();
    ixMtx4d m = FromBlock(c.block);
    const ixMtx4d before = m;
    ixVec4d q(9, 9, 9, 9);
    EyeMatToQuat(m, &q);
    EXPECT_TRUE(QuatIs(q, c.quat));
    EXPECT_TRUE(SameBits(m, before)) << "m is not changed";
}

INSTANTIATE_TEST_SUITE_P(MatToQuat, MatToQuat, ::testing::ValuesIn(kMatToQuatCases),
                         CaseName<MatToQuatCase>);

TEST(MatToQuat, RotationConstructorByPiAboutX_ExactDiagonalGivesUnitX) {
    // The literal rotation by pi about x (trace -1), with a translation that
    // must take no part.
    ixMtx4d m = Mat({1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 4, 5, 6, 1});
    ixVec4d q;
    EyeMatToQuat(m, &q);
    EXPECT_TRUE(QuatIs(q, ixVec4d(1, 0, 0, 0)));

    // The constructor's matrix carries sin(pi) ~ 1.2e-16 off the diagonal:
    // the same quaternion up to that rounding.
    ixMtx4d r = RotationAboutOrigin(ixVec3d(1, 0, 0), korvel::Pi());
    EyeMatToQuat(r, &q);
    EXPECT_TRUE(SameRotation(q, ixVec4d(1, 0, 0, 0), 1e-15));
}

// ---------------------------------------------------------------------------
// EyeQuatToMat
// ---------------------------------------------------------------------------

struct QuatToMatCase {
    const char* name;
    ixVec4d quat;
    Elems mat;
};

void PrintTo(const QuatToMatCase& c, std::ostream* os) {
    *os << c.name;
}

// Quaternions with |q|^2 a power of two, so s = 2/|q|^2 and every element
// are exact.
const QuatToMatCase kQuatToMatCases[] = {
    // Not of unit length: the rotation by pi about z.
    {"NonUnitPiAboutZ", {0, 0, 2, 0}, {-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    {"NonUnitPiAboutX", {2, 0, 0, 0}, {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1}},
    {"NonUnitIdentity", {0, 0, 0, 4}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    // Quarter turns (|q|^2 = 2): x goes to y about z, y to z about x and
    // z to x about y; these pin the sign of every w term.
    {"QuarterTurnAboutZ", {0, 0, 1, 1}, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    {"QuarterTurnAboutX", {1, 0, 0, 1}, {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1}},
    {"QuarterTurnAboutY", {0, 1, 0, 1}, {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1}},
    // +-120 degrees about (1, 1, 1): the cyclic permutations of the axes.
    {"Plus120AboutDiagonal", {1, 1, 1, 1}, {0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1}},
    {"Minus120AboutDiagonal", {-1, -1, -1, 1}, {0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1}},
    {"NegatedQuaternionSameMatrix",
     {-2, -2, -2, -2},
     {0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1}},
};

class QuatToMat : public ::testing::TestWithParam<QuatToMatCase> {};

TEST_P(QuatToMat, EyeQuatToMat_ExactAndWritesAllSixteenElements) {
    const QuatToMatCase& c = GetParam();
    ixVec4d q = c.quat;
    Elems nan_filled;
    nan_filled.fill(kNaN);
    ixMtx4d m = Mat(nan_filled);
    EyeQuatToMat(q, &m);
    EXPECT_TRUE(MatIs(m, c.mat));
    EXPECT_TRUE(QuatIs(q, c.quat)) << "q is not changed";
}

INSTANTIATE_TEST_SUITE_P(QuatToMat, QuatToMat, ::testing::ValuesIn(kQuatToMatCases),
                         CaseName<QuatToMatCase>);

TEST(QuatToMat, ZeroQuaternion_NonFiniteBlockIdentityBorder) {
    ixVec4d q(0, 0, 0, 0);
    ixMtx4d m;
    EyeQuatToMat(q, &m);
    for (long r = 0; r < 3; ++r) {
        for (long c = 0; c < 3; ++c) {
            EXPECT_FALSE(std::isfinite(m[r][c])) << r << ", " << c;
        }
        EXPECT_EQ(0.0, m[r][3]);
        EXPECT_EQ(0.0, m[3][r]);
    }
    EXPECT_EQ(1.0, m[3][3]);
}

TEST(QuatConvention, QuaternionAboutZ_Row0IsCosSinAndMatchesRotationConstructor) {
    const double pi = korvel::Pi();
    for (double t : {0.0, 0.3, 1.0, pi / 2, 2.0, 3.0, pi - 1e-9, -0.7, -2.5, -pi + 1e-7}) {
        SCOPED_TRACE("t = " + std::to_string(t));
        ixVec4d q(0, 0, std::sin(t / 2), std::cos(t / 2));
        ixMtx4d m(Elems{}.data());
        EyeQuatToMat(q, &m);
        EXPECT_NEAR(std::cos(t), m[0][0], 4e-16);
        EXPECT_NEAR(std::sin(t), m[0][1], 4e-16);
        EXPECT_EQ(0.0, m[0][2]);
        EXPECT_EQ(0.0, m[0][3]);

        ixMtx4d r = RotationAboutOrigin(ixVec3d(0, 0, 1), t);
        EXPECT_EQ(1, m.IsEqualWithinTol(r, 1e-15)) << Show(m) << Show(r);

        // And back: the constructor's rotation gives +-q.
        ixVec4d back;
        EyeMatToQuat(r, &back);
        EXPECT_TRUE(SameRotation(back, q, 1e-15));
    }
}

TEST(QuatProperty, RandomRotations_MatrixQuaternionMatrixRoundTrip) {
    const std::uint64_t seed = 0x6b6f7276656c7174ull;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 rng(seed);
    std::normal_distribution<double> gauss(0.0, 1.0);
    const double pi = korvel::Pi();
    std::uniform_real_distribution<double> full_turn(-pi, pi);
    std::uniform_real_distribution<double> log_gap(-12.0, -1.0);
    std::uniform_real_distribution<double> coord(-100.0, 100.0);

    int trace_branch = 0, diagonal_branch = 0;
    for (int i = 0; i < 2000; ++i) {
        SCOPED_TRACE("iteration " + std::to_string(i));
        // Braced initialisation evaluates left to right: reproducible.
        ixVec3d axis{gauss(rng), gauss(rng), gauss(rng)};
        axis.NormalizeSelf();
        double angle = full_turn(rng);
        if (i % 4 == 0) {
            // Near a half turn, from either side, down to 1e-12 away; every
            // 100th exactly +-pi.
            const double gap = i % 100 == 0 ? 0.0 : std::pow(10.0, log_gap(rng));
            angle = (i % 8 == 0 ? 1.0 : -1.0) * (pi - gap);
        }
        ixMtx4d r = RotationAboutOrigin(axis, angle);
        (r[0][0] + r[1][1] + r[2][2] > 0.0 ? trace_branch : diagonal_branch) += 1;
        // A translation that must not reach the result.
        r.set_translation(ixVec3d{coord(rng), coord(rng), coord(rng)});

        ixVec4d q;
        EyeMatToQuat(r, &q);
        EXPECT_NEAR(1.0, q.Length(), 1e-15);
        const double s = std::sin(angle / 2);
        EXPECT_TRUE(SameRotation(
            q, ixVec4d(axis.x * s, axis.y * s, axis.z * s, std::cos(angle / 2)), 1e-14));

        ixMtx4d back(Elems{}.data());
        EyeQuatToMat(q, &back);
        for (long row = 0; row < 3; ++row) {
            for (long col = 0; col < 3; ++col) {
                EXPECT_NEAR(r[row][col], back[row][col], 4e-15) << row << ", " << col;
            }
            EXPECT_EQ(0.0, back[row][3]);
            EXPECT_EQ(0.0, back[3][row]) << "the translation is not carried over";
        }
        EXPECT_EQ(1.0, back[3][3]);
    }
    // Both branches of the conversion were exercised in bulk.
    EXPECT_GT(trace_branch, 500);
    EXPECT_GT(diagonal_branch, 500);
}

std::uint64_t Bits(double d) {
    std::uint64_t u = 0;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

::testing::AssertionResult QuatBits(const ixVec4d& q, const ixVec4d& want) {
    if (Bits(q.x) == Bits(want.x) && Bits(q.y) == Bits(want.y) && Bits(q.z) == Bits(want.z) &&
        Bits(q.w) == Bits(want.w)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << ShowQuat(q) << ", want " << ShowQuat(want);
}

// A value in [lo, hi) from 53 random bits of std::mt19937_64, whose sequence
// the standard fixes: the same inputs on every platform.
double Draw(std::mt19937_64& rng, double lo, double hi) {
    const double u = static_cast<double>(rng() >> 11) * 0x1p-53;
    return lo + u * (hi - lo);
}

using golden::Fnv1a;

std::uint64_t Fnv1a(const ixVec4d& q, std::uint64_t h) {
    return Fnv1a(q.w, Fnv1a(q.z, Fnv1a(q.y, Fnv1a(q.x, h))));
}

std::uint64_t Fnv1a(const ixMtx4d& m, std::uint64_t h) {
    for (long r = 0; r < 4; ++r) {
        for (long c = 0; c < 4; ++c) {
            h = Fnv1a(m[r][c], h);
        }
    }
    return h;
}

// The branch the conversion takes: 3 when the trace is positive, else the
// index of the largest diagonal element (the first of equals).
int QuatBranch(const ixMtx4d& m) {
    if (m[0][0] + m[1][1] + m[2][2] > 0) {
        return 3;
    }
    int i = 0;
    if (m[1][1] > m[0][0]) {
        i = 1;
    }
    if (m[2][2] > m[i][i]) {
        i = 2;
    }
    return i;
}

// The angle of the turn that q stands for, 2 atan2(|(x, y, z)|, w) in long
// double and rounded once: the vector and scalar parts are the sine and
// cosine of the half angle, so this needs no acos and no unit length.
double TurnAngle(const ixVec4d& q) {
    using L = long double;
    const L s = std::sqrt(L(q.x) * q.x + L(q.y) * q.y + L(q.z) * q.z);
    return static_cast<double>(2 * std::atan2(s, L(q.w)));
}

// Each quotient of the conversion is (sum or difference)*0.5 and then /r,
// two roundings in that order, and x*0.5/r and x*(0.5/r) round apart in the
// last place for many elements. The quaternions of the sample hash to golden
// bits, recorded when each was checked against the formulas written out;
// the rotations come from sine and cosine, so the golden bits hold only with
// the deterministic transcendental functions. The decomposition into
// transform parameters uses the same quaternion: its axis is the vector part
// normalised, and its stored angle, 2 acos(w) with w clamped to [-1, 1], is
// held to the turn angle of q within a bound and to golden bits of its own,
// recorded after each was checked to lie within an ulp of twice the acos of
// the clamped w taken in long double.
TEST(QuatProperty, RandomRotations_QuaternionMatchesGoldenBitsOnEveryBranch) {
    std::mt19937_64 rng(0x6b6f7276656c7162ull);
    const double pi = korvel::Pi();
    std::uint64_t hash = 0xcbf29ce484222325ull;
    std::uint64_t angle_hash = 0xcbf29ce484222325ull;
    int branches[4] = {0, 0, 0, 0};
    for (int i = 0; i < 1200; ++i) {
        SCOPED_TRACE("iteration " + std::to_string(i));
        const double ax = Draw(rng, -1, 1), ay = Draw(rng, -1, 1), az = Draw(rng, -1, 1);
        const ixVec3d axis(ax, ay, az);
        // Every other angle within 0.95 of a half turn, where the trace is
        // negative and the largest diagonal follows the axis.
        const double angle = i % 2 == 0 ? Draw(rng, -pi, pi) : Draw(rng, 2.2, pi);
        ixMtx4d m = RotationAboutOrigin(axis, angle);
        const int branch = QuatBranch(m);
        ++branches[branch];

        ixVec4d q(9, 9, 9, 9);
        EyeMatToQuat(m, &q);
        hash = Fnv1a(q, hash);
        ASSERT_EQ(0, m.IsMirrored()) << "a rotation: the decomposition negates no row";
        ixMtxPar4d t(m);
        ixRot3d rot;
        t.GetRotation(rot);
        ixVec3d got_axis(9, 9, 9);
        double got_angle = kNaN;
        rot.GetAxis(&got_axis, &got_angle);
        // |q| is 1 within 1e-15, so w is within that of the cosine of the
        // half angle, and acos turns an error e of w into about
        // e / sin(angle / 2), then adds an ulp; the angle doubles both.
        const double turn = TurnAngle(q);
        EXPECT_NEAR(turn, got_angle, 4e-15 / std::sin(turn / 2) + 2e-15) << "branch " << branch;
        angle_hash = Fnv1a(got_angle, angle_hash);
        const ixVec3d part(q.x, q.y, q.z);
        ASSERT_GE(Len(part), 1e-6) << "the vector part is normalised";
        const ixVec3d unit = Unit(part);
        EXPECT_TRUE(Bits(unit.x) == Bits(got_axis.x) && Bits(unit.y) == Bits(got_axis.y) &&
                    Bits(unit.z) == Bits(got_axis.z))
            << "branch " << branch;
    }
    // Each branch is reached often enough to show a rounding change.
    for (int b = 0; b < 4; ++b) {
        EXPECT_GT(branches[b], 100) << "branch " << b;
    }
#if KORVEL_MATH_SLEEF
    EXPECT_EQ(0xb67939968d867007ull, hash);
    EXPECT_EQ(0x6383623d1d81c15aull, angle_hash);
#endif
}

// The matrix of q is s = 2/(x*x + y*y + z*z + w*w), one division of the
// left-to-right sum of squares, and each element s times a parenthesised sum
// or difference of two products. Random quaternions of lengths from 2^-10 to
// 2^11 hash to golden bits, recorded when every element was checked against
// those formulas written out: grouping the scale into the products (s*x*y +
// s*w*z instead of s*(x*y + w*z)) or summing the four squares in another
// order rounds apart on many of them.
TEST(QuatProperty, RandomNonUnitQuaternions_MatrixMatchesGoldenBits) {
    std::mt19937_64 rng(0x6b6f7276656c716dull);
    std::uint64_t hash = 0xcbf29ce484222325ull;
    int regrouping_shows = 0;
    for (int i = 0; i < 500; ++i) {
        SCOPED_TRACE("iteration " + std::to_string(i));
        // The exponent is drawn first, in a statement of its own: the order
        // of a call's arguments is unspecified.
        const int exponent = static_cast<int>(rng() % 21) - 10;
        const double k = std::ldexp(Draw(rng, 1, 2), exponent);
        double c[4];
        for (double& v : c) {
            v = Draw(rng, -1, 1) * k;
        }
        ixVec4d q(c[0], c[1], c[2], c[3]);
        const ixVec4d before = q;
        ixMtx4d m = Mat(Elems{}); // all zeros: every element must be written
        EyeQuatToMat(q, &m);
        hash = Fnv1a(m, hash);
        EXPECT_TRUE(QuatBits(q, before)) << "q is not changed";

        const double x = q.x, y = q.y, z = q.z, w = q.w;
        const double s = 2.0 / (x * x + y * y + z * z + w * w);
        const double reversed = w * w + z * z + y * y + x * x;
        if (s * x * y + s * w * z != m[0][1] || 2.0 / reversed != s) {
            ++regrouping_shows;
        }
    }
    EXPECT_GT(regrouping_shows, 100) << "the sample tells the groupings apart";
    EXPECT_EQ(0xead5ca19837ec0d4ull, hash);
}

// For |q|^2 between 2^1022 and 2^1023 the reciprocal 1/|q|^2 is subnormal and
// keeps one bit less, so 2*(1/|q|^2) and the single division 2/|q|^2 (a
// normal number) round apart in the last place; for any ordinary length they
// agree exactly, 2 being a power of two. Every element is pinned by golden
// bits, recorded when they were checked against the formulas written out.
TEST(QuatProperty, VeryLongQuaternions_ScaleIsOneDivisionGoldenBits) {
    std::mt19937_64 rng(0x6b6f7276656c716cull);
    const double lo = std::ldexp(1.0, 1022);
    const double hi = std::ldexp(1.0, 1023);
    std::uint64_t hash = 0xcbf29ce484222325ull;
    int reciprocal_shows = 0;
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE("iteration " + std::to_string(i));
        double c[4];
        for (double& v : c) {
            v = Draw(rng, -1, 1);
        }
        const ixVec4d u(c[0], c[1], c[2], c[3]);
        const double len = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z + u.w * u.w);
        const double k = std::ldexp(std::sqrt(Draw(rng, 1.1, 1.9)), 511) / len;
        ixVec4d q(u.x * k, u.y * k, u.z * k, u.w * k);
        const double n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
        ASSERT_GT(n, lo) << "precondition: 1/|q|^2 is subnormal";
        ASSERT_LT(n, hi) << "precondition: 2/|q|^2 is normal";
        ASSERT_LT(1.0 / n, std::numeric_limits<double>::min());
        if (2.0 * (1.0 / n) != 2.0 / n) {
            ++reciprocal_shows;
        }
        ixMtx4d m = Mat(Elems{});
        EyeQuatToMat(q, &m);
        hash = Fnv1a(m, hash);
    }
    EXPECT_GT(reciprocal_shows, 20) << "the sample tells 2/n and 2*(1/n) apart";
    EXPECT_EQ(0xf8324520c26ca7aeull, hash);
}

// ---------------------------------------------------------------------------
// Kernel and system unit conversions
// ---------------------------------------------------------------------------

enum class Direction { KernelToSys, SysToKernel };

void Convert(Direction d, ixMtx4d* m, double f, ixMtx4d* out) {
    if (d == Direction::KernelToSys) {
        KernelToSysTransConversion(m, f, out);
    } else {
        SysToKernelTransConversion(m, f, out);
    }
}

struct UnitCase {
    const char* name;
    Direction direction;
    double f;
    bool with_out; // a non-null third argument
    Elems in;
    Elems expected; // compared bit for bit
};

void PrintTo(const UnitCase& c, std::ostream* os) {
    *os << c.name;
}

const double kSNaN = std::numeric_limits<double>::signaling_NaN();
const double kJustAboveOne = std::nextafter(1.0, 2.0);

// A distinct 3x3 block, column 3 (0.5, 0.25, -2), m33 = 7 and a translation
// (1000, 2000, 0), so that an element moved, missed or wrongly scaled shows.
constexpr Elems kKernel = {2,    3,    5,  0.5,  //
                           11,   13,   17, 0.25, //
                           23,   29,   31, -2,   //
                           1000, 2000, 0,  7};
// kKernel in system units with f = 1000.
constexpr Elems kSys = {2,  3,  5,  500,   //
                        11, 13, 17, 250,   //
                        23, 29, 31, -2000, //
                        1,  2,  0,  7};

const UnitCase kUnitCases[] = {
    {"KernelToSysThousand", Direction::KernelToSys, 1000, false, kKernel, kSys},
    {"SysToKernelThousand", Direction::SysToKernel, 1000, false, kSys, kKernel},
    // 5/3 differs from 5*(1/3): true divisions, of the translation in one
    // direction and of column 3 in the other.
    {"KernelToSysDividesTranslation",
     Direction::KernelToSys,
     3,
     false,
     {1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, -3, 5, 1, -7, 1},
     {1, 0, 0, 3, 0, 1, 0, 6, 0, 0, 1, -9, 5.0 / 3, 1.0 / 3, -7.0 / 3, 1}},
    {"SysToKernelDividesColumn3",
     Direction::SysToKernel,
     3,
     false,
     {1, 0, 0, 5, 0, 1, 0, 1, 0, 0, 1, -7, 1, 2, -3, 1},
     {1, 0, 0, 5.0 / 3, 0, 1, 0, 1.0 / 3, 0, 0, 1, -7.0 / 3, 3, 6, -9, 1}},
    // A factor of exactly 1 does nothing at all: even a signalling NaN, which
    // any arithmetic would quiet, keeps its bits.
    {"KernelToSysFactorOneTouchesNothing",
     Direction::KernelToSys,
     1,
     false,
     {1, 0, 0, kSNaN, 0, 1, 0, 0, 0, 0, 1, 0, kSNaN, 2, 3, 1},
     {1, 0, 0, kSNaN, 0, 1, 0, 0, 0, 0, 1, 0, kSNaN, 2, 3, 1}},
    {"SysToKernelFactorOneTouchesNothing",
     Direction::SysToKernel,
     1,
     false,
     {1, 0, 0, kSNaN, 0, 1, 0, 0, 0, 0, 1, 0, kSNaN, 2, 3, 1},
     {1, 0, 0, kSNaN, 0, 1, 0, 0, 0, 0, 1, 0, kSNaN, 2, 3, 1}},
    // Only exactly 1 is exempt.
    {"KernelToSysFactorJustAboveOneConverts",
     Direction::KernelToSys,
     kJustAboveOne,
     false,
     {1, 0, 0, 3, 0, 1, 0, 0, 0, 0, 1, 0, 3, 0, 0, 1},
     {1, 0, 0, 3 * kJustAboveOne, 0, 1, 0, 0, 0, 0, 1, 0, 3 / kJustAboveOne, 0, 0, 1}},
    // A non-null third argument disables the conversion.
    {"KernelToSysWithOutputDoesNothing", Direction::KernelToSys, 1000, true, kKernel, kKernel},
    {"SysToKernelWithOutputDoesNothing", Direction::SysToKernel, 1000, true, kSys, kSys},
};

class UnitConversion : public ::testing::TestWithParam<UnitCase> {};

TEST_P(UnitConversion, Conversions_ScaleTranslationAndColumn3InOppositeSenses) {
    const UnitCase& c = GetParam();
    ixMtx4d m = Mat(c.in);
    const ixMtx4d out_before = Mat({9, 8, 7, 6, 5, 4, 3, 2, 1, 0, -1, -2, -3, -4, -5, kNaN});
    ixMtx4d out = out_before;
    Convert(c.direction, &m, c.f, c.with_out ? &out : nullptr);
    EXPECT_TRUE(SameBits(m, Mat(c.expected)));
    EXPECT_TRUE(SameBits(out, out_before)) << "the third argument is never written";
}

INSTANTIATE_TEST_SUITE_P(UnitConversion, UnitConversion, ::testing::ValuesIn(kUnitCases),
                         CaseName<UnitCase>);

TEST(UnitConversion, KernelToSysThenSysToKernel_RestoresTheMatrix) {
    ixMtx4d m = Mat(kKernel);
    KernelToSysTransConversion(&m, 1000, nullptr);
    EXPECT_EQ(1, m.translation() == ixVec3d(1, 2, 0));
    SysToKernelTransConversion(&m, 1000, nullptr);
    EXPECT_TRUE(SameBits(m, Mat(kKernel)));
}

TEST(UnitConversionProperty, RandomAffineMatrices_MapScaledPointsAndRestore) {
    const std::uint64_t seed = 0x6b6f7276656c7563ull;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937_64 rng(seed);
    std::normal_distribution<double> gauss(0.0, 1.0);
    std::uniform_real_distribution<double> coord(-1000.0, 1000.0);
    std::uniform_real_distribution<double> log_factor(-4.0, 4.0);

    for (int i = 0; i < 500; ++i) {
        SCOPED_TRACE("iteration " + std::to_string(i));
        const double f = std::pow(10.0, log_factor(rng));
        ixMtx4d m(ixCoord3d{coord(rng), coord(rng), coord(rng)},
                  ixVec3d{gauss(rng), gauss(rng), gauss(rng)}, coord(rng));
        const ixMtx4d original = m;
        ixCoord3d p{coord(rng), coord(rng), coord(rng)};
        const ixCoord3d image = p * m;

        // If m maps p to p', the converted matrix maps p/f to p'/f.
        KernelToSysTransConversion(&m, f, nullptr);
        ixCoord3d p_sys(p.x / f, p.y / f, p.z / f);
        const ixCoord3d image_sys = p_sys * m;
        const double scale = 1e-13 * (1.0 + 3000.0 / f);
        EXPECT_NEAR(image.x / f, image_sys.x, scale);
        EXPECT_NEAR(image.y / f, image_sys.y, scale);
        EXPECT_NEAR(image.z / f, image_sys.z, scale);

        // The reverse conversion restores the matrix up to rounding.
        SysToKernelTransConversion(&m, f, nullptr);
        EXPECT_EQ(1, m.IsEqualWithinTol(original, 1e-12)) << Show(m) << Show(original);
    }
}

// ---------------------------------------------------------------------------
// DeleteiMtx4d
// ---------------------------------------------------------------------------

// Run under the address sanitizer, a matrix that was not released would be
// reported as a leak and a mismatched release as an error.
TEST(DeleteiMtx4d, ReleasesASingleHeapMatrixAndIgnoresNull) {
    ixMtx4d* m = new ixMtx4d(ixVec3d(1, 2, 3));
    DeleteiMtx4d(m);
    DeleteiMtx4d(nullptr);
}

} // namespace
