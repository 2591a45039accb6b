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
    // -0 products is +0. The result is formed in a local first, so out may
    // be a or b.
    const double sa = a[3][3];
    const double sb = b[3][3];
    double left[4][4];
    double right[4][4];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            left[r][c] = a[r][c];
            right[r][c] = b[r][c];
        }
    }
    left[3][3] = 1.0;
    right[3][3] = 1.0;
    double product[4][4];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) {
                sum += left[r][k] * right[k][c];
            }
            product[r][c] = sum;
        }
    }
    product[3][3] = sb * sa;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out[r][c] = product[r][c];
        }
    }
}

double Det3x3(double a, double b, double c, double d, double e, double f, double g, double h,
              double i) {
    return a * e * i + b * f * g + c * d * h - a * f * h - b * d * i - c * e * g;
}

double MtxDet(const double m[4][4]) {
    // The minor of column c: rows 1 to 3 without column c, the remaining
    // columns in their order.
    double minor[4];
    for (int c = 0; c < 4; ++c) {
        int k[3];
        for (int j = 0, n = 0; j < 4; ++j) {
            if (j != c) {
                k[n++] = j;
            }
        }
        minor[c] = Det3x3(m[1][k[0]], m[1][k[1]], m[1][k[2]], m[2][k[0]], m[2][k[1]], m[2][k[2]],
                          m[3][k[0]], m[3][k[1]], m[3][k[2]]);
    }
    return m[0][0] * minor[0] - m[0][1] * minor[1] + m[0][2] * minor[2] - m[0][3] * minor[3];
}

int MtxInverse(const double m[4][4], double inv[4][4]) {
    const double det = MtxDet(m);
    // Strict: a determinant of exactly 1e-12 is inverted.
    if (std::fabs(det) < 1e-12) {
        return 0;
    }
    const double scale = 1.0 / det;
    double result[4][4];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            // The cofactor of (i, j): the determinant of m with row i and
            // column j cleared and a 1 where they cross.
            double scratch[4][4];
            for (int r = 0; r < 4; ++r) {
                for (int c = 0; c < 4; ++c) {
                    scratch[r][c] = (r == i || c == j) ? 0.0 : m[r][c];
                }
            }
            scratch[i][j] = 1.0;
            result[j][i] = scale * MtxDet(scratch);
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
