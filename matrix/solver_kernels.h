// Arithmetic kernels of the dense solvers (matrix/solvers.cpp). Internal:
// not part of the installed interface.
//
// Matrices are row by row: element (r, c) of the n x n array a is a[r*n + c];
// the n x m right-hand sides b hold element (r, l) at b[r*m + l]. Every
// kernel has a portable path and an AVX2 path (x86-64 only). Both paths give
// the same bits: each element goes through the same rounded operations in the
// same order; the AVX2 path only runs independent elements side by side.
//
// The solvers do not choose a path per step: each is written once over a set
// of step kernels (PortableSolverSteps, Avx2SolverSteps) and instantiated for
// both, and the exported function is bound to one instantiation when the
// library is loaded (matrix/solvers.cpp).
#pragma once

#include "frame/cpu_features.h"

#include <cstddef>

namespace korvel::detail {

using SolverIndex = std::ptrdiff_t;

/// r[j] := r[j] - f*p[j] for j below count: the product is rounded, then
/// subtracted. r and p do not overlap.
void SubtractScaledPortable(double* r, const double* p, double f, SolverIndex count);

/// p[j] := p[j] / d for j below count (a true quotient per element).
void DivideRangePortable(double* p, double d, SolverIndex count);

/// GaussEliminationSolver's elimination steps s0 to s1-1, applied row by row
/// to rows r0 to r1-1 (s1 <= r0). Pivot rows s0..s1-1 of a and b are final;
/// each row r to update has had steps 0..s0-1. For each step s, in ascending
/// order: when a(r, s) != 0, f = a(r, s) / a(s, s), then
/// a(r, j) -= f*a(s, j) for j >= s and b(r, l) -= f*b(s, l). Each element
/// receives its steps in the order GaussEliminationSolver gives them.
void ApplyGaussStepsPortable(double* a, SolverIndex n, double* b, SolverIndex m, SolverIndex s0,
                             SolverIndex s1, SolverIndex r0, SolverIndex r1);

/// GaussEliminationSolver's back substitution on the triangle of a: for i
/// from n-1 down, b(i, l) := (b(i, l) - sum) * (1.0 / a(i, i)), the sum
/// starting at +0 and adding a(i, j)*b(j, l) for j = i+1 upward.
void GaussBackSubstitutePortable(const double* a, SolverIndex n, double* b, SolverIndex m);

/// The largest magnitude among some entries (NaNs never count) and the
/// first row holding it; row -1 and magnitude 0 when no entry exceeds 0.
struct RowMaximum {
    double magnitude;
    SolverIndex row;
};

/// LinrGaus's elimination below the pivot row k (already divided by its
/// pivot, b(k) too): for each row i > k, f = a(i, k), a(i, j) -= f*a(k, j)
/// for j > k and b(i) -= f*b(k). Returns the maximum over the updated
/// entries a(i, j), i, j > k, the first row in ascending order among equal
/// row maxima.
RowMaximum LinrGausEliminatePortable(double* a, SolverIndex n, double* b, SolverIndex k);

#if KORVEL_HAVE_AVX2_KERNELS
void SubtractScaledAvx2(double* r, const double* p, double f, SolverIndex count);
void DivideRangeAvx2(double* p, double d, SolverIndex count);
void ApplyGaussStepsAvx2(double* a, SolverIndex n, double* b, SolverIndex m, SolverIndex s0,
                         SolverIndex s1, SolverIndex r0, SolverIndex r1);
void GaussBackSubstituteAvx2(const double* a, SolverIndex n, double* b, SolverIndex m);
RowMaximum LinrGausEliminateAvx2(double* a, SolverIndex n, double* b, SolverIndex k);
#endif

/// The step kernels a solver instantiation runs, all on the portable paths.
struct PortableSolverSteps {
    static void ApplyGaussSteps(double* a, SolverIndex n, double* b, SolverIndex m, SolverIndex s0,
                                SolverIndex s1, SolverIndex r0, SolverIndex r1) {
        ApplyGaussStepsPortable(a, n, b, m, s0, s1, r0, r1);
    }
    static void DivideRange(double* p, double d, SolverIndex count) {
        DivideRangePortable(p, d, count);
    }
    static void GaussBackSubstitute(const double* a, SolverIndex n, double* b, SolverIndex m) {
        GaussBackSubstitutePortable(a, n, b, m);
    }
    static RowMaximum LinrGausEliminate(double* a, SolverIndex n, double* b, SolverIndex k) {
        return LinrGausEliminatePortable(a, n, b, k);
    }
};

#if KORVEL_HAVE_AVX2_KERNELS
/// The step kernels on the AVX2 paths: only where CpuHasAvx2().
struct Avx2SolverSteps {
    static void ApplyGaussSteps(double* a, SolverIndex n, double* b, SolverIndex m, SolverIndex s0,
                                SolverIndex s1, SolverIndex r0, SolverIndex r1) {
        ApplyGaussStepsAvx2(a, n, b, m, s0, s1, r0, r1);
    }
    static void DivideRange(double* p, double d, SolverIndex count) {
        DivideRangeAvx2(p, d, count);
    }
    static void GaussBackSubstitute(const double* a, SolverIndex n, double* b, SolverIndex m) {
        // Fewer than four right-hand sides fill no vector: the sums are formed
        // one right-hand side at a time, as on the portable path.
        if (m >= 4) {
            GaussBackSubstituteAvx2(a, n, b, m);
        } else {
            GaussBackSubstitutePortable(a, n, b, m);
        }
    }
    static RowMaximum LinrGausEliminate(double* a, SolverIndex n, double* b, SolverIndex k) {
        return LinrGausEliminateAvx2(a, n, b, k);
    }
};
#endif

} // namespace korvel::detail
