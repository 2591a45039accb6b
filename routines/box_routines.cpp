#include <korvel/routines/box_routines.h>

#include <korvel/routines/primitives.h>
#include <korvel/routines/spatial_lines.h>

#include <cmath>
#include <cstddef>

int IsBoxBoxIntersect(const BOX3D& a, const BOX3D& b) {
    if (a.minX > b.maxX || a.minY > b.maxY || a.minZ > b.maxZ || b.minX > a.maxX ||
        b.minY > a.maxY || b.minZ > a.maxZ) {
        return 0;
    }
    return 1;
}

int IsBox3Intersect(const BOX3D& a, const BOX3D& b, const BOX3D& c) {
    return IsBoxBoxIntersect(a, b) && IsBoxBoxIntersect(b, c) && IsBoxBoxIntersect(c, a) ? 1 : 0;
}

namespace {

// The eight corners of box, each replaced by its foot on the line through
// o and e; a corner stays as it is where PtLnFoot gives up (e shorter than
// 1e-5).
void ProjectedCorners(const BOX3D& box, const XYZ& o, const XYZ& e, XYZ corners[8]) {
    const double xs[2] = {box.minX, box.maxX};
    const double ys[2] = {box.minY, box.maxY};
    const double zs[2] = {box.minZ, box.maxZ};
    for (int k = 0; k < 8; ++k) {
        const XYZ c(xs[k & 1], ys[(k >> 1) & 1], zs[(k >> 2) & 1]);
        corners[k] = c;
        PtLnFoot(c, o, e, &corners[k]);
    }
}

} // namespace

double BoxBoxSpanAlongDir(const BOX3D& a, const BOX3D& b, const XYZ& dir) {
    const XYZ o(0.0, 0.0, 0.0);
    XYZ e(100.0 * dir.x, 100.0 * dir.y, 100.0 * dir.z);
    // A length that overflows would give PtLnFoot a unit direction of zeros
    // (finite / infinity) or NaN. A finite direction is then scaled by the
    // power of two that brings its largest component into [0.5, 1): the same
    // line, and no ordinary direction takes this path.
    if (!std::isfinite(VecLen(e)) && std::isfinite(dir.x) && std::isfinite(dir.y) &&
        std::isfinite(dir.z)) {
        const double ax = std::fabs(dir.x), ay = std::fabs(dir.y), az = std::fabs(dir.z);
        const double largest = ax > ay ? (ax > az ? ax : az) : (ay > az ? ay : az);
        int exponent = 0;
        std::frexp(largest, &exponent);
        e.Set(std::ldexp(dir.x, -exponent), std::ldexp(dir.y, -exponent),
              std::ldexp(dir.z, -exponent));
    }
    XYZ ca[8], cb[8];
    ProjectedCorners(a, o, e, ca);
    ProjectedCorners(b, o, e, cb);
    double result = -1.0;
    for (const XYZ& p : ca) {
        for (const XYZ& q : cb) {
            const double d = PtPtDist(p, q);
            if (d > result) {
                result = d;
            }
        }
    }
    return result;
}

BOX3D* TriListToBoxes(const TriNode* head) {
    std::size_t count = 0;
    for (const TriNode* t = head; t != nullptr; t = t->next) {
        ++count;
    }
    BOX3D* boxes = new BOX3D[count];
    BOX3D* box = boxes;
    for (const TriNode* t = head; t != nullptr; t = t->next, ++box) {
        const XYZ &p = t->p1, &q = t->p2, &r = t->p3;
        const auto lo = [](double u, double v, double w) {
            const double m = u < v ? u : v;
            return m < w ? m : w;
        };
        const auto hi = [](double u, double v, double w) {
            const double m = u > v ? u : v;
            return m > w ? m : w;
        };
        box->Set(lo(p.x, q.x, r.x), lo(p.y, q.y, r.y), lo(p.z, q.z, r.z), hi(p.x, q.x, r.x),
                 hi(p.y, q.y, r.y), hi(p.z, q.z, r.z));
    }
    return boxes;
}
