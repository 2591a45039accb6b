#include <korvel/point_batch.h>

#include "vector/point_batch_kernels.h"

namespace korvel {

namespace {

// The first double of a tuple array: the tuples are three consecutive
// doubles without padding (see the layout assertions of <korvel/vec3d.h>).
const double* Doubles(const ixTuple3d* t) {
    return t == nullptr ? nullptr : &t->x;
}

double* Doubles(ixTuple3d* t) {
    return t == nullptr ? nullptr : &t->x;
}

} // namespace

void TransformPoints(const ixMtx4d& m, const ixCoord3d* in, ixCoord3d* out, std::size_t n) {
    detail::TransformPoints(m[0], Doubles(in), Doubles(out), n);
}

void TransformVectors(const ixMtx4d& m, const ixVec3d* in, ixVec3d* out, std::size_t n) {
    detail::TransformVectors(m[0], Doubles(in), Doubles(out), n);
}

ixBox3d BoundingBox(const ixCoord3d* points, std::size_t n) {
    ixBox3d box;
    box.SetEmpty();
    ixCoord3d lo = box.get_min_corner();
    ixCoord3d hi = box.get_max_corner();
    detail::GrowBounds(Doubles(points), n, &lo.x, &hi.x);
    box.set_min_corner(lo);
    box.set_max_corner(hi);
    return box;
}

} // namespace korvel
