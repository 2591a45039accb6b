// Internal kernels; see quaternion_kernels.h.
#include "matrix/quaternion_kernels.h"

#include <cmath>

#if KORVEL_HAVE_AVX2_KERNELS
#include <immintrin.h>
#endif

namespace korvel::detail {

namespace {

// Cyclic successor of a component index: 0 -> 1 -> 2 -> 0.
int Next(int i) {
    return i == 2 ? 0 : i + 1;
}

// The index of the largest diagonal element: m11 > m00, then m22 > mii, both
// strict, so a tie (or a NaN) keeps the lower index.
int LargestDiagonal(const double* m) {
    int i = m[5] > m[0] ? 1 : 0;
    return m[10] > m[5 * i] ? 2 : i;
}

} // namespace

void MatrixToQuaternionPortable(const double* m, double* q) {
    const double tr = m[0] + m[5] + m[10];
    if (tr > 0.0) {
        const double r = std::sqrt(tr + 1.0);
        const double x = (m[6] - m[9]) * 0.5 / r;
        const double y = (m[8] - m[2]) * 0.5 / r;
        const double z = (m[1] - m[4]) * 0.5 / r;
        q[0] = x;
        q[1] = y;
        q[2] = z;
        q[3] = r * 0.5;
        return;
    }
    const int i = LargestDiagonal(m);
    const int j = Next(i);
    const int k = Next(j);
    const double r = std::sqrt(m[5 * i] - (m[5 * k] + m[5 * j]) + 1.0);
    const double w = (m[4 * j + k] - m[4 * k + j]) * 0.5 / r;
    const double qj = (m[4 * j + i] + m[4 * i + j]) * 0.5 / r;
    const double qk = (m[4 * k + i] + m[4 * i + k]) * 0.5 / r;
    q[i] = r * 0.5;
    q[3] = w;
    q[j] = qj;
    q[k] = qk;
}

void QuaternionToMatrixPortable(const double* q, double* m) {
    const double x = q[0], y = q[1], z = q[2], w = q[3];
    const double s = 2.0 / (x * x + y * y + z * z + w * w);
    m[0] = 1.0 - s * (y * y + z * z);
    m[1] = s * (x * y + w * z);
    m[2] = s * (x * z - w * y);
    m[3] = 0.0;
    m[4] = s * (x * y - w * z);
    m[5] = 1.0 - s * (x * x + z * z);
    m[6] = s * (y * z + w * x);
    m[7] = 0.0;
    m[8] = s * (x * z + w * y);
    m[9] = s * (y * z - w * x);
    m[10] = 1.0 - s * (x * x + y * y);
    m[11] = 0.0;
    m[12] = 0.0;
    m[13] = 0.0;
    m[14] = 0.0;
    m[15] = 1.0;
}

#if KORVEL_HAVE_AVX2_KERNELS

namespace {

// (m[a], m[b], m[c], 0).
__attribute__((target("avx2"))) __m256d Gather3(const double* m, int a, int b, int c) {
    return _mm256_setr_pd(m[a], m[b], m[c], 0.0);
}

// The square root of x >= 0 (or -0), where std::sqrt sets no errno: the
// one instruction std::sqrt runs there, without the shuffles the intrinsic
// form costs (its upper lane is never read).
__attribute__((target("avx2"))) double RootOfNonNegative(double x) {
    double r;
    asm("vsqrtsd %1, %1, %0" : "=x"(r) : "x"(x));
    return r;
}

// The quaternion when the diagonal element I is the largest: the three
// quotients run as one vector division. A negative or NaN radicand, where
// std::sqrt sets errno, is left to the portable path.
template <int I>
__attribute__((target("avx2"))) void QuaternionFromLargest(const double* m, double* q) {
    constexpr int J = I == 2 ? 0 : I + 1;
    constexpr int K = J == 2 ? 0 : J + 1;
    const double radicand = m[5 * I] - (m[5 * K] + m[5 * J]) + 1.0;
    if (!(radicand >= 0.0)) {
        MatrixToQuaternionPortable(m, q);
        return;
    }
    const double r = RootOfNonNegative(radicand);
    const __m256d a = Gather3(m, 4 * J + K, 4 * J + I, 4 * K + I);
    const __m256d b = Gather3(m, 4 * K + J, 4 * I + J, 4 * I + K);
    const __m256d n = _mm256_blend_pd(_mm256_add_pd(a, b), _mm256_sub_pd(a, b), 0x1);
    const __m256d v = _mm256_div_pd(_mm256_mul_pd(n, _mm256_set1_pd(0.5)), _mm256_set1_pd(r));
    const __m128d low = _mm256_castpd256_pd128(v);
    q[I] = r * 0.5;
    q[3] = _mm_cvtsd_f64(low);
    q[J] = _mm_cvtsd_f64(_mm_unpackhi_pd(low, low));
    q[K] = _mm_cvtsd_f64(_mm256_extractf128_pd(v, 1));
}

} // namespace

// The branches are those of the portable path; the index choice of
// LargestDiagonal is spelled out so that each case has fixed offsets.
__attribute__((target("avx2"))) void MatrixToQuaternionAvx2(const double* m, double* q) {
    const double tr = m[0] + m[5] + m[10];
    if (tr > 0.0) {
        const __m256d r = _mm256_set1_pd(RootOfNonNegative(tr + 1.0)); // tr + 1 >= 1
        const __m256d n = _mm256_sub_pd(Gather3(m, 6, 8, 1), Gather3(m, 9, 2, 4));
        const __m256d v = _mm256_div_pd(_mm256_mul_pd(n, _mm256_set1_pd(0.5)), r);
        _mm256_storeu_pd(q, _mm256_blend_pd(v, _mm256_mul_pd(r, _mm256_set1_pd(0.5)), 0x8));
    } else if (m[5] > m[0]) {
        if (m[10] > m[5]) {
            QuaternionFromLargest<2>(m, q);
        } else {
            QuaternionFromLargest<1>(m, q);
        }
    } else if (m[10] > m[0]) {
        QuaternionFromLargest<2>(m, q);
    } else {
        QuaternionFromLargest<0>(m, q);
    }
}

// The scalar operations of the portable path in three-operand (VEX) form:
// the conversion is bound by the latency of its sum of squares and division,
// and the shorter code keeps more calls in flight.
__attribute__((target("avx2"))) void QuaternionToMatrixAvx2(const double* q, double* m) {
    const double x = q[0], y = q[1], z = q[2], w = q[3];
    const double s = 2.0 / (x * x + y * y + z * z + w * w);
    m[0] = 1.0 - s * (y * y + z * z);
    m[1] = s * (x * y + w * z);
    m[2] = s * (x * z - w * y);
    m[4] = s * (x * y - w * z);
    m[5] = 1.0 - s * (x * x + z * z);
    m[6] = s * (y * z + w * x);
    m[8] = s * (x * z + w * y);
    m[9] = s * (y * z - w * x);
    m[10] = 1.0 - s * (x * x + y * y);
    m[3] = 0.0;
    m[7] = 0.0;
    m[11] = 0.0;
    _mm256_storeu_pd(m + 12, _mm256_setr_pd(0.0, 0.0, 0.0, 1.0));
}

#endif

namespace {

// Asked once when the library is loaded. A kernel called before that (from
// another file's static initialisation) finds false and takes the portable
// path, which gives the same bits.
const bool kAvx2 = CpuHasAvx2();

} // namespace

void MatrixToQuaternion(const double* m, double* q) {
#if KORVEL_HAVE_AVX2_KERNELS
    if (kAvx2) {
        MatrixToQuaternionAvx2(m, q);
        return;
    }
#endif
    MatrixToQuaternionPortable(m, q);
}

void QuaternionToMatrix(const double* q, double* m) {
#if KORVEL_HAVE_AVX2_KERNELS
    if (kAvx2) {
        QuaternionToMatrixAvx2(q, m);
        return;
    }
#endif
    QuaternionToMatrixPortable(q, m);
}

} // namespace korvel::detail
