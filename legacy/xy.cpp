/*
 * Implements a point in the plane: assignment from wider points, arithmetic, and the tests for
 * coincidence, lying on a segment and lying on a line. The tests are built on GetDistance and
 * compare with a strict absolute limit of 1e-6, so they depend on the scale of the coordinates.
 */
#include <korvel/legacy/points.h>

#include "legacy/point_math.h"

#include <cmath>

XY::XY(const double* p) : x(p[0]), y(p[1]) {}

void XY::Init() {
    x = 0.0;
    y = 0.0;
}

void XY::Set(double x_, double y_) {
    x = x_;
    y = y_;
}

void XY::Set(const double* p) {
    x = p[0];
    y = p[1];
}

const XY& XY::operator=(const XY& p) {
    x = p.x;
    y = p.y;
    return *this;
}

const XY& XY::operator=(const XYZ& p) {
    x = p.x;
    y = p.y;
    return *this;
}

// x and y are copied as they stand, without dividing by w.
const XY& XY::operator=(const XYZW& p) {
    x = p.x;
    y = p.y;
    return *this;
}

XY::operator double*() {
    return &x;
}

XY::operator const double*() const {
    return &x;
}

// Any index other than 1 yields x, whereas VECTOR falls back to its last component.
double& XY::operator[](const int& i) {
    switch (i) {
    case 1:
        return y;
    default:
        return x;
    }
}

const XY& XY::operator+=(const XY& p) {
    x += p.x;
    y += p.y;
    return *this;
}

const XY& XY::operator-=(const XY& p) {
    x -= p.x;
    y -= p.y;
    return *this;
}

const XY& XY::operator*=(const double& s) {
    x *= s;
    y *= s;
    return *this;
}

double XY::GetDistance(const XY& p) {
    const double dx = x - p.x;
    const double dy = y - p.y;
    return std::sqrt(dx * dx + dy * dy);
}

int XY::IsSame(const XY& p) {
    return GetDistance(p) < 1e-6 ? 1 : 0;
}

int XY::IsOn(XY& a, XY& b) {
    using korvel::legacy::IsWithinSpan;
    if (!IsWithinSpan(x, a.x, b.x) || !IsWithinSpan(y, a.y, b.y)) {
        return 0;
    }
    // On the segment the two distances add up to its length: (1, 0) between (0, 0) and (3, 0)
    // gives 1 + 2 - 3 = 0.
    return std::fabs(GetDistance(a) + GetDistance(b) - a.GetDistance(b)) < 1e-6 ? 1 : 0;
}

// Returns -1 when the point coincides with both a and b, 1 when the three lie on one line, and 0
// otherwise.
int XY::IsConLine(const XY& a, const XY& b) {
    if (IsSame(a)) {
        return IsSame(b) ? -1 : 1;
    }
    const double d1 = GetDistance(a);
    const double d2 = GetDistance(b);
    const double d3 = XY(a).GetDistance(b);
    // The first test holds when b lies between this point and a, the second when a or this point
    // is in the middle. For (0, 0), a = (1, 0) and b = (3, 0), the distances 1, 3 and 2 satisfy
    // the second: 1 - |3 - 2| = 0.
    if (std::fabs(d3 + d2 - d1) < 1e-6 || std::fabs(d1 - std::fabs(d2 - d3)) < 1e-6) {
        return 1;
    }
    return 0;
}

XY operator+(const XY& a, const XY& b) {
    return XY(a.x + b.x, a.y + b.y);
}

XY operator-(const XY& a, const XY& b) {
    return XY(a.x - b.x, a.y - b.y);
}

XY operator*(const double& s, const XY& p) {
    return XY(p.x * s, p.y * s);
}

XY operator*(const XY& p, const double& s) {
    return XY(p.x * s, p.y * s);
}
