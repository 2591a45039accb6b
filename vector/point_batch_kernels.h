// Internal kernels. Not part of the installed interface.
//
// Arrays of spatial tuples as plain doubles: point or vector i is the three
// doubles at 3*i (x, y, z), without padding. The matrix is sixteen doubles
// row by row, row vectors multiplied on the left (see <korvel/mtx4d.h>).
//
// Every kernel has a portable path and an AVX2 path (x86-64 only, no FMA);
// the transforms and the bounds growth also have a dispatching entry that
// takes the AVX2 path when CpuHasAvx2(). The exported functions of
// <korvel/point_batch.h> are bound to one path or the other when the library
// is loaded, where that is possible (vector/point_batch.cpp). All paths give
// the same bits as the scalar operators, on every input: each output lane
// runs the scalar operations in the scalar order. The one freedom left is the
// compiler's: when two NaNs with different bits meet in one sum or product,
// which of them comes out follows the operand order it picked for the
// instruction, in the scalar operators as much as here. None allocates.
//
// Aliasing: out == in is supported (each tuple is read before it, or any
// later tuple, is written); any other overlap of in and out is not. The
// matrix is read before anything is written. n == 0 touches no memory.
#pragma once

#include <korvel/box3d.h>
#include <korvel/vec3d.h>

#include "frame/cpu_features.h"

#include <cstddef>

namespace korvel::detail {

/// out[i] := in[i] * m for points: c' = ((x*m0c + y*m1c) + z*m2c) + m3c for
/// c = 0, 1, 2. Column 3 is not read.
void TransformPointsPortable(const double* m, const double* in, double* out, std::size_t n);
/// out[i] := in[i] * m for vectors: c' = (x*m0c + y*m1c) + z*m2c. Row 3 and
/// column 3 are not read.
void TransformVectorsPortable(const double* m, const double* in, double* out, std::size_t n);
/// Grows the box lo[0..2], hi[0..2] by each point in order, per axis:
/// lo := p when p < lo, hi := p when p > hi (strict), so NaN coordinates are
/// never taken and among equal values (+0 and -0) the first one stays.
void GrowBoundsPortable(const double* points, std::size_t n, double* lo, double* hi);
/// korvel::BoundingBox itself, with its signature: the empty box of
/// ixBox3d::SetEmpty grown by the n points in order as GrowBoundsPortable
/// grows it, without a call between the two.
ixBox3d BoundingBoxPortable(const ixCoord3d* points, std::size_t n);

/// From this many bytes of output on, the AVX2 transforms write with
/// streaming stores, past the caches: an output that large would not stay
/// cached beside its input anyway, and the processor then need not fetch the
/// output lines before overwriting them. Smaller outputs stay in the caches.
constexpr std::size_t kStreamingOutputBytes = std::size_t{8} << 20;

#if KORVEL_HAVE_AVX2_KERNELS
/// The same results, four tuples at a time. Only where CpuHasAvx2().
__attribute__((target("avx2"))) void TransformPointsAvx2(const double* m, const double* in,
                                                         double* out, std::size_t n);
__attribute__((target("avx2"))) void TransformVectorsAvx2(const double* m, const double* in,
                                                          double* out, std::size_t n);
__attribute__((target("avx2"))) void GrowBoundsAvx2(const double* points, std::size_t n, double* lo,
                                                    double* hi);
__attribute__((target("avx2"))) ixBox3d BoundingBoxAvx2(const ixCoord3d* points, std::size_t n);
#endif

/// The AVX2 path where available, else the portable path (the exports'
/// bodies where they are not chosen at load).
void TransformPoints(const double* m, const double* in, double* out, std::size_t n);
void TransformVectors(const double* m, const double* in, double* out, std::size_t n);

} // namespace korvel::detail
