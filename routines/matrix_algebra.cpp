#include <korvel/routines/matrix_algebra.h>

#include <cmath>

void MtxIdentity(double m[4][4]) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            m[r][c] = r == c ? 1.0 : 0.0;
        }
    }
}

void MtxMul(double a[4][4], double b[4][4], double out[4][4]) {
    // The inputs are only read: their m[3][3] is taken as 1 while summing
    // instead of being set to 1 and put back, so a const matrix in read-only
    // memory may be passed, and another thread may read a or b meanwhile.
    // Each element starts from +0 and adds its four products in order k = 0
    // to 3, as a product whose elements are first cleared does, so a sum of
    // -0 products is +0. The four columns of a row are independent sums
    // (the compiler may run them on vector lanes, with the same bits). The
    // result is formed in a local first, so out may be a or b.
    const double sa = a[3][3];
    const double sb = b[3][3];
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
    product[3][3] = sb * sa;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out[r][c] = product[r][c];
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

// a e i + b f g + c d h - a f h - b d i - c e g, summed in that order.
template <class T>
inline T Det3(T a, T b, T c, T d, T e, T f, T g, T h, T i) {
    return a * e * i + b * f * g + c * d * h - a * f * h - b * d * i - c * e * g;
}

// The determinant of the matrix whose element (r, c) is at(r, c), along
// row 0: m00 M00 - m01 M01 + m02 M02 - m03 M03, the minor of column c from
// rows 1 to 3 and the other columns in their order.
template <class T, class At>
inline T Det4(At at) {
    T minor[4];
    for (int c = 0; c < 4; ++c) {
        const int k0 = c == 0 ? 1 : 0;
        const int k1 = c <= 1 ? 2 : 1;
        const int k2 = c <= 2 ? 3 : 2;
        minor[c] = Det3(at(1, k0), at(1, k1), at(1, k2), at(2, k0), at(2, k1), at(2, k2), at(3, k0),
                        at(3, k1), at(3, k2));
    }
    return at(0, 0) * minor[0] - at(0, 1) * minor[1] + at(0, 2) * minor[2] - at(0, 3) * minor[3];
}

// The element (r, c) of the scratch matrix of cofactor (i, j): m with row
// i and column j cleared and a 1 where they cross.
inline double ScratchElement(const double m[4][4], int i, int j, int r, int c) {
    return r == i ? (c == j ? 1.0 : 0.0) : (c == j ? 0.0 : m[r][c]);
}

} // namespace

double Det3x3(double a, double b, double c, double d, double e, double f, double g, double h,
              double i) {
    return Det3(a, b, c, d, e, f, g, h, i);
}

double MtxDet(const double m[4][4]) {
    return Det4<double>([m](int r, int c) { return m[r][c]; });
}

int MtxInverse(const double m[4][4], double inv[4][4]) {
    const double det = MtxDet(m);
    // Strict: a determinant of exactly 1e-12 is inverted.
    if (std::fabs(det) < 1e-12) {
        return 0;
    }
    const double scale = 1.0 / det;
    // The cofactor of (i, j) is the determinant of m with row i and column
    // j cleared and a 1 where they cross, expanded as MtxDet expands. The
    // sixteen cofactors run two at a time, lanes 4 i + j and 4 i + j + 1,
    // each with the operations of one alone.
    double cofactor[16];
    for (int pair = 0; pair < 8; ++pair) {
        const int i = pair / 2, j0 = 2 * (pair % 2), j1 = j0 + 1;
        Pair scratch[4][4];
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                scratch[r][c] =
                    MakePair(ScratchElement(m, i, j0, r, c), ScratchElement(m, i, j1, r, c));
            }
        }
        const Pair d = Det4<Pair>([&scratch](int r, int c) { return scratch[r][c]; });
        cofactor[4 * i + j0] = Lane(d, 0);
        cofactor[4 * i + j1] = Lane(d, 1);
    }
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
