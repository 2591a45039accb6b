// Internal kernels. Not part of the installed interface.
//
// The box transform on plain doubles. A matrix is sixteen doubles row by
// row, row vectors multiplied on the left (see <korvel/mtx4d.h>); a box is
// six doubles, the min corner (x, y, z) then the max corner.
//
// Every kernel has a portable path, an AVX2 path (x86-64 only, no FMA) and a
// dispatching entry that takes the AVX2 path when CpuHasAvx2(). All paths give
// the same bits on every input, NaN, infinities, signed zeros and denormals
// included: each lane runs the scalar operations in the scalar order, and a
// strict comparison chooses between values exactly as the scalar code does.
// None allocates. Each reads all its input before it writes, so the output
// may overlap the input.
#pragma once

#include <korvel/box3d.h>

#include "frame/cpu_features.h"

namespace korvel::detail {

/// out := the bounding box of box carried by m, computed from the min corner
/// o = min * m (((x*m0c + y*m1c) + z*m2c) + m3c) and the three edge vectors
/// ex = (dx, 0, 0) * m, ey = (0, dy, 0) * m, ez = (0, 0, dz) * m with
/// d = max - min, each component ((a*m0c + b*m1c) + c*m2c) with the zeros
/// multiplied through. The corners o + e for e = ex, ex+ey, ey, ez, ex+ez,
/// (ex+ey)+ez, ey+ez, in that order, lower and raise the box (o, o) per axis
/// with strict comparisons. Column 3 of m is not read.
void TransformBoxPortable(const double* m, const double* box, double* out);

#if KORVEL_HAVE_AVX2_KERNELS
/// The same results, the box's three axes in vector lanes. Only where
/// CpuHasAvx2().
__attribute__((target("avx2"))) void TransformBoxAvx2(const double* m, const double* box,
                                                      double* out);
#endif

/// The AVX2 path where available, else the portable path.
void TransformBox(const double* m, const double* box, double* out);

/// box := the box carried by the sixteen doubles m, in place, returning
/// box: the calling convention of ixBox3d::operator*=(const ixMtx4d&), whose
/// six doubles are the min and max corners (asserted in <korvel/box3d.h>).
ixBox3d& TransformBoxInPlacePortable(ixBox3d& box, const double* m);
/// The two-point box of box's corners (SortCorners) carried by the sixteen
/// doubles m: the calling convention of ixBox3d::operator*(const ixMtx4d&)
/// const.
ixBox3d TransformedBoxPortable(const ixBox3d& box, const double* m);
#if KORVEL_HAVE_AVX2_KERNELS
__attribute__((target("avx2"))) ixBox3d& TransformBoxInPlaceAvx2(ixBox3d& box, const double* m);
__attribute__((target("avx2"))) ixBox3d TransformedBoxAvx2(const ixBox3d& box, const double* m);
#endif

} // namespace korvel::detail
