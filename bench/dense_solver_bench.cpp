// The numbered dense solvers beside Eigen on the same systems:
// GaussSolvePivot (partial pivoting, one right-hand side) against
// PartialPivLU, and LeastSquaresQR (modified Gram-Schmidt, m = 2n rows, one
// right-hand side) against HouseholderQR.
//
// Every implementation starts each iteration from the same row-major arrays.
// korvel solves in place on row-pointer matrices, so it copies a and b into
// scratch rows first (the row pointers are set once, outside the loop);
// Eigen copies a into its decomposition and solves for b into a
// preallocated result. Both copies are timed. The square systems are
// strictly diagonally dominant and the least-squares systems have such a
// block on top of random rows, so every path succeeds. Each peer is checked
// once, before timing, against korvel's solution of the first system.
#include "bench_support.h"

#include <korvel/routines/dense_solvers.h>

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

namespace {

using RowMajorMatrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// Systems of m rows and n columns with one right-hand side, row by row,
// cycled by index. Fewer systems for large orders keep the pool within the
// second-level cache, as the small-order pools are within the first.
struct Systems {
    int m = 0;
    int n = 0;
    std::size_t count = 0;
    std::vector<double> a; // count matrices of m*n
    std::vector<double> b; // count right-hand sides of m

    const double* A(std::size_t i) const {
        return &a[(i % count) * static_cast<std::size_t>(m) * static_cast<std::size_t>(n)];
    }
    const double* B(std::size_t i) const { return &b[(i % count) * static_cast<std::size_t>(m)]; }
};

// Entries in [-1, 1); in the top n rows each diagonal entry exceeds the sum
// of its row's other magnitudes by at least 0.5, with the sign alternating.
Systems MakeSystems(int m, int n) {
    Systems s;
    s.m = m;
    s.n = n;
    const std::size_t mn = static_cast<std::size_t>(m) * static_cast<std::size_t>(n);
    s.count = std::clamp<std::size_t>((std::size_t{1} << 16) / (mn + static_cast<std::size_t>(m)),
                                      4, bench::kPool);
    s.a = bench::RandomDoubles(s.count * mn, -1.0, 1.0, 23456);
    s.b = bench::RandomDoubles(s.count * static_cast<std::size_t>(m), -10.0, 10.0, 65432);
    for (std::size_t k = 0; k < s.count; ++k) {
        double* a = &s.a[k * mn];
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

// Row-pointer scratch for korvel: rows x cols doubles, pointers set once.
struct RowScratch {
    RowScratch(int rows, int cols)
        : data(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols)),
          ptr(static_cast<std::size_t>(rows)) {
        for (int r = 0; r < rows; ++r) {
            ptr[static_cast<std::size_t>(r)] =
                &data[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols)];
        }
    }
    std::vector<double> data;
    std::vector<double*> ptr;
};

// korvel's solution of system 0, the reference the peers are checked
// against; empty when korvel refuses the system.
std::vector<double> GaussReference(const Systems& s) {
    RowScratch a(s.n, s.n);
    std::memcpy(a.data.data(), s.A(0), a.data.size() * sizeof(double));
    std::vector<double> x(s.B(0), s.B(0) + s.n);
    if (GaussSolvePivot(a.ptr.data(), s.n - 1, x.data()) != 1) {
        x.clear();
    }
    return x;
}

std::vector<double> LeastSquaresReference(const Systems& s) {
    RowScratch a(s.m, s.n), b(s.m, 1), x(s.n, 1);
    std::memcpy(a.data.data(), s.A(0), a.data.size() * sizeof(double));
    std::memcpy(b.data.data(), s.B(0), b.data.size() * sizeof(double));
    if (LeastSquaresQR(a.ptr.data(), s.m, s.n, b.ptr.data(), 1, x.ptr.data()) != 1) {
        x.data.clear();
    }
    return x.data;
}

// Whether got matches the reference within 1e-9, relative to magnitudes
// above 1.
bool Matches(const std::vector<double>& want, const Eigen::VectorXd& got) {
    if (want.empty() || static_cast<Eigen::Index>(want.size()) != got.size()) {
        return false;
    }
    for (std::size_t r = 0; r < want.size(); ++r) {
        const double w = want[r], g = got(static_cast<Eigen::Index>(r));
        if (!(std::fabs(w - g) <= 1e-9 * std::max({1.0, std::fabs(w), std::fabs(g)}))) {
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// GaussSolvePivot beside PartialPivLU

void Gauss_korvel(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Systems s = MakeSystems(n, n);
    if (GaussReference(s).empty()) {
        state.SkipWithError("korvel judged the benchmark system singular");
        return;
    }
    RowScratch a(n, n);
    std::vector<double> b(static_cast<std::size_t>(n));
    const std::size_t nn = a.data.size();
    std::size_t i = 0;
    for (auto _ : state) {
        std::memcpy(a.data.data(), s.A(i), nn * sizeof(double));
        std::memcpy(b.data(), s.B(i), b.size() * sizeof(double));
        const int ok = GaussSolvePivot(a.ptr.data(), n - 1, b.data());
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
        ++i;
    }
}

void Gauss_eigen(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const Systems s = MakeSystems(n, n);
    Eigen::PartialPivLU<Eigen::MatrixXd> lu;
    Eigen::VectorXd x = Eigen::VectorXd::Zero(n);
    auto solve = [&](std::size_t i) {
        lu.compute(Eigen::Map<const RowMajorMatrix>(s.A(i), n, n));
        x = lu.solve(Eigen::Map<const Eigen::VectorXd>(s.B(i), n));
    };
    solve(0);
    if (!Matches(GaussReference(s), x)) {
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

// ---------------------------------------------------------------------------
// LeastSquaresQR beside HouseholderQR, m = 2n

void LeastSquares_korvel(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int m = 2 * n;
    const Systems s = MakeSystems(m, n);
    if (LeastSquaresReference(s).empty()) {
        state.SkipWithError("korvel refused the benchmark system");
        return;
    }
    RowScratch a(m, n), b(m, 1), x(n, 1);
    const std::size_t mn = a.data.size();
    std::size_t i = 0;
    for (auto _ : state) {
        std::memcpy(a.data.data(), s.A(i), mn * sizeof(double));
        std::memcpy(b.data.data(), s.B(i), b.data.size() * sizeof(double));
        const int ok = LeastSquaresQR(a.ptr.data(), m, n, b.ptr.data(), 1, x.ptr.data());
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(x.data.data());
        benchmark::ClobberMemory();
        ++i;
    }
}

void LeastSquares_eigen(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int m = 2 * n;
    const Systems s = MakeSystems(m, n);
    Eigen::HouseholderQR<Eigen::MatrixXd> qr;
    Eigen::VectorXd x = Eigen::VectorXd::Zero(n);
    auto solve = [&](std::size_t i) {
        qr.compute(Eigen::Map<const RowMajorMatrix>(s.A(i), m, n));
        x = qr.solve(Eigen::Map<const Eigen::VectorXd>(s.B(i), m));
    };
    solve(0);
    if (!Matches(LeastSquaresReference(s), x)) {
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

void Orders(benchmark::internal::Benchmark* b) {
    for (const int n : {3, 8, 32, 128}) {
        b->Arg(n);
    }
}

BENCHMARK(Gauss_korvel)->Name("GaussSolvePivot/korvel")->Apply(Orders);
BENCHMARK(Gauss_eigen)->Name("GaussSolvePivot/eigen")->Apply(Orders);
BENCHMARK(LeastSquares_korvel)->Name("LeastSquaresQR/korvel")->Apply(Orders);
BENCHMARK(LeastSquares_eigen)->Name("LeastSquaresQR/eigen")->Apply(Orders);

} // namespace
