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

#include <benchmark/benchmark.h>

#include <cstddef>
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

} // namespace bench
