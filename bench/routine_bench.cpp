// The numbered plain 4x4 routines beside Eigen: MtxMul, MtxInverse, MtxDet
// and PtMulMtx.
//
// korvel's routines are called through the shared library, as hosts call
// them. The product works on affine matrices (m[3][3] = 1), for which
// MtxMul's carried last element is the ordinary product; the inverse and
// the determinant on general matrices. Each peer is checked once, before
// timing, against korvel on the whole pool.
#include "bench_support.h"

#include <korvel/legacy/points.h>
#include <korvel/routines/matrix_algebra.h>

#include <Eigen/Dense>
#include <Eigen/Geometry>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// A plain 4x4 matrix as a value, so that pools and sinks can hold it.
struct Plain {
    double m[4][4];
};

// kPool affine and kPool general matrices, 16 row-major doubles each.
const std::vector<double>& AffinePool() {
    // The function-local static is filled on the first call and reused after that, so each caller
    // reads the same matrices. The seed is a constant, which keeps the inputs of the korvel and
    // Eigen runs identical.
    static const std::vector<double> pool = bench::RandomAffineRows(4242);
    return pool;
}

const std::vector<double>& GeneralPool() {
    static const std::vector<double> pool =
        bench::RandomDoubles(16 * bench::kPool, -1.0, 1.0, 4343);
    return pool;
}

// Three consecutive doubles form one point. Points() and EigenPoints() both read at 3 * i, so
// index i names the same point on either side.
const std::vector<double>& PointPool() {
    static const std::vector<double> pool =
        bench::RandomDoubles(3 * bench::kPool, -10.0, 10.0, 4444);
    return pool;
}

// Splits the flat pool into separate matrices. rows must hold at least 16 * kPool doubles, since
// nothing here checks its size.
std::vector<Plain> PlainMatrices(const std::vector<double>& rows) {
    std::vector<Plain> v(bench::kPool);
    for (std::size_t i = 0; i < bench::kPool; ++i) {
        // Element (r, c) of matrix i comes from rows[16 * i + 4 * r + c]; for i = 2, r = 1, c = 3
        // that is rows[39].
        std::memcpy(v[i].m, &rows[16 * i], sizeof v[i].m);
    }
    return v;
}

std::vector<XYZ> Points() {
    std::vector<XYZ> v;
    for (std::size_t i = 0; i < bench::kPool; ++i) {
        v.emplace_back(&PointPool()[3 * i]);
    }
    return v;
}

using ColMajor4d = Eigen::Matrix4d;
using RowMajor4d = Eigen::Matrix<double, 4, 4, Eigen::RowMajor>;

// Builds the same matrices in either Eigen storage order. The Map always reads the source as
// row-major, and the conversion to Matrix reorders the storage where needed, so element (r, c)
// equals Plain's m[r][c] for both types.
template <class Matrix>
std::vector<Matrix> EigenMatrices(const std::vector<double>& rows) {
    std::vector<Matrix> v;
    for (std::size_t i = 0; i < bench::kPool; ++i) {
        v.push_back(Eigen::Map<const RowMajor4d>(&rows[16 * i]));
    }
    return v;
}

// Whether a and b agree within 1e-9, relative to magnitudes above 1.
bool Close(double a, double b) {
    // The floor of 1.0 makes the tolerance absolute for small values: 0 and 5e-10 agree. For 200
    // and 200.0000001 the difference of about 1e-7 is within 2e-7, so they agree too. A NaN on
    // either side makes the comparison false, so it counts as a mismatch.
    return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

template <class Matrix>
bool Close(const Plain& want, const Matrix& got) {
    // Copying into row-major order makes data()[k] line up with m[k / 4][k % 4] whatever the
    // storage order of got; k = 6 is row 1, column 2. Reading got.data() directly would compare a
    // column-major matrix with its transpose.
    const RowMajor4d rows = got;
    for (int k = 0; k < 16; ++k) {
        if (!Close(want.m[k / 4][k % 4], rows.data()[k])) {
            return false;
        }
    }
    return true;
}

// korvel's results on the pool, the reference every peer is checked against.
Plain KorvelProduct(std::size_t i) {
    // The whole pool is copied again on every call. That is acceptable only because the reference
    // functions run in the checks before the timed loops; calling one inside a loop would swamp
    // the measurement.
    std::vector<Plain> m = PlainMatrices(AffinePool());
    Plain out;
    // Matrix i is multiplied by its successor, with the mask wrapping the index back into the
    // pool. MtxMul_eigen has to use the same pairing and operand order, or its check compares
    // different products.
    MtxMul(m[i & bench::kPoolMask].m, m[(i + 1) & bench::kPoolMask].m, out.m);
    return out;
}

Plain KorvelInverse(std::size_t i) {
    const std::vector<Plain> m = PlainMatrices(GeneralPool());
    // Zeroed so that the comparison reads defined values whatever MtxInverse writes, since its
    // return value is not looked at here.
    Plain inv{};
    MtxInverse(m[i].m, inv.m);
    return inv;
}

double KorvelDeterminant(std::size_t i) {
    return MtxDet(PlainMatrices(GeneralPool())[i].m);
}

XYZ KorvelPoint(std::size_t i) {
    const std::vector<Plain> m = PlainMatrices(AffinePool());
    XYZ out;
    // Point i goes with matrix 5 * i, wrapped by the mask. Both Eigen point benchmarks repeat this
    // pairing, so a change to the factor must be made in all of them.
    PtMulMtx(Points()[i], m[(i * 5) & bench::kPoolMask].m, &out);
    return out;
}

// ------------------------------------------------------------------ product

void MtxMul_korvel(benchmark::State& state) {
    std::vector<Plain> m = PlainMatrices(AffinePool());
    std::size_t i = 0;
    for (auto _ : state) {
        Plain out;
        MtxMul(m[i & bench::kPoolMask].m, m[(i + 1) & bench::kPoolMask].m, out.m);
        // Forces the product to be materialised; without it the compiler could drop work whose
        // result is never read.
        benchmark::DoNotOptimize(out);
        ++i;
    }
}

template <class Matrix>
void MtxMul_eigen(benchmark::State& state) {
    const std::vector<Matrix> m = EigenMatrices<Matrix>(AffinePool());
    for (std::size_t i = 0; i < bench::kPool; ++i) {
        // Naming the type Matrix evaluates the product here. With auto, Eigen would hand back an
        // unevaluated expression that refers to its operands.
        const Matrix p = m[i] * m[(i + 1) & bench::kPoolMask];
        if (!Close(KorvelProduct(i), p)) {
            // Returning before the timed loop means that a peer which disagrees reports an error
            // and no time.
            state.SkipWithError("Eigen's product differs from korvel's");
            return;
        }
    }
    std::size_t i = 0;
    for (auto _ : state) {
        // As in the check, the assignment to Matrix makes the evaluation part of the timed work.
        // The index runs on freely and is masked at each use.
        Matrix out = m[i & bench::kPoolMask] * m[(i + 1) & bench::kPoolMask];
        benchmark::DoNotOptimize(out);
        ++i;
    }
}

// The part before the slash groups an operation with its peers, so a benchmark filter such as
// MtxMul/ runs them together.
BENCHMARK(MtxMul_korvel)->Name("MtxMul/korvel");
BENCHMARK(MtxMul_eigen<ColMajor4d>)->Name("MtxMul/eigen");
BENCHMARK(MtxMul_eigen<RowMajor4d>)->Name("MtxMul/eigen-rowmajor");

// ------------------------------------------------------------------ inverse

void MtxInverse_korvel(benchmark::State& state) {
    const std::vector<Plain> m = PlainMatrices(GeneralPool());
    std::size_t i = 0;
    for (auto _ : state) {
        // Left uninitialised, unlike in KorvelInverse, so that clearing 16 doubles is not added to
        // the timed work.
        Plain inv;
        // Both the return value and the matrix are kept alive, so neither part of the work can be
        // optimised away.
        benchmark::DoNotOptimize(MtxInverse(m[i & bench::kPoolMask].m, inv.m));
        benchmark::DoNotOptimize(inv);
        ++i;
    }
}

template <class Matrix>
void MtxInverse_eigen(benchmark::State& state) {
    const std::vector<Matrix> m = EigenMatrices<Matrix>(GeneralPool());
    for (std::size_t i = 0; i < bench::kPool; ++i) {
        const Matrix inv = m[i].inverse();
        if (!Close(KorvelInverse(i), inv)) {
            state.SkipWithError("Eigen's inverse differs from korvel's");
            return;
        }
    }
    std::size_t i = 0;
    for (auto _ : state) {
        Matrix inv = m[i & bench::kPoolMask].inverse();
        benchmark::DoNotOptimize(inv);
        ++i;
    }
}

BENCHMARK(MtxInverse_korvel)->Name("MtxInverse/korvel");
BENCHMARK(MtxInverse_eigen<ColMajor4d>)->Name("MtxInverse/eigen");
BENCHMARK(MtxInverse_eigen<RowMajor4d>)->Name("MtxInverse/eigen-rowmajor");

// -------------------------------------------------------------- determinant

void MtxDet_korvel(benchmark::State& state) {
    const std::vector<Plain> m = PlainMatrices(GeneralPool());
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(MtxDet(m[i & bench::kPoolMask].m));
        ++i;
    }
}

template <class Matrix>
void MtxDet_eigen(benchmark::State& state) {
    const std::vector<Matrix> m = EigenMatrices<Matrix>(GeneralPool());
    for (std::size_t i = 0; i < bench::kPool; ++i) {
        // Both arguments are plain doubles, so this picks the scalar Close with its relative
        // tolerance.
        if (!Close(KorvelDeterminant(i), m[i].determinant())) {
            state.SkipWithError("Eigen's determinant differs from korvel's");
            return;
        }
    }
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(m[i & bench::kPoolMask].determinant());
        ++i;
    }
}

BENCHMARK(MtxDet_korvel)->Name("MtxDet/korvel");
BENCHMARK(MtxDet_eigen<ColMajor4d>)->Name("MtxDet/eigen");
BENCHMARK(MtxDet_eigen<RowMajor4d>)->Name("MtxDet/eigen-rowmajor");

// ------------------------------------------------------------ point mapping

// A row vector on the left of M is M^T times the column vector: the
// row-major korvel matrix read as column-major.
std::vector<Eigen::Matrix4d> EigenTransposed() {
    std::vector<Eigen::Matrix4d> v;
    for (std::size_t i = 0; i < bench::kPool; ++i) {
        // Mapping the row-major doubles as column-major transposes without moving data: element
        // 12, which is (3, 0) in korvel's matrix, becomes (0, 3) here.
        v.push_back(Eigen::Map<const Eigen::Matrix4d>(&AffinePool()[16 * i]));
    }
    return v;
}

std::vector<Eigen::Vector3d> EigenPoints() {
    std::vector<Eigen::Vector3d> v;
    for (std::size_t i = 0; i < bench::kPool; ++i) {
        v.push_back(Eigen::Map<const Eigen::Vector3d>(&PointPool()[3 * i]));
    }
    return v;
}

// Only x, y and z are compared, so got may point to a three- or a four-element vector; a fourth
// element is ignored.
bool Close(const XYZ& want, const double* got) {
    return Close(want.x, got[0]) && Close(want.y, got[1]) && Close(want.z, got[2]);
}

void PtMulMtx_korvel(benchmark::State& state) {
    const std::vector<Plain> m = PlainMatrices(AffinePool());
    const std::vector<XYZ> p = Points();
    std::size_t i = 0;
    for (auto _ : state) {
        XYZ out;
        PtMulMtx(p[i & bench::kPoolMask], m[(i * 5) & bench::kPoolMask].m, &out);
        benchmark::DoNotOptimize(out);
        ++i;
    }
}

void PtMulMtx_eigen(benchmark::State& state) {
    const std::vector<Eigen::Matrix4d> m = EigenTransposed();
    const std::vector<Eigen::Vector3d> p = EigenPoints();
    for (std::size_t i = 0; i < bench::kPool; ++i) {
        // homogeneous() appends a 1 to the point, so the translation column takes effect. The
        // result is not divided by its fourth element, which suits the affine pool.
        const Eigen::Vector4d r = m[(i * 5) & bench::kPoolMask] * p[i].homogeneous();
        if (!Close(KorvelPoint(i), r.data())) {
            state.SkipWithError("Eigen's point differs from korvel's");
            return;
        }
    }
    std::size_t i = 0;
    for (auto _ : state) {
        Eigen::Vector4d out = m[(i * 5) & bench::kPoolMask] * p[i & bench::kPoolMask].homogeneous();
        benchmark::DoNotOptimize(out);
        ++i;
    }
}

// Same mapping as PtMulMtx_eigen, but through Eigen's affine transform type, which applies the
// linear part and the translation and yields three coordinates without computing a fourth.
void PtMulMtx_eigen_affine(benchmark::State& state) {
    std::vector<Eigen::Affine3d> m;
    for (const Eigen::Matrix4d& t : EigenTransposed()) {
        // Transform's constructor from a matrix is explicit, so the element is constructed in
        // place; push_back(t) would not compile.
        m.emplace_back(t);
    }
    const std::vector<Eigen::Vector3d> p = EigenPoints();
    for (std::size_t i = 0; i < bench::kPool; ++i) {
        const Eigen::Vector3d r = m[(i * 5) & bench::kPoolMask] * p[i];
        if (!Close(KorvelPoint(i), r.data())) {
            state.SkipWithError("Eigen's point differs from korvel's");
            return;
        }
    }
    std::size_t i = 0;
    for (auto _ : state) {
        // The transforms were built before the loop, so only the mapping itself is timed.
        Eigen::Vector3d out = m[(i * 5) & bench::kPoolMask] * p[i & bench::kPoolMask];
        benchmark::DoNotOptimize(out);
        ++i;
    }
}

BENCHMARK(PtMulMtx_korvel)->Name("PtMulMtx/korvel");
BENCHMARK(PtMulMtx_eigen)->Name("PtMulMtx/eigen");
BENCHMARK(PtMulMtx_eigen_affine)->Name("PtMulMtx/eigen-affine");

} // namespace
