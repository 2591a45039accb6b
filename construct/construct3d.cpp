#include <korvel/circle2d.h>
#include <korvel/construct3d.h>
#include <korvel/intersect2d.h>
#include <korvel/mtx4d.h>
#include <korvel/vec2d.h>

#include <cmath>

namespace {

// The alignment that carries point p to the origin and direction d onto the
// z axis, so that the plane through p perpendicular to d becomes z = 0.
ixMtx4d AlignToZ(const ixCoord3d& p, const ixVec3d& d) {
    return ixMtx4d(p, d, ixCoord3d(0.0, 0.0, 0.0), ixVec3d(0.0, 0.0, 1.0));
}

// The point with its z component dropped.
ixCoord2d Planar(const ixCoord3d& p) {
    return ixCoord2d(p.x, p.y);
}

// p . n, the point read as a vector from the origin.
double DotPoint(const ixCoord3d& p, const ixVec3d& n) {
    return ixVec3d(p).Dot(n);
}

} // namespace

// ------------------------------------------------------------- projections

int RelaxPtToLine(ixCoord3d& q, ixCoord3d& p, ixVec3d& d, double* t, ixCoord3d* foot,
                  double* dist) {
    const ixVec3d w = q - p;
    const double dd = d.Dot(d);
    if (std::fabs(dd) < 1e-12) {
        return 0;
    }
    const double s = w.Dot(d) / dd;
    // Every result is formed before any is written: an output may be one of
    // the inputs.
    ixCoord3d f;
    double h = 0.0;
    if (foot != nullptr || dist != nullptr) {
        f = p + d * s;
        h = (f - q).Length();
    }
    if (t != nullptr) {
        *t = s;
    }
    if (foot != nullptr) {
        *foot = f;
    }
    if (dist != nullptr) {
        *dist = h;
    }
    return 1;
}

void RelaxPtToPlane(ixCoord3d& q, ixCoord3d& o, ixVec3d& n, ixCoord3d* out) {
    const double g = DotPoint(q, n) - DotPoint(o, n);
    if (std::fabs(g) < 1e-6) {
        *out = q;
        return;
    }
    *out = q - n * g;
}

int IntersectRayWithPlane(const ixCoord3d& p, const ixVec3d& d, const ixCoord3d& o,
                          const ixVec3d& n, ixCoord3d* out) {
    const double e = n.Dot(d);
    if (std::fabs(e) < 0.001) {
        *out = o;
        return 0;
    }
    const double s = -(DotPoint(p, n) - DotPoint(o, n)) / e;
    *out = ixCoord3d(p) + ixVec3d(d) * s;
    return 1;
}

// ---------------------------------------------------------- closest points

int LnLnMinDist(const ixCoord3d& p1, const ixVec3d& d1, const ixCoord3d& p2, const ixVec3d& d2,
                double* dist, ixCoord3d* q1, ixCoord3d* q2) {
    // Local copies: the projections take their arguments by non-const
    // reference, and an output may be one of the inputs.
    ixCoord3d a = p1, b = p2;
    ixVec3d da = d1, db = d2;
    if (da.Length() < 1e-6 || db.Length() < 1e-6) {
        return 0;
    }
    ixVec3d u1 = da.Normalize();
    ixVec3d u2 = db.Normalize();

    if (std::fabs(std::fabs(u1.Dot(u2)) - 1.0) < 1e-6) {
        // Parallel: the foot of p1 on the second line, and the point of the
        // first line opposite that foot.
        ixCoord3d f;
        double h = 0.0;
        if (!RelaxPtToLine(a, b, u2, nullptr, &f, &h)) {
            return 0;
        }
        if (dist != nullptr) {
            *dist = h;
        }
        if (q1 != nullptr && !RelaxPtToLine(f, a, u1, nullptr, q1, nullptr)) {
            return 0;
        }
        if (q2 != nullptr) {
            *q2 = f;
        }
        return 1;
    }

    ixVec3d m = da.Cross(db);
    if (m.Length() < 1e-6) {
        return 0;
    }
    m.NormalizeSelf();
    if (dist != nullptr) {
        *dist = std::fabs(m.Dot(a - b));
    }
    if (q1 == nullptr && q2 == nullptr) {
        return 1;
    }

    // Turn the common normal into the z axis: each line then lies in a plane
    // z = constant, and the closest points sit above the crossing of the two
    // projected lines.
    ixMtx4d r = AlignToZ(ixCoord3d(0.0, 0.0, 0.0), m);
    const ixVec3d k1 = da * r;
    const ixVec3d k2 = db * r;
    ixCoord3d h1 = a * r;
    ixCoord3d h2 = b * r;
    ixVec2d e1(k1.x, k1.y);
    ixVec2d e2(k2.x, k2.y);
    r.Invert();

    ixVec3d up(0.0, 0.0, 1.0);
    if (q2 != nullptr) {
        ixCoord3d lifted;
        RelaxPtToPlane(h1, h2, up, &lifted);
        ixCoord2d a1(lifted.x, lifted.y);
        ixCoord2d a2(h2.x, h2.y);
        ixCoord2d x;
        if (!LnLnIntersect(a1, e1, a2, e2, &x, nullptr, nullptr)) {
            return 0;
        }
        *q2 = ixCoord3d(x.x, x.y, h2.z) * r;
    }
    if (q1 != nullptr) {
        ixCoord3d lifted;
        RelaxPtToPlane(h2, h1, up, &lifted);
        ixCoord2d a2(lifted.x, lifted.y);
        ixCoord2d a1(h1.x, h1.y);
        ixCoord2d x;
        if (!LnLnIntersect(a2, e2, a1, e1, &x, nullptr, nullptr)) {
            return 0;
        }
        *q1 = ixCoord3d(x.x, x.y, h1.z) * r;
    }
    return 1;
}

// ---------------------------------------------------------------- circles

int Circle3Pts(const ixCoord3d& a, const ixCoord3d& b, const ixCoord3d& c, ixCoord3d* centre,
               double* radius) {
    ixCoord3d pa = a, pb = b, pc = c;
    ixVec3d u = pb - pa;
    const ixVec3d v = pc - pb;
    const ixVec3d m = u.Cross(v);
    if (m.LengthSq() <= 1e-12) {
        return 0;
    }
    // b moves to the origin and the plane of the three points becomes z = 0.
    ixMtx4d r = AlignToZ(pb, m);
    const ixCoord2d fa = Planar(pa * r);
    const ixCoord2d fb = Planar(pb * r);
    const ixCoord2d fc = Planar(pc * r);
    ixCoord2d planar;
    if (!Circle3Pts(fa, fb, fc, &planar, radius)) {
        return 0;
    }
    r.Invert();
    *centre = ixCoord3d(planar.x, planar.y, 0.0) * r;
    return 1;
}

int CircleRad2Pts(const ixCoord3d& a, const ixCoord3d& b, const ixVec3d& n, double r,
                  CArray<ixCoord3d, ixCoord3d&>& centres) {
    // Copied before the array is emptied: a or b may be one of its elements.
    ixCoord3d pa = a, pb = b;
    ixVec3d normal = n;
    centres.SetSize(0);
    // A normal shorter than 1e-6 (strict) defines no plane: its alignment
    // would hold not-a-number elements and yield a not-a-number centre.
    if (normal.Length() < 1e-6) {
        return 0;
    }
    // a moves to the origin and the plane through a with normal n becomes
    // z = 0; dropping z projects b along n onto that plane.
    ixMtx4d align = AlignToZ(pa, normal);
    const ixCoord2d fa = Planar(pa * align);
    const ixCoord2d fb = Planar(pb * align);
    CArray<ixCoord2d, ixCoord2d&> planar;
    if (!CircleRad2Pts(fa, fb, r, planar)) {
        return 0;
    }
    align.Invert();
    for (INT_PTR i = 0; i < planar.GetSize(); ++i) {
        ixCoord3d centre = ixCoord3d(planar[i].x, planar[i].y, 0.0) * align;
        centres.Add(centre);
    }
    return 1;
}
