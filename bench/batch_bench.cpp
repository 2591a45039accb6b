// Whole arrays of a million points through one matrix, and their bounding
// box, beside Eigen and GLM, a plain loop over korvel's scalar operators and
// a memcpy of the input (the streaming bandwidth reference).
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

// One array holds 3 * 1,000,000 doubles, 24,000,000 bytes where a double takes 8. Inputs, outputs
// and the korvel references are all sized from this one constant, so the unchecked indexing in the
// loops depends on it.
constexpr std::size_t kPoints = 1000000;
// An absolute bound, not a relative one. With coordinates up to 10 and matrix elements up to 2 in
// magnitude, a transformed coordinate stays within 3 * 10 * 2 + 2 = 62, where double rounding is
// far smaller than this.
constexpr double kTolerance = 1e-9;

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

// kPoints tuples as 3 * kPoints doubles, x y z for each.
const std::vector<double>& TupleData() {
    // Generated on the first call. The benchmarks fetch it before their timed loops, so the random
    // number generation is never part of a measurement.
    static const std::vector<double> t = bench::RandomDoubles(3 * kPoints, -10.0, 10.0, 99);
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
    // Call this after the timed loop, when the iteration count is final. Output bytes are left
    // out, so a transform, a bounding box and the memcpy report rates on the same basis of
    // 24,000,000 bytes per iteration.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(kPoints * 3 * sizeof(double)));
}

// ------------------------------------------------------------- transforms

// korvel's results for the whole array, the reference of the peer checks.
template <bool kPoint>
const std::vector<double>& KorvelTransformed() {
    // Each value of kPoint instantiates its own static, so points and vectors have separate
    // references, each computed once on first use.
    static const std::vector<double> out = [] {
        std::vector<double> o(3 * kPoints);
        if (kPoint) {
            korvel::TransformPoints(KorvelMatrix(), Tuples<ixCoord3d>(TupleData()),
                                    Tuples<ixCoord3d>(o), kPoints);
        } else {
            korvel::TransformVectors(KorvelMatrix(), Tuples<ixVec3d>(TupleData()),
                                     Tuples<ixVec3d>(o), kPoints);
        }
        return o;
    }();
    return out;
}

// Expects at least 3 * kPoints values in out. On the first mismatch it marks the benchmark as
// failed and returns false, and the caller must then return without entering its timed loop.
template <bool kPoint>
bool CheckTransformed(benchmark::State& state, const std::vector<double>& out) {
    const std::vector<double>& ref = KorvelTransformed<kPoint>();
    for (std::size_t i = 0; i < ref.size(); ++i) {
        // Written as a negated <= so that a NaN, for which every comparison is false, counts as a
        // difference.
        if (!(std::fabs(out[i] - ref[i]) <= kTolerance)) {
            state.SkipWithError("result differs from korvel's");
            return false;
        }
    }
    return true;
}

// There is no check here because korvel's own result is the reference the others are compared
// with.
template <bool kPoint>
void Transform_korvel(benchmark::State& state) {
    const ixMtx4d m = KorvelMatrix();
    const std::vector<double>& in = TupleData();
    std::vector<double> out(in.size());
    for (auto _ : state) {
        if (kPoint) {
            korvel::TransformPoints(m, Tuples<ixCoord3d>(in), Tuples<ixCoord3d>(out), kPoints);
        } else {
            korvel::TransformVectors(m, Tuples<ixVec3d>(in), Tuples<ixVec3d>(out), kPoints);
        }
        // Exposing the buffer's address and then clobbering memory makes the stores count as
        // observed; otherwise the optimizer could drop work whose results are never read.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    CountBytes(state);
}

// The scalar operator point by point.
template <bool kPoint>
void Transform_loop(benchmark::State& state) {
    ixMtx4d m = KorvelMatrix();
    const std::vector<double>& in = TupleData();
    std::vector<double> out(in.size());
    // The same lambda serves the check and the timed loop, so the code that is measured is the
    // code whose result was compared.
    auto run = [&] {
        for (std::size_t i = 0; i < kPoints; ++i) {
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
    const Eigen::Matrix4d mt = EigenMatrix();
    // Fixed-size copies taken before timing: the 3x3 block serves points and vectors alike, the
    // translation only points.
    const Eigen::Matrix3d r = mt.topLeftCorner<3, 3>();
    const Eigen::Vector3d t = mt.topRightCorner<3, 1>();
    const std::vector<double>& in = TupleData();
    std::vector<double> out(in.size());
    // Maps wrap the existing buffers without copying; column i is the point at doubles 3 * i to 3
    // * i + 2.
    const Points p(in.data(), 3, kPoints);
    PointsOut o(out.data(), 3, kPoints);
    auto run = [&] {
        // Both flags are compile-time constants, so each instantiation uses just one of these four
        // branches. The noalias() calls are valid because p and o map different buffers.
        if (kLazy && kPoint) {
            o.noalias() = r.lazyProduct(p).colwise() + t;
        } else if (kLazy) {
            o.noalias() = r.lazyProduct(p);
        } else if (kPoint) {
            // Here the product is nested in a larger expression, so Eigen evaluates it into a
            // temporary before adding t to each column; noalias() covers only the outer
            // assignment. The plain product below is written directly into o.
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
    glm::dmat4 g;
    // g[c] is column c in GLM, so M's rows become g's columns and the translation row lands in
    // g[3].
    std::memcpy(&g[0][0], MatrixData().data(), sizeof g);
    // Keeps the upper-left 3x3 block and drops the translation, which vectors must not receive.
    const glm::dmat3 g3(g);
    const std::vector<double>& in = TupleData();
    std::vector<double> out(in.size());
    const glm::dvec3* p = Tuples<glm::dvec3>(in);
    glm::dvec3* o = Tuples<glm::dvec3>(out);
    auto run = [&] {
        for (std::size_t i = 0; i < kPoints; ++i) {
            if (kPoint) {
                // The w of 1.0 adds g[3], the translation. The resulting w is 1 again, and the
                // conversion to dvec3 discards it.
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
    const std::vector<double>& in = TupleData();
    std::vector<double> out(in.size());
    for (auto _ : state) {
        std::memcpy(out.data(), in.data(), in.size() * sizeof(double));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    CountBytes(state);
}

static_assert(sizeof(glm::dvec3) == sizeof(ixCoord3d), "GLM reads the same array");

BENCHMARK(Transform_korvel<true>)->Name("TransformPoints/korvel")->Unit(benchmark::kMicrosecond);
BENCHMARK(Transform_loop<true>)->Name("TransformPoints/loop")->Unit(benchmark::kMicrosecond);
// The template arguments are kPoint, then kLazy.
BENCHMARK(Transform_eigen<true, false>)
    ->Name("TransformPoints/eigen")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Transform_eigen<true, true>)
    ->Name("TransformPoints/eigen-lazy")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Transform_glm<true>)->Name("TransformPoints/glm")->Unit(benchmark::kMicrosecond);
BENCHMARK(Copy)->Name("TransformPoints/copy")->Unit(benchmark::kMicrosecond);

BENCHMARK(Transform_korvel<false>)->Name("TransformVectors/korvel")->Unit(benchmark::kMicrosecond);
BENCHMARK(Transform_loop<false>)->Name("TransformVectors/loop")->Unit(benchmark::kMicrosecond);
BENCHMARK(Transform_eigen<false, false>)
    ->Name("TransformVectors/eigen")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Transform_eigen<false, true>)
    ->Name("TransformVectors/eigen-lazy")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Transform_glm<false>)->Name("TransformVectors/glm")->Unit(benchmark::kMicrosecond);
// Copy is registered again under each operation's name because the summary groups by the text
// before the slash, and each row needs its own "copy" entry.
BENCHMARK(Copy)->Name("TransformVectors/copy")->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- bounds

const ixBox3d& KorvelBox() {
    // Computed on the first call and then reused, so the repeated calls in CheckBox cost no
    // further pass over the points.
    static const ixBox3d box = korvel::BoundingBox(Tuples<ixCoord3d>(TupleData()), kPoints);
    return box;
}

// lo, hi against korvel's box, per axis.
bool CheckBox(benchmark::State& state, const double* lo, const double* hi) {
    // lo and hi must each point to three consecutive doubles in x, y, z order.
    for (long a = 0; a < 3; ++a) {
        // Negated for the same reason as in CheckTransformed: a NaN bound fails the check.
        if (!(std::fabs(lo[a] - KorvelBox().get_min(a)) <= kTolerance &&
              std::fabs(hi[a] - KorvelBox().get_max(a)) <= kTolerance)) {
            state.SkipWithError("box differs from korvel's");
            return false;
        }
    }
    return true;
}

void Box_korvel(benchmark::State& state) {
    const ixCoord3d* p = Tuples<ixCoord3d>(TupleData());
    for (auto _ : state) {
        ixBox3d box = korvel::BoundingBox(p, kPoints);
        benchmark::DoNotOptimize(box);
    }
    CountBytes(state);
}

// SetEmpty, then += point by point.
void Box_loop(benchmark::State& state) {
    const ixCoord3d* p = Tuples<ixCoord3d>(TupleData());
    auto run = [&] {
        // A new box is emptied in every run, so no bounds carry over from the previous iteration.
        ixBox3d box;
        box.SetEmpty();
        for (std::size_t i = 0; i < kPoints; ++i) {
            box += p[i];
        }
        return box;
    };
    const ixBox3d first = run();
    // Uses the box type's own operator== rather than CheckBox and its tolerance.
    if (!(first == KorvelBox())) {
        state.SkipWithError("box differs from korvel's");
        return;
    }
    for (auto _ : state) {
        ixBox3d box = run();
        benchmark::DoNotOptimize(box);
    }
    CountBytes(state);
}

// The rows of the 3xN map are the axes, so each rowwise reduction yields one value per axis.
// Minimum and maximum are separate expressions, so the points are traversed more than once per
// iteration, while CountBytes still counts them once.
void Box_eigen(benchmark::State& state) {
    const Points p(TupleData().data(), 3, kPoints);
    Eigen::Vector3d lo = p.rowwise().minCoeff();
    Eigen::Vector3d hi = p.rowwise().maxCoeff();
    if (!CheckBox(state, lo.data(), hi.data())) {
        return;
    }
    for (auto _ : state) {
        lo = p.rowwise().minCoeff();
        hi = p.rowwise().maxCoeff();
        benchmark::DoNotOptimize(lo);
        benchmark::DoNotOptimize(hi);
    }
    CountBytes(state);
}

void Box_glm(benchmark::State& state) {
    const glm::dvec3* p = Tuples<glm::dvec3>(TupleData());
    auto run = [&](glm::dvec3& lo, glm::dvec3& hi) {
        // Starting values far outside the input range of -10 to 10, so the first point replaces
        // both. Resetting them inside run keeps iterations independent.
        lo = glm::dvec3(1e308);
        hi = glm::dvec3(-1e308);
        for (std::size_t i = 0; i < kPoints; ++i) {
            lo = glm::min(lo, p[i]);
            hi = glm::max(hi, p[i]);
        }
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

BENCHMARK(Box_korvel)->Name("BoundingBox/korvel")->Unit(benchmark::kMicrosecond);
BENCHMARK(Box_loop)->Name("BoundingBox/loop")->Unit(benchmark::kMicrosecond);
BENCHMARK(Box_eigen)->Name("BoundingBox/eigen")->Unit(benchmark::kMicrosecond);
BENCHMARK(Box_glm)->Name("BoundingBox/glm")->Unit(benchmark::kMicrosecond);
BENCHMARK(Copy)->Name("BoundingBox/copy")->Unit(benchmark::kMicrosecond);

} // namespace
