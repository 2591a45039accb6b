// The dense solvers beside Eigen's LU decompositions on the same systems:
// GaussEliminationSolver (row exchanges) against PartialPivLU, LinrGaus
// (complete pivoting) against FullPivLU.
//
// Every implementation starts each iteration from the same row-major arrays
// a (n x n) and b (n x m). korvel solves in place, so it copies both into
// scratch arrays first; Eigen copies a into its decomposition and solves for
// b into a preallocated result. Both copies are timed. The systems are
// strictly diagonally dominant, so every path succeeds and pivots little.
#include "bench_support.h"

#include <korvel/solvers.h>

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

namespace {

using RowMajorMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// Systems of one order and right-hand-side count, row by row, cycled by
// index. Fewer systems for large orders keep the pool within the
// second-level cache, as the small-order pools are within the first.
struct Systems {
    int n = 0;
    int m = 0;
    std::size_t count = 0;
    std::vector<double> a; // count matrices of n*n
    std::vector<double> b; // count right-hand sides of n*m

    const double* A(std::size_t i) const {
        return &a[(i % count) * static_cast<std::size_t>(n * n)];
    }
    const double* B(std::size_t i) const {
        return &b[(i % count) * static_cast<std::size_t>(n * m)];
    }
};

// Off-diagonal entries in [-1, 1); each diagonal entry exceeds the sum of
// its row's other magnitudes by at least 0.5, with the sign alternating.
Systems MakeSystems(int n, int m) {
    Systems s;
    s.n = n;
    s.m = m;
    const std::size_t perSystem = static_cast<std::size_t>(n) * static_cast<std::size_t>(n + m);
    s.count = std::clamp<std::size_t>((std::size_t{1} << 16) / perSystem, 4, bench::kPool);
    const std::size_t nn = static_cast<std::size_t>(n * n);
    s.a = bench::RandomDoubles(s.count * nn, -1.0, 1.0, 12345);
    s.b = bench::RandomDoubles(s.count * static_cast<std::size_t>(n * m), -10.0, 10.0, 54321);
    for (std::size_t k = 0; k < s.count; ++k) {
        double* a = &s.a[k * nn];
        for (int r = 0; r < n; ++r) {
            double sum = 0.0;
            for (int c = 0; c < n; ++c) {
                sum += c == r ? 0.0 : std::fabs(a[r * n + c]);
            }
            const double d = sum + 0.5 + std::fabs(a[r * n + r]);
            a[r * n + r] = (r % 2 == 0) ? d : -d;
        }
    }
    return s;
}

// Solution of system 0 by GaussEliminationSolver, the reference the peers
// are checked against.
std::vector<double> ReferenceSolution(const Systems& s, bool completePivoting) {
    const std::size_t nn = static_cast<std::size_t>(s.n * s.n);
    std::vector<double> a(s.A(0), s.A(0) + nn);
    std::vector<double> x(s.B(0), s.B(0) + static_cast<std::size_t>(s.n * s.m));
    const int ok = completePivoting ? LinrGaus(a.data(), x.data(), s.n)
                                    : GaussEliminationSolver(s.n, a.data(), s.m, x.data());
    if (ok != 1) {
        x.clear();
    }
    return x;
}

// Whether got (n x m, row by row) matches the reference within 1e-9.
template <class Solution>
bool Matches(const std::vector<double>& want, const Solution& got, int n, int m) {
    if (want.empty()) {
        return false;
    }
    for (int r = 0; r < n; ++r) {
        for (int l = 0; l < m; ++l) {
            if (!(std::fabs(got(r, l) - want[static_cast<std::size_t>(r * m + l)]) <= 1e-9)) {
                return false;
            }
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// korvel

template <bool CompletePivoting>
void Solve_korvel(benchmark::State& state, int m) {
    const int n = static_cast<int>(state.range(0));
    const Systems s = MakeSystems(n, m);
    const std::size_t nn = static_cast<std::size_t>(n * n);
    const std::size_t nm = static_cast<std::size_t>(n * m);
    std::vector<double> a(nn);
    std::vector<double> b(nm);
    if (ReferenceSolution(s, CompletePivoting).empty()) {
        state.SkipWithError("korvel judged the benchmark system singular");
        return;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        std::memcpy(a.data(), s.A(i), nn * sizeof(double));
        std::memcpy(b.data(), s.B(i), nm * sizeof(double));
        const int ok = CompletePivoting ? LinrGaus(a.data(), b.data(), n)
                                        : GaussEliminationSolver(n, a.data(), m, b.data());
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
        ++i;
    }
}

void Gauss_korvel(benchmark::State& state) {
    Solve_korvel<false>(state, 1);
}
void Gauss8_korvel(benchmark::State& state) {
    Solve_korvel<false>(state, 8);
}
void LinrGaus_korvel(benchmark::State& state) {
    Solve_korvel<true>(state, 1);
}

// ---------------------------------------------------------------------------
// Eigen

// Solves with decomposition Lu (PartialPivLU or FullPivLU over Matrix) for
// right-hand sides of type Rhs (rows x m).
template <class Lu, class Matrix, class Rhs, bool CompletePivoting>
void Solve_eigen(benchmark::State& state, int m) {
    const int n = static_cast<int>(state.range(0));
    const Systems s = MakeSystems(n, m);
    if (Matrix::RowsAtCompileTime != Eigen::Dynamic && Matrix::RowsAtCompileTime != n) {
        state.SkipWithError("fixed-size peer registered for another order");
        return;
    }
    // Sized by the first solve below, outside the timed loop.
    Lu lu;
    Rhs x = Rhs::Zero(n, m);
    auto solve = [&](std::size_t i) {
        lu.compute(Eigen::Map<const RowMajorMatrix>(s.A(i), n, n));
        x = lu.solve(Eigen::Map<const RowMajorMatrix>(s.B(i), n, m));
    };
    solve(0);
    if (!Matches(ReferenceSolution(s, CompletePivoting), x, n, m)) {
        state.SkipWithError("Eigen's solution differs from korvel's");
        return;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        solve(i);
        benchmark::DoNotOptimize(x.data());
        benchmark::ClobberMemory();
        ++i;
    }
}

template <int N>
using Fixed = Eigen::Matrix<double, N, N>;
template <int N>
using FixedVector = Eigen::Matrix<double, N, 1>;
template <int N>
using FixedRhs8 = Eigen::Matrix<double, N, 8>;

void Gauss_eigen(benchmark::State& state) {
    Solve_eigen<Eigen::PartialPivLU<Eigen::MatrixXd>, Eigen::MatrixXd, Eigen::VectorXd, false>(
        state, 1);
}
template <int N>
void Gauss_eigen_fixed(benchmark::State& state) {
    Solve_eigen<Eigen::PartialPivLU<Fixed<N>>, Fixed<N>, FixedVector<N>, false>(state, 1);
}
void Gauss8_eigen(benchmark::State& state) {
    Solve_eigen<Eigen::PartialPivLU<Eigen::MatrixXd>, Eigen::MatrixXd, Eigen::MatrixXd, false>(
        state, 8);
}
template <int N>
void Gauss8_eigen_fixed(benchmark::State& state) {
    Solve_eigen<Eigen::PartialPivLU<Fixed<N>>, Fixed<N>, FixedRhs8<N>, false>(state, 8);
}
void LinrGaus_eigen(benchmark::State& state) {
    Solve_eigen<Eigen::FullPivLU<Eigen::MatrixXd>, Eigen::MatrixXd, Eigen::VectorXd, true>(state,
                                                                                           1);
}
template <int N>
void LinrGaus_eigen_fixed(benchmark::State& state) {
    Solve_eigen<Eigen::FullPivLU<Fixed<N>>, Fixed<N>, FixedVector<N>, true>(state, 1);
}

void Orders(benchmark::internal::Benchmark* b) {
    for (const int n : {3, 8, 32, 128}) {
        b->Arg(n);
    }
}

BENCHMARK(Gauss_korvel)->Name("GaussEliminationSolver/korvel")->Apply(Orders);
BENCHMARK(Gauss_eigen)->Name("GaussEliminationSolver/eigen")->Apply(Orders);
BENCHMARK(Gauss_eigen_fixed<3>)->Name("GaussEliminationSolver/eigen-fixed")->Arg(3);
BENCHMARK(Gauss_eigen_fixed<8>)->Name("GaussEliminationSolver/eigen-fixed")->Arg(8);

BENCHMARK(Gauss8_korvel)->Name("GaussEliminationSolver 8 rhs/korvel")->Apply(Orders);
BENCHMARK(Gauss8_eigen)->Name("GaussEliminationSolver 8 rhs/eigen")->Apply(Orders);
BENCHMARK(Gauss8_eigen_fixed<3>)->Name("GaussEliminationSolver 8 rhs/eigen-fixed")->Arg(3);
BENCHMARK(Gauss8_eigen_fixed<8>)->Name("GaussEliminationSolver 8 rhs/eigen-fixed")->Arg(8);

BENCHMARK(LinrGaus_korvel)->Name("LinrGaus/korvel")->Apply(Orders);
BENCHMARK(LinrGaus_eigen)->Name("LinrGaus/eigen")->Apply(Orders);
BENCHMARK(LinrGaus_eigen_fixed<3>)->Name("LinrGaus/eigen-fixed")->Arg(3);
BENCHMARK(LinrGaus_eigen_fixed<8>)->Name("LinrGaus/eigen-fixed")->Arg(8);

} // namespace
