// Whole arrays of points through one matrix, and their bounding box, beside
// Eigen and GLM, a plain loop over korvel's scalar operators and a memcpy of
// the input (the streaming bandwidth reference). Each runs on an array that
// stays in the second-level cache (kCachedPoints) and on one three times
// larger than this machine's last-level cache (kLargePoints), whose rows are
// memory-bound: bench/run times those in a repetition group of their own.
//
// korvel multiplies row vectors on the left: p * M. Eigen sees the points as
// a 3xN column-major matrix P and applies R * P + t, with R the transposed
// upper-left 3x3 block of M and t its row 3; GLM loops over dvec3 with the
// row-major M memcpy'd into a dmat4 (M^T in GLM's column-major terms). Each
// output buffer is allocated and written once before timing.
#include "bench_support.h"

#include <korvel/box3d.h>
#include <korvel/mtx4d.h>
#include <korvel/point_batch.h>
#include <korvel/vec3d.h>

#include <Eigen/Dense>
#include <glm/glm.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t kCachedPoints = 16384;  // 384 KiB of input
constexpr std::size_t kLargePoints = 4194304; // 96 MiB of input
// An absolute bound, not a relative one. With coordinates up to 10 and matrix elements up to 2 in
// magnitude, a transformed coordinate stays within 3 * 10 * 2 + 2 = 62, where double rounding is
// far smaller than this.
constexpr double kTolerance = 1e-9;

// The array length a benchmark instance runs on.
std::size_t Count(const benchmark::State& state) {
    return static_cast<std::size_t>(state.range(0));
}

// An affine matrix (column 3 = (0, 0, 0, 1)) as 16 row-major doubles.
const std::vector<double>& MatrixData() {
    // Built on the first call and kept for the whole run, so every implementation multiplies by
    // the same matrix.
    static const std::vector<double> m = [] {
        std::vector<double> v = bench::RandomDoubles(16, -2.0, 2.0, 4242);
        // With these zeros and the 1 below, a point (x, y, z, 1) keeps w = 1. The peers can
        // therefore drop the fourth component without dividing by it.
        v[3] = v[7] = v[11] = 0.0;
        v[15] = 1.0;
        return v;
    }();
    return m;
}

// kLargePoints tuples as 3 * kLargePoints doubles, x y z for each; the
// cached runs use the first kCachedPoints.
const std::vector<double>& TupleData() {
    static const std::vector<double> t = bench::RandomDoubles(3 * kLargePoints, -10.0, 10.0, 99);
    return t;
}

ixMtx4d KorvelMatrix() {
    return ixMtx4d(MatrixData().data());
}

// Views the flat array as tuples without copying: tuple i starts at double 3 * i. This holds only
// for a Tuple laid out as three packed doubles, and the pointer is valid only while the vector
// lives and is not resized.
template <class Tuple>
const Tuple* Tuples(const std::vector<double>& d) {
    return reinterpret_cast<const Tuple*>(d.data());
}

// Overload picked for non-const vectors, which here are the output buffers; the shared input is
// const and resolves to the read-only version.
template <class Tuple>
Tuple* Tuples(std::vector<double>& d) {
    return reinterpret_cast<Tuple*>(d.data());
}

// Counts the bytes of the input array once per iteration.
void CountBytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(Count(state) * 3 * sizeof(double)));
}

// Every batch benchmark at both sizes (defined below).
void Sizes(benchmark::internal::Benchmark* b);

// ------------------------------------------------------------- transforms

// korvel's results for the whole array, the reference of the peer checks.
template <bool kPoint>
const std::vector<double>& KorvelTransformed() {
    static const std::vector<double> out = [] {
        std::vector<double> o(3 * kLargePoints);
        if (kPoint) {
            korvel::TransformPoints(KorvelMatrix(), Tuples<ixCoord3d>(TupleData()),
                                    Tuples<ixCoord3d>(o), kLargePoints);
        } else {
            korvel::TransformVectors(KorvelMatrix(), Tuples<ixVec3d>(TupleData()),
                                     Tuples<ixVec3d>(o), kLargePoints);
        }
        return o;
    }();
    return out;
}

template <bool kPoint>
bool CheckTransformed(benchmark::State& state, const std::vector<double>& out) {
    const std::vector<double>& ref = KorvelTransformed<kPoint>();
    for (std::size_t i = 0; i < 3 * Count(state); ++i) {
        if (!(std::fabs(out[i] - ref[i]) <= kTolerance)) {
            state.SkipWithError("result differs from korvel's");
            return false;
        }
    }
    return true;
}

template <bool kPoint>
void Transform_korvel(benchmark::State& state) {
    const std::size_t n = Count(state);
    const ixMtx4d m = KorvelMatrix();
    const std::vector<double>& in = TupleData();
    std::vector<double> out(3 * n);
    for (auto _ : state) {
        if (kPoint) {
            korvel::TransformPoints(m, Tuples<ixCoord3d>(in), Tuples<ixCoord3d>(out), n);
        } else {
            korvel::TransformVectors(m, Tuples<ixVec3d>(in), Tuples<ixVec3d>(out), n);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    CountBytes(state);
}

// The scalar operator point by point.
template <bool kPoint>
void Transform_loop(benchmark::State& state) {
    const std::size_t n = Count(state);
    ixMtx4d m = KorvelMatrix();
    const std::vector<double>& in = TupleData();
    std::vector<double> out(3 * n);
    auto run = [&] {
        for (std::size_t i = 0; i < n; ++i) {
            if (kPoint) {
                Tuples<ixCoord3d>(out)[i] = ixCoord3d(Tuples<ixCoord3d>(in)[i]) * m;
            } else {
                Tuples<ixVec3d>(out)[i] = ixVec3d(Tuples<ixVec3d>(in)[i]) * m;
            }
        }
    };
    run();
    if (!CheckTransformed<kPoint>(state, out)) {
        return;
    }
    for (auto _ : state) {
        run();
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    CountBytes(state);
}

using Points = Eigen::Map<const Eigen::Matrix3Xd>;
using PointsOut = Eigen::Map<Eigen::Matrix3Xd>;

// M^T: the row-major korvel matrix read as column-major.
Eigen::Matrix4d EigenMatrix() {
    // Eigen reads element (r, c) from data[4 * c + r], so M's row 3, stored at indices 12 to 14,
    // becomes the top of column 3. The map is copied into the returned matrix.
    return Eigen::Map<const Eigen::Matrix4d>(MatrixData().data());
}

// R * P (+ t) as one expression; kLazy asks for the coefficient-wise product
// that is written straight into the output, without a temporary.
template <bool kPoint, bool kLazy>
void Transform_eigen(benchmark::State& state) {
    const std::size_t n = Count(state);
    const Eigen::Matrix4d mt = EigenMatrix();
    const Eigen::Matrix3d r = mt.topLeftCorner<3, 3>();
    const Eigen::Vector3d t = mt.topRightCorner<3, 1>();
    const std::vector<double>& in = TupleData();
    std::vector<double> out(3 * n);
    const Points p(in.data(), 3, n);
    PointsOut o(out.data(), 3, n);
    auto run = [&] {
        if (kLazy && kPoint) {
            o.noalias() = r.lazyProduct(p).colwise() + t;
        } else if (kLazy) {
            o.noalias() = r.lazyProduct(p);
        } else if (kPoint) {
            o.noalias() = (r * p).colwise() + t;
        } else {
            o.noalias() = r * p;
        }
    };
    run();
    if (!CheckTransformed<kPoint>(state, out)) {
        return;
    }
    for (auto _ : state) {
        run();
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    CountBytes(state);
}

template <bool kPoint>
void Transform_glm(benchmark::State& state) {
    const std::size_t n = Count(state);
    glm::dmat4 g;
    std::memcpy(&g[0][0], MatrixData().data(), sizeof g);
    const glm::dmat3 g3(g);
    const std::vector<double>& in = TupleData();
    std::vector<double> out(3 * n);
    const glm::dvec3* p = Tuples<glm::dvec3>(in);
    glm::dvec3* o = Tuples<glm::dvec3>(out);
    auto run = [&] {
        for (std::size_t i = 0; i < n; ++i) {
            if (kPoint) {
                o[i] = glm::dvec3(g * glm::dvec4(p[i], 1.0));
            } else {
                o[i] = g3 * p[i];
            }
        }
    };
    run();
    if (!CheckTransformed<kPoint>(state, out)) {
        return;
    }
    for (auto _ : state) {
        run();
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    CountBytes(state);
}

// The bytes of the input array into a separate buffer.
void Copy(benchmark::State& state) {
    const std::size_t n = Count(state);
    const std::vector<double>& in = TupleData();
    std::vector<double> out(3 * n);
    for (auto _ : state) {
        std::memcpy(out.data(), in.data(), out.size() * sizeof(double));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    CountBytes(state);
}

static_assert(sizeof(glm::dvec3) == sizeof(ixCoord3d), "GLM reads the same array");

BENCHMARK(Transform_korvel<true>)->Name("TransformPoints/korvel")->Apply(Sizes);
BENCHMARK(Transform_loop<true>)->Name("TransformPoints/loop")->Apply(Sizes);
BENCHMARK(Transform_eigen<true, false>)->Name("TransformPoints/eigen")->Apply(Sizes);
BENCHMARK(Transform_eigen<true, true>)->Name("TransformPoints/eigen-lazy")->Apply(Sizes);
BENCHMARK(Transform_glm<true>)->Name("TransformPoints/glm")->Apply(Sizes);
BENCHMARK(Copy)->Name("TransformPoints/copy")->Apply(Sizes);

BENCHMARK(Transform_korvel<false>)->Name("TransformVectors/korvel")->Apply(Sizes);
BENCHMARK(Transform_loop<false>)->Name("TransformVectors/loop")->Apply(Sizes);
BENCHMARK(Transform_eigen<false, false>)->Name("TransformVectors/eigen")->Apply(Sizes);
BENCHMARK(Transform_eigen<false, true>)->Name("TransformVectors/eigen-lazy")->Apply(Sizes);
BENCHMARK(Transform_glm<false>)->Name("TransformVectors/glm")->Apply(Sizes);
BENCHMARK(Copy)->Name("TransformVectors/copy")->Apply(Sizes);

// ---------------------------------------------------------------- bounds

// korvel's box of the first n points, the reference of the peer checks.
ixBox3d KorvelBox(std::size_t n) {
    return korvel::BoundingBox(Tuples<ixCoord3d>(TupleData()), n);
}

// lo, hi against korvel's box, per axis.
bool CheckBox(benchmark::State& state, const double* lo, const double* hi) {
    const ixBox3d want = KorvelBox(Count(state));
    for (long a = 0; a < 3; ++a) {
        if (!(std::fabs(lo[a] - want.get_min(a)) <= kTolerance &&
              std::fabs(hi[a] - want.get_max(a)) <= kTolerance)) {
            state.SkipWithError("box differs from korvel's");
            return false;
        }
    }
    return true;
}

void Box_korvel(benchmark::State& state) {
    const std::size_t n = Count(state);
    const ixCoord3d* p = Tuples<ixCoord3d>(TupleData());
    for (auto _ : state) {
        ixBox3d box = korvel::BoundingBox(p, n);
        benchmark::DoNotOptimize(box);
    }
    CountBytes(state);
}

// SetEmpty, then += point by point.
void Box_loop(benchmark::State& state) {
    const std::size_t n = Count(state);
    const ixCoord3d* p = Tuples<ixCoord3d>(TupleData());
    auto run = [&] {
        ixBox3d box;
        box.SetEmpty();
        for (std::size_t i = 0; i < n; ++i) {
            box += p[i];
        }
        return box;
    };
    const ixBox3d first = run();
    if (!(first == KorvelBox(n))) {
        state.SkipWithError("box differs from korvel's");
        return;
    }
    for (auto _ : state) {
        ixBox3d box = run();
        benchmark::DoNotOptimize(box);
    }
    CountBytes(state);
}

// The peers as an expert writes them: one pass over the points, four
// independent pairs of min and max accumulators (so that no comparison
// waits for the one before), merged at the end. n is a multiple of 4.
void Box_eigen(benchmark::State& state) {
    const std::size_t n = Count(state);
    const Points p(TupleData().data(), 3, n);
    using Acc = Eigen::Array3d;
    auto run = [&](Eigen::Vector3d& lo, Eigen::Vector3d& hi) {
        Acc lo0 = p.col(0).array(), lo1 = lo0, lo2 = lo0, lo3 = lo0;
        Acc hi0 = lo0, hi1 = lo0, hi2 = lo0, hi3 = lo0;
        for (Eigen::Index i = 0; i < static_cast<Eigen::Index>(n); i += 4) {
            lo0 = lo0.min(p.col(i).array());
            hi0 = hi0.max(p.col(i).array());
            lo1 = lo1.min(p.col(i + 1).array());
            hi1 = hi1.max(p.col(i + 1).array());
            lo2 = lo2.min(p.col(i + 2).array());
            hi2 = hi2.max(p.col(i + 2).array());
            lo3 = lo3.min(p.col(i + 3).array());
            hi3 = hi3.max(p.col(i + 3).array());
        }
        lo = lo0.min(lo1).min(lo2.min(lo3)).matrix();
        hi = hi0.max(hi1).max(hi2.max(hi3)).matrix();
    };
    Eigen::Vector3d lo, hi;
    run(lo, hi);
    if (!CheckBox(state, lo.data(), hi.data())) {
        return;
    }
    for (auto _ : state) {
        run(lo, hi);
        benchmark::DoNotOptimize(lo);
        benchmark::DoNotOptimize(hi);
    }
    CountBytes(state);
}

void Box_glm(benchmark::State& state) {
    const std::size_t n = Count(state);
    const glm::dvec3* p = Tuples<glm::dvec3>(TupleData());
    auto run = [&](glm::dvec3& lo, glm::dvec3& hi) {
        glm::dvec3 lo0 = p[0], lo1 = p[0], lo2 = p[0], lo3 = p[0];
        glm::dvec3 hi0 = p[0], hi1 = p[0], hi2 = p[0], hi3 = p[0];
        for (std::size_t i = 0; i < n; i += 4) {
            lo0 = glm::min(lo0, p[i]);
            hi0 = glm::max(hi0, p[i]);
            lo1 = glm::min(lo1, p[i + 1]);
            hi1 = glm::max(hi1, p[i + 1]);
            lo2 = glm::min(lo2, p[i + 2]);
            hi2 = glm::max(hi2, p[i + 2]);
            lo3 = glm::min(lo3, p[i + 3]);
            hi3 = glm::max(hi3, p[i + 3]);
        }
        lo = glm::min(glm::min(lo0, lo1), glm::min(lo2, lo3));
        hi = glm::max(glm::max(hi0, hi1), glm::max(hi2, hi3));
    };
    glm::dvec3 lo, hi;
    run(lo, hi);
    if (!CheckBox(state, &lo.x, &hi.x)) {
        return;
    }
    for (auto _ : state) {
        run(lo, hi);
        benchmark::DoNotOptimize(lo);
        benchmark::DoNotOptimize(hi);
    }
    CountBytes(state);
}

// Every batch benchmark at both sizes.
void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(static_cast<std::int64_t>(kCachedPoints))
        ->Arg(static_cast<std::int64_t>(kLargePoints))
        ->Unit(benchmark::kMicrosecond);
}

BENCHMARK(Box_korvel)->Name("BoundingBox/korvel")->Apply(Sizes);
BENCHMARK(Box_loop)->Name("BoundingBox/loop")->Apply(Sizes);
BENCHMARK(Box_eigen)->Name("BoundingBox/eigen")->Apply(Sizes);
BENCHMARK(Box_glm)->Name("BoundingBox/glm")->Apply(Sizes);
BENCHMARK(Copy)->Name("BoundingBox/copy")->Apply(Sizes);

} // namespace
