#include <korvel/box3d.h>
#include <korvel/mtx4d.h>
#include <korvel/unit_scaling.h>
#include <korvel/vec2d.h>
#include <korvel/vec3d.h>

#include "frame/constants.h"

// Every overload reads all of its source before writing any of its
// destination, so the two may be the same object (or overlapping triples).

void EYEcm2m(const double& src, double& dst) {
    dst = src * 0.01;
}

// 0.01f is the float nearest to 0.01; the product is rounded to float, not
// formed in double and narrowed (which can differ in the last bit).
void EYEcm2m(const float& src, float& dst) {
    dst = src * 0.01f;
}

void EYEcm2m(const double* const src, double* const dst) {
    const double a = src[0], b = src[1], c = src[2];
    dst[0] = a * 0.01;
    dst[1] = b * 0.01;
    dst[2] = c * 0.01;
}

void EYEcm2m(const float* const src, float* const dst) {
    const float a = src[0], b = src[1], c = src[2];
    dst[0] = a * 0.01f;
    dst[1] = b * 0.01f;
    dst[2] = c * 0.01f;
}

void EYEcm2m(const ixCoord2d& src, ixCoord2d& dst) {
    const double x = src.x, y = src.y;
    dst.x = x * 0.01;
    dst.y = y * 0.01;
}

void EYEcm2m(const ixVec2d& src, ixVec2d& dst) {
    const double x = src.x, y = src.y;
    dst.x = x * 0.01;
    dst.y = y * 0.01;
}

void EYEcm2m(const ixCoord3d& src, ixCoord3d& dst) {
    const double x = src.x, y = src.y, z = src.z;
    dst.x = x * 0.01;
    dst.y = y * 0.01;
    dst.z = z * 0.01;
}

void EYEcm2m(const ixVec3d& src, ixVec3d& dst) {
    const double x = src.x, y = src.y, z = src.z;
    dst.x = x * 0.01;
    dst.y = y * 0.01;
    dst.z = z * 0.01;
}

// Both corners are read before either is written: src may be dst.
void EYEcm2m(const ixBox3d& src, ixBox3d& dst) {
    ixCoord3d lo = src.get_min_corner();
    ixCoord3d hi = src.get_max_corner();
    EYEcm2m(lo, lo);
    EYEcm2m(hi, hi);
    dst.set_min_corner(lo);
    dst.set_max_corner(hi);
}

void EYEcm2m(const ixMtx4d& src, ixMtx4d& dst) {
    // Left to right into temporaries, assigned last: src may be dst.
    const ixMtx4d inCentimetres = SCALE_M2CM * src;
    const ixMtx4d inMetres = inCentimetres * SCALE_CM2M;
    dst = inMetres;
}
