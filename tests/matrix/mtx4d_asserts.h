// Building and comparing 4x4 matrices in tests: from sixteen elements row by
// row, and exact, bit-for-bit and printed comparisons.
#pragma once

#include <korvel/mtx4d.h>

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

using Elems = std::array<double, 16>; // row by row

inline ixMtx4d Mat(const Elems& e) {
    return ixMtx4d(e.data());
}

inline Elems Get(const ixMtx4d& m) {
    Elems e{};
    for (long r = 0; r < 4; ++r) {
        for (long c = 0; c < 4; ++c) {
            e[static_cast<std::size_t>(4 * r + c)] = m[r][c];
        }
    }
    return e;
}

inline std::string Show(const ixMtx4d& m) {
    std::ostringstream os;
    os.precision(17);
    for (long r = 0; r < 4; ++r) {
        os << "\n  [" << m[r][0] << ", " << m[r][1] << ", " << m[r][2] << ", " << m[r][3] << "]";
    }
    return os.str();
}

// Exact numeric equality of all sixteen elements (-0 matches +0).
inline ::testing::AssertionResult MatIs(const ixMtx4d& m, const Elems& want) {
    const Elems got = Get(m);
    for (std::size_t i = 0; i < 16; ++i) {
        if (!(got[i] == want[i])) {
            return ::testing::AssertionFailure()
                   << "element (" << i / 4 << ", " << i % 4 << ") is " << got[i] << ", want "
                   << want[i] << "; matrix:" << Show(m);
        }
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult MatIs(const ixMtx4d& m, const ixMtx4d& want) {
    return MatIs(m, Get(want));
}

// Bit-for-bit equality of all sixteen elements (NaNs and signed zeros
// included), for "unchanged" checks.
inline ::testing::AssertionResult SameBits(const ixMtx4d& a, const ixMtx4d& b) {
    std::uint64_t ua[16];
    std::uint64_t ub[16];
    std::memcpy(ua, &a[0][0], sizeof ua);
    std::memcpy(ub, &b[0][0], sizeof ub);
    for (int i = 0; i < 16; ++i) {
        if (ua[i] != ub[i]) {
            return ::testing::AssertionFailure() << "bits differ at element (" << i / 4 << ", "
                                                 << i % 4 << ");" << Show(a) << "\nvs" << Show(b);
        }
    }
    return ::testing::AssertionSuccess();
}
