/*
 * Double-precision arithmetic for planar tuples, and the vector and point types built on it. The
 * sum, difference and scaling operators of the derived types forward to blocks in the tuple base,
 * whose tuple results are converted to the derived type on return. Tuples act as row vectors to
 * the left of a matrix: the base forms the 2x2 product and hands back the translation row, which
 * vectors discard and points add. A 4x4 matrix is applied by lifting to the spatial types with z =
 * 0 and dropping the resulting z.
 */
#include <korvel/mtx3d.h>
#include <korvel/mtx4d.h>
#include <korvel/vec2d.h>
#include <korvel/vec3d.h>

#include "vector/integer_rules.h"
#include "vector/tuple_rules.h"

#include <cmath>

using korvel::detail::ClampedAcos;
using korvel::detail::CleanComponent;
using korvel::detail::ColinearFromCosine;
using korvel::detail::DegenerateLengths;
using korvel::detail::TruncateToLong;

// ---------------------------------------------------------------- ixTuple2d

ixTuple2d::ixTuple2d(const double* p) : x(p[0]), y(p[1]) {}

ixTuple2d& ixTuple2d::operator=(const tagPOINT& point) {
    x = static_cast<double>(point.x);
    y = static_cast<double>(point.y);
    return *this;
}

ixTuple2d& ixTuple2d::operator=(const tagSIZE& size) {
    x = static_cast<double>(size.cx);
    y = static_cast<double>(size.cy);
    return *this;
}

ixTuple2d::operator CPoint() {
    return CPoint(TruncateToLong(x), TruncateToLong(y));
}

ixTuple2d::operator CSize() {
    return CSize(TruncateToLong(x), TruncateToLong(y));
}

void ixTuple2d::set(double x_, double y_) {
    x = x_;
    y = y_;
}

void ixTuple2d::set(const double* p) {
    set(p[0], p[1]);
}

// Indices other than 0 select y: an invalid index is the caller's fault but
// never reaches memory outside the tuple.
double& ixTuple2d::operator[](long i) {
    return i == 0 ? x : y;
}

double ixTuple2d::operator[](long i) const {
    return i == 0 ? x : y;
}

// Exact comparison: +0 equals -0, and a tuple holding a NaN is unequal even to itself.
int ixTuple2d::operator==(const ixTuple2d& t) const {
    return x == t.x && y == t.y;
}

// The bound is inclusive and per component, not a distance: with tol 1, (0, 0) and (1, 1) match
// although they lie 1.41 apart. A NaN difference fails, and so do two equal infinities.
int ixTuple2d::IsEqualWithinTol(const ixTuple2d& t, double tol) const {
    return std::fabs(x - t.x) <= tol && std::fabs(y - t.y) <= tol;
}

int ixTuple2d::IsNullWithinTol(float tol) const {
    return IsEqualWithinTol(ixTuple2d(), static_cast<double>(tol));
}

// Works on the cosine, so lengths cancel: (1, 0) against (-2, 0) has dot -2 and lengths 2, hence
// cosine -1 and result -1 for a small positive tol. tol bounds the deviation of the cosine, not an
// angle.
long ixTuple2d::IsColinear(const ixTuple2d& t, double tol) const {
    const double dot = x * t.x + y * t.y;
    const double lengths = std::sqrt(x * x + y * y) * std::sqrt(t.x * t.x + t.y * t.y);
    return ColinearFromCosine(dot / lengths, tol); // NaN for a zero tuple: 0
}

void ixTuple2d::CleanToTol(double tol) {
    CleanComponent(x, tol);
    CleanComponent(y, tol);
}

ixTuple2d ixTuple2d::Add(const ixTuple2d& t) {
    return ixTuple2d(x + t.x, y + t.y);
}

ixTuple2d ixTuple2d::Sub(const ixTuple2d& t) {
    return ixTuple2d(x - t.x, y - t.y);
}

ixTuple2d ixTuple2d::Scale(double s) {
    return ixTuple2d(x * s, y * s);
}

// Divides directly instead of scaling by a reciprocal, which could round differently. s is not
// checked.
ixTuple2d ixTuple2d::Div(double s) {
    return ixTuple2d(x / s, y / s);
}

// Add completes a new tuple before the assignment, so t may be this tuple.
void ixTuple2d::AddToSelf(const ixTuple2d& t) {
    *this = Add(t);
}

void ixTuple2d::SubFromSelf(const ixTuple2d& t) {
    *this = Sub(t);
}

void ixTuple2d::ScaleSelf(double s) {
    *this = Scale(s);
}

void ixTuple2d::DivSelf(double s) {
    *this = Div(s);
}

// The translation row is returned rather than added, which lets vectors and points share this
// product.
const double* ixTuple2d::Mul(const ixMtx3d& m, double& rx, double& ry) const {
    // Read both components first: rx, ry may alias this tuple.
    const double a = x, b = y;
    rx = a * m[0][0] + b * m[1][0];
    ry = a * m[0][1] + b * m[1][1];
    return m[2];
}

// ------------------------------------------------------------------ ixVec2d

ixVec2d ixVec2d::operator+(const ixVec2d& v) {
    return Add(v);
}

ixVec2d ixVec2d::operator-(const ixVec2d& v) {
    return Sub(v);
}

ixVec2d ixVec2d::operator-() {
    return ixVec2d(-x, -y);
}

ixVec2d ixVec2d::operator*(double s) {
    return Scale(s);
}

ixVec2d ixVec2d::operator/(double s) {
    return Div(s);
}

ixVec2d ixVec2d::operator*(const ixMtx3d& m) {
    ixVec2d r;
    Mul(m, r.x, r.y);
    return r;
}

ixVec2d& ixVec2d::operator+=(const ixVec2d& v) {
    AddToSelf(v);
    return *this;
}

ixVec2d& ixVec2d::operator-=(const ixVec2d& v) {
    SubFromSelf(v);
    return *this;
}

ixVec2d& ixVec2d::operator*=(double s) {
    ScaleSelf(s);
    return *this;
}

ixVec2d& ixVec2d::operator/=(double s) {
    DivSelf(s);
    return *this;
}

ixVec2d& ixVec2d::operator*=(const ixMtx3d& m) {
    Mul(m, x, y);
    return *this;
}

// The lifted vector has z = 0, and the spatial vector product leaves out the translation row.
ixVec2d& ixVec2d::operator*=(const ixMtx4d& m) {
    ixVec3d spatial(x, y, 0.0);
    spatial *= m;
    set(spatial.x, spatial.y);
    return *this;
}

double ixVec2d::Dot(const ixVec2d& v) const {
    return x * v.x + y * v.y;
}

// Returns the whole z component of the cross product, not just its sign. With x right and y up it
// is positive when v lies counter-clockwise of this vector: (1, 0) with (0, 1) gives 1.
double ixVec2d::SignZCross(ixVec2d& v) const {
    return x * v.y - y * v.x;
}

// A quarter turn counter-clockwise that keeps the length: (3, 4) becomes (-4, 3).
ixVec2d ixVec2d::Perp() {
    return ixVec2d(-y, x);
}

void ixVec2d::PerpSelf() {
    *this = Perp();
}

double ixVec2d::Length() const {
    return std::sqrt(LengthSq());
}

double ixVec2d::LengthSq() const {
    return x * x + y * y;
}

ixVec2d ixVec2d::Normalize() {
    ixVec2d unit(*this);
    unit.NormalizeSelf();
    return unit;
}

// Returns the length before scaling: (3, 4) becomes about (0.6, 0.8) and 5 is returned. Below 1e-6
// the vector stays as it was and 0 is returned, so callers can detect the failure; Normalize then
// yields an unscaled copy.
double ixVec2d::NormalizeSelf() {
    const double length = Length();
    if (std::fabs(length) < 1e-6) {
        return 0.0;
    }
    ScaleSelf(1.0 / length);
    return length;
}

// The quotient is not clamped, so rounding may leave it just outside [-1, 1]; AngleBetween clamps
// before taking acos.
double ixVec2d::CosineAngleBetween(const ixVec2d& v) const {
    const double lengths = v.Length() * Length();
    return DegenerateLengths(lengths) ? 0.0 : Dot(v) / lengths;
}

// A zero vector is parallel to everything here (angle 0), while its cosine
// above reports it perpendicular (cosine 0).
double ixVec2d::AngleBetween(const ixVec2d& v) const {
    const double lengths = v.Length() * Length();
    if (DegenerateLengths(lengths)) {
        return 0.0;
    }
    const double c = Dot(v) / lengths;
    return ClampedAcos(c);
}

// Tests the raw dot product, so tol scales with both lengths and is an angular measure only for
// unit vectors.
int ixVec2d::IsPerp(const ixVec2d& v, double tol) const {
    return tol > std::fabs(Dot(v));
}

int ixVec2d::SameDir(const ixVec2d& v, double tol) {
    return std::fabs(1.0 - std::fabs(Dot(v))) < 1e-6 && std::fabs(x) - std::fabs(v.x) < tol &&
           std::fabs(y) - std::fabs(v.y) < tol;
}

ixVec2d::operator ixVec3d() {
    return ixVec3d(x, y, 0.0);
}

// ---------------------------------------------------------------- ixCoord2d

ixCoord2d::ixCoord2d(double d, const ixVec2d& dir) : ixTuple2d(ixVec2d(dir).Normalize() * d) {}

ixCoord2d ixCoord2d::operator+(const ixVec2d& v) {
    return Add(v);
}

ixCoord2d ixCoord2d::operator-(const ixVec2d& v) {
    return Sub(v);
}

ixVec2d ixCoord2d::operator-(const ixCoord2d& p) {
    return Sub(p);
}

ixCoord2d ixCoord2d::operator*(double s) {
    return Scale(s);
}

ixCoord2d ixCoord2d::operator*(const ixMtx3d& m) {
    ixCoord2d r(*this);
    return r *= m;
}

ixCoord2d& ixCoord2d::operator+=(const ixVec2d& v) {
    AddToSelf(v);
    return *this;
}

ixCoord2d& ixCoord2d::operator-=(const ixVec2d& v) {
    SubFromSelf(v);
    return *this;
}

ixCoord2d& ixCoord2d::operator*=(double s) {
    ScaleSelf(s);
    return *this;
}

ixCoord2d& ixCoord2d::operator*=(const ixMtx3d& m) {
    // Mul overwrites x and y with the 2x2 product, and t supplies the translation to add
    // afterwards. With an identity block and translation (5, 7), (2, 3) becomes (7, 10).
    const double* t = Mul(m, x, y);
    x = x + t[0];
    y = y + t[1];
    return *this;
}

ixCoord2d& ixCoord2d::operator*=(const ixMtx4d& m) {
    ixCoord3d spatial(x, y, 0.0);
    spatial *= m;
    set(spatial.x, spatial.y);
    return *this;
}

ixCoord2d ixCoord2d::MulNormalize(const ixMtx3d& m) {
    // w comes from the third column, which the plain product ignores. A product of (4, 6) with w =
    // 2 gives (2, 3); when w is nearly 0 the undivided product is returned.
    const double w = x * m[0][2] + y * m[1][2] + m[2][2];
    ixCoord2d p = *this * m;
    if (std::fabs(w) < 1e-6) {
        return p;
    }
    return ixCoord2d(p.x / w, p.y / w);
}

double ixCoord2d::DistPtPt(const ixCoord2d& p) const {
    return std::sqrt(DistSqrPtPt(p));
}

double ixCoord2d::DistSqrPtPt(const ixCoord2d& p) const {
    const double dx = x - p.x, dy = y - p.y;
    return dx * dx + dy * dy;
}

ixCoord2d::operator ixCoord3d() {
    return ixCoord3d(x, y, 0.0);
}
