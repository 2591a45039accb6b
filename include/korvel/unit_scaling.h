// Conversion of lengths, points, vectors, boxes and transforms from
// centimetres to metres.
//
// Every overload reads its first argument and writes its second, and returns
// nothing. The two may be the same object (or, for the pointer overloads,
// overlapping triples): every value is read before anything is written.
// Double data is multiplied by the double 0.01; float data by 0.01f, the
// float nearest to 0.01, in float arithmetic. The factor is a multiplication,
// not a division by 100, so the results carry the bits of x * 0.01 (for
// example 250.0 gives exactly 2.5).
#pragma once

#include <korvel/box3d.h>
#include <korvel/export.h>
#include <korvel/mtx4d.h>
#include <korvel/vec2d.h>
#include <korvel/vec3d.h>

/// dst = src * 0.01.
KORVEL_API void EYEcm2m(const double& src, double& dst);
/// dst = src * 0.01f in float arithmetic (never widened to double).
KORVEL_API void EYEcm2m(const float& src, float& dst);
/// dst[i] = src[i] * 0.01 for i = 0, 1, 2: both pointers address three
/// doubles; nothing else is read or written.
KORVEL_API void EYEcm2m(const double* const src, double* const dst);
/// dst[i] = src[i] * 0.01f for i = 0, 1, 2 in float arithmetic; both
/// pointers address three floats.
KORVEL_API void EYEcm2m(const float* const src, float* const dst);
/// Each component times 0.01.
KORVEL_API void EYEcm2m(const ixCoord2d& src, ixCoord2d& dst);
KORVEL_API void EYEcm2m(const ixVec2d& src, ixVec2d& dst);
KORVEL_API void EYEcm2m(const ixCoord3d& src, ixCoord3d& dst);
KORVEL_API void EYEcm2m(const ixVec3d& src, ixVec3d& dst);
/// Both corners converted as points: dst's minimum corner from src's
/// minimum, its maximum from src's maximum. The corners are not checked or
/// reordered, so an empty (inverted) box stays inverted.
KORVEL_API void EYEcm2m(const ixBox3d& src, ixBox3d& dst);
/// dst = M2CM * src * CM2M, with M2CM = diag(100, 100, 100, 1) and
/// CM2M = diag(0.01, 0.01, 0.01, 1): a point in metres is scaled to
/// centimetres, mapped by src, and scaled back. The products are the
/// ixMtx4d product, formed left to right. In closed form: row 3 elements
/// 0..2 (the translation) become m3c * 0.01; m03, m13, m23 become 100 * mr3;
/// m33 is kept; each element of the 3x3 block becomes (100 * mrc) * 0.01,
/// which is mrc itself for many values (0, +-1, 0.5, 0.6, 0.8) but can be
/// off in the last bit (0.7 gives 0.70000000000000007), and a -0 in the
/// block can come out +0. The identity converts to exactly the identity.
KORVEL_API void EYEcm2m(const ixMtx4d& src, ixMtx4d& dst);
