// Dense linear equation solvers in double precision.
//
// Both functions solve a square system A*X = B in place on plain arrays that
// the caller owns. Matrices are stored row by row: element (r, c) of the
// n x n coefficient matrix a is a[r*n + c]. Both destroy a: on return it
// holds intermediate values of the elimination (a triangular factor, rows and
// columns in pivot order) and is of no further use. The result is 1 when a
// solution was written and 0 when the system is judged singular; after 0 the
// contents of a and b are partly eliminated and must not be used.
//
// The arrays are not validated: with a positive size, a null pointer or an
// array shorter than the size demands is the caller's fault. A size that
// leaves nothing to solve returns at once and reads and writes neither array.
// NaN coefficients are not detected; they give NaN solutions, possibly with
// the result 1.
#pragma once

#include <korvel/export.h>

/// Solves a*X = b for m right-hand sides: b is n x m, row by row (element
/// (r, l) at b[r*m + l]); each column is one right-hand side and, on 1, holds
/// its solution. Gaussian elimination without scaling. Pivot row i keeps its
/// own pivot unless |a(i,i)| <= 1e-5 (inclusive); it is then exchanged with
/// the first row below (not the largest) whose entry in column i exceeds 1e-5
/// in magnitude (strict), and with none the result is 0. Every row below with
/// a non-zero entry (!= 0.0) in column i is eliminated, however small the
/// entry. The last pivot must pass the same test: |a(n-1,n-1)| <= 1e-5 gives 0
/// before back substitution. The 1e-5 threshold is absolute; it does not
/// scale with the coefficients. n <= 0 or m <= 0: nothing to solve, returns 1
/// and touches neither array. Allocates nothing.
///
/// Accuracy: a pivot above 1e-5 is kept however small it is beside the rest
/// of its column, and the rounding errors of its row are then multiplied by
/// that ratio, even in a well-conditioned system: [[2e-5, 1e4], [1e4, 1]]·x =
/// (1e4 + 2e-5, 1e4 + 1), whose solution is (1, 1), comes back with x0 =
/// 0.99999997 (the rounding of 1e4 + 2e-5, divided by 2e-5). Use LinrGaus,
/// which pivots on the largest element, for systems whose coefficients
/// differ widely in magnitude.
KORVEL_API int GaussEliminationSolver(int n, double* a, int m, double* b);

/// Solves a*x = b for one right-hand side of n values; on 1, b holds x,
/// component i belonging to column i of a as passed. Complete pivoting: each
/// step pivots on the element of largest magnitude in the remaining block,
/// the first in row-by-row order among equals (strict comparison, starting
/// from a(k,k), so a NaN there stays the pivot). The system is singular (0) when that magnitude d,
/// or that of the last pivot, has d + 1.0 == 1.0 in double arithmetic (d <= 2^-53, about 1.1e-16;
/// absolute). n < 1: returns 0 and touches neither array. Keeps the pivot column of each step on
/// the stack for n <= 256 and allocates nothing; for larger n it allocates n ints for the call,
/// released on every return, and when that storage cannot be obtained raises CMemoryException
/// (thrown by pointer) before either array is read.
KORVEL_API int LinrGaus(double* a, double* b, int n);
