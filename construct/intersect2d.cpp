#include <korvel/intersect2d.h>

#include "frame/math_functions.h"

#include <cmath>

// The functions that write outputs copy their point and vector arguments
// first, so an output may alias an input (or an input may be an element of
// the result array) without changing the answer.

double Area2(const ixCoord2d& a, const ixCoord2d& b, const ixCoord2d& c) {
    // Differences from b first: exact for nearby points far from the origin.
    return (a.y - b.y) * (c.x - b.x) - (c.y - b.y) * (a.x - b.x);
}

double Area(const ixCoord2d& a, const ixCoord2d& b, const ixCoord2d& c) {
    return Area2(a, b, c) * 0.5;
}

int IsCollinear(const ixCoord2d& a, const ixCoord2d& b, const ixCoord2d& c, double tol) {
    return tol > std::fabs(Area2(a, b, c));
}

int RelaxPtToLine(ixCoord2d& q, ixCoord2d& p, ixVec2d& d, double* t, ixCoord2d* foot,
                  double* dist) {
    ixCoord2d point(q);
    ixCoord2d origin(p);
    ixVec2d dir(d);
    const ixVec2d w = point - origin;
    const double dd = dir.Dot(dir);
    if (std::fabs(dd) < 1e-12) {
        return 0;
    }
    const double s = w.Dot(dir) / dd;
    const ixCoord2d f = origin + dir * s;
    const double h = f.DistPtPt(point);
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

int LnLnIntersect(ixCoord2d& p1, ixVec2d& d1, ixCoord2d& p2, ixVec2d& d2, ixCoord2d* pt, double* t1,
                  double* t2) {
    ixCoord2d o1(p1), o2(p2);
    ixVec2d dir1(d1), dir2(d2);
    ixVec2d u1 = dir1.Normalize();
    const ixVec2d u2 = dir2.Normalize();
    // The sine of the angle between the lines; a direction shorter than 1e-6
    // stays unnormalised and makes it small as well.
    const double k = u1.x * u2.y - u1.y * u2.x;
    if (std::fabs(k) < 1e-6) {
        return 0;
    }
    const ixVec2d w = o2 - o1;
    const double s = (w.x * u2.y - w.y * u2.x) / k;
    ixCoord2d x = o1 + u1 * s;
    *pt = x;
    // The parameters are in units of the directions as passed.
    if (t1 != nullptr) {
        RelaxPtToLine(x, o1, dir1, t1, nullptr, nullptr);
    }
    if (t2 != nullptr) {
        RelaxPtToLine(x, o2, dir2, t2, nullptr, nullptr);
    }
    return 1;
}

int LnCircIntersect(ixCoord2d& p, ixVec2d& d, ixCoord2d& c, double r,
                    CArray<ixCoord2d, ixCoord2d&>& pts) {
    ixCoord2d origin(p), centre(c);
    ixVec2d dir(d);
    pts.RemoveAll();
    ixCoord2d f;
    double h = 0.0;
    if (!RelaxPtToLine(centre, origin, dir, nullptr, &f, &h)) {
        return 0;
    }
    // Contact is tested before a miss, so that tangency within 1e-6 counts
    // on either side, as it does for two circles.
    if (std::fabs(h - r) < 1e-6) {
        pts.Add(f);
        return 1;
    }
    if (h > r) {
        return 0;
    }
    const double s = std::sqrt(r * r - h * h);
    ixVec2d u = dir.Normalize();
    ixCoord2d ahead = f + u * s;
    ixCoord2d behind = f - u * s;
    pts.Add(ahead);
    pts.Add(behind);
    return 1;
}

int CircCircIntersect(const ixCoord2d& c1, double r1, const ixCoord2d& c2, double r2,
                      CArray<ixCoord2d, ixCoord2d&>& pts) {
    ixCoord2d a(c1), b(c2);
    pts.RemoveAll();
    const double dx = a.x - b.x, dy = a.y - b.y;
    const double dd = dx * dx + dy * dy;
    if (dd < 1e-12) {
        return 0;
    }
    const double dist = std::sqrt(dd);
    const double e = dist - r1 - r2;            // > 0: apart
    const double g = dist - std::fabs(r1 - r2); // < 0: one inside the other
    if (e < -1e-6 && g > 1e-6) {
        double k = (r2 * r2 - r1 * r1 - dd) / (2.0 * r1 * dist);
        k = k < -1.0 ? -1.0 : (k > 1.0 ? 1.0 : k);
        const double angle = korvel::math::Acos(k);
        const double theta = korvel::math::Atan2(dy, dx); // from c2 towards c1
        ixCoord2d first =
            a + ixVec2d(korvel::math::Cos(theta + angle), korvel::math::Sin(theta + angle)) * r1;
        ixCoord2d second =
            a + ixVec2d(korvel::math::Cos(theta - angle), korvel::math::Sin(theta - angle)) * r1;
        pts.Add(first);
        if (!second.IsEqualWithinTol(first, 1e-6)) {
            pts.Add(second);
        }
        return 1;
    }
    if (e > 1e-6) {
        return 0;
    }
    if (g < -1e-6) {
        return 0;
    }
    // Contact: from outside, or from inside the second circle when it is the
    // larger one (then the point lies behind c1 as seen from c2).
    double s = r1 / dist;
    if (std::fabs(g) < 1e-6 && r2 > r1) {
        s = -s;
    }
    ixCoord2d contact = a + (b - a) * s;
    pts.Add(contact);
    return 1;
}
