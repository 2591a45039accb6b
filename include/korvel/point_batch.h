// Whole arrays of points and vectors through one matrix.
//
// Each function gives, element by element, exactly the bits of the scalar
// operators of <korvel/vec3d.h> and <korvel/box3d.h> applied in a loop, on
// every input (infinities, signed zeros, denormals and NaN included), on
// every processor: the work is only spread over independent lanes, never
// reordered within an element. (Where two NaNs with different bits meet in
// one sum or product, which one comes out depends on the operand order the
// compiler chose, for the scalar operators as well; the result is a NaN
// either way.) None allocates memory. With n == 0 nothing is read or written,
// and the pointers may be null.
#pragma once

#include <korvel/box3d.h>
#include <korvel/export.h>
#include <korvel/mtx4d.h>
#include <korvel/vec3d.h>

#include <cstddef>

namespace korvel {

/// out[i] := in[i] * m for i = 0..n-1, bit for bit as ixCoord3d::operator*:
/// c' = ((x*m0c + y*m1c) + z*m2c) + m3c; column 3 is not read. in may be the
/// same array as out (transformed in place); any other overlap of the two
/// arrays is not supported. With AVX2, outputs of 8 MiB or more are written
/// with streaming stores, past the caches.
KORVEL_API void TransformPoints(const ixMtx4d& m, const ixCoord3d* in, ixCoord3d* out,
                                std::size_t n);

/// out[i] := in[i] * m for i = 0..n-1, bit for bit as ixVec3d::operator*:
/// c' = (x*m0c + y*m1c) + z*m2c; row 3 and column 3 are not read. The same
/// aliasing rule and the same large-output stores as TransformPoints.
KORVEL_API void TransformVectors(const ixMtx4d& m, const ixVec3d* in, ixVec3d* out, std::size_t n);

/// The box that SetEmpty() followed by += points[i] for i = 0..n-1, in that
/// order, gives, bit for bit: per axis the min is replaced only by a strictly
/// smaller value and the max only by a strictly larger one, so NaN
/// coordinates are never taken and among tied zeros (+0, -0) the first one
/// stays. n == 0 gives the empty box.
KORVEL_API ixBox3d BoundingBox(const ixCoord3d* points, std::size_t n);

} // namespace korvel
