// Bit-identity tests of the dense solvers' kernels and of the solvers built
// on them.
//
// The solvers must give the bits of the plain elimination they were written
// as. The public functions' results, solutions and the factors left in a
// are held to golden bits, recorded when they were checked against that
// elimination written out step by step over the whole matrix; each kernel's
// AVX2 path is compared with its portable path. Inputs are seeded random systems:
// well-conditioned ones, ones with small pivots that force exchanges, zeros
// that skip eliminations, and extreme values (signed zeros, infinities, NaN,
// denormals, huge values).
#include <korvel/solvers.h>

#include "frame/cpu_features.h"
#include "matrix/solver_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using korvel::detail::RowMaximum;
using korvel::detail::SolverIndex;
using Values = std::vector<double>;

constexpr unsigned kSeed = 20261222u;

std::uint64_t Bits(double d) {
    std::uint64_t u = 0;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

// Identical bits element by element, any NaN matching any NaN. Which of two
// NaN operands a product or sum passes on is the first operand's on x86-64,
// and the compiler may exchange the operands of these commutative
// operations in any build, the plain elimination's included: the payload
// and sign of a NaN result are not part of the result.
bool SameValue(double got, double want) {
    return Bits(got) == Bits(want) || (std::isnan(got) && std::isnan(want));
}

::testing::AssertionResult SameBits(const Values& got, const Values& want) {
    if (got.size() != want.size()) {
        return ::testing::AssertionFailure() << got.size() << " values, want " << want.size();
    }
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (!SameValue(got[i], want[i])) {
            return ::testing::AssertionFailure()
                   << "value " << i << " is " << std::hexfloat << got[i] << " (0x" << std::hex
                   << Bits(got[i]) << "), want " << std::hexfloat << want[i] << " (0x" << std::hex
                   << Bits(want[i]) << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// FNV-1a over the result and the bits of every value, continuing from h;
// every NaN counts as the same value (see SameValue).
std::uint64_t GoldenHash(int result, const Values& a, const Values& b, std::uint64_t h) {
    const auto mix = [&h](std::uint64_t bits) {
        for (int k = 0; k < 8; ++k) {
            h ^= (bits >> (8 * k)) & 0xffu;
            h *= 0x100000001b3ull;
        }
    };
    mix(static_cast<std::uint64_t>(result));
    for (const Values* v : {&a, &b}) {
        for (const double d : *v) {
            mix(std::isnan(d) ? 0x7ff8000000000000ull : Bits(d));
        }
    }
    return h;
}

constexpr std::uint64_t kFnvBasis = 0xcbf29ce484222325ull;

// ---------------------------------------------------------------------------
// Random inputs, drawn from the raw output of std::mt19937, whose sequence
// the standard fixes: the same systems on every platform, so that the
// results can be held to golden bits.

// A value in [0, 1) from 53 random bits of two draws.
double Unit(std::mt19937& rng) {
    const std::uint32_t a = rng() >> 5, b = rng() >> 6;
    return (a * 67108864.0 + b) * 0x1p-53;
}

double Uniform(std::mt19937& rng, double lo, double hi) {
    return lo + Unit(rng) * (hi - lo);
}

// An index in [0, count).
std::size_t Pick(std::mt19937& rng, std::size_t count) {
    return static_cast<std::size_t>(rng()) % count;
}

// How the entries of a random system are drawn.
enum class Kind {
    Dominant, // strictly diagonally dominant: no exchange, every step taken
    General,  // uniform entries: the complete pivoting exchanges at most steps
    Tiny,     // diagonal entries within 1e-5 and scattered zeros: exchanges, skips
    Extreme,  // scattered signed zeros, infinities, NaN, denormals, huge values
    Deferred, // exact L*U with zero pivots: exchanges or failure after many steps
};

const char* KindName(Kind k) {
    switch (k) {
    case Kind::Dominant:
        return "dominant";
    case Kind::General:
        return "general";
    case Kind::Tiny:
        return "tiny pivots";
    case Kind::Extreme:
        return "extreme values";
    case Kind::Deferred:
        return "deferred zero pivots";
    }
    return "?";
}

double ExtremeValue(std::mt19937& rng) {
    const double values[] = {0.0,
                             -0.0,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::denorm_min(),
                             -3e-310,
                             1e300,
                             -1e300,
                             1e-5,
                             -1e-5,
                             std::nextafter(1e-5, 1.0)};
    return values[Pick(rng, std::size(values))];
}

// L*U for a unit lower triangle L of small dyadic entries and an upper
// triangle U of small integers whose diagonal holds powers of two or, now
// and then, 0. The elimination is exact, so it meets U's diagonal as its
// pivots: a 0 after i steps, with all of column i below it 0 too. Most such
// columns then get 1 added in a random row below, which the elimination
// meets exactly as well: that row is exchanged in at step i.
Values DeferredZeroPivots(SolverIndex n, std::mt19937& rng) {
    const double lower[] = {0.0, 1.0, -1.0, 0.5, -0.5, 2.0};
    const double diagonal[] = {1.0, 2.0, -2.0, 4.0, -1.0};
    const std::size_t N = static_cast<std::size_t>(n);
    Values l(N * N, 0.0);
    Values u(N * N, 0.0);
    for (std::size_t r = 0; r < N; ++r) {
        l[r * N + r] = 1.0;
        for (std::size_t c = 0; c < r; ++c) {
            l[r * N + c] = lower[Pick(rng, std::size(lower))];
        }
        u[r * N + r] = Unit(rng) < 0.25 ? 0.0 : diagonal[Pick(rng, std::size(diagonal))];
        for (std::size_t c = r + 1; c < N; ++c) {
            u[r * N + c] = static_cast<double>(static_cast<int>(Pick(rng, 7)) - 3);
        }
    }
    Values a(N * N, 0.0);
    for (std::size_t r = 0; r < N; ++r) {
        for (std::size_t c = 0; c < N; ++c) {
            for (std::size_t t = 0; t <= std::min(r, c); ++t) {
                a[r * N + c] += l[r * N + t] * u[t * N + c];
            }
        }
    }
    for (std::size_t i = 0; i + 1 < N; ++i) {
        if (u[i * N + i] == 0.0 && Unit(rng) < 0.75) {
            a[(i + 1 + Pick(rng, N - 1 - i)) * N + i] += 1.0;
        }
    }
    return a;
}

Values RandomMatrix(Kind kind, SolverIndex n, std::mt19937& rng) {
    if (kind == Kind::Deferred) {
        return DeferredZeroPivots(n, rng);
    }
    Values a(static_cast<std::size_t>(n * n));
    for (SolverIndex r = 0; r < n; ++r) {
        double rowSum = 0.0;
        for (SolverIndex c = 0; c < n; ++c) {
            double& e = a[static_cast<std::size_t>(r * n + c)];
            e = Uniform(rng, -1.0, 1.0);
            rowSum += std::fabs(e);
            if (kind == Kind::Tiny && Unit(rng) < 0.15) {
                e = Unit(rng) < 0.5 ? 0.0 : -0.0;
            }
            if (kind == Kind::Extreme && Unit(rng) < 0.03) {
                e = ExtremeValue(rng);
            }
        }
        double& d = a[static_cast<std::size_t>(r * n + r)];
        if (kind == Kind::Dominant) {
            d = (r % 2 == 0 ? 1.0 : -1.0) * (rowSum + 0.5);
        } else if (kind == Kind::Tiny && Unit(rng) < 0.5) {
            d = Uniform(rng, -1.0, 1.0) * 1e-5;
        }
    }
    return a;
}

Values RandomValues(Kind kind, SolverIndex count, std::mt19937& rng) {
    Values v(static_cast<std::size_t>(count));
    for (double& e : v) {
        e = Uniform(rng, -10.0, 10.0);
        if (kind == Kind::Extreme && Unit(rng) < 0.03) {
            e = ExtremeValue(rng);
        }
    }
    return v;
}

constexpr Kind kKinds[] = {Kind::Dominant, Kind::General, Kind::Tiny, Kind::Extreme,
                           Kind::Deferred};

// Orders covering the small fixed paths, whole and partial bands of eight
// pivot rows and groups of four rows with and without remainder rows.
constexpr int kOrders[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                           15, 16, 17, 23, 31, 32, 33, 40, 47, 64, 67, 100};

// ---------------------------------------------------------------------------
// The solvers against the plain elimination

TEST(SolverKernelSolvers, GaussEliminationSolverMatchesGoldenBits) {
    std::mt19937 rng(kSeed);
    const int rightHandSides[] = {1, 2, 3, 4, 5, 8, 9, 13};
    int solved = 0;
    int singular = 0;
    std::uint64_t hash = kFnvBasis;
    for (const Kind kind : kKinds) {
        for (const int n : kOrders) {
            for (const int m : rightHandSides) {
                SCOPED_TRACE(std::string(KindName(kind)) + ", seed " + std::to_string(kSeed) +
                             ", n = " + std::to_string(n) + ", m = " + std::to_string(m));
                Values a = RandomMatrix(kind, n, rng);
                Values b = RandomValues(kind, n * m, rng);
                const int result = GaussEliminationSolver(n, a.data(), m, b.data());
                ASSERT_TRUE(result == 0 || result == 1);
                (result == 1 ? solved : singular) += 1;
                hash = GoldenHash(result, a, b, hash);
            }
        }
    }
    // Both outcomes occur among the tiny-pivot systems.
    EXPECT_GT(solved, 0);
    EXPECT_GT(singular, 0);
    EXPECT_EQ(0x71fae6fdda2031f2ull, hash);
}

TEST(SolverKernelSolvers, LinrGausMatchesGoldenBits) {
    std::mt19937 rng(kSeed + 1);
    std::uint64_t hash = kFnvBasis;
    for (const Kind kind : kKinds) {
        for (const int n : kOrders) {
            for (int repeat = 0; repeat < 3; ++repeat) {
                SCOPED_TRACE(std::string(KindName(kind)) + ", seed " + std::to_string(kSeed + 1) +
                             ", n = " + std::to_string(n));
                Values a = RandomMatrix(kind, n, rng);
                Values b = RandomValues(kind, n, rng);
                const int result = LinrGaus(a.data(), b.data(), n);
                ASSERT_TRUE(result == 0 || result == 1);
                hash = GoldenHash(result, a, b, hash);
            }
        }
    }
    EXPECT_EQ(0xe228da3c1e4016caull, hash);
}

// Ties in magnitude across rows and within a row, NaN off the diagonal and
// on it: the pivot found from the fused maximum is the plain search's (the
// golden bits were recorded when the results were checked against it).
TEST(SolverKernelSolvers, LinrGausPivotsLikeThePlainSearchOnTiesAndNaN) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Values cases[] = {
        {1, 2, 3, 3, -3, 1, 2, 3, -3},
        {2, 1, 1, 1, 1, 1, 1, 1, 1, 5, -5, 5, 1, 5, 1, 2},
        {1, 2, nan, 3, 1, 4, 4, -4, 1},
        {4, 1, 1, 1, nan, 1, 1, 1, 2},
        {1, 0, 0, 0, 0, nan, 1, 0, 0, 1, nan, 0, 0, 0, 0, 1},
    };
    std::mt19937 rng(kSeed);
    std::uint64_t hash = kFnvBasis;
    for (const Values& a : cases) {
        const int n = static_cast<int>(std::lround(std::sqrt(static_cast<double>(a.size()))));
        SCOPED_TRACE("n = " + std::to_string(n) + ", a(0, 0) = " + std::to_string(a[0]));
        Values gotA = a;
        Values gotB = RandomValues(Kind::General, n, rng);
        const int result = LinrGaus(gotA.data(), gotB.data(), n);
        hash = GoldenHash(result, gotA, gotB, hash);
    }
    EXPECT_EQ(0x483dbcd79f233542ull, hash);
}

// ---------------------------------------------------------------------------
// Each kernel's AVX2 path against its portable path

class SolverKernelPaths : public ::testing::Test {
protected:
    void SetUp() override {
        if (!korvel::detail::CpuHasAvx2()) {
            GTEST_SKIP() << "this processor has no AVX2";
        }
    }
};

#if KORVEL_HAVE_AVX2_KERNELS

TEST_F(SolverKernelPaths, SubtractScaledAndDivideRangeMatch) {
    std::mt19937 rng(kSeed + 2);
    for (const Kind kind : {Kind::General, Kind::Extreme}) {
        for (SolverIndex count = 0; count <= 21; ++count) {
            SCOPED_TRACE(std::string(KindName(kind)) + ", count " + std::to_string(count));
            const Values r = RandomValues(kind, count, rng);
            const Values p = RandomValues(kind, count, rng);
            const double f = RandomValues(kind, 1, rng)[0];
            Values want = r;
            Values got = r;
            korvel::detail::SubtractScaledPortable(want.data(), p.data(), f, count);
            korvel::detail::SubtractScaledAvx2(got.data(), p.data(), f, count);
            EXPECT_TRUE(SameBits(got, want));
            want = r;
            got = r;
            korvel::detail::DivideRangePortable(want.data(), f, count);
            korvel::detail::DivideRangeAvx2(got.data(), f, count);
            EXPECT_TRUE(SameBits(got, want));
        }
    }
}

// Step ranges longer than one pass (eight steps), row ranges with whole
// groups, partial groups and single remainder rows.
TEST_F(SolverKernelPaths, ApplyGaussStepsMatch) {
    std::mt19937 rng(kSeed + 3);
    struct Range {
        SolverIndex n, s0, s1, r0, r1;
    };
    const Range ranges[] = {{5, 0, 1, 1, 5},     {9, 2, 5, 5, 9},     {16, 0, 8, 8, 16},
                            {37, 3, 12, 12, 37}, {40, 8, 16, 16, 40}, {70, 0, 21, 30, 70},
                            {70, 5, 6, 6, 7},    {33, 0, 0, 0, 33},   {12, 4, 12, 12, 12}};
    for (const Kind kind : kKinds) {
        for (const Range& g : ranges) {
            for (const SolverIndex m : {1, 3, 4, 9}) {
                SCOPED_TRACE(std::string(KindName(kind)) + ", n " + std::to_string(g.n) +
                             ", steps " + std::to_string(g.s0) + ".." + std::to_string(g.s1) +
                             ", rows " + std::to_string(g.r0) + ".." + std::to_string(g.r1) +
                             ", m " + std::to_string(m));
                const Values a = RandomMatrix(kind, g.n, rng);
                const Values b = RandomValues(kind, g.n * m, rng);
                Values wantA = a;
                Values wantB = b;
                korvel::detail::ApplyGaussStepsPortable(wantA.data(), g.n, wantB.data(), m, g.s0,
                                                        g.s1, g.r0, g.r1);
                Values gotA = a;
                Values gotB = b;
                korvel::detail::ApplyGaussStepsAvx2(gotA.data(), g.n, gotB.data(), m, g.s0, g.s1,
                                                    g.r0, g.r1);
                ASSERT_TRUE(SameBits(gotA, wantA));
                ASSERT_TRUE(SameBits(gotB, wantB));
            }
        }
    }
}

TEST_F(SolverKernelPaths, GaussBackSubstituteMatches) {
    std::mt19937 rng(kSeed + 4);
    for (const Kind kind : {Kind::General, Kind::Extreme}) {
        for (const SolverIndex n : {1, 2, 7, 30}) {
            for (const SolverIndex m : {1, 3, 4, 7, 8, 12, 17}) {
                SCOPED_TRACE(std::string(KindName(kind)) + ", n " + std::to_string(n) + ", m " +
                             std::to_string(m));
                const Values a = RandomMatrix(kind, n, rng);
                const Values b = RandomValues(kind, n * m, rng);
                Values want = b;
                Values got = b;
                korvel::detail::GaussBackSubstitutePortable(a.data(), n, want.data(), m);
                korvel::detail::GaussBackSubstituteAvx2(a.data(), n, got.data(), m);
                ASSERT_TRUE(SameBits(got, want));
            }
        }
    }
}

TEST_F(SolverKernelPaths, LinrGausEliminateMatches) {
    std::mt19937 rng(kSeed + 5);
    for (const Kind kind : kKinds) {
        for (const SolverIndex n : {2, 3, 5, 8, 13, 33}) {
            for (SolverIndex k = 0; k + 1 < n; k += 1 + n / 5) {
                SCOPED_TRACE(std::string(KindName(kind)) + ", n " + std::to_string(n) + ", k " +
                             std::to_string(k));
                const Values a = RandomMatrix(kind, n, rng);
                const Values b = RandomValues(kind, n, rng);
                Values wantA = a;
                Values wantB = b;
                const RowMaximum want =
                    korvel::detail::LinrGausEliminatePortable(wantA.data(), n, wantB.data(), k);
                Values gotA = a;
                Values gotB = b;
                const RowMaximum got =
                    korvel::detail::LinrGausEliminateAvx2(gotA.data(), n, gotB.data(), k);
                ASSERT_TRUE(SameBits(gotA, wantA));
                ASSERT_TRUE(SameBits(gotB, wantB));
                EXPECT_EQ(Bits(got.magnitude), Bits(want.magnitude));
                EXPECT_EQ(got.row, want.row);
            }
        }
    }
}

#endif // KORVEL_HAVE_AVX2_KERNELS

// The maximum ignores NaN, counts magnitudes and takes the first row among
// equals; with nothing above zero it reports no row. On each path.
TEST(SolverKernelLinrGausEliminate, MaximumIgnoresNaNAndTakesTheFirstRowAmongEquals) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        Values a;
        double magnitude;
        SolverIndex row;
    };
    // Row 0 is the pivot row with zeros beside the pivot, so the updated
    // entries keep their values; column 0 (the multipliers) is not counted.
    const Case cases[] = {
        {"NegativeEntryCountsByMagnitude", {1, 0, 0, 9, 1, -3, 9, 2, 3}, 3.0, 1},
        {"EqualMaximaGoToTheFirstRow", {1, 0, 0, 0, 2, 1, 0, -1, -2}, 2.0, 1},
        {"NaNNeverCounts", {1, 0, 0, 0, nan, 1, 0, 0.5, nan}, 1.0, 1},
        {"AllZeroHasNoRow", {1, 0, 0, 7, 0, -0.0, 7, -0.0, 0}, 0.0, -1},
    };
    using Eliminate = RowMaximum (*)(double*, SolverIndex, double*, SolverIndex);
    std::vector<std::pair<const char*, Eliminate>> paths = {
        {"Portable", &korvel::detail::LinrGausEliminatePortable}};
#if KORVEL_HAVE_AVX2_KERNELS
    if (korvel::detail::CpuHasAvx2()) {
        paths.emplace_back("Avx2", &korvel::detail::LinrGausEliminateAvx2);
    }
#endif
    for (const auto& [path, eliminate] : paths) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << path << " " << c.name);
            Values a = c.a;
            Values b = {1, 2, 3};
            const RowMaximum got = eliminate(a.data(), 3, b.data(), 0);
            EXPECT_EQ(c.magnitude, got.magnitude);
            EXPECT_EQ(c.row, got.row);
        }
    }
}

} // namespace
