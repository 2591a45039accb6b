// Shared by the kernel tests: exact comparison of doubles and seeded inputs
// mixed with the values where rounding, signs of zero and NaN rules show.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <sstream>
#include <string>

namespace kernel_test {

inline std::uint64_t Bits(double d) {
    std::uint64_t u = 0;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

// Identical bits, or both NaN.
inline bool Same(double a, double b) {
    return Bits(a) == Bits(b) || (std::isnan(a) && std::isnan(b));
}

inline ::testing::AssertionResult SameValues(const double* got, const double* want, int n) {
    for (int i = 0; i < n; ++i) {
        if (!Same(got[i], want[i])) {
            std::ostringstream os;
            os.precision(17);
            os << "value " << i << ": got " << got[i] << " (bits " << std::hex << Bits(got[i])
               << "), want " << std::dec << want[i] << " (bits " << std::hex << Bits(want[i])
               << ")";
            return ::testing::AssertionFailure() << os.str();
        }
    }
    return ::testing::AssertionSuccess();
}

// Ordinary values in [-4, 4), or, with probability `extremeShare`, one of the
// values where rounding, signs of zero and NaN rules show. Drawn from the raw
// output of std::mt19937_64, whose sequence the standard fixes, so that the
// inputs, and the golden bits the results are held to, are the same on every
// platform.
class Values {
public:
    Values(unsigned seed, double extremeShare) : rng_(seed), extremeShare_(extremeShare) {}

    double Next() {
        if (Unit() >= extremeShare_) {
            return -4.0 + 8.0 * Unit();
        }
        static const double kExtreme[] = {0.0,
                                          -0.0,
                                          std::numeric_limits<double>::infinity(),
                                          -std::numeric_limits<double>::infinity(),
                                          std::numeric_limits<double>::quiet_NaN(),
                                          std::numeric_limits<double>::denorm_min(),
                                          -2.5e-310,
                                          1e308,
                                          -1.7e308,
                                          1.0,
                                          -1.0};
        return kExtreme[rng_() % (sizeof kExtreme / sizeof kExtreme[0])];
    }

    void Fill(double* v, int n) {
        for (int i = 0; i < n; ++i) {
            v[i] = Next();
        }
    }

    // A value in [0, 1) from 53 random bits.
    double Unit() { return static_cast<double>(rng_() >> 11) * 0x1p-53; }

    std::mt19937_64& Engine() { return rng_; }

private:
    std::mt19937_64 rng_;
    double extremeShare_;
};

// FNV-1a over the bits of n values, continuing from h; every NaN counts as
// the same value, since the sign and payload of a NaN result are left open.
inline std::uint64_t GoldenHash(const double* v, int n, std::uint64_t h) {
    for (int i = 0; i < n; ++i) {
        const std::uint64_t b = std::isnan(v[i]) ? 0x7ff8000000000000ull : Bits(v[i]);
        for (int k = 0; k < 8; ++k) {
            h ^= (b >> (8 * k)) & 0xffu;
            h *= 0x100000001b3ull;
        }
    }
    return h;
}

constexpr std::uint64_t kFnvBasis = 0xcbf29ce484222325ull;

// The kinds of data every comparison runs on.
const double kExtremeShares[] = {0.0, 0.3};

inline std::string Where(int c, double share, unsigned seed) {
    return "case " + std::to_string(c) + ", extreme share " + std::to_string(share) + ", seed " +
           std::to_string(seed);
}

} // namespace kernel_test
