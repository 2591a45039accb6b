// Bit-identity of the 4x4 kernels: the portable path, the AVX2 path and the
// public ixMtx4d operations give the same bits on every input.
//
// The inputs are seeded random matrices of mixed magnitudes, the same with
// unusual values (signed zeros, infinities, NaN, denormals, huge values)
// planted in them, matrices of -1, -0, +0 and 1 (whose many exact zero
// results show every sign of zero), and singular and nearly singular
// matrices for the rescale path and the singular return of Invert.
//
// Results are compared bit for bit, except that any NaN matches any NaN:
// the sign and payload of a NaN result are not fixed by the code (the
// compiler may turn (-x)*y + z into z - x*y and swap the operands of a
// product, which picks a different NaN), so the contract leaves them open.
#include <korvel/mtx4d.h>

#include "frame/cpu_features.h"
#include "matrix/mtx4d_kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using korvel::detail::Rows4;

// A fixed seed makes a given build draw the same list of matrices on each run, so the case number
// in a failure trace is enough to find the matrix again.
constexpr std::uint64_t kSeed = 0x4d747834ull;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kDenormal = std::numeric_limits<double>::denorm_min();

// The struct gives the rows value copies, which the in-place tests need: they overwrite a copy and
// keep the original as the source of the reference result.
struct Mat {
    Rows4 e;
};

std::uint64_t Bits(double x) {
    std::uint64_t u;
    // Copying the bytes reads the representation without an aliasing violation. It separates
    // values that == calls equal: 0.0 and -0.0 differ here in the sign bit.
    std::memcpy(&u, &x, sizeof u);
    return u;
}

bool Same(double a, double b) {
    return Bits(a) == Bits(b) || (std::isnan(a) && std::isnan(b));
}

std::string Show(const Rows4& m) {
    std::ostringstream os;
    // Seventeen significant digits are enough to tell any two different finite doubles apart, so a
    // one-ulp mismatch is visible in the dump.
    os.precision(17);
    for (const auto& row : m) {
        os << "\n  [" << row[0] << ", " << row[1] << ", " << row[2] << ", " << row[3] << "]";
    }
    return os.str();
}

::testing::AssertionResult Same(const Rows4& got, const Rows4& want) {
    // The scan stops at the first differing element in row order. Both whole matrices go into the
    // message, so further differences can still be read from it.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (!Same(got[r][c], want[r][c])) {
                return ::testing::AssertionFailure()
                       << "element (" << r << ", " << c << ") has bits " << std::hex
                       << Bits(got[r][c]) << ", want " << Bits(want[r][c]) << std::dec
                       << "; got:" << Show(got) << "\nwant:" << Show(want);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameValue(double got, double want) {
    if (Same(got, want)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "bits " << std::hex << Bits(got) << ", want " << Bits(want);
}

ixMtx4d ToMtx(const Mat& m) {
    // The constructor reads sixteen doubles row by row from this pointer, so the rows must lie one
    // after another in memory.
    return ixMtx4d(&m.e[0][0]);
}

Mat FromMtx(const ixMtx4d& m) {
    Mat out;
    m.GetData(out.e);
    return out;
}

// The inputs every kernel is checked on, from the fixed seed.
std::vector<Mat> Inputs() {
    // All blocks below draw from this one generator in turn. Adding, removing or reordering a draw
    // therefore changes each random matrix that comes after it, and with them the branch counts
    // the inverse test relies on.
    std::mt19937_64 rng(kSeed);
    std::uniform_real_distribution<double> unit(-2.0, 2.0);
    std::uniform_int_distribution<int> exponent(-30, 30);
    std::uniform_int_distribution<int> index(0, 15);
    std::uniform_int_distribution<int> sign4(0, 3);
    const double unusual[] = {0.0,       -0.0,       kInf,     -kInf,   kNaN,     -kNaN,
                              kDenormal, -kDenormal, 1e308,    -1e308,  1e-308,   -3e-310,
                              1.0,       -1.0,       0.5e-160, 2.0e160, -1.5e200, 7e-200};
    // The bounds of this distribution are inclusive, hence the - 1; without it the index could run
    // one past the end of the table.
    std::uniform_int_distribution<std::size_t> pick(0, std::size(unusual) - 1);
    const auto random = [&](bool mixed) {
        Mat m;
        for (auto& row : m.e) {
            for (double& x : row) {
                x = mixed ? std::ldexp(unit(rng), exponent(rng)) : unit(rng);
            }
        }
        return m;
    };

    std::vector<Mat> v;
    for (int i = 0; i < 300; ++i) {
        // Odd rounds are mixed: each element is scaled by its own power of two from 2^-30 to 2^30,
        // so sums meet terms of very different size and rounding order shows.
        v.push_back(random(i % 2 == 1));
    }
    for (int i = 0; i < 300; ++i) { // one to four unusual values planted
        Mat m = random(false);
        for (int k = 0, n = 1 + i % 4; k < n; ++k) {
            // The position is drawn afresh each time and may repeat, so a round with i % 4 == 3
            // makes four draws but can leave fewer than four planted elements.
            const int at = index(rng);
            m.e[at / 4][at % 4] = unusual[pick(rng)];
        }
        v.push_back(m);
    }
    const double zeros[] = {-1.0, -0.0, 0.0, 1.0};
    for (int i = 0; i < 300; ++i) {
        Mat m;
        for (auto& row : m.e) {
            for (double& x : row) {
                x = zeros[static_cast<std::size_t>(sign4(rng))];
            }
        }
        v.push_back(m);
    }
    for (int i = 0; i < 100; ++i) {
        Mat m = random(false);
        // dup steps with each i and of with each fourth: i = 1 copies row 0 over row 1, while i =
        // 5 gives 1 and 1 and copies nothing. Over the 100 rounds 75 matrices get a repeated row
        // and 25 stay fully random.
        const int dup = i % 4, of = (i / 4) % 4;
        if (dup != of) { // singular: a repeated row
            std::memcpy(m.e[dup], m.e[of], sizeof m.e[dup]);
        }
        v.push_back(m);
        for (auto& row : m.e) { // nearly singular or tiny: the rescale path
            for (double& x : row) {
                // The determinant shrinks with the fourth power of this factor: at i = 39 each
                // element is multiplied by 2^-39 and the determinant by 2^-156. At i = 0 and other
                // multiples of 40 the factor is 1.
                x *= std::ldexp(1.0, -(i % 40));
            }
        }
        // This breaks a repeated row only if row 0 is one of the pair. For i = 1 rows 0 and 1 now
        // differ slightly; for i = 6 rows 1 and 2 stay equal and the matrix stays singular.
        m.e[0][0] += 1e-9;
        v.push_back(m);
    }
    Mat zero{};
    v.push_back(zero);
    v.push_back(FromMtx(ixMtx4d()));
    return v;
}

const std::vector<Mat>& Cases() {
    // The list is built once, on first use, and then shared read-only, so case i is the same
    // matrix in each test.
    static const std::vector<Mat> cases = Inputs();
    return cases;
}

#if KORVEL_HAVE_AVX2_KERNELS
// This is a macro because GTEST_SKIP returns from the function it stands in; inside a helper it
// would leave only the helper and the test would go on to run AVX2 code.
#define KORVEL_SKIP_WITHOUT_AVX2()                                                                 \
    if (!korvel::detail::CpuHasAvx2()) {                                                           \
        GTEST_SKIP() << "no AVX2 here: the portable path alone runs";                              \
    }
#endif

// ---------------------------------------------------------------- product

TEST(Mtx4dKernelProduct, PublicOperatorsEqualThePortablePathBitForBit) {
    SCOPED_TRACE("seed " + std::to_string(kSeed));
    const std::vector<Mat>& m = Cases();
    for (std::size_t i = 0; i < m.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const Mat& a = m[i];
        // The list has 1102 matrices and 7 shares no factor with that, so each matrix is the right
        // operand exactly once: i = 0 takes case 3, i = 157 wraps to case 0. A list length
        // divisible by 7 would lose this.
        const Mat& b = m[(i * 7 + 3) % m.size()];
        Mat portable;
        korvel::detail::Mul4x4Portable(a.e, b.e, portable.e);
        EXPECT_TRUE(Same(FromMtx(korvel::detail::Product4x4Portable(a.e, b.e)).e, portable.e));
        EXPECT_TRUE(Same(FromMtx(ToMtx(a) * ToMtx(b)).e, portable.e));
        ixMtx4d product = ToMtx(a);
        product *= ToMtx(b);
        EXPECT_TRUE(Same(FromMtx(product).e, portable.e));
        ixMtx4d self = ToMtx(a);
        // Source and destination are one object here, so an element stored before its last read
        // would spoil the square.
        self *= self;
        korvel::detail::Mul4x4Portable(a.e, a.e, portable.e);
        EXPECT_TRUE(Same(FromMtx(self).e, portable.e));
    }
}

using MulFn = void (*)(const Rows4&, const Rows4&, Rows4&);

// The product written over one of its own operands, or both, equals the
// product of copies.
void ExpectInPlaceProductsExact(MulFn mul) {
    SCOPED_TRACE("seed " + std::to_string(kSeed));
    const std::vector<Mat>& m = Cases();
    for (std::size_t i = 0; i < m.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const Mat& a = m[i];
        const Mat& b = m[(i * 5 + 1) % m.size()];
        Mat square, ab;
        // Both references are written to separate matrices before any aliased call, while a and b
        // are still untouched and remain so.
        mul(a.e, a.e, square.e);
        mul(a.e, b.e, ab.e);
        Mat both = a, left = a, right = b;
        mul(both.e, both.e, both.e);
        mul(left.e, b.e, left.e);
        // Row 1 of the result still needs row 0 of the right operand, so a kernel that stored row
        // 0 before loading all of that operand would fail here even if it passed the left-hand
        // case.
        mul(a.e, right.e, right.e);
        EXPECT_TRUE(Same(both.e, square.e));
        EXPECT_TRUE(Same(left.e, ab.e));
        EXPECT_TRUE(Same(right.e, ab.e));
    }
}

TEST(Mtx4dKernelProduct, PortablePathMayWriteOverItsOperands) {
    ExpectInPlaceProductsExact(korvel::detail::Mul4x4Portable);
}

#if KORVEL_HAVE_AVX2_KERNELS
TEST(Mtx4dKernelProduct, Avx2PathMatchesPortableBitForBitAndMayWriteOverItsOperands) {
    // The check must come before the first AVX2 call, as those instructions fault on a CPU that
    // lacks them.
    KORVEL_SKIP_WITHOUT_AVX2();
    SCOPED_TRACE("seed " + std::to_string(kSeed));
    const std::vector<Mat>& m = Cases();
    for (std::size_t i = 0; i < m.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const Mat& a = m[i];
        const Mat& b = m[(i * 7 + 3) % m.size()];
        Mat portable, avx2;
        korvel::detail::Mul4x4Portable(a.e, b.e, portable.e);
        korvel::detail::Mul4x4Avx2(a.e, b.e, avx2.e);
        EXPECT_TRUE(Same(avx2.e, portable.e));
        EXPECT_TRUE(Same(FromMtx(korvel::detail::Product4x4Avx2(a.e, b.e)).e, portable.e));
    }
    // This helper compares the kernel only with itself; the loop above is what ties its results to
    // the portable path.
    ExpectInPlaceProductsExact(korvel::detail::Mul4x4Avx2);
}
#endif

// ------------------------------------------------ adjugate and determinant

TEST(Mtx4dKernelAdjugate, PublicAdjointAndDeterminantEqualThePortablePathBitForBit) {
    SCOPED_TRACE("seed " + std::to_string(kSeed));
    const std::vector<Mat>& m = Cases();
    for (std::size_t i = 0; i < m.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const Mat& a = m[i];
        Mat portable;
        // The adjugate kernel also returns the determinant. That one value is the reference for
        // the determinant-only functions too, so both routes must round alike.
        const double det = korvel::detail::Adjoint4x4Portable(a.e, portable.e);
        EXPECT_TRUE(SameValue(korvel::detail::Determinant4x4Portable(a.e), det));
        EXPECT_TRUE(SameValue(ToMtx(a).Determinant(), det));

        ixMtx4d adj;
        EXPECT_TRUE(SameValue(ToMtx(a).Adjoint(adj), det));
        EXPECT_TRUE(Same(FromMtx(adj).e, portable.e));
        ixMtx4d self = ToMtx(a); // adj may be the matrix itself
        EXPECT_TRUE(SameValue(self.Adjoint(self), det));
        EXPECT_TRUE(Same(FromMtx(self).e, portable.e));
    }
}

#if KORVEL_HAVE_AVX2_KERNELS
TEST(Mtx4dKernelAdjugate, Avx2AdjointAndDeterminantMatchPortableBitForBit) {
    KORVEL_SKIP_WITHOUT_AVX2();
    SCOPED_TRACE("seed " + std::to_string(kSeed));
    const std::vector<Mat>& m = Cases();
    for (std::size_t i = 0; i < m.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const Mat& a = m[i];
        Mat portable, avx2;
        const double det = korvel::detail::Adjoint4x4Portable(a.e, portable.e);
        EXPECT_TRUE(SameValue(korvel::detail::Adjoint4x4Avx2(a.e, avx2.e), det));
        EXPECT_TRUE(Same(avx2.e, portable.e));
        EXPECT_TRUE(SameValue(korvel::detail::Determinant4x4Avx2(a.e), det));
        Mat in_place = a;
        // Input and output are the same matrix, so both the adjugate and the returned determinant
        // must come from elements read before they are overwritten.
        EXPECT_TRUE(SameValue(korvel::detail::Adjoint4x4Avx2(in_place.e, in_place.e), det));
        EXPECT_TRUE(Same(in_place.e, portable.e));
    }
}
#endif

// ---------------------------------------------------------------- inverse

TEST(Mtx4dKernelInverse, PublicInvertEqualsThePortablePathOnEveryBranch) {
    SCOPED_TRACE("seed " + std::to_string(kSeed));
    const std::vector<Mat>& m = Cases();
    int direct = 0, rescaled = 0, singular = 0;
    for (std::size_t i = 0; i < m.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        const Mat& a = m[i];
        Mat portable = a;
        const double det = korvel::detail::Invert4x4Portable(portable.e);
        Mat adj;
        const double first = korvel::detail::Adjoint4x4Portable(a.e, adj.e);
        if (det == 0.0) {
            ++singular;
            EXPECT_EQ(0, std::memcmp(&portable, &a, sizeof a))
                << "a singular matrix stays as it is";
        } else if (std::fabs(first) < 1e-6) {
            ++rescaled;
        } else {
            ++direct;
        }
        ixMtx4d pub = ToMtx(a);
        EXPECT_TRUE(SameValue(pub.Invert(), det));
        EXPECT_TRUE(Same(FromMtx(pub).e, portable.e));
    }
    EXPECT_GT(direct, 100) << "the sample reaches the direct division";
    EXPECT_GT(rescaled, 50) << "the sample reaches the rescale path";
    EXPECT_GT(singular, 50) << "the sample reaches the singular return";
}

// Exactly singular matrices without a zero row. The determinant of each
// comes out exactly 0, while that of 100000*M need not: 100000 is not a
// power of two, so the products of the scaled matrix round apart and stop
// cancelling (the first five come out between 2e6 and 7e7 there).
struct SingularCase {
    const char* name;
    double e[16];
};

const SingularCase kExactlySingular[] = {
    {"AffineRowTwoIsTwiceRowZero", {5, 4, 5, 0, -5, -1, 4, 0, 10, 8, 10, 0, 0, -400, -500, 1}},
    {"RowsZeroAndThreeEqual",
     {1.5, -2.25, 3.75, 0.5, -7, 3, 9, 2, 4, 8, -1, 6, 1.5, -2.25, 3.75, 0.5}},
    {"RowsZeroAndTwoEqual", {3, -7, 2, 5, 1, 4, -2, 6, 3, -7, 2, 5, 9, 1, 8, -3}},
    {"RowThreeIsSumOfOthers",
     {1.5, -2.25, 3.75, 0.5, -7, 3, 9, 2, 4, 8, -1, 6, -5.5, 0.75, 12.75, 2.5}},
    {"RowOneIsThriceRowZero", {3, -7, 2, 5, 9, -21, 6, 15, 1, 4, -2, 6, 9, 1, 8, -3}},
    {"RowsOneAndTwoEqual", {1, 2, 3, 4, 7, -3, 5, 2, 7, -3, 5, 2, 0, 0, 0, 1}},
    {"ColumnsZeroAndTwoEqual", {3, -7, 3, 5, 1, 4, 1, 6, 2, 5, 2, 8, 9, 1, 9, -3}},
    {"ColumnTwoIsThriceColumnZero", {3, -7, 9, 5, 1, 4, 3, 6, 2, 5, 6, 8, 9, 1, 27, -3}},
    {"AffineFlatBlock", {0.5, 1.25, -2, 0, 3, 0.75, 1, 0, 3.5, 2, -1, 0, 100, -200, 300, 1}},
    // Large elements: the products of four elements of 131072*M overflow
    // (their difference is infinite or NaN), yet the matrix is as singular
    // as it is at unit scale. At 2^237 the determinant of 100000*M is still
    // finite, about 1e292 of rounding noise; at 2^240 it is NaN too.
    {"RowsZeroAndTwoEqualTimes2Pow237",
     {3 * 0x1p237, -7 * 0x1p237, 2 * 0x1p237, 5 * 0x1p237, 1 * 0x1p237, 4 * 0x1p237, -2 * 0x1p237,
      6 * 0x1p237, 3 * 0x1p237, -7 * 0x1p237, 2 * 0x1p237, 5 * 0x1p237, 9 * 0x1p237, 1 * 0x1p237,
      8 * 0x1p237, -3 * 0x1p237}},
    {"RowsZeroAndTwoEqualTimes2Pow240",
     {3 * 0x1p240, -7 * 0x1p240, 2 * 0x1p240, 5 * 0x1p240, 1 * 0x1p240, 4 * 0x1p240, -2 * 0x1p240,
      6 * 0x1p240, 3 * 0x1p240, -7 * 0x1p240, 2 * 0x1p240, 5 * 0x1p240, 9 * 0x1p240, 1 * 0x1p240,
      8 * 0x1p240, -3 * 0x1p240}},
    {"AffineRowTwoIsTwiceRowZeroBlockTimes2Pow320",
     {5 * 0x1p320, 4 * 0x1p320, 5 * 0x1p320, 0, -5 * 0x1p320, -1 * 0x1p320, 4 * 0x1p320, 0,
      10 * 0x1p320, 8 * 0x1p320, 10 * 0x1p320, 0, 0, -400, -500, 1}},
    {"ColumnsZeroAndTwoEqualNear1e75",
     {3e75, -7e75, 3e75, 5e75, 1e75, 4e75, 1e75, 6e75, 2e75, 5e75, 2e75, 8e75, 9e75, 1e75, 9e75,
      -3e75}},
};

using InvertFn = double (*)(Rows4&);

// Each matrix of the table is refused: 0 returned, every bit kept.
void ExpectEverySingularRefused(InvertFn invert) {
    for (const SingularCase& c : kExactlySingular) {
        SCOPED_TRACE(c.name);
        Mat m;
        std::memcpy(m.e, c.e, sizeof m.e);
        const Mat before = m;
        EXPECT_EQ(0.0, invert(m.e));
        EXPECT_EQ(0, std::memcmp(&m, &before, sizeof m)) << "a singular matrix stays as it is";
    }
}

double InvertPublic(Rows4& e) {
    ixMtx4d m(&e[0][0]);
    const double det = m.Invert();
    m.GetData(e);
    return det;
}

TEST(Mtx4dKernelInverse, ExactlySingularMatrices_ReturnZeroAndStayUnchanged) {
    ExpectEverySingularRefused(InvertPublic);
    ExpectEverySingularRefused(korvel::detail::Invert4x4Portable);
}

// Elements near 1e-82 put the determinant (about 1e-326) below the smallest
// denormal, so it comes out exactly 0 although the matrix is well
// conditioned; it is still inverted, through the rescale path.
TEST(Mtx4dKernelInverse, UnderflowingDeterminant_StillInverts) {
    const double t = 1e-82;
    const double e[16] = {2 * t, t, 0, 0, t, 3 * t, 0, 0, 0, 0, 4 * t, t, t, 0, 2 * t, 5 * t};
    const ixMtx4d m(e);
    ASSERT_EQ(0.0, m.Determinant()) << "precondition: the determinant underflows";
    ixMtx4d inv = m;
    const double det = inv.Invert();
    // The determinant of 100000*M: 1e20 * t^4 * det(M / t) = 1e-308 * 90.
    EXPECT_NEAR(9e-307, det, 9e-307 * 1e-12);
    // (M/t)^-1 / t, by blocks: M/t = [[P, 0], [Q, R]] with P = [[2, 1],
    // [1, 3]], R = [[4, 1], [2, 5]], Q = [[0, 0], [1, 0]], so the inverse is
    // [[P^-1, 0], [-R^-1 Q P^-1, R^-1]], P^-1 = [[3, -1], [-1, 2]] / 5 and
    // R^-1 = [[5, -1], [-2, 4]] / 18.
    const double s = 1.0 / t;
    const double want[16] = {0.6,      -0.2,     0,       0,        //
                             -0.2,     0.4,      0,       0,        //
                             1. / 30,  -1. / 90, 5. / 18, -1. / 18, //
                             -2. / 15, 2. / 45,  -1. / 9, 2. / 9};
    for (int k = 0; k < 16; ++k) {
        EXPECT_NEAR(want[k] * s, inv[k / 4][k % 4], 1e-13 * s) << "element " << k;
    }
}

#if KORVEL_HAVE_AVX2_KERNELS
TEST(Mtx4dKernelInverse, Avx2Path_ExactlySingularMatrices_ReturnZeroAndStayUnchanged) {
    KORVEL_SKIP_WITHOUT_AVX2();
    ExpectEverySingularRefused(korvel::detail::Invert4x4Avx2);
}

TEST(Mtx4dKernelInverse, Avx2PathMatchesPortableOnEveryBranch) {
    KORVEL_SKIP_WITHOUT_AVX2();
    SCOPED_TRACE("seed " + std::to_string(kSeed));
    const std::vector<Mat>& m = Cases();
    for (std::size_t i = 0; i < m.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        Mat portable = m[i], avx2 = m[i];
        const double det = korvel::detail::Invert4x4Portable(portable.e);
        EXPECT_TRUE(SameValue(korvel::detail::Invert4x4Avx2(avx2.e), det));
        EXPECT_TRUE(Same(avx2.e, portable.e));
    }
}
#endif

} // namespace
