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
// values where rounding, signs of zero and NaN rules show.
class Values {
public:
    Values(unsigned seed, double extremeShare) : rng_(seed), extremeShare_(extremeShare) {}

    double Next() {
        if (pick_(rng_) >= extremeShare_) {
            return ordinary_(rng_);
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
        std::uniform_int_distribution<int> which(0, sizeof kExtreme / sizeof kExtreme[0] - 1);
        return kExtreme[which(rng_)];
    }

    void Fill(double* v, int n) {
        for (int i = 0; i < n; ++i) {
            v[i] = Next();
        }
    }

private:
    std::mt19937_64 rng_;
    double extremeShare_;
    std::uniform_real_distribution<double> pick_{0.0, 1.0};
    std::uniform_real_distribution<double> ordinary_{-4.0, 4.0};
};

// The kinds of data every comparison runs on.
const double kExtremeShares[] = {0.0, 0.3};

inline std::string Where(int c, double share, unsigned seed) {
    return "case " + std::to_string(c) + ", extreme share " + std::to_string(share) + ", seed " +
           std::to_string(seed);
}

} // namespace kernel_test
