#include <korvel/circle2d.h>
#include <korvel/intersect2d.h>

#include <cmath>

// Arguments are copied before anything is written, so an output may alias an
// input (or an input may be an element of the result array). Directions are
// normalised in those copies; the caller's vectors are never changed.

int Circle3Pts(const ixCoord2d& a, const ixCoord2d& b, const ixCoord2d& c, ixCoord2d* centre,
               double* radius) {
    ixCoord2d pa(a), pb(b), pc(c);
    ixVec2d u = pb - pa;
    ixVec2d v = pc - pa;
    if (std::fabs(1.0 - std::fabs(u.Normalize().Dot(v.Normalize()))) < 1e-12) {
        return 0;
    }
    // The perpendicular bisectors of a-b and a-c; a zero edge gives a zero
    // direction, which the intersection rejects.
    ixCoord2d m1 = pa + u * 0.5;
    ixCoord2d m2 = pa + v * 0.5;
    ixVec2d n1 = u.Perp();
    ixVec2d n2 = v.Perp();
    ixCoord2d x;
    if (!LnLnIntersect(m1, n1, m2, n2, &x, nullptr, nullptr)) {
        return 0;
    }
    *radius = x.DistPtPt(pa);
    *centre = x;
    return 1;
}

int CircleRad2Pts(const ixCoord2d& a, const ixCoord2d& b, double r,
                  CArray<ixCoord2d, ixCoord2d&>& centres) {
    ixCoord2d pa(a), pb(b);
    centres.RemoveAll();
    // The wanted centres are the points at distance r from both a and b.
    const int found = CircCircIntersect(pa, r, pb, r, centres);
    return found == 1 && !centres.IsEmpty() ? 1 : 0;
}

int CirTangentToTwoLinesRadius(ixCoord2d& p1, ixVec2d& d1, ixCoord2d& p2, ixVec2d& d2, double r,
                               CArray<ixCoord2d, ixCoord2d&>& centres) {
    ixCoord2d o1(p1), o2(p2);
    ixVec2d u1(d1), u2(d2);
    centres.RemoveAll();
    if (r <= 0.0) {
        return 0;
    }
    ixCoord2d x;
    if (!LnLnIntersect(o1, u1, o2, u2, &x, nullptr, nullptr)) {
        return 0;
    }
    u1.NormalizeSelf();
    u2.NormalizeSelf();
    // b bisects the angle from u1 to u2, n (b turned clockwise) the adjacent
    // angle; along each, a centre lies r / sin(angle to the first line) from
    // the crossing.
    ixVec2d b = (u1 + u2) / 2.0;
    b.NormalizeSelf();
    ixVec2d n(b.y, -b.x);
    const double cb = b.Dot(u1);
    const double cn = n.Dot(u1);
    const double rb = 1.0 - cb * cb;
    const double rn = 1.0 - cn * cn;
    const double s1 = rb > 0.0 ? std::sqrt(rb) : 0.0;
    const double s2 = rn > 0.0 ? std::sqrt(rn) : 0.0;
    const double k1 = r / s1;
    const double k2 = r / s2;
    ixCoord2d c1 = x + b * k1;
    ixCoord2d c2 = x - b * k1;
    ixCoord2d c3 = x + n * k2;
    ixCoord2d c4 = x - n * k2;
    centres.Add(c1);
    centres.Add(c2);
    centres.Add(c3);
    centres.Add(c4);
    return 1;
}

int CirTangentToTwoLinesThruPt(ixCoord2d& p1, ixVec2d& d1, ixCoord2d& p2, ixVec2d& d2, ixCoord2d& q,
                               ixCoord2d* centre, double* radius) {
    ixCoord2d o1(p1), o2(p2), at(q);
    ixVec2d u1(d1), u2(d2);
    u1.NormalizeSelf();
    u2.NormalizeSelf();
    ixVec2d back = -u2;
    if (u1.SameDir(u2, 1e-6) || u1.SameDir(back, 1e-6)) {
        return 0;
    }
    // A line whose projection fails (degenerate direction) does not carry q;
    // such a direction then fails the intersections below.
    double h1 = HUGE_VAL, h2 = HUGE_VAL;
    RelaxPtToLine(at, o1, u1, nullptr, nullptr, &h1);
    RelaxPtToLine(at, o2, u2, nullptr, nullptr, &h2);
    ixVec2d e;
    ixCoord2d other;
    ixVec2d otherDir;
    if (std::fabs(h1) < 1e-6) {
        e = u1;
        other = o2;
        otherDir = u2;
    } else if (std::fabs(h2) < 1e-6) {
        e = u2;
        other = o1;
        otherDir = u1;
    } else {
        return 0;
    }
    ixCoord2d crossing;
    if (!LnLnIntersect(at, e, other, otherDir, &crossing, nullptr, nullptr)) {
        return 0;
    }
    ixVec2d normal = e.Perp();
    ixCoord2d y;
    if (!LnLnIntersect(at, normal, other, otherDir, &y, nullptr, nullptr)) {
        return 0;
    }
    ixCoord2d f;
    if (!RelaxPtToLine(at, other, otherDir, nullptr, &f, nullptr)) {
        return 0;
    }
    const double v = at.DistPtPt(y);
    const double a = at.DistPtPt(f);
    if (a + v <= 1e-6) {
        return 0;
    }
    const double rho = a * v / (a + v);
    *radius = rho;
    ixVec2d w = y - at;
    w.NormalizeSelf();
    *centre = at + w * rho;
    return 1;
}
