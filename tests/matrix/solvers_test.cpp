// Unit tests of the dense solvers GaussEliminationSolver and LinrGaus.
//
// The hand-made systems are built from small integers and powers of two, so
// that the elimination runs in exact arithmetic or rounds at a known place:
// their solutions, and where it shows which pivots were taken and which
// ranges were exchanged, the factor left in the coefficient array, are
// compared exactly. Tolerances are used only for random systems and for the
// decimal system whose tiny pivot amplifies the rounding of its data.
//
// Every array is allocated with exactly the size its order demands, so the
// sanitizer build reports any access outside it, and any storage not
// released on some return.
#include <korvel/containers.h>
#include <korvel/solvers.h>

#include "case_name.h"
#include "under_valgrind.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <numeric>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

using Values = std::vector<double>;

constexpr double kEps = std::numeric_limits<double>::epsilon();
// 2^-53: the largest magnitude d with d + 1.0 == 1.0 (the sum is a tie and
// rounds to the even 1.0).
constexpr double kNegligible = 0x1p-53;
// 2^53: adding 1 to it is a tie that rounds back to 2^53.
constexpr double kTwo53 = 0x1p53;

const double kAbove1e5 = std::nextafter(1e-5, 1.0);
const double kAboveNegligible = std::nextafter(kNegligible, 1.0);

std::uint64_t Bits(double d) {
    std::uint64_t u = 0;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

std::string Show(const Values& v) {
    std::ostringstream os;
    os.precision(17);
    os << "(";
    for (std::size_t i = 0; i < v.size(); ++i) {
        os << (i ? ", " : "") << v[i];
    }
    os << ")";
    return os.str();
}

// Exact numeric equality, element by element (-0 matches +0).
::testing::AssertionResult ValuesAre(const Values& got, const Values& want) {
    if (got.size() != want.size()) {
        return ::testing::AssertionFailure() << got.size() << " values, want " << want.size();
    }
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (!(got[i] == want[i])) {
            return ::testing::AssertionFailure()
                   << "value " << i << " is " << std::hexfloat << got[i] << ", want " << want[i]
                   << std::defaultfloat << "; got " << Show(got) << ", want " << Show(want);
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameBits(const Values& got, const Values& want) {
    if (got.size() != want.size()) {
        return ::testing::AssertionFailure() << got.size() << " values, want " << want.size();
    }
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (Bits(got[i]) != Bits(want[i])) {
            return ::testing::AssertionFailure() << "bits differ at value " << i << ": got "
                                                 << Show(got) << ", want " << Show(want);
        }
    }
    return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------------------
// Hand-made systems

struct SolverCase {
    const char* name;
    int n;
    int m;    // right-hand sides; LinrGaus cases have 1
    Values a; // n x n, row by row
    Values b; // n x m, row by row
    int result;
    Values x;      // the solution, compared exactly when result is 1
    Values factor; // when not empty, the coefficient array left on return
};

void PrintTo(const SolverCase& c, std::ostream* os) {
    *os << c.name;
}

// clang-format off
const SolverCase kGaussCases[] = {
    {"ZeroFirstPivotExchangesRows", 2, 1, {0, 1, 1, 1}, {2, 3}, 1, {1, 2}, {}},
    {"TwoRightHandSides", 2, 2, {2, 0, 0, 4}, {2, 4, 8, 12}, 1, {1, 2, 2, 3}, {}},
    {"OrderOne", 1, 1, {4}, {8}, 1, {2}, {}},
    {"ExchangeCarriesEveryRightHandSide", 2, 3, {0, 1, 1, 1}, {2, 20, -2, 3, 30, -1}, 1,
     {1, 10, 1, 2, 20, -2}, {}},
    // Rows 1 and 2 are both usable; row 1 is taken although row 2 is larger,
    // which keeps the multiplier exact (3, not 1/3).
    {"FirstUsableRowNotLargest", 3, 1, {0, 1, 0, 1, 0, 0, 3, 0, 1}, {1, 2, 3}, 1, {2, 1, -3},
     {1, 0, 0, 0, 1, 0, 0, 0, 1}},
    // 1 - (1/49)*49 is 2^-53, so the pivot of row 1 is 2^-53 after step 0 and
    // rows 1 and 2 are exchanged over columns 1 and 2 only: the 2^-53 left in
    // column 0 stays in row 1.
    {"LaterExchangeCoversColumnsFromThePivotOn", 3, 1, {49, 49, 0, 1, 1, 1, 0, 2, 1}, {1, 2, 3}, 1,
     {}, {49, 49, 0, kNegligible, 2, 1, 0, 0, 1}},
    {"NegativePivotIsJudgedByMagnitude", 2, 1, {-2, 0, 0, 1}, {4, 3}, 1, {-2, 3}, {}},
    // A pivot of exactly 1e-5 is too small (inclusive), one ulp more is kept.
    {"PivotOf1e5IsReplaced", 2, 1, {1e-5, 1, 1, 0}, {1, 2}, 1, {2, 1.0 - 2e-5}, {}},
    {"PivotOf1e5WithNoUsableRowFails", 2, 1, {1e-5, 0, 0, 1}, {0, 3}, 0, {}, {}},
    {"PivotJustAbove1e5IsKept", 2, 1, {kAbove1e5, 0, 0, 1}, {0, 3}, 1, {0, 3}, {}},
    // A row becomes usable only above 1e-5 (strict).
    {"RowEntryOf1e5IsNotUsable", 2, 1, {0, 1, 1e-5, 1}, {3, 3}, 0, {}, {}},
    {"RowEntryJustAbove1e5IsUsable", 2, 1, {0, 1, kAbove1e5, 1}, {3, 3}, 1, {0, 3}, {}},
    {"FirstColumnWithinThresholdFails", 3, 1, {1e-5, 1, 0, -1e-5, 0, 1, 0, 1, 1}, {1, 2, 3}, 0,
     {}, {}},
    {"NoUsableRowAtLaterStepFails", 3, 1, {1, 2, 3, 2, 4, 7, 3, 6, 1}, {1, 2, 3}, 0, {}, {}},
    // The last pivot is tested like the others instead of being divided by.
    {"ZeroLastPivotFails", 2, 1, {1, 2, 2, 4}, {1, 2}, 0, {}, {}},
    {"LastPivotOf1e5Fails", 2, 1, {1, 0, 0, 1e-5}, {3, 1}, 0, {}, {}},
    {"NegativeLastPivotOf1e5Fails", 2, 1, {1, 0, 0, -1e-5}, {3, 1}, 0, {}, {}},
    {"LastPivotJustAbove1e5IsKept", 2, 1, {1, 0, 0, kAbove1e5}, {3, 0}, 1, {3, 0}, {}},
    {"OrderOneZeroFails", 1, 1, {0}, {1}, 0, {}, {}},
    {"OrderOne1e5Fails", 1, 1, {1e-5}, {1}, 0, {}, {}},
    // The entry 2^-17 under the pivot is below 1e-5 but is eliminated; left in
    // place it would turn x0 into 0.5.
    {"SmallEntryBelowPivotIsEliminated", 2, 1, {0x1p-16, 1, 0x1p-17, 1},
     {1 + 0x1p-16, 1 + 0x1p-17}, 1, {1, 1}, {}},
    // f = 1/49 is rounded before it scales the pivot row: b1 becomes
    // 1 - (1/49)*49 = 2^-53, not 0.
    {"MultiplierIsRoundedBeforeUse", 2, 1, {49, 0, 1, 2}, {49, 1}, 1, {1 - kNegligible, 0x1p-54},
     {}},
    // f = 7/3 is a true quotient, so f*3 gives back 7 and x1 is 0; 7 * (1/3)
    // would leave 8.9e-16 in b1.
    {"MultiplierIsATrueQuotient", 2, 1, {3, 0, 7, 2}, {3, 7}, 1, {1, 0}, {}},
    // Back substitution multiplies by the rounded reciprocal of the pivot:
    // 49 * (1/49) is 1 - 2^-53.
    {"BackSubstitutionMultipliesByReciprocal", 1, 1, {49}, {49}, 1, {1 - kNegligible}, {}},
    // x0 = b0 - ((1*1 + 1*1) + 1*2^53) = (2^53 + 2) - (2^53 + 2) = 0. Summing
    // downward gives 2, subtracting term by term gives -1.
    {"BackSubstitutionSumsUpward", 4, 1, {1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
     {kTwo53 + 2, 1, 1, kTwo53}, 1, {0, 1, 1, kTwo53}, {}},
};

const SolverCase kLinrGausCases[] = {
    // Pivots on 4 at (1, 1): both exchanges, then the order is restored.
    {"PivotsOnLargestAndRestoresOrder", 2, 1, {1, 2, 3, 4}, {5, 6}, 1, {-4, 4.5},
     {4, 0.75, 2, -0.5}},
    {"OrderOne", 1, 1, {4}, {8}, 1, {2}, {}},
    // A true division: 49/49 is 1, where 49 * (1/49) would be 1 - 2^-53.
    {"OrderOneDivides", 1, 1, {49}, {49}, 1, {1}, {}},
    {"PivotRowIsDivided", 2, 1, {49, 49, 0, 1}, {49, 2}, 1, {-1, 2}, {}},
    // The right-hand side of a step before the last is divided as well: 49/49
    // is 1, where 49 * (1/49) would leave x0 = 1 - 2^-53 (x1 has no term to
    // absorb it).
    {"StepDividesRightHandSide", 2, 1, {49, 0, 0, 1}, {49, 1}, 1, {1, 1}, {49, 0, 0, 1}},
    {"OrderOneNegligiblePivotFails", 1, 1, {kNegligible}, {1}, 0, {}, {}},
    {"OrderOneNegativeNegligiblePivotFails", 1, 1, {-kNegligible}, {1}, 0, {}, {}},
    {"OrderOneJustAboveNegligibleIsSolved", 1, 1, {kAboveNegligible}, {0}, 1, {0}, {}},
    {"EntriesOf1e16Fail", 2, 1, {1e-16, -1e-16, 1e-16, 1e-16}, {1, 1}, 0, {}, {}},
    {"EntriesOf1e10AreSolved", 2, 1, {1e-10, 0, 0, 1e-10}, {1e-10, 2e-10}, 1, {1, 2}, {}},
    // The test d + 1 == 1 at a step before the last.
    {"ZeroMatrixFailsAtFirstStep", 3, 1, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 2, 3}, 0, {}, {}},
    {"NegligibleMaximumFailsAtFirstStep", 2, 1, {kNegligible, 0, 0, -kNegligible}, {1, 1}, 0, {},
     {}},
    // Carried on, step 0 would leave a last pivot of 2^-52, which passes:
    // only the test of step 0 rejects this matrix.
    {"OnlyFirstStepRejectsNegligibleMaximum", 2, 1,
     {kNegligible, kNegligible, -kNegligible, kNegligible}, {1, 1}, 0, {}, {}},
    {"JustAboveNegligibleMaximumIsSolved", 2, 1, {kAboveNegligible, 0, 0, kAboveNegligible},
     {kAboveNegligible, 2 * kAboveNegligible}, 1, {1, 2}, {}},
    {"RankOneFailsAtMiddleStep", 3, 1, {1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 2, 3}, 0, {}, {}},
    // The same test on the last pivot.
    {"ZeroLastPivotFails", 2, 1, {1, 1, 1, 1}, {1, 2}, 0, {}, {}},
    {"NegligibleLastPivotFails", 2, 1, {1, 0, 0, kNegligible}, {3, 1}, 0, {}, {}},
    {"NegativeNegligibleLastPivotFails", 2, 1, {1, 0, 0, -kNegligible}, {3, 1}, 0, {}, {}},
    {"JustAboveNegligibleLastPivotIsSolved", 2, 1, {1, 0, 0, kAboveNegligible},
     {3, kAboveNegligible}, 1, {3, 1}, {}},
    // Magnitude 4 at (1, 2), (2, 0) and (2, 2): the first in row order, (1, 2),
    // is the pivot of step 0; step 1 pivots on 4 at (2, 2). Columns are
    // exchanged over all rows, rows only from the pivot column on, so the
    // multipliers 2 and -4 left in column 0 show both rules.
    {"TiesGoToFirstInRowOrder", 3, 1, {3, -1, 2, 0, -1, 4, 4, 2, -4}, {7, 10, -4}, 1, {1, 2, 3},
     {4, 0, -0.25, 2, 4, 0.25, -4, 3, -1.25}},
    // x0 = b0 - ((1*1 + 1*1) + 1*2^53) = 0, as for the other solver.
    {"BackSubstitutionSumsUpward", 4, 1, {1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
     {kTwo53 + 2, 1, 1, kTwo53}, 1, {0, 1, 1, kTwo53}, {}},
};
// clang-format on

void ExpectSolved(const SolverCase& c, int result, const Values& a, const Values& b) {
    ASSERT_EQ(c.result, result);
    if (result == 1 && !c.x.empty()) {
        EXPECT_TRUE(ValuesAre(b, c.x));
    }
    if (!c.factor.empty()) {
        EXPECT_TRUE(ValuesAre(a, c.factor));
    }
}

class GaussEliminationSolverCases : public ::testing::TestWithParam<SolverCase> {};

TEST_P(GaussEliminationSolverCases, SolvesOrReportsSingular) {
    const SolverCase& c = GetParam();
    Values a = c.a;
    Values b = c.b;
    ASSERT_EQ(a.size(), static_cast<std::size_t>(c.n * c.n));
    ASSERT_EQ(b.size(), static_cast<std::size_t>(c.n * c.m));
    const int result = GaussEliminationSolver(c.n, a.data(), c.m, b.data());
    ExpectSolved(c, result, a, b);
}

INSTANTIATE_TEST_SUITE_P(Solvers, GaussEliminationSolverCases, ::testing::ValuesIn(kGaussCases),
                         CaseName<SolverCase>);

class LinrGausCases : public ::testing::TestWithParam<SolverCase> {};

TEST_P(LinrGausCases, SolvesOrReportsSingular) {
    const SolverCase& c = GetParam();
    Values a = c.a;
    Values b = c.b;
    ASSERT_EQ(a.size(), static_cast<std::size_t>(c.n * c.n));
    ASSERT_EQ(b.size(), static_cast<std::size_t>(c.n));
    const int result = LinrGaus(a.data(), b.data(), c.n);
    ExpectSolved(c, result, a, b);
}

INSTANTIATE_TEST_SUITE_P(Solvers, LinrGausCases, ::testing::ValuesIn(kLinrGausCases),
                         CaseName<SolverCase>);

// The decimal form of SmallEntryBelowPivotIsEliminated: the true solution is
// (1, 1); leaving the row of 1e-5 alone would give x0 = 0.5.
TEST(GaussEliminationSolver, SmallDecimalEntryBelowPivotIsEliminated) {
    Values a = {2e-5, 1, 1e-5, 1};
    Values b = {1 + 2e-5, 1 + 1e-5};
    ASSERT_EQ(1, GaussEliminationSolver(2, a.data(), 1, b.data()));
    EXPECT_NEAR(1.0, b[0], 1e-9);
    EXPECT_NEAR(1.0, b[1], 1e-15);
}

// The solution of LaterExchangeCoversColumnsFromThePivotOn, whose rounding is
// not exact: (-24/49, 25/49, 97/49).
TEST(GaussEliminationSolver, SolvesAcrossATinyIntermediatePivot) {
    Values a = {49, 49, 0, 1, 1, 1, 0, 2, 1};
    Values b = {1, 2, 3};
    ASSERT_EQ(1, GaussEliminationSolver(3, a.data(), 1, b.data()));
    EXPECT_NEAR(-24.0 / 49.0, b[0], 4 * kEps);
    EXPECT_NEAR(25.0 / 49.0, b[1], 4 * kEps);
    EXPECT_NEAR(97.0 / 49.0, b[2], 8 * kEps);
}

// A pivot of 2e-5 passes the absolute 1e-5 test and is kept beside 1e4, in
// a system whose matrix is well conditioned (singular values near 1e4). The
// right-hand side 1e4 + 2e-5 is rounded by 5.05e-13 when stored, and that
// error, divided by the pivot, is what x0 carries: 0.99999997 and not 1.
// Complete pivoting solves the same system to the last bits.
TEST(GaussEliminationSolver, SmallPivotAboveThresholdIsKept_WellConditionedSystemLosesDigits) {
    Values a = {2e-5, 1e4, 1e4, 1};
    Values b = {1e4 + 2e-5, 1e4 + 1};
    ASSERT_EQ(1, GaussEliminationSolver(2, a.data(), 1, b.data()));
    EXPECT_EQ(0.99999997473787505, b[0]);
    EXPECT_EQ(1.0, b[1]);

    Values a2 = {2e-5, 1e4, 1e4, 1};
    Values b2 = {1e4 + 2e-5, 1e4 + 1};
    ASSERT_EQ(1, LinrGaus(a2.data(), b2.data(), 2));
    EXPECT_NEAR(1.0, b2[0], 4 * kEps);
    EXPECT_NEAR(1.0, b2[1], 4 * kEps);
}

// The pivot search starts from a(k, k) itself, so a NaN there is never
// replaced (no magnitude compares larger than NaN) and passes the test
// d + 1 == 1 (NaN + 1 is NaN). Dividing by it spreads NaN through both
// solution components while the result stays 1; a search starting from
// magnitude 0 would skip the NaN, find only zeros and return 0.
TEST(LinrGaus, NaNOnTheDiagonalStaysThePivot) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Values a = {nan, 0, 0, 0};
    Values b = {1, 1};
    ASSERT_EQ(1, LinrGaus(a.data(), b.data(), 2));
    // b0 = 1/NaN; b1 = 1 - 0*NaN, then divided by the last pivot
    // 0 - 0*NaN; back substitution keeps b0 NaN.
    EXPECT_TRUE(std::isnan(b[0]));
    EXPECT_TRUE(std::isnan(b[1]));
    // Neither row nor column was exchanged: the NaN pivot stays in place, the
    // rest of its row is 0/NaN, the entry below it keeps its 0, and the last
    // pivot is 0 - 0*NaN.
    EXPECT_TRUE(std::isnan(a[0]));
    EXPECT_TRUE(std::isnan(a[1]));
    EXPECT_EQ(0.0, a[2]);
    EXPECT_TRUE(std::isnan(a[3]));
}

// ---------------------------------------------------------------------------
// Sizes that leave nothing to solve

const double kSentinel[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};

TEST(GaussEliminationSolver, NonPositiveSizesReturnOneAndTouchNothing) {
    const std::pair<int, int> sizes[] = {{0, 1},  {0, 0},   {1, 0},       {3, 0},      {-1, 1},
                                         {2, -1}, {-3, -3}, {INT_MIN, 2}, {3, INT_MIN}};
    for (const auto& s : sizes) {
        SCOPED_TRACE("n = " + std::to_string(s.first) + ", m = " + std::to_string(s.second));
        const Values before(std::begin(kSentinel), std::end(kSentinel));
        Values a = before;
        Values b = before;
        EXPECT_EQ(1, GaussEliminationSolver(s.first, a.data(), s.second, b.data()));
        EXPECT_TRUE(SameBits(a, before));
        EXPECT_TRUE(SameBits(b, before));
        EXPECT_EQ(1, GaussEliminationSolver(s.first, nullptr, s.second, nullptr));
    }
}

TEST(LinrGaus, OrderBelowOneReturnsZeroAndTouchesNothing) {
    for (const int n : {0, -1, -9, INT_MIN}) {
        SCOPED_TRACE("n = " + std::to_string(n));
        const Values before(std::begin(kSentinel), std::end(kSentinel));
        Values a = before;
        Values b = before;
        EXPECT_EQ(0, LinrGaus(a.data(), b.data(), n));
        EXPECT_TRUE(SameBits(a, before));
        EXPECT_TRUE(SameBits(b, before));
        EXPECT_EQ(0, LinrGaus(nullptr, nullptr, n));
    }
}

// ---------------------------------------------------------------------------
// Random well-conditioned systems

// A strictly diagonally dominant n x n matrix: off-diagonal entries in
// [-1, 1], each diagonal entry of either sign and exceeding its row's other
// magnitudes by 0.5 to 1.5. Elimination without exchanges is stable on it.
Values DominantMatrix(int n, std::mt19937& rng) {
    std::uniform_real_distribution<double> off(-1.0, 1.0);
    std::uniform_real_distribution<double> margin(0.5, 1.5);
    std::bernoulli_distribution negative(0.5);
    const std::size_t N = static_cast<std::size_t>(n);
    Values a(N * N);
    for (std::size_t r = 0; r < N; ++r) {
        double rowSum = 0.0;
        for (std::size_t c = 0; c < N; ++c) {
            if (c != r) {
                a[r * N + c] = off(rng);
                rowSum += std::fabs(a[r * N + c]);
            }
        }
        const double d = rowSum + margin(rng);
        a[r * N + r] = negative(rng) ? -d : d;
    }
    return a;
}

// b = a * x for an n x n matrix and an n x m matrix x, row by row.
Values Product(const Values& a, const Values& x, int n, int m) {
    const std::size_t N = static_cast<std::size_t>(n);
    const std::size_t M = static_cast<std::size_t>(m);
    Values b(N * M, 0.0);
    for (std::size_t r = 0; r < N; ++r) {
        for (std::size_t l = 0; l < M; ++l) {
            double s = 0.0;
            for (std::size_t j = 0; j < N; ++j) {
                s += a[r * N + j] * x[j * M + l];
            }
            b[r * M + l] = s;
        }
    }
    return b;
}

// Each residual |(a*x - b)(r, l)| is within a small multiple of n*eps times
// sum |a(r, j)| |x(j, l)| + |b(r, l)|, the backward-error bound of a stable
// elimination.
::testing::AssertionResult SmallResidual(const Values& a, const Values& x, const Values& b, int n,
                                         int m) {
    const std::size_t N = static_cast<std::size_t>(n);
    const std::size_t M = static_cast<std::size_t>(m);
    for (std::size_t r = 0; r < N; ++r) {
        for (std::size_t l = 0; l < M; ++l) {
            double s = 0.0;
            double scale = std::fabs(b[r * M + l]);
            for (std::size_t j = 0; j < N; ++j) {
                s += a[r * N + j] * x[j * M + l];
                scale += std::fabs(a[r * N + j]) * std::fabs(x[j * M + l]);
            }
            const double residual = std::fabs(s - b[r * M + l]);
            if (!(residual <= 8.0 * n * kEps * scale)) {
                return ::testing::AssertionFailure() << "residual " << residual << " at (" << r
                                                     << ", " << l << "), scale " << scale;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Close(const Values& got, const Values& want, double tol) {
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (!(std::fabs(got[i] - want[i]) <= tol)) {
            return ::testing::AssertionFailure()
                   << "value " << i << " is " << got[i] << ", want " << want[i];
        }
    }
    return ::testing::AssertionSuccess();
}

// Column l of an n x m matrix.
Values Column(const Values& v, int n, int m, int l) {
    Values c(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r) {
        c[static_cast<std::size_t>(r)] = v[static_cast<std::size_t>(r * m + l)];
    }
    return c;
}

// Orders 1 to 40, with 1 to 11 right-hand sides, so that the sums of more
// than eight columns are formed in more than one group.
TEST(Solvers, RandomDominantSystemsAreSolvedByBoth) {
    std::mt19937 rng(20240611u);
    std::uniform_real_distribution<double> value(-10.0, 10.0);
    const int rightHandSides[] = {1, 2, 8, 9, 11};
    for (int n = 1; n <= 40; ++n) {
        const int m = rightHandSides[n % 5];
        SCOPED_TRACE("n = " + std::to_string(n) + ", m = " + std::to_string(m));
        const Values a = DominantMatrix(n, rng);
        Values want(static_cast<std::size_t>(n * m));
        for (double& v : want) {
            v = value(rng);
        }
        const Values b = Product(a, want, n, m);

        Values ga = a;
        Values gx = b;
        ASSERT_EQ(1, GaussEliminationSolver(n, ga.data(), m, gx.data()));
        EXPECT_TRUE(SmallResidual(a, gx, b, n, m));
        EXPECT_TRUE(Close(gx, want, 1e-11));

        for (int l = 0; l < m; ++l) {
            SCOPED_TRACE("column " + std::to_string(l));
            // Solving a column alone gives the same bits as solving it with
            // the others.
            Values sa = a;
            Values sx = Column(b, n, m, l);
            ASSERT_EQ(1, GaussEliminationSolver(n, sa.data(), 1, sx.data()));
            EXPECT_TRUE(SameBits(sx, Column(gx, n, m, l)));

            Values la = a;
            Values lx = Column(b, n, m, l);
            ASSERT_EQ(1, LinrGaus(la.data(), lx.data(), n));
            EXPECT_TRUE(SmallResidual(a, lx, Column(b, n, m, l), n, 1));
            EXPECT_TRUE(Close(lx, sx, 1e-11));
        }
    }
}

// Rows and columns of a dominant matrix shuffled: the large entries lie off
// the diagonal, so complete pivoting exchanges rows and columns at most steps
// and the solution must come back in the order of the columns as passed.
TEST(LinrGaus, RandomShuffledSystemsAreSolvedInColumnOrder) {
    std::mt19937 rng(7u);
    std::uniform_real_distribution<double> value(-10.0, 10.0);
    for (int n = 1; n <= 40; ++n) {
        SCOPED_TRACE("n = " + std::to_string(n));
        const std::size_t N = static_cast<std::size_t>(n);
        const Values d = DominantMatrix(n, rng);
        std::vector<std::size_t> rows(N);
        std::vector<std::size_t> cols(N);
        std::iota(rows.begin(), rows.end(), std::size_t{0});
        std::iota(cols.begin(), cols.end(), std::size_t{0});
        std::shuffle(rows.begin(), rows.end(), rng);
        std::shuffle(cols.begin(), cols.end(), rng);
        Values a(N * N);
        for (std::size_t r = 0; r < N; ++r) {
            for (std::size_t c = 0; c < N; ++c) {
                a[r * N + c] = d[rows[r] * N + cols[c]];
            }
        }
        Values want(N);
        for (double& v : want) {
            v = value(rng);
        }
        const Values b = Product(a, want, n, 1);

        Values la = a;
        Values x = b;
        ASSERT_EQ(1, LinrGaus(la.data(), x.data(), n));
        EXPECT_TRUE(SmallResidual(a, x, b, n, 1));
        EXPECT_TRUE(Close(x, want, 1e-11));
    }
}

// ---------------------------------------------------------------------------
// Allocation failure

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

#if defined(__linux__)
// Limits the address space to what the process maps now plus 64 MiB, so that
// a request of a gigabyte fails.
void CapAddressSpace() {
    std::ifstream statm("/proc/self/statm");
    unsigned long pages = 0;
    statm >> pages;
    const rlim_t mapped = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
    const rlimit limit = {mapped + (rlim_t{64} << 20), mapped + (rlim_t{64} << 20)};
    if (pages == 0 || setrlimit(RLIMIT_AS, &limit) != 0) {
        std::_Exit(4);
    }
}

// Exit codes: 0 for CMemoryException, 2 for a return, 3 for another
// exception. The arrays hold one element: reading a for the order 2^28 would
// crash instead.
void SolveBeyondAddressSpace() {
    CapAddressSpace();
    double a[1] = {1.0};
    double b[1] = {1.0};
    int code = 2;
    try {
        static_cast<void>(LinrGaus(a, b, 1 << 28));
    } catch (CMemoryException* e) {
        e->Delete();
        code = 0;
    } catch (...) {
        code = 3;
    }
    std::_Exit(code);
}
#endif

TEST(LinrGausDeathTest, FailedAllocationRaisesMemoryException) {
#if defined(__linux__)
    if (kAddressSanitizer) {
        GTEST_SKIP() << "the address sanitizer aborts on a failed allocation instead of throwing";
    }
    if (korvel::testing::UnderValgrind()) {
        GTEST_SKIP() << "valgrind cannot run within a capped address space";
    }
    EXPECT_EXIT(SolveBeyondAddressSpace(), ::testing::ExitedWithCode(0), "");
#else
    GTEST_SKIP() << "the address space is capped through Linux interfaces";
#endif
}

} // namespace
