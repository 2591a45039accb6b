// The array operations against the scalar operators, bit for bit: each
// kernel path (portable, AVX2) and the public function, separate and in-place
// arrays, random data and edge values, and the memory around the output.
#include <korvel/box3d.h>
#include <korvel/mtx4d.h>
#include <korvel/point_batch.h>
#include <korvel/vec3d.h>

#include "vector/point_batch_kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr unsigned kSeed = 20261222;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kDenormal = std::numeric_limits<double>::denorm_min() * 12345.0;

// The NaN this processor makes of an invalid operation (inf * 0, inf - inf).
// An array whose only NaN is this one meets no other NaN in any sum or
// product, so every result bit is defined by the operations alone.
double DefaultNaN() {
    volatile double inf = kInf;
    return inf * 0.0;
}

// Sizes around the groups of four tuples and the four quarters of the bounds
// scan (taken from 16 points on), and two large ones.
const std::size_t kSizes[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 1000, 100003};

// Values for which a reordering or a wrong tie rule shows: signed zeros,
// infinities, NaN, the extremes of the empty box, denormals.
const double kEdgeValues[] = {0.0,    -0.0,      kInf,       -kInf, DefaultNaN(), 1e308, -1e308,
                              1e-308, kDenormal, -kDenormal, 1.0,   -1.0,         0.5,   3.0};

bool SameBits(const void* a, const void* b, std::size_t bytes) {
    return bytes == 0 || std::memcmp(a, b, bytes) == 0;
}

// The same bits, except that any NaN matches any NaN.
bool SameBitsOrBothNaN(const double* a, const double* b, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (!(SameBits(&a[i], &b[i], sizeof(double)) || (std::isnan(a[i]) && std::isnan(b[i])))) {
            return false;
        }
    }
    return true;
}

// Draws each coordinate from `pool`, or uniformly from [-1e3, 1e3) when the
// pool is empty.
std::vector<double> Coordinates(std::size_t count, std::mt19937_64& rng,
                                const std::vector<double>& pool = {}) {
    std::uniform_real_distribution<double> uniform(-1e3, 1e3);
    std::uniform_int_distribution<std::size_t> pick(0, pool.empty() ? 0 : pool.size() - 1);
    std::vector<double> v(count);
    for (double& x : v) {
        x = pool.empty() ? uniform(rng) : pool[pick(rng)];
    }
    return v;
}

ixMtx4d RandomMatrix(std::mt19937_64& rng) {
    const std::vector<double> e = Coordinates(16, rng);
    return ixMtx4d(e.data());
}

// A random matrix with about one element in four replaced by an edge value.
ixMtx4d EdgeMatrix(std::mt19937_64& rng) {
    std::vector<double> e = Coordinates(16, rng);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kEdgeValues) - 1);
    for (std::size_t i = 0; i < e.size(); i += 1 + rng() % 4) {
        e[i] = kEdgeValues[pick(rng)];
    }
    return ixMtx4d(e.data());
}

// ------------------------------------------------------------- transforms

// The output array between guard tuples, `before` of them (at least one)
// ahead of it and four after it, whose bits must survive. Varying `before`
// moves the output across the four 8-byte offsets within 32 bytes, which
// decides where the streaming stores begin.
struct Guarded {
    static constexpr std::size_t kAfter = 4;
    std::vector<double> d;
    std::size_t before;
    std::size_t n;

    Guarded(std::size_t count, std::size_t lead)
        : d(3 * (lead + count + kAfter)), before(lead), n(count) {
        for (std::size_t i = 0; i < d.size(); ++i) {
            const std::uint64_t bits = 0x7FF4DEAD00000000u + i; // a signalling-NaN pattern
            std::memcpy(&d[i], &bits, sizeof bits);
        }
    }
    double* data() { return d.data() + 3 * before; }
    bool GuardsIntact() const {
        const Guarded fresh(n, before);
        const std::size_t tail = 3 * (before + n);
        return SameBits(d.data(), fresh.d.data(), 3 * before * sizeof(double)) &&
               SameBits(d.data() + tail, fresh.d.data() + tail, 3 * kAfter * sizeof(double));
    }
};

using Kernel = void (*)(const double*, const double*, double*, std::size_t);

struct TransformCase {
    const char* name;
    Kernel portable;
    Kernel avx2;
    Kernel dispatch;
    void (*reference)(const ixMtx4d&, const std::vector<double>&, std::vector<double>&);
    void (*api)(const ixMtx4d&, const double*, double*, std::size_t);
};

/// A failing case prints as its name, not as the bytes of the struct.
void PrintTo(const TransformCase& c, std::ostream* os) {
    *os << c.name;
}

void PointReference(const ixMtx4d& m, const std::vector<double>& in, std::vector<double>& out) {
    for (std::size_t i = 0; 3 * i < in.size(); ++i) {
        const ixCoord3d r = ixCoord3d(&in[3 * i]) * m;
        std::memcpy(&out[3 * i], &r, sizeof r);
    }
}

void VectorReference(const ixMtx4d& m, const std::vector<double>& in, std::vector<double>& out) {
    for (std::size_t i = 0; 3 * i < in.size(); ++i) {
        const ixVec3d r = ixVec3d(&in[3 * i]) * m;
        std::memcpy(&out[3 * i], &r, sizeof r);
    }
}

void PointApi(const ixMtx4d& m, const double* in, double* out, std::size_t n) {
    korvel::TransformPoints(m, reinterpret_cast<const ixCoord3d*>(in),
                            reinterpret_cast<ixCoord3d*>(out), n);
}

void VectorApi(const ixMtx4d& m, const double* in, double* out, std::size_t n) {
    korvel::TransformVectors(m, reinterpret_cast<const ixVec3d*>(in),
                             reinterpret_cast<ixVec3d*>(out), n);
}

#if KORVEL_HAVE_AVX2_KERNELS
constexpr Kernel kPointsAvx2 = korvel::detail::TransformPointsAvx2;
constexpr Kernel kVectorsAvx2 = korvel::detail::TransformVectorsAvx2;
#else
constexpr Kernel kPointsAvx2 = nullptr;
constexpr Kernel kVectorsAvx2 = nullptr;
#endif

const TransformCase kTransforms[] = {
    {"Points", korvel::detail::TransformPointsPortable, kPointsAvx2,
     korvel::detail::TransformPoints, PointReference, PointApi},
    {"Vectors", korvel::detail::TransformVectorsPortable, kVectorsAvx2,
     korvel::detail::TransformVectors, VectorReference, VectorApi},
};

// How a result is compared with the scalar operator's.
enum class Match {
    kExactBits,
    // Exact bits, but any NaN for a NaN: when two NaNs with different bits
    // meet in one sum or product, which of them comes out follows the operand
    // order of the machine instruction, which the compiler chooses freely for
    // the commutative + and * (the scalar code itself differs between an
    // optimised and an unoptimised build of the library).
    kAnyNaNForNaN,
};

class TransformArray : public ::testing::TestWithParam<TransformCase> {
protected:
    using Run = std::function<void(const double*, double*, std::size_t)>;

    static bool Matches(const double* out, const std::vector<double>& expected, Match match) {
        return match == Match::kExactBits
                   ? SameBits(out, expected.data(), expected.size() * sizeof(double))
                   : SameBitsOrBothNaN(out, expected.data(), expected.size());
    }

    // Runs one path on `in`, into a separate guarded array and in place, and
    // compares both with the scalar operator's results.
    static void ExpectPath(const char* path, const Run& run, const std::vector<double>& in,
                           const std::vector<double>& expected, std::size_t shift, Match match) {
        const std::size_t n = in.size() / 3;
        SCOPED_TRACE(std::string(path) + ", n = " + std::to_string(n) + ", output shifted by " +
                     std::to_string(shift));
        Guarded separate(n, 1 + shift);
        run(in.data(), separate.data(), n);
        EXPECT_TRUE(Matches(separate.data(), expected, match));
        EXPECT_TRUE(separate.GuardsIntact());

        Guarded inplace(n, 1 + shift);
        if (n != 0) {
            std::memcpy(inplace.data(), in.data(), in.size() * sizeof(double));
        }
        run(inplace.data(), inplace.data(), n);
        EXPECT_TRUE(Matches(inplace.data(), expected, match));
        EXPECT_TRUE(inplace.GuardsIntact());
    }

    void ExpectAllPaths(const ixMtx4d& m, const std::vector<double>& in, std::size_t shift,
                        Match match = Match::kExactBits) {
        const TransformCase& c = GetParam();
        std::vector<double> expected(in.size());
        c.reference(m, in, expected);
        const double* e = m[0];
        std::vector<std::pair<const char*, Run>> paths = {
            {"portable",
             [&](const double* i, double* o, std::size_t n) { c.portable(e, i, o, n); }},
            {"dispatch",
             [&](const double* i, double* o, std::size_t n) { c.dispatch(e, i, o, n); }},
            {"public", [&](const double* i, double* o, std::size_t n) { c.api(m, i, o, n); }},
        };
        if (c.avx2 != nullptr && korvel::detail::CpuHasAvx2()) {
            paths.push_back(
                {"avx2", [&](const double* i, double* o, std::size_t n) { c.avx2(e, i, o, n); }});
        }
        for (const auto& [name, run] : paths) {
            ExpectPath(name, run, in, expected, shift, match);
        }
    }
};

TEST_P(TransformArray, RandomDataMatchesScalarOperatorForEverySize) {
    SCOPED_TRACE("seed " + std::to_string(kSeed));
    std::mt19937_64 rng(kSeed);
    for (std::size_t n : kSizes) {
        const ixMtx4d m = RandomMatrix(rng);
        ExpectAllPaths(m, Coordinates(3 * n, rng), n % 4);
    }
}

// Large outputs are written with streaming stores from the first 32-byte
// boundary on: every offset of the output from such a boundary.
TEST_P(TransformArray, StreamedOutputMatchesScalarOperatorAtEveryAlignment) {
    SCOPED_TRACE("seed " + std::to_string(kSeed + 5));
    std::mt19937_64 rng(kSeed + 5);
    const std::size_t n = korvel::detail::kStreamingOutputBytes / sizeof(ixCoord3d) + 3;
    for (std::size_t shift = 0; shift < 4; ++shift) {
        ExpectAllPaths(RandomMatrix(rng), Coordinates(3 * n, rng), shift);
    }
}

// Signed zeros, infinities, extremes, denormals and the one NaN that invalid
// operations also make, in the points and in the matrix: exact bits.
TEST_P(TransformArray, EdgeValuesMatchScalarOperator) {
    SCOPED_TRACE("seed " + std::to_string(kSeed + 1));
    std::mt19937_64 rng(kSeed + 1);
    const std::vector<double> pool(std::begin(kEdgeValues), std::end(kEdgeValues));
    for (std::size_t n : {std::size_t{1}, std::size_t{5}, std::size_t{17}, std::size_t{1000}}) {
        for (int trial = 0; trial < 8; ++trial) {
            ExpectAllPaths(EdgeMatrix(rng), Coordinates(3 * n, rng, pool), trial % 4);
        }
    }
}

// NaNs of other signs and payloads as well: every non-NaN result exact, and a
// NaN wherever the scalar operator gives one.
TEST_P(TransformArray, MixedNaNsGiveNaNWhereScalarOperatorDoes) {
    SCOPED_TRACE("seed " + std::to_string(kSeed + 4));
    std::mt19937_64 rng(kSeed + 4);
    std::vector<double> pool(std::begin(kEdgeValues), std::end(kEdgeValues));
    pool.push_back(kNaN);
    pool.push_back(-kNaN);
    pool.push_back(std::nan("0x1234"));
    for (std::size_t n : {std::size_t{5}, std::size_t{1000}}) {
        for (int trial = 0; trial < 8; ++trial) {
            ExpectAllPaths(EdgeMatrix(rng), Coordinates(3 * n, rng, pool), trial % 4,
                           Match::kAnyNaNForNaN);
        }
    }
}

TEST_P(TransformArray, ZeroCountAcceptsNullPointers) {
    const TransformCase& c = GetParam();
    const ixMtx4d m;
    c.portable(m[0], nullptr, nullptr, 0);
    c.dispatch(m[0], nullptr, nullptr, 0);
    c.api(m, nullptr, nullptr, 0);
    if (c.avx2 != nullptr && korvel::detail::CpuHasAvx2()) {
        c.avx2(m[0], nullptr, nullptr, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(PointBatch, TransformArray, ::testing::ValuesIn(kTransforms),
                         [](const ::testing::TestParamInfo<TransformCase>& info) {
                             return std::string(info.param.name);
                         });

// ----------------------------------------------------------------- bounds

// The box SetEmpty() and += point by point give, or `start` grown the same
// way.
ixBox3d ScalarBox(const std::vector<double>& p, const ixBox3d* start = nullptr) {
    ixBox3d box;
    if (start != nullptr) {
        box = *start;
    } else {
        box.SetEmpty();
    }
    for (std::size_t i = 0; 3 * i < p.size(); ++i) {
        box += ixCoord3d(&p[3 * i]);
    }
    return box;
}

using GrowKernel = void (*)(const double*, std::size_t, double*, double*);

ixBox3d KernelBox(GrowKernel grow, const std::vector<double>& p, const ixBox3d& start) {
    ixCoord3d lo = start.get_min_corner(), hi = start.get_max_corner();
    grow(p.empty() ? nullptr : p.data(), p.size() / 3, &lo.x, &hi.x);
    ixBox3d box;
    box.set_min_corner(lo);
    box.set_max_corner(hi);
    return box;
}

// Every path, from the empty box (the public function too) and from `start`.
void ExpectBoxesMatch(const std::vector<double>& p, const ixBox3d& start) {
    const std::size_t n = p.size() / 3;
    SCOPED_TRACE("n = " + std::to_string(n));
    ixBox3d empty;
    empty.SetEmpty();
    const ixBox3d expected = ScalarBox(p);
    const ixBox3d grown = ScalarBox(p, &start);

    const ixBox3d api =
        korvel::BoundingBox(p.empty() ? nullptr : reinterpret_cast<const ixCoord3d*>(p.data()), n);
    EXPECT_TRUE(SameBits(&api, &expected, sizeof api)) << "public";

    struct Path {
        const char* name;
        GrowKernel grow;
    };
    std::vector<Path> paths = {{"portable", korvel::detail::GrowBoundsPortable}};
#if KORVEL_HAVE_AVX2_KERNELS
    if (korvel::detail::CpuHasAvx2()) {
        paths.push_back({"avx2", korvel::detail::GrowBoundsAvx2});
    }
#endif
    for (const Path& path : paths) {
        const ixBox3d from_empty = KernelBox(path.grow, p, empty);
        const ixBox3d from_start = KernelBox(path.grow, p, start);
        EXPECT_TRUE(SameBits(&from_empty, &expected, sizeof expected)) << path.name;
        EXPECT_TRUE(SameBits(&from_start, &grown, sizeof grown)) << path.name << " from a box";
    }
}

TEST(PointBatchBounds, RandomDataMatchesScalarGrowthForEverySize) {
    SCOPED_TRACE("seed " + std::to_string(kSeed + 2));
    std::mt19937_64 rng(kSeed + 2);
    const ixBox3d start(-10.0, 10.0, -0.0, 0.0, 5.0, 6.0);
    for (std::size_t n : kSizes) {
        ExpectBoxesMatch(Coordinates(3 * n, rng), start);
    }
}

// Coordinates drawn from small pools, so that the extreme value of an axis is
// hit many times: a zero extreme keeps the sign of its first occurrence,
// whichever quarter of the array that falls in.
TEST(PointBatchBounds, TiesNaNAndExtremesMatchScalarGrowth) {
    SCOPED_TRACE("seed " + std::to_string(kSeed + 3));
    std::mt19937_64 rng(kSeed + 3);
    const std::vector<std::vector<double>> pools = {
        {0.0, -0.0, 1.0},
        {0.0, -0.0, -1.0},
        {0.0, -0.0},
        {0.0, -0.0, kNaN},
        {kNaN},
        {kInf, -kInf, kNaN},
        {1e308, -1e308, kNaN},
        {kDenormal, -kDenormal, 0.0, -0.0},
        std::vector<double>(std::begin(kEdgeValues), std::end(kEdgeValues)),
    };
    const ixBox3d start(0.0, -0.0, -0.0, 0.0, 1e308, -1e308);
    for (const std::vector<double>& pool : pools) {
        for (std::size_t n : kSizes) {
            ExpectBoxesMatch(Coordinates(3 * n, rng, pool), start);
        }
    }
}

// All points zero on every axis, the first sign chosen per axis, the other
// sign placed in every later position: min and max keep the first sign.
TEST(PointBatchBounds, FirstOfTiedZerosStaysOnEveryAxis) {
    const std::size_t n = 37;
    for (int first_signs = 0; first_signs < 8; ++first_signs) {
        for (std::size_t other = 1; other < n; ++other) {
            std::vector<double> p(3 * n);
            for (std::size_t i = 0; i < n; ++i) {
                for (int a = 0; a < 3; ++a) {
                    const bool negative = ((first_signs >> a) & 1) != (i >= other);
                    p[3 * i + a] = negative ? -0.0 : 0.0;
                }
            }
            SCOPED_TRACE("signs " + std::to_string(first_signs) + ", other sign from point " +
                         std::to_string(other));
            ExpectBoxesMatch(p, ixBox3d(1.0, -1.0, 1.0, -1.0, 1.0, -1.0));
        }
    }
}

TEST(PointBatchBounds, NoPointsGiveTheEmptyBox) {
    ixBox3d empty;
    empty.SetEmpty();
    const ixBox3d box = korvel::BoundingBox(nullptr, 0);
    EXPECT_TRUE(SameBits(&box, &empty, sizeof box));
}

} // namespace
