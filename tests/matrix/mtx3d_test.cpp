// Unit tests of the planar homogeneous matrix ixMtx3d, with attention to
// where it differs from its 4x4 twin: the scale constructor, the 1e-6
// threshold of Adjoint/Determinant/Invert, IsMirrored on the 2x2 block,
// IsOrthonormal over all nine elements, the scaling pair and Promote4D.
#include <korvel/mtx3d.h>
#include <korvel/mtx4d.h>
#include <korvel/vec2d.h>

#include "case_name.h"

#include <gtest/gtest.h>

#if defined(_WIN32)
#include "frame/math_functions.h"
#endif

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <sstream>
#include <string>

namespace {

// The double nearest to pi, not pi itself, so cos(kPi / 2) comes out near 6e-17 instead of 0.
// Points turned by it are therefore compared with a tolerance.
constexpr double kPi = 3.141592653589793;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Takes the elements row by row as they read on paper. Points multiply from the left as row
// vectors, so a translation stands in m20 and m21, and column 2 is (0, 0, 1) for an affine matrix.
ixMtx3d Rows(double m00, double m01, double m02, double m10, double m11, double m12, double m20,
             double m21, double m22) {
    const double e[9] = {m00, m01, m02, m10, m11, m12, m20, m21, m22};
    return ixMtx3d(e);
}

ixMtx3d Diagonal(double a, double b, double c) {
    return Rows(a, 0, 0, 0, b, 0, 0, 0, c);
}

// Stricter than ==: 0.0 and -0.0 differ here, and a NaN equals a NaN of the same bits. It serves
// to show that a failed Invert leaves its matrix untouched.
bool SameBits(const ixMtx3d& a, const ixMtx3d& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

::testing::AssertionResult MatrixIs(const ixMtx3d& m, const ixMtx3d& want) {
    // The matrix's own exact == decides, without tolerance, so an expected value must be computed
    // with the same roundings as the tested code. A NaN element can't match, not even itself.
    if (m == want) {
        return ::testing::AssertionSuccess();
    }
    auto failure = ::testing::AssertionFailure();
    for (long r = 0; r < 3; ++r) {
        failure << "\n  [" << m[r][0] << " " << m[r][1] << " " << m[r][2] << "]  want ["
                << want[r][0] << " " << want[r][1] << " " << want[r][2] << "]";
    }
    return failure;
}

// Bit for bit (-0 differs from +0), shown in hex on failure.
::testing::AssertionResult BitsAre(const ixMtx3d& m, const ixMtx3d& want) {
    if (SameBits(m, want)) {
        return ::testing::AssertionSuccess();
    }
    std::ostringstream os;
    os << std::hexfloat;
    for (long r = 0; r < 3; ++r) {
        os << "\n  [" << m[r][0] << " " << m[r][1] << " " << m[r][2] << "]  want [" << want[r][0]
           << " " << want[r][1] << " " << want[r][2] << "]";
    }
    return ::testing::AssertionFailure() << os.str();
}

// Nine different primes, none of them 0 or 1: an element that is misplaced, skipped or left at its
// identity value changes the result visibly. Tests that modify it work on a copy.
const ixMtx3d kDistinct = Rows(2, 3, 5, 7, 11, 13, 17, 19, 23);

// ------------------------------------------------------------- construction

TEST(Mtx3d, Constructors_IdentityRowMajorAndScaleBySItself) {
    EXPECT_TRUE(MatrixIs(ixMtx3d(), Diagonal(1, 1, 1)));
    const double e[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    const ixMtx3d m(e);
    for (long r = 0; r < 3; ++r) {
        for (long c = 0; c < 3; ++c) {
            EXPECT_EQ(e[3 * r + c], m[r][c]);
        }
    }
    // Row 1 starts right after the three elements of row 0, so the storage is contiguous and
    // row-major, not just indexed that way.
    EXPECT_EQ(&m[1][0], &m[0][0] + 3);

    // Unlike the 4x4 twin, 2.0 scales points by 2.
    EXPECT_TRUE(MatrixIs(ixMtx3d(2.0), Diagonal(2, 2, 1)));
    ixCoord2d p(1, -3);
    const ixCoord2d scaled = p * ixMtx3d(2.0);
    EXPECT_EQ(2.0, scaled.x);
    EXPECT_EQ(-6.0, scaled.y);

    // Starting from kDistinct forces MakeIdentity to write all nine elements, since none of them
    // already has its identity value.
    ixMtx3d reset = kDistinct;
    reset.MakeIdentity();
    EXPECT_EQ(1, reset.IsIdentity());
}

struct RotationCase {
    const char* name;
    // The point that stays fixed under the rotation.
    ixCoord2d centre;
    // In radians; positive turns counter-clockwise, from +x towards +y.
    double angle;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case by name; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const RotationCase& c, std::ostream* os) {
    *os << c.name;
}

const RotationCase kRotationCases[] = {
    {"QuarterTurnAboutOrigin", {0, 0}, kPi / 2},
    {"QuarterTurnAboutOneTwo", {1, 2}, kPi / 2},
    {"NegativeAngleAboutOffsetPoint", {-3, 5}, -0.7},
    {"HalfTurn", {4, -1}, kPi},
    {"ZeroAngleIsIdentity", {8, 9}, 0.0},
};

class Mtx3dRotation : public ::testing::TestWithParam<RotationCase> {};

TEST_P(Mtx3dRotation, RotationConstructor_CounterClockwiseAboutCentre) {
    const RotationCase& c = GetParam();
#if defined(_WIN32)
    // The library's sine and cosine there are the system C run-time's
    // (msvcrt.dll), while std::sin and std::cos are mingw-w64's x87 fsin and
    // fcos, whose last bits differ near multiples of pi/2: the rows are
    // written with the run-time's.
    const double s = korvel::math::Sin(c.angle), k = korvel::math::Cos(c.angle);
#else
    const double s = std::sin(c.angle), k = std::cos(c.angle);
#endif
    ixCoord2d centre = c.centre;
    const ixMtx3d m(centre, c.angle);
    EXPECT_TRUE(MatrixIs(m, Rows(k, s, 0, -s, k, 0, (1 - k) * centre.x + s * centre.y,
                                 (1 - k) * centre.y - s * centre.x, 1)));

    const ixCoord2d fixed = centre * m;
    EXPECT_NEAR(centre.x, fixed.x, 1e-12);
    EXPECT_NEAR(centre.y, fixed.y, 1e-12);
    const ixCoord2d moved = (centre + ixVec2d(1, 0)) * m;
    EXPECT_NEAR(centre.x + k, moved.x, 1e-12);
    EXPECT_NEAR(centre.y + s, moved.y, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Mtx3d, Mtx3dRotation, ::testing::ValuesIn(kRotationCases),
                         CaseName<RotationCase>);

// ---------------------------------------------------------------- products

TEST(Mtx3d, Product_RowByColumnAndLeftFactorAppliesFirst) {
    // Small integers keep each sum exact; element (0, 0) is 2 - 3 + 20 = 19. Neither factor is
    // symmetric, so swapped factors or a transposed loop would show.
    const ixMtx3d b = Rows(1, 0, 2, -1, 3, 1, 4, 0, 5);
    EXPECT_TRUE(MatrixIs(kDistinct * b,
                         Rows(2 * 1 + 3 * -1 + 5 * 4, 2 * 0 + 3 * 3 + 5 * 0, 2 * 2 + 3 * 1 + 5 * 5,
                              7 * 1 + 11 * -1 + 13 * 4, 7 * 0 + 11 * 3 + 13 * 0,
                              7 * 2 + 11 * 1 + 13 * 5, 17 * 1 + 19 * -1 + 23 * 4,
                              17 * 0 + 19 * 3 + 23 * 0, 17 * 2 + 19 * 1 + 23 * 5)));

    // Turn about the origin, then translate: p * (A * B) == (p * A) * B.
    const ixMtx3d turn(ixCoord2d(0, 0), kPi / 2);
    ixMtx3d shift;
    shift.set_translation(ixVec2d(10, 0));
    // The turn takes (1, 0) to (0, 1) and the shift then to (10, 1). In the opposite order the
    // point would go to (11, 0) and end at (0, 11).
    ixCoord2d p(1, 0);
    const ixCoord2d q = p * (turn * shift);
    EXPECT_NEAR(10.0, q.x, 1e-15);
    EXPECT_NEAR(1.0, q.y, 1e-15);
}

TEST(Mtx3d, CompoundProduct_SelfAliasingMatchesProductOfCopies) {
    ixMtx3d m = kDistinct;
    // Taken before the product, because m *= m overwrites both operands. An implementation that
    // wrote its result in place would read already changed elements.
    const ixMtx3d copy = m;
    EXPECT_EQ(&m, &(m *= m));
    EXPECT_TRUE(MatrixIs(m, copy * copy));
}

TEST(Mtx3d, VectorProduct_MultipliesColumnVectorWith2x2Block) {
    // The column-vector product is (2 + 30, 7 + 110) = (32, 117). Treating v as a row vector would
    // give (72, 113), so the two conventions can't be confused.
    const ixVec2d v(1, 10);
    const ixVec2d got = kDistinct * v;
    EXPECT_EQ(2.0 * 1 + 3.0 * 10, got.x);
    EXPECT_EQ(7.0 * 1 + 11.0 * 10, got.y);
}

// ------------------------------------------------ adjugate and determinant

TEST(Mtx3d, Adjoint_ClassicalAdjugateAndDeterminant) {
    const ixMtx3d m = Rows(2, -1, 0, 1, 3, 4, 0, 5, -2);
    ixMtx3d adj;
    const double det = m.Adjoint(adj);
    EXPECT_EQ(-54.0, det); // small integers: every step is exact
    EXPECT_TRUE(MatrixIs(m * adj, Diagonal(det, det, det)));
    EXPECT_TRUE(MatrixIs(adj, Rows(-26, -2, -4, 2, -4, -8, 5, -10, 7)));
    EXPECT_EQ(det, m.Determinant());

    // adj may be the matrix itself.
    ixMtx3d self = m;
    EXPECT_EQ(det, self.Adjoint(self));
    EXPECT_TRUE(MatrixIs(self, adj));
}

TEST(Mtx3d, AdjointAndDeterminant_ReportZeroBelowOneMillionthStrictly) {
    // The determinant is 0.0001 * 0.0001 = 1e-8, nonzero but under the threshold. A returned 0
    // therefore means "too small", not necessarily exactly singular.
    const ixMtx3d tiny = Diagonal(0.0001, 0.0001, 1);
    ixMtx3d adj;
    EXPECT_EQ(0.0, tiny.Adjoint(adj));
    EXPECT_EQ(0.0, tiny.Determinant());
    // The adjugate is written in full all the same.
    EXPECT_TRUE(MatrixIs(adj, Diagonal(0.0001, 0.0001, 0.0001 * 0.0001)));

    // Exactly 1e-6 is not below the threshold; negative determinants count
    // by magnitude.
    EXPECT_EQ(1e-6, Diagonal(1e-6, 1, 1).Determinant());
    EXPECT_EQ(-1e-6, Diagonal(-1e-6, 1, 1).Determinant());
    EXPECT_EQ(0.0, Diagonal(-9.99e-7, 1, 1).Determinant());
}

struct InvertCase {
    const char* name;
    ixMtx3d m;
    double det;      // what Invert returns
    ixMtx3d inverse; // golden bits
};

void PrintTo(const InvertCase& c, std::ostream* os) {
    *os << c.name;
}

// Each element of the inverse is its adjugate element divided by the
// determinant, one rounding: multiplying by the reciprocal instead rounds
// apart in two elements of General and four of Projective, and the signs of
// the zeros follow the cofactors. The inverses are golden bits, recorded
// after each was checked against a Gauss-Jordan inverse taken in long double
// (every element within an ulp of the largest element).
const InvertCase kInvertCases[] = {
    // A turn by atan(7/24), then a move.
    {"RotationAndTranslation", Rows(0.96, 0.28, 0, -0.28, 0.96, 0, 1.2, -0.5, 1), 1.0,
     Rows(0x1.eb851eb851eb8p-1, -0x1.1eb851eb851ecp-2, 0.0, //
          0x1.1eb851eb851ecp-2, 0x1.eb851eb851eb8p-1, -0.0, //
          -0x1.03126e978d4fep+0, 0x1.a1cac083126eap-1, 1.0)},
    {"ScaleAndTranslation", Rows(2, 0, 0, 0, 4, 0, 5, -6, 1), 8.0,
     Rows(0.5, -0.0, 0.0, 0.0, 0.25, 0.0, -2.5, 1.5, 1.0)},
    {"General", Rows(2, -1, 0.5, 1, 3, 4, 0, 5, -2), -51.5,
     Rows(0x1.027c45979c952p-1, -0x1.3e22cbce4a902p-7, 0x1.b56fd83ba6863p-4, //
          -0x1.3e22cbce4a902p-5, 0x1.3e22cbce4a902p-4, 0x1.2a409f1165e72p-3, //
          -0x1.8dab7ec1dd343p-4, 0x1.8dab7ec1dd343p-3, -0x1.165e7254813e2p-3)},
    // Cofactor (0, 0) is 1 - 5 * 0.2, which cancels to 0 exactly.
    {"Projective", Rows(1, 2, 0.1, 3, 1, 0.2, 4, 5, 1), -0x1.a666666666667p+1,
     Rows(-0.0, 0x1.d1745d1745d17p-2, -0x1.745d1745d1746p-4,                  //
          0x1.5555555555555p-1, -0x1.745d1745d1745p-3, -0x1.f07c1f07c1f0ap-6, //
          -0x1.aaaaaaaaaaaaap+1, -0x1.d1745d1745d17p-1, 0x1.83e0f83e0f83ep+0)},
};

class Mtx3dInvert : public ::testing::TestWithParam<InvertCase> {};

TEST_P(Mtx3dInvert, Invert_IsAdjugateOverDeterminantAndReturnsDeterminant) {
    const InvertCase& c = GetParam();
    ixMtx3d inv = c.m;
    EXPECT_EQ(c.det, inv.Invert());
    EXPECT_TRUE(BitsAre(inv, c.inverse));
    EXPECT_EQ(1, (c.m * inv).IsEqualWithinTol(ixMtx3d(), 1e-12));
}

INSTANTIATE_TEST_SUITE_P(Mtx3d, Mtx3dInvert, ::testing::ValuesIn(kInvertCases),
                         CaseName<InvertCase>);

TEST(Mtx3d, Invert_SmallDeterminantIsSingularWithoutRescale) {
    // The 4x4 twin would invert this through its rescale path.
    ixMtx3d tiny = Diagonal(0.0001, 0.0001, 1);
    const ixMtx3d before = tiny;
    EXPECT_EQ(0.0, tiny.Invert());
    EXPECT_TRUE(SameBits(tiny, before));

    // A zero row makes the determinant exactly 0, whereas the matrix above is only below the
    // threshold. Both report failure through the return value 0 and keep the old elements.
    ixMtx3d zeroRow = Rows(1, 2, 3, 0, 0, 0, 4, 5, 6);
    const ixMtx3d zeroBefore = zeroRow;
    EXPECT_EQ(0.0, zeroRow.Invert());
    EXPECT_TRUE(SameBits(zeroRow, zeroBefore));
}

TEST(Mtx3d, Transpose_SwapsAllNineElements) {
    const ixMtx3d t = kDistinct.Transpose();
    for (long r = 0; r < 3; ++r) {
        for (long c = 0; c < 3; ++c) {
            EXPECT_EQ(kDistinct[c][r], t[r][c]);
        }
    }
}

// -------------------------------------------------------------- predicates

TEST(Mtx3d, EqualityPredicates_EveryElementCounts) {
    for (long r = 0; r < 3; ++r) {
        for (long c = 0; c < 3; ++c) {
            ixMtx3d m = kDistinct;
            // Adding 0.5 to these small integers is exact, so the difference is exactly 0.5 and
            // the tolerance checks below sit right on the boundary and one representable step
            // under it.
            m[r][c] += 0.5;
            EXPECT_EQ(0, m == kDistinct) << r << c;
            EXPECT_EQ(1, m.IsEqualWithinTol(kDistinct, 0.5)) << r << c; // inclusive
            EXPECT_EQ(0, m.IsEqualWithinTol(kDistinct, std::nextafter(0.5, 0.0))) << r << c;

            ixMtx3d id;
            // IsIdentity has no tolerance: the smallest of these deviations is 1e-300, and it must
            // still be noticed at each position.
            id[r][c] = r == c ? 1.0 + 1e-15 : 1e-300;
            EXPECT_EQ(0, id.IsIdentity()) << r << c;
        }
    }
    ixMtx3d n = kDistinct;
    // Every comparison with NaN is false, so a tolerance test phrased as "reject if the difference
    // exceeds tol" would let this through. A shortcut for comparing a matrix with itself would
    // break it as well.
    n[1][1] = kNaN;
    EXPECT_EQ(0, n == n);
    EXPECT_EQ(0, n.IsEqualWithinTol(n, 1e300));
    EXPECT_EQ(1, ixMtx3d().IsIdentity());
}

TEST(Mtx3d, IsHomogenous_ReadsColumn2Only) {
    // The other two columns are far from an identity, which shows that they play no part.
    ixMtx3d m = Rows(9, 8, 0, 7, 6, 0, 5, 4, 1);
    EXPECT_EQ(1, m.IsHomogenous());
    const long rows[3] = {0, 1, 2};
    for (long r : rows) {
        ixMtx3d changed = m;
        changed[r][2] += 0.25;
        EXPECT_EQ(0, changed.IsHomogenous()) << r;
    }
}

struct MirrorCase {
    const char* name;
    ixMtx3d m;
    // The library predicates return int, 1 for yes and 0 for no.
    int expected;
};

void PrintTo(const MirrorCase& c, std::ostream* os) {
    *os << c.name;
}

// IsMirrored answers 1 when m00 * m11 - m01 * m10 is zero or negative. The singular block gives 1
// * 4 - 2 * 2 = 0 and counts; NegativeColumn2Ignored has a block determinant of 1 and doesn't,
// although its full determinant is -1.
const MirrorCase kMirrorCases[] = {
    {"Identity", ixMtx3d(), 0},
    {"ReflectionInYAxis", Diagonal(-1, 1, 1), 1},
    {"ReflectionInXAxis", Diagonal(1, -1, 1), 1},
    {"HalfTurnIsNotMirrored", Diagonal(-1, -1, 1), 0},
    {"RotationAboutPoint", ixMtx3d(ixCoord2d(3, 4), 2.0), 0},
    {"SingularBlockCountsAsMirrored", Rows(1, 2, 0, 2, 4, 0, 5, 5, 1), 1},
    {"ReflectionInDiagonal", Rows(0, 1, 0, 1, 0, 0, 0, 0, 1), 1},
    // Only the 2x2 block decides: column 2 and the translation do not.
    {"NegativeColumn2Ignored", Rows(1, 0, 0, 0, 1, 0, 7, 8, -1), 0},
    {"MirroredWithTranslation", Rows(-2, 0, 0, 0, 3, 0, 10, 20, 1), 1},
};

class Mtx3dMirrored : public ::testing::TestWithParam<MirrorCase> {};

TEST_P(Mtx3dMirrored, IsMirrored_SignOf2x2DeterminantInclusiveOfZero) {
    EXPECT_EQ(GetParam().expected, GetParam().m.IsMirrored());
}

INSTANTIATE_TEST_SUITE_P(Mtx3d, Mtx3dMirrored, ::testing::ValuesIn(kMirrorCases),
                         CaseName<MirrorCase>);

TEST(Mtx3d, IsOrthogonal_RowAndColumnDotsOf2x2BlockStrictlyBelowThreshold) {
    EXPECT_EQ(1, Diagonal(2, 3, 1).IsOrthogonal()); // lengths are not tested
    EXPECT_EQ(1, ixMtx3d(ixCoord2d(5, 5), 0.4).IsOrthogonal());
    // Row 0 . row 1 is 0.5: a shear has axes of unequal direction change and is rejected.
    EXPECT_EQ(0, Rows(1, 0.5, 0, 0, 1, 0, 0, 0, 1).IsOrthogonal());
    // Column 2 and row 2 take no part.
    EXPECT_EQ(1, Rows(1, 0, 9, 0, 1, 9, 9, 9, 9).IsOrthogonal());
    // Row and column dots of exactly 1e-6 fail the strict test; just below
    // passes.
    EXPECT_EQ(0, Rows(1, 0, 0, 1e-6, 1, 0, 0, 0, 1).IsOrthogonal());
    EXPECT_EQ(1, Rows(1, 0, 0, 9.9e-7, 1, 0, 0, 0, 1).IsOrthogonal());
    // Each test on its own: rows dot 1e-6 with columns dot 5e-7, then the
    // reverse.
    EXPECT_EQ(0, Rows(1, 0, 0, 1e-6, 0.5, 0, 0, 0, 1).IsOrthogonal());
    EXPECT_EQ(0, Rows(1, 1e-6, 0, 0, 0.5, 0, 0, 0, 1).IsOrthogonal());
    // Row 0 . row 1 is 0 here but column 0 . column 1 is -3.
    EXPECT_EQ(0, Rows(1, 1, 0, -2, 2, 0, 0, 0, 1).IsOrthogonal());
}

TEST(Mtx3d, IsOrthonormal_InverseMatchesTransposeOverAllNineElements) {
    EXPECT_EQ(1, ixMtx3d().IsOrthonormal());
    EXPECT_EQ(1, ixMtx3d(ixCoord2d(0, 0), 1.1).IsOrthonormal());
    // A reflection is its own inverse and its own transpose; the sign of the determinant is not
    // examined.
    EXPECT_EQ(1, Diagonal(-1, 1, 1).IsOrthonormal());
    // The same rotation about another point has a translation: never.
    EXPECT_EQ(0, ixMtx3d(ixCoord2d(1, 2), 1.1).IsOrthonormal());
    // The inverse has 0.5 on the diagonal where the transpose has 2, so orthogonal axes of the
    // wrong length fail.
    EXPECT_EQ(0, Diagonal(2, 2, 1).IsOrthonormal());
    EXPECT_EQ(0, Diagonal(1, 0, 1).IsOrthonormal()); // not invertible
    // Tolerance 1e-6 (not the 1e-4 of the 4x4 twin): a rotation block
    // perturbed by 1e-8 still passes, by 1e-5 it does not.
    ixMtx3d nearly(ixCoord2d(0, 0), 0.5);
    nearly[0][0] += 1e-8;
    EXPECT_EQ(1, nearly.IsOrthonormal());
    ixMtx3d off(ixCoord2d(0, 0), 0.5);
    off[0][0] += 1e-5;
    EXPECT_EQ(0, off.IsOrthonormal());
}

struct OrthonormalToleranceCase {
    const char* name;
    double e; // Rows(1, e, 0, 0, 1, 0, 0, 0, 1)
    int expected;
};

void PrintTo(const OrthonormalToleranceCase& c, std::ostream* os) {
    *os << c.name;
}

// The middle case is the next double above 1e-6. Together with the first it separates <= from <
// and pins the limit to the last bit.
const OrthonormalToleranceCase kOrthonormalToleranceCases[] = {
    {"DifferenceExactlyTolerance", 1e-6, 1},
    {"DifferenceOneUlpAboveTolerance", std::nextafter(1e-6, 1.0), 0},
    {"NegativeDifferenceExactlyTolerance", -1e-6, 1},
};

class Mtx3dOrthonormalTolerance : public ::testing::TestWithParam<OrthonormalToleranceCase> {};

// The inverse of this shear is exact (determinant 1, inverse row 0 =
// (1, -e, 0)), so the inverse and the transpose differ by exactly |e| at
// (0, 1) and at (1, 0) and nowhere else: the 1e-6 test is inclusive.
TEST_P(Mtx3dOrthonormalTolerance, IsOrthonormal_ToleranceIsInclusive) {
    const OrthonormalToleranceCase& c = GetParam();
    const ixMtx3d m = Rows(1, c.e, 0, 0, 1, 0, 0, 0, 1);
    ixMtx3d inverse = m;
    // Asserted, not merely expected: if the inverse were rounded, the difference would no longer
    // be exactly |e| and the boundary check below would prove nothing.
    ASSERT_EQ(1.0, inverse.Invert());
    ASSERT_TRUE(MatrixIs(inverse, Rows(1, -c.e, 0, 0, 1, 0, 0, 0, 1)))
        << "precondition: the inverse is exact";
    EXPECT_EQ(c.expected, m.IsOrthonormal());
}

INSTANTIATE_TEST_SUITE_P(Mtx3d, Mtx3dOrthonormalTolerance,
                         ::testing::ValuesIn(kOrthonormalToleranceCases),
                         CaseName<OrthonormalToleranceCase>);

// ------------------------------------------------------ promotion, access

TEST(Mtx3d, Promote4D_PlacesBlockAndTranslationAndDropsColumn2) {
    const ixMtx4d p = kDistinct.Promote4D();
    // The 2x2 block keeps its place, the translation (17, 19) moves to row 3, and z gets an
    // identity row and column. The 5, 13 and 23 of column 2 appear nowhere.
    const double want[16] = {2, 3, 0, 0, 7, 11, 0, 0, 0, 0, 1, 0, 17, 19, 0, 1};
    EXPECT_EQ(1, p == ixMtx4d(want));

    ixMtx3d turn(ixCoord2d(1, 2), kPi / 2);
    ixCoord3d centre(1, 2, 0);
    const ixCoord3d fixed = centre * turn.Promote4D();
    EXPECT_NEAR(1.0, fixed.x, 1e-15);
    EXPECT_NEAR(2.0, fixed.y, 1e-15);
    EXPECT_EQ(0.0, fixed.z);
}

TEST(Mtx3d, Accessors_TouchOnlyTheirElements) {
    ixMtx3d m = kDistinct;
    // Rows and columns are read as their first two elements, so the corner value 23 isn't
    // reachable through these accessors. It has to survive all the setters below, whose effects
    // build up on the same m.
    EXPECT_EQ(1, m.get_row(1) == ixTuple2d(7, 11));
    EXPECT_EQ(1, m.get_column(2) == ixTuple2d(5, 13));
    EXPECT_EQ(1, m.translation() == ixTuple2d(17, 19));
    EXPECT_EQ(1, m.scaling() == ixTuple2d(2, 11));

    m.set_row(0, ixVec2d(-1, -2));
    EXPECT_TRUE(MatrixIs(m, Rows(-1, -2, 5, 7, 11, 13, 17, 19, 23)));
    m.set_column(2, ixVec2d(-5, -13));
    EXPECT_TRUE(MatrixIs(m, Rows(-1, -2, -5, 7, 11, -13, 17, 19, 23)));
    m.set_translation(ixVec2d(0.5, 0.25));
    EXPECT_TRUE(MatrixIs(m, Rows(-1, -2, -5, 7, 11, -13, 0.5, 0.25, 23)));

    // set_scaling sets the two diagonal elements; it does not rescale.
    ixMtx3d s;
    s.set_scaling(ixVec2d(2, 3));
    EXPECT_EQ(1, s.scaling() == ixTuple2d(2, 3));
    EXPECT_TRUE(MatrixIs(s, Diagonal(2, 3, 1)));
    m.set_scaling(ixVec2d(4, 4));
    EXPECT_TRUE(MatrixIs(m, Rows(4, -2, -5, 7, 4, -13, 0.5, 0.25, 23)));
}

TEST(Mtx3d, InvalidRowOrColumnIndex_SelectsTheLastOneNeverOutsideTheMatrix) {
    // Negative indices also select the last row or column, not the first, so this is not clamping
    // to the nearest valid index.
    const long invalid[] = {3, -1, 1000000, -1000000};
    for (long i : invalid) {
        // Compares the row pointers themselves, not the elements: an invalid index must yield the
        // address of row 2.
        EXPECT_EQ(kDistinct[2], kDistinct[i]) << i;
        EXPECT_EQ(1, kDistinct.get_row(i) == kDistinct.get_row(2)) << i;
        EXPECT_EQ(1, kDistinct.get_column(i) == kDistinct.get_column(2)) << i;

        ixMtx3d rows = kDistinct, lastRow = kDistinct;
        rows.set_row(i, ixVec2d(-1, -2));
        lastRow.set_row(2, ixVec2d(-1, -2));
        EXPECT_TRUE(MatrixIs(rows, lastRow)) << i;
        ixMtx3d columns = kDistinct, lastColumn = kDistinct;
        columns.set_column(i, ixVec2d(-1, -2));
        lastColumn.set_column(2, ixVec2d(-1, -2));
        EXPECT_TRUE(MatrixIs(columns, lastColumn)) << i;
    }
}

TEST(Mtx3dProperty, RandomInvertibleMatrices_InverseTimesMatrixIsIdentity) {
    std::mt19937 gen(9090);
    std::uniform_real_distribution<double> d(-10, 10);
    for (int i = 0; i < 500; ++i) {
        ixMtx3d m = Rows(d(gen), d(gen), d(gen), d(gen), d(gen), d(gen), d(gen), d(gen), d(gen));
        // Leaves out matrices near singularity, whose inverses have large elements that magnify
        // rounding beyond the 1e-9 allowed below. Skipped samples aren't replaced, so fewer than
        // 500 are checked.
        if (std::fabs(m.Determinant()) < 1.0) {
            continue;
        }
        ixMtx3d inv = m;
        ASSERT_NE(0.0, inv.Invert());
        ASSERT_EQ(1, (m * inv).IsEqualWithinTol(ixMtx3d(), 1e-9));
        ASSERT_EQ(1, (inv * m).IsEqualWithinTol(ixMtx3d(), 1e-9));
    }
}

// The adjugate as stated, each element one difference of two rounded
// products, and the determinant adj00*m00 + adj10*m01 + adj20*m02 summed left
// to right. Products chosen so that the three terms are 2^53, 1 and 1 in each
// order: left to right, 2^53 + 1 rounds back to 2^53 (a tie, to even) and so
// does the next sum, while any other order adds 1 + 1 first and gives
// 2^53 + 2, the exact value.
TEST(Mtx3d, Determinant_SumsTheThreeTermsLeftToRight) {
    const struct {
        const char* name;
        ixMtx3d m;
    } cases[] = {
        // Terms 2^53, 1, 1.
        {"LargeFirstTerm", Rows(1, 1, 1, -0x1p-27, 0x1p26, 0, -0x1p-26, 0, 0x1p27)},
        // Terms 1, 2^53, 1.
        {"LargeMiddleTerm", Rows(1, 1, 1, -0x1p53, 1, 0, -1, 0, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ixMtx3d adj;
        EXPECT_EQ(0x1p53, c.m.Adjoint(adj));
        EXPECT_EQ(0x1p53, c.m.Determinant());
    }
}

// Every cofactor of the all-ones matrix is 1*1 - 1*1: +0, never -0, in each
// of the nine elements (a cofactor formed as -(b - a) would give -0).
TEST(Mtx3d, Adjoint_EqualProductsCancelToPositiveZero) {
    ixMtx3d adj = Rows(9, 9, 9, 9, 9, 9, 9, 9, 9);
    EXPECT_EQ(0.0, Rows(1, 1, 1, 1, 1, 1, 1, 1, 1).Adjoint(adj));
    EXPECT_TRUE(SameBits(adj, Rows(0, 0, 0, 0, 0, 0, 0, 0, 0)));
}

// 53 random bits from two draws of std::mt19937, whose sequence the standard
// fixes, scaled to [-3, 3): the same values on every platform.
double Draw(std::mt19937& rng) {
    const std::uint32_t a = rng() >> 5, b = rng() >> 6;
    const double u = (a * 67108864.0 + b) * 0x1p-53;
    return (u - 0.5) * 6.0;
}

// FNV-1a over the bits of one double.
std::uint64_t Fnv1a(double d, std::uint64_t h) {
    std::uint64_t b = 0;
    std::memcpy(&b, &d, sizeof b);
    for (int k = 0; k < 8; ++k) {
        h ^= (b >> (8 * k)) & 0xffu;
        h *= 0x100000001b3ull;
    }
    return h;
}

// The determinant by the six terms of the permutation expansion, in long
// double, and the sum of their magnitudes, which bounds its rounding error.
struct Leibniz {
    long double det;
    long double scale;
};

Leibniz LeibnizDeterminant(const double a[3][3]) {
    const int perms[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {2, 1, 0}, {1, 0, 2}};
    Leibniz out{0, 0};
    for (int p = 0; p < 6; ++p) {
        const long double term =
            static_cast<long double>(a[0][perms[p][0]]) * a[1][perms[p][1]] * a[2][perms[p][2]];
        out.det += p < 3 ? term : -term; // the first three are even
        out.scale += std::fabs(term);
    }
    return out;
}

// The adjugates and determinants of 500 random matrices hash to a golden
// value worked out from the stated rule in exact rational arithmetic, each
// product, difference and sum rounded once; random non-integer entries make
// the order of the determinant's sum show in the last place. Each
// determinant is also held to the permutation expansion within 6e-16 times
// the sum of the magnitudes of its terms: on the way to the result there are
// five roundings, each of at most 2^-53 of that sum.
TEST(Mtx3dProperty, RandomMatrices_AdjugateAndDeterminantGoldenBits) {
    std::mt19937 gen(4711);
    std::uint64_t hash = 0xcbf29ce484222325ull;
    int order_shows = 0;
    for (int i = 0; i < 500; ++i) {
        SCOPED_TRACE("iteration " + std::to_string(i));
        double a[3][3];
        for (auto& row : a) {
            for (double& v : row) {
                v = Draw(gen);
            }
        }
        const ixMtx3d m(&a[0][0]);
        ixMtx3d adj;
        const double det = m.Adjoint(adj);
        ASSERT_GE(std::fabs(det), 1e-6) << "precondition: no determinant reported as 0";
        EXPECT_EQ(det, m.Determinant());
        const Leibniz ref = LeibnizDeterminant(a);
        EXPECT_NEAR(static_cast<double>(ref.det), det, 6e-16 * static_cast<double>(ref.scale));
        for (long r = 0; r < 3; ++r) {
            for (long c = 0; c < 3; ++c) {
                hash = Fnv1a(adj[r][c], hash);
            }
        }
        hash = Fnv1a(det, hash);
        const double reversed = (adj[2][0] * a[0][2] + adj[1][0] * a[0][1]) + adj[0][0] * a[0][0];
        if (reversed != det) {
            ++order_shows;
        }
    }
    EXPECT_EQ(0xb6a02d2205b65dbull, hash);
    EXPECT_GT(order_shows, 50) << "the sample tells summation orders apart";
}

} // namespace
