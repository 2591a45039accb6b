/*
 * Implements a four-component double vector: arithmetic, matrix products, length, angle and
 * tolerance tests. The binary and compound operators are thin wrappers: they forward to the named
 * building blocks at the end, where the in-place forms assign the result of the value-returning
 * ones. Both matrix operators go through one shared product routine, and the length and angle
 * functions rest on the dot product and the squared length. The only state is the four components,
 * so no order of calls is needed after construction.
 */
#include <korvel/mtx4d.h>
#include <korvel/vec4d.h>

#include "vector/tuple_rules.h"

#include <cmath>

using korvel::detail::ClampedAcos;
using korvel::detail::ColinearFromCosine;
using korvel::detail::DegenerateLengths;

// The pointer must refer to at least four readable doubles; there is no null check.
ixVec4d::ixVec4d(const double* p) : x(p[0]), y(p[1]), z(p[2]), w(p[3]) {}

void ixVec4d::set(double x_, double y_, double z_, double w_) {
    x = x_;
    y = y_;
    z = z_;
    w = w_;
}

// Indices other than 0, 1 and 2 select w: an invalid index is the caller's
// fault but never reaches memory outside the vector.
double& ixVec4d::operator[](long i) {
    return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
}

double ixVec4d::operator[](long i) const {
    return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w));
}

// Exact comparison: 0.0 equals -0.0, and a vector holding a NaN is unequal even to itself.
int ixVec4d::operator==(const ixVec4d& v) const {
    return x == v.x && y == v.y && z == v.z && w == v.w;
}

// ------------------------------------------------------------- arithmetic

ixVec4d ixVec4d::operator+(const ixVec4d& v) {
    return Add(v);
}

ixVec4d ixVec4d::operator-(const ixVec4d& v) {
    return Sub(v);
}

ixVec4d ixVec4d::operator-() {
    return ixVec4d(-x, -y, -z, -w);
}

ixVec4d ixVec4d::operator*(double s) {
    return Scale(s);
}

ixVec4d ixVec4d::operator/(double s) {
    return Div(s);
}

ixVec4d ixVec4d::operator*(const ixMtx4d& m) {
    ixVec4d r;
    Mul(m, r.x, r.y, r.z, r.w);
    return r;
}

ixVec4d& ixVec4d::operator+=(const ixVec4d& v) {
    AddToSelf(v);
    return *this;
}

ixVec4d& ixVec4d::operator-=(const ixVec4d& v) {
    SubFromSelf(v);
    return *this;
}

ixVec4d& ixVec4d::operator*=(double s) {
    ScaleSelf(s);
    return *this;
}

ixVec4d& ixVec4d::operator/=(double s) {
    DivSelf(s);
    return *this;
}

// Passes its own components as the outputs, which works only because the product routine copies
// its inputs before writing.
ixVec4d& ixVec4d::operator*=(const ixMtx4d& m) {
    Mul(m, x, y, z, w);
    return *this;
}

// ------------------------------------------------------- measurements

double ixVec4d::Dot(const ixVec4d& v) const {
    return x * v.x + y * v.y + z * v.z + w * v.w;
}

double ixVec4d::Length() const {
    return std::sqrt(LengthSq());
}

double ixVec4d::LengthSq() const {
    return x * x + y * y + z * z + w * w;
}

// The returned length is dropped here, so a vector too short to normalize comes back as an
// unchanged copy with no signal.
ixVec4d ixVec4d::Normalize() {
    ixVec4d unit(*this);
    unit.NormalizeSelf();
    return unit;
}

// Returns the length from before scaling. For (0, 3, 0, 4) it returns 5 and leaves (0, 0.6, 0,
// 0.8). Below 1e-6 it returns 0 and leaves the components untouched, which avoids dividing by a
// vanishing length.
double ixVec4d::NormalizeSelf() {
    const double length = Length();
    if (std::fabs(length) < 1e-6) {
        return 0.0;
    }
    ScaleSelf(1.0 / length);
    return length;
}

double ixVec4d::CosineAngleBetween(const ixVec4d& v) const {
    const double lengths = v.Length() * Length();
    return DegenerateLengths(lengths) ? 0.0 : Dot(v) / lengths;
}

// A zero vector is parallel to everything here (angle 0), while its cosine
// above reports it perpendicular (cosine 0).
double ixVec4d::AngleBetween(const ixVec4d& v) const {
    const double lengths = v.Length() * Length();
    if (DegenerateLengths(lengths)) {
        return 0.0;
    }
    // Rounding can push this quotient slightly past 1 or -1, where a plain arccosine would give
    // NaN.
    const double c = Dot(v) / lengths;
    return ClampedAcos(c);
}

long ixVec4d::IsColinear(const ixVec4d& v, double tol) const {
    return ColinearFromCosine(Dot(v) / (Length() * v.Length()), tol); // NaN for a zero vector: 0
}

// Compares each component separately, not the distance between the vectors. The bound is
// inclusive, so a tolerance of 0 still accepts equal finite components.
int ixVec4d::IsEqualWithinTol(const ixVec4d& v, double tol) const {
    return std::fabs(x - v.x) <= tol && std::fabs(y - v.y) <= tol && std::fabs(z - v.z) <= tol &&
           std::fabs(w - v.w) <= tol;
}

// The dot product is not divided by the lengths, so the tolerance is relative to their product.
// The comparison is strict: a tolerance of 0 rejects even an exact zero.
int ixVec4d::IsPerp(const ixVec4d& v, double tol) const {
    return tol > std::fabs(Dot(v));
}

int ixVec4d::SameDir(const ixVec4d& v, double tol) {
    return std::fabs(1.0 - std::fabs(Dot(v))) < 1e-6 && std::fabs(x) - std::fabs(v.x) < tol &&
           std::fabs(y) - std::fabs(v.y) < tol && std::fabs(z) - std::fabs(v.z) < tol &&
           std::fabs(w) - std::fabs(v.w) < tol;
}

// ------------------------------------------------------ building blocks

ixVec4d ixVec4d::Add(const ixVec4d& v) {
    return ixVec4d(x + v.x, y + v.y, z + v.z, w + v.w);
}

ixVec4d ixVec4d::Sub(const ixVec4d& v) {
    return ixVec4d(x - v.x, y - v.y, z - v.z, w - v.w);
}

ixVec4d ixVec4d::Scale(double s) {
    return ixVec4d(x * s, y * s, z * s, w * s);
}

// A zero divisor is not trapped; under IEEE arithmetic the components become infinities or NaN.
ixVec4d ixVec4d::Div(double s) {
    return ixVec4d(x / s, y / s, z / s, w / s);
}

void ixVec4d::AddToSelf(const ixVec4d& v) {
    *this = Add(v);
}

// The difference is complete before the assignment, so subtracting a vector from itself correctly
// gives zero.
void ixVec4d::SubFromSelf(const ixVec4d& v) {
    *this = Sub(v);
}

void ixVec4d::ScaleSelf(double s) {
    *this = Scale(s);
}

void ixVec4d::DivSelf(double s) {
    *this = Div(s);
}

// Treats the vector as a row on the left of the matrix, so each output sums over one column. With
// an identity matrix whose m[3][0] is 5, (1, 0, 0, 1) gives rx = 1 * 1 + 1 * 5 = 6.
void ixVec4d::Mul(const ixMtx4d& m, double& rx, double& ry, double& rz, double& rw) const {
    // Read all four components first: the outputs may alias this vector.
    const double a = x, b = y, c = z, d = w;
    rx = a * m[0][0] + b * m[1][0] + c * m[2][0] + d * m[3][0];
    ry = a * m[0][1] + b * m[1][1] + c * m[2][1] + d * m[3][1];
    rz = a * m[0][2] + b * m[1][2] + c * m[2][2] + d * m[3][2];
    rw = a * m[0][3] + b * m[1][3] + c * m[2][3] + d * m[3][3];
}
