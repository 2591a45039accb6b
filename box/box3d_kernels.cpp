// Internal kernels; see box3d_kernels.h.
#include "box/box3d_kernels.h"

#include "box/take_rules.h"

#if KORVEL_HAVE_AVX2_KERNELS
#include <immintrin.h>
#endif

namespace korvel::detail {

namespace {

// ------------------------------------------------------------ box transform

// Lowers lo and raises hi to take in p (strict).
void Take(double p, double& lo, double& hi) {
    lo = p < lo ? p : lo;
    hi = p > hi ? p : hi;
}

// Axis c of the transformed box; d is max - min.
void TransformBoxAxis(const double* m, const double* box, const double* d, int c, double& lo,
                      double& hi) {
    const double m0 = m[c], m1 = m[4 + c], m2 = m[8 + c];
    const double o = box[0] * m0 + box[1] * m1 + box[2] * m2 + m[12 + c];
    const double ex = d[0] * m0 + 0.0 * m1 + 0.0 * m2;
    const double ey = 0.0 * m0 + d[1] * m1 + 0.0 * m2;
    const double ez = 0.0 * m0 + 0.0 * m1 + d[2] * m2;
    const double exy = ex + ey;
    lo = o;
    hi = o;
    Take(o + ex, lo, hi);
    Take(o + exy, lo, hi);
    Take(o + ey, lo, hi);
    Take(o + ez, lo, hi);
    Take(o + (ex + ez), lo, hi);
    Take(o + (exy + ez), lo, hi);
    Take(o + (ey + ez), lo, hi);
}

} // namespace

void TransformBoxPortable(const double* m, const double* box, double* out) {
    const double d[3] = {box[3] - box[0], box[4] - box[1], box[5] - box[2]};
    double lo[3], hi[3];
    for (int c = 0; c < 3; ++c) {
        TransformBoxAxis(m, box, d, c, lo[c], hi[c]);
    }
    for (int c = 0; c < 3; ++c) {
        out[c] = lo[c];
        out[3 + c] = hi[c];
    }
}

#if KORVEL_HAVE_AVX2_KERNELS

namespace {

// ------------------------------------------------------------ box transform
//
// Lane c (c = 0, 1, 2) carries column c of the matrix, that is axis c of
// every point and edge; lane 3 computes on column 3 and is never stored.

// ((a*r0 + b*r1) + c*r2) with a, b, c broadcast.
__attribute__((target("avx2"))) __m256d Linear4(__m256d a, __m256d b, __m256d c, __m256d r0,
                                                __m256d r1, __m256d r2) {
    const __m256d ab = _mm256_add_pd(_mm256_mul_pd(a, r0), _mm256_mul_pd(b, r1));
    return _mm256_add_pd(ab, _mm256_mul_pd(c, r2));
}

// Lowers lo and raises hi to take in the corner o + e. min(p, lo) is
// p < lo ? p : lo and max(p, hi) is p > hi ? p : hi, NaN and signed zeros
// included: the strict take of the scalar code.
__attribute__((target("avx2"))) void TakeCorner(__m256d o, __m256d e, __m256d& lo, __m256d& hi) {
    const __m256d p = _mm256_add_pd(o, e);
    lo = _mm256_min_pd(p, lo);
    hi = _mm256_max_pd(p, hi);
}

// Lanes 0 to 2 of v to out[0..2].
__attribute__((target("avx2"))) void Store3(double* out, __m256d v) {
    _mm_storeu_pd(out, _mm256_castpd256_pd128(v));
    _mm_store_sd(out + 2, _mm256_extractf128_pd(v, 1));
}

} // namespace

__attribute__((target("avx2"))) void TransformBoxAvx2(const double* m, const double* box,
                                                      double* out) {
    const __m256d r0 = _mm256_loadu_pd(m);
    const __m256d r1 = _mm256_loadu_pd(m + 4);
    const __m256d r2 = _mm256_loadu_pd(m + 8);
    const __m256d r3 = _mm256_loadu_pd(m + 12);
    const __m256d zero = _mm256_setzero_pd();
    const __m256d dx = _mm256_set1_pd(box[3] - box[0]);
    const __m256d dy = _mm256_set1_pd(box[4] - box[1]);
    const __m256d dz = _mm256_set1_pd(box[5] - box[2]);

    const __m256d o = _mm256_add_pd(Linear4(_mm256_broadcast_sd(box), _mm256_broadcast_sd(box + 1),
                                            _mm256_broadcast_sd(box + 2), r0, r1, r2),
                                    r3);
    // The products by zero are shared: each edge takes the same rounded
    // 0*mrc the scalar code forms anew.
    const __m256d z0 = _mm256_mul_pd(zero, r0);
    const __m256d z1 = _mm256_mul_pd(zero, r1);
    const __m256d z2 = _mm256_mul_pd(zero, r2);
    const __m256d ex = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(dx, r0), z1), z2);
    const __m256d ey = _mm256_add_pd(_mm256_add_pd(z0, _mm256_mul_pd(dy, r1)), z2);
    const __m256d ez = _mm256_add_pd(_mm256_add_pd(z0, z1), _mm256_mul_pd(dz, r2));
    const __m256d exy = _mm256_add_pd(ex, ey);

    __m256d lo = o, hi = o;
    TakeCorner(o, ex, lo, hi);
    TakeCorner(o, exy, lo, hi);
    TakeCorner(o, ey, lo, hi);
    TakeCorner(o, ez, lo, hi);
    TakeCorner(o, _mm256_add_pd(ex, ez), lo, hi);
    TakeCorner(o, _mm256_add_pd(exy, ez), lo, hi);
    TakeCorner(o, _mm256_add_pd(ey, ez), lo, hi);
    Store3(out, lo);
    Store3(out + 3, hi);
}

#endif

namespace {

// Asked once when the library is loaded. A kernel called before that (from
// another file's static initialisation) finds false and takes the portable
// path, which gives the same bits.
const bool kAvx2 = CpuHasAvx2();

} // namespace

ixBox3d& TransformBoxInPlacePortable(ixBox3d& box, const double* m) {
    double* corners = reinterpret_cast<double*>(&box);
    TransformBoxPortable(m, corners, corners);
    return box;
}

ixBox3d TransformedBoxPortable(const ixBox3d& box, const double* m) {
    double sorted[6];
    SortCorners(reinterpret_cast<const double*>(&box), sorted);
    ixBox3d r;
    TransformBoxPortable(m, sorted, reinterpret_cast<double*>(&r));
    return r;
}

#if KORVEL_HAVE_AVX2_KERNELS
__attribute__((target("avx2"))) ixBox3d TransformedBoxAvx2(const ixBox3d& box, const double* m) {
    double sorted[6];
    SortCorners(reinterpret_cast<const double*>(&box), sorted);
    ixBox3d r;
    TransformBoxAvx2(m, sorted, reinterpret_cast<double*>(&r));
    return r;
}

__attribute__((target("avx2"))) ixBox3d& TransformBoxInPlaceAvx2(ixBox3d& box, const double* m) {
    double* corners = reinterpret_cast<double*>(&box);
    TransformBoxAvx2(m, corners, corners);
    return box;
}
#endif

void TransformBox(const double* m, const double* box, double* out) {
#if KORVEL_HAVE_AVX2_KERNELS
    if (kAvx2) {
        TransformBoxAvx2(m, box, out);
        return;
    }
#endif
    TransformBoxPortable(m, box, out);
}

} // namespace korvel::detail
