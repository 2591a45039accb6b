// Shared helpers of the planar construction tests: exact and bit-for-bit
// point comparisons, result arrays pre-filled with junk and checked emptied,
// and distances computed independently of the library.
#pragma once

#include <korvel/containers.h>
#include <korvel/vec2d.h>

#include <gtest/gtest.h>

#include "golden_inputs.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

using Points2d = CArray<ixCoord2d, ixCoord2d&>;

// The sentinels written into outputs that must stay unwritten.
constexpr double kSentinel = -7.25;
const ixCoord2d kSentinelPt(-7.25, 9.5);

inline std::uint64_t Bits(double d) {
    std::uint64_t u = 0;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

inline ::testing::AssertionResult SameBits(const ixTuple2d& a, const ixTuple2d& b) {
    if (Bits(a.x) == Bits(b.x) && Bits(a.y) == Bits(b.y)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << a.x << ", " << a.y << "), want (" << b.x << ", " << b.y << ") bit for bit";
}

inline ::testing::AssertionResult PointNear(const ixTuple2d& t, double x, double y, double tol) {
    if (std::fabs(t.x - x) <= tol && std::fabs(t.y - y) <= tol) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << t.x << ", " << t.y << "), want (" << x << ", " << y << ") within " << tol;
}

// Three junk points, to show that a function empties the array first.
inline void FillJunk(Points2d& pts) {
    for (int i = 0; i < 3; ++i) {
        ixCoord2d junk(1234.5, -i);
        pts.Add(junk);
    }
}

// Empty, and the storage released, as the result arrays are left on 0.
inline ::testing::AssertionResult EmptyAndReleased(const Points2d& pts) {
    if (pts.GetSize() == 0 && pts.GetData() == nullptr) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "size " << pts.GetSize() << ", data " << static_cast<const void*>(pts.GetData());
}

inline double Dist(const ixCoord2d& a, const ixCoord2d& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

using golden::Draw;

using golden::Fnv1a;

inline std::uint64_t Fnv1a(const ixTuple2d& t, std::uint64_t h) {
    return Fnv1a(t.y, Fnv1a(t.x, h));
}

constexpr std::uint64_t kFnvBasis = 0xcbf29ce484222325ull;

// Distance of q from the line (p, d), computed independently of the library.
inline double DistToLine(const ixCoord2d& q, const ixCoord2d& p, const ixVec2d& d) {
    return std::fabs((q.x - p.x) * d.y - (q.y - p.y) * d.x) / std::hypot(d.x, d.y);
}
