#include <korvel/routines/predicates.h>

#include <korvel/routines/primitives.h>
#include <korvel/routines/spatial_lines.h>

#include <cmath>
#include <cstring>

namespace {

// A PLANE's first four doubles, A, B, C, D: the record is trivially
// copyable and begins with them, so its bytes are read as they stand.
struct Coefficients {
    double a, b, c, d;
};

Coefficients CoefficientsOf(const PLANE& plane) {
    double coef[4];
    std::memcpy(coef, &plane, sizeof coef);
    return {coef[0], coef[1], coef[2], coef[3]};
}

XYZ PointOf(const XYZ& p) {
    return p;
}

XYZ PointOf(const XYZW& p) {
    return XYZ(p.x, p.y, p.z);
}

// The coplanarity test on either record type; the codes are those of
// IsPtsCoplanar, the XYZW variant folding the negative ones into -1.
template <class Point>
int PointsCoplanar(const Point* pts, int n, double plane[4]) {
    if (n < 3) {
        return -1;
    }
    const XYZ p0 = PointOf(pts[0]);
    int i = 1;
    while (i < n && IsPtPtSame(p0, PointOf(pts[i])) != 0) {
        ++i;
    }
    if (i == n) {
        return -2;
    }
    const XYZ q = PointOf(pts[i]);
    int j = 1;
    while (j < n && (j == i || IsPtsCollinear(p0, q, PointOf(pts[j])) != 0)) {
        ++j;
    }
    if (j == n) {
        return -3;
    }
    // r off the line p0 q by the distance test, each of the three sag sums at
    // least 1e-5, makes |(q - p0) x (r - q)| at least about 8.7e-11 (Heron),
    // far above the 1e-12 at which Plane3Pts gives up.
    Plane3Pts(p0, q, PointOf(pts[j]), plane);
    const double a = plane[0], b = plane[1], c = plane[2], d = plane[3];
    for (int k = 1; k < n; ++k) {
        if (k == i || k == j) {
            continue;
        }
        const XYZ p = PointOf(pts[k]);
        // Inclusive: a residual of exactly 1e-5 is still in the plane.
        if (std::fabs(a * p.x + b * p.y + c * p.z + d) > 1e-5) {
            return 0;
        }
    }
    return 1;
}

} // namespace

int IsValEqual(double a, double b) {
    return std::fabs(a - b) < 1e-5 ? 1 : 0;
}

int IsPtPtSame(const XYZ& a, const XYZ& b) {
    // Per component, strict: a box of half-width 1e-5, not a ball.
    return std::fabs(a.x - b.x) < 1e-5 && std::fabs(a.y - b.y) < 1e-5 && std::fabs(a.z - b.z) < 1e-5
               ? 1
               : 0;
}

int IsVecZero(const XYZ& v) {
    return std::fabs(v.x) < 1e-10 && std::fabs(v.y) < 1e-10 && std::fabs(v.z) < 1e-10 ? 1 : 0;
}

int IsVecNull(XYZ v) {
    // Inclusive, against 1e-5 * 1e-5 * 1e-5 as that product rounds.
    return v.x * v.x + v.y * v.y + v.z * v.z <= 1.0000000000000003e-15 ? 1 : 0;
}

int IsPtPtNear2d(const XY& a, const XY& b, double r) {
    const double dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy < r * r ? 1 : 0;
}

int IsPtPtNear(const XYZ& a, const XYZ& b, double r) {
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz < r * r ? 1 : 0;
}

namespace {

// The cosine (u / |u|) . (v / |v|) in *cosine, or false when either length
// is below 1e-12 (strict: a length of exactly 1e-12 is kept). Divided by the
// lengths, not NormalizeComps: no axis snap to move the cosine.
bool UnitCosine(const XYZ& u, const XYZ& v, double* cosine) {
    const double lu = VecLen(u), lv = VecLen(v);
    if (lu < 1e-12 || lv < 1e-12) {
        return false;
    }
    const XYZ a(u.x / lu, u.y / lu, u.z / lu), b(v.x / lv, v.y / lv, v.z / lv);
    *cosine = VecDot(a, b);
    return true;
}

} // namespace

int IsVecSameDir(const XYZ& u, const XYZ& v, double cosTol) {
    double cosine;
    return UnitCosine(u, v, &cosine) && cosine > cosTol ? 1 : 0;
}

int IsVecParallel(const XYZ& u, const XYZ& v, double cosTol) {
    double cosine;
    return UnitCosine(u, v, &cosine) && std::fabs(cosine) > cosTol ? 1 : 0;
}

int IsTriangleValid(const XYZ& a, const XYZ& b, const XYZ& c) {
    XYZ n;
    VecCross(PtPtDiff(b, a), PtPtDiff(c, a), &n);
    // Inclusive, on half the squared cross product (twice the squared area).
    return 0.5 * VecDot(n, n) >= 1e-5 ? 1 : 0;
}

int IsPtsCollinear(XYZ a, XYZ b, XYZ c) {
    if (IsPtPtSame(a, b) != 0) {
        return IsPtPtSame(a, c) != 0 ? -1 : 1;
    }
    const double d1 = PtPtDist(c, a), d2 = PtPtDist(c, b), d3 = PtPtDist(b, a);
    // Strict, in length: c between a and b, or c on the line beyond an end.
    if (std::fabs(d1 + d2 - d3) < 1e-5 || std::fabs(d3 - std::fabs(d1 - d2)) < 1e-5) {
        return 1;
    }
    return 0;
}

int IsPtOnPlane(XYZ p, PLANE plane) {
    const Coefficients k = CoefficientsOf(plane);
    return std::fabs(k.a * p.x + k.b * p.y + k.c * p.z + k.d) < 1e-5 ? 1 : 0;
}

int IsPlaneSame(double A, double B, double C, double D, PLANE plane) {
    const Coefficients k = CoefficientsOf(plane);
    // The constants agree with the sign the normals' orientation implies: a
    // plane written with all four coefficients negated is the same plane,
    // while equal normals with constants of opposite sign are two parallel
    // planes. Normals whose dot product is 0 (only a zero or tiny normal can
    // pass the parallel test below) compare their constants as they stand.
    const double sign = A * k.a + B * k.b + C * k.c < 0.0 ? -1.0 : 1.0;
    // Inclusive on the constants.
    if (std::fabs(D - sign * k.d) > 1e-5) {
        return 0;
    }
    XYZ cross;
    VecCross(XYZ(A, B, C), XYZ(k.a, k.b, k.c), &cross);
    // Strict on the parallelism of the normals as they stand.
    return VecLen(cross) < 1e-5 ? 1 : 0;
}

int IsPtsCoplanar(const XYZ* pts, int n, double plane[4]) {
    return PointsCoplanar(pts, n, plane);
}

int IsPtsCoplanarW(const XYZW* pts, int n, double plane[4]) {
    const int result = PointsCoplanar(pts, n, plane);
    return result < 0 ? -1 : result;
}
