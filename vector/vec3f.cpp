#include <korvel/mtx4d.h>
#include <korvel/vec3f.h>

#include "vector/float_rules.h"

#include <cmath>

using korvel::detail::Narrow;
using korvel::detail::Widen;

// ---------------------------------------------------------------- ixTuple3f

ixTuple3f::ixTuple3f(const float* p) : x(p[0]), y(p[1]), z(p[2]) {}

void ixTuple3f::set(float x_, float y_, float z_) {
    x = x_;
    y = y_;
    z = z_;
}

// Indices other than 0 and 1 select z: an invalid index is the caller's
// fault but never reaches memory outside the tuple.
float& ixTuple3f::operator[](long i) {
    return i == 0 ? x : (i == 1 ? y : z);
}

float ixTuple3f::operator[](long i) const {
    return i == 0 ? x : (i == 1 ? y : z);
}

int ixTuple3f::operator==(const ixTuple3f& t) const {
    return x == t.x && y == t.y && z == t.z;
}

int ixTuple3f::IsEqualWithinTol(const ixTuple3f& t, float tol) const {
    // Differences in float; compared with the float tol (exact).
    return std::fabs(x - t.x) <= tol && std::fabs(y - t.y) <= tol && std::fabs(z - t.z) <= tol;
}

int ixTuple3f::IsNullWithinTol(float tol) const {
    return IsEqualWithinTol(ixTuple3f(), tol);
}

long ixTuple3f::IsColinear(const ixTuple3f& t, float tol) const {
    // Dot, sums of squares, roots, their product and the quotient in float.
    const float dot = x * t.x + y * t.y + z * t.z;
    const float lengths =
        std::sqrt(x * x + y * y + z * z) * std::sqrt(t.x * t.x + t.y * t.y + t.z * t.z);
    const float c = dot / lengths; // NaN for a zero tuple: both tests fail
    // Deviations from +-1 and the comparisons in double.
    return korvel::detail::ColinearFromCosine(c, tol);
}

void ixTuple3f::CleanToTol(float tol) {
    korvel::detail::CleanComponent(x, tol);
    korvel::detail::CleanComponent(y, tol);
    korvel::detail::CleanComponent(z, tol);
}

// Component-wise blocks: every operation in float.
ixTuple3f ixTuple3f::Add(const ixTuple3f& t) {
    return ixTuple3f(x + t.x, y + t.y, z + t.z);
}

ixTuple3f ixTuple3f::Sub(const ixTuple3f& t) {
    return ixTuple3f(x - t.x, y - t.y, z - t.z);
}

ixTuple3f ixTuple3f::Scale(float s) {
    return ixTuple3f(x * s, y * s, z * s);
}

ixTuple3f ixTuple3f::Div(float s) {
    return ixTuple3f(x / s, y / s, z / s);
}

void ixTuple3f::AddToSelf(const ixTuple3f& t) {
    *this = Add(t);
}

void ixTuple3f::SubFromSelf(const ixTuple3f& t) {
    *this = Sub(t);
}

void ixTuple3f::ScaleSelf(float s) {
    *this = Scale(s);
}

void ixTuple3f::DivSelf(float s) {
    *this = Div(s);
}

const double* ixTuple3f::Mul(const ixMtx4d& m, double& rx, double& ry, double& rz) const {
    // Components widened; products and sums in double, handed out unrounded.
    const double a = Widen(x), b = Widen(y), c = Widen(z);
    rx = a * m[0][0] + b * m[1][0] + c * m[2][0];
    ry = a * m[0][1] + b * m[1][1] + c * m[2][1];
    rz = a * m[0][2] + b * m[1][2] + c * m[2][2];
    return m[3];
}

// ------------------------------------------------------------------ ixVec3f

ixVec3f ixVec3f::operator+(const ixVec3f& v) {
    return Add(v);
}

ixVec3f ixVec3f::operator-(const ixVec3f& v) {
    return Sub(v);
}

ixVec3f ixVec3f::operator-() {
    return ixVec3f(-x, -y, -z);
}

ixVec3f ixVec3f::operator*(float s) {
    return Scale(s);
}

ixVec3f ixVec3f::operator/(float s) {
    return Div(s);
}

ixVec3f ixVec3f::operator*(const ixMtx4d& m) {
    ixVec3f r(*this);
    return r *= m;
}

ixVec3f& ixVec3f::operator+=(const ixVec3f& v) {
    AddToSelf(v);
    return *this;
}

ixVec3f& ixVec3f::operator-=(const ixVec3f& v) {
    SubFromSelf(v);
    return *this;
}

ixVec3f& ixVec3f::operator*=(float s) {
    ScaleSelf(s);
    return *this;
}

ixVec3f& ixVec3f::operator/=(float s) {
    DivSelf(s);
    return *this;
}

ixVec3f& ixVec3f::operator*=(const ixMtx4d& m) {
    // Sums in double; each component rounded to float once, when stored.
    double rx = 0.0, ry = 0.0, rz = 0.0;
    Mul(m, rx, ry, rz);
    x = Narrow(rx);
    y = Narrow(ry);
    z = Narrow(rz);
    return *this;
}

float ixVec3f::Dot(const ixVec3f& v) const {
    // Products and sums in float, left to right.
    return x * v.x + y * v.y + z * v.z;
}

ixVec3f ixVec3f::Cross(const ixVec3f& v) {
    // In float.
    return ixVec3f(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
}

float ixVec3f::Length() const {
    // Float square root of the float sum.
    return std::sqrt(LengthSq());
}

float ixVec3f::LengthSq() const {
    // In float.
    return x * x + y * y + z * z;
}

ixVec3f ixVec3f::Normalize() {
    ixVec3f unit(*this);
    unit.NormalizeSelf();
    return unit;
}

float ixVec3f::NormalizeSelf() {
    const float length = Length();
    // Threshold in double.
    if (std::fabs(Widen(length)) < 1e-6) {
        return 0.0f;
    }
    // Reciprocal and scaled components in float.
    ScaleSelf(1.0f / length);
    return length;
}

float ixVec3f::CosineAngleBetween(const ixVec3f& v) const {
    // Product of the lengths in float; threshold in double.
    const float lengths = v.Length() * Length();
    if (std::fabs(Widen(lengths)) < 1e-12) {
        return 0.0f;
    }
    // Quotient in float, unclamped.
    return Dot(v) / lengths;
}

// A zero vector is parallel to everything here (angle 0), while its cosine
// above reports it perpendicular (cosine 0).
float ixVec3f::AngleBetween(const ixVec3f& v) const {
    // Product of the lengths in float; threshold in double.
    const float lengths = v.Length() * Length();
    if (std::fabs(Widen(lengths)) < 1e-12) {
        return 0.0f;
    }
    // Quotient in float; clamp and acos in double; angle rounded to float.
    return korvel::detail::AngleFromCosine(Dot(v) / lengths);
}

int ixVec3f::IsPerp(const ixVec3f& v, float tol) const {
    // Float dot product widened; comparison in double.
    return Widen(tol) > std::fabs(Widen(Dot(v)));
}

int ixVec3f::SameDir(const ixVec3f& v, double tol) {
    // Float dot product widened; its deviation from 1 and the threshold in
    // double.
    const double dot = Widen(Dot(v));
    // Differences of the magnitudes in float, compared with the double tol.
    const float dx = std::fabs(x) - std::fabs(v.x);
    const float dy = std::fabs(y) - std::fabs(v.y);
    const float dz = std::fabs(z) - std::fabs(v.z);
    return std::fabs(1.0 - std::fabs(dot)) < 1e-6 && Widen(dx) < tol && Widen(dy) < tol &&
           Widen(dz) < tol;
}

// ---------------------------------------------------------------- ixCoord3f

// Normalised with the float reciprocal, then scaled by d in float.
ixCoord3f::ixCoord3f(float d, ixVec3f dir) : ixTuple3f(dir.Normalize() * d) {}

ixCoord3f ixCoord3f::operator+(const ixVec3f& v) {
    return Add(v);
}

ixCoord3f ixCoord3f::operator-(const ixVec3f& v) {
    return Sub(v);
}

ixVec3f ixCoord3f::operator-(const ixCoord3f& p) {
    return Sub(p);
}

ixCoord3f ixCoord3f::operator*(const ixMtx4d& m) {
    ixCoord3f r(*this);
    return r *= m;
}

ixCoord3f& ixCoord3f::operator+=(const ixVec3f& v) {
    AddToSelf(v);
    return *this;
}

ixCoord3f& ixCoord3f::operator-=(const ixVec3f& v) {
    SubFromSelf(v);
    return *this;
}

ixCoord3f& ixCoord3f::operator*=(const ixMtx4d& m) {
    // The 3x3 sums and the translation added in double; each component
    // rounded to float once, when stored.
    double rx = 0.0, ry = 0.0, rz = 0.0;
    const double* t = Mul(m, rx, ry, rz);
    x = Narrow(rx + t[0]);
    y = Narrow(ry + t[1]);
    z = Narrow(rz + t[2]);
    return *this;
}

ixCoord3f ixCoord3f::MulNormalize(const ixMtx4d& m) {
    // w from the widened components, summed and tested in double.
    const double w = Widen(x) * m[0][3] + Widen(y) * m[1][3] + Widen(z) * m[2][3] + m[3][3];
    // The product summed in double and rounded to float.
    const ixCoord3f p = *this * m;
    if (std::fabs(w) < 1e-6) {
        return p;
    }
    // w rounded to float; each float component divided by it in float.
    const float wf = Narrow(w);
    return ixCoord3f(p.x / wf, p.y / wf, p.z / wf);
}
