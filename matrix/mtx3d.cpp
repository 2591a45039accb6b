/*
 * Implements a 3x3 matrix for transforms of the plane, with a 2x2 linear block at the top left and
 * the translation in row 2. Points are row vectors in this layout, so a * b applies a first.
 * Adjoint does the work for Determinant and Invert, which therefore share its cut-off for singular
 * matrices. IsOrthonormal in turn relies on Invert and Transpose.
 */
#include <korvel/mtx3d.h>

#include "frame/math_functions.h"

#include <cmath>

namespace {

// Rows and columns 0 to 2; any other index selects 2, so that a caller's
// invalid index never reaches memory outside the matrix.
long Index(long i) {
    return i >= 0 && i < 3 ? i : 2;
}

} // namespace

// ------------------------------------------------------------- construction

ixMtx3d::ixMtx3d() : m{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}} {}

ixMtx3d::ixMtx3d(const double* p) : m{{p[0], p[1], p[2]}, {p[3], p[4], p[5]}, {p[6], p[7], p[8]}} {}

ixMtx3d::ixMtx3d(double s) : ixMtx3d() {
    m[0][0] = s;
    m[1][1] = s;
}

// Rotation by a about c; row 2 is chosen so that c maps to itself. For c = (1, 0) and a quarter
// turn, row 2 is (1, -1), and (1, 0) goes to (0 + 1, 1 - 1) = (1, 0).
ixMtx3d::ixMtx3d(const ixCoord2d& c, double a) : ixMtx3d() {
    const double sn = korvel::math::Sin(a), cs = korvel::math::Cos(a);
    m[0][0] = cs;
    m[0][1] = sn;
    m[1][0] = -sn;
    m[1][1] = cs;
    m[2][0] = (1.0 - cs) * c.x + sn * c.y;
    m[2][1] = (1.0 - cs) * c.y - sn * c.x;
}

// ------------------------------------------------------------------ access

int ixMtx3d::operator==(const ixMtx3d& b) const {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            if (!(m[r][c] == b.m[r][c])) {
                return 0;
            }
        }
    }
    return 1;
}

double* ixMtx3d::operator[](long r) {
    return m[Index(r)];
}

const double* ixMtx3d::operator[](long r) const {
    return m[Index(r)];
}

// ---------------------------------------------------------------- products

ixMtx3d ixMtx3d::operator*(const ixMtx3d& b) const {
    ixMtx3d p;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            p.m[r][c] = m[r][0] * b.m[0][c] + m[r][1] * b.m[1][c] + m[r][2] * b.m[2][c];
        }
    }
    return p;
}

ixMtx3d& ixMtx3d::operator*=(const ixMtx3d& b) {
    // The product is finished before this matrix changes, so b may be this matrix.
    const ixMtx3d product = *this * b;
    *this = product;
    return *this;
}

// Each component is a row of the linear block dotted with v: v acts as a column here, and the
// translation takes no part.
ixVec2d ixMtx3d::operator*(const ixVec2d& v) const {
    return ixVec2d(m[0][0] * v.x + m[0][1] * v.y, m[1][0] * v.x + m[1][1] * v.y);
}

// ------------------------------------------------ adjugate and determinant

double ixMtx3d::Adjoint(ixMtx3d& adj) const {
    const double(&a)[3][3] = m;
    // Written into a local first: adj may be this matrix.
    double r[3][3];
    r[0][0] = a[1][1] * a[2][2] - a[2][1] * a[1][2];
    r[1][0] = a[2][0] * a[1][2] - a[2][2] * a[1][0];
    r[2][0] = a[2][1] * a[1][0] - a[1][1] * a[2][0];
    r[0][1] = a[2][1] * a[0][2] - a[2][2] * a[0][1];
    r[1][1] = a[0][0] * a[2][2] - a[2][0] * a[0][2];
    r[2][1] = a[2][0] * a[0][1] - a[2][1] * a[0][0];
    r[0][2] = a[1][2] * a[0][1] - a[1][1] * a[0][2];
    r[1][2] = a[1][0] * a[0][2] - a[0][0] * a[1][2];
    r[2][2] = a[1][1] * a[0][0] - a[1][0] * a[0][1];

    // Must come before adj is written, since that may overwrite a.
    const double det = r[0][0] * a[0][0] + r[1][0] * a[0][1] + r[2][0] * a[0][2];
    adj = ixMtx3d(&r[0][0]);
    // Magnitudes below 1e-6 are reported as exactly 0, which Invert takes as singular: a uniform
    // scale of 0.0005 has determinant 2.5e-7. adj is filled in either case.
    return std::fabs(det) < 1e-6 ? 0.0 : det;
}

double ixMtx3d::Determinant() const {
    ixMtx3d scratch;
    return Adjoint(scratch);
}

double ixMtx3d::Invert() {
    ixMtx3d adj;
    const double det = Adjoint(adj);
    // A singular matrix is left unchanged, and the returned 0 is the only sign of it.
    if (det == 0.0) {
        return 0.0;
    }
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            m[r][c] = adj.m[r][c] / det;
        }
    }
    return det;
}

ixMtx3d ixMtx3d::Transpose() const {
    ixMtx3d t;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            t.m[r][c] = m[c][r];
        }
    }
    return t;
}

// -------------------------------------------------------------- predicates

int ixMtx3d::IsEqualWithinTol(const ixMtx3d& b, double tol) const {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Written as a negated <= so that a NaN difference counts as unequal.
            if (!(std::fabs(m[r][c] - b.m[r][c]) <= tol)) {
                return 0;
            }
        }
    }
    return 1;
}

int ixMtx3d::IsIdentity() const {
    return *this == ixMtx3d();
}

int ixMtx3d::IsHomogenous() const {
    return m[0][2] == 0.0 && m[1][2] == 0.0 && m[2][2] == 1.0;
}

// A reflection reverses the orientation of the linear block, so its
// determinant is negative; a singular block counts as mirrored too, exactly
// as the 4x4 matrix treats its 3x3 block.
int ixMtx3d::IsMirrored() const {
    return m[0][0] * m[1][1] - m[0][1] * m[1][0] <= 0.0;
}

int ixMtx3d::IsOrthogonal() const {
    // Both tests are needed: rows (1, 1) and (-2, 2) have dot product 0, but their columns give 1
    // - 4 = -3. Lengths are not tested, so a scaling of (2, 3) passes.
    const double rows = m[0][0] * m[1][0] + m[0][1] * m[1][1];
    const double columns = m[0][0] * m[0][1] + m[1][0] * m[1][1];
    return std::fabs(rows) < 1e-6 && std::fabs(columns) < 1e-6;
}

int ixMtx3d::IsOrthonormal() const {
    const ixMtx3d transposed = Transpose();
    ixMtx3d inverse(*this);
    if (inverse.Invert() == 0.0) {
        return 0;
    }
    // All nine elements are compared, so a translation also gives 0: the transpose moves it to
    // column 2, while the inverse keeps it in row 2.
    return inverse.IsEqualWithinTol(transposed, 1e-6);
}

// ------------------------------------------------------------------ setters

void ixMtx3d::MakeIdentity() {
    *this = ixMtx3d();
}

// Row 2 goes to row 3, where the 4x4 matrix keeps its translation. The z row and column stay as in
// the identity, and column 2 is not carried over.
ixMtx4d ixMtx3d::Promote4D() const {
    ixMtx4d p;
    p[0][0] = m[0][0];
    p[0][1] = m[0][1];
    p[1][0] = m[1][0];
    p[1][1] = m[1][1];
    p[3][0] = m[2][0];
    p[3][1] = m[2][1];
    return p;
}

ixVec2d ixMtx3d::get_row(long r) const {
    const double* row = m[Index(r)];
    return ixVec2d(row[0], row[1]);
}

void ixMtx3d::set_row(long r, const ixVec2d& v) {
    double* row = m[Index(r)];
    row[0] = v.x;
    row[1] = v.y;
}

ixVec2d ixMtx3d::get_column(long c) const {
    const long k = Index(c);
    return ixVec2d(m[0][k], m[1][k]);
}

void ixMtx3d::set_column(long c, const ixVec2d& v) {
    const long k = Index(c);
    m[0][k] = v.x;
    m[1][k] = v.y;
}

ixVec2d ixMtx3d::translation() const {
    return get_row(2);
}

void ixMtx3d::set_translation(const ixVec2d& t) {
    set_row(2, t);
}

ixVec2d ixMtx3d::scaling() const {
    // Reads the diagonal, not the row lengths, so a quarter turn gives about (0, 0).
    return ixVec2d(m[0][0], m[1][1]);
}

void ixMtx3d::set_scaling(const ixVec2d& v) {
    m[0][0] = v.x;
    m[1][1] = v.y;
}
