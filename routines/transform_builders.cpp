#include <korvel/routines/transform_builders.h>

#include <korvel/routines/matrix_algebra.h>
#include <korvel/routines/primitives.h>
#include <korvel/routines/spatial_lines.h>

#include "frame/math_functions.h"

#include <cmath>

namespace {

// m = the matrix with the given diagonal and 0 elsewhere.
void Diagonal(double d0, double d1, double d2, double d3, double m[4][4]) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            m[r][c] = 0.0;
        }
    }
    m[0][0] = d0;
    m[1][1] = d1;
    m[2][2] = d2;
    m[3][3] = d3;
}

// m = (a b) c, both products through MtxMul.
void Chain(double a[4][4], double b[4][4], double c[4][4], double m[4][4]) {
    double ab[4][4];
    MtxMul(a, b, ab);
    MtxMul(ab, c, m);
}

} // namespace

void MtxTranslation(double dx, double dy, double dz, double m[4][4]) {
    MtxIdentity(m);
    m[3][0] = dx;
    m[3][1] = dy;
    m[3][2] = dz;
}

void MtxRotX(double angle, double m[4][4]) {
    const double c = korvel::math::Cos(angle);
    const double s = korvel::math::Sin(angle);
    MtxIdentity(m);
    m[1][1] = c;
    m[1][2] = s;
    m[2][1] = -s;
    m[2][2] = c;
}

void MtxRotY(double angle, double m[4][4]) {
    const double c = korvel::math::Cos(angle);
    const double s = korvel::math::Sin(angle);
    MtxIdentity(m);
    m[0][0] = c;
    m[0][2] = -s;
    m[2][0] = s;
    m[2][2] = c;
}

void MtxRotZ(double angle, double m[4][4]) {
    const double c = korvel::math::Cos(angle);
    const double s = korvel::math::Sin(angle);
    MtxIdentity(m);
    m[0][0] = c;
    m[0][1] = s;
    m[1][0] = -s;
    m[1][1] = c;
}

void MtxScaling(double sx, double sy, double sz, double m[4][4]) {
    // m[3][3] carries sx through later products (MtxMul's carried factor).
    Diagonal(sx, sy, sz, sx, m);
}

void MtxAxisScale(double m[4][4], double kz, double kx, double ky) {
    Diagonal(kx, ky, kz, 1.0, m);
}

void MtxCycleAxes(double m[4][4]) {
    Diagonal(0.0, 0.0, 0.0, 1.0, m);
    m[0][2] = 1.0;
    m[1][0] = 1.0;
    m[2][1] = 1.0;
}

void MtxCycleAxesBack(double m[4][4]) {
    Diagonal(0.0, 0.0, 0.0, 1.0, m);
    m[0][1] = 1.0;
    m[1][2] = 1.0;
    m[2][0] = 1.0;
}

int MtxToNormalFrame(double px, double py, double pz, double nx, double ny, double nz,
                     double m[4][4]) {
    const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (len < 1e-12) {
        return 0;
    }
    const double ux = nx / len, uy = ny / len, uz = nz / len;
    const double v = std::sqrt(uy * uy + uz * uz);
    double f[4][4] = {{v, 0.0, ux, 0.0}, {}, {}, {}};
    // Below 1e-12 (strict) u lies along +-x: no turn about x is needed, and
    // dividing by v would lose the frame.
    if (v < 1e-12) {
        const double row1[4] = {0.0, 1.0, 0.0, 0.0};
        const double row2[4] = {-ux, 0.0, v, 0.0};
        const double row3[4] = {pz * ux - v * px, -py, -px * ux - v * pz, 1.0};
        for (int c = 0; c < 4; ++c) {
            f[1][c] = row1[c];
            f[2][c] = row2[c];
            f[3][c] = row3[c];
        }
    } else {
        const double row1[4] = {-ux * uy / v, uz / v, uy, 0.0};
        const double row2[4] = {-ux * uz / v, -uy / v, uz, 0.0};
        const double row3[4] = {ux * (uy * py + uz * pz) / v - v * px, (uy * pz - uz * py) / v,
                                -(ux * px + uy * py + uz * pz), 1.0};
        for (int c = 0; c < 4; ++c) {
            f[1][c] = row1[c];
            f[2][c] = row2[c];
            f[3][c] = row3[c];
        }
    }
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            m[r][c] = f[r][c];
        }
    }
    return 1;
}

int MtxFromNormalFrame(double px, double py, double pz, double nx, double ny, double nz,
                       double m[4][4]) {
    const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (len < 1e-12) {
        return 0;
    }
    const double ux = nx / len, uy = ny / len, uz = nz / len;
    const double v = std::sqrt(uy * uy + uz * uz);
    double a[4][4] = {
        {v, 0.0, -ux, 0.0}, {0.0, 1.0, 0.0, 0.0}, {ux, 0.0, v, 0.0}, {0.0, 0.0, 0.0, 1.0}};
    double b[4][4];
    MtxIdentity(b);
    // Along +-x (v below 1e-12, strict) there is no turn about x to undo.
    if (!(v < 1e-12)) {
        b[1][1] = uz / v;
        b[1][2] = -uy / v;
        b[2][1] = uy / v;
        b[2][2] = uz / v;
    }
    double t[4][4];
    MtxTranslation(px, py, pz, t);
    Chain(a, b, t, m);
    return 1;
}

int MtxRotAboutLn(double m[4][4], const XYZ& p1, const XYZ& p2, double angle) {
    XYZ d;
    if (PtPtUnitDir(p1, p2, &d) == 0) {
        return 0;
    }
    // d is a unit vector, so neither frame can fail.
    double f[4][4], g[4][4], r[4][4];
    MtxToNormalFrame(p1.x, p1.y, p1.z, d.x, d.y, d.z, f);
    MtxFromNormalFrame(p1.x, p1.y, p1.z, d.x, d.y, d.z, g);
    MtxRotZ(angle, r);
    Chain(f, r, g, m);
    return 1;
}

void MtxRotAboutPt(double px, double py, double pz, double ax, double ay, double az,
                   double m[4][4]) {
    double rx[4][4], ry[4][4], rz[4][4], to[4][4], back[4][4];
    MtxRotX(ax, rx);
    MtxRotY(ay, ry);
    MtxRotZ(az, rz);
    MtxTranslation(-px, -py, -pz, to);
    MtxTranslation(px, py, pz, back);
    double p[4][4], q[4][4], s[4][4];
    MtxMul(rx, ry, p);
    MtxMul(p, rz, q);
    MtxMul(to, q, s);
    MtxMul(s, back, m);
}

int MtxMirrorPlane(double m[4][4], const XYZ& p, const XYZ& n) {
    double f[4][4], k[4][4], g[4][4];
    // A normal shorter than 1e-12 (strict) gives no plane and no frames to
    // mirror through: 0, with m left as it was, rather than a product of
    // matrices that were never built.
    if (MtxToNormalFrame(p.x, p.y, p.z, n.x, n.y, n.z, f) == 0) {
        return 0;
    }
    MtxFromNormalFrame(p.x, p.y, p.z, n.x, n.y, n.z, g);
    MtxAxisScale(k, -1.0, 1.0, 1.0);
    Chain(f, k, g, m);
    return 1;
}

int MtxScaleAboutPt(double m[4][4], const XYZ& c, double s) {
    return MtxScaleAboutPtXYZ(c.x, c.y, c.z, s, s, s, m);
}

int MtxScaleAboutPtXYZ(double cx, double cy, double cz, double sx, double sy, double sz,
                       double m[4][4]) {
    double to[4][4], scale[4][4], back[4][4];
    MtxTranslation(-cx, -cy, -cz, to);
    MtxScaling(sx, sy, sz, scale);
    MtxTranslation(cx, cy, cz, back);
    Chain(to, scale, back, m);
    return 1;
}

int Mtx3PtsFrame(const XYZ& a, const XYZ& b, const XYZ& c, double m[4][4]) {
    double plane[4];
    if (Plane3Pts(a, b, c, plane) == 0) {
        return 0;
    }
    double f[4][4];
    MtxIdentity(f);
    MtxToNormalFrame(a.x, a.y, a.z, plane[0], plane[1], plane[2], f);
    XYZ w;
    PtMulMtx(b, f, &w);
    const double r = std::sqrt(w.x * w.x + w.y * w.y);
    // b on the normal through a (strict): no direction in the plane to take
    // as x.
    if (r < 1e-12) {
        return 0;
    }
    const double d = SafeAcos(w.x / r);
    // The turn that brings w onto +x; a y within 1e-12 of 0 (inclusive)
    // counts as below the axis.
    double rot[4][4];
    MtxRotZ(w.y > 1e-12 ? -d : d, rot);
    MtxMul(f, rot, m);
    return 1;
}

int MtxRotVecToVec(const XYZ& v, const XYZ& n, double m[4][4]) {
    // Each frame stays the identity when its direction is shorter than
    // 1e-12.
    double f[4][4], g[4][4], h[4][4];
    MtxIdentity(f);
    MtxToNormalFrame(0.0, 0.0, 0.0, n.x, n.y, n.z, f);
    XYZ w;
    PtMulMtx(v, f, &w);
    MtxIdentity(g);
    MtxToNormalFrame(0.0, 0.0, 0.0, w.x, w.y, w.z, g);
    MtxIdentity(h);
    MtxFromNormalFrame(0.0, 0.0, 0.0, n.x, n.y, n.z, h);
    Chain(f, g, h, m);
    return 1;
}
