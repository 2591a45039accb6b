#include <korvel/routines/dense_solvers.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace {

using Index = std::ptrdiff_t;

// Two doubles side by side, for updating two elements of a row at once. Each
// lane is multiplied, added and subtracted exactly as a double alone (no
// fused multiply-add is ever formed), so every element gets the bits of the
// scalar expression. With GCC and Clang it is a vector of the baseline
// instruction set (SSE2 on x86-64); elsewhere a pair of doubles.
#if defined(__GNUC__)
typedef double Pair __attribute__((vector_size(16)));
inline Pair Splat(double x) {
    return Pair{x, x};
}
#else
struct Pair {
    double lane[2];
};
inline Pair Splat(double x) {
    return Pair{{x, x}};
}
inline Pair operator*(Pair a, Pair b) {
    return Pair{{a.lane[0] * b.lane[0], a.lane[1] * b.lane[1]}};
}
inline Pair operator+(Pair a, Pair b) {
    return Pair{{a.lane[0] + b.lane[0], a.lane[1] + b.lane[1]}};
}
inline Pair operator-(Pair a, Pair b) {
    return Pair{{a.lane[0] - b.lane[0], a.lane[1] - b.lane[1]}};
}
#endif

inline Pair Load(const double* p) {
    Pair v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void Store(double* p, const Pair& v) {
    std::memcpy(p, &v, sizeof v);
}

// y[j] = y[j] - f x[j] for j = from..to - 1; y and x are different rows.
void SubtractMultiple(double* y, const double* x, double f, Index from, Index to) {
    const Pair ff = Splat(f);
    Index j = from;
    for (; j + 2 <= to; j += 2) {
        Store(y + j, Load(y + j) - ff * Load(x + j));
    }
    for (; j < to; ++j) {
        y[j] -= f * x[j];
    }
}

// y[j] = y[j] + f x[j] for j = from..to - 1; y and x are different rows.
void AddMultiple(double* y, const double* x, double f, Index from, Index to) {
    const Pair ff = Splat(f);
    Index j = from;
    for (; j + 2 <= to; j += 2) {
        Store(y + j, Load(y + j) + ff * Load(x + j));
    }
    for (; j < to; ++j) {
        y[j] += f * x[j];
    }
}

// y[j] = (y[j] + f0 x0[j]) + f1 x1[j] for j = from..to - 1: AddMultiple of
// x0 and then of x1, with y loaded and stored once.
void AddTwoMultiples(double* y, const double* x0, double f0, const double* x1, double f1,
                     Index from, Index to) {
    const Pair ff0 = Splat(f0), ff1 = Splat(f1);
    Index j = from;
    for (; j + 2 <= to; j += 2) {
        Store(y + j, (Load(y + j) + ff0 * Load(x0 + j)) + ff1 * Load(x1 + j));
    }
    for (; j < to; ++j) {
        y[j] = (y[j] + f0 * x0[j]) + f1 * x1[j];
    }
}

void Swap(double& p, double& q) {
    const double t = p;
    p = q;
    q = t;
}

// A row-pointer matrix of rows x cols doubles in one block, owned by the
// object and released with it, so that every return of a solver releases
// its scratch. Storage comes from new (std::nothrow): a failed allocation
// leaves the matrix empty (ok() false) and throws nothing.
class ScratchMatrix {
public:
    ScratchMatrix(int rows, int cols) {
        const std::size_t r = static_cast<std::size_t>(rows), c = static_cast<std::size_t>(cols);
        // Counts the allocator could not serve count as a failed allocation,
        // never as an exception for a too-long array.
        constexpr std::size_t kMaxDoubles = PTRDIFF_MAX / sizeof(double);
        if (rows < 0 || cols < 0 || (c != 0 && r > kMaxDoubles / c)) {
            return;
        }
        // At least one element each, so that an empty matrix is not mistaken
        // for a failed allocation.
        data_.reset(new (std::nothrow) double[r * c > 0 ? r * c : 1]);
        rows_.reset(new (std::nothrow) double*[r > 0 ? r : 1]);
        if (!data_ || !rows_) {
            data_.reset();
            rows_.reset();
            return;
        }
        for (std::size_t i = 0; i < r; ++i) {
            rows_[i] = data_.get() + i * c;
        }
    }

    bool ok() const { return rows_ != nullptr; }

    double** rows() const { return rows_.get(); }

private:
    std::unique_ptr<double[]> data_;
    std::unique_ptr<double*[]> rows_;
};

} // namespace

int GaussSolvePivot(double** a, int last, double* b) {
    if (last < 0) {
        return 0;
    }
    for (Index k = 0; k < last; ++k) {
        // The first row holding the largest magnitude: a later row replaces
        // the choice only when strictly larger.
        double best = 0.0;
        Index p = k;
        for (Index i = k; i <= last; ++i) {
            const double v = std::fabs(a[i][k]);
            if (v > best) {
                best = v;
                p = i;
            }
        }
        // Strict: a pivot of exactly 1e-5 is used.
        if (best < 1e-5) {
            return 0;
        }
        if (p != k) {
            // Columns left of k keep their leftovers in place.
            for (Index j = k; j <= last; ++j) {
                Swap(a[k][j], a[p][j]);
            }
            Swap(b[k], b[p]);
        }
        const double* pivotRow = a[k];
        for (Index i = k + 1; i <= last; ++i) {
            double* row = a[i];
            const double f = row[k] / pivotRow[k];
            SubtractMultiple(row, pivotRow, f, k + 1, last + 1);
            b[i] -= f * b[k];
        }
    }
    // Inclusive for the last pivot: exactly 1e-5 fails here.
    if (std::fabs(a[last][last]) <= 1e-5) {
        return 0;
    }
    b[last] /= a[last][last];
    for (Index i = last - 1; i >= 0; --i) {
        const double* row = a[i];
        double s = 0.0;
        for (Index j = i + 1; j <= last; ++j) {
            s += row[j] * b[j];
        }
        b[i] = (b[i] - s) / row[i];
    }
    return 1;
}

int GaussSolve4(double** a, int last, double (*b)[4]) {
    if (last < 0) {
        return 0;
    }
    for (Index k = 0; k < last; ++k) {
        const double* pivotRow = a[k];
        // Only an exact zero is refused: dividing by it can give nothing but
        // infinities or NaN. Small pivots are used as they are.
        if (pivotRow[k] == 0.0) {
            return 0;
        }
        for (Index i = k + 1; i <= last; ++i) {
            double* row = a[i];
            const double f = row[k] / pivotRow[k];
            SubtractMultiple(row, pivotRow, f, k + 1, last + 1);
            SubtractMultiple(b[i], b[k], f, 0, 4);
        }
    }
    if (a[last][last] == 0.0) {
        return 0;
    }
    for (int c = 0; c < 4; ++c) {
        b[last][c] /= a[last][last];
    }
    for (Index i = last - 1; i >= 0; --i) {
        const double* row = a[i];
        for (int c = 0; c < 4; ++c) {
            double s = 0.0;
            for (Index j = i + 1; j <= last; ++j) {
                s += row[j] * b[j][c];
            }
            b[i][c] = (b[i][c] - s) / row[i];
        }
    }
    // A tiny non-zero pivot can still overflow a quotient, and non-finite
    // input gives non-finite values: neither is a solution.
    for (Index i = 0; i <= last; ++i) {
        for (int c = 0; c < 4; ++c) {
            if (!std::isfinite(b[i][c])) {
                return 0;
            }
        }
    }
    return 1;
}

void TridiagSolve4(const double* sub, double* diag, const double* super, int n, double (*rhs)[4],
                   double (*x)[4]) {
    for (Index i = 2; i <= n; ++i) {
        // Inclusive: a pivot of exactly 1e-12 is used; a smaller one leaves
        // row i as it is.
        if (std::fabs(diag[i - 1]) >= 1e-12) {
            const double f = sub[i] / diag[i - 1];
            diag[i] -= f * super[i - 1];
            for (int c = 0; c < 4; ++c) {
                rhs[i][c] -= f * rhs[i - 1][c];
            }
        }
    }
    for (Index i = n; i >= 2; --i) {
        for (int c = 0; c < 4; ++c) {
            x[i][c] = (rhs[i][c] - super[i] * x[i + 1][c]) / diag[i];
        }
    }
}

int LeastSquaresQR(double** a, int m, int n, double** b, int k, double** x) {
    if (m < n || n < 1 || k < 0) {
        return 0;
    }
    // All scratch first, so that a failed allocation returns before a is
    // touched; each is tried only once the one before it is had.
    const ScratchMatrix rScratch(n, n);
    if (!rScratch.ok()) {
        return 0;
    }
    const ScratchMatrix tScratch(n, m);
    if (!tScratch.ok()) {
        return 0;
    }
    const ScratchMatrix yScratch(n, k);
    if (!yScratch.ok()) {
        return 0;
    }
    double** R = rScratch.rows();
    double** T = tScratch.rows();
    double** Y = yScratch.rows();

    for (Index j = 0; j < n; ++j) {
        double sq = 0.0;
        for (Index r = 0; r < m; ++r) {
            sq += a[r][j] * a[r][j];
        }
        const double norm = std::sqrt(sq);
        R[j][j] = norm;
        // A column whose remaining norm is at or below the threshold at which
        // the back substitution below gives its unknown 0 (1e-5, or 1e-4 for
        // the last row) is left out: its remainder is rounding noise of a
        // dependent column, or an exact zero, and dividing by it would make
        // the later columns noise or NaN. Projecting the later columns
        // against a direction whose unknown is then dropped would also leave
        // that share of b unexplained, so the same threshold is used here,
        // not a smaller one; R[j][j] keeps its value, which the back
        // substitution's own test turns into a zero unknown.
        if (norm <= (j == n - 1 ? 1e-4 : 1e-5)) {
            for (Index c = j + 1; c < n; ++c) {
                R[j][c] = 0.0;
            }
            for (Index r = 0; r < m; ++r) {
                a[r][j] = 0.0;
            }
            continue;
        }
        // Column j becomes column j of Q now: the same quotients
        // a[r][j] / R[j][j] the projections below use, and column j changes no
        // more once its step is done.
        for (Index r = 0; r < m; ++r) {
            a[r][j] = a[r][j] / norm;
        }
        // Row by row over all later columns at once: each R[j][c] still sums
        // its products over r in increasing order.
        double* rRow = R[j];
        for (Index c = j + 1; c < n; ++c) {
            rRow[c] = 0.0;
        }
        const Index pairEnd = m - m % 2;
        for (Index r = 0; r < pairEnd; r += 2) {
            const double* row0 = a[r];
            const double* row1 = a[r + 1];
            AddTwoMultiples(rRow, row0, row0[j], row1, row1[j], j + 1, n);
        }
        if (pairEnd < m) {
            const double* row = a[pairEnd];
            AddMultiple(rRow, row, row[j], j + 1, n);
        }
        for (Index r = 0; r < m; ++r) {
            double* row = a[r];
            SubtractMultiple(row, rRow, row[j], j + 1, n);
        }
    }

    DenseMtxTranspose(a, m, n, T);
    DenseMtxMul(T, n, m, b, k, Y);

    for (Index c = 0; c < k; ++c) {
        const Index lastRow = n - 1;
        // Inclusive, 1e-4 on the last row and 1e-5 on the others.
        x[lastRow][c] =
            std::fabs(R[lastRow][lastRow]) <= 1e-4 ? 0.0 : Y[lastRow][c] / R[lastRow][lastRow];
        for (Index i = lastRow - 1; i >= 0; --i) {
            double s = 0.0;
            for (Index j = i + 1; j < n; ++j) {
                s += R[i][j] * x[j][c];
            }
            x[i][c] = std::fabs(R[i][i]) <= 1e-5 ? 0.0 : (Y[i][c] - s) / R[i][i];
        }
    }
    return 1;
}

void LeastSquaresQR4(double** a, int m, int n, const double (*b)[4], double (*x)[4]) {
    // On any failure x is left untouched, as LeastSquaresQR leaves its own
    // output: nothing half-written, and a caller's pre-filled x shows that
    // no solution came. m < n fails before anything is allocated.
    if (m < n || n < 1) {
        return;
    }
    const ScratchMatrix bCopy(m, 4), solution(n, 4);
    if (!bCopy.ok() || !solution.ok()) {
        return;
    }
    for (Index r = 0; r < m; ++r) {
        for (int c = 0; c < 4; ++c) {
            bCopy.rows()[r][c] = b[r][c];
        }
    }
    if (LeastSquaresQR(a, m, n, bCopy.rows(), 4, solution.rows()) != 1) {
        return;
    }
    for (Index r = 0; r < n; ++r) {
        for (int c = 0; c < 4; ++c) {
            x[r][c] = solution.rows()[r][c];
        }
    }
}

void DenseMtxTranspose(double** a, int rows, int cols, double** t) {
    for (Index i = 0; i < rows; ++i) {
        for (Index j = 0; j < cols; ++j) {
            t[j][i] = a[i][j];
        }
    }
}

void DenseMtxMul(double** a, int rows, int inner, double** b, int cols, double** c) {
    for (Index i = 0; i < rows; ++i) {
        const double* aRow = a[i];
        for (Index j = 0; j < cols; ++j) {
            double s = 0.0;
            for (Index t = 0; t < inner; ++t) {
                s += aRow[t] * b[t][j];
            }
            c[i][j] = s;
        }
    }
}
