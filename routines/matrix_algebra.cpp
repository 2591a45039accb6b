#include <korvel/routines/matrix_algebra.h>

#include "frame/cpu_features.h"

#include <cmath>
#include <cstring>

// The product, the determinant and the inverse have a portable path and,
// where the library has AVX2 kernels (KORVEL_HAVE_AVX2_KERNELS: x86-64 with
// GCC or Clang), an AVX2 path, chosen once when the library is loaded (a
// call made before that takes the portable path). Both paths give the same
// bits for every input: the AVX2 path runs the portable path's
// multiplications, additions and subtractions in the same order on
// independent lanes, and neither forms a fused multiply-add. Only the sign and payload of a NaN
// result may differ, as between compilations of the portable path itself.

void MtxIdentity(double m[4][4]) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            m[r][c] = r == c ? 1.0 : 0.0;
        }
    }
}

namespace {

// Two doubles side by side, for running two independent determinants at
// once. Each lane is multiplied, added and subtracted exactly as a double
// alone (no fused multiply-add is ever formed), so a lane's result has the
// bits of the same expression on doubles. With GCC and Clang it is a
// vector of the baseline instruction set (SSE2 on x86-64, no run-time
// choice needed); elsewhere a pair of doubles.
#if defined(__GNUC__)
typedef double Pair __attribute__((vector_size(16)));
inline Pair MakePair(double a, double b) {
    return Pair{a, b};
}
inline double Lane(const Pair& p, int i) {
    return p[i];
}
#else
struct Pair {
    double lane[2];
};
inline Pair MakePair(double a, double b) {
    return Pair{{a, b}};
}
inline double Lane(const Pair& p, int i) {
    return p.lane[i];
}
inline Pair operator*(Pair a, Pair b) {
    return MakePair(a.lane[0] * b.lane[0], a.lane[1] * b.lane[1]);
}
inline Pair operator+(Pair a, Pair b) {
    return MakePair(a.lane[0] + b.lane[0], a.lane[1] + b.lane[1]);
}
inline Pair operator-(Pair a, Pair b) {
    return MakePair(a.lane[0] - b.lane[0], a.lane[1] - b.lane[1]);
}
#endif

#if defined(__GNUC__)
#define KORVEL_ROUTINES_INLINE __attribute__((always_inline)) inline
#else
#define KORVEL_ROUTINES_INLINE inline
#endif

// out = a e i + b f g + c d h - a f h - b d i - c e g, summed in that
// order. The values are passed by reference and the result through out,
// so that the vector instantiations, inlined into their callers, have no
// calling convention of their own.
template <class T>
KORVEL_ROUTINES_INLINE void Det3(const T& a, const T& b, const T& c, const T& d, const T& e,
                                 const T& f, const T& g, const T& h, const T& i, T& out) {
    out = a * e * i + b * f * g + c * d * h - a * f * h - b * d * i - c * e * g;
}

// out = the determinant of the matrix e (indexed e[r][c]) along row 0:
// e00 M00 - e01 M01 + e02 M02 - e03 M03, the minor of column c from rows 1
// to 3 and the other columns in their order.
template <class T, class M>
KORVEL_ROUTINES_INLINE void Det4(const M& e, T& out) {
    T minor[4];
    for (int c = 0; c < 4; ++c) {
        const int k0 = c == 0 ? 1 : 0;
        const int k1 = c <= 1 ? 2 : 1;
        const int k2 = c <= 2 ? 3 : 2;
        Det3<T>(e[1][k0], e[1][k1], e[1][k2], e[2][k0], e[2][k1], e[2][k2], e[3][k0], e[3][k1],
                e[3][k2], minor[c]);
    }
    out = e[0][0] * minor[0] - e[0][1] * minor[1] + e[0][2] * minor[2] - e[0][3] * minor[3];
}

// The element (r, c) of the scratch matrix of cofactor (i, j): m with row
// i and column j cleared and a 1 where they cross.
inline double ScratchElement(const double m[4][4], int i, int j, int r, int c) {
    return r == i ? (c == j ? 1.0 : 0.0) : (c == j ? 0.0 : m[r][c]);
}

// out = a b with a[3][3] and b[3][3] taken as 1: each element starts from
// +0 and adds its four products in order k = 0 to 3, as a product whose
// elements are first cleared does, so a sum of -0 products is +0. The four
// columns of a row are independent sums. The whole product is formed before
// out is written, so out may be a or b; out[3][3] is left to the caller.
void MulPortable(const double a[4][4], const double b[4][4], double out[4][4]) {
    const double lastRowOfB[4] = {b[3][0], b[3][1], b[3][2], 1.0};
    const double* right[4] = {b[0], b[1], b[2], lastRowOfB};
    double product[4][4];
    for (int r = 0; r < 4; ++r) {
        const double left[4] = {a[r][0], a[r][1], a[r][2], r == 3 ? 1.0 : a[r][3]};
        double sum[4] = {0.0, 0.0, 0.0, 0.0};
        for (int k = 0; k < 4; ++k) {
            for (int c = 0; c < 4; ++c) {
                sum[c] += left[k] * right[k][c];
            }
        }
        for (int c = 0; c < 4; ++c) {
            product[r][c] = sum[c];
        }
    }
    std::memcpy(out, product, sizeof product);
}

// cofactor[4 i + j] = the determinant, expanded as MtxDet expands, of m
// with row i and column j cleared and a 1 where they cross; two at a time,
// lanes j and j + 1 of row i, each with the operations of one alone.
void CofactorsPortable(const double m[4][4], double cofactor[16]) {
    for (int pair = 0; pair < 8; ++pair) {
        const int i = pair / 2, j0 = 2 * (pair % 2), j1 = j0 + 1;
        Pair scratch[4][4];
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                scratch[r][c] =
                    MakePair(ScratchElement(m, i, j0, r, c), ScratchElement(m, i, j1, r, c));
            }
        }
        Pair d;
        Det4<Pair>(scratch, d);
        cofactor[4 * i + j0] = Lane(d, 0);
        cofactor[4 * i + j1] = Lane(d, 1);
    }
}

#if KORVEL_HAVE_AVX2_KERNELS
#define KORVEL_ROUTINES_AVX2_TARGET __attribute__((target("avx2")))

// Four doubles on the lanes of one AVX register.
typedef double Quad __attribute__((vector_size(32)));

KORVEL_ROUTINES_AVX2_TARGET KORVEL_ROUTINES_INLINE Quad Splat(double x) {
    return Quad{x, x, x, x};
}

// (((0 + a0 right[0]) + a1 right[1]) + a2 right[2]) + a3 right[3].
KORVEL_ROUTINES_AVX2_TARGET KORVEL_ROUTINES_INLINE Quad RowTimes(double a0, double a1, double a2,
                                                                 double a3, const Quad right[4]) {
    return (((Splat(0.0) + Splat(a0) * right[0]) + Splat(a1) * right[1]) + Splat(a2) * right[2]) +
           Splat(a3) * right[3];
}

// MulPortable with a row's four columns on the four lanes.
KORVEL_ROUTINES_AVX2_TARGET void MulAvx2(const double a[4][4], const double b[4][4],
                                         double out[4][4]) {
    Quad right[4];
    std::memcpy(&right[0], b[0], sizeof right[0]);
    std::memcpy(&right[1], b[1], sizeof right[1]);
    std::memcpy(&right[2], b[2], sizeof right[2]);
    right[3] = Quad{b[3][0], b[3][1], b[3][2], 1.0};
    const Quad p0 = RowTimes(a[0][0], a[0][1], a[0][2], a[0][3], right);
    const Quad p1 = RowTimes(a[1][0], a[1][1], a[1][2], a[1][3], right);
    const Quad p2 = RowTimes(a[2][0], a[2][1], a[2][2], a[2][3], right);
    const Quad p3 = RowTimes(a[3][0], a[3][1], a[3][2], 1.0, right);
    std::memcpy(out[0], &p0, sizeof p0);
    std::memcpy(out[1], &p1, sizeof p1);
    std::memcpy(out[2], &p2, sizeof p2);
    std::memcpy(out[3], &p3, sizeof p3);
}

// The four cofactors of row I of m, on the four lanes (lane j for column
// j); unrolled, so that each scratch element is either m's element or a
// constant.
template <int I>
KORVEL_ROUTINES_AVX2_TARGET KORVEL_ROUTINES_INLINE void CofactorRowAvx2(const double m[4][4],
                                                                        double cofactor[4]) {
    Quad scratch[4][4];
#pragma GCC unroll 4
    for (int r = 0; r < 4; ++r) {
#pragma GCC unroll 4
        for (int c = 0; c < 4; ++c) {
            scratch[r][c] = Quad{ScratchElement(m, I, 0, r, c), ScratchElement(m, I, 1, r, c),
                                 ScratchElement(m, I, 2, r, c), ScratchElement(m, I, 3, r, c)};
        }
    }
    Quad d;
    Det4<Quad>(scratch, d);
    std::memcpy(cofactor, &d, sizeof d);
}

// CofactorsPortable with the four cofactors of a row i on the four lanes.
KORVEL_ROUTINES_AVX2_TARGET void CofactorsAvx2(const double m[4][4], double cofactor[16]) {
    CofactorRowAvx2<0>(m, cofactor);
    CofactorRowAvx2<1>(m, cofactor + 4);
    CofactorRowAvx2<2>(m, cofactor + 8);
    CofactorRowAvx2<3>(m, cofactor + 12);
}

// Lane k of the result is lane Ik of x.
template <int I0, int I1, int I2, int I3>
KORVEL_ROUTINES_AVX2_TARGET KORVEL_ROUTINES_INLINE Quad Permute(const Quad& x) {
#if defined(__clang__)
    return __builtin_shufflevector(x, x, I0, I1, I2, I3);
#else
    typedef long long Index __attribute__((vector_size(32)));
    return __builtin_shuffle(x, Index{I0, I1, I2, I3});
#endif
}

// Det4 with the four minors M00..M03 on the four lanes: rows 1 to 3 are
// loaded whole, and each of the nine elements a..i of Det3 is, across the
// lanes, a fixed permutation of one row (the minor of column c keeps the
// columns (1, 2, 3), (0, 2, 3), (0, 1, 3), (0, 1, 2)). Each lane runs Det3
// itself; the four terms e0c M0c are then combined one by one in Det4's
// order.
KORVEL_ROUTINES_AVX2_TARGET double DetAvx2(const double m[4][4]) {
    Quad row[4];
    std::memcpy(&row[0], m[0], sizeof row[0]);
    std::memcpy(&row[1], m[1], sizeof row[1]);
    std::memcpy(&row[2], m[2], sizeof row[2]);
    std::memcpy(&row[3], m[3], sizeof row[3]);
    // Lane c: the first, middle and last column of the minor of column c.
    const Quad a = Permute<1, 0, 0, 0>(row[1]);
    const Quad b = Permute<2, 2, 1, 1>(row[1]);
    const Quad c = Permute<3, 3, 3, 2>(row[1]);
    const Quad d = Permute<1, 0, 0, 0>(row[2]);
    const Quad e = Permute<2, 2, 1, 1>(row[2]);
    const Quad f = Permute<3, 3, 3, 2>(row[2]);
    const Quad g = Permute<1, 0, 0, 0>(row[3]);
    const Quad h = Permute<2, 2, 1, 1>(row[3]);
    const Quad i = Permute<3, 3, 3, 2>(row[3]);
    Quad minor;
    Det3<Quad>(a, b, c, d, e, f, g, h, i, minor);
    const Quad term = row[0] * minor;
    return term[0] - term[1] + term[2] - term[3];
}

// Whether the processor has AVX and AVX2 and the operating system saves
// the 256-bit registers. Set while the library is loaded; false before,
// which is the portable path.
const bool gUseAvx2 = korvel::detail::CpuHasAvx2();
#endif

} // namespace

void MtxMul(double a[4][4], double b[4][4], double out[4][4]) {
    // The inputs are only read: their m[3][3] is taken as 1 while summing
    // instead of being set to 1 and put back, so a const matrix in read-only
    // memory may be passed, and another thread may read a or b meanwhile.
    const double sa = a[3][3];
    const double sb = b[3][3];
#if KORVEL_HAVE_AVX2_KERNELS
    if (gUseAvx2) {
        MulAvx2(a, b, out);
    } else {
        MulPortable(a, b, out);
    }
#else
    MulPortable(a, b, out);
#endif
    out[3][3] = sb * sa;
}

double Det3x3(double a, double b, double c, double d, double e, double f, double g, double h,
              double i) {
    double det;
    Det3<double>(a, b, c, d, e, f, g, h, i, det);
    return det;
}

double MtxDet(const double m[4][4]) {
#if KORVEL_HAVE_AVX2_KERNELS
    if (gUseAvx2) {
        return DetAvx2(m);
    }
#endif
    double det;
    Det4<double>(m, det);
    return det;
}

int MtxInverse(const double m[4][4], double inv[4][4]) {
    const double det = MtxDet(m);
    // Strict: a determinant of exactly 1e-12 is inverted.
    if (std::fabs(det) < 1e-12) {
        return 0;
    }
    const double scale = 1.0 / det;
    double cofactor[16];
#if KORVEL_HAVE_AVX2_KERNELS
    if (gUseAvx2) {
        CofactorsAvx2(m, cofactor);
    } else {
        CofactorsPortable(m, cofactor);
    }
#else
    CofactorsPortable(m, cofactor);
#endif
    // inv[j][i] = (1/det) cofactor(i, j): the adjugate over the determinant.
    double result[4][4];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            result[j][i] = scale * cofactor[4 * i + j];
        }
    }
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            inv[r][c] = result[r][c];
        }
    }
    return 1;
}

double TransformedX(double x, double y, double z, const double m[4][4]) {
    return x * m[0][0] + y * m[1][0] + z * m[2][0] + m[3][0];
}

double TransformedY(double x, double y, double z, const double m[4][4]) {
    return x * m[0][1] + y * m[1][1] + z * m[2][1] + m[3][1];
}

double TransformedZ(double x, double y, double z, const double m[4][4]) {
    return x * m[0][2] + y * m[1][2] + z * m[2][2] + m[3][2];
}

void PtMulMtx(const XYZ& p, const double m[4][4], XYZ* out) {
    // Read p whole before writing: out may be p.
    const double x = p.x, y = p.y, z = p.z;
    out->x = TransformedX(x, y, z, m);
    out->y = TransformedY(x, y, z, m);
    out->z = TransformedZ(x, y, z, m);
}

void PtTransform(const XYZ& p, XYZ* out, const double m[4][4]) {
    PtMulMtx(p, m, out);
}

void PtInvTransform(const XYZ& p, XYZ* out, const double m[4][4]) {
    double inv[4][4];
    // A singular m leaves out unwritten: no inverse, so no image, and no
    // result to report it with; a caller can tell by filling out first.
    if (MtxInverse(m, inv) == 0) {
        return;
    }
    PtMulMtx(p, inv, out);
}

void Pt2dTransform(const XY& p, const double m[3][3], XY* out) {
    const double x = p.x, y = p.y;
    out->x = x * m[0][0] + y * m[1][0] + m[2][0];
    out->y = x * m[0][1] + y * m[1][1] + m[2][1];
}
