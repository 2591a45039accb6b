/*
 * Holds a point with a fourth component w, filled through Set or from points with fewer
 * components; w is plain data that no method here divides by.
 */
#include <korvel/legacy/points.h>

#include <cmath>

XYZW::XYZW(const double* p) : x(p[0]), y(p[1]), z(p[2]), w(p[3]) {}

// w = 1, as assignment from an XY gives.
XYZW::XYZW(const XYZ& p) : x(p.x), y(p.y), z(p.z), w(1.0) {}

// w = 1, as assignment from an XY gives.
XYZW::XYZW(const VECTOR& v) : x(v.x), y(v.y), z(v.z), w(1.0) {}

void XYZW::Init() {
    Set(0.0, 0.0, 0.0, 0.0);
}

void XYZW::Set(double x_, double y_, double z_, double w_) {
    x = x_;
    y = y_;
    z = z_;
    w = w_;
}

void XYZW::Set(const double* p) {
    Set(p[0], p[1], p[2], p[3]);
}

void XYZW::Set(XYZ p, double w_) {
    Set(p.x, p.y, p.z, w_);
}

const XYZW& XYZW::operator=(const XYZW& p) {
    Set(p.x, p.y, p.z, p.w);
    return *this;
}

const XYZW& XYZW::operator=(const XY& p) {
    Set(p.x, p.y, 0.0, 1.0);
    return *this;
}

const XYZW& XYZW::operator=(const XYZ& p) {
    // w keeps its earlier value: assigning to (1, 2, 3, 5) leaves w at 5.
    x = p.x;
    y = p.y;
    z = p.z;
    return *this;
}

XYZW::operator double*() {
    return &x;
}

XYZW::operator const double*() const {
    return &x;
}

double& XYZW::operator[](const int& i) {
    switch (i) {
    case 1:
        return y;
    case 2:
        return z;
    case 3:
        return w;
    default:
        return x;
    }
}

int XYZW::IsSame(const XYZW& p) {
    // w is compared on its own, not divided out, so (2, 0, 0, 2) and (1, 0, 0, 1) count as
    // different.
    const bool sameXyz = XYZ(x, y, z).IsSame(XYZ(p.x, p.y, p.z), 1e-6) == 1;
    return sameXyz && std::fabs(w - p.w) < 1e-6 ? 1 : 0;
}
