// Shared by the comparison benchmarks: seeded input pools, so that each
// iteration works on different data and nothing folds to a constant, and the
// naming rule the summary table reads.
//
// Naming: every benchmark is registered as "<operation>/<implementation>",
// with an argument (an order n, say) appended by Google Benchmark as
// "/<n>". The implementation "korvel" is the library; "copy" (a memcpy of
// the same bytes) and "loop" (a plain loop over korvel's scalar operator) are
// references; every other implementation is a peer.
#pragma once

#include <korvel/mtx4d.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <random>
#include <vector>

namespace bench {

/// Inputs cycled through by index: a power of two, small enough to stay in
/// the first-level cache, large enough to defeat value prediction.
constexpr std::size_t kPool = 64;
constexpr std::size_t kPoolMask = kPool - 1;

/// Uniform doubles in [lo, hi) from a fixed seed: the same inputs in every
/// run and for every implementation.
inline std::vector<double> RandomDoubles(std::size_t count, double lo = -1.0, double hi = 1.0,
                                         unsigned seed = 12345) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> dist(lo, hi);
    std::vector<double> v(count);
    for (double& x : v) {
        x = dist(rng);
    }
    return v;
}

/// kPool affine matrices (column 3 = (0, 0, 0, 1)), 16 row-major doubles
/// each, the other elements uniform in [-2, 2).
inline std::vector<double> RandomAffineRows(unsigned seed) {
    std::vector<double> v = RandomDoubles(16 * kPool, -2.0, 2.0, seed);
    for (std::size_t i = 0; i < kPool; ++i) {
        double* m = &v[16 * i];
        m[3] = m[7] = m[11] = 0.0;
        m[15] = 1.0;
    }
    return v;
}

/// The korvel matrices of consecutive blocks of 16 row-major doubles.
inline std::vector<ixMtx4d> KorvelMatrices(const std::vector<double>& rows) {
    std::vector<ixMtx4d> v;
    for (std::size_t i = 0; i + 16 <= rows.size(); i += 16) {
        v.emplace_back(&rows[i]);
    }
    return v;
}

/// Slots of the ring of outputs: a power of two.
constexpr std::size_t kRing = 1024;
constexpr std::size_t kRingMask = kRing - 1;

/// Where a benchmark's results go. Unstored (kStored false), each result is
/// only shown to the optimiser (DoNotOptimize) and may stay in registers.
/// Stored, each is written to a ring of kRing outputs at slots in a fixed
/// random order, and the ring is read once the timing ends, as host code
/// stores results that it reads later.
template <class T, bool kStored>
class Sink {
public:
    Sink() {
        if (kStored) {
            slots_.resize(kRing);
            order_.resize(kRing);
            std::iota(order_.begin(), order_.end(), std::size_t{0});
            std::shuffle(order_.begin(), order_.end(), std::mt19937_64(2718));
        }
    }
    Sink(const Sink&) = delete;
    Sink& operator=(const Sink&) = delete;

    /// Result number i.
    void Put(std::size_t i, T value) {
        if constexpr (kStored) {
            slots_[order_[i & kRingMask]] = value;
        } else {
            benchmark::DoNotOptimize(value);
        }
    }

    /// Reads every stored result back (a byte of each), after the timed loop.
    ~Sink() {
        if constexpr (kStored) {
            benchmark::ClobberMemory();
            unsigned char sum = 0;
            for (const T& t : slots_) {
                sum = static_cast<unsigned char>(sum + *reinterpret_cast<const unsigned char*>(&t));
            }
            benchmark::DoNotOptimize(sum);
        }
    }

private:
    std::vector<T> slots_;
    std::vector<std::size_t> order_;
};

} // namespace bench
