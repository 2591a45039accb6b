#include <korvel/containers.h>
#include <korvel/solvers.h>

#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// Element offsets are formed in this type: n*n exceeds int well within the
// orders an int admits.
using Index = std::ptrdiff_t;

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

// r[j] := r[j] - f*p[j] for j below count: the product is rounded, then
// subtracted.
void SubtractScaled(double* r, const double* p, double f, Index count) {
    for (Index j = 0; j < count; ++j) {
        r[j] = r[j] - f * p[j];
    }
}

// Right-hand sides whose back-substitution sums are formed together, so that
// the row of a is walked once per group and b is read along its rows. Each
// sum still starts at +0 and adds its terms for j = i+1 upward, so grouping
// changes no result bit.
constexpr Index kSumGroup = 8;

} // namespace

int GaussEliminationSolver(int n, double* a, int m, double* b) {
    if (n <= 0 || m <= 0) {
        return 1;
    }
    const Index N = n;
    const Index M = m;

    for (Index i = 0; i + 1 < N; ++i) {
        double* ai = a + i * N;
        double* bi = b + i * M;
        double u = ai[i];
        if (std::fabs(u) <= 1e-5) {
            // The first usable row below, not the largest.
            Index k = i + 1;
            while (k < N && !(std::fabs(a[k * N + i]) > 1e-5)) {
                ++k;
            }
            if (k == N) {
                return 0;
            }
            SwapRange(ai + i, a + k * N + i, N - i);
            SwapRange(bi, b + k * M, M);
            u = ai[i];
        }
        // Any non-zero entry is eliminated: leaving a small one in place would
        // drop its row's dependence on x(i) from the solution.
        for (Index r = i + 1; r < N; ++r) {
            double* ar = a + r * N;
            if (ar[i] != 0.0) {
                const double f = ar[i] / u;
                SubtractScaled(ar + i, ai + i, f, N - i);
                SubtractScaled(b + r * M, bi, f, M);
            }
        }
    }

    if (std::fabs(a[(N - 1) * N + (N - 1)]) <= 1e-5) {
        return 0;
    }

    for (Index i = N - 1; i >= 0; --i) {
        const double* ai = a + i * N;
        double* bi = b + i * M;
        const double q = 1.0 / ai[i];
        for (Index l0 = 0; l0 < M; l0 += kSumGroup) {
            const Index count = M - l0 < kSumGroup ? M - l0 : kSumGroup;
            double sum[kSumGroup] = {};
            for (Index j = i + 1; j < N; ++j) {
                const double aij = ai[j];
                const double* bj = b + j * M + l0;
                for (Index l = 0; l < count; ++l) {
                    sum[l] = sum[l] + aij * bj[l];
                }
            }
            for (Index l = 0; l < count; ++l) {
                bi[l0 + l] = (bi[l0 + l] - sum[l]) * q;
            }
        }
    }
    return 1;
}

int LinrGaus(double* a, double* b, int n) {
    if (n < 1) {
        return 0;
    }
    const Index N = n;
    // Column of the pivot of each step; released on every return, an
    // exception included.
    std::vector<int> pivotColumn = korvel::detail::TranslateAllocFailure(
        [N] { return std::vector<int>(static_cast<std::size_t>(N)); });

    for (Index k = 0; k + 1 < N; ++k) {
        // Largest magnitude in rows and columns k..N-1, row by row; only a
        // strictly larger one replaces the current candidate.
        double d = std::fabs(a[k * N + k]);
        Index row = k;
        Index col = k;
        for (Index i = k; i < N; ++i) {
            const double* ai = a + i * N;
            for (Index j = k; j < N; ++j) {
                const double e = std::fabs(ai[j]);
                if (e > d) {
                    d = e;
                    row = i;
                    col = j;
                }
            }
        }
        pivotColumn[static_cast<std::size_t>(k)] = static_cast<int>(col);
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
        for (Index j = k + 1; j < N; ++j) {
            ak[j] = ak[j] / p;
        }
        b[k] = b[k] / p;
        for (Index i = k + 1; i < N; ++i) {
            double* ai = a + i * N;
            const double f = ai[k];
            SubtractScaled(ai + k + 1, ak + k + 1, f, N - k - 1);
            b[i] = b[i] - f * b[k];
        }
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
    pivotColumn[static_cast<std::size_t>(N - 1)] = static_cast<int>(N - 1);
    for (Index k = N - 1; k >= 0; --k) {
        const Index c = pivotColumn[static_cast<std::size_t>(k)];
        if (c != k) {
            Swap(b[k], b[c]);
        }
    }
    return 1;
}
