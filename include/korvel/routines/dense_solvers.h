// Numbered routines for linear systems of any size on row-pointer matrices
// (double**, one array per row) and four-column blocks (double (*)[4], the
// layout of an XYZW array).
#pragma once

#include <korvel/export.h>

/// Ordinal 5.
KORVEL_ROUTINE int GaussSolvePivot(double** a, int last, double* b);

/// Ordinal 6.
KORVEL_ROUTINE int GaussSolve4(double** a, int last, double (*b)[4]);

/// Ordinal 2.
KORVEL_ROUTINE void TridiagSolve4(const double* sub, double* diag, const double* super, int n,
                                  double (*rhs)[4], double (*x)[4]);

/// Ordinal 4.
KORVEL_ROUTINE int LeastSquaresQR(double** a, int m, int n, double** b, int k, double** x);

/// Ordinal 3.
KORVEL_ROUTINE void LeastSquaresQR4(double** a, int m, int n, const double (*b)[4], double (*x)[4]);

/// Ordinal 51.
KORVEL_ROUTINE void DenseMtxTranspose(double** a, int rows, int cols, double** t);

/// Ordinal 52.
KORVEL_ROUTINE void DenseMtxMul(double** a, int rows, int inner, double** b, int cols, double** c);
