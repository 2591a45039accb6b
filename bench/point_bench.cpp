// One point and one vector through a 4x4 matrix, beside Eigen and GLM.
//
// korvel multiplies row vectors on the left: p * M. The same transform in
// Eigen is M^T * p (column vectors), held as a column-major Matrix4d or as an
// Affine3d; in GLM it is the row-major M memcpy'd into a dmat4 times a
// column dvec4. korvel's products are inline in the host, as the peers are
// (call_bench.cpp times the same products called through the library).
// Each product is timed twice: its result only shown to the optimiser, and
// stored in a ring of outputs read after the loop.
#include "bench_support.h"

#include <korvel/mtx4d.h>
#include <korvel/vec3d.h>

#include <Eigen/Dense>
#include <Eigen/Geometry>
#include <glm/glm.hpp>

#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

namespace {

// kPool affine matrices as 16 row-major doubles.
const std::vector<double>& AffinePool() {
    // The pool is built on the first call and then shared, so the matrices of korvel, Eigen and
    // GLM all come from the same doubles. Matrix i occupies elements 16 * i to 16 * i + 15.
    static const std::vector<double> pool = bench::RandomAffineRows(777);
    return pool;
}

const std::vector<double>& TuplePool() {
    // Three consecutive doubles make one tuple: tuple 2 is read from elements 6 to 8. Points and
    // vectors use the same numbers.
    static const std::vector<double> pool = bench::RandomDoubles(3 * bench::kPool, -10.0, 10.0, 31);
    return pool;
}

std::vector<ixMtx4d> KorvelMatrices() {
    return bench::KorvelMatrices(AffinePool());
}

template <class Tuple>
std::vector<Tuple> KorvelTuples() {
    // Tuple is ixCoord3d or ixVec3d, each built from a pointer to its first double. Since the
    // numbers are equal, only the type decides whether the matrix's translation takes part in the
    // product.
    std::vector<Tuple> v;
    for (std::size_t i = 0; i < bench::kPool; ++i) {
        v.emplace_back(&TuplePool()[3 * i]);
    }
    return v;
}

// M^T: the row-major korvel matrix read as column-major.
Eigen::Matrix4d EigenMatrix(std::size_t i) {
    // Element 1, at row 0 and column 1 for korvel, lands at row 1 and column 0 here, and the
    // translation in elements 12 to 14 becomes the last column. Returning a Matrix4d copies the
    // mapped doubles out of the pool.
    return Eigen::Map<const Eigen::Matrix4d>(&AffinePool()[16 * i]);
}

std::vector<Eigen::Matrix4d> EigenMatrices() {
    std::vector<Eigen::Matrix4d> v;
    for (std::size_t i = 0; i < bench::kPool; ++i) {
        v.push_back(EigenMatrix(i));
    }
    return v;
}

std::vector<Eigen::Affine3d> EigenAffines() {
    std::vector<Eigen::Affine3d> v;
    for (std::size_t i = 0; i < bench::kPool; ++i) {
        // An Affine3d product takes the last row to be 0 0 0 1 without reading it, so this peer is
        // valid only while the pool holds affine matrices.
        v.emplace_back(EigenMatrix(i));
    }
    return v;
}

std::vector<Eigen::Matrix3d> EigenLinears() {
    std::vector<Eigen::Matrix3d> v;
    for (std::size_t i = 0; i < bench::kPool; ++i) {
        // A vector has w = 0, so the translation contributes nothing and the upper 3x3 block alone
        // gives the same result.
        v.push_back(EigenMatrix(i).topLeftCorner<3, 3>());
    }
    return v;
}

std::vector<Eigen::Vector3d> EigenTuples() {
    std::vector<Eigen::Vector3d> v;
    for (std::size_t i = 0; i < bench::kPool; ++i) {
        v.push_back(Eigen::Map<const Eigen::Vector3d>(&TuplePool()[3 * i]));
    }
    return v;
}

std::vector<glm::dmat4> GlmMatrices() {
    std::vector<glm::dmat4> v;
    for (std::size_t i = 0; i < bench::kPool; ++i) {
        glm::dmat4 g;
        // A dmat4 stores its columns one after another, so korvel's row r becomes GLM's column r
        // and sizeof g covers exactly one pool matrix.
        std::memcpy(&g[0][0], &AffinePool()[16 * i], sizeof g);
        v.push_back(g);
    }
    return v;
}

std::vector<glm::dvec3> GlmTuples() {
    std::vector<glm::dvec3> v;
    for (std::size_t i = 0; i < bench::kPool; ++i) {
        const double* t = &TuplePool()[3 * i];
        v.emplace_back(t[0], t[1], t[2]);
    }
    return v;
}

// The korvel results for every pool index, the reference of the checks.
template <class Tuple>
std::vector<ixTuple3d> KorvelResults() {
    const std::vector<ixMtx4d> m = KorvelMatrices();
    std::vector<Tuple> t = KorvelTuples<Tuple>();
    std::vector<ixTuple3d> r;
    for (std::size_t i = 0; i < bench::kPool; ++i) {
        // Tuple 1 meets matrix 5, tuple 2 matrix 10, and so on, with the mask wrapping the index.
        // The checks and the timed loops use this same pairing; change it in all of them together,
        // or the checks no longer cover the products being timed.
        r.push_back(t[i] * m[(i * 5) & bench::kPoolMask]);
    }
    return r;
}

// True when every peer result agrees with korvel's within 1e-9.
template <class Tuple, class Peer>
bool AgreesWithKorvel(Peer peer) {
    // The peer is called as peer(tuple index, matrix index, out) and must write x, y and z to out.
    // Tuple selects the reference: ixCoord3d for products with translation, ixVec3d for those
    // without.
    const std::vector<ixTuple3d> want = KorvelResults<Tuple>();
    for (std::size_t i = 0; i < bench::kPool; ++i) {
        double got[3];
        peer(i, (i * 5) & bench::kPoolMask, got);
        // The test is written as a negated <= so that a NaN on either side counts as a mismatch; a
        // plain > would let it pass.
        if (!(std::fabs(got[0] - want[i].x) <= 1e-9 && std::fabs(got[1] - want[i].y) <= 1e-9 &&
              std::fabs(got[2] - want[i].z) <= 1e-9)) {
            return false;
        }
    }
    return true;
}

// ------------------------------------------------------------------- korvel

template <class Tuple, bool kStored = false>
void Product_korvel(benchmark::State& state) {
    const std::vector<ixMtx4d> m = KorvelMatrices();
    const std::vector<Tuple> t = KorvelTuples<Tuple>();
    bench::Sink<Tuple, kStored> out;
    std::size_t i = 0;
    for (auto _ : state) {
        Tuple p = t[i & bench::kPoolMask];
        out.Put(i, p * m[(i * 5) & bench::kPoolMask]);
        ++i;
    }
}

// -------------------------------------------------------------------- Eigen

// w = 1 for a point, 0 for a vector: the homogeneous product M^T * (t, w).
template <int W, bool kStored = false>
void Homogeneous_eigen(benchmark::State& state) {
    const std::vector<Eigen::Matrix4d> m = EigenMatrices();
    const std::vector<Eigen::Vector3d> t = EigenTuples();
    if (!AgreesWithKorvel<std::conditional_t<W == 1, ixCoord3d, ixVec3d>>(
            [&](std::size_t ti, std::size_t mi, double* out) {
                const Eigen::Vector4d r =
                    m[mi] * Eigen::Vector4d(t[ti].x(), t[ti].y(), t[ti].z(), W);
                out[0] = r.x();
                out[1] = r.y();
                out[2] = r.z();
            })) {
        state.SkipWithError("Eigen result differs from korvel's");
        return;
    }
    bench::Sink<Eigen::Vector4d, kStored> out;
    std::size_t i = 0;
    for (auto _ : state) {
        const Eigen::Vector3d& p = t[i & bench::kPoolMask];
        out.Put(i, m[(i * 5) & bench::kPoolMask] * Eigen::Vector4d(p.x(), p.y(), p.z(), W));
        ++i;
    }
}

template <bool kStored = false>
void PointAffine_eigen(benchmark::State& state) {
    const std::vector<Eigen::Affine3d> m = EigenAffines();
    const std::vector<Eigen::Vector3d> t = EigenTuples();
    if (!AgreesWithKorvel<ixCoord3d>([&](std::size_t ti, std::size_t mi, double* out) {
            const Eigen::Vector3d r = m[mi] * t[ti];
            out[0] = r.x();
            out[1] = r.y();
            out[2] = r.z();
        })) {
        state.SkipWithError("Eigen result differs from korvel's");
        return;
    }
    bench::Sink<Eigen::Vector3d, kStored> out;
    std::size_t i = 0;
    for (auto _ : state) {
        out.Put(i, m[(i * 5) & bench::kPoolMask] * t[i & bench::kPoolMask]);
        ++i;
    }
}

template <bool kStored = false>
void VectorLinear_eigen(benchmark::State& state) {
    const std::vector<Eigen::Matrix3d> m = EigenLinears();
    const std::vector<Eigen::Vector3d> t = EigenTuples();
    if (!AgreesWithKorvel<ixVec3d>([&](std::size_t ti, std::size_t mi, double* out) {
            const Eigen::Vector3d r = m[mi] * t[ti];
            out[0] = r.x();
            out[1] = r.y();
            out[2] = r.z();
        })) {
        state.SkipWithError("Eigen result differs from korvel's");
        return;
    }
    bench::Sink<Eigen::Vector3d, kStored> out;
    std::size_t i = 0;
    for (auto _ : state) {
        out.Put(i, m[(i * 5) & bench::kPoolMask] * t[i & bench::kPoolMask]);
        ++i;
    }
}

// ---------------------------------------------------------------------- GLM

template <int W, bool kStored = false>
void Homogeneous_glm(benchmark::State& state) {
    const std::vector<glm::dmat4> m = GlmMatrices();
    const std::vector<glm::dvec3> t = GlmTuples();
    if (!AgreesWithKorvel<std::conditional_t<W == 1, ixCoord3d, ixVec3d>>(
            [&](std::size_t ti, std::size_t mi, double* out) {
                const glm::dvec4 r = m[mi] * glm::dvec4(t[ti], W);
                out[0] = r.x;
                out[1] = r.y;
                out[2] = r.z;
            })) {
        state.SkipWithError("GLM result differs from korvel's");
        return;
    }
    bench::Sink<glm::dvec4, kStored> out;
    std::size_t i = 0;
    for (auto _ : state) {
        out.Put(i, m[(i * 5) & bench::kPoolMask] * glm::dvec4(t[i & bench::kPoolMask], W));
        ++i;
    }
}

BENCHMARK(Product_korvel<ixCoord3d>)->Name("Point * Mtx4d/korvel");
BENCHMARK(Homogeneous_eigen<1>)->Name("Point * Mtx4d/eigen");
BENCHMARK(PointAffine_eigen<>)->Name("Point * Mtx4d/eigen-affine");
BENCHMARK(Homogeneous_glm<1>)->Name("Point * Mtx4d/glm");

BENCHMARK(Product_korvel<ixVec3d>)->Name("Vector * Mtx4d/korvel");
BENCHMARK(Homogeneous_eigen<0>)->Name("Vector * Mtx4d/eigen");
BENCHMARK(VectorLinear_eigen<>)->Name("Vector * Mtx4d/eigen-linear");
BENCHMARK(Homogeneous_glm<0>)->Name("Vector * Mtx4d/glm");

// The same products, each result stored in a ring of outputs.
BENCHMARK(Product_korvel<ixCoord3d, true>)->Name("Point * Mtx4d stored/korvel");
BENCHMARK(Homogeneous_eigen<1, true>)->Name("Point * Mtx4d stored/eigen");
BENCHMARK(PointAffine_eigen<true>)->Name("Point * Mtx4d stored/eigen-affine");
BENCHMARK(Homogeneous_glm<1, true>)->Name("Point * Mtx4d stored/glm");

BENCHMARK(Product_korvel<ixVec3d, true>)->Name("Vector * Mtx4d stored/korvel");
BENCHMARK(Homogeneous_eigen<0, true>)->Name("Vector * Mtx4d stored/eigen");
BENCHMARK(VectorLinear_eigen<true>)->Name("Vector * Mtx4d stored/eigen-linear");
BENCHMARK(Homogeneous_glm<0, true>)->Name("Vector * Mtx4d stored/glm");

} // namespace
