// Platform-independent random inputs and a hash of result bits, for the
// tests that hold seeded results to golden values.
#pragma once

#include <cstdint>
#include <cstring>
#include <random>

namespace golden {

/// A value in [lo, hi) from 53 random bits of two draws of std::mt19937,
/// whose sequence the standard fixes: the same inputs on every platform, so
/// that results can be held to golden bits.
inline double Draw(std::mt19937& rng, double lo, double hi) {
    const std::uint32_t a = rng() >> 5, b = rng() >> 6;
    const double u = (a * 67108864.0 + b) * 0x1p-53;
    return lo + u * (hi - lo);
}

/// FNV-1a over the eight bytes of d's bit pattern, low byte first,
/// continuing from h.
inline std::uint64_t Fnv1a(double d, std::uint64_t h) {
    std::uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    for (int k = 0; k < 8; ++k) {
        h ^= (b >> (8 * k)) & 0xffu;
        h *= 0x100000001b3ull;
    }
    return h;
}

} // namespace golden
