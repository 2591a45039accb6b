#include <korvel/mtx3d.h>
#include <korvel/vec2f.h>

#include "vector/float_rules.h"

#include <cmath>

using korvel::detail::Narrow;
using korvel::detail::Widen;

// ---------------------------------------------------------------- ixTuple2f

ixTuple2f::ixTuple2f(const float* p) : x(p[0]), y(p[1]) {}

void ixTuple2f::set(float x_, float y_) {
    x = x_;
    y = y_;
}

// Any index other than 0 selects y: an invalid index is the caller's fault
// but never reaches memory outside the tuple.
float& ixTuple2f::operator[](long i) {
    return i == 0 ? x : y;
}

float ixTuple2f::operator[](long i) const {
    return i == 0 ? x : y;
}

int ixTuple2f::operator==(const ixTuple2f& t) const {
    return x == t.x && y == t.y;
}

int ixTuple2f::IsEqualWithinTol(const ixTuple2f& t, float tol) const {
    // Differences in float; compared with the float tol (exact).
    return std::fabs(x - t.x) <= tol && std::fabs(y - t.y) <= tol;
}

int ixTuple2f::IsNullWithinTol(float tol) const {
    return IsEqualWithinTol(ixTuple2f(), tol);
}

long ixTuple2f::IsColinear(const ixTuple2f& t, float tol) const {
    // Dot, sums of squares, roots, their product and the quotient in float.
    const float dot = x * t.x + y * t.y;
    const float lengths = std::sqrt(x * x + y * y) * std::sqrt(t.x * t.x + t.y * t.y);
    const float c = dot / lengths; // NaN for a zero tuple: both tests fail
    // Deviations from +-1 and the comparisons in double.
    return korvel::detail::ColinearFromCosine(c, tol);
}

void ixTuple2f::CleanToTol(float tol) {
    korvel::detail::CleanComponent(x, tol);
    korvel::detail::CleanComponent(y, tol);
}

// Component-wise blocks: every operation in float.
ixTuple2f ixTuple2f::Add(const ixTuple2f& t) {
    return ixTuple2f(x + t.x, y + t.y);
}

ixTuple2f ixTuple2f::Sub(const ixTuple2f& t) {
    return ixTuple2f(x - t.x, y - t.y);
}

ixTuple2f ixTuple2f::Scale(float s) {
    return ixTuple2f(x * s, y * s);
}

ixTuple2f ixTuple2f::Div(float s) {
    return ixTuple2f(x / s, y / s);
}

void ixTuple2f::AddToSelf(const ixTuple2f& t) {
    *this = Add(t);
}

void ixTuple2f::SubFromSelf(const ixTuple2f& t) {
    *this = Sub(t);
}

void ixTuple2f::ScaleSelf(float s) {
    *this = Scale(s);
}

void ixTuple2f::DivSelf(float s) {
    *this = Div(s);
}

const double* ixTuple2f::Mul(const ixMtx3d& m, double& rx, double& ry) const {
    // Components widened; products and sums in double, handed out unrounded.
    const double a = Widen(x), b = Widen(y);
    rx = a * m[0][0] + b * m[1][0];
    ry = a * m[0][1] + b * m[1][1];
    return m[2];
}

// ------------------------------------------------------------------ ixVec2f

ixVec2f ixVec2f::operator+(const ixVec2f& v) {
    return Add(v);
}

ixVec2f ixVec2f::operator-(const ixVec2f& v) {
    return Sub(v);
}

ixVec2f ixVec2f::operator-() {
    return ixVec2f(-x, -y);
}

ixVec2f ixVec2f::operator*(float s) {
    return Scale(s);
}

ixVec2f ixVec2f::operator/(float s) {
    return Div(s);
}

ixVec2f ixVec2f::operator*(const ixMtx3d& m) {
    ixVec2f r(*this);
    return r *= m;
}

ixVec2f& ixVec2f::operator+=(const ixVec2f& v) {
    AddToSelf(v);
    return *this;
}

ixVec2f& ixVec2f::operator-=(const ixVec2f& v) {
    SubFromSelf(v);
    return *this;
}

ixVec2f& ixVec2f::operator*=(float s) {
    ScaleSelf(s);
    return *this;
}

ixVec2f& ixVec2f::operator/=(float s) {
    DivSelf(s);
    return *this;
}

ixVec2f& ixVec2f::operator*=(const ixMtx3d& m) {
    // Sums in double; each component rounded to float once, when stored.
    double rx = 0.0, ry = 0.0;
    Mul(m, rx, ry);
    x = Narrow(rx);
    y = Narrow(ry);
    return *this;
}

float ixVec2f::Dot(const ixVec2f& v) const {
    // Products and sum in float.
    return x * v.x + y * v.y;
}

float ixVec2f::Length() const {
    // Float square root of the float sum.
    return std::sqrt(LengthSq());
}

float ixVec2f::LengthSq() const {
    // In float.
    return x * x + y * y;
}

ixVec2f ixVec2f::Normalize() {
    ixVec2f unit(*this);
    unit.NormalizeSelf();
    return unit;
}

float ixVec2f::NormalizeSelf() {
    const float length = Length();
    // Threshold in double.
    if (std::fabs(Widen(length)) < 1e-6) {
        return 0.0f;
    }
    // Reciprocal and scaled components in float.
    ScaleSelf(1.0f / length);
    return length;
}

float ixVec2f::CosineAngleBetween(const ixVec2f& v) const {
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
float ixVec2f::AngleBetween(const ixVec2f& v) const {
    // Product of the lengths in float; threshold in double.
    const float lengths = v.Length() * Length();
    if (std::fabs(Widen(lengths)) < 1e-12) {
        return 0.0f;
    }
    // Quotient in float; clamp and acos in double; angle rounded to float.
    return korvel::detail::AngleFromCosine(Dot(v) / lengths);
}

int ixVec2f::IsPerp(const ixVec2f& v, float tol) const {
    // Float dot product widened; comparison in double.
    return Widen(tol) > std::fabs(Widen(Dot(v)));
}

int ixVec2f::SameDir(const ixVec2f& v, double tol) {
    // Float dot product widened; its deviation from 1 and the threshold in
    // double.
    const double dot = Widen(Dot(v));
    // Differences of the magnitudes in float, compared with the double tol.
    const float dx = std::fabs(x) - std::fabs(v.x);
    const float dy = std::fabs(y) - std::fabs(v.y);
    return std::fabs(1.0 - std::fabs(dot)) < 1e-6 && Widen(dx) < tol && Widen(dy) < tol;
}

// ---------------------------------------------------------------- ixCoord2f

// Normalised with the float reciprocal, then scaled by d in float.
ixCoord2f::ixCoord2f(float d, const ixVec2f& dir) : ixTuple2f(ixVec2f(dir).Normalize() * d) {}

ixCoord2f ixCoord2f::operator+(const ixVec2f& v) {
    return Add(v);
}

ixCoord2f ixCoord2f::operator-(const ixVec2f& v) {
    return Sub(v);
}

ixVec2f ixCoord2f::operator-(const ixCoord2f& p) {
    return Sub(p);
}

ixCoord2f ixCoord2f::operator*(const ixMtx3d& m) {
    ixCoord2f r(*this);
    return r *= m;
}

ixCoord2f& ixCoord2f::operator+=(const ixVec2f& v) {
    AddToSelf(v);
    return *this;
}

ixCoord2f& ixCoord2f::operator-=(const ixVec2f& v) {
    SubFromSelf(v);
    return *this;
}

ixCoord2f& ixCoord2f::operator*=(const ixMtx3d& m) {
    // The 2x2 sums and the translation added in double; each component
    // rounded to float once, when stored.
    double rx = 0.0, ry = 0.0;
    const double* t = Mul(m, rx, ry);
    x = Narrow(rx + t[0]);
    y = Narrow(ry + t[1]);
    return *this;
}

ixCoord2f ixCoord2f::MulNormalize(const ixMtx3d& m) {
    // w from the widened components, summed and tested in double.
    const double w = Widen(x) * m[0][2] + Widen(y) * m[1][2] + m[2][2];
    // The product summed in double and rounded to float.
    const ixCoord2f p = *this * m;
    if (std::fabs(w) < 1e-6) {
        return p;
    }
    // w rounded to float; each float component divided by it in float.
    const float wf = Narrow(w);
    return ixCoord2f(p.x / wf, p.y / wf);
}
