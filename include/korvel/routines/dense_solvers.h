// Numbered routines for linear systems of any size on row-pointer matrices
// (double**, one array per row, element (i, j) = a[i][j]) and four-column
// blocks (double (*)[4], rows of four doubles one after another: the layout
// of an XYZW array, element (i, c) = b[i][c]).
//
// The index conventions differ per routine and are part of the interface:
// GaussSolvePivot and GaussSolve4 take `last`, the index of the last row (a
// system of last + 1 equations, rows and columns 0..last); TridiagSolve4
// uses indices 1..n of its arrays and reads x[n + 1]; the least-squares,
// transpose and product routines take counts (rows 0..count - 1). Sizes are
// trusted: the caller supplies arrays of the dimensions named. Every routine
// works in place on the arrays it is given, as stated, and keeps no state.
// Each routine's ordinal, the number hosts on Windows bind it by, is given
// with it; on Linux the routines are exported under their names.
#pragma once

#include <korvel/export.h>

/// Ordinal 5. Solves a x = b, a of order last + 1, by Gaussian elimination
/// with partial pivoting; x replaces b and the function returns 1.
///
/// For each column k < last the pivot is the first row i >= k with the
/// largest |a[i][k]| (a later row wins only when strictly larger); if that
/// maximum is below 1e-5 (strict) it returns 0. Rows are exchanged in columns
/// k..last only, with their b. Rows below are reduced by f = a[i][k] /
/// a[k][k] (a[i][j] -= f a[k][j], b[i] -= f b[k]); column k below the
/// diagonal is left as it was. The last pivot fails at |a[last][last]| <=
/// 1e-5 (inclusive, unlike the others). Back substitution then runs from the
/// last row up, b[i] = (b[i] - sum of a[i][j] b[j], j = i + 1..last in
/// increasing j) / a[i][i].
///
/// On return a holds the eliminated upper triangle (leftovers below it). On 0
/// a and b are partly eliminated and b holds no solution. Returns 0 without
/// touching either when last < 0.
KORVEL_ROUTINE int GaussSolvePivot(double** a, int last, double* b);

/// Ordinal 6. Solves a X = B for the four columns of the block b, a of order
/// last + 1, by Gaussian elimination without pivoting; X replaces B.
///
/// For k = 0..last - 1 and each row i > k: f = a[i][k] / a[k][k],
/// a[i][j] -= f a[k][j] for j > k, b[i][c] -= f b[k][c]. Then b[last][c] /=
/// a[last][last] and, from row last - 1 up, b[i][c] = (b[i][c] - sum of
/// a[i][j] b[j][c], j = i + 1..last in increasing j) / a[i][i].
///
/// Returns 1 when every pivot a[k][k] is non-zero and all 4 (last + 1)
/// solution values are finite. Returns 0 at the first pivot that is exactly
/// zero (+0 or -0), before dividing by it, and 0 when a solution value comes
/// out infinite or NaN (a pivot so small that the quotients overflow, or
/// non-finite input); b then holds, respectively, the partly eliminated
/// right-hand sides or the computed values with the non-finite ones among
/// them, and is no solution either way. No other pivot is tested: a small
/// non-zero pivot is used as it is. Returns 0 without touching a or b when
/// last < 0.
KORVEL_ROUTINE int GaussSolve4(double** a, int last, double (*b)[4]);

/// Ordinal 2. Tridiagonal sweep on one-based arrays: row i (1 <= i <= n)
/// reads sub[i] x[i - 1] + diag[i] x[i] + super[i] x[i + 1] = rhs[i], each x
/// and rhs a row of four values solved column by column.
///
/// Forward, for i = 2..n in order: if |diag[i - 1]| >= 1e-12 (inclusive),
/// f = sub[i] / diag[i - 1], diag[i] -= f super[i - 1] and rhs[i][c] -= f
/// rhs[i - 1][c]; otherwise row i is left as it is. Back, for i = n down to
/// 2: x[i][c] = (rhs[i][c] - super[i] x[i + 1][c]) / diag[i].
///
/// Row 1 is the first pivot row but is not solved: x[1] is never written (it
/// keeps what the caller stored) and x[n + 1] is read as a known value.
/// Index 0 of every array is never touched, nor sub[1]. diag and rhs are
/// changed in place at indices 2..n; sub and super are only read. Nothing
/// changes when n < 2. The arrays must provide indices up to n (up to n + 1
/// for x).
///
/// There is no failure report (the function returns nothing): a zero or tiny
/// diag[i] in the back substitution is divided by as it is, giving infinite
/// or NaN rows of x, and a pivot skipped in the forward sweep leaves its row
/// uneliminated. Callers that need to know check x for finite values.
KORVEL_ROUTINE void TridiagSolve4(const double* sub, double* diag, const double* super, int n,
                                  double (*rhs)[4], double (*x)[4]);

/// Ordinal 4. Least-squares solution X (n x k, written to x) of the m x n
/// system a X = B (b is m x k), by a QR decomposition of a with modified
/// Gram-Schmidt; returns 1.
///
/// Column by column, j = 0..n - 1: R[j][j] = the norm of column j (its
/// squares summed over rows in increasing order); each later column c gets
/// R[j][c] = the sum over r of (a[r][j] / R[j][j]) a[r][c], then a[r][c] -=
/// (a[r][j] / R[j][j]) R[j][c]; column j is divided by R[j][j]. Then Y =
/// (transpose of a) b by DenseMtxMul, and R X = Y is solved from the last row
/// up: an unknown is 0 when its |R[i][i]| <= 1e-5 (<= 1e-4 for the last row,
/// both inclusive), else (Y[i][c] - sum of R[i][j] x[j][c], j > i in
/// increasing j) / R[i][i].
///
/// A column whose R[j][j] is at or below that same threshold (1e-5, or 1e-4
/// for the last column) is linearly dependent on the columns before it, zero
/// or negligibly small: it is left out of the orthogonalisation (nothing is
/// divided by its R[j][j], the later columns are not projected against it,
/// R[j][c] = 0 for c > j, and its column of Q is set to 0), and its unknowns
/// are 0. The other unknowns are then the least-squares solution on the
/// remaining columns, finite unless the arithmetic overflows. The threshold is absolute,
/// as the back substitution's is: with entries of about 1e10 and more, the
/// rounding remainder of a dependent column can exceed it, and the column is
/// then divided by that remainder as any other.
///
/// On return a holds Q (orthonormal columns, zero columns for those left out):
/// the caller's a is overwritten. b is only read. Returns 0 and touches
/// nothing when m < n, when n < 1 or k < 0, or when scratch storage cannot be
/// had: the scratch matrices (n x n, n x m, n x k) are allocated before a is
/// touched, with new (std::nothrow), and released on every return; no
/// exception leaves the function.
KORVEL_ROUTINE int LeastSquaresQR(double** a, int m, int n, double** b, int k, double** x);

/// Ordinal 3. LeastSquaresQR(a, m, n, B, 4, X) on four-column blocks: b's m
/// rows are copied into scratch rows, the n solution rows are copied into x.
/// a is overwritten with Q as by LeastSquaresQR. When LeastSquaresQR fails (m
/// < n, n < 1, or no scratch storage) or the copies' storage cannot be had
/// (new (std::nothrow)), x is left untouched: the function reports nothing,
/// so a caller that needs to know pre-fills x with a value no solution takes.
KORVEL_ROUTINE void LeastSquaresQR4(double** a, int m, int n, const double (*b)[4], double (*x)[4]);

/// Ordinal 51. t[j][i] = a[i][j] for i < rows, j < cols (t has cols rows of
/// rows doubles); a and t must not overlap. Does nothing for a zero count.
KORVEL_ROUTINE void DenseMtxTranspose(double** a, int rows, int cols, double** t);

/// Ordinal 52. c[i][j] = the sum of a[i][t] b[t][j] over t < inner, added in
/// increasing t onto a cleared c[i][j], for i < rows, j < cols (a is rows x
/// inner, b inner x cols, c rows x cols); c must not overlap a or b. With
/// inner = 0 every c[i][j] is set to 0.
KORVEL_ROUTINE void DenseMtxMul(double** a, int rows, int inner, double** b, int cols, double** c);
