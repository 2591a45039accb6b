#include <korvel/point_batch.h>

#include "frame/load_time_choice.h"
#include "vector/point_batch_kernels.h"

namespace korvel {

#if !KORVEL_CHOSEN_AT_LOAD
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
#if KORVEL_HAVE_AVX2_KERNELS
    if (detail::CpuHasAvx2()) {
        return detail::BoundingBoxAvx2(points, n);
    }
#endif
    return detail::BoundingBoxPortable(points, n);
}
#endif

} // namespace korvel

#if KORVEL_CHOSEN_AT_LOAD
// The two transforms and the bounding box are their kernels, chosen when the
// library is loaded (see frame/load_time_choice.h): a matrix reference and a
// tuple pointer are the addresses of their doubles, and the bounding-box
// kernels have the exported function's own signature.
KORVEL_RESOLVER korvel::detail::AnyFunction korvel_choose_transform_points() {
    using namespace korvel::detail;
    return Address(CpuHasAvx2WhileLoading() ? &TransformPointsAvx2 : &TransformPointsPortable);
}
KORVEL_RESOLVER korvel::detail::AnyFunction korvel_choose_transform_vectors() {
    using namespace korvel::detail;
    return Address(CpuHasAvx2WhileLoading() ? &TransformVectorsAvx2 : &TransformVectorsPortable);
}
KORVEL_RESOLVER korvel::detail::AnyFunction korvel_choose_bounding_box() {
    using namespace korvel::detail;
    return Address(CpuHasAvx2WhileLoading() ? &BoundingBoxAvx2 : &BoundingBoxPortable);
}
// korvel::TransformPoints(const ixMtx4d&, const ixCoord3d*, ixCoord3d*, std::size_t),
// korvel::TransformVectors(const ixMtx4d&, const ixVec3d*, ixVec3d*, std::size_t) and
// korvel::BoundingBox(const ixCoord3d*, std::size_t)
KORVEL_EXPORT_CHOSEN_AT_LOAD("_ZN6korvel15TransformPointsERK7ixMtx4dPK9ixCoord3dPS3_m",
                             "korvel_choose_transform_points");
KORVEL_EXPORT_CHOSEN_AT_LOAD("_ZN6korvel16TransformVectorsERK7ixMtx4dPK7ixVec3dPS3_m",
                             "korvel_choose_transform_vectors");
KORVEL_EXPORT_CHOSEN_AT_LOAD("_ZN6korvel11BoundingBoxEPK9ixCoord3dm", "korvel_choose_bounding_box");
#endif
