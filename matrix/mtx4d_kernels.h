// Internal kernels. Not part of the installed interface.
//
// The arithmetic of the 4x4 product, adjugate, determinant and inverse on
// sixteen doubles stored row by row. Each kernel has a portable path and, on
// x86-64, an AVX2 path; the entry without a suffix chooses one at run time.
// Both paths give the same bits for every input: the AVX2 path runs the
// portable path's operations in the same order on independent lanes, using
// only exact rewrites (x - y for x + (-y), (-x)*y for -(x*y), x*y for y*x,
// x + y for y + x). Only the sign and payload of a NaN result may differ, as
// they do between compilations of the portable path itself.
#pragma once

#include <korvel/mtx4d.h>

#include "frame/cpu_features.h"

namespace korvel::detail {

/// Sixteen doubles row by row: the layout of ixMtx4d.
using Rows4 = double[4][4];

/// out = a * b, each element ((a[r][0]*b[0][c] + a[r][1]*b[1][c]) +
/// a[r][2]*b[2][c]) + a[r][3]*b[3][c]. out may be a or b or both.
void Mul4x4(const Rows4& a, const Rows4& b, Rows4& out);
void Mul4x4Portable(const Rows4& a, const Rows4& b, Rows4& out);
/// The same product returned as a matrix (Product4x4 is below).
ixMtx4d Product4x4Portable(const Rows4& a, const Rows4& b);
/// a := a * b, returning a: the calling convention of ixMtx4d::operator*=.
ixMtx4d& MulInPlacePortable(ixMtx4d& a, const Rows4& b);

/// Writes the classical adjugate of a into adj (which may be a) and returns
/// the determinant, the expansion along row 0 of a and column 0 of adj.
double Adjoint4x4(const Rows4& a, Rows4& adj);
double Adjoint4x4Portable(const Rows4& a, Rows4& adj);

/// The determinant Adjoint4x4 returns, without writing the adjugate.
double Determinant4x4(const Rows4& a);
double Determinant4x4Portable(const Rows4& a);

/// Inverts m in place as ixMtx4d::Invert does: each element adj/det by true
/// division; below |det| 1e-6 (strict) through 100000*m, the quotients then
/// multiplied by 100000; m unchanged and 0 returned when that determinant is
/// exactly 0, or when the determinant of m is exactly 0 and that of 131072*m
/// (an exact scaling) is 0, infinite or NaN. Returns the determinant of the matrix
/// inverted.
double Invert4x4(Rows4& m);
double Invert4x4Portable(Rows4& m);

#if KORVEL_HAVE_AVX2_KERNELS
/// The AVX2 paths: callable only where CpuHasAvx2() is true.
void Mul4x4Avx2(const Rows4& a, const Rows4& b, Rows4& out);
ixMtx4d Product4x4Avx2(const Rows4& a, const Rows4& b);
ixMtx4d& MulInPlaceAvx2(ixMtx4d& a, const Rows4& b);
double Adjoint4x4Avx2(const Rows4& a, Rows4& adj);
double Determinant4x4Avx2(const Rows4& a);
double Invert4x4Avx2(Rows4& m);

/// Whether the dispatching entries take the AVX2 paths: CpuHasAvx2(), read
/// when the library is loaded. A call made before that (from another static
/// initialiser) takes the portable path, which gives the same bits.
extern const bool gMtx4dUseAvx2;
#endif

/// Dispatched inline, so that a product returned by value is one call deep.
inline ixMtx4d Product4x4(const Rows4& a, const Rows4& b) {
#if KORVEL_HAVE_AVX2_KERNELS
    if (gMtx4dUseAvx2) {
        return Product4x4Avx2(a, b);
    }
#endif
    return Product4x4Portable(a, b);
}

} // namespace korvel::detail
