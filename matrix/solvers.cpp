#include <korvel/containers.h>
#include <korvel/solvers.h>

#include "frame/load_time_choice.h"
#include "matrix/solver_kernels.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// Element offsets are formed in this type: n*n exceeds int well within the
// orders an int admits.
using Index = std::ptrdiff_t;

using korvel::detail::RowMaximum;

// Exchanges the count doubles at p with those at q (disjoint ranges).
void SwapRange(double* p, double* q, Index count) {
    for (Index j = 0; j < count; ++j) {
        const double t = p[j];
        p[j] = q[j];
        q[j] = t;
    }
}

void Swap(double& p, double& q) {
    const double t = p;
    p = q;
    q = t;
}

// GaussEliminationSolver eliminates in bands of this many pivot rows: the
// band's own rows step by step over their full width, the rows below it all
// of the band's steps in one pass (Steps::ApplyGaussSteps). Every element still
// receives its steps in ascending order, so no result bit changes.
constexpr Index kBand = 8;

// The orders up to which LinrGaus keeps its pivot columns on the stack.
constexpr Index kStackPivots = 256;

// The first row below i whose entry in column i exceeds 1e-5 in magnitude,
// or n when there is none.
Index FirstUsableRow(const double* a, Index n, Index i) {
    Index k = i + 1;
    while (k < n && !(std::fabs(a[k * n + i]) > 1e-5)) {
        ++k;
    }
    return k;
}

// Rows c0..end-1 of a band become pivot rows; the rows from end on receive
// the band's steps afterwards. Returns false when a pivot has no usable row.
// Steps is the set of step kernels (korvel::detail::PortableSolverSteps or
// Avx2SolverSteps) the whole solver runs.
template <class Steps>
bool EliminateBand(double* a, Index n, double* b, Index m, Index c0, Index end) {
    // Rows from end on have had steps 0..applied-1.
    Index applied = c0;
    for (Index i = c0; i < end && i + 1 < n; ++i) {
        if (std::fabs(a[i * n + i]) <= 1e-5) {
            // The rows below the band catch up to step i before the search.
            Steps::ApplyGaussSteps(a, n, b, m, applied, i, end, n);
            applied = i;
            // The first usable row below, not the largest.
            const Index k = FirstUsableRow(a, n, i);
            if (k == n) {
                return false;
            }
            SwapRange(a + i * n + i, a + k * n + i, n - i);
            SwapRange(b + i * m, b + k * m, m);
        }
        // Any non-zero entry is eliminated: leaving a small one in place
        // would drop its row's dependence on x(i) from the solution.
        Steps::ApplyGaussSteps(a, n, b, m, i, i + 1, i + 1, end);
    }
    Steps::ApplyGaussSteps(a, n, b, m, applied, end, end, n);
    return true;
}

// GaussEliminationSolver for one right-hand side and the order N: the same
// operations in the same order, with every loop bound known so that the
// compiler lays them out straight.
template <Index N>
int GaussSingleFixed(double* a, double* b) {
#pragma GCC unroll 8
    for (Index i = 0; i + 1 < N; ++i) {
        double* ai = a + i * N;
        if (std::fabs(ai[i]) <= 1e-5) {
            const Index k = FirstUsableRow(a, N, i);
            if (k == N) {
                return 0;
            }
            SwapRange(ai + i, a + k * N + i, N - i);
            Swap(b[i], b[k]);
        }
        const double u = ai[i];
#pragma GCC unroll 8
        for (Index r = i + 1; r < N; ++r) {
            double* ar = a + r * N;
            if (ar[i] != 0.0) {
                const double f = ar[i] / u;
#pragma GCC unroll 8
                for (Index j = i; j < N; ++j) {
                    ar[j] = ar[j] - f * ai[j];
                }
                b[r] = b[r] - f * b[i];
            }
        }
    }
    if (std::fabs(a[(N - 1) * N + (N - 1)]) <= 1e-5) {
        return 0;
    }
#pragma GCC unroll 8
    for (Index i = N - 1; i >= 0; --i) {
        const double* ai = a + i * N;
        const double q = 1.0 / ai[i];
        double sum = 0.0;
#pragma GCC unroll 8
        for (Index j = i + 1; j < N; ++j) {
            sum = sum + ai[j] * b[j];
        }
        b[i] = (b[i] - sum) * q;
    }
    return 1;
}

// GaussSingleFixed for the orders it is instantiated for; -1 for others.
int GaussSingleSmall(Index n, double* a, double* b) {
    switch (n) {
    case 1:
        return GaussSingleFixed<1>(a, b);
    case 2:
        return GaussSingleFixed<2>(a, b);
    case 3:
        return GaussSingleFixed<3>(a, b);
    case 4:
        return GaussSingleFixed<4>(a, b);
    case 5:
        return GaussSingleFixed<5>(a, b);
    case 6:
        return GaussSingleFixed<6>(a, b);
    case 7:
        return GaussSingleFixed<7>(a, b);
    case 8:
        return GaussSingleFixed<8>(a, b);
    default:
        return -1;
    }
}

// The pivot of LinrGaus's step k from the maximum over its block that step
// k-1 found: a(k, k) stays unless an entry is strictly larger (a NaN there
// stays), else the first entry of that magnitude in row-by-row order.
void PivotFromMaximum(const double* a, Index n, Index k, const RowMaximum& block, double& d,
                      Index& row, Index& col) {
    d = std::fabs(a[k * n + k]);
    row = k;
    col = k;
    if (block.magnitude > d) {
        d = block.magnitude;
        row = block.row;
        const double* ar = a + row * n;
        col = k;
        while (!(std::fabs(ar[col]) == d)) {
            ++col;
        }
    }
}

// Largest magnitude in rows and columns k..n-1, row by row; only a strictly
// larger one replaces the current candidate.
void SearchPivot(const double* a, Index n, Index k, double& d, Index& row, Index& col) {
    d = std::fabs(a[k * n + k]);
    row = k;
    col = k;
    for (Index i = k; i < n; ++i) {
        const double* ai = a + i * n;
        for (Index j = k; j < n; ++j) {
            const double e = std::fabs(ai[j]);
            if (e > d) {
                d = e;
                row = i;
                col = j;
            }
        }
    }
}

// GaussEliminationSolver on the step kernels Steps.
template <class Steps>
int GaussEliminationSolverWith(int n, double* a, int m, double* b) {
    if (n <= 0 || m <= 0) {
        return 1;
    }
    const Index N = n;
    const Index M = m;
    if (M == 1) {
        const int small = GaussSingleSmall(N, a, b);
        if (small >= 0) {
            return small;
        }
    }

    for (Index c0 = 0; c0 < N; c0 += kBand) {
        const Index end = N - c0 < kBand ? N : c0 + kBand;
        if (!EliminateBand<Steps>(a, N, b, M, c0, end)) {
            return 0;
        }
    }

    if (std::fabs(a[(N - 1) * N + (N - 1)]) <= 1e-5) {
        return 0;
    }
    Steps::GaussBackSubstitute(a, N, b, M);
    return 1;
}

// LinrGaus on the step kernels Steps.
template <class Steps>
int LinrGausWith(double* a, double* b, int n) {
    if (n < 1) {
        return 0;
    }
    const Index N = n;
    // Column of the pivot of each step; released on every return, an
    // exception included.
    int stackColumns[kStackPivots];
    std::vector<int> heapColumns;
    int* pivotColumn = stackColumns;
    if (N > kStackPivots) {
        heapColumns = korvel::detail::TranslateAllocFailure(
            [N] { return std::vector<int>(static_cast<std::size_t>(N)); });
        pivotColumn = heapColumns.data();
    }

    RowMaximum block = {0.0, -1};
    for (Index k = 0; k + 1 < N; ++k) {
        double d = 0.0;
        Index row = k;
        Index col = k;
        if (k == 0) {
            SearchPivot(a, N, k, d, row, col);
        } else {
            PivotFromMaximum(a, N, k, block, d, row, col);
        }
        pivotColumn[k] = static_cast<int>(col);
        if (d + 1.0 == 1.0) {
            return 0;
        }
        if (col != k) {
            for (Index i = 0; i < N; ++i) {
                Swap(a[i * N + k], a[i * N + col]);
            }
        }
        double* ak = a + k * N;
        if (row != k) {
            SwapRange(ak + k, a + row * N + k, N - k);
            Swap(b[k], b[row]);
        }
        const double p = ak[k];
        Steps::DivideRange(ak + k + 1, p, N - k - 1);
        b[k] = b[k] / p;
        // Also finds the largest magnitude of the next step's block.
        block = Steps::LinrGausEliminate(a, N, b, k);
    }
    const double p = a[(N - 1) * N + (N - 1)];
    if (std::fabs(p) + 1.0 == 1.0) {
        return 0;
    }
    b[N - 1] = b[N - 1] / p;

    // The rows are already divided by their pivots.
    for (Index i = N - 2; i >= 0; --i) {
        const double* ai = a + i * N;
        double sum = 0.0;
        for (Index j = i + 1; j < N; ++j) {
            sum = sum + ai[j] * b[j];
        }
        b[i] = b[i] - sum;
    }

    // Undo the column exchanges, last first.
    pivotColumn[N - 1] = static_cast<int>(N - 1);
    for (Index k = N - 1; k >= 0; --k) {
        const Index c = pivotColumn[k];
        if (c != k) {
            Swap(b[k], b[c]);
        }
    }
    return 1;
}

} // namespace

// Each solver is one of its two instantiations in full, so that no step of
// an elimination asks which kernels to run.
#if KORVEL_CHOSEN_AT_LOAD
// Chosen when the library is loaded (see frame/load_time_choice.h).
KORVEL_RESOLVER korvel::detail::AnyFunction korvel_choose_gauss_elimination_solver() {
    using namespace korvel::detail;
    return Address(CpuHasAvx2WhileLoading() ? &GaussEliminationSolverWith<Avx2SolverSteps>
                                            : &GaussEliminationSolverWith<PortableSolverSteps>);
}
KORVEL_RESOLVER korvel::detail::AnyFunction korvel_choose_linr_gaus() {
    using namespace korvel::detail;
    return Address(CpuHasAvx2WhileLoading() ? &LinrGausWith<Avx2SolverSteps>
                                            : &LinrGausWith<PortableSolverSteps>);
}
// GaussEliminationSolver(int, double*, int, double*), LinrGaus(double*, double*, int)
KORVEL_EXPORT_CHOSEN_AT_LOAD("_Z22GaussEliminationSolveriPdiS_",
                             "korvel_choose_gauss_elimination_solver");
KORVEL_EXPORT_CHOSEN_AT_LOAD("_Z8LinrGausPdS_i", "korvel_choose_linr_gaus");
#else
// The processor's flag is asked once per call, never per step.
int GaussEliminationSolver(int n, double* a, int m, double* b) {
#if KORVEL_HAVE_AVX2_KERNELS
    if (korvel::detail::CpuHasAvx2()) {
        return GaussEliminationSolverWith<korvel::detail::Avx2SolverSteps>(n, a, m, b);
    }
#endif
    return GaussEliminationSolverWith<korvel::detail::PortableSolverSteps>(n, a, m, b);
}

int LinrGaus(double* a, double* b, int n) {
#if KORVEL_HAVE_AVX2_KERNELS
    if (korvel::detail::CpuHasAvx2()) {
        return LinrGausWith<korvel::detail::Avx2SolverSteps>(a, b, n);
    }
#endif
    return LinrGausWith<korvel::detail::PortableSolverSteps>(a, b, n);
}
#endif
