// The products the headers inline, called through the shared library
// instead: this file is compiled without the inline copies
// (KORVEL_NO_HOST_INLINE), as for a host without the needed instruction
// set. Registered as the reference "call" beside each product's row.
#define KORVEL_NO_HOST_INLINE 1

#include "bench_support.h"

#include <korvel/mtx4d.h>
#include <korvel/vec3d.h>

#include <vector>

namespace {

// The pools of point_bench.cpp and mtx4d_bench.cpp (same seeds).
std::vector<ixMtx4d> AffineMatrices() {
    return bench::KorvelMatrices(bench::RandomAffineRows(777));
}

template <class Tuple>
std::vector<Tuple> Tuples() {
    const std::vector<double> d = bench::RandomDoubles(3 * bench::kPool, -10.0, 10.0, 31);
    std::vector<Tuple> v;
    for (std::size_t i = 0; i < bench::kPool; ++i) {
        v.emplace_back(d[3 * i], d[3 * i + 1], d[3 * i + 2]);
    }
    return v;
}

template <class Tuple, bool kStored>
void TupleProduct_call(benchmark::State& state) {
    const std::vector<ixMtx4d> m = AffineMatrices();
    const std::vector<Tuple> t = Tuples<Tuple>();
    bench::Sink<Tuple, kStored> out;
    std::size_t i = 0;
    for (auto _ : state) {
        Tuple p = t[i & bench::kPoolMask];
        out.Put(i, p * m[(i * 5) & bench::kPoolMask]);
        ++i;
    }
}

template <bool kStored>
void MatrixProduct_call(benchmark::State& state) {
    const std::vector<ixMtx4d> m = bench::KorvelMatrices(bench::RandomDoubles(16 * bench::kPool));
    bench::Sink<ixMtx4d, kStored> out;
    std::size_t i = 0;
    for (auto _ : state) {
        out.Put(i, m[i & bench::kPoolMask] * m[(i + 1) & bench::kPoolMask]);
        ++i;
    }
}

BENCHMARK(MatrixProduct_call<false>)->Name("Mtx4d product/call");
BENCHMARK(TupleProduct_call<ixCoord3d, false>)->Name("Point * Mtx4d/call");
BENCHMARK(TupleProduct_call<ixVec3d, false>)->Name("Vector * Mtx4d/call");
BENCHMARK(MatrixProduct_call<true>)->Name("Mtx4d product stored/call");
BENCHMARK(TupleProduct_call<ixCoord3d, true>)->Name("Point * Mtx4d stored/call");
BENCHMARK(TupleProduct_call<ixVec3d, true>)->Name("Vector * Mtx4d stored/call");

} // namespace
