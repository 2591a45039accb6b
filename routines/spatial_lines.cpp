#include <korvel/routines/spatial_lines.h>

#include <korvel/routines/primitives.h>

#include <cmath>

// Every result is formed in locals before an output is written, so an output
// may be the same record as an input.

double PtLnDist(const XYZ& p, const XYZ& a, const XYZ& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    const double wx = p.x - a.x, wy = p.y - a.y, wz = p.z - a.z;
    const double lineSq = dx * dx + dy * dy + dz * dz;
    const double offsetSq = wx * wx + wy * wy + wz * wz;
    const double along = wx * dx + wy * dy + wz * dz;
    if (std::fabs(lineSq) > 1e-12) {
        return std::sqrt(std::fabs(offsetSq - along * along / lineSq));
    }
    return std::sqrt(offsetSq);
}

double PtSegDist(const XYZ& p, const XYZ& a, const XYZ& b) {
    const XYZ d = PtPtDiff(b, a);
    const double lineSq = VecDot(d, d);
    // Inclusive, on the length: a segment of length 1e-12 is its end a.
    if (std::sqrt(lineSq) <= 1e-12) {
        return PtPtDist(p, a);
    }
    const double t = VecDot(PtPtDiff(p, a), d) / lineSq;
    // Both ends inclusive, with a little slack beyond each end.
    if (-1e-12 <= t && t <= 1.000000000001) {
        return PtPtDist(p, XYZ(a.x + t * d.x, a.y + t * d.y, a.z + t * d.z));
    }
    const double toA = PtPtDist(p, a), toB = PtPtDist(p, b);
    return toB < toA ? toB : toA;
}

int PtLnFoot(const XYZ& p, const XYZ& a, const XYZ& b, XYZ* foot) {
    const XYZ d = PtPtDiff(b, a);
    const double len = VecLen(d);
    if (len < 1e-5) {
        return 0;
    }
    // Divided by the length, not NormalizeComps: no axis snap, whose dropped
    // components would move a far foot off the line.
    const XYZ u(d.x / len, d.y / len, d.z / len);
    const double s = VecDot(PtPtDiff(p, a), u);
    foot->Set(a.x + s * u.x, a.y + s * u.y, a.z + s * u.z);
    return 1;
}

int Plane3Pts(const XYZ& p1, const XYZ& p2, const XYZ& p3, double plane[4]) {
    XYZ n;
    VecCross(PtPtDiff(p2, p1), PtPtDiff(p3, p2), &n);
    const double d = -VecDot(n, p1);
    plane[0] = n.x;
    plane[1] = n.y;
    plane[2] = n.z;
    plane[3] = d;
    const double len = std::sqrt(VecDot(n, n));
    if (len < 1e-12) {
        return 0;
    }
    // Coefficients below 1e-12 (strict) are rounding noise of the cross
    // product and the offset, cleared before scaling.
    double coef[4] = {n.x, n.y, n.z, d};
    for (double& c : coef) {
        if (std::fabs(c) < 1e-12) {
            c = 0.0;
        }
    }
    // A normal of length just above 1e-12 whose every component is below
    // 1e-12 would be cleared to (0, 0, 0): no plane, so the points count as
    // collinear and plane keeps the unnormalised values.
    if (coef[0] == 0.0 && coef[1] == 0.0 && coef[2] == 0.0) {
        return 0;
    }
    const double inv = 1.0 / len;
    for (int i = 0; i < 4; ++i) {
        plane[i] = coef[i] * inv;
    }
    return 1;
}

double PtPlaneDist(const XYZ& p, const double plane[4]) {
    const double a = plane[0], b = plane[1], c = plane[2], d = plane[3];
    const double normalSq = a * a + b * b + c * c;
    if (normalSq < 1e-15) {
        return 0.0;
    }
    return std::fabs(a * p.x + b * p.y + c * p.z + d) / std::sqrt(normalSq);
}

int PtPlaneProjectCoef(const XYZ& p, double A, double B, double C, double D, XYZ* out) {
    const double normalSq = A * A + B * B + C * C;
    // Strict, on the squared normal.
    if (!(normalSq > 1e-5)) {
        return 0;
    }
    const double k = -(A * p.x + B * p.y + C * p.z + D) / normalSq;
    out->Set(p.x + k * A, p.y + k * B, p.z + k * C);
    return 1;
}

int PtPlaneProject(const XYZ& o, const XYZ& n, const XYZ& p, XYZ* out) {
    const double len = VecLen(n);
    if (!(len > 1e-5)) {
        return 0;
    }
    const XYZ u(n.x / len, n.y / len, n.z / len);
    const double k = -(VecDot(u, p) - VecDot(u, o)) / VecDot(u, u);
    out->Set(p.x + k * u.x, p.y + k * u.y, p.z + k * u.z);
    return 1;
}

int PlaneProjUnitDir(const XYZ& q, const XYZ& n, const XYZ& p, XYZ* dir) {
    const double s = VecDot(n, q);
    const XYZ f(s * n.x, s * n.y, s * n.z);
    const double k = s - VecDot(n, p);
    const XYZ g(p.x + k * n.x, p.y + k * n.y, p.z + k * n.z);
    return PtPtUnitDir(f, g, dir) != 0 ? 1 : 0;
}

int LnPlaneIntersect(XYZ p0, XYZ p1, XYZ o, XYZ n, double* t, XYZ* hit) {
    // A normal of length 1e-12 or less becomes (0, 0, 0) and is caught as
    // parallel below.
    VecNormalize(&n);
    const double d = -VecDot(n, o);
    if (PtPtDist(p0, p1) < 1e-12) {
        return 0;
    }
    XYZ u = PtPtDiff(p1, p0);
    // The same unit direction before the axis snap of the normalisation: the
    // snap may turn a direction parallel to the plane off it, which would
    // leave n.(p1 - p0) at rounding noise or 0 and t infinite or NaN. Without
    // a snap the two are the same bits and the second test changes nothing.
    const double inv = 1.0 / VecLen(u);
    const XYZ unsnapped(u.x * inv, u.y * inv, u.z * inv);
    VecNormalize(&u);
    if (std::fabs(VecDot(u, n)) < 1e-12 || std::fabs(VecDot(unsnapped, n)) < 1e-12) {
        return 0;
    }
    const double param = -(VecDot(n, p0) + d) / VecDot(n, PtPtDiff(p1, p0));
    const double w = 1.0 - param;
    hit->Set(w * p0.x + param * p1.x, w * p0.y + param * p1.y, w * p0.z + param * p1.z);
    *t = param;
    return 1;
}
