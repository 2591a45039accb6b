// Unit tests of the numbered dense, tridiagonal and least-squares solvers.
//
// Crafted systems with literal answers pin the index conventions, the row
// exchanges, the summation order of the back substitutions and products
// (1e16 + 1 sums), and each threshold beside its neighbour. Outputs and
// untouched slots hold sentinels, compared bit for bit. Seeded random
// systems are held to properties computed in long double from saved copies
// of the inputs: the residual A x - b of the eliminations and the sweep, and
// the normal equations A^T (A x - b) = 0 of least squares.
#include <korvel/routines/dense_solvers.h>

#include "case_name.h"
#include "golden_inputs.h"

#include <gtest/gtest.h>

#include "interface/pins.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <ostream>
#include <random>
#include <utility>
#include <vector>

namespace {

PIN(int (*)(double**, int, double*), &GaussSolvePivot);
PIN(int (*)(double**, int, double (*)[4]), &GaussSolve4);
PIN(void (*)(const double*, double*, const double*, int, double (*)[4], double (*)[4]),
    &TridiagSolve4);
PIN(int (*)(double**, int, int, double**, int, double**), &LeastSquaresQR);
PIN(void (*)(double**, int, int, const double (*)[4], double (*)[4]), &LeastSquaresQR4);
PIN(void (*)(double**, int, int, double**), &DenseMtxTranspose);
PIN(void (*)(double**, int, int, double**, int, double**), &DenseMtxMul);

using L = long double;

// Values no routine computes here, to show which slots were written.
constexpr double kSentinel = -777.25;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

std::uint64_t Bits(double d) {
    std::uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

// A row-pointer matrix owned by the test: each row its own array.
class Rows {
public:
    Rows(int rows, int cols, double fill = 0.0)
        : data_(static_cast<std::size_t>(rows),
                std::vector<double>(static_cast<std::size_t>(cols), fill)) {
        Point();
    }
    Rows(std::initializer_list<std::initializer_list<double>> init) {
        for (const auto& row : init) {
            data_.emplace_back(row);
        }
        Point();
    }
    Rows(const Rows& other) : data_(other.data_) { Point(); }
    Rows& operator=(const Rows& other) {
        data_ = other.data_;
        ptr_.clear();
        Point();
        return *this;
    }

    double** p() { return ptr_.data(); }
    double& operator()(int i, int j) {
        return data_[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
    }
    double operator()(int i, int j) const {
        return data_[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
    }
    int rows() const { return static_cast<int>(data_.size()); }
    int cols() const { return data_.empty() ? 0 : static_cast<int>(data_[0].size()); }
    bool SameBits(const Rows& other) const {
        if (rows() != other.rows() || cols() != other.cols()) {
            return false;
        }
        for (int i = 0; i < rows(); ++i) {
            for (int j = 0; j < cols(); ++j) {
                if (Bits((*this)(i, j)) != Bits(other(i, j))) {
                    return false;
                }
            }
        }
        return true;
    }

private:
    void Point() {
        for (auto& row : data_) {
            ptr_.push_back(row.data());
        }
    }
    std::vector<std::vector<double>> data_;
    std::vector<double*> ptr_;
};

using Block = std::vector<std::array<double, 4>>;

Block MakeBlock(std::size_t rows, double fill) {
    std::array<double, 4> r;
    r.fill(fill);
    return Block(rows, r);
}

bool SameBits(const Block& a, const Block& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (int c = 0; c < 4; ++c) {
            if (Bits(a[i][c]) != Bits(b[i][c])) {
                return false;
            }
        }
    }
    return true;
}

double (*Ptr(Block& b))[4] {
    return reinterpret_cast<double(*)[4]>(b.data());
}

// Order n, entries in [-1, 1), each diagonal entry beyond its row's other
// magnitudes by at least 0.5 with an alternating sign: well conditioned.
Rows DominantMatrix(std::mt19937& rng, int n) {
    Rows a(n, n);
    for (int i = 0; i < n; ++i) {
        double sum = 0.0;
        for (int j = 0; j < n; ++j) {
            a(i, j) = golden::Draw(rng, -1, 1);
            sum += j == i ? 0.0 : std::fabs(a(i, j));
        }
        const double d = sum + 0.5 + std::fabs(a(i, i));
        a(i, i) = i % 2 == 0 ? d : -d;
    }
    return a;
}

// ---------------------------------------------------------------- GaussSolvePivot

TEST(GaussSolvePivot, ExchangesTheRowsOfTheTwoByTwo) {
    Rows a{{0, 1}, {1, 0}};
    double b[2] = {2, 3};
    ASSERT_EQ(1, GaussSolvePivot(a.p(), 1, b));
    EXPECT_EQ(3.0, b[0]);
    EXPECT_EQ(2.0, b[1]);
    // The rows were exchanged in a too: row 0 now holds the pivot 1.
    EXPECT_EQ(1.0, a(0, 0));
}

TEST(GaussSolvePivot, ExchangesOnlyFromThePivotColumnOnAndLeavesTheLowerPart) {
    // Column 0 pivots on row 0 (4 is largest); column 1 then pivots on row 2
    // (3 after elimination beats 1). The exchange covers columns 1 and 2, so
    // column 0's leftovers 1 and 2 stay in their rows, and column 1's
    // leftover below the diagonal is not cleared. x = (1, 1, 1).
    Rows a{{4, 0, 0}, {1, 1, 0}, {2, 3, 1}};
    double b[3] = {4, 2, 6};
    ASSERT_EQ(1, GaussSolvePivot(a.p(), 2, b));
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(1.0, b[i], 1e-15) << i;
    }
    EXPECT_EQ(4.0, a(0, 0));
    EXPECT_EQ(1.0, a(1, 0));
    EXPECT_EQ(2.0, a(2, 0));
    EXPECT_EQ(3.0, a(1, 1));
    EXPECT_EQ(1.0, a(1, 2));
    EXPECT_EQ(1.0, a(2, 1));
    EXPECT_EQ(-1.0 / 3.0, a(2, 2));
}

TEST(GaussSolvePivot, AmongEqualMagnitudesTheFirstRowIsThePivot) {
    // |1| and |-1| tie in column 0: no exchange. x = (1, 1).
    Rows a{{1, 1}, {-1, 1}};
    double b[2] = {2, 0};
    ASSERT_EQ(1, GaussSolvePivot(a.p(), 1, b));
    EXPECT_EQ(1.0, a(0, 0));
    EXPECT_EQ(-1.0, a(1, 0));
    EXPECT_EQ(1.0, b[0]);
    EXPECT_EQ(1.0, b[1]);
}

TEST(GaussSolvePivot, BackSubstitutionSubtractsOneSumAddedInIncreasingColumns) {
    // Row 0 of an upper triangle: x0 = b0 - (x1 + x2 + x3). (1) With x =
    // (., 1, 1, 0) and b0 = 1e16: 1e16 - 2, where subtracting term by term
    // would stay at 1e16. (2) With x1 = 1e16, x2 = x3 = 1: the sum in
    // increasing j stays at 1e16, in decreasing j it would reach 1e16 + 2.
    {
        Rows a{{1, 1, 1, 1}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        double b[4] = {1e16, 1, 1, 0};
        ASSERT_EQ(1, GaussSolvePivot(a.p(), 3, b));
        EXPECT_EQ(9999999999999998.0, b[0]);
    }
    {
        Rows a{{1, 1, 1, 1}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        double b[4] = {0, 1e16, 1, 1};
        ASSERT_EQ(1, GaussSolvePivot(a.p(), 3, b));
        EXPECT_EQ(-1e16, b[0]);
    }
}

struct PivotCase {
    const char* name;
    double a00, a01, a10, a11;
    int expected;
};

void PrintTo(const PivotCase& c, std::ostream* os) {
    *os << c.name;
}

// The pivots of a diagonal 2x2 system, b = the diagonal: inside the loop a
// maximum below 1e-5 fails (strict), the last pivot at 1e-5 or less
// (inclusive).
const PivotCase kPivotCases[] = {
    {"InnerPivotAtToleranceIsUsed", 1e-5, 0, 0, 1, 1},
    {"NegativeInnerPivotAtToleranceIsUsed", -1e-5, 0, 0, 1, 1},
    {"InnerPivotJustBelowToleranceFails", std::nextafter(1e-5, 0.0), 0, 0, 1, 0},
    {"LastPivotAtToleranceFails", 1, 0, 0, 1e-5, 0},
    {"NegativeLastPivotAtToleranceFails", 1, 0, 0, -1e-5, 0},
    {"LastPivotJustAboveToleranceIsUsed", 1, 0, 0, std::nextafter(1e-5, 1.0), 1},
    // Column 0 all below 1e-5 in magnitude.
    {"ColumnOfSmallValuesFails", 9e-6, 1, -9.5e-6, 2, 0},
    // A small first pivot with a usable row below is exchanged, not refused.
    {"SmallPivotWithALargerRowBelowIsExchanged", 1e-9, 1, 2, 1, 1},
    // Singular: the last pivot becomes exactly 0.
    {"SingularMatrixFailsOnTheLastPivot", 1, 2, 2, 4, 0},
};

class GaussSolvePivotThresholds : public ::testing::TestWithParam<PivotCase> {};

TEST_P(GaussSolvePivotThresholds, PivotsAgainstTheirTolerance) {
    const PivotCase& c = GetParam();
    Rows a{{c.a00, c.a01}, {c.a10, c.a11}};
    // b = a (1, 1): the solution, when there is one, is (1, 1).
    double b[2] = {c.a00 + c.a01, c.a10 + c.a11};
    ASSERT_EQ(c.expected, GaussSolvePivot(a.p(), 1, b));
    if (c.expected == 1) {
        EXPECT_NEAR(1.0, b[0], 1e-12);
        EXPECT_NEAR(1.0, b[1], 1e-12);
    }
}

INSTANTIATE_TEST_SUITE_P(GaussSolvePivot, GaussSolvePivotThresholds,
                         ::testing::ValuesIn(kPivotCases), CaseName<PivotCase>);

TEST(GaussSolvePivot, OneEquationUsesTheLastPivotsInclusiveTest) {
    Rows a{{1e-5}};
    double b[1] = {2};
    EXPECT_EQ(0, GaussSolvePivot(a.p(), 0, b));
    Rows a2{{-4}};
    double b2[1] = {2};
    ASSERT_EQ(1, GaussSolvePivot(a2.p(), 0, b2));
    EXPECT_EQ(-0.5, b2[0]);
}

TEST(GaussSolvePivot, NoEquationsReturnsZeroTouchingNothing) {
    Rows a{{kSentinel}};
    double b[1] = {kSentinel};
    EXPECT_EQ(0, GaussSolvePivot(a.p(), -1, b));
    EXPECT_EQ(kSentinel, a(0, 0));
    EXPECT_EQ(kSentinel, b[0]);
}

// Rows of a dominant matrix shuffled, so that the pivot search exchanges.
TEST(GaussSolvePivot, RandomSystemsOfOrderOneToFortyLeaveASmallResidual) {
    const unsigned seed = 5051u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    int exchanged = 0;
    for (int n = 1; n <= 40; ++n) {
        for (int rep = 0; rep < 3; ++rep) {
            const Rows dominant = DominantMatrix(rng, n);
            std::vector<int> order(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) {
                order[static_cast<std::size_t>(i)] = i;
            }
            std::shuffle(order.begin(), order.end(), rng);
            Rows a(n, n);
            std::vector<double> b(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) {
                for (int j = 0; j < n; ++j) {
                    a(i, j) = dominant(order[static_cast<std::size_t>(i)], j);
                }
                b[static_cast<std::size_t>(i)] = golden::Draw(rng, -10, 10);
                exchanged += order[static_cast<std::size_t>(i)] != i;
            }
            const Rows a0(a);
            const std::vector<double> b0(b);
            ASSERT_EQ(1, GaussSolvePivot(a.p(), n - 1, b.data())) << "n " << n;
            for (int i = 0; i < n; ++i) {
                L r = -L(b0[static_cast<std::size_t>(i)]),
                  scale = std::fabs(b0[static_cast<std::size_t>(i)]);
                for (int j = 0; j < n; ++j) {
                    const L t = L(a0(i, j)) * b[static_cast<std::size_t>(j)];
                    r += t;
                    scale += std::fabs(t);
                }
                ASSERT_LE(std::fabs(r), 1e-13 * n * scale) << "n " << n << " row " << i;
            }
        }
    }
    EXPECT_GT(exchanged, 100);
}

// ---------------------------------------------------------------- GaussSolve4

TEST(GaussSolve4, OneEquationDividesTheFourValues) {
    Rows a{{4}};
    Block b{{1, 2, -8, 0.5}};
    ASSERT_EQ(1, GaussSolve4(a.p(), 0, Ptr(b)));
    EXPECT_EQ(0.25, b[0][0]);
    EXPECT_EQ(0.5, b[0][1]);
    EXPECT_EQ(-2.0, b[0][2]);
    EXPECT_EQ(0.125, b[0][3]);
}

TEST(GaussSolve4, EliminatesWithoutExchangingRows) {
    // A pivot of 1e-20 with a larger entry below is used as it is: f = 1e20
    // swamps row 1, so x = (0, 1) rather than the true (1, 1). A pivoting
    // solver, or one refusing small pivots, would give something else.
    Rows a{{1e-20, 1}, {1, 1}};
    Block b{{1, 1, 0, 2}, {2, 2, 0, 4}};
    ASSERT_EQ(1, GaussSolve4(a.p(), 1, Ptr(b)));
    for (int c : {0, 1}) {
        EXPECT_EQ(0.0, b[0][c]) << c;
        EXPECT_EQ(1.0, b[1][c]) << c;
    }
    EXPECT_EQ(0.0, b[0][2]);
    EXPECT_EQ(0.0, b[1][2]);
    EXPECT_EQ(0.0, b[0][3]);
    EXPECT_EQ(2.0, b[1][3]);
}

TEST(GaussSolve4, BackSubstitutionSubtractsOneSumAddedInIncreasingColumns) {
    // As for GaussSolvePivot, column by column: 1e16 - 2 in columns 0 and 2,
    // -1e16 (not -1e16 - 2) in columns 1 and 3.
    Rows a{{1, 1, 1, 1}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    Block b{{1e16, 0, 1e16, 0}, {1, 1e16, 1, 1e16}, {1, 1, 1, 1}, {0, 1, 0, 1}};
    ASSERT_EQ(1, GaussSolve4(a.p(), 3, Ptr(b)));
    EXPECT_EQ(9999999999999998.0, b[0][0]);
    EXPECT_EQ(-1e16, b[0][1]);
    EXPECT_EQ(9999999999999998.0, b[0][2]);
    EXPECT_EQ(-1e16, b[0][3]);
}

struct Gauss4FailCase {
    const char* name;
    std::vector<std::vector<double>> a;
    std::vector<double> b; // the same value in all four columns
};

void PrintTo(const Gauss4FailCase& c, std::ostream* os) {
    *os << c.name;
}

const double kInf = std::numeric_limits<double>::infinity();

// Each of these would give infinities or NaN, which the plain elimination
// would still report as a solution.
const Gauss4FailCase kGauss4FailCases[] = {
    {"ZeroFirstPivot", {{0, 1}, {1, 0}}, {2, 3}},
    {"PivotBecomesZeroInElimination", {{1, 2}, {2, 4}}, {1, 1}},
    {"ZeroSingleEquation", {{0}}, {1}},
    {"NegativeZeroSingleEquation", {{-0.0}}, {1}},
    {"ZeroLastPivotWithZeroRightHandSide", {{1, 0}, {0, 0}}, {0, 0}},
    {"QuotientOverflows", {{1e-300}}, {1e300}},
    {"NaNRightHandSide", {{1, 0}, {0, 1}}, {1, kNaN}},
    {"InfiniteEntry", {{1, kInf}, {0, 1}}, {1, 1}},
};

class GaussSolve4Failures : public ::testing::TestWithParam<Gauss4FailCase> {};

TEST_P(GaussSolve4Failures, ReturnZeroForAZeroPivotOrANonFiniteSolution) {
    const Gauss4FailCase& c = GetParam();
    const int n = static_cast<int>(c.a.size());
    Rows a(n, n);
    Block b = MakeBlock(static_cast<std::size_t>(n), 0.0);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            a(i, j) = c.a[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
        }
        b[static_cast<std::size_t>(i)].fill(c.b[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(0, GaussSolve4(a.p(), n - 1, Ptr(b)));
}

INSTANTIATE_TEST_SUITE_P(GaussSolve4, GaussSolve4Failures, ::testing::ValuesIn(kGauss4FailCases),
                         CaseName<Gauss4FailCase>);

TEST(GaussSolve4, NoEquationsReturnsZeroTouchingNothing) {
    Rows a{{kSentinel}};
    Block b = MakeBlock(1, kSentinel);
    EXPECT_EQ(0, GaussSolve4(a.p(), -1, Ptr(b)));
    EXPECT_EQ(kSentinel, a(0, 0));
    EXPECT_TRUE(SameBits(MakeBlock(1, kSentinel), b));
}

TEST(GaussSolve4, RandomSystemsOfOrderOneToFortyLeaveASmallResidual) {
    const unsigned seed = 6061u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    for (int n = 1; n <= 40; ++n) {
        for (int rep = 0; rep < 3; ++rep) {
            Rows a = DominantMatrix(rng, n);
            Block b = MakeBlock(static_cast<std::size_t>(n), 0.0);
            for (auto& row : b) {
                for (double& v : row) {
                    v = golden::Draw(rng, -10, 10);
                }
            }
            const Rows a0(a);
            const Block b0(b);
            ASSERT_EQ(1, GaussSolve4(a.p(), n - 1, Ptr(b))) << "n " << n;
            for (int i = 0; i < n; ++i) {
                for (int c = 0; c < 4; ++c) {
                    L r = -L(b0[static_cast<std::size_t>(i)][c]);
                    L scale = std::fabs(b0[static_cast<std::size_t>(i)][c]);
                    for (int j = 0; j < n; ++j) {
                        const L t = L(a0(i, j)) * b[static_cast<std::size_t>(j)][c];
                        r += t;
                        scale += std::fabs(t);
                    }
                    ASSERT_LE(std::fabs(r), 1e-13 * n * scale)
                        << "n " << n << " row " << i << " column " << c;
                }
            }
        }
    }
}

// ---------------------------------------------------------------- TridiagSolve4

// One-based tridiagonal arrays of order n: index 0 (and sub[1], which no
// row reads) hold NaN, so that reading one would spoil the solution; x[0]
// and x[1] hold sentinels.
struct Tridiag {
    explicit Tridiag(int n)
        : n(n), sub(static_cast<std::size_t>(n + 1), kNaN),
          diag(static_cast<std::size_t>(n + 1), kNaN), super(static_cast<std::size_t>(n + 1), kNaN),
          rhs(MakeBlock(static_cast<std::size_t>(n + 1), kNaN)),
          x(MakeBlock(static_cast<std::size_t>(n + 2), kNaN)) {
        x[0].fill(kSentinel);
        x[1] = {kSentinel, -kSentinel, 0.5, kNaN};
    }
    void Solve() { TridiagSolve4(sub.data(), diag.data(), super.data(), n, Ptr(rhs), Ptr(x)); }
    int n;
    std::vector<double> sub, diag, super;
    Block rhs, x;
};

void ExpectIndexZeroAndXOneUntouched(const Tridiag& t) {
    EXPECT_EQ(Bits(kNaN), Bits(t.diag[0]));
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(Bits(kNaN), Bits(t.rhs[0][c])) << c;
        EXPECT_EQ(kSentinel, t.x[0][c]) << c;
    }
    EXPECT_EQ(kSentinel, t.x[1][0]);
    EXPECT_EQ(-kSentinel, t.x[1][1]);
    EXPECT_EQ(0.5, t.x[1][2]);
    EXPECT_EQ(Bits(kNaN), Bits(t.x[1][3]));
}

TEST(TridiagSolve4, OrderOneChangesNothing) {
    Tridiag t(1);
    t.diag[1] = 2;
    t.super[1] = 3;
    t.rhs[1] = {1, 2, 3, 4};
    t.x[2] = {5, 6, 7, 8};
    const Tridiag before = t;
    t.Solve();
    EXPECT_EQ(2.0, t.diag[1]);
    EXPECT_TRUE(SameBits(before.rhs, t.rhs));
    EXPECT_TRUE(SameBits(before.x, t.x));
}

TEST(TridiagSolve4, SolvesRowsTwoToNAndReadsTheRowAfterTheLast) {
    // diag = 2 and sub = super = 1 in rows 2 and 3; row 1 is x1 = 0 (diag 1,
    // super 0, rhs 0); rhs = 3 in rows 2 and 3. The forward sweep makes
    // diag = (2, 1.5) and rhs = (3, 1.5); x[4] is read as known, a different
    // value per column: x3 = (1.5 - x4) / 1.5, x2 = (3 - x3) / 2.
    Tridiag t(3);
    t.diag[1] = 1;
    t.super[1] = 0;
    t.rhs[1] = {0, 0, 0, 0};
    for (int i = 2; i <= 3; ++i) {
        t.sub[static_cast<std::size_t>(i)] = 1;
        t.diag[static_cast<std::size_t>(i)] = 2;
        t.super[static_cast<std::size_t>(i)] = 1;
        t.rhs[static_cast<std::size_t>(i)] = {3, 3, 3, 3};
    }
    t.x[2].fill(kSentinel);
    t.x[3].fill(kSentinel);
    t.x[4] = {0, 1.5, -1.5, 3};
    t.Solve();
    const double x2[4] = {1, 1.5, 0.5, 2}, x3[4] = {1, 0, 2, -1};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(x2[c], t.x[2][c]) << c;
        EXPECT_EQ(x3[c], t.x[3][c]) << c;
        EXPECT_EQ(3.0, t.rhs[2][c]) << c;
        EXPECT_EQ(1.5, t.rhs[3][c]) << c;
    }
    EXPECT_EQ(2.0, t.diag[2]);
    EXPECT_EQ(1.5, t.diag[3]);
    EXPECT_EQ(1.0, t.diag[1]);
    EXPECT_EQ(0.0, t.x[4][0]);
    ExpectIndexZeroAndXOneUntouched(t);
}

TEST(TridiagSolve4, ForwardPivotAtToleranceIsUsedAndBelowItIsSkipped) {
    // n = 2, diag[1] = sub[2] = p, super[1] = 1, diag[2] = 3, rhs = 1 and 5.
    // With p = 1e-12 (inclusive) row 2 is eliminated by f = 1: diag[2] = 2,
    // rhs[2] = 4, x2 = 2. Just below, row 2 stays: x2 = 5 / 3.
    for (const double p : {1e-12, std::nextafter(1e-12, 0.0)}) {
        Tridiag t(2);
        t.diag[1] = p;
        t.super[1] = 1;
        t.rhs[1].fill(1);
        t.sub[2] = p;
        t.diag[2] = 3;
        t.super[2] = 0;
        t.rhs[2].fill(5);
        t.x[3].fill(0);
        t.Solve();
        const bool used = p == 1e-12;
        EXPECT_EQ(used ? 2.0 : 3.0, t.diag[2]) << p;
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(used ? 2.0 : 5.0 / 3.0, t.x[2][c]) << p;
        }
        ExpectIndexZeroAndXOneUntouched(t);
    }
}

TEST(TridiagSolve4, ZeroDiagonalInTheBackSubstitutionGivesInfiniteValuesUnreported) {
    Tridiag t(2);
    t.diag[1] = 1;
    t.super[1] = 1;
    t.rhs[1].fill(0);
    t.sub[2] = 1;
    t.diag[2] = 1; // becomes 1 - 1 * 1 = 0
    t.super[2] = 0;
    t.rhs[2].fill(1);
    t.x[3].fill(0);
    t.Solve();
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(kInf, t.x[2][c]) << c;
    }
}

TEST(TridiagSolve4, RandomSystemsSatisfyRowsTwoToN) {
    // Row 1 enters as diag[1] x1 + super[1] x2 = rhs[1] (its sub never
    // read): with x1 from that row, every row 2..n holds for the computed x
    // and the caller's x[n + 1].
    const unsigned seed = 7071u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    for (int n = 2; n <= 40; ++n) {
        Tridiag t(n);
        for (int i = 1; i <= n; ++i) {
            const std::size_t s = static_cast<std::size_t>(i);
            if (i >= 2) {
                t.sub[s] = golden::Draw(rng, -1, 1);
            }
            t.super[s] = golden::Draw(rng, -1, 1);
            t.diag[s] = golden::Draw(rng, 2.5, 4) * (i % 3 == 0 ? -1 : 1);
            for (double& v : t.rhs[s]) {
                v = golden::Draw(rng, -10, 10);
            }
        }
        for (double& v : t.x[static_cast<std::size_t>(n + 1)]) {
            v = golden::Draw(rng, -10, 10);
        }
        const Tridiag t0 = t;
        t.Solve();
        ExpectIndexZeroAndXOneUntouched(t);
        EXPECT_TRUE(SameBits(Block{t0.x[static_cast<std::size_t>(n + 1)]},
                             Block{t.x[static_cast<std::size_t>(n + 1)]}));
        for (int c = 0; c < 4; ++c) {
            const L x1 = (L(t0.rhs[1][c]) - L(t0.super[1]) * t.x[2][c]) / t0.diag[1];
            for (int i = 2; i <= n; ++i) {
                const std::size_t s = static_cast<std::size_t>(i);
                const L prev = i == 2 ? x1 : L(t.x[s - 1][c]);
                const L terms[3] = {L(t0.sub[s]) * prev, L(t0.diag[s]) * t.x[s][c],
                                    L(t0.super[s]) * t.x[s + 1][c]};
                const L r = terms[0] + terms[1] + terms[2] - t0.rhs[s][c];
                const L scale = std::fabs(terms[0]) + std::fabs(terms[1]) + std::fabs(terms[2]) +
                                std::fabs(t0.rhs[s][c]);
                ASSERT_LE(std::fabs(r), 1e-14 * scale)
                    << "n " << n << " row " << i << " column " << c;
            }
        }
    }
}

// ---------------------------------------------------------------- least squares

// A^T (A x - b) for one column of x and b, in long double from the saved
// A, with the scale sum |A_rj| (sum |A_rc x_c| + |b_r|) it is measured by.
struct NormalResidual {
    std::vector<L> g, scale;
};

NormalResidual Normal(const Rows& a0, const std::vector<double>& x, const std::vector<double>& b) {
    const int m = a0.rows(), n = a0.cols();
    std::vector<L> r(static_cast<std::size_t>(m)), rs(static_cast<std::size_t>(m));
    for (int i = 0; i < m; ++i) {
        L s = -L(b[static_cast<std::size_t>(i)]), sc = std::fabs(b[static_cast<std::size_t>(i)]);
        for (int j = 0; j < n; ++j) {
            const L t = L(a0(i, j)) * x[static_cast<std::size_t>(j)];
            s += t;
            sc += std::fabs(t);
        }
        r[static_cast<std::size_t>(i)] = s;
        rs[static_cast<std::size_t>(i)] = sc;
    }
    NormalResidual out;
    for (int j = 0; j < n; ++j) {
        L g = 0, sc = 0;
        for (int i = 0; i < m; ++i) {
            g += L(a0(i, j)) * r[static_cast<std::size_t>(i)];
            sc += std::fabs(L(a0(i, j))) * rs[static_cast<std::size_t>(i)];
        }
        out.g.push_back(g);
        out.scale.push_back(sc);
    }
    return out;
}

std::vector<double> Column(const Rows& m, int c) {
    std::vector<double> v;
    for (int i = 0; i < m.rows(); ++i) {
        v.push_back(m(i, c));
    }
    return v;
}

// Columns given one by one; b is one column.
Rows FromColumns(std::initializer_list<std::vector<double>> cols) {
    const int n = static_cast<int>(cols.size());
    const int m = static_cast<int>(cols.begin()->size());
    Rows a(m, n);
    int j = 0;
    for (const auto& col : cols) {
        for (int i = 0; i < m; ++i) {
            a(i, j) = col[static_cast<std::size_t>(i)];
        }
        ++j;
    }
    return a;
}

Rows ColumnOf(const std::vector<double>& v) {
    Rows b(static_cast<int>(v.size()), 1);
    for (std::size_t i = 0; i < v.size(); ++i) {
        b(static_cast<int>(i), 0) = v[i];
    }
    return b;
}

TEST(LeastSquaresQR, ThreePointsOnALineGiveTheLine) {
    Rows a = FromColumns({{1, 1, 1}, {0, 1, 2}});
    Rows b = ColumnOf({1, 3, 5});
    const Rows b0(b);
    Rows x(2, 1, kSentinel);
    ASSERT_EQ(1, LeastSquaresQR(a.p(), 3, 2, b.p(), 1, x.p()));
    EXPECT_NEAR(1.0, x(0, 0), 1e-14);
    EXPECT_NEAR(2.0, x(1, 0), 1e-14);
    EXPECT_TRUE(b0.SameBits(b));
    // a now holds Q: column 0 is (1, 1, 1) / sqrt 3.
    for (int r = 0; r < 3; ++r) {
        EXPECT_NEAR(1 / std::sqrt(3.0L), a(r, 0), 1e-15) << r;
    }
}

TEST(LeastSquaresQR, FewerRowsThanColumnsReturnsZeroTouchingNothing) {
    Rows a{{1, 2, 3}, {4, 5, 6}};
    Rows b{{1}, {2}};
    Rows x(3, 1, kSentinel);
    const Rows a0(a), b0(b), x0(x);
    EXPECT_EQ(0, LeastSquaresQR(a.p(), 2, 3, b.p(), 1, x.p()));
    EXPECT_TRUE(a0.SameBits(a));
    EXPECT_TRUE(b0.SameBits(b));
    EXPECT_TRUE(x0.SameBits(x));
}

TEST(LeastSquaresQR, NoUnknownsOrNegativeColumnCountReturnsZeroTouchingNothing) {
    Rows a{{1}, {2}};
    Rows b{{1}, {2}};
    Rows x(1, 1, kSentinel);
    const Rows a0(a), x0(x);
    EXPECT_EQ(0, LeastSquaresQR(a.p(), 2, 0, b.p(), 1, x.p()));
    EXPECT_EQ(0, LeastSquaresQR(a.p(), 2, 1, b.p(), -1, x.p()));
    EXPECT_TRUE(a0.SameBits(a));
    EXPECT_TRUE(x0.SameBits(x));
}

TEST(LeastSquaresQR, ScratchTooLargeToAllocateReturnsZeroTouchingNothing) {
    // n x n doubles for n = INT_MAX exceed what any allocator can serve: no
    // exception, 0, and the (small) arrays passed are never reached.
    Rows a(1, 1, kSentinel), b(1, 1, kSentinel), x(1, 1, kSentinel);
    EXPECT_EQ(0, LeastSquaresQR(a.p(), INT_MAX, INT_MAX, b.p(), 1, x.p()));
    EXPECT_EQ(kSentinel, a(0, 0));
    EXPECT_EQ(kSentinel, x(0, 0));
}

struct DiagonalCase {
    const char* name;
    double d0, d1;
    double x0, x1;
    double q0, q1; // the diagonal of Q left in a
};

void PrintTo(const DiagonalCase& c, std::ostream* os) {
    *os << c.name;
}

// a = diag(d0, d1), b = (d0, d1): R = a, and each unknown is 1 unless its
// diagonal is at most 1e-5 (rows before the last) or 1e-4 (the last row),
// both inclusive. A column left out by the same test has a zero column of
// Q; the others are the sign of their diagonal.
const DiagonalCase kDiagonalCases[] = {
    {"FirstRowAtToleranceGivesZero", 1e-5, 1, 0, 1, 0, 1},
    {"FirstRowJustAboveToleranceIsSolved", std::nextafter(1e-5, 1.0), 1, 1, 1, 1, 1},
    {"FirstRowBetweenTheTolerancesIsSolved", 5e-5, 1, 1, 1, 1, 1},
    {"LastRowAtToleranceGivesZero", 1, 1e-4, 1, 0, 1, 0},
    {"LastRowBetweenTheTolerancesGivesZero", 1, 5e-5, 1, 0, 1, 0},
    {"LastRowJustAboveToleranceIsSolved", 1, std::nextafter(1e-4, 1.0), 1, 1, 1, 1},
    {"NegativeColumnsAreMeasuredByTheirNorms", -1e-5, -std::nextafter(1e-4, 1.0), 0, 1, 0, -1},
};

class LeastSquaresQRThresholds : public ::testing::TestWithParam<DiagonalCase> {};

TEST_P(LeastSquaresQRThresholds, SmallDiagonalsGiveZeroUnknowns) {
    const DiagonalCase& c = GetParam();
    Rows a{{c.d0, 0}, {0, c.d1}};
    Rows b{{c.d0}, {c.d1}};
    Rows x(2, 1, kSentinel);
    ASSERT_EQ(1, LeastSquaresQR(a.p(), 2, 2, b.p(), 1, x.p()));
    EXPECT_EQ(c.x0, x(0, 0));
    EXPECT_EQ(c.x1, x(1, 0));
    EXPECT_EQ(c.q0, a(0, 0));
    EXPECT_EQ(c.q1, a(1, 1));
    EXPECT_EQ(0.0, a(0, 1));
    EXPECT_EQ(0.0, a(1, 0));
}

INSTANTIATE_TEST_SUITE_P(LeastSquaresQR, LeastSquaresQRThresholds,
                         ::testing::ValuesIn(kDiagonalCases), CaseName<DiagonalCase>);

struct DependentCase {
    const char* name;
    Rows a;
    std::vector<double> b;
    std::vector<double> x; // the expected solution
    int dependent;         // the unknown that must be exactly 0
};

void PrintTo(const DependentCase& c, std::ostream* os) {
    *os << c.name;
}

// Each of these turns into NaN (or a wrong fit) when the dependent column is
// divided by its zero or noise remainder; b = 1 + 2 t on t = 0, 1, 2, 3.
const std::vector<double> kOnes{1, 1, 1, 1}, kT{0, 1, 2, 3}, kZero{0, 0, 0, 0}, kLine{1, 3, 5, 7};

std::vector<DependentCase> DependentCases() {
    std::vector<DependentCase> v;
    v.push_back({"TwoEqualColumns", FromColumns({kOnes, kOnes, kT}), kLine, {1, 0, 2}, 1});
    // Here the repeated column's remainder need not be exactly zero.
    v.push_back({"EqualColumnsWithANoiseRemainder",
                 FromColumns({{0.1, 0.7, 0.3, 0.9}, {0.1, 0.7, 0.3, 0.9}, kOnes}),
                 {0.2, 1.4, 0.6, 1.8},
                 {2, 0, 0},
                 1});
    // Column 2 is 2 + 3t; b = 0.5 + 2t + 0.5 (1, -1, 1, -1) exactly.
    v.push_back({"DependentCombination",
                 FromColumns({kOnes, kT, {2, 5, 8, 11}, {1, -1, 1, -1}}),
                 {1, 2, 5, 6},
                 {0.5, 2, 0, 0.5},
                 2});
    v.push_back({"ZeroFirstColumn", FromColumns({kZero, kOnes, kT}), kLine, {0, 1, 2}, 0});
    v.push_back({"ZeroMiddleColumn", FromColumns({kOnes, kZero, kT}), kLine, {1, 0, 2}, 1});
    v.push_back({"ZeroLastColumn", FromColumns({kOnes, kT, kZero}), kLine, {1, 2, 0}, 2});
    // A column of norm 1e-6 has its unknown 0, and the later column is not
    // projected against it: x1 fits b on (1, 1) alone, 0.5. Projected, it
    // would fit only b's second element and give 0. Column 0's own normal
    // equation is not met: its unknown is held at 0.
    v.push_back({"TinyColumnIsLeftOut", FromColumns({{1e-6, 0}, {1, 1}}), {1, 0}, {0, 0.5}, 0});
    // The same at a norm of exactly 1e-5: the test is inclusive.
    v.push_back(
        {"ColumnAtToleranceIsLeftOut", FromColumns({{1e-5, 0}, {1, 1}}), {1, 0}, {0, 0.5}, 0});
    return v;
}

TEST(LeastSquaresQR, ColumnJustAboveToleranceIsKeptAndProjectedOut) {
    // Column 0 of norm just above 1e-5 stays a column of Q, (1, 0); column
    // 1, (1, 1), loses its share along it and leaves (0, 1). b = (1, 0):
    // x1 = 0 exactly and x0 = (1 - 1 * 0) / d, about 1e5. Left out, x
    // would be (0, 0.5).
    const double d = std::nextafter(1e-5, 1.0);
    Rows a = FromColumns({{d, 0}, {1, 1}});
    Rows b = ColumnOf({1, 0});
    Rows x(2, 1, kSentinel);
    ASSERT_EQ(1, LeastSquaresQR(a.p(), 2, 2, b.p(), 1, x.p()));
    EXPECT_EQ(0.0, x(1, 0));
    EXPECT_NEAR(1e5, x(0, 0), 1e-9);
    EXPECT_EQ(1.0, a(0, 0));
    EXPECT_EQ(0.0, a(1, 0));
    EXPECT_EQ(0.0, a(0, 1));
    EXPECT_EQ(1.0, a(1, 1));
}

class LeastSquaresQRDependentColumns : public ::testing::TestWithParam<DependentCase> {};

TEST_P(LeastSquaresQRDependentColumns, GiveTheDependentUnknownZeroAndFitTheOthers) {
    const DependentCase& c = GetParam();
    Rows a(c.a);
    const int m = a.rows(), n = a.cols();
    Rows b = ColumnOf(c.b);
    Rows x(n, 1, kSentinel);
    ASSERT_EQ(1, LeastSquaresQR(a.p(), m, n, b.p(), 1, x.p()));
    const std::vector<double> got = Column(x, 0);
    for (int j = 0; j < n; ++j) {
        ASSERT_TRUE(std::isfinite(got[static_cast<std::size_t>(j)])) << j;
        EXPECT_NEAR(c.x[static_cast<std::size_t>(j)], got[static_cast<std::size_t>(j)], 1e-13) << j;
    }
    EXPECT_EQ(0.0, got[static_cast<std::size_t>(c.dependent)]);
    const NormalResidual nr = Normal(c.a, got, c.b);
    for (int j = 0; j < n; ++j) {
        if (j == c.dependent) {
            continue;
        }
        EXPECT_LE(std::fabs(nr.g[static_cast<std::size_t>(j)]),
                  1e-14 * nr.scale[static_cast<std::size_t>(j)] + 1e-300)
            << j;
    }
}

INSTANTIATE_TEST_SUITE_P(LeastSquaresQR, LeastSquaresQRDependentColumns,
                         ::testing::ValuesIn(DependentCases()), CaseName<DependentCase>);

// m x n with a dominant top block and random rows below: well conditioned.
Rows OverDetermined(std::mt19937& rng, int m, int n) {
    const Rows top = DominantMatrix(rng, n);
    Rows a(m, n);
    for (int i = 0; i < m; ++i) {
        for (int j = 0; j < n; ++j) {
            a(i, j) = i < n ? top(i, j) : golden::Draw(rng, -2, 2);
        }
    }
    return a;
}

TEST(LeastSquaresQR, RandomOverDeterminedSystemsSatisfyTheNormalEquations) {
    const unsigned seed = 8081u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    for (int n = 1; n <= 24; ++n) {
        for (const int m : {n, n + 1, 2 * n, 2 * n + 3}) {
            const int k = 1 + (n + m) % 3;
            Rows a = OverDetermined(rng, m, n);
            Rows b(m, k);
            for (int i = 0; i < m; ++i) {
                for (int c = 0; c < k; ++c) {
                    b(i, c) = golden::Draw(rng, -10, 10);
                }
            }
            const Rows a0(a), b0(b);
            Rows x(n, k, kSentinel);
            ASSERT_EQ(1, LeastSquaresQR(a.p(), m, n, b.p(), k, x.p())) << m << "x" << n;
            EXPECT_TRUE(b0.SameBits(b));
            for (int c = 0; c < k; ++c) {
                const NormalResidual nr = Normal(a0, Column(x, c), Column(b0, c));
                for (int j = 0; j < n; ++j) {
                    ASSERT_LE(std::fabs(nr.g[static_cast<std::size_t>(j)]),
                              1e-13 * n * nr.scale[static_cast<std::size_t>(j)])
                        << m << "x" << n << " unknown " << j << " column " << c;
                }
            }
            // a holds Q: orthonormal columns.
            for (int i = 0; i < n; ++i) {
                for (int j = i; j < n; ++j) {
                    L d = 0;
                    for (int r = 0; r < m; ++r) {
                        d += L(a(r, i)) * a(r, j);
                    }
                    ASSERT_NEAR(i == j ? 1.0 : 0.0, static_cast<double>(d), 1e-13)
                        << m << "x" << n << " columns " << i << ", " << j;
                }
            }
        }
    }
}

TEST(LeastSquaresQR, RandomSystemsWithARepeatedColumnStayFinite) {
    // Column d + 1 repeats column d: its unknown is 0, and the others solve
    // the normal equations of every column (the repeated one included).
    const unsigned seed = 8082u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    for (int n = 2; n <= 10; ++n) {
        for (int d = 0; d + 1 < n; ++d) {
            const int m = 2 * n;
            Rows a = OverDetermined(rng, m, n);
            for (int i = 0; i < m; ++i) {
                a(i, d + 1) = a(i, d);
            }
            std::vector<double> bv;
            for (int i = 0; i < m; ++i) {
                bv.push_back(golden::Draw(rng, -10, 10));
            }
            Rows b = ColumnOf(bv);
            const Rows a0(a);
            Rows x(n, 1, kSentinel);
            ASSERT_EQ(1, LeastSquaresQR(a.p(), m, n, b.p(), 1, x.p()));
            const std::vector<double> got = Column(x, 0);
            EXPECT_EQ(0.0, got[static_cast<std::size_t>(d + 1)]) << n << " " << d;
            const NormalResidual nr = Normal(a0, got, bv);
            for (int j = 0; j < n; ++j) {
                ASSERT_TRUE(std::isfinite(got[static_cast<std::size_t>(j)]));
                ASSERT_LE(std::fabs(nr.g[static_cast<std::size_t>(j)]),
                          1e-12 * nr.scale[static_cast<std::size_t>(j)])
                    << n << " " << d << " unknown " << j;
            }
        }
    }
}

// ---------------------------------------------------------------- LeastSquaresQR4

TEST(LeastSquaresQR4, FitsFourColumnsOfThreePoints) {
    // Columns of b: 1 + 2t, 2 + t, t, -1 on t = 0, 1, 2.
    Rows a = FromColumns({{1, 1, 1}, {0, 1, 2}});
    const Block b{{1, 2, 0, -1}, {3, 3, 1, -1}, {5, 4, 2, -1}};
    Block x = MakeBlock(3, kSentinel);
    LeastSquaresQR4(a.p(), 3, 2, reinterpret_cast<const double(*)[4]>(b.data()), Ptr(x));
    const double want[2][4] = {{1, 2, 0, -1}, {2, 1, 1, 0}};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(want[r][c], x[static_cast<std::size_t>(r)][c], 1e-14) << r << " " << c;
        }
    }
    // Only the n solution rows are written.
    EXPECT_TRUE(SameBits(MakeBlock(1, kSentinel), Block{x[2]}));
}

TEST(LeastSquaresQR4, FewerRowsThanColumnsLeavesXAndAUntouched) {
    Rows a{{1, 2, 3}, {4, 5, 6}};
    const Rows a0(a);
    const Block b{{1, 2, 3, 4}, {5, 6, 7, 8}};
    Block x = MakeBlock(3, kSentinel);
    LeastSquaresQR4(a.p(), 2, 3, reinterpret_cast<const double(*)[4]>(b.data()), Ptr(x));
    EXPECT_TRUE(SameBits(MakeBlock(3, kSentinel), x));
    EXPECT_TRUE(a0.SameBits(a));
}

TEST(LeastSquaresQR4, RandomSystemsGiveTheFourColumnSolution) {
    // The same bits as LeastSquaresQR with k = 4, and the normal equations.
    const unsigned seed = 9091u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    for (int n = 1; n <= 12; ++n) {
        const int m = 2 * n + 1;
        const Rows a0 = OverDetermined(rng, m, n);
        Block b = MakeBlock(static_cast<std::size_t>(m), 0.0);
        Rows bRows(m, 4);
        for (int i = 0; i < m; ++i) {
            for (int c = 0; c < 4; ++c) {
                b[static_cast<std::size_t>(i)][c] = bRows(i, c) = golden::Draw(rng, -10, 10);
            }
        }
        Rows a(a0), aRows(a0);
        Block x = MakeBlock(static_cast<std::size_t>(n), kSentinel);
        Rows xRows(n, 4, kSentinel);
        LeastSquaresQR4(a.p(), m, n, reinterpret_cast<const double(*)[4]>(b.data()), Ptr(x));
        ASSERT_EQ(1, LeastSquaresQR(aRows.p(), m, n, bRows.p(), 4, xRows.p()));
        EXPECT_TRUE(aRows.SameBits(a));
        for (int c = 0; c < 4; ++c) {
            std::vector<double> xc, bc;
            for (int j = 0; j < n; ++j) {
                xc.push_back(x[static_cast<std::size_t>(j)][c]);
                EXPECT_EQ(Bits(xRows(j, c)), Bits(xc.back())) << n << " " << j << " " << c;
            }
            for (int i = 0; i < m; ++i) {
                bc.push_back(b[static_cast<std::size_t>(i)][c]);
            }
            const NormalResidual nr = Normal(a0, xc, bc);
            for (int j = 0; j < n; ++j) {
                ASSERT_LE(std::fabs(nr.g[static_cast<std::size_t>(j)]),
                          1e-13 * n * nr.scale[static_cast<std::size_t>(j)]);
            }
        }
    }
}

// ---------------------------------------------------------------- transpose and product

TEST(DenseMtxTranspose, ExchangesRowsAndColumns) {
    Rows a{{1, 2, 3}, {4, 5, 6}};
    Rows t(3, 2, kSentinel);
    DenseMtxTranspose(a.p(), 2, 3, t.p());
    const Rows want{{1, 4}, {2, 5}, {3, 6}};
    EXPECT_TRUE(want.SameBits(t));
    Rows untouched(3, 2, kSentinel);
    DenseMtxTranspose(a.p(), 0, 3, untouched.p());
    DenseMtxTranspose(a.p(), 2, 0, untouched.p());
    EXPECT_TRUE(Rows(3, 2, kSentinel).SameBits(untouched));
}

TEST(DenseMtxMul, MultipliesRowsByColumns) {
    Rows a{{1, 2, 3}, {4, 5, 6}};
    Rows b{{7, 8}, {9, 10}, {11, 12}};
    Rows c(2, 2, kSentinel);
    DenseMtxMul(a.p(), 2, 3, b.p(), 2, c.p());
    const Rows want{{58, 64}, {139, 154}};
    EXPECT_TRUE(want.SameBits(c));
}

TEST(DenseMtxMul, InnerCountZeroClearsTheProduct) {
    Rows a(2, 1, kSentinel), b(1, 3, kSentinel);
    Rows c(2, 3, kSentinel);
    DenseMtxMul(a.p(), 2, 0, b.p(), 3, c.p());
    EXPECT_TRUE(Rows(2, 3, 0.0).SameBits(c));
}

TEST(DenseMtxMul, AddsTheInnerProductsInIncreasingOrder) {
    // 1e16 + 1 + 1 from the left stays 1e16; from the right it would be
    // 1e16 + 2.
    Rows a{{1e16, 1, 1}, {1, 1, 1e16}};
    Rows b{{1}, {1}, {1}};
    Rows c(2, 1, kSentinel);
    DenseMtxMul(a.p(), 2, 3, b.p(), 1, c.p());
    EXPECT_EQ(1e16, c(0, 0));
    EXPECT_EQ(10000000000000002.0, c(1, 0));
}

// ---------------------------------------------------------------- step by step

// The eliminations and the decomposition written out as plain loops, one
// element and one operation at a time, on vectors of rows: the
// reference for the bits of the solvers' results (and of what they leave
// in a). Inputs mix magnitudes from 2^-8 to 2^8 so that any other order of
// the sums or products shows in the last bits.
using Dense = std::vector<std::vector<double>>;

double Mixed(std::mt19937& rng) {
    const int e = static_cast<int>(std::floor(golden::Draw(rng, -8, 9)));
    return std::ldexp(golden::Draw(rng, -1, 1), e);
}

Dense ToDense(const Rows& r) {
    Dense d(static_cast<std::size_t>(r.rows()));
    for (int i = 0; i < r.rows(); ++i) {
        for (int j = 0; j < r.cols(); ++j) {
            d[static_cast<std::size_t>(i)].push_back(r(i, j));
        }
    }
    return d;
}

bool SameBits(const Dense& d, const Rows& r) {
    if (static_cast<int>(d.size()) != r.rows()) {
        return false;
    }
    for (int i = 0; i < r.rows(); ++i) {
        const std::vector<double>& row = d[static_cast<std::size_t>(i)];
        if (static_cast<int>(row.size()) != r.cols()) {
            return false;
        }
        for (int j = 0; j < r.cols(); ++j) {
            if (Bits(row[static_cast<std::size_t>(j)]) != Bits(r(i, j))) {
                return false;
            }
        }
    }
    return true;
}

int StepByStepPivot(Dense& a, int last, std::vector<double>& b) {
    const auto u = [](int i) { return static_cast<std::size_t>(i); };
    for (int k = 0; k < last; ++k) {
        double most = 0.0;
        int p = k;
        for (int i = k; i <= last; ++i) {
            if (std::fabs(a[u(i)][u(k)]) > most) {
                most = std::fabs(a[u(i)][u(k)]);
                p = i;
            }
        }
        if (most < 1e-5) {
            return 0;
        }
        if (p != k) {
            for (int j = k; j <= last; ++j) {
                std::swap(a[u(k)][u(j)], a[u(p)][u(j)]);
            }
            std::swap(b[u(k)], b[u(p)]);
        }
        for (int i = k + 1; i <= last; ++i) {
            const double f = a[u(i)][u(k)] / a[u(k)][u(k)];
            for (int j = k + 1; j <= last; ++j) {
                a[u(i)][u(j)] -= f * a[u(k)][u(j)];
            }
            b[u(i)] -= f * b[u(k)];
        }
    }
    if (std::fabs(a[u(last)][u(last)]) <= 1e-5) {
        return 0;
    }
    b[u(last)] /= a[u(last)][u(last)];
    for (int i = last - 1; i >= 0; --i) {
        double s = 0.0;
        for (int j = i + 1; j <= last; ++j) {
            s += a[u(i)][u(j)] * b[u(j)];
        }
        b[u(i)] = (b[u(i)] - s) / a[u(i)][u(i)];
    }
    return 1;
}

// Without pivoting and without any test, as a plain elimination reports
// every system solved.
void StepByStepNoPivot(Dense& a, int last, Block& b) {
    const auto u = [](int i) { return static_cast<std::size_t>(i); };
    for (int k = 0; k < last; ++k) {
        for (int i = k + 1; i <= last; ++i) {
            const double f = a[u(i)][u(k)] / a[u(k)][u(k)];
            for (int j = k + 1; j <= last; ++j) {
                a[u(i)][u(j)] -= f * a[u(k)][u(j)];
            }
            for (int c = 0; c < 4; ++c) {
                b[u(i)][u(c)] -= f * b[u(k)][u(c)];
            }
        }
    }
    for (int c = 0; c < 4; ++c) {
        b[u(last)][u(c)] /= a[u(last)][u(last)];
    }
    for (int i = last - 1; i >= 0; --i) {
        for (int c = 0; c < 4; ++c) {
            double s = 0.0;
            for (int j = i + 1; j <= last; ++j) {
                s += a[u(i)][u(j)] * b[u(j)][u(c)];
            }
            b[u(i)][u(c)] = (b[u(i)][u(c)] - s) / a[u(i)][u(i)];
        }
    }
}

// Modified Gram-Schmidt as first written: R[j][c] and the update of column
// c, one later column at a time, with the quotient a[r][j] / R[j][j] formed
// anew in each product; columns normalised only after every step; Y = Q^T b
// by the transpose and the product; back substitution. Returns the diagonal
// of R, for the caller to see that no column was negligible.
std::vector<double> StepByStepQR(Dense& a, int m, int n, const Dense& b, int k, Dense& x) {
    const auto u = [](int i) { return static_cast<std::size_t>(i); };
    Dense R(u(n), std::vector<double>(u(n))), T(u(n), std::vector<double>(u(m))),
        Y(u(n), std::vector<double>(u(k)));
    for (int j = 0; j < n; ++j) {
        double sq = 0.0;
        for (int r = 0; r < m; ++r) {
            sq += a[u(r)][u(j)] * a[u(r)][u(j)];
        }
        R[u(j)][u(j)] = std::sqrt(sq);
        for (int c = j + 1; c < n; ++c) {
            double s = 0.0;
            for (int r = 0; r < m; ++r) {
                s += (a[u(r)][u(j)] / R[u(j)][u(j)]) * a[u(r)][u(c)];
            }
            R[u(j)][u(c)] = s;
            for (int r = 0; r < m; ++r) {
                a[u(r)][u(c)] -= (a[u(r)][u(j)] / R[u(j)][u(j)]) * R[u(j)][u(c)];
            }
        }
    }
    for (int r = 0; r < m; ++r) {
        for (int j = 0; j < n; ++j) {
            a[u(r)][u(j)] /= R[u(j)][u(j)];
        }
    }
    for (int r = 0; r < m; ++r) {
        for (int j = 0; j < n; ++j) {
            T[u(j)][u(r)] = a[u(r)][u(j)];
        }
    }
    for (int i = 0; i < n; ++i) {
        for (int c = 0; c < k; ++c) {
            double s = 0.0;
            for (int t = 0; t < m; ++t) {
                s += T[u(i)][u(t)] * b[u(t)][u(c)];
            }
            Y[u(i)][u(c)] = s;
        }
    }
    for (int c = 0; c < k; ++c) {
        const int l = n - 1;
        x[u(l)][u(c)] = std::fabs(R[u(l)][u(l)]) <= 1e-4 ? 0.0 : Y[u(l)][u(c)] / R[u(l)][u(l)];
        for (int i = n - 2; i >= 0; --i) {
            double s = 0.0;
            for (int j = i + 1; j < n; ++j) {
                s += R[u(i)][u(j)] * x[u(j)][u(c)];
            }
            x[u(i)][u(c)] =
                std::fabs(R[u(i)][u(i)]) <= 1e-5 ? 0.0 : (Y[u(i)][u(c)] - s) / R[u(i)][u(i)];
        }
    }
    std::vector<double> diag;
    for (int j = 0; j < n; ++j) {
        diag.push_back(R[u(j)][u(j)]);
    }
    return diag;
}

TEST(TridiagSolve4, GivesTheBitsOfTheSweepStepByStep) {
    // Mixed magnitudes, one pivot in five below 1e-12 (its own row given sub
    // = 0, so that the pivot stays 1e-13) so that the next row is skipped:
    // diag, rhs and x agree to the bit with the sweep written out.
    const unsigned seed = 7072u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    const auto u = [](int i) { return static_cast<std::size_t>(i); };
    int skipped = 0;
    for (int n = 2; n <= 40; ++n) {
        Tridiag t(n);
        for (int i = 1; i <= n; ++i) {
            const bool tiny = i % 5 == 3;
            if (i >= 2) {
                t.sub[u(i)] = tiny ? 0.0 : Mixed(rng);
            }
            t.super[u(i)] = Mixed(rng);
            t.diag[u(i)] = tiny ? 1e-13 : Mixed(rng);
            for (double& v : t.rhs[u(i)]) {
                v = Mixed(rng);
            }
        }
        for (double& v : t.x[u(n + 1)]) {
            v = Mixed(rng);
        }
        Tridiag want = t;
        for (int i = 2; i <= n; ++i) {
            if (std::fabs(want.diag[u(i - 1)]) >= 1e-12) {
                const double f = want.sub[u(i)] / want.diag[u(i - 1)];
                want.diag[u(i)] -= f * want.super[u(i - 1)];
                for (int c = 0; c < 4; ++c) {
                    want.rhs[u(i)][u(c)] -= f * want.rhs[u(i - 1)][u(c)];
                }
            } else {
                ++skipped;
            }
        }
        for (int i = n; i >= 2; --i) {
            for (int c = 0; c < 4; ++c) {
                want.x[u(i)][u(c)] =
                    (want.rhs[u(i)][u(c)] - want.super[u(i)] * want.x[u(i + 1)][u(c)]) /
                    want.diag[u(i)];
            }
        }
        t.Solve();
        for (int i = 0; i <= n; ++i) {
            ASSERT_EQ(Bits(want.diag[u(i)]), Bits(t.diag[u(i)])) << "n " << n << " row " << i;
        }
        ASSERT_TRUE(SameBits(want.rhs, t.rhs)) << "n " << n;
        ASSERT_TRUE(SameBits(want.x, t.x)) << "n " << n;
    }
    EXPECT_GT(skipped, 5);
}

TEST(GaussSolvePivot, GivesTheBitsOfTheEliminationStepByStep) {
    // Random systems of mixed magnitudes, and small-integer ones whose ties,
    // exact zeros and singular pivots take the exchange rules and both
    // refusals: the result, a and b agree to the bit, on refusal too.
    const unsigned seed = 5052u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    int refused = 0, solved = 0;
    for (int n = 1; n <= 40; ++n) {
        for (int rep = 0; rep < 6; ++rep) {
            const bool integers = rep >= 3 && n <= 12;
            Rows a(n, n);
            std::vector<double> b(static_cast<std::size_t>(n));
            for (int i = 0; i < n; ++i) {
                for (int j = 0; j < n; ++j) {
                    a(i, j) = integers ? std::floor(golden::Draw(rng, -2, 3)) : Mixed(rng);
                }
                b[static_cast<std::size_t>(i)] =
                    integers ? std::floor(golden::Draw(rng, -5, 6)) : Mixed(rng);
            }
            if (rep == 5 && n >= 2) {
                // A repeated row: singular, refused once its turn comes.
                for (int j = 0; j < n; ++j) {
                    a(n - 1, j) = a(0, j);
                }
            }
            Dense ra = ToDense(a);
            std::vector<double> rb(b);
            const int want = StepByStepPivot(ra, n - 1, rb);
            ASSERT_EQ(want, GaussSolvePivot(a.p(), n - 1, b.data())) << "n " << n << " rep " << rep;
            ASSERT_TRUE(SameBits(ra, a)) << "n " << n << " rep " << rep;
            for (int i = 0; i < n; ++i) {
                ASSERT_EQ(Bits(rb[static_cast<std::size_t>(i)]),
                          Bits(b[static_cast<std::size_t>(i)]))
                    << "n " << n << " rep " << rep << " row " << i;
            }
            (want == 1 ? solved : refused) += 1;
        }
    }
    EXPECT_GT(refused, 5);
    EXPECT_GT(solved, 150);
}

TEST(GaussSolve4, GivesTheBitsOfThePlainEliminationWhenItsResultIsFinite) {
    // The plain elimination's result, whenever it is finite, is returned to
    // the bit with 1; whenever it holds an infinity or NaN (a zero pivot
    // among the small-integer systems) the function returns 0.
    const unsigned seed = 6062u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    int refused = 0, solved = 0;
    for (int n = 1; n <= 40; ++n) {
        for (int rep = 0; rep < 6; ++rep) {
            const bool integers = rep >= 3 && n <= 12;
            Rows a(n, n);
            Block b = MakeBlock(static_cast<std::size_t>(n), 0.0);
            for (int i = 0; i < n; ++i) {
                for (int j = 0; j < n; ++j) {
                    a(i, j) = integers ? std::floor(golden::Draw(rng, -2, 3)) : Mixed(rng);
                }
                for (double& v : b[static_cast<std::size_t>(i)]) {
                    v = integers ? std::floor(golden::Draw(rng, -5, 6)) : Mixed(rng);
                }
            }
            Dense ra = ToDense(a);
            Block rb(b);
            StepByStepNoPivot(ra, n - 1, rb);
            bool finite = true;
            for (const auto& row : rb) {
                for (double v : row) {
                    finite = finite && std::isfinite(v);
                }
            }
            const int got = GaussSolve4(a.p(), n - 1, Ptr(b));
            ASSERT_EQ(finite ? 1 : 0, got) << "n " << n << " rep " << rep;
            if (got == 1) {
                ASSERT_TRUE(SameBits(ra, a)) << "n " << n << " rep " << rep;
                ASSERT_TRUE(SameBits(rb, b)) << "n " << n << " rep " << rep;
            }
            (got == 1 ? solved : refused) += 1;
        }
    }
    EXPECT_GT(refused, 5);
    EXPECT_GT(solved, 150);
}

TEST(LeastSquaresQR, GivesTheBitsOfTheDecompositionStepByStep) {
    // Full-rank systems of mixed magnitudes, odd and even row counts, one to
    // three columns of b: x and the Q left in a agree to the bit.
    const unsigned seed = 8083u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 rng(seed);
    int compared = 0;
    for (int n = 1; n <= 20; ++n) {
        for (const int m : {n, n + 1, 2 * n, 2 * n + 3}) {
            const int k = 1 + (n + m) % 3;
            Rows a(m, n), b(m, k);
            for (int i = 0; i < m; ++i) {
                for (int j = 0; j < n; ++j) {
                    a(i, j) = Mixed(rng);
                }
                for (int c = 0; c < k; ++c) {
                    b(i, c) = Mixed(rng);
                }
            }
            Dense ra = ToDense(a),
                  rx(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(k)));
            const std::vector<double> diag = StepByStepQR(ra, m, n, ToDense(b), k, rx);
            // A negligible column is outside this comparison.
            if (*std::min_element(diag.begin(), diag.end()) <= 1e-4) {
                continue;
            }
            Rows x(n, k, kSentinel);
            ASSERT_EQ(1, LeastSquaresQR(a.p(), m, n, b.p(), k, x.p())) << m << "x" << n;
            ASSERT_TRUE(SameBits(ra, a)) << m << "x" << n;
            ASSERT_TRUE(SameBits(rx, x)) << m << "x" << n;
            ++compared;
        }
    }
    EXPECT_GT(compared, 70);
}

} // namespace
