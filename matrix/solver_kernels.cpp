// Internal kernels; see solver_kernels.h.
#include "matrix/solver_kernels.h"

#include <cmath>

#if KORVEL_HAVE_AVX2_KERNELS
#include <immintrin.h>
#endif

namespace korvel::detail {

namespace {

// Right-hand sides whose back-substitution sums are formed together, so that
// the row of a is walked once per group and b is read along its rows.
constexpr SolverIndex kSumGroup = 8;

} // namespace

// ---------------------------------------------------------------------------
// Portable paths

void SubtractScaledPortable(double* r, const double* p, double f, SolverIndex count) {
    // Elements are independent of each other, so the vector path may take them in blocks with the
    // same result. A count of 0 or less leaves r untouched.
    for (SolverIndex j = 0; j < count; ++j) {
        r[j] = r[j] - f * p[j];
    }
}

// Divides each element by d instead of multiplying by 1/d, because the reciprocal is rounded
// first: 49 / 49 is exactly 1, while 49 * (1.0 / 49) is slightly less. d is passed by value, so it
// stays fixed even if it was read from an element of p that the loop overwrites.
void DivideRangePortable(double* p, double d, SolverIndex count) {
    for (SolverIndex j = 0; j < count; ++j) {
        p[j] = p[j] / d;
    }
}

// Eliminates columns s0..s1-1 from rows r0..r1-1 of the n-column matrix a and applies the same row
// operations to the m right-hand sides in b. The pivot rows s0..s1-1 must already be in final form
// with non-zero diagonals, and must lie outside r0..r1-1, since they are read throughout. With
// pivot row (4, 6) and row (2, 5), f is 0.5 and the row becomes (0, 2).
void ApplyGaussStepsPortable(double* a, SolverIndex n, double* b, SolverIndex m, SolverIndex s0,
                             SolverIndex s1, SolverIndex r0, SolverIndex r1) {
    for (SolverIndex r = r0; r < r1; ++r) {
        double* ar = a + r * n;
        // Steps must run in ascending order: step s changes the entries right of column s, and the
        // next step takes its test and its multiplier from them.
        for (SolverIndex s = s0; s < s1; ++s) {
            // A zero entry skips the step altogether. Subtracting a zero multiple is not the same
            // as doing nothing: 0 times an infinity is NaN, and the sign of a zero could change.
            if (ar[s] != 0.0) {
                const double* as = a + s * n;
                // The multiplier must be formed before the subtraction, which starts at column s
                // and so overwrites ar[s]. That entry becomes ar[s] - f * as[s], which may be a
                // small rounding residue and not an exact 0.
                const double f = ar[s] / as[s];
                SubtractScaledPortable(ar + s, as + s, f, n - s);
                SubtractScaledPortable(b + r * m, b + s * m, f, m);
            }
        }
    }
}

namespace {

// GaussBackSubstitutePortable for one right-hand side: the sum stays in a
// register, so each step waits only for the previous addition.
void GaussBackSubstituteSingle(const double* a, SolverIndex n, double* b) {
    // Runs from the last row up, so that b[j] for j > i already holds solved values. For rows (2,
    // 1) and (0, 4) with b = (5, 4), b[1] becomes 4 * 0.25 = 1, then b[0] becomes (5 - 1) * 0.5 =
    // 2. The countdown ends at -1, so SolverIndex has to be signed.
    for (SolverIndex i = n - 1; i >= 0; --i) {
        const double* ai = a + i * n;
        const double q = 1.0 / ai[i];
        double sum = 0.0;
        for (SolverIndex j = i + 1; j < n; ++j) {
            sum = sum + ai[j] * b[j];
        }
        // Multiplies by the rounded reciprocal, as the grouped and AVX2 versions do. A direct
        // division could differ in the last bit.
        b[i] = (b[i] - sum) * q;
    }
}

// Row i of LinrGaus's elimination from column j on: ai[j..n-1] -= f*ak[..],
// each magnitude raising rowMax when strictly larger (a NaN never does).
// Returns the row's maximum.
double EliminateRowFrom(double* ai, const double* ak, double f, SolverIndex j, SolverIndex n,
                        double rowMax) {
    for (; j < n; ++j) {
        ai[j] = ai[j] - f * ak[j];
        const double e = std::fabs(ai[j]);
        if (e > rowMax) {
            rowMax = e;
        }
    }
    return rowMax;
}

} // namespace

// Solves the upper triangular system in place, b entering as the right-hand sides and leaving as
// the solutions. Only the diagonal of a and the entries above it are read, so residues left below
// by the elimination do no harm. The diagonal must be non-zero.
void GaussBackSubstitutePortable(const double* a, SolverIndex n, double* b, SolverIndex m) {
    if (m == 1) {
        GaussBackSubstituteSingle(a, n, b);
        return;
    }
    for (SolverIndex i = n - 1; i >= 0; --i) {
        const double* ai = a + i * n;
        double* bi = b + i * m;
        const double q = 1.0 / ai[i];
        for (SolverIndex l0 = 0; l0 < m; l0 += kSumGroup) {
            // The last group may be narrower: with m = 11 the groups hold 8 and 3 columns.
            const SolverIndex count = m - l0 < kSumGroup ? m - l0 : kSumGroup;
            double sum[kSumGroup] = {};
            // Only rows below i are read here, and these are already solved, so writing one group
            // of row i cannot disturb the sums of the next group.
            for (SolverIndex j = i + 1; j < n; ++j) {
                const double aij = ai[j];
                const double* bj = b + j * m + l0;
                for (SolverIndex l = 0; l < count; ++l) {
                    sum[l] = sum[l] + aij * bj[l];
                }
            }
            for (SolverIndex l = 0; l < count; ++l) {
                bi[l0 + l] = (bi[l0 + l] - sum[l]) * q;
            }
        }
    }
}

// Subtracts a multiple of row k from each later row and finds, in the same pass, the row with the
// largest remaining magnitude. Ties keep the lowest row because the comparison is strict. The
// result stays {0.0, -1} when no row follows k or when the updated entries are all zero or NaN, so
// a caller must check for -1 before using it as a row index.
RowMaximum LinrGausEliminatePortable(double* a, SolverIndex n, double* b, SolverIndex k) {
    const double* ak = a + k * n;
    RowMaximum best = {0.0, -1};
    for (SolverIndex i = k + 1; i < n; ++i) {
        double* ai = a + i * n;
        // The raw entry serves as multiplier with no division, so column k cancels only if row k
        // has already been scaled to a pivot of 1. Column k itself is not written: ai[k] keeps its
        // old value.
        const double f = ai[k];
        const double rowMax = EliminateRowFrom(ai, ak, f, k + 1, n, 0.0);
        b[i] = b[i] - f * b[k];
        if (rowMax > best.magnitude) {
            best = {rowMax, i};
        }
    }
    return best;
}

// ---------------------------------------------------------------------------
// AVX2 paths

#if KORVEL_HAVE_AVX2_KERNELS

#define KORVEL_AVX2 __attribute__((target("avx2")))

namespace {

// Steps applied per pass over the rows; rows are taken four at a time (one
// per lane) and up to kGroupTiles such tiles at once, so that the divisions
// of different rows overlap.
constexpr SolverIndex kStepChunk = 8;
// Also sizes the stack arrays of the group functions, so no more tiles than this may be passed at
// once. Eight tiles of four rows make 32 rows per group.
constexpr SolverIndex kGroupTiles = 8;

// Multiplies and subtracts as two separately rounded operations, like the scalar code. A fused
// multiply-add would round once and could change the last bit.
KORVEL_AVX2 inline __m256d SubtractProduct(__m256d r, __m256d f, __m256d p) {
    return _mm256_sub_pd(r, _mm256_mul_pd(f, p));
}

// Lanes of mask set: r - f*p; other lanes: r unchanged.
KORVEL_AVX2 inline __m256d SubtractProductWhere(__m256d mask, __m256d r, __m256d f, __m256d p) {
    // The blend looks at the sign bit of each mask lane, which the all-ones or all-zeros result of
    // a comparison sets correctly. The product is computed in all lanes, and an unselected lane
    // discards it, even if it is NaN.
    return _mm256_blendv_pd(r, SubtractProduct(r, f, p), mask);
}

// Element j of rows row, row+n, row+2n, row+3n.
KORVEL_AVX2 inline __m256d LoadColumn(const double* row, SolverIndex n, SolverIndex j) {
    // The arguments run from the highest lane to the lowest, so row l ends up in lane l, matching
    // StoreColumn and the mask bits.
    return _mm256_set_pd(row[3 * n + j], row[2 * n + j], row[n + j], row[j]);
}

KORVEL_AVX2 inline void StoreColumn(double* row, SolverIndex n, SolverIndex j, __m256d v) {
    alignas(32) double lanes[4];
    _mm256_store_pd(lanes, v);
    for (SolverIndex l = 0; l < 4; ++l) {
        row[l * n + j] = lanes[l];
    }
}

// Row r of a, steps s0..s1-1, as ApplyGaussStepsPortable.
KORVEL_AVX2 void GaussRowAvx2(double* a, SolverIndex n, double* b, SolverIndex m, SolverIndex s0,
                              SolverIndex s1, SolverIndex r) {
    double* ar = a + r * n;
    for (SolverIndex s = s0; s < s1; ++s) {
        if (ar[s] != 0.0) {
            const double* as = a + s * n;
            const double f = ar[s] / as[s];
            SubtractScaledAvx2(ar + s, as + s, f, n - s);
            SubtractScaledAvx2(b + r * m, b + s * m, f, m);
        }
    }
}

// Four rows from row, columns j0..n-1, steps s0..s0+steps-1 with every
// multiplier applied: f[c][l] is row l's multiplier of step s0+c.
KORVEL_AVX2 void GaussTileColumns(const double* a, SolverIndex n, double* row, SolverIndex s0,
                                  SolverIndex steps, const double (*f)[4], SolverIndex j0) {
    // Each block of columns stays in registers through all the steps, so it is loaded and stored
    // once instead of once per step. Eight row registers, two for the pivot row and one for the
    // multiplier fit in the sixteen that AVX2 offers.
    SolverIndex j = j0;
    for (; j + 8 <= n; j += 8) {
        __m256d r0a = _mm256_loadu_pd(row + j);
        __m256d r0b = _mm256_loadu_pd(row + j + 4);
        __m256d r1a = _mm256_loadu_pd(row + n + j);
        __m256d r1b = _mm256_loadu_pd(row + n + j + 4);
        __m256d r2a = _mm256_loadu_pd(row + 2 * n + j);
        __m256d r2b = _mm256_loadu_pd(row + 2 * n + j + 4);
        __m256d r3a = _mm256_loadu_pd(row + 3 * n + j);
        __m256d r3b = _mm256_loadu_pd(row + 3 * n + j + 4);
        for (SolverIndex c = 0; c < steps; ++c) {
            const double* p = a + (s0 + c) * n + j;
            const __m256d pa = _mm256_loadu_pd(p);
            const __m256d pb = _mm256_loadu_pd(p + 4);
            __m256d fl = _mm256_broadcast_sd(&f[c][0]);
            r0a = SubtractProduct(r0a, fl, pa);
            r0b = SubtractProduct(r0b, fl, pb);
            fl = _mm256_broadcast_sd(&f[c][1]);
            r1a = SubtractProduct(r1a, fl, pa);
            r1b = SubtractProduct(r1b, fl, pb);
            fl = _mm256_broadcast_sd(&f[c][2]);
            r2a = SubtractProduct(r2a, fl, pa);
            r2b = SubtractProduct(r2b, fl, pb);
            fl = _mm256_broadcast_sd(&f[c][3]);
            r3a = SubtractProduct(r3a, fl, pa);
            r3b = SubtractProduct(r3b, fl, pb);
        }
        _mm256_storeu_pd(row + j, r0a);
        _mm256_storeu_pd(row + j + 4, r0b);
        _mm256_storeu_pd(row + n + j, r1a);
        _mm256_storeu_pd(row + n + j + 4, r1b);
        _mm256_storeu_pd(row + 2 * n + j, r2a);
        _mm256_storeu_pd(row + 2 * n + j + 4, r2b);
        _mm256_storeu_pd(row + 3 * n + j, r3a);
        _mm256_storeu_pd(row + 3 * n + j + 4, r3b);
    }
    // Columns left over from the wide loop: 15 columns are handled as one block of 8, one of 4 and
    // 3 single elements.
    for (; j + 4 <= n; j += 4) {
        __m256d r0 = _mm256_loadu_pd(row + j);
        __m256d r1 = _mm256_loadu_pd(row + n + j);
        __m256d r2 = _mm256_loadu_pd(row + 2 * n + j);
        __m256d r3 = _mm256_loadu_pd(row + 3 * n + j);
        for (SolverIndex c = 0; c < steps; ++c) {
            const __m256d p = _mm256_loadu_pd(a + (s0 + c) * n + j);
            r0 = SubtractProduct(r0, _mm256_broadcast_sd(&f[c][0]), p);
            r1 = SubtractProduct(r1, _mm256_broadcast_sd(&f[c][1]), p);
            r2 = SubtractProduct(r2, _mm256_broadcast_sd(&f[c][2]), p);
            r3 = SubtractProduct(r3, _mm256_broadcast_sd(&f[c][3]), p);
        }
        _mm256_storeu_pd(row + j, r0);
        _mm256_storeu_pd(row + n + j, r1);
        _mm256_storeu_pd(row + 2 * n + j, r2);
        _mm256_storeu_pd(row + 3 * n + j, r3);
    }
    for (; j < n; ++j) {
        for (SolverIndex l = 0; l < 4; ++l) {
            double v = row[l * n + j];
            for (SolverIndex c = 0; c < steps; ++c) {
                v = v - f[c][l] * a[(s0 + c) * n + j];
            }
            row[l * n + j] = v;
        }
    }
}

// Multipliers (f[c][l]: row l, step s0+c) and row masks (a(r, s) != 0) of
// one tile of four rows.
struct TileSteps {
    // The aligned load and store of f[c] need 32-byte alignment; each row of four doubles is
    // exactly 32 bytes, so aligning the first aligns the rest.
    alignas(32) double f[kStepChunk][4];
    __m256d mask[kStepChunk];
};

// Columns s0..s0+steps-1 of tiles rows from g, four rows per tile, one row
// per lane: the multipliers of each step and the entries of the steps'
// own columns, in the order ApplyGaussStepsPortable forms them. The tiles
// are independent, so their divisions overlap.
KORVEL_AVX2 void GaussGroupPanel(double* a, SolverIndex n, SolverIndex s0, SolverIndex steps,
                                 SolverIndex g, SolverIndex tiles, TileSteps* out) {
    // x[t][c] holds column s0 + c of tile t, one row per lane. The panel is worked on here and
    // written back to a only at the end.
    __m256d x[kGroupTiles][kStepChunk];
    for (SolverIndex t = 0; t < tiles; ++t) {
        const double* row = a + (g + 4 * t) * n + s0;
        for (SolverIndex c = 0; c < steps; ++c) {
            x[t][c] = LoadColumn(row, n, c);
        }
    }
    const __m256d zero = _mm256_setzero_pd();
    for (SolverIndex c = 0; c < steps; ++c) {
        const double* ps = a + (s0 + c) * n + s0;
        // The pivot rows are read straight from a and are not part of x, so they must already be
        // fully eliminated among themselves.
        const __m256d u = _mm256_set1_pd(ps[c]);
        for (SolverIndex t = 0; t < tiles; ++t) {
            const __m256d xv = x[t][c];
            // Unordered: a NaN entry is eliminated too.
            const __m256d mask = _mm256_cmp_pd(xv, zero, _CMP_NEQ_UQ);
            // The division runs in all four lanes, including those whose entry is 0. Such a lane
            // may get a meaningless quotient, such as NaN from 0 / 0, so f may be used only
            // together with its mask.
            const __m256d f = _mm256_div_pd(xv, u);
            _mm256_store_pd(out[t].f[c], f);
            out[t].mask[c] = mask;
            // The step's own column is computed and not simply set to zero, to match the scalar
            // path bit for bit: an entry 1 over a pivot 49 leaves a tiny residue.
            x[t][c] = SubtractProductWhere(mask, xv, f, u);
            // The later panel columns must be brought up to date now, because the next step reads
            // its mask and multiplier from them.
            for (SolverIndex c2 = c + 1; c2 < steps; ++c2) {
                x[t][c2] = SubtractProductWhere(mask, x[t][c2], f, _mm256_set1_pd(ps[c2]));
            }
        }
    }
    for (SolverIndex t = 0; t < tiles; ++t) {
        double* row = a + (g + 4 * t) * n + s0;
        for (SolverIndex c = 0; c < steps; ++c) {
            StoreColumn(row, n, c, x[t][c]);
        }
    }
}

// r[j] := r[j] - f[t]*p[t][j] for t = 0..count-1 in turn, j below width;
// each element stays in a register across the steps.
KORVEL_AVX2 void SubtractScaledRows(double* r, const double* const* p, const double* f,
                                    SolverIndex count, SolverIndex width) {
    SolverIndex j = 0;
    for (; j + 4 <= width; j += 4) {
        __m256d v = _mm256_loadu_pd(r + j);
        for (SolverIndex t = 0; t < count; ++t) {
            v = SubtractProduct(v, _mm256_set1_pd(f[t]), _mm256_loadu_pd(p[t] + j));
        }
        _mm256_storeu_pd(r + j, v);
    }
    for (; j < width; ++j) {
        double v = r[j];
        for (SolverIndex t = 0; t < count; ++t) {
            v = v - f[t] * p[t][j];
        }
        r[j] = v;
    }
}

// The right-hand sides of one tile of four rows from r.
KORVEL_AVX2 void GaussTileRightHandSides(double* b, SolverIndex m, SolverIndex s0,
                                         SolverIndex steps, SolverIndex r, const TileSteps& ts) {
    // With a single right-hand side, the four rows of b are adjacent doubles, so one register
    // holds one row per lane and the panel's masks apply directly.
    if (m == 1) {
        __m256d v = _mm256_loadu_pd(b + r);
        for (SolverIndex c = 0; c < steps; ++c) {
            v = SubtractProductWhere(ts.mask[c], v, _mm256_load_pd(ts.f[c]),
                                     _mm256_set1_pd(b[s0 + c]));
        }
        _mm256_storeu_pd(b + r, v);
        return;
    }
    for (SolverIndex l = 0; l < 4; ++l) {
        // The steps that eliminate this row, in ascending order.
        const double* pivots[kStepChunk];
        double factors[kStepChunk];
        SolverIndex count = 0;
        for (SolverIndex c = 0; c < steps; ++c) {
            // Bit l of the movemask is the sign of lane l, and so says whether row l takes part in
            // step s0 + c. If only steps 0 and 3 apply, the list holds two pivot rows and count is
            // 2.
            if (_mm256_movemask_pd(ts.mask[c]) & (1 << l)) {
                pivots[count] = b + (s0 + c) * m;
                factors[count] = ts.f[c][l];
                ++count;
            }
        }
        SubtractScaledRows(b + (r + l) * m, pivots, factors, count, m);
    }
}

// Steps s0..s0+steps-1 on tiles groups of four rows from g.
KORVEL_AVX2 void GaussGroupAvx2(double* a, SolverIndex n, double* b, SolverIndex m, SolverIndex s0,
                                SolverIndex steps, SolverIndex g, SolverIndex tiles) {
    TileSteps ts[kGroupTiles];
    // The panel has to come first: it fills ts with the multipliers and masks and finishes columns
    // s0..s1-1. The code below then updates only the columns from s1 on and the right-hand sides.
    GaussGroupPanel(a, n, s0, steps, g, tiles, ts);
    const SolverIndex s1 = s0 + steps;
    for (SolverIndex t = 0; t < tiles; ++t) {
        const SolverIndex r = g + 4 * t;
        const double(*f)[4] = ts[t].f;
        // Stays 0xF only if each of the four rows is eliminated at each step, which the unmasked
        // GaussTileColumns relies on. One zero entry, say in row 1, clears bit 1 and leaves 0xD;
        // the tile then goes row by row and skips that step for that row.
        int all = 0xF;
        for (SolverIndex c = 0; c < steps; ++c) {
            all &= _mm256_movemask_pd(ts[t].mask[c]);
        }
        if (all == 0xF) {
            GaussTileColumns(a, n, a + r * n, s0, steps, f, s1);
        } else {
            for (SolverIndex l = 0; l < 4; ++l) {
                double* row = a + (r + l) * n;
                for (SolverIndex c = 0; c < steps; ++c) {
                    if (_mm256_movemask_pd(ts[t].mask[c]) & (1 << l)) {
                        const double* ps = a + (s0 + c) * n;
                        SubtractScaledAvx2(row + s1, ps + s1, f[c][l], n - s1);
                    }
                }
            }
        }
        GaussTileRightHandSides(b, m, s0, steps, r, ts[t]);
    }
}

// Folds the upper half onto the lower, then the two remaining lanes: (1, 4, 3, 2) becomes (3, 4),
// then 4. Expects no NaN, since max is sensitive to operand order there.
KORVEL_AVX2 inline double HorizontalMax(__m256d v) {
    const __m128d h = _mm_max_pd(_mm256_castpd256_pd128(v), _mm256_extractf128_pd(v, 1));
    return _mm_cvtsd_f64(_mm_max_sd(h, _mm_unpackhi_pd(h, h)));
}

} // namespace

// Both loads of a pair precede the stores, and the narrower loops pick up the rest, so nothing
// beyond count is read or written.
KORVEL_AVX2 void SubtractScaledAvx2(double* r, const double* p, double f, SolverIndex count) {
    const __m256d vf = _mm256_set1_pd(f);
    SolverIndex j = 0;
    for (; j + 8 <= count; j += 8) {
        const __m256d ra = SubtractProduct(_mm256_loadu_pd(r + j), vf, _mm256_loadu_pd(p + j));
        const __m256d rb =
            SubtractProduct(_mm256_loadu_pd(r + j + 4), vf, _mm256_loadu_pd(p + j + 4));
        _mm256_storeu_pd(r + j, ra);
        _mm256_storeu_pd(r + j + 4, rb);
    }
    for (; j + 4 <= count; j += 4) {
        _mm256_storeu_pd(r + j,
                         SubtractProduct(_mm256_loadu_pd(r + j), vf, _mm256_loadu_pd(p + j)));
    }
    for (; j < count; ++j) {
        r[j] = r[j] - f * p[j];
    }
}

// Uses true division in the vector lanes too, so that each quotient is rounded once, as in the
// scalar tail.
KORVEL_AVX2 void DivideRangeAvx2(double* p, double d, SolverIndex count) {
    const __m256d vd = _mm256_set1_pd(d);
    SolverIndex j = 0;
    for (; j + 4 <= count; j += 4) {
        _mm256_storeu_pd(p + j, _mm256_div_pd(_mm256_loadu_pd(p + j), vd));
    }
    for (; j < count; ++j) {
        p[j] = p[j] / d;
    }
}

// Applies the steps in chunks, each to all rows before the next chunk begins. A row still meets
// its steps in ascending order, so the result matches the row-by-row portable order as long as the
// pivot rows are not among r0..r1-1. Twenty steps run as chunks of 8, 8 and 4.
KORVEL_AVX2 void ApplyGaussStepsAvx2(double* a, SolverIndex n, double* b, SolverIndex m,
                                     SolverIndex s0, SolverIndex s1, SolverIndex r0,
                                     SolverIndex r1) {
    for (SolverIndex c0 = s0; c0 < s1; c0 += kStepChunk) {
        const SolverIndex steps = s1 - c0 < kStepChunk ? s1 - c0 : kStepChunk;
        SolverIndex r = r0;
        // With 39 rows the first group takes 8 tiles (32 rows), the second 1 tile (4 rows), and
        // the last 3 rows go through GaussRowAvx2.
        while (r1 - r >= 4) {
            const SolverIndex fit = (r1 - r) / 4;
            const SolverIndex tiles = fit < kGroupTiles ? fit : kGroupTiles;
            GaussGroupAvx2(a, n, b, m, c0, steps, r, tiles);
            r += 4 * tiles;
        }
        for (; r < r1; ++r) {
            GaussRowAvx2(a, n, b, m, c0, c0 + steps, r);
        }
    }
}

// Processes the right-hand sides in blocks of 8, then 4, then singly, so m = 13 splits into 8, 4
// and 1. Each column sums from j = i + 1 upward, starting at 0.0, which keeps the portable path's
// order of additions and hence its rounding.
KORVEL_AVX2 void GaussBackSubstituteAvx2(const double* a, SolverIndex n, double* b, SolverIndex m) {
    for (SolverIndex i = n - 1; i >= 0; --i) {
        const double* ai = a + i * n;
        double* bi = b + i * m;
        const double q = 1.0 / ai[i];
        const __m256d vq = _mm256_set1_pd(q);
        SolverIndex l0 = 0;
        for (; l0 + 8 <= m; l0 += 8) {
            __m256d sa = _mm256_setzero_pd();
            __m256d sb = _mm256_setzero_pd();
            for (SolverIndex j = i + 1; j < n; ++j) {
                const __m256d aij = _mm256_set1_pd(ai[j]);
                const double* bj = b + j * m + l0;
                sa = _mm256_add_pd(sa, _mm256_mul_pd(aij, _mm256_loadu_pd(bj)));
                sb = _mm256_add_pd(sb, _mm256_mul_pd(aij, _mm256_loadu_pd(bj + 4)));
            }
            _mm256_storeu_pd(bi + l0,
                             _mm256_mul_pd(_mm256_sub_pd(_mm256_loadu_pd(bi + l0), sa), vq));
            _mm256_storeu_pd(bi + l0 + 4,
                             _mm256_mul_pd(_mm256_sub_pd(_mm256_loadu_pd(bi + l0 + 4), sb), vq));
        }
        for (; l0 + 4 <= m; l0 += 4) {
            __m256d s = _mm256_setzero_pd();
            for (SolverIndex j = i + 1; j < n; ++j) {
                s = _mm256_add_pd(
                    s, _mm256_mul_pd(_mm256_set1_pd(ai[j]), _mm256_loadu_pd(b + j * m + l0)));
            }
            _mm256_storeu_pd(bi + l0,
                             _mm256_mul_pd(_mm256_sub_pd(_mm256_loadu_pd(bi + l0), s), vq));
        }
        for (; l0 < m; ++l0) {
            double sum = 0.0;
            for (SolverIndex j = i + 1; j < n; ++j) {
                sum = sum + ai[j] * b[j * m + l0];
            }
            bi[l0] = (bi[l0] - sum) * q;
        }
    }
}

KORVEL_AVX2 RowMaximum LinrGausEliminateAvx2(double* a, SolverIndex n, double* b, SolverIndex k) {
    const double* ak = a + k * n;
    // Clearing the sign bit of each lane gives the absolute value, as std::fabs does in the scalar
    // tail.
    const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffffLL));
    RowMaximum best = {0.0, -1};
    for (SolverIndex i = k + 1; i < n; ++i) {
        double* ai = a + i * n;
        const double f = ai[k];
        const __m256d vf = _mm256_set1_pd(f);
        // The second operand of max is returned when the first is NaN, so
        // NaN entries never count.
        __m256d acc = _mm256_setzero_pd();
        SolverIndex j = k + 1;
        for (; j + 4 <= n; j += 4) {
            const __m256d v = SubtractProduct(_mm256_loadu_pd(ai + j), vf, _mm256_loadu_pd(ak + j));
            _mm256_storeu_pd(ai + j, v);
            acc = _mm256_max_pd(_mm256_and_pd(v, magnitude), acc);
        }
        // The scalar tail continues from column j with the vector maximum as its starting value,
        // so the result covers the whole row. If fewer than four columns remain after k, the tail
        // does all the work and starts from 0.
        const double rowMax = EliminateRowFrom(ai, ak, f, j, n, HorizontalMax(acc));
        b[i] = b[i] - f * b[k];
        // Must stay strict, like the portable comparison, so that both paths choose the same row
        // on a tie.
        if (rowMax > best.magnitude) {
            best = {rowMax, i};
        }
    }
    return best;
}

#undef KORVEL_AVX2

#endif // KORVEL_HAVE_AVX2_KERNELS

} // namespace korvel::detail
