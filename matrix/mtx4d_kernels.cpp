// Internal kernels; see mtx4d_kernels.h.
#include "matrix/mtx4d_kernels.h"

#include <cmath>
#include <cstring>

#if KORVEL_HAVE_AVX2_KERNELS
#include <immintrin.h>
#endif

namespace korvel::detail {

#if KORVEL_HAVE_AVX2_KERNELS
extern const bool gMtx4dUseAvx2 = CpuHasAvx2();
#endif

namespace {

// A determinant this small is inverted through 100000*M, whose determinant
// is 1e20 times larger; only an exact zero there is singular.
constexpr double kRescale = 100000.0;
constexpr double kRescaleBelow = 1e-6;

// A determinant of exactly 0 is either an exact cancellation (a singular
// matrix) or an underflow. 100000 is not a power of two, so the products of
// 100000*M round differently from those of M and an exact cancellation turns
// into noise. Scaling by 2^17 instead is exact: every product of k elements
// of the scaled matrix is exactly 2^(17k) times the one of M as long as it
// stays in the normal range, so a cancellation stays exactly 0 while an
// underflowed determinant comes back. 2^17 = 131072 is the power of two just
// above 100000, so it lifts out of underflow what the 100000 rescale lifts.
// When the scaled determinant is not finite, the scaling overflowed: the
// terms that cancelled to 0 were far above the underflow range, so the zero
// was a cancellation, and the matrix is singular too (100000*M would
// overflow as well, or turn that cancellation into noise).
constexpr double kExactRescale = 131072.0;

// Whether the determinant of the exactly rescaled matrix says singular.
bool ExactRescaleSaysSingular(double scaledDet) {
    return scaledDet == 0.0 || !std::isfinite(scaledDet);
}

// m times s, element by element.
void Scaled(const Rows4& m, double s, Rows4& out) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out[r][c] = m[r][c] * s;
        }
    }
}

} // namespace

// ---------------------------------------------------------------- portable

void Mul4x4Portable(const Rows4& a, const Rows4& b, Rows4& out) {
    double p[4][4];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            p[r][c] = a[r][0] * b[0][c] + a[r][1] * b[1][c] + a[r][2] * b[2][c] + a[r][3] * b[3][c];
        }
    }
    std::memcpy(out, p, sizeof p);
}

ixMtx4d Product4x4Portable(const Rows4& a, const Rows4& b) {
    double p[4][4];
    Mul4x4Portable(a, b, p);
    return ixMtx4d(&p[0][0]);
}

// ixMtx4d holds nothing but its sixteen doubles, row by row.
ixMtx4d& MulInPlacePortable(ixMtx4d& a, const Rows4& b) {
    Rows4& rows = reinterpret_cast<Rows4&>(a);
    Mul4x4Portable(rows, b, rows);
    return a;
}

double Adjoint4x4Portable(const Rows4& a, Rows4& adj) {
    // The twelve 2x2 sub-determinants of rows 0-1 (s) and rows 2-3 (c),
    // each formed once; every cofactor is three of them.
    const double s0 = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    const double s1 = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    const double s2 = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    const double s3 = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    const double s4 = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    const double s5 = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    const double c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    const double c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    const double c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    const double c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    const double c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    const double c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];

    // Written into a local first: adj may be a.
    double r[4][4];
    r[0][0] = a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3;
    r[0][1] = -a[0][1] * c5 + a[0][2] * c4 - a[0][3] * c3;
    r[0][2] = a[3][1] * s5 - a[3][2] * s4 + a[3][3] * s3;
    r[0][3] = -a[2][1] * s5 + a[2][2] * s4 - a[2][3] * s3;
    r[1][0] = -a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1;
    r[1][1] = a[0][0] * c5 - a[0][2] * c2 + a[0][3] * c1;
    r[1][2] = -a[3][0] * s5 + a[3][2] * s2 - a[3][3] * s1;
    r[1][3] = a[2][0] * s5 - a[2][2] * s2 + a[2][3] * s1;
    r[2][0] = a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0;
    r[2][1] = -a[0][0] * c4 + a[0][1] * c2 - a[0][3] * c0;
    r[2][2] = a[3][0] * s4 - a[3][1] * s2 + a[3][3] * s0;
    r[2][3] = -a[2][0] * s4 + a[2][1] * s2 - a[2][3] * s0;
    r[3][0] = -a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0;
    r[3][1] = a[0][0] * c3 - a[0][1] * c1 + a[0][2] * c0;
    r[3][2] = -a[3][0] * s3 + a[3][1] * s1 - a[3][2] * s0;
    r[3][3] = a[2][0] * s3 - a[2][1] * s1 + a[2][2] * s0;

    const double det =
        a[0][0] * r[0][0] + a[0][1] * r[1][0] + a[0][2] * r[2][0] + a[0][3] * r[3][0];
    std::memcpy(adj, r, sizeof r);
    return det;
}

// Column 0 of the adjugate, formed exactly as in Adjoint4x4Portable.
double Determinant4x4Portable(const Rows4& a) {
    const double c0 = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    const double c1 = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    const double c2 = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    const double c3 = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    const double c4 = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    const double c5 = a[2][2] * a[3][3] - a[3][2] * a[2][3];
    const double r00 = a[1][1] * c5 - a[1][2] * c4 + a[1][3] * c3;
    const double r10 = -a[1][0] * c5 + a[1][2] * c2 - a[1][3] * c1;
    const double r20 = a[1][0] * c4 - a[1][1] * c2 + a[1][3] * c0;
    const double r30 = -a[1][0] * c3 + a[1][1] * c1 - a[1][2] * c0;
    return a[0][0] * r00 + a[0][1] * r10 + a[0][2] * r20 + a[0][3] * r30;
}

// Whether a matrix whose determinant came out exactly 0 is singular: its
// determinant is still exactly 0 after the exact rescale, or not finite.
bool ExactZeroIsSingularPortable(const Rows4& m) {
    double exact[4][4];
    Scaled(m, kExactRescale, exact);
    return ExactRescaleSaysSingular(Determinant4x4Portable(exact));
}

double Invert4x4Portable(Rows4& m) {
    double adj[4][4];
    double det = Adjoint4x4Portable(m, adj);
    if (det == 0.0 && ExactZeroIsSingularPortable(m)) {
        return 0.0;
    }
    const bool rescaled = std::fabs(det) < kRescaleBelow;
    if (rescaled) {
        double scaled[4][4];
        Scaled(m, kRescale, scaled);
        det = Adjoint4x4Portable(scaled, adj);
        if (det == 0.0) {
            return 0.0;
        }
    }
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            m[r][c] = adj[r][c] / det;
            if (rescaled) {
                m[r][c] = m[r][c] * kRescale;
            }
        }
    }
    return det;
}

// -------------------------------------------------------------------- AVX2

#if KORVEL_HAVE_AVX2_KERNELS

#define KORVEL_AVX2 __attribute__((target("avx2")))

namespace {

// Four rows in registers (named, not an array: straight-line code only).
struct Ymm4 {
    __m256d r0, r1, r2, r3;
};

KORVEL_AVX2 inline Ymm4 Load(const Rows4& a) {
    return {_mm256_loadu_pd(a[0]), _mm256_loadu_pd(a[1]), _mm256_loadu_pd(a[2]),
            _mm256_loadu_pd(a[3])};
}

KORVEL_AVX2 inline void Store(const Ymm4& v, Rows4& out) {
    _mm256_storeu_pd(out[0], v.r0);
    _mm256_storeu_pd(out[1], v.r1);
    _mm256_storeu_pd(out[2], v.r2);
    _mm256_storeu_pd(out[3], v.r3);
}

// Each row of v times (or divided by) the same k.
KORVEL_AVX2 inline Ymm4 Times(const Ymm4& v, __m256d k) {
    return {_mm256_mul_pd(v.r0, k), _mm256_mul_pd(v.r1, k), _mm256_mul_pd(v.r2, k),
            _mm256_mul_pd(v.r3, k)};
}

KORVEL_AVX2 inline Ymm4 DividedBy(const Ymm4& v, __m256d k) {
    return {_mm256_div_pd(v.r0, k), _mm256_div_pd(v.r1, k), _mm256_div_pd(v.r2, k),
            _mm256_div_pd(v.r3, k)};
}

// (v1, v0, v3, v2)
KORVEL_AVX2 inline __m256d SwapPairs(__m256d v) {
    return _mm256_permute_pd(v, 0b0101);
}

// (x0 - x1, x0 - x1, x2 - x3, x2 - x3)
KORVEL_AVX2 inline __m256d PairDifferences(__m256d x) {
    return _mm256_sub_pd(_mm256_unpacklo_pd(x, x), _mm256_unpackhi_pd(x, x));
}

// -v, lane by lane (exact).
KORVEL_AVX2 inline __m256d Negated(__m256d v) {
    return _mm256_xor_pd(v, _mm256_set1_pd(-0.0));
}

KORVEL_AVX2 inline __m256d Mul(__m256d x, __m256d y) {
    return _mm256_mul_pd(x, y);
}

KORVEL_AVX2 inline __m256d Add(__m256d x, __m256d y) {
    return _mm256_add_pd(x, y);
}

KORVEL_AVX2 inline __m256d Sub(__m256d x, __m256d y) {
    return _mm256_sub_pd(x, y);
}

// ((t0 + t1) + t2) + t3 for t01 = (t0, t1) and t23 = (t2, t3).
KORVEL_AVX2 inline double SumInOrder(__m128d t01, __m128d t23) {
    const double t0 = _mm_cvtsd_f64(t01);
    const double t1 = _mm_cvtsd_f64(_mm_unpackhi_pd(t01, t01));
    const double t2 = _mm_cvtsd_f64(t23);
    const double t3 = _mm_cvtsd_f64(_mm_unpackhi_pd(t23, t23));
    return ((t0 + t1) + t2) + t3;
}

// x, reached only once `after` is computed (no instruction is emitted). The
// compiler then keeps the loads from x beside their use instead of hoisting
// them all to the top, which would spill registers.
template <class T>
KORVEL_AVX2 inline const T& After(const T& x, __m256d after) {
    const T* p = &x;
    __asm__("" : "+r"(p) : "x"(after));
    return *p;
}

// (lo[0], lo[1], hi[0], hi[1]) by two 128-bit loads, which the processor can
// serve from a caller's recent 128-bit stores (a 256-bit load cannot).
KORVEL_AVX2 inline __m256d LoadHalves(const double* lo, const double* hi) {
    return _mm256_loadu2_m128d(hi, lo);
}

// The adjugate's rows, and the determinant.
//
// Q_k = (c_k, c_k, s_k, s_k) holds the 2x2 sub-determinants of rows 2-3 and
// 0-1 over the same column pair, each the same difference of the same two
// products as in the portable path. V_j = (a1j, -a0j, a3j, -a2j) are the
// columns with the signs of the cofactors' leading terms. Adjugate row i is
// then three products V_j * Q_k summed in the portable path's order, its
// signs carried by x - y == x + (-y) and (-x)*y == -(x*y).
// Always inlined: a call would pass the rows through memory.
__attribute__((always_inline)) KORVEL_AVX2 inline double Adjugate(const Rows4& a, Ymm4& adj) {
    const __m256d lo02 = LoadHalves(a[2], a[0]);         // a20 a21 a00 a01
    const __m256d hi02 = LoadHalves(a[2] + 2, a[0] + 2); // a22 a23 a02 a03
    const __m256d lo13 = LoadHalves(a[3], a[1]);         // a30 a31 a10 a11
    const __m256d hi13 = LoadHalves(a[3] + 2, a[1] + 2); // a32 a33 a12 a13
    const __m256d q0 = PairDifferences(Mul(lo02, SwapPairs(lo13)));
    const __m256d q5 = PairDifferences(Mul(hi02, SwapPairs(hi13)));
    // (c1, c4, s1, s4) and (c2, c3, s2, s3)
    const __m256d d14 = Sub(Mul(lo02, hi13), Mul(lo13, hi02));
    const __m256d d23 = Sub(Mul(lo02, SwapPairs(hi13)), Mul(lo13, SwapPairs(hi02)));
    const __m256d q1 = _mm256_unpacklo_pd(d14, d14);
    const __m256d q4 = _mm256_unpackhi_pd(d14, d14);
    const __m256d q2 = _mm256_unpacklo_pd(d23, d23);
    const __m256d q3 = _mm256_unpackhi_pd(d23, d23);

    const Rows4& b = After(a, d23);
    const __m256d ny01 = Negated(LoadHalves(b[0], b[2]));         // -a00 -a01 -a20 -a21
    const __m256d ny23 = Negated(LoadHalves(b[0] + 2, b[2] + 2)); // -a02 -a03 -a22 -a23
    const __m256d x01 = LoadHalves(b[1], b[3]);                   // a10 a11 a30 a31
    const __m256d x23 = LoadHalves(b[1] + 2, b[3] + 2);           // a12 a13 a32 a33
    const __m256d v0 = _mm256_unpacklo_pd(x01, ny01);
    const __m256d v1 = _mm256_unpackhi_pd(x01, ny01);
    const __m256d v2 = _mm256_unpacklo_pd(x23, ny23);
    const __m256d v3 = _mm256_unpackhi_pd(x23, ny23);

    adj.r0 = Add(Sub(Mul(v1, q5), Mul(v2, q4)), Mul(v3, q3));
    adj.r1 = Sub(Sub(Mul(v2, q2), Mul(v0, q5)), Mul(v3, q1));
    adj.r2 = Add(Sub(Mul(v0, q4), Mul(v1, q2)), Mul(v3, q0));
    adj.r3 = Sub(Sub(Mul(v1, q1), Mul(v0, q3)), Mul(v2, q0));

    // Row 0 of a times column 0 of the adjugate.
    const __m128d col01 =
        _mm_unpacklo_pd(_mm256_castpd256_pd128(adj.r0), _mm256_castpd256_pd128(adj.r1));
    const __m128d col23 =
        _mm_unpacklo_pd(_mm256_castpd256_pd128(adj.r2), _mm256_castpd256_pd128(adj.r3));
    return SumInOrder(_mm_mul_pd(_mm_loadu_pd(b[0]), col01),
                      _mm_mul_pd(_mm_loadu_pd(b[0] + 2), col23));
}

// Row r of a times b: ((a[r][0]*b0 + a[r][1]*b1) + a[r][2]*b2) + a[r][3]*b3.
KORVEL_AVX2 inline __m256d ProductRow(const double (&ar)[4], const Ymm4& b) {
    const __m256d t01 =
        Add(Mul(_mm256_broadcast_sd(&ar[0]), b.r0), Mul(_mm256_broadcast_sd(&ar[1]), b.r1));
    const __m256d t012 = Add(t01, Mul(_mm256_broadcast_sd(&ar[2]), b.r2));
    return Add(t012, Mul(_mm256_broadcast_sd(&ar[3]), b.r3));
}

KORVEL_AVX2 inline Ymm4 Product(const Rows4& a, const Rows4& b) {
    const Ymm4 rb = Load(b);
    const __m256d p0 = ProductRow(a[0], rb);
    const __m256d p1 = ProductRow(After(a[1], p0), rb);
    const __m256d p2 = ProductRow(After(a[2], p1), rb);
    const __m256d p3 = ProductRow(After(a[3], p2), rb);
    return {p0, p1, p2, p3};
}

} // namespace

KORVEL_AVX2 void Mul4x4Avx2(const Rows4& a, const Rows4& b, Rows4& out) {
    Store(Product(a, b), out); // all of a and b is read before out is written
}

KORVEL_AVX2 ixMtx4d Product4x4Avx2(const Rows4& a, const Rows4& b) {
    alignas(32) double p[4][4];
    Store(Product(a, b), p);
    return ixMtx4d(&p[0][0]);
}

KORVEL_AVX2 ixMtx4d& MulInPlaceAvx2(ixMtx4d& a, const Rows4& b) {
    Rows4& rows = reinterpret_cast<Rows4&>(a);
    Store(Product(rows, b), rows);
    return a;
}

KORVEL_AVX2 double Adjoint4x4Avx2(const Rows4& a, Rows4& adj) {
    Ymm4 r;
    const double det = Adjugate(a, r);
    Store(r, adj);
    return det;
}

// Column 0 of the adjugate as the pairs (r00, r10) and (r20, r30):
//   r00 = (a11*c5 - a12*c4) + a13*c3      r10 = (-a10*c5 + a12*c2) - a13*c1
//   r20 = (a10*c4 - a11*c2) + a13*c0      r30 = (a11*c1 - a10*c3) - a12*c0
// each pair as (p*q - p'*q') + p''*q'', the signs carried by exact
// rewrites. 128-bit lanes: the pairs need only in-lane shuffles.
KORVEL_AVX2 double Determinant4x4Avx2(const Rows4& a) {
    const __m128d lo2 = _mm_loadu_pd(&a[2][0]), hi2 = _mm_loadu_pd(&a[2][2]);
    const __m128d lo3 = _mm_loadu_pd(&a[3][0]), hi3 = _mm_loadu_pd(&a[3][2]);
    const __m128d c14 = _mm_sub_pd(_mm_mul_pd(lo2, hi3), _mm_mul_pd(lo3, hi2));
    const __m128d c23 = _mm_sub_pd(_mm_mul_pd(lo2, _mm_shuffle_pd(hi3, hi3, 0b01)),
                                   _mm_mul_pd(lo3, _mm_shuffle_pd(hi2, hi2, 0b01)));
    const __m128d c05 =
        _mm_sub_pd(_mm_mul_pd(_mm_unpacklo_pd(lo2, hi2), _mm_unpackhi_pd(lo3, hi3)),
                   _mm_mul_pd(_mm_unpacklo_pd(lo3, hi3), _mm_unpackhi_pd(lo2, hi2)));

    const __m128d lo1 = _mm_loadu_pd(&a[1][0]), hi1 = _mm_loadu_pd(&a[1][2]);
    const __m128d mid1 = _mm_loadu_pd(&a[1][1]); // a11 a12
    const __m128d sign1 = _mm_set_pd(-0.0, 0.0);
    const __m128d r0010 =
        _mm_add_pd(_mm_sub_pd(_mm_mul_pd(mid1, _mm_shuffle_pd(c05, c23, 0b01)), // a11*c5, a12*c2
                              _mm_mul_pd(_mm_shuffle_pd(hi1, lo1, 0b00),        // a12*c4, a10*c5
                                         _mm_shuffle_pd(c14, c05, 0b11))),
                   _mm_mul_pd(_mm_xor_pd(_mm_unpackhi_pd(hi1, hi1), sign1), // a13*c3, -a13*c1
                              _mm_shuffle_pd(c23, c14, 0b01)));
    const __m128d r2030 =
        _mm_add_pd(_mm_sub_pd(_mm_mul_pd(lo1, _mm_shuffle_pd(c14, c14, 0b01)),   // a10*c4, a11*c1
                              _mm_mul_pd(_mm_shuffle_pd(lo1, lo1, 0b01), c23)),  // a11*c2, a10*c3
                   _mm_mul_pd(_mm_xor_pd(_mm_shuffle_pd(hi1, hi1, 0b01), sign1), // a13*c0, -a12*c0
                              _mm_unpacklo_pd(c05, c05)));
    return SumInOrder(_mm_mul_pd(_mm_loadu_pd(&a[0][0]), r0010),
                      _mm_mul_pd(_mm_loadu_pd(&a[0][2]), r2030));
}

KORVEL_AVX2 double Invert4x4Avx2(Rows4& m) {
    Ymm4 adj;
    const double det = Adjugate(m, adj);
    if (det == 0.0) {
        alignas(32) double exact[4][4];
        Store(Times(Load(m), _mm256_set1_pd(kExactRescale)), exact);
        if (ExactRescaleSaysSingular(Determinant4x4Avx2(exact))) {
            return 0.0;
        }
    }
    if (!(std::fabs(det) < kRescaleBelow)) {
        Store(DividedBy(adj, _mm256_set1_pd(det)), m);
        return det;
    }
    const __m256d k = _mm256_set1_pd(kRescale);
    alignas(32) double scaled[4][4];
    Store(Times(Load(m), k), scaled);
    const double scaledDet = Adjugate(scaled, adj);
    if (scaledDet == 0.0) {
        return 0.0;
    }
    Store(Times(DividedBy(adj, _mm256_set1_pd(scaledDet)), k), m);
    return scaledDet;
}

#undef KORVEL_AVX2

#endif // KORVEL_HAVE_AVX2_KERNELS

// ---------------------------------------------------------------- dispatch

void Mul4x4(const Rows4& a, const Rows4& b, Rows4& out) {
#if KORVEL_HAVE_AVX2_KERNELS
    if (gMtx4dUseAvx2) {
        return Mul4x4Avx2(a, b, out);
    }
#endif
    Mul4x4Portable(a, b, out);
}

double Adjoint4x4(const Rows4& a, Rows4& adj) {
#if KORVEL_HAVE_AVX2_KERNELS
    if (gMtx4dUseAvx2) {
        return Adjoint4x4Avx2(a, adj);
    }
#endif
    return Adjoint4x4Portable(a, adj);
}

double Determinant4x4(const Rows4& a) {
#if KORVEL_HAVE_AVX2_KERNELS
    if (gMtx4dUseAvx2) {
        return Determinant4x4Avx2(a);
    }
#endif
    return Determinant4x4Portable(a);
}

double Invert4x4(Rows4& m) {
#if KORVEL_HAVE_AVX2_KERNELS
    if (gMtx4dUseAvx2) {
        return Invert4x4Avx2(m);
    }
#endif
    return Invert4x4Portable(m);
}

} // namespace korvel::detail
