/*
 * Holds a point as three doubles with its assignment, arithmetic and distance operations. Each
 * assignment goes through Set, so a source type only decides which three values arrive there. The
 * free operators build a new point and leave their operands alone. IsSame, IsOn and IsConLine rest
 * on GetDistance and return int codes rather than bool.
 */
#include <korvel/legacy/points.h>

#include "legacy/point_array.h"
#include "legacy/point_math.h"

#include <cmath>

namespace {

double SquaredDistance(const XYZ& a, const XYZ& b) {
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    const double dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

} // namespace

XYZ::XYZ(const double* p) : x(p[0]), y(p[1]), z(p[2]) {}

XYZ::XYZ(const VECTOR& v) : x(v.x), y(v.y), z(v.z) {}

void XYZ::Init() {
    Set(0.0, 0.0, 0.0);
}

void XYZ::Set(double x_, double y_, double z_) {
    x = x_;
    y = y_;
    z = z_;
}

void XYZ::Set(const double* p) {
    // The three values are copied as arguments before any is stored, so p may point into this
    // point.
    Set(p[0], p[1], p[2]);
}

void XYZ::Get(double* p) {
    p[0] = x;
    p[1] = y;
    p[2] = z;
}

const XYZ& XYZ::operator=(const XYZ& p) {
    Set(p.x, p.y, p.z);
    return *this;
}

const XYZ& XYZ::operator=(const VECTOR& v) {
    Set(v.x, v.y, v.z);
    return *this;
}

const XYZ& XYZ::operator=(const XY& p) {
    Set(p.x, p.y, 0.0);
    return *this;
}

const XYZ& XYZ::operator=(const XYZW& p) {
    // w is dropped without dividing by it: (2, 4, 6, 2) becomes (2, 4, 6).
    Set(p.x, p.y, p.z);
    return *this;
}

XYZ::operator double*() {
    return &x;
}

XYZ::operator const double*() const {
    return &x;
}

double& XYZ::operator[](const int& i) {
    switch (i) {
    case 1:
        return y;
    case 2:
        return z;
    // Any index other than 1 or 2 selects x.
    default:
        return x;
    }
}

const XYZ& XYZ::operator+=(const XYZ& p) {
    x += p.x;
    y += p.y;
    z += p.z;
    return *this;
}

const XYZ& XYZ::operator+=(const VECTOR& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
}

const XYZ& XYZ::operator-=(const XYZ& p) {
    x -= p.x;
    y -= p.y;
    z -= p.z;
    return *this;
}

const XYZ& XYZ::operator-=(const VECTOR& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
}

const XYZ& XYZ::operator*=(const double& s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
}

double XYZ::GetDistance(const XYZ& p) {
    return std::sqrt(SquaredDistance(*this, p));
}

double XYZ::GetDistance(CTypedPtrArray<CPtrArray, XYZ*> points) {
    // Squared distances rank the points as distances do, so one square root at the end is enough.
    // An empty list gives 0, the same as a coinciding point.
    const INT_PTR count = korvel::legacy::TestedPointCount(points);
    if (count == 0) {
        return 0.0;
    }
    double nearest = SquaredDistance(*this, *points.GetAt(0));
    for (INT_PTR i = 1; i < count; ++i) {
        const double candidate = SquaredDistance(*this, *points.GetAt(i));
        if (candidate < nearest) {
            nearest = candidate;
        }
    }
    return std::sqrt(nearest);
}

XYZ XYZ::Offset(const double& dx, const double& dy, const double& dz) {
    return XYZ(x + dx, y + dy, z + dz);
}

XYZ XYZ::Offset(const XYZ& d) {
    return XYZ(x + d.x, y + d.y, z + d.z);
}

int XYZ::IsSame(const XYZ& p, double tol) {
    // Strict comparison: a tol of 0 returns 0 even for identical points.
    return GetDistance(p) < tol ? 1 : 0;
}

int XYZ::IsOn(XYZ& a, XYZ& b) {
    using korvel::legacy::IsWithinSpan;
    if (!IsWithinSpan(x, a.x, b.x) || !IsWithinSpan(y, a.y, b.y) || !IsWithinSpan(z, a.z, b.z)) {
        return 0;
    }
    // On the segment the two parts add up to the whole: for a = (0, 0, 0), b = (10, 0, 0) and this
    // = (4, 0, 0), 4 + 6 - 10 = 0.
    return std::fabs(GetDistance(a) + GetDistance(b) - a.GetDistance(b)) < 1e-6 ? 1 : 0;
}

int XYZ::IsConLine(const XYZ& a, const XYZ& b) {
    // -1 marks the case where this point matches both a and b.
    if (IsSame(a, 1e-6)) {
        return IsSame(b, 1e-6) ? -1 : 1;
    }
    const double d1 = GetDistance(a);
    const double d2 = GetDistance(b);
    const double d3 = XYZ(a).GetDistance(b);
    // The first test holds when b is the middle point, the second when a or this point is. On one
    // axis with a at 0 and b at 10, this at 14 gives 10 + 4 - 14 = 0, and this at 4 gives |6 - 10|
    // = 4 = d1.
    if (std::fabs(d3 + d2 - d1) < 1e-6 || std::fabs(d1 - std::fabs(d2 - d3)) < 1e-6) {
        return 1;
    }
    return 0;
}

XYZ operator+(const XYZ& a, const XYZ& b) {
    return XYZ(a.x + b.x, a.y + b.y, a.z + b.z);
}

XYZ operator+(const XYZ& a, const VECTOR& b) {
    return XYZ(a.x + b.x, a.y + b.y, a.z + b.z);
}

XYZ operator-(const XYZ& a, const XYZ& b) {
    return XYZ(a.x - b.x, a.y - b.y, a.z - b.z);
}

XYZ operator-(const XYZ& a, const VECTOR& b) {
    return XYZ(a.x - b.x, a.y - b.y, a.z - b.z);
}

XYZ operator*(const double& s, const XYZ& p) {
    return XYZ(p.x * s, p.y * s, p.z * s);
}

XYZ operator*(const XYZ& p, const double& s) {
    return XYZ(p.x * s, p.y * s, p.z * s);
}

XYZ operator*(const XYZ& p, const double m[4][4]) {
    using korvel::legacy::RowTimesArray;
    return XYZ(RowTimesArray(p.x, p.y, p.z, m, 0), RowTimesArray(p.x, p.y, p.z, m, 1),
               RowTimesArray(p.x, p.y, p.z, m, 2));
}

XYZ operator*(const double m[4][4], const XYZ& p) {
    // Both operand orders give the same result; the matrix is not transposed.
    return p * m;
}
