// The 4x4 product, inverse and determinant beside Eigen and GLM.
#include "bench_support.h"

#include <korvel/mtx4d.h>

#include <Eigen/Dense>
#include <glm/glm.hpp>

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

template <class Matrix>
std::vector<Matrix> EigenMatrices() {
    std::vector<Matrix> v;
    for (std::size_t i = 0; i < bench::kPool; ++i) {
        v.push_back(
            Eigen::Map<const Eigen::Matrix<double, 4, 4, Eigen::RowMajor>>(&MatrixPool()[16 * i]));
    }
    return v;
}

// GLM is column-major and multiplies column vectors on the right: the
// row-major korvel matrix M is the GLM matrix whose columns are M's rows, and
// korvel's A * B (A first) is GLM's B * A on those.
std::vector<glm::dmat4> GlmMatrices() {
    std::vector<glm::dmat4> v;
    for (std::size_t i = 0; i < bench::kPool; ++i) {
        glm::dmat4 g;
        std::memcpy(&g[0][0], &MatrixPool()[16 * i], sizeof g);
        v.push_back(g);
    }
    return v;
}

void Product_korvel(benchmark::State& state) {
    const std::vector<ixMtx4d> m = KorvelMatrices();
    std::size_t i = 0;
    for (auto _ : state) {
        ixMtx4d p = m[i & bench::kPoolMask] * m[(i + 1) & bench::kPoolMask];
        benchmark::DoNotOptimize(p);
        ++i;
    }
}

template <class Matrix>
void Product_eigen(benchmark::State& state) {
    const std::vector<Matrix> m = EigenMatrices<Matrix>();
    std::size_t i = 0;
    for (auto _ : state) {
        Matrix p = m[i & bench::kPoolMask] * m[(i + 1) & bench::kPoolMask];
        benchmark::DoNotOptimize(p);
        ++i;
    }
}

void Product_glm(benchmark::State& state) {
    const std::vector<glm::dmat4> m = GlmMatrices();
    std::size_t i = 0;
    for (auto _ : state) {
        glm::dmat4 p = m[(i + 1) & bench::kPoolMask] * m[i & bench::kPoolMask];
        benchmark::DoNotOptimize(p);
        ++i;
    }
}

using ColMajor4d = Eigen::Matrix4d;
using RowMajor4d = Eigen::Matrix<double, 4, 4, Eigen::RowMajor>;

BENCHMARK(Product_korvel)->Name("Mtx4d product/korvel");
BENCHMARK(Product_eigen<ColMajor4d>)->Name("Mtx4d product/eigen");
BENCHMARK(Product_eigen<RowMajor4d>)->Name("Mtx4d product/eigen-rowmajor");
BENCHMARK(Product_glm)->Name("Mtx4d product/glm");

} // namespace
