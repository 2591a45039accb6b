/*
 * Implements a 4x4 transform with its axes in rows 0 to 2 and its translation in row 3. Points are
 * row vectors in this layout, so a * b applies a first and *= appends a step. Products, adjugate,
 * 4x4 determinant and inverse come from shared kernels, bound to the members at load time or
 * called by ordinary members, depending on the build. The rotating and aligning constructors and
 * MirrorAboutPlane compose simple moves with those products. Scale is treated as one uniform
 * factor derived from Determinant3.
 */
#include <korvel/mtx4d.h>

#include "frame/constants.h"
#include "frame/load_time_choice.h"
#include "frame/math_functions.h"
#include "matrix/alignment_rules.h"
#include "matrix/mtx4d_kernels.h"
#include "vector/tuple_rules.h"

#include <cmath>

using korvel::detail::ClampedAcos;
using korvel::detail::PerpendicularTo;

namespace {

// Translation by (x, y, z): identity with row 3 = (x, y, z, 1).
ixMtx4d Translation(double x, double y, double z) {
    return ixMtx4d(ixVec3d(x, y, z));
}

// Rows and columns 0 to 3; any other index selects 3, so that a caller's
// invalid index never reaches memory outside the matrix.
long Index(long i) {
    return i >= 0 && i < 4 ? i : 3;
}

} // namespace

// ------------------------------------------------------------- construction

ixMtx4d::ixMtx4d()
    : m{{1.0, 0.0, 0.0, 0.0}, {0.0, 1.0, 0.0, 0.0}, {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, 1.0}} {}

ixMtx4d::ixMtx4d(double s) : ixMtx4d() {
    // The diagonal receives the reciprocal, so s = 2 stores 0.5; s must not be 0.
    const double r = 1.0 / s;
    m[0][0] = r;
    m[1][1] = r;
    m[2][2] = r;
}

ixMtx4d::ixMtx4d(const ixVec3d& t) : ixMtx4d() {
    set_translation(t);
}

ixMtx4d::ixMtx4d(const ixVec3d& o, const ixVec3d& xd, const ixVec3d& yd) : ixMtx4d() {
    ixVec3d xAxis = ixVec3d(xd).Normalize();
    const ixVec3d yAxis = ixVec3d(yd).Normalize();
    // yd is normalised but not corrected against xd, so z has unit length only when the two are
    // perpendicular.
    const ixVec3d zAxis = xAxis.Cross(yAxis);
    setall(xAxis, yAxis, zAxis, o, 1.0);
}

ixMtx4d::ixMtx4d(const ixCoord3d& o, const ixVec3d& xd, const ixVec3d& yd)
    : ixMtx4d(ixVec3d(o), xd, yd) {}

// Moves p to the origin, turns, then moves back. The elements of r suit row vectors: a quarter
// turn about z has r[0][1] = 1 and r[1][0] = -1, so (1, 0, 0) goes to (0, 1, 0).
ixMtx4d::ixMtx4d(const ixCoord3d& p, const ixVec3d& axis, double angle)
    : ixMtx4d(Translation(-p.x, -p.y, -p.z)) {
    const ixVec3d u = ixVec3d(axis).Normalize();
    // A unit vector has a component of at least 0.577, so this catches an axis without a
    // direction. Angle 0 then makes r the identity, where c would otherwise stay on the diagonal
    // as a scale.
    if (std::fabs(u.x) < 1e-6 && std::fabs(u.y) < 1e-6 && std::fabs(u.z) < 1e-6) {
        angle = 0.0;
    }
    const double s = korvel::math::Sin(angle), c = korvel::math::Cos(angle), t = 1.0 - c;
    const double x = u.x, y = u.y, z = u.z;
    ixMtx4d r;
    r.m[0][0] = t * x * x + c;
    r.m[0][1] = t * x * y + s * z;
    r.m[0][2] = t * x * z - s * y;
    r.m[1][0] = t * x * y - s * z;
    r.m[1][1] = t * y * y + c;
    r.m[1][2] = t * y * z + s * x;
    r.m[2][0] = t * x * z + s * y;
    r.m[2][1] = t * y * z - s * x;
    r.m[2][2] = t * z * z + c;
    *this *= r;
    *this *= Translation(p.x, p.y, p.z);
}

ixMtx4d::ixMtx4d(const ixCoord3d& p, const ixVec3d& d, const ixCoord3d& q, const ixVec3d& e)
    : ixMtx4d() {
    ixVec3d a = ixVec3d(d).Normalize();
    const ixVec3d b = ixVec3d(e).Normalize();
    const double c = a.Dot(b);
    const ixVec3d k = a.Cross(b).Normalize();
    // A usable k is the rotation axis. Without one, c not above 0 means opposite directions, which
    // take a half turn about a perpendicular; otherwise the directions already agree and only the
    // shift from p to q remains. For d = (1, 0, 0) and e = (-1, 0, 0), c is -1 and the axis is (0,
    // 1, 0).
    if (std::fabs(k.x) >= 1e-6 || std::fabs(k.y) >= 1e-6 || std::fabs(k.z) >= 1e-6) {
        *this = ixMtx4d(p, k, ClampedAcos(c));
    } else if (!(c > 0.0)) {
        *this = ixMtx4d(p, PerpendicularTo(a), PI);
    }
    *this *= Translation(q.x - p.x, q.y - p.y, q.z - p.z);
}

// ------------------------------------------------------------------ access

int ixMtx4d::operator==(const ixMtx4d& b) const {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (!(m[r][c] == b.m[r][c])) {
                return 0;
            }
        }
    }
    return 1;
}

double* ixMtx4d::operator[](long r) {
    return m[Index(r)];
}

const double* ixMtx4d::operator[](long r) const {
    return m[Index(r)];
}

void ixMtx4d::GetData(double (*const out)[4]) const {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out[r][c] = m[r][c];
        }
    }
}

// ---------------------------------------------------------------- products

#if KORVEL_CHOSEN_AT_LOAD
// The product, its in-place form, the adjugate, the determinant and the
// inverse are the kernels themselves, chosen when the library is loaded
// (see frame/load_time_choice.h); each kernel reads all of its input before
// it writes, so `m *= m` is correct.
namespace korvel::detail {

// A single type F makes the compiler reject two kernels whose signatures differ.
template <class F>
AnyFunction Choose(F* avx2, F* portable) {
    return Address(CpuHasAvx2WhileLoading() ? avx2 : portable);
}

} // namespace korvel::detail

// The matrix's address reaches the kernel as its first reference argument, in the place of this,
// so a kernel's parameters and return type must follow the member it stands in for.
KORVEL_RESOLVER korvel::detail::AnyFunction korvel_choose_mtx4d_product() {
    using namespace korvel::detail;
    return Choose(&Product4x4Avx2, &Product4x4Portable);
}
KORVEL_RESOLVER korvel::detail::AnyFunction korvel_choose_mtx4d_product_in_place() {
    using namespace korvel::detail;
    return Choose(&MulInPlaceAvx2, &MulInPlacePortable);
}
KORVEL_RESOLVER korvel::detail::AnyFunction korvel_choose_mtx4d_adjoint() {
    using namespace korvel::detail;
    return Choose(&Adjoint4x4Avx2, &Adjoint4x4Portable);
}
KORVEL_RESOLVER korvel::detail::AnyFunction korvel_choose_mtx4d_determinant() {
    using namespace korvel::detail;
    return Choose(&Determinant4x4Avx2, &Determinant4x4Portable);
}
KORVEL_RESOLVER korvel::detail::AnyFunction korvel_choose_mtx4d_invert() {
    using namespace korvel::detail;
    return Choose(&Invert4x4Avx2, &Invert4x4Portable);
}

// ixMtx4d::operator*(const ixMtx4d&) const, ixMtx4d::operator*=(const
// ixMtx4d&), Adjoint(ixMtx4d&) const, Determinant() const, Invert().
KORVEL_EXPORT_CHOSEN_AT_LOAD("_ZNK7ixMtx4dmlERKS_", "korvel_choose_mtx4d_product");
// The first string is a mangled name: changing a member's name, parameter types or constness
// changes it too. The second must match the resolver's name.
KORVEL_EXPORT_CHOSEN_AT_LOAD("_ZN7ixMtx4dmLERKS_", "korvel_choose_mtx4d_product_in_place");
KORVEL_EXPORT_CHOSEN_AT_LOAD("_ZNK7ixMtx4d7AdjointERS_", "korvel_choose_mtx4d_adjoint");
KORVEL_EXPORT_CHOSEN_AT_LOAD("_ZNK7ixMtx4d11DeterminantEv", "korvel_choose_mtx4d_determinant");
KORVEL_EXPORT_CHOSEN_AT_LOAD("_ZN7ixMtx4d6InvertEv", "korvel_choose_mtx4d_invert");
#else
// Ordinary definitions for builds without the load-time choice; both configurations must define
// the same five members.
ixMtx4d ixMtx4d::operator*(const ixMtx4d& b) const {
    return korvel::detail::Product4x4(m, b.m);
}

ixMtx4d& ixMtx4d::operator*=(const ixMtx4d& b) {
    korvel::detail::Mul4x4(m, b.m, m); // the kernel reads all of both first
    return *this;
}
#endif

// v is a direction: dotted with rows 0 to 2, it yields one component per axis, and the translation
// has no effect.
ixVec3d ixMtx4d::operator*(const ixVec3d& v) const {
    return ixVec3d(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                   m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                   m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z);
}

// ------------------------------------------------ adjugate and determinants

#if !KORVEL_CHOSEN_AT_LOAD
double ixMtx4d::Adjoint(ixMtx4d& adj) const {
    return korvel::detail::Adjoint4x4(m, adj.m);
}

double ixMtx4d::Determinant() const {
    return korvel::detail::Determinant4x4(m);
}
#endif

double ixMtx4d::Determinant3() const {
    return m[0][0] * m[1][1] * m[2][2] + m[0][1] * m[1][2] * m[2][0] + m[0][2] * m[1][0] * m[2][1] -
           m[0][0] * m[1][2] * m[2][1] - m[0][1] * m[1][0] * m[2][2] - m[0][2] * m[1][1] * m[2][0];
}

#if !KORVEL_CHOSEN_AT_LOAD
double ixMtx4d::Invert() {
    // Returns 0 and leaves the matrix unchanged when it is singular. For a determinant below 1e-6
    // in magnitude the kernel returns that of 100000 * M: a diagonal of (0.001, 0.001, 0.001, 1)
    // gives about 1e11, not 1e-9, while the stored inverse is that of M.
    return korvel::detail::Invert4x4(m);
}
#endif

ixMtx4d ixMtx4d::Transpose() const {
    ixMtx4d t;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            t.m[r][c] = m[c][r];
        }
    }
    return t;
}

// -------------------------------------------------------------- predicates

int ixMtx4d::IsEqualWithinTol(const ixMtx4d& b, double tol) const {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (!(std::fabs(m[r][c] - b.m[r][c]) <= tol)) {
                return 0;
            }
        }
    }
    return 1;
}

int ixMtx4d::IsIdentity() const {
    return *this == ixMtx4d();
}

int ixMtx4d::IsHomogenous() const {
    return m[0][3] == 0.0 && m[1][3] == 0.0 && m[2][3] == 0.0 && m[3][3] == 1.0;
}

int ixMtx4d::IsMirrored() const {
    return Determinant3() <= 0.0;
}

int ixMtx4d::IsOrthogonal() const {
    const ixVec3d r0 = get_row(0), r1 = get_row(1), r2 = get_row(2);
    const ixVec3d c0 = get_column(0), c1 = get_column(1), c2 = get_column(2);
    const double dots[6] = {r0.Dot(r1), r0.Dot(r2), r1.Dot(r2), c0.Dot(c1), c0.Dot(c2), c1.Dot(c2)};
    for (double d : dots) {
        if (!(std::fabs(d) < 1e-6)) {
            return 0;
        }
    }
    return 1;
}

int ixMtx4d::IsOrthonormal() const {
    const ixMtx4d transposed = Transpose();
    ixMtx4d inverse(*this);
    if (inverse.Invert() == 0.0) {
        return 0;
    }
    // Only the 3x3 block is compared, so a translation does not matter. A uniform scale of 1.01
    // fails, as 1.01 - 0.990 exceeds 1e-4.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            if (!(std::fabs(transposed.m[r][c] - inverse.m[r][c]) <= 1e-4)) {
                return 0;
            }
        }
    }
    return 1;
}

// ------------------------------------------------------------------ setters

void ixMtx4d::MakeIdentity() {
    *this = ixMtx4d();
}

void ixMtx4d::MakeDefault() {
    MakeIdentity();
    // Column 3 becomes 1 in all four rows, so IsIdentity and IsHomogenous both return 0
    // afterwards.
    for (auto& row : m) {
        row[3] = 1.0;
    }
}

ixVec3d ixMtx4d::get_row(long r) const {
    const double* row = m[Index(r)];
    return ixVec3d(row[0], row[1], row[2]);
}

void ixMtx4d::set_row(long r, const ixVec3d& v) {
    // The row's fourth element keeps its value.
    double* row = m[Index(r)];
    row[0] = v.x;
    row[1] = v.y;
    row[2] = v.z;
}

ixVec3d ixMtx4d::get_column(long c) const {
    const long k = Index(c);
    return ixVec3d(m[0][k], m[1][k], m[2][k]);
}

void ixMtx4d::set_column(long c, const ixVec3d& v) {
    const long k = Index(c);
    m[0][k] = v.x;
    m[1][k] = v.y;
    m[2][k] = v.z;
}

ixVec3d ixMtx4d::diagonal() const {
    return ixVec3d(m[0][0], m[1][1], m[2][2]);
}

void ixMtx4d::set_diagonal(const ixVec3d& v) {
    m[0][0] = v.x;
    m[1][1] = v.y;
    m[2][2] = v.z;
}

ixVec3d ixMtx4d::translation() const {
    return get_row(3);
}

void ixMtx4d::set_translation(const ixVec3d& t) {
    set_row(3, t);
}

// ------------------------------------------------------ scale and rotation

double ixMtx4d::scaling() const {
    // Cube root of the volume factor: a diagonal of (2, 4, 1) has determinant 8 and scaling 2. The
    // sign is dropped, so a mirrored matrix reports a positive scale.
    return korvel::math::Pow(std::fabs(Determinant3()), 0.3333333333333333);
}

void ixMtx4d::set_scaling(double s) {
    // Needs a nonzero current scale. Going from scale 2 to s = 6 multiplies the block by 3; a
    // negative s also reverses the mirroring.
    const double f = s / scaling();
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            m[r][c] = m[r][c] * f;
        }
    }
}

void ixMtx4d::rotation(ixVec3d& x, ixVec3d& y, ixVec3d& z) const {
    const double g = scaling();
    // A scale within 1e-6 of 1 counts as 1, so rounding in Pow does not disturb the rows. One
    // factor serves all three: a diagonal of (1, 8, 1) has g = 2 and gives lengths 0.5, 4 and 0.5.
    const double f = std::fabs(g - 1.0) <= 1e-6 ? 1.0 : 1.0 / g;
    x = get_row(0) * f;
    y = get_row(1) * f;
    z = get_row(2) * f;
}

void ixMtx4d::set_rotation(const ixVec3d& x, const ixVec3d& y, const ixVec3d& z) {
    // Read before the rows are replaced, as it depends on them. The new axes are not normalised,
    // so they must be of unit length for the scale to be kept.
    double g = scaling();
    if (std::fabs(g - 1.0) <= 1e-6) {
        g = 1.0;
    }
    set_row(0, ixVec3d(x) * g);
    set_row(1, ixVec3d(y) * g);
    set_row(2, ixVec3d(z) * g);
}

void ixMtx4d::setall(const ixVec3d& x, const ixVec3d& y, const ixVec3d& z, const ixVec3d& t,
                     const double& s) {
    const double scale = s; // s may refer to an element of this matrix
    const ixVec3d* axes[3] = {&x, &y, &z};
    for (int r = 0; r < 3; ++r) {
        set_row(r, ixVec3d(*axes[r]) * scale);
        m[r][3] = 0.0;
    }
    set_translation(t);
    m[3][3] = 1.0;
}

void ixMtx4d::getall(ixVec3d& x, ixVec3d& y, ixVec3d& z, ixVec3d& t, double& s) {
    rotation(x, y, z);
    t = translation();
    s = scaling(); // last: s may refer to an element of this matrix
}

// ------------------------------------------------------------------ mirrors

void ixMtx4d::FlipMirror(int axis) {
    // An invalid axis changes nothing here, whereas Index would select row 3.
    if (axis < 0 || axis > 2) {
        return;
    }
    for (int c = 0; c < 3; ++c) {
        m[axis][c] = -m[axis][c];
    }
}

void ixMtx4d::MirrorAboutPlane(const ixCoord3d& p, const ixVec3d& n) {
    // toYz takes p to the origin and n to the x axis, so the plane becomes x = 0 and negating x
    // reflects in it. With p = (5, 0, 0) and n = (1, 0, 0), x = 7 goes to 2, then -2, then back to
    // 3.
    const ixMtx4d toYz(p, n, ixCoord3d(0.0, 0.0, 0.0), ixVec3d(1.0, 0.0, 0.0));
    ixMtx4d back(toYz);
    back.Invert();
    ixMtx4d reflectX;
    reflectX.m[0][0] = -1.0;
    *this *= toYz;
    *this *= reflectX;
    *this *= back;
}
