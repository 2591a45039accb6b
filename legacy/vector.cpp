/*
 * Implements the arithmetic, products and direction tests of a three-component vector.
 * IsSameDirection and IsParallel compare unit copies and leave their operands alone, whereas Unit
 * and Reverse work in place. Lengths below 1e-12 count as zero in Unit, while the direction,
 * perpendicularity and angle tests use 1e-6. AngleToVector builds on Xproduct and Unit, and the
 * three axis angles call it.
 */
#include <korvel/legacy/points.h>

#include "frame/math_functions.h"
#include "legacy/point_math.h"

#include <cmath>

namespace {

/// The direction tests' equality: the two, read as points, less than 1e-6
/// apart (strict).
bool AreEqualVectors(const VECTOR& a, const VECTOR& b) {
    return XYZ(a).IsSame(XYZ(b), 1e-6) == 1;
}

// A vector too short for Unit comes back as zero, so the tests below must allow for zero copies.
VECTOR UnitCopy(const VECTOR& v) {
    VECTOR u(v);
    u.Unit();
    return u;
}

} // namespace

// p must point to at least three doubles.
VECTOR::VECTOR(const double* p) : x(p[0]), y(p[1]), z(p[2]) {}

VECTOR::VECTOR(const XYZ& p) : x(p.x), y(p.y), z(p.z) {}

VECTOR::VECTOR(const XYZ& from, const XYZ& to)
    : x(to.x - from.x), y(to.y - from.y), z(to.z - from.z) {}

void VECTOR::Init() {
    Set(0.0, 0.0, 0.0);
}

void VECTOR::Set(double x_, double y_, double z_) {
    x = x_;
    y = y_;
    z = z_;
}

void VECTOR::Set(const double* p) {
    Set(p[0], p[1], p[2]);
}

const VECTOR& VECTOR::operator=(const VECTOR& v) {
    Set(v.x, v.y, v.z);
    return *this;
}

const VECTOR& VECTOR::operator=(const XYZ& p) {
    Set(p.x, p.y, p.z);
    return *this;
}

// Using the result as an array of three relies on x, y and z lying next to each other in that
// order.
VECTOR::operator double*() {
    return &x;
}

VECTOR::operator const double*() const {
    return &x;
}

// Any index other than 0 and 1 yields z.
double& VECTOR::operator[](const int& i) {
    switch (i) {
    case 0:
        return x;
    case 1:
        return y;
    default:
        return z;
    }
}

const VECTOR& VECTOR::operator+=(const VECTOR& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
}

const VECTOR& VECTOR::operator-=(const VECTOR& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
}

const VECTOR& VECTOR::operator*=(const double& s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
}

double VECTOR::Length() {
    return std::sqrt(x * x + y * y + z * z);
}

// Returns 0 and zeroes the vector when it is too short to have a direction; TRANSF::Unit uses that
// result to reject a frame.
int VECTOR::Unit() {
    const double length = Length();
    if (length < 1e-12) {
        Init();
        return 0;
    }
    x /= length;
    y /= length;
    z /= length;
    return 1;
}

double VECTOR::Iproduct(const VECTOR& v) {
    return x * v.x + y * v.y + z * v.z;
}

VECTOR VECTOR::Xproduct(const VECTOR& v) {
    return VECTOR(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
}

// The signed volume (this x a) . b; swapping a and b changes its sign.
double VECTOR::HybridProduct(VECTOR& a, VECTOR& b) {
    return Xproduct(a).Iproduct(b);
}

VECTOR VECTOR::Inverse() {
    return VECTOR(-x, -y, -z);
}

void VECTOR::Reverse() {
    x = -x;
    y = -y;
    z = -z;
}

// Two zero vectors count as the same direction, but a zero and a non-zero one do not, as their
// copies lie 1 apart.
int VECTOR::IsSameDirection(const VECTOR& v) {
    return AreEqualVectors(UnitCopy(*this), UnitCopy(v)) ? 1 : 0;
}

int VECTOR::IsParallel(const VECTOR& v) {
    const VECTOR u = UnitCopy(*this);
    const VECTOR w = UnitCopy(v);
    if (AreEqualVectors(u, w)) {
        return 1;
    }
    // Opposite directions are parallel too, so u is also compared with the negated w.
    return AreEqualVectors(u, -1.0 * w) ? 1 : 0;
}

// The product is not divided by the lengths, so the limit applies to the cosine only for unit
// vectors. A zero vector passes.
int VECTOR::IsPerpendicular(const VECTOR& v) {
    return std::fabs(Iproduct(v)) < 1e-6 ? 1 : 0;
}

// The result lies between 0 and pi and has no sign. From (1, 0, 0) to (0, 2, 0) the normal is (0,
// 0, 2), Y is (0, 1, 0), and atan2(2, 0) gives pi/2.
double VECTOR::AngleToVector(const VECTOR& v) {
    const double pi = 2.0 * korvel::math::Acos(0.0);
    VECTOR normal = Xproduct(v);
    // Without a usable normal there is no frame to measure in, so the answer is 0 or pi. A zero
    // vector against a non-zero one gives pi.
    if (normal.Length() < 1e-6) {
        return IsSameDirection(v) ? 0.0 : pi;
    }
    // v in the frame X = this, Z = this x v, Y = Z x X: its y is never
    // negative, so the angle is the polar angle in that frame's XY plane.
    const double normalLength = normal.Length();
    // Cannot be zero here, because a zero vector would have had a zero normal.
    const double length = Length();
    VECTOR zAxis(normal.x / normalLength, normal.y / normalLength, normal.z / normalLength);
    const VECTOR xAxis(x / length, y / length, z / length);
    const VECTOR yAxis = UnitCopy(zAxis.Xproduct(xAxis));
    VECTOR along(v);
    const double angle = korvel::math::Atan2(along.Iproduct(yAxis), along.Iproduct(xAxis));
    return angle < 0.0 ? angle + 2.0 * pi : angle;
}

double VECTOR::AngleToXAxis() {
    return AngleToVector(VECTOR(1.0, 0.0, 0.0));
}

double VECTOR::AngleToYAxis() {
    return AngleToVector(VECTOR(0.0, 1.0, 0.0));
}

double VECTOR::AngleToZAxis() {
    return AngleToVector(VECTOR(0.0, 0.0, 1.0));
}

VECTOR operator+(const VECTOR& a, const VECTOR& b) {
    return VECTOR(a.x + b.x, a.y + b.y, a.z + b.z);
}

VECTOR operator-(const VECTOR& a, const VECTOR& b) {
    return VECTOR(a.x - b.x, a.y - b.y, a.z - b.z);
}

VECTOR operator*(const double& s, const VECTOR& v) {
    return VECTOR(v.x * s, v.y * s, v.z * s);
}

VECTOR operator*(const VECTOR& v, const double& s) {
    return VECTOR(v.x * s, v.y * s, v.z * s);
}

VECTOR operator*(const VECTOR& v, const double m[4][4]) {
    using korvel::legacy::RowTimesArray;
    return VECTOR(RowTimesArray(v.x, v.y, v.z, m, 0), RowTimesArray(v.x, v.y, v.z, m, 1),
                  RowTimesArray(v.x, v.y, v.z, m, 2));
}

// Gives the same result as v * m, not the transposed product that a TRANSF on the left gives.
VECTOR operator*(const double m[4][4], const VECTOR& v) {
    return v * m;
}
