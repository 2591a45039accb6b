// The host's inline copies of the point and vector products with a 4x4
// matrix, of element access, and (for hosts compiled for AVX2) of the 4x4
// product; see <korvel/host_inline.h>. Included by <korvel/mtx4d.h>.
//
// Each result element is formed exactly as the library forms it: a point
// (x, y, z) gives ((x*m0c + y*m1c) + z*m2c) + m3c, a vector the same without
// m3c, a float twin the same on the widened components with one rounding to
// float at the end, and the 4x4 product ((a_r0*b_0c + a_r1*b_1c) +
// a_r2*b_2c) + a_r3*b_3c. Every product and every partial sum passes
// through Kept(), so that no host flag can fuse or reorder them. The point
// and vector products run column 3 in a spare lane and discard it: its
// value never reaches a result, though it may raise floating-point status
// flags (an overflow, say) that the library's own path would not.
#pragma once

#include <korvel/host_inline.h>
#include <korvel/mtx4d.h>
#include <korvel/vec3d.h>

#if KORVEL_HOST_INLINE_SSE2 && defined(__AVX__)
// Hosts compiled for AVX carry a point's three columns in one register.
#define KORVEL_HOST_INLINE_AVX 1
#else
#define KORVEL_HOST_INLINE_AVX 0
#endif

#if KORVEL_HOST_INLINE_SSE2
#include <emmintrin.h>
#endif
#if KORVEL_HOST_INLINE_AVX || KORVEL_HOST_INLINE_AVX2
#include <immintrin.h>
#endif

#if KORVEL_HOST_INLINE_ENABLED
// Invalid row indices select row 3, as in the library.
inline double* ixMtx4d::operator[](long r) {
    return m[r >= 0 && r < 4 ? r : 3];
}

inline const double* ixMtx4d::operator[](long r) const {
    return m[r >= 0 && r < 4 ? r : 3];
}
#endif

namespace korvel::host_inline {

#if KORVEL_HOST_INLINE_SSE2
/// v as computed, opaque to the optimiser: the empty asm takes v in a
/// register and may have changed it, so no later operation can be fused
/// with or reordered across the one that produced v. No instruction.
__attribute__((always_inline)) inline __m128d Kept(__m128d v) {
    __asm__("" : "+x"(v));
    return v;
}

/// Columns c and c+1 of the 3x3 block's product with (a, b, c) given as
/// broadcast pairs: ((a*m0c + b*m1c) + c*m2c) in each lane.
__attribute__((always_inline)) inline __m128d BlockColumns(const double* e, int col, __m128d a,
                                                           __m128d b, __m128d c) {
    const __m128d ta = Kept(_mm_mul_pd(a, _mm_loadu_pd(e + col)));
    const __m128d tb = Kept(_mm_mul_pd(b, _mm_loadu_pd(e + 4 + col)));
    const __m128d tab = Kept(_mm_add_pd(ta, tb));
    const __m128d tc = Kept(_mm_mul_pd(c, _mm_loadu_pd(e + 8 + col)));
    return Kept(_mm_add_pd(tab, tc));
}

/// The three columns of (a, b, c) times the 3x3 block of the sixteen
/// elements e, plus row 3 when translate: lanes (c0, c1) and (c2, c3), the
/// last one of no use.
struct Columns {
    __m128d c01, c23;
};

__attribute__((always_inline)) inline Columns RowTimes(const double* e, double a, double b,
                                                       double c, bool translate) {
    const __m128d pa = _mm_set1_pd(a), pb = _mm_set1_pd(b), pc = _mm_set1_pd(c);
    Columns r{BlockColumns(e, 0, pa, pb, pc), BlockColumns(e, 2, pa, pb, pc)};
    if (translate) {
        r.c01 = Kept(_mm_add_pd(r.c01, _mm_loadu_pd(e + 12)));
        r.c23 = Kept(_mm_add_pd(r.c23, _mm_loadu_pd(e + 14)));
    }
    return r;
}

#endif

#if KORVEL_HOST_INLINE_AVX || KORVEL_HOST_INLINE_AVX2
__attribute__((always_inline)) inline __m256d Kept(__m256d v) {
    __asm__("" : "+x"(v));
    return v;
}
#endif

#if KORVEL_HOST_INLINE_AVX
/// The four columns of (a, b, c) times the 3x3 block of the sixteen
/// elements e, plus row 3 when translate, in one register; the lane of
/// column 3 is of no use.
__attribute__((always_inline)) inline __m256d RowTimes4(const double* e, double a, double b,
                                                        double c, bool translate) {
    const __m256d ta = Kept(_mm256_mul_pd(_mm256_set1_pd(a), _mm256_loadu_pd(e)));
    const __m256d tb = Kept(_mm256_mul_pd(_mm256_set1_pd(b), _mm256_loadu_pd(e + 4)));
    const __m256d tab = Kept(_mm256_add_pd(ta, tb));
    const __m256d tc = Kept(_mm256_mul_pd(_mm256_set1_pd(c), _mm256_loadu_pd(e + 8)));
    const __m256d r = Kept(_mm256_add_pd(tab, tc));
    return translate ? Kept(_mm256_add_pd(r, _mm256_loadu_pd(e + 12))) : r;
}

#endif

#if KORVEL_HOST_INLINE_AVX2

/// Row ar of a times the four rows b0..b3 of b.
__attribute__((always_inline)) inline __m256d ProductRow(const double* ar, __m256d b0, __m256d b1,
                                                         __m256d b2, __m256d b3) {
    const __m256d t0 = Kept(_mm256_mul_pd(_mm256_broadcast_sd(ar), b0));
    const __m256d t1 = Kept(_mm256_mul_pd(_mm256_broadcast_sd(ar + 1), b1));
    const __m256d t01 = Kept(_mm256_add_pd(t0, t1));
    const __m256d t2 = Kept(_mm256_mul_pd(_mm256_broadcast_sd(ar + 2), b2));
    const __m256d t012 = Kept(_mm256_add_pd(t01, t2));
    const __m256d t3 = Kept(_mm256_mul_pd(_mm256_broadcast_sd(ar + 3), b3));
    return Kept(_mm256_add_pd(t012, t3));
}

/// out := a * b on sixteen doubles each; all of a and b is read before out
/// is written, so out may be a or b.
__attribute__((always_inline)) inline void Product(const double* a, const double* b, double* out) {
    const __m256d b0 = _mm256_loadu_pd(b), b1 = _mm256_loadu_pd(b + 4);
    const __m256d b2 = _mm256_loadu_pd(b + 8), b3 = _mm256_loadu_pd(b + 12);
    const __m256d p0 = ProductRow(a, b0, b1, b2, b3);
    const __m256d p1 = ProductRow(a + 4, b0, b1, b2, b3);
    const __m256d p2 = ProductRow(a + 8, b0, b1, b2, b3);
    const __m256d p3 = ProductRow(a + 12, b0, b1, b2, b3);
    _mm256_storeu_pd(out, p0);
    _mm256_storeu_pd(out + 4, p1);
    _mm256_storeu_pd(out + 8, p2);
    _mm256_storeu_pd(out + 12, p3);
}
#endif

#if KORVEL_HOST_INLINE_SSE2
/// (rx, ry, rz) := (a, b, c) times the 3x3 block of the sixteen elements e,
/// plus row 3 when translate. a, b and c are read before anything is
/// written, so the results may be the inputs.
__attribute__((always_inline)) inline void TupleTimes(const double* e, double a, double b, double c,
                                                      bool translate, double& rx, double& ry,
                                                      double& rz) {
    // Stored from the registers as they stand (one 16-byte and one 8-byte
    // store), which lets a host's compiler write them straight into the
    // result's memory instead of taking each lane out on its own.
    double columns[3];
#if KORVEL_HOST_INLINE_AVX
    const __m256d r = RowTimes4(e, a, b, c, translate);
    _mm_storeu_pd(columns, _mm256_castpd256_pd128(r));
    _mm_store_sd(columns + 2, _mm256_extractf128_pd(r, 1));
#else
    const Columns r = RowTimes(e, a, b, c, translate);
    _mm_storeu_pd(columns, r.c01);
    _mm_store_sd(columns + 2, r.c23);
#endif
    rx = columns[0];
    ry = columns[1];
    rz = columns[2];
}
#endif

/// The sixteen elements of m in storage order (ixMtx4d is standard layout
/// and holds nothing else).
inline const double* Elements(const ixMtx4d& m) {
    return reinterpret_cast<const double*>(&m);
}

} // namespace korvel::host_inline

#if KORVEL_HOST_INLINE_SSE2
inline ixVec3d ixVec3d::operator*(const ixMtx4d& m) {
    ixVec3d r;
    korvel::host_inline::TupleTimes(korvel::host_inline::Elements(m), x, y, z, false, r.x, r.y,
                                    r.z);
    return r;
}

inline ixVec3d& ixVec3d::operator*=(const ixMtx4d& m) {
    korvel::host_inline::TupleTimes(korvel::host_inline::Elements(m), x, y, z, false, x, y, z);
    return *this;
}

inline ixCoord3d ixCoord3d::operator*(const ixMtx4d& m) {
    ixCoord3d r;
    korvel::host_inline::TupleTimes(korvel::host_inline::Elements(m), x, y, z, true, r.x, r.y, r.z);
    return r;
}

inline ixCoord3d& ixCoord3d::operator*=(const ixMtx4d& m) {
    korvel::host_inline::TupleTimes(korvel::host_inline::Elements(m), x, y, z, true, x, y, z);
    return *this;
}
#endif

#if KORVEL_HOST_INLINE_AVX2
inline ixMtx4d ixMtx4d::operator*(const ixMtx4d& b) const {
    alignas(32) double p[16];
    korvel::host_inline::Product(&m[0][0], &b.m[0][0], p);
    return ixMtx4d(p);
}

inline ixMtx4d& ixMtx4d::operator*=(const ixMtx4d& b) {
    korvel::host_inline::Product(&m[0][0], &b.m[0][0], &m[0][0]);
    return *this;
}
#endif
