// Internal kernels; see point_batch_kernels.h.
#include "vector/point_batch_kernels.h"

#include <cstdint>

#if KORVEL_HAVE_AVX2_KERNELS
#include <immintrin.h>
#endif

namespace korvel::detail {

namespace {

// The elements the products read, copied once so that stores to out cannot
// be taken to change them: k[4*r + c] = m[r][c] for c = 0..2 and rows 0..2,
// row 3 too for points; every other entry is 0 and never used.
struct Block {
    double k[16];
};

template <bool kPoint>
Block CopyBlock(const double* m) {
    Block b{};
    for (int r = 0; r < (kPoint ? 4 : 3); ++r) {
        for (int c = 0; c < 3; ++c) {
            b.k[4 * r + c] = m[4 * r + c];
        }
    }
    return b;
}

// One tuple through the matrix, in the order of ixTuple3d::Mul and
// ixCoord3d::operator*=: ((x*m0c + y*m1c) + z*m2c), then + m3c for a point.
// All three inputs are read before any output is written.
template <bool kPoint>
inline void TransformOne(const Block& b, const double* in, double* out) {
    const double* k = b.k;
    const double x = in[0], y = in[1], z = in[2];
    double rx = x * k[0] + y * k[4] + z * k[8];
    double ry = x * k[1] + y * k[5] + z * k[9];
    double rz = x * k[2] + y * k[6] + z * k[10];
    if (kPoint) {
        rx = rx + k[12];
        ry = ry + k[13];
        rz = rz + k[14];
    }
    out[0] = rx;
    out[1] = ry;
    out[2] = rz;
}

template <bool kPoint>
void TransformRun(const Block& b, const double* in, double* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        TransformOne<kPoint>(b, in + 3 * i, out + 3 * i);
    }
}

// The strict rule of ixBox3d::operator+=(const ixCoord3d&) on one axis.
inline void TakeValue(double p, double& lo, double& hi) {
    if (p < lo) {
        lo = p;
    }
    if (p > hi) {
        hi = p;
    }
}

// The corners of the empty box, as ixBox3d::SetEmpty sets them.
constexpr double kEmptyMin = 1e308;
constexpr double kEmptyMax = -1e308;

// The first double of a tuple array: the tuples are three consecutive
// doubles without padding (see the layout assertions of <korvel/vec3d.h>).
inline const double* Doubles(const ixCoord3d* t) {
    return t == nullptr ? nullptr : &t->x;
}

// The portable bounds scan, inlined into each kernel that runs it, so that
// BoundingBoxPortable reaches the loop without a further call.
__attribute__((always_inline)) inline void GrowScalar(const double* points, std::size_t n,
                                                      double* lo, double* hi) {
    if (n == 0) {
        return;
    }
    double lx = lo[0], ly = lo[1], lz = lo[2];
    double hx = hi[0], hy = hi[1], hz = hi[2];
    for (std::size_t i = 0; i < n; ++i) {
        const double* p = points + 3 * i;
        TakeValue(p[0], lx, hx);
        TakeValue(p[1], ly, hy);
        TakeValue(p[2], lz, hz);
    }
    lo[0] = lx;
    lo[1] = ly;
    lo[2] = lz;
    hi[0] = hx;
    hi[1] = hy;
    hi[2] = hz;
}

} // namespace

void TransformPointsPortable(const double* m, const double* in, double* out, std::size_t n) {
    if (n != 0) {
        TransformRun<true>(CopyBlock<true>(m), in, out, n);
    }
}

void TransformVectorsPortable(const double* m, const double* in, double* out, std::size_t n) {
    if (n != 0) {
        TransformRun<false>(CopyBlock<false>(m), in, out, n);
    }
}

void GrowBoundsPortable(const double* points, std::size_t n, double* lo, double* hi) {
    GrowScalar(points, n, lo, hi);
}

ixBox3d BoundingBoxPortable(const ixCoord3d* points, std::size_t n) {
    double lo[3] = {kEmptyMin, kEmptyMin, kEmptyMin};
    double hi[3] = {kEmptyMax, kEmptyMax, kEmptyMax};
    GrowScalar(Doubles(points), n, lo, hi);
    return ixBox3d(lo[0], hi[0], lo[1], hi[1], lo[2], hi[2]);
}

#if KORVEL_HAVE_AVX2_KERNELS

namespace {

// ------------------------------------------------------------ transforms
//
// Four tuples are twelve doubles, three registers:
//   L0 = (x0 y0 z0 x1), L1 = (y1 z1 x2 y2), L2 = (z2 x3 y3 z3).
// They are regrouped into X = (x0 x1 x2 x3), Y and Z, each output component
// is computed for the four tuples at once in the scalar order, and the
// results are regrouped back. Regrouping moves values without changing them.

struct Lanes {
    __m256d x, y, z;
};

__attribute__((target("avx2"))) inline Lanes Gather(__m256d l0, __m256d l1, __m256d l2) {
    const __m256d a = _mm256_blend_pd(l0, l1, 0xC);         // x0 y0 x2 y2
    const __m256d b = _mm256_permute2f128_pd(l0, l2, 0x21); // z0 x1 z2 x3
    const __m256d c = _mm256_blend_pd(l1, l2, 0xC);         // y1 z1 y3 z3
    return {_mm256_blend_pd(a, b, 0xA), _mm256_shuffle_pd(a, c, 0x5), _mm256_blend_pd(b, c, 0xA)};
}

struct Rows {
    __m256d l0, l1, l2;
};

__attribute__((target("avx2"))) inline Rows Scatter(const Lanes& v) {
    const __m256d a = _mm256_shuffle_pd(v.x, v.y, 0x0); // x0 y0 x2 y2
    const __m256d b = _mm256_blend_pd(v.z, v.x, 0xA);   // z0 x1 z2 x3
    const __m256d c = _mm256_shuffle_pd(v.y, v.z, 0xF); // y1 z1 y3 z3
    return {_mm256_permute2f128_pd(a, b, 0x20), _mm256_blend_pd(c, a, 0xC),
            _mm256_permute2f128_pd(b, c, 0x31)};
}

// Every used matrix element broadcast to four lanes.
struct Broadcast {
    __m256d k[4][3];
};

__attribute__((target("avx2"))) inline Broadcast BroadcastBlock(const Block& b) {
    Broadcast w;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            w.k[r][c] = _mm256_set1_pd(b.k[4 * r + c]);
        }
    }
    return w;
}

template <bool kPoint>
__attribute__((target("avx2"))) inline __m256d Component(const Broadcast& w, const Lanes& v,
                                                         int c) {
    __m256d r = _mm256_add_pd(_mm256_mul_pd(v.x, w.k[0][c]), _mm256_mul_pd(v.y, w.k[1][c]));
    r = _mm256_add_pd(r, _mm256_mul_pd(v.z, w.k[2][c]));
    if (kPoint) {
        r = _mm256_add_pd(r, w.k[3][c]);
    }
    return r;
}

template <bool kPoint>
__attribute__((target("avx2"))) inline Rows TransformFour(const Broadcast& w, const double* in) {
    const Lanes v = Gather(_mm256_loadu_pd(in), _mm256_loadu_pd(in + 4), _mm256_loadu_pd(in + 8));
    return Scatter(
        {Component<kPoint>(w, v, 0), Component<kPoint>(w, v, 1), Component<kPoint>(w, v, 2)});
}

// Four tuples at a time over whole groups, the rest one by one. With kStream
// the first up to three tuples go one by one, so that out + 3*i is 32-byte
// aligned for the streaming stores.
template <bool kPoint, bool kStream>
__attribute__((target("avx2"))) void TransformAvx2(const double* m, const double* in, double* out,
                                                   std::size_t n) {
    const Block b = CopyBlock<kPoint>(m);
    std::size_t i = 0;
    if (kStream) {
        for (; i < n && reinterpret_cast<std::uintptr_t>(out + 3 * i) % 32 != 0; ++i) {
            TransformOne<kPoint>(b, in + 3 * i, out + 3 * i);
        }
    }
    const Broadcast w = BroadcastBlock(b);
    for (; i + 4 <= n; i += 4) {
        const Rows r = TransformFour<kPoint>(w, in + 3 * i);
        double* o = out + 3 * i;
        if (kStream) {
            _mm256_stream_pd(o, r.l0);
            _mm256_stream_pd(o + 4, r.l1);
            _mm256_stream_pd(o + 8, r.l2);
        } else {
            _mm256_storeu_pd(o, r.l0);
            _mm256_storeu_pd(o + 4, r.l1);
            _mm256_storeu_pd(o + 8, r.l2);
        }
    }
    if (kStream) {
        _mm_sfence();
    }
    TransformRun<kPoint>(b, in + 3 * i, out + 3 * i, n - i);
}

template <bool kPoint>
__attribute__((target("avx2"))) void TransformDispatchAvx2(const double* m, const double* in,
                                                           double* out, std::size_t n) {
    if (n >= kStreamingOutputBytes / (3 * sizeof(double))) {
        TransformAvx2<kPoint, true>(m, in, out, n);
    } else {
        TransformAvx2<kPoint, false>(m, in, out, n);
    }
}

// ---------------------------------------------------------------- bounds
//
// A point is one register (x, y, z, -): lane a runs the scalar rule of axis
// a over the points in order. _mm256_min_pd(p, lo) is "p < lo ? p : lo" and
// _mm256_max_pd(p, hi) is "p > hi ? p : hi", lane by lane: exactly the strict
// rule, NaN and tied zeros included. Lane 3 holds the next point's x (or 0)
// and is never stored.

struct Bounds {
    __m256d lo, hi;
};

__attribute__((target("avx2"))) inline void Take(Bounds& b, __m256d p) {
    b.lo = _mm256_min_pd(p, b.lo);
    b.hi = _mm256_max_pd(p, b.hi);
}

// The three doubles at p and a zero, without reading p[3].
__attribute__((target("avx2"))) inline __m256d LoadThree(const double* p) {
    return _mm256_insertf128_pd(_mm256_castpd128_pd256(_mm_loadu_pd(p)), _mm_load_sd(p + 2), 1);
}

__attribute__((target("avx2"))) inline void StoreThree(double* p, __m256d v) {
    _mm_storeu_pd(p, _mm256_castpd256_pd128(v));
    _mm_store_sd(p + 2, _mm256_extractf128_pd(v, 1));
}

// The last n >= 1 points of the array: the final one is read without
// reading past it.
__attribute__((target("avx2"))) inline void TakeTail(Bounds& b, const double* p, std::size_t n) {
    for (std::size_t i = 0; i + 1 < n; ++i) {
        Take(b, _mm256_loadu_pd(p + 3 * i));
    }
    Take(b, LoadThree(p + 3 * (n - 1)));
}

// Folds the bounds of the points that follow into a, in the same strict
// rule: identical to running a's scan on over those points.
__attribute__((target("avx2"))) inline void Merge(Bounds& a, const Bounds& later) {
    a.lo = _mm256_min_pd(later.lo, a.lo);
    a.hi = _mm256_max_pd(later.hi, a.hi);
}

// Four contiguous quarters scanned side by side (independent chains), each
// from the initial bounds, then merged in array order. A quarter's bounds
// start no lower (higher) than the running bounds before it, so merging
// gives what one scan over the whole array gives, bit for bit.
__attribute__((target("avx2"), always_inline)) inline Bounds
TakeQuarters(const Bounds& init, const double* p, std::size_t n) {
    const std::size_t q = n / 4;
    const double* p0 = p;
    const double* p1 = p + 3 * q;
    const double* p2 = p + 6 * q;
    const double* p3 = p + 9 * q;
    Bounds b0 = init, b1 = init, b2 = init, b3 = init;
    // Full-width reads of point j in every quarter stay inside the array,
    // except for the last point of the array itself.
    const std::size_t safe = (n % 4 == 0) ? q - 1 : q;
    for (std::size_t j = 0; j < 3 * safe; j += 3) {
        Take(b0, _mm256_loadu_pd(p0 + j));
        Take(b1, _mm256_loadu_pd(p1 + j));
        Take(b2, _mm256_loadu_pd(p2 + j));
        Take(b3, _mm256_loadu_pd(p3 + j));
    }
    if (safe < q) {
        const std::size_t j = 3 * safe;
        Take(b0, _mm256_loadu_pd(p0 + j));
        Take(b1, _mm256_loadu_pd(p1 + j));
        Take(b2, _mm256_loadu_pd(p2 + j));
    }
    TakeTail(b3, p3 + 3 * safe, (n - 3 * q) - safe);
    Merge(b0, b1);
    Merge(b0, b2);
    Merge(b0, b3);
    return b0;
}

// Fewer points are scanned in one run.
constexpr std::size_t kQuarterMin = 16;

// The AVX2 bounds scan, inlined into each kernel that runs it, so that
// BoundingBoxAvx2 reaches the loop without a further call.
__attribute__((target("avx2"), always_inline)) inline void
GrowVector(const double* points, std::size_t n, double* lo, double* hi) {
    if (n == 0) {
        return;
    }
    Bounds b{LoadThree(lo), LoadThree(hi)};
    if (n >= kQuarterMin) {
        b = TakeQuarters(b, points, n);
    } else {
        TakeTail(b, points, n);
    }
    StoreThree(lo, b.lo);
    StoreThree(hi, b.hi);
}

} // namespace

void TransformPointsAvx2(const double* m, const double* in, double* out, std::size_t n) {
    if (n != 0) {
        TransformDispatchAvx2<true>(m, in, out, n);
    }
}

void TransformVectorsAvx2(const double* m, const double* in, double* out, std::size_t n) {
    if (n != 0) {
        TransformDispatchAvx2<false>(m, in, out, n);
    }
}

void GrowBoundsAvx2(const double* points, std::size_t n, double* lo, double* hi) {
    GrowVector(points, n, lo, hi);
}

ixBox3d BoundingBoxAvx2(const ixCoord3d* points, std::size_t n) {
    double lo[3] = {kEmptyMin, kEmptyMin, kEmptyMin};
    double hi[3] = {kEmptyMax, kEmptyMax, kEmptyMax};
    GrowVector(Doubles(points), n, lo, hi);
    return ixBox3d(lo[0], hi[0], lo[1], hi[1], lo[2], hi[2]);
}

#endif // KORVEL_HAVE_AVX2_KERNELS

void TransformPoints(const double* m, const double* in, double* out, std::size_t n) {
#if KORVEL_HAVE_AVX2_KERNELS
    if (CpuHasAvx2()) {
        TransformPointsAvx2(m, in, out, n);
        return;
    }
#endif
    TransformPointsPortable(m, in, out, n);
}

void TransformVectors(const double* m, const double* in, double* out, std::size_t n) {
#if KORVEL_HAVE_AVX2_KERNELS
    if (CpuHasAvx2()) {
        TransformVectorsAvx2(m, in, out, n);
        return;
    }
#endif
    TransformVectorsPortable(m, in, out, n);
}

} // namespace korvel::detail
