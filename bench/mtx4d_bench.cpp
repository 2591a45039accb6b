// The 4x4 product, inverse and determinant beside Eigen and GLM.
//
// Every implementation works on the same pool of row-major matrices. korvel
// inverts in place, so its timed work includes the copy of the input; Eigen's
// inverse() and glm::inverse return a new matrix. Each peer is checked once,
// before timing, against korvel on the whole pool.
#include "bench_support.h"

#include <korvel/mtx4d.h>

#include <Eigen/Dense>
#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// kPool random matrices, as 16 row-major doubles each.
const std::vector<double>& MatrixPool() {
    static const std::vector<double> pool = bench::RandomDoubles(16 * bench::kPool);
    return pool;
}

std::vector<ixMtx4d> KorvelMatrices() {
    std::vector<ixMtx4d> v;
    for (std::size_t i = 0; i < bench::kPool; ++i) {
        v.emplace_back(&MatrixPool()[16 * i]);
    }
    return v;
}

using ColMajor4d = Eigen::Matrix4d;
using RowMajor4d = Eigen::Matrix<double, 4, 4, Eigen::RowMajor>;

template <class Matrix>
std::vector<Matrix> EigenMatrices() {
    std::vector<Matrix> v;
    for (std::size_t i = 0; i < bench::kPool; ++i) {
        v.push_back(Eigen::Map<const RowMajor4d>(&MatrixPool()[16 * i]));
    }
    return v;
}

// GLM is column-major and multiplies column vectors on the right: the
// row-major korvel matrix M is the GLM matrix whose columns are M's rows, and
// korvel's A * B (A first) is GLM's B * A on those. The same memory holds
// M^-1 for korvel and (M^T)^-1 = (M^-1)^T for GLM.
std::vector<glm::dmat4> GlmMatrices() {
    std::vector<glm::dmat4> v;
    for (std::size_t i = 0; i < bench::kPool; ++i) {
        glm::dmat4 g;
        std::memcpy(&g[0][0], &MatrixPool()[16 * i], sizeof g);
        v.push_back(g);
    }
    return v;
}

// Whether a and b agree within 1e-9, relative to magnitudes above 1.
bool Close(double a, double b) {
    return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// Whether sixteen row-major values agree with korvel's matrix.
bool Close(const ixMtx4d& want, const double* got) {
    for (long k = 0; k < 16; ++k) {
        if (!Close(want[k / 4][k % 4], got[k])) {
            return false;
        }
    }
    return true;
}

template <class Matrix>
bool Close(const ixMtx4d& want, const Matrix& got) {
    const RowMajor4d rows = got;
    return Close(want, rows.data());
}

bool Close(const ixMtx4d& want, const glm::dmat4& got) {
    return Close(want, &got[0][0]);
}

// korvel's results on the pool, the reference every peer is checked against.
ixMtx4d KorvelProduct(std::size_t i) {
    const std::vector<ixMtx4d> m = KorvelMatrices();
    return m[i & bench::kPoolMask] * m[(i + 1) & bench::kPoolMask];
}

ixMtx4d KorvelInverse(std::size_t i) {
    ixMtx4d inv = KorvelMatrices()[i];
    inv.Invert();
    return inv;
}

double KorvelDeterminant(std::size_t i) {
    return KorvelMatrices()[i].Determinant();
}

// ------------------------------------------------------------------ product

template <bool kStored = false>
void Product_korvel(benchmark::State& state) {
    const std::vector<ixMtx4d> m = KorvelMatrices();
    bench::Sink<ixMtx4d, kStored> out;
    std::size_t i = 0;
    for (auto _ : state) {
        out.Put(i, m[i & bench::kPoolMask] * m[(i + 1) & bench::kPoolMask]);
        ++i;
    }
}

template <class Matrix, bool kStored = false>
void Product_eigen(benchmark::State& state) {
    const std::vector<Matrix> m = EigenMatrices<Matrix>();
    for (std::size_t i = 0; i < bench::kPool; ++i) {
        const Matrix p = m[i] * m[(i + 1) & bench::kPoolMask];
        if (!Close(KorvelProduct(i), p)) {
            state.SkipWithError("Eigen's product differs from korvel's");
            return;
        }
    }
    bench::Sink<Matrix, kStored> out;
    std::size_t i = 0;
    for (auto _ : state) {
        out.Put(i, m[i & bench::kPoolMask] * m[(i + 1) & bench::kPoolMask]);
        ++i;
    }
}

template <bool kStored = false>
void Product_glm(benchmark::State& state) {
    const std::vector<glm::dmat4> m = GlmMatrices();
    for (std::size_t i = 0; i < bench::kPool; ++i) {
        if (!Close(KorvelProduct(i), m[(i + 1) & bench::kPoolMask] * m[i])) {
            state.SkipWithError("GLM's product differs from korvel's");
            return;
        }
    }
    bench::Sink<glm::dmat4, kStored> out;
    std::size_t i = 0;
    for (auto _ : state) {
        out.Put(i, m[(i + 1) & bench::kPoolMask] * m[i & bench::kPoolMask]);
        ++i;
    }
}

BENCHMARK(Product_korvel<>)->Name("Mtx4d product/korvel");
BENCHMARK(Product_eigen<ColMajor4d>)->Name("Mtx4d product/eigen");
BENCHMARK(Product_eigen<RowMajor4d>)->Name("Mtx4d product/eigen-rowmajor");
BENCHMARK(Product_glm<>)->Name("Mtx4d product/glm");

// The same products, each result stored in a ring of outputs.
BENCHMARK(Product_korvel<true>)->Name("Mtx4d product stored/korvel");
BENCHMARK(Product_eigen<ColMajor4d, true>)->Name("Mtx4d product stored/eigen");
BENCHMARK(Product_eigen<RowMajor4d, true>)->Name("Mtx4d product stored/eigen-rowmajor");
BENCHMARK(Product_glm<true>)->Name("Mtx4d product stored/glm");

// ------------------------------------------------------------------ inverse

void Invert_korvel(benchmark::State& state) {
    const std::vector<ixMtx4d> m = KorvelMatrices();
    std::size_t i = 0;
    for (auto _ : state) {
        ixMtx4d inv = m[i & bench::kPoolMask];
        benchmark::DoNotOptimize(inv.Invert());
        benchmark::DoNotOptimize(inv);
        ++i;
    }
}

template <class Matrix>
void Invert_eigen(benchmark::State& state) {
    const std::vector<Matrix> m = EigenMatrices<Matrix>();
    for (std::size_t i = 0; i < bench::kPool; ++i) {
        const Matrix inv = m[i].inverse();
        if (!Close(KorvelInverse(i), inv)) {
            state.SkipWithError("Eigen's inverse differs from korvel's");
            return;
        }
    }
    std::size_t i = 0;
    for (auto _ : state) {
        Matrix inv = m[i & bench::kPoolMask].inverse();
        benchmark::DoNotOptimize(inv);
        ++i;
    }
}

void Invert_glm(benchmark::State& state) {
    const std::vector<glm::dmat4> m = GlmMatrices();
    for (std::size_t i = 0; i < bench::kPool; ++i) {
        if (!Close(KorvelInverse(i), glm::inverse(m[i]))) {
            state.SkipWithError("GLM's inverse differs from korvel's");
            return;
        }
    }
    std::size_t i = 0;
    for (auto _ : state) {
        glm::dmat4 inv = glm::inverse(m[i & bench::kPoolMask]);
        benchmark::DoNotOptimize(inv);
        ++i;
    }
}

BENCHMARK(Invert_korvel)->Name("Mtx4d invert/korvel");
BENCHMARK(Invert_eigen<ColMajor4d>)->Name("Mtx4d invert/eigen");
BENCHMARK(Invert_eigen<RowMajor4d>)->Name("Mtx4d invert/eigen-rowmajor");
BENCHMARK(Invert_glm)->Name("Mtx4d invert/glm");

// -------------------------------------------------------------- determinant

void Determinant_korvel(benchmark::State& state) {
    const std::vector<ixMtx4d> m = KorvelMatrices();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(m[i & bench::kPoolMask].Determinant());
        ++i;
    }
}

template <class Matrix>
void Determinant_eigen(benchmark::State& state) {
    const std::vector<Matrix> m = EigenMatrices<Matrix>();
    for (std::size_t i = 0; i < bench::kPool; ++i) {
        if (!Close(KorvelDeterminant(i), m[i].determinant())) {
            state.SkipWithError("Eigen's determinant differs from korvel's");
            return;
        }
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(m[i & bench::kPoolMask].determinant());
        ++i;
    }
}

void Determinant_glm(benchmark::State& state) {
    const std::vector<glm::dmat4> m = GlmMatrices();
    for (std::size_t i = 0; i < bench::kPool; ++i) {
        if (!Close(KorvelDeterminant(i), glm::determinant(m[i]))) {
            state.SkipWithError("GLM's determinant differs from korvel's");
            return;
        }
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(glm::determinant(m[i & bench::kPoolMask]));
        ++i;
    }
}

BENCHMARK(Determinant_korvel)->Name("Mtx4d determinant/korvel");
BENCHMARK(Determinant_eigen<ColMajor4d>)->Name("Mtx4d determinant/eigen");
BENCHMARK(Determinant_eigen<RowMajor4d>)->Name("Mtx4d determinant/eigen-rowmajor");
BENCHMARK(Determinant_glm)->Name("Mtx4d determinant/glm");

} // namespace
