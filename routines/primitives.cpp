#include <korvel/routines/primitives.h>

#include "frame/math_functions.h"

#include <cmath>

// Every result is formed in locals before an output is written, so an output
// may be the same record as an input. Square roots are IEEE's correctly
// rounded std::sqrt; the arc cosine is the library's deterministic one.

double VecLen(const XYZ& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

double VecDot(const XYZ& a, const XYZ& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

void VecCross(const XYZ& a, const XYZ& b, XYZ* out) {
    const double x = a.y * b.z - a.z * b.y;
    const double y = a.z * b.x - a.x * b.z;
    const double z = a.x * b.y - a.y * b.x;
    out->Set(x, y, z);
}

int VecUnitCross(const XYZ& a, const XYZ& b, XYZ* out) {
    VecCross(a, b, out);
    return NormalizeComps(&out->x, &out->y, &out->z);
}

double VecTriple(const XYZ& a, const XYZ& b, const XYZ& c) {
    XYZ n;
    VecCross(a, b, &n);
    return VecDot(n, c);
}

void PtPtSub(const XYZ& a, const XYZ& b, XYZ* out) {
    out->Set(a.x - b.x, a.y - b.y, a.z - b.z);
}

XYZ PtPtDiff(XYZ a, XYZ b) {
    return XYZ(a.x - b.x, a.y - b.y, a.z - b.z);
}

int PtPtUnitDir(const XYZ& from, const XYZ& to, XYZ* dir) {
    PtPtSub(to, from, dir);
    return NormalizeComps(&dir->x, &dir->y, &dir->z);
}

int NormalizeComps(double* x, double* y, double* z) {
    const double len = std::sqrt(*x * *x + *y * *y + *z * *z);
    // Inclusive: a length of exactly 1e-12 is too short to divide by.
    if (len <= 1e-12) {
        *x = 0.0;
        *y = 0.0;
        *z = 0.0;
        return 0;
    }
    const double inv = 1.0 / len;
    *x *= inv;
    *y *= inv;
    *z *= inv;
    // A direction within 1e-12 (strict) of an axis loses its rounding noise
    // in the other two components; the near-unit component keeps its value.
    if (std::fabs(std::fabs(*x) - 1.0) < 1e-12) {
        *y = 0.0;
        *z = 0.0;
    } else if (std::fabs(std::fabs(*y) - 1.0) < 1e-12) {
        *x = 0.0;
        *z = 0.0;
    } else if (std::fabs(std::fabs(*z) - 1.0) < 1e-12) {
        *x = 0.0;
        *y = 0.0;
    }
    return 1;
}

int VecNormalize(XYZ* v) {
    return NormalizeComps(&v->x, &v->y, &v->z);
}

double PtPtDist(const XYZ& a, const XYZ& b) {
    return PtPtDistCoords(a.x, a.y, a.z, b.x, b.y, b.z);
}

double PtsDist(const XYZ& a, const XYZ& b) {
    return PtPtDist(a, b);
}

double PtPtDistCoords(double x1, double y1, double z1, double x2, double y2, double z2) {
    const double dx = x2 - x1, dy = y2 - y1, dz = z2 - z1;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double PtPtDist2d(const XY& a, const XY& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

double TriangleArea(const XYZ& a, const XYZ& b, const XYZ& c) {
    XYZ n;
    VecCross(PtPtDiff(b, a), PtPtDiff(c, a), &n);
    return 0.5 * VecLen(n);
}

int TriangleNormal(const XYZ& a, const XYZ& b, const XYZ& c, XYZ* n) {
    return VecUnitCross(PtPtDiff(a, b), PtPtDiff(a, c), n);
}

void VertexAngle(const XYZ& a, const XYZ& b, const XYZ& c, double* angle) {
    const XYZ u = PtPtDiff(b, a), v = PtPtDiff(c, a);
    const double lu = std::sqrt(std::fabs(VecDot(u, u)));
    const double lv = std::sqrt(std::fabs(VecDot(v, v)));
    if (lu < 1e-12 || lv < 1e-12) {
        *angle = 0.0;
        return;
    }
    *angle = SafeAcos(VecDot(u, v) / (lu * lv));
}

void UnitVecAngle(const XYZ& u, const XYZ& v, double* angle) {
    *angle = SafeAcos(VecDot(u, v));
}

double SafeAcos(double c) {
    if (c > 1.0) {
        return 0.0;
    }
    if (c < -1.0) {
        return 3.141592653589793;
    }
    return korvel::math::Acos(c);
}

void OffsetPts(XYZW* pts, int last, double dx, double dy, double dz) {
    for (int i = 0; i <= last; ++i) {
        pts[i].x += dx;
        pts[i].y += dy;
        pts[i].z += dz;
    }
}
