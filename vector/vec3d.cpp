/*
 * Double-precision arithmetic for spatial tuples, with a vector type and a point type on top.
 * Component-wise work is done in the tuple base, and the derived operators convert its results to
 * their own type. Matrix products go through one helper that reads a row-major 4x4 element array:
 * vectors use only the upper 3x3 block, while points also add the translation row at elements 12
 * to 14. The fourth column matters only in the homogeneous product, which divides by w.
 * Conversions to the planar types simply drop z.
 */
#include <korvel/mtx4d.h>
#include <korvel/vec3d.h>

#include "matrix/matrix_elements.h"
#include "vector/tuple_rules.h"

#include <cmath>

using korvel::detail::Elements;

using korvel::detail::ClampedAcos;
using korvel::detail::CleanComponent;
using korvel::detail::ColinearFromCosine;
using korvel::detail::DegenerateLengths;

// ---------------------------------------------------------------- ixTuple3d

ixTuple3d::ixTuple3d(const double* p) : x(p[0]), y(p[1]), z(p[2]) {}

void ixTuple3d::set(double x_, double y_, double z_) {
    x = x_;
    y = y_;
    z = z_;
}

void ixTuple3d::set(const double* p) {
    set(p[0], p[1], p[2]);
}

// Indices other than 0 and 1 select z: an invalid index is the caller's
// fault but never reaches memory outside the tuple.
double& ixTuple3d::operator[](long i) {
    return i == 0 ? x : (i == 1 ? y : z);
}

double ixTuple3d::operator[](long i) const {
    return i == 0 ? x : (i == 1 ? y : z);
}

int ixTuple3d::operator==(const ixTuple3d& t) const {
    return x == t.x && y == t.y && z == t.z;
}

// Each axis is tested separately and inclusively, so the accepted region is a cube of half-side
// tol, not a sphere. A NaN in either tuple makes the test fail.
int ixTuple3d::IsEqualWithinTol(const ixTuple3d& t, double tol) const {
    return std::fabs(x - t.x) <= tol && std::fabs(y - t.y) <= tol && std::fabs(z - t.z) <= tol;
}

int ixTuple3d::IsNullWithinTol(float tol) const {
    return IsEqualWithinTol(ixTuple3d(), static_cast<double>(tol));
}

// There is no length threshold: very short tuples are still judged by their cosine. The positive
// test runs first, so with a tol above 2 even opposite tuples report 1.
long ixTuple3d::IsColinear(const ixTuple3d& t, double tol) const {
    const double dot = x * t.x + y * t.y + z * t.z;
    const double lengths =
        std::sqrt(x * x + y * y + z * z) * std::sqrt(t.x * t.x + t.y * t.y + t.z * t.z);
    return ColinearFromCosine(dot / lengths, tol); // NaN for a zero tuple: 0
}

// -0 also becomes +0 for a positive tol, while NaN components stay as they are.
void ixTuple3d::CleanToTol(double tol) {
    CleanComponent(x, tol);
    CleanComponent(y, tol);
    CleanComponent(z, tol);
}

ixTuple3d ixTuple3d::Add(const ixTuple3d& t) {
    return ixTuple3d(x + t.x, y + t.y, z + t.z);
}

ixTuple3d ixTuple3d::Sub(const ixTuple3d& t) {
    return ixTuple3d(x - t.x, y - t.y, z - t.z);
}

ixTuple3d ixTuple3d::Scale(double s) {
    return ixTuple3d(x * s, y * s, z * s);
}

ixTuple3d ixTuple3d::Div(double s) {
    return ixTuple3d(x / s, y / s, z / s);
}

void ixTuple3d::AddToSelf(const ixTuple3d& t) {
    *this = Add(t);
}

void ixTuple3d::SubFromSelf(const ixTuple3d& t) {
    *this = Sub(t);
}

void ixTuple3d::ScaleSelf(double s) {
    *this = Scale(s);
}

void ixTuple3d::DivSelf(double s) {
    *this = Div(s);
}

namespace {

// Column col of the 3x3 product of (a, b, c): (a*m0col + b*m1col) + c*m2col.
double Column(const double* e, long col, double a, double b, double c) {
    // The sum runs strictly left to right. The batch kernels promise the same bits as these
    // operators, so regrouping the terms here would break that match.
    return a * e[col] + b * e[4 + col] + c * e[8 + col];
}

} // namespace

const double* ixTuple3d::Mul(const ixMtx4d& m, double& rx, double& ry, double& rz) const {
    // Read all three components first: rx, ry, rz may alias this tuple.
    const double* e = Elements(m);
    const double a = x, b = y, c = z;
    rx = Column(e, 0, a, b, c);
    ry = Column(e, 1, a, b, c);
    rz = Column(e, 2, a, b, c);
    // Elements 12 to 14 are the translation row, left for the caller to add. The pointer refers to
    // the matrix elements, not to a copy.
    return e + 12;
}

// ------------------------------------------------------------------ ixVec3d

ixVec3d::ixVec3d(const double* p) : ixTuple3d(p) {}

ixVec3d ixVec3d::operator+(const ixVec3d& v) {
    return Add(v);
}

ixVec3d ixVec3d::operator-(const ixVec3d& v) {
    return Sub(v);
}

ixVec3d ixVec3d::operator-() {
    return ixVec3d(-x, -y, -z);
}

ixVec3d ixVec3d::operator*(double s) {
    return Scale(s);
}

ixVec3d ixVec3d::operator/(double s) {
    return Div(s);
}

// The arguments are computed from unmodified members into a new vector, so no local copies are
// needed here, unlike in the compound form below.
ixVec3d ixVec3d::operator*(const ixMtx4d& m) {
    const double* e = Elements(m);
    return ixVec3d(Column(e, 0, x, y, z), Column(e, 1, x, y, z), Column(e, 2, x, y, z));
}

ixVec3d& ixVec3d::operator+=(const ixVec3d& v) {
    AddToSelf(v);
    return *this;
}

ixVec3d& ixVec3d::operator-=(const ixVec3d& v) {
    SubFromSelf(v);
    return *this;
}

ixVec3d& ixVec3d::operator*=(double s) {
    ScaleSelf(s);
    return *this;
}

ixVec3d& ixVec3d::operator/=(double s) {
    DivSelf(s);
    return *this;
}

ixVec3d& ixVec3d::operator*=(const ixMtx4d& m) {
    const double* e = Elements(m);
    // x is overwritten before the y and z columns are summed, so the old components must be kept;
    // otherwise the later columns would mix new and old values.
    const double a = x, b = y, c = z;
    x = Column(e, 0, a, b, c);
    y = Column(e, 1, a, b, c);
    z = Column(e, 2, a, b, c);
    return *this;
}

double ixVec3d::Dot(const ixVec3d& v) const {
    return x * v.x + y * v.y + z * v.z;
}

// Order matters: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapping the operands negates it.
// Parallel vectors give zero, apart from rounding.
ixVec3d ixVec3d::Cross(const ixVec3d& v) {
    return ixVec3d(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
}

double ixVec3d::Length() const {
    return std::sqrt(LengthSq());
}

// The squares can overflow to infinity once a component exceeds about 1e154, even though the true
// length would still fit in a double.
double ixVec3d::LengthSq() const {
    return x * x + y * y + z * z;
}

ixVec3d ixVec3d::Normalize() {
    ixVec3d unit(*this);
    unit.NormalizeSelf();
    return unit;
}

double ixVec3d::NormalizeSelf() {
    const double length = Length();
    // Vectors this short are left untouched, and the 0 returned is the only sign of it. A NaN
    // length fails the test and spreads into the components.
    if (std::fabs(length) < 1e-6) {
        return 0.0;
    }
    ScaleSelf(1.0 / length);
    return length;
}

double ixVec3d::CosineAngleBetween(const ixVec3d& v) const {
    const double lengths = v.Length() * Length();
    return DegenerateLengths(lengths) ? 0.0 : Dot(v) / lengths;
}

// A zero vector is parallel to everything here (angle 0), while its cosine
// above reports it perpendicular (cosine 0).
double ixVec3d::AngleBetween(const ixVec3d& v) const {
    const double lengths = v.Length() * Length();
    if (DegenerateLengths(lengths)) {
        return 0.0;
    }
    const double c = Dot(v) / lengths;
    return ClampedAcos(c);
}

int ixVec3d::IsPerp(const ixVec3d& v, double tol) const {
    return tol > std::fabs(Dot(v));
}

int ixVec3d::SameDir(const ixVec3d& v, double tol) const {
    return std::fabs(1.0 - std::fabs(Dot(v))) < 1e-6 && std::fabs(x) - std::fabs(v.x) < tol &&
           std::fabs(y) - std::fabs(v.y) < tol && std::fabs(z) - std::fabs(v.z) < tol;
}

// Maps the low three bytes to [0, 1], lowest byte first, and ignores higher bits. 0xFF8000 gives x
// = 0, y = 128 / 255 (about 0.502) and z = 1.
void ixVec3d::SetFromClrRef(unsigned long colour) {
    x = static_cast<double>(colour & 0xFFu) / 255.0;
    y = static_cast<double>((colour >> 8) & 0xFFu) / 255.0;
    z = static_cast<double>((colour >> 16) & 0xFFu) / 255.0;
}

// ---------------------------------------------------------------- ixCoord3d

ixCoord3d::ixCoord3d(const double* p) : ixTuple3d(p) {}

// Normalises a copy, so dir is unchanged. A dir shorter than 1e-6 is not normalised and is only
// multiplied by d.
ixCoord3d::ixCoord3d(double d, const ixVec3d& dir) : ixTuple3d(ixVec3d(dir).Normalize() * d) {}

ixCoord3d ixCoord3d::operator+(const ixVec3d& v) {
    return Add(v);
}

ixCoord3d ixCoord3d::operator-(const ixVec3d& v) {
    return Sub(v);
}

ixVec3d ixCoord3d::operator-(const ixCoord3d& p) {
    return Sub(p);
}

ixCoord3d ixCoord3d::operator*(double s) {
    return Scale(s);
}

ixCoord3d ixCoord3d::operator*(const ixMtx4d& m) {
    const double* e = Elements(m);
    // The translation is added last, after the three products, in the same order as the point
    // kernels.
    return ixCoord3d(Column(e, 0, x, y, z) + e[12], Column(e, 1, x, y, z) + e[13],
                     Column(e, 2, x, y, z) + e[14]);
}

ixCoord3d& ixCoord3d::operator+=(const ixVec3d& v) {
    AddToSelf(v);
    return *this;
}

ixCoord3d& ixCoord3d::operator-=(const ixVec3d& v) {
    SubFromSelf(v);
    return *this;
}

ixCoord3d& ixCoord3d::operator*=(double s) {
    ScaleSelf(s);
    return *this;
}

ixCoord3d& ixCoord3d::operator*=(const ixMtx4d& m) {
    const double* e = Elements(m);
    const double a = x, b = y, c = z;
    x = Column(e, 0, a, b, c) + e[12];
    y = Column(e, 1, a, b, c) + e[13];
    z = Column(e, 2, a, b, c) + e[14];
    return *this;
}

ixCoord3d ixCoord3d::MulNormalize(const ixMtx4d& m) {
    // Only this method reads the fourth column. The division is skipped when w is within 1e-6 of
    // 0, and the result is then the plain product.
    const double w = x * m[0][3] + y * m[1][3] + z * m[2][3] + m[3][3];
    ixCoord3d p = *this * m;
    if (std::fabs(w) < 1e-6) {
        return p;
    }
    return ixCoord3d(p.x / w, p.y / w, p.z / w);
}

double ixCoord3d::DistPtPt(const ixCoord3d& p) const {
    return std::sqrt(DistSqrPtPt(p));
}

double ixCoord3d::DistSqrPtPt(const ixCoord3d& p) const {
    const double dx = x - p.x, dy = y - p.y, dz = z - p.z;
    return dx * dx + dy * dy + dz * dz;
}

// Projects the offset from o, a point on the plane, onto the unit normal; the side n points to is
// positive. With o at the origin and n = (0, 0, 2), the point (1, 1, 5) gives 5. A zero normal
// gives 0 for finite points.
double ixCoord3d::SignedDistPlane(const ixCoord3d& o, const ixVec3d& n) const {
    const ixVec3d u = ixVec3d(n).Normalize();
    return (x - o.x) * u.x + (y - o.y) * u.y + (z - o.z) * u.z;
}

double ixCoord3d::DistPlane(const ixCoord3d& o, const ixVec3d& n) const {
    return std::fabs(SignedDistPlane(o, n));
}

// ------------------------------------------------------ planar conversions

ixVec3d::operator ixVec2d() {
    return ixVec2d(x, y);
}

ixCoord3d::operator ixCoord2d() {
    return ixCoord2d(x, y);
}
