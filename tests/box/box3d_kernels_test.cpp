// Bit-identity tests of the box transform kernel, and of the single point
// and vector products: the portable path is held to golden bits, recorded
// when every result was checked against the transform written out step by
// step in the order the library states, and the AVX2 path, the dispatching
// entry and the public operations to the portable path.
//
// Inputs are seeded values drawn the same way on every platform, mixed with
// +-0, +-inf, NaN, denormals and huge values. Results must match bit for
// bit, with one allowance: where two different NaNs meet in a sum or a
// product, the NaN that comes out depends on the operand order the compiler
// chose, so any NaN matches any NaN (and the golden bits count every NaN
// alike).
#include <korvel/box3d.h>
#include <korvel/mtx4d.h>
#include <korvel/vec3d.h>

#include "box/box3d_kernels.h"
#include "kernel_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
namespace {

using namespace korvel::detail;
using namespace kernel_test;

constexpr unsigned kSeed = 20261222;
constexpr int kCases = 2000;

using BoxPath = void (*)(const double*, const double*, double*);

// Every input of the box comparisons, handed to visit(m, box) in a fixed
// order: random and extreme matrices and corners (min x, y, z, max x, y, z).
template <class Visit>
void ForEachMatrixAndBox(Visit visit) {
    for (double share : kExtremeShares) {
        Values values(kSeed, share);
        for (int c = 0; c < kCases; ++c) {
            double m[16], box[6];
            values.Fill(m, 16);
            values.Fill(box, 6);
            visit(m, box, c, share);
        }
    }
}

// One path against the portable one on every input, also in place.
void ExpectBoxPathMatchesPortable(BoxPath path) {
    ForEachMatrixAndBox([&](const double* m, const double* box, int c, double share) {
        double want[6], got[6], in_place[6];
        TransformBoxPortable(m, box, want);
        path(m, box, got);
        ASSERT_TRUE(SameValues(got, want, 6)) << Where(c, share, kSeed);
        std::memcpy(in_place, box, sizeof in_place);
        path(m, in_place, in_place);
        ASSERT_TRUE(SameValues(in_place, want, 6)) << "in place, " << Where(c, share, kSeed);
    });
}

// The box transform: o = min as a point, the three edges (max - min per
// axis) as vectors with the zeros multiplied through, the corners o + (ex,
// ex+ey, ey, ez, ex+ez, (ex+ey)+ez, ey+ez) taken in that order with strict
// comparisons.
TEST(BoxTransformKernel, PortablePathMatchesGoldenBits) {
    std::uint64_t hash = kFnvBasis;
    ForEachMatrixAndBox([&](const double* m, const double* box, int c, double share) {
        double got[6], in_place[6];
        TransformBoxPortable(m, box, got);
        std::memcpy(in_place, box, sizeof in_place);
        TransformBoxPortable(m, in_place, in_place);
        ASSERT_TRUE(SameValues(in_place, got, 6)) << "in place, " << Where(c, share, kSeed);
        hash = GoldenHash(got, 6, hash);
    });
    EXPECT_EQ(0x4f19d3f2ce96565full, hash);
}

TEST(BoxTransformKernel, Avx2PathMatchesPortable) {
#if KORVEL_HAVE_AVX2_KERNELS
    if (CpuHasAvx2()) {
        ExpectBoxPathMatchesPortable(TransformBoxAvx2);
        return;
    }
#endif
    GTEST_SKIP() << "no AVX2 here";
}

TEST(BoxTransformKernel, DispatchMatchesPortable) {
    ExpectBoxPathMatchesPortable(TransformBox);
}

// *= transforms the corners as stored; * sorts them first (on a tie or a
// NaN max the min stays, as the two-point constructor keeps a).
TEST(BoxTransformKernel, PublicOperatorsMatchPortable) {
    ForEachMatrixAndBox([&](const double* e, const double* box, int c, double share) {
        double want[6];
        const ixMtx4d m(e);
        ixBox3d b(box[0], box[3], box[1], box[4], box[2], box[5]);

        const ixBox3d product = b * m;
        b *= m;
        TransformBoxPortable(e, box, want);
        const double got[6] = {b.get_min(0), b.get_min(1), b.get_min(2),
                               b.get_max(0), b.get_max(1), b.get_max(2)};
        ASSERT_TRUE(SameValues(got, want, 6)) << "*=, " << Where(c, share, kSeed);

        double sorted[6];
        for (int axis = 0; axis < 3; ++axis) {
            const double lo = box[axis], hi = box[3 + axis];
            sorted[axis] = hi < lo ? hi : lo;
            sorted[3 + axis] = hi > lo ? hi : lo;
        }
        TransformBoxPortable(e, sorted, want);
        const double gotSorted[6] = {product.get_min(0), product.get_min(1), product.get_min(2),
                                     product.get_max(0), product.get_max(1), product.get_max(2)};
        ASSERT_TRUE(SameValues(gotSorted, want, 6)) << "*, " << Where(c, share, kSeed);
    });
}

// +0 and -0 tie: the first corner taken stays, in lo and in hi. A zero-size
// box has the corners o + (+-0) only. Under m = diag(-1, -1, -1, 1) every
// corner is -x, so o = -min and each edge is -(max - min).
TEST(BoxTransformKernel, SignedZeroTiesKeepTheFirstCornerTaken) {
    const double m[16] = {-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
    const struct {
        double box[6];
        double want[6];
    } cases[] = {
        {{0.0, 0.0, 0.0, 0.0, 0.0, 0.0}, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
        {{-0.0, -0.0, -0.0, -0.0, -0.0, -0.0}, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
        {{-0.0, 0.0, -0.0, 0.0, -0.0, 0.0}, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
        {{0.0, -0.0, 0.0, 1.0, -1.0, 0.0}, {-1.0, 0.0, 0.0, 0.0, 1.0, 0.0}},
    };
    for (const auto& c : cases) {
        double got[6];
        TransformBoxPortable(m, c.box, got);
        EXPECT_TRUE(SameValues(got, c.want, 6));
#if KORVEL_HAVE_AVX2_KERNELS
        if (CpuHasAvx2()) {
            TransformBoxAvx2(m, c.box, got);
            EXPECT_TRUE(SameValues(got, c.want, 6));
        }
#endif
    }
}

// The single products: p * m = ((x*m0c + y*m1c) + z*m2c) + m3c, v * m
// without the translation; *= gives the same as *. The products of the
// sample hash to golden bits, recorded when each was checked against those
// sums written out.
TEST(PointVectorProducts, MatchGoldenBits) {
    std::uint64_t hash = kFnvBasis;
    for (double share : kExtremeShares) {
        Values values(kSeed, share);
        for (int c = 0; c < kCases; ++c) {
            double e[16], t[3];
            values.Fill(e, 16);
            values.Fill(t, 3);
            const ixMtx4d m(e);
            ixCoord3d p(t);
            ixVec3d v(t);
            const ixCoord3d pm = p * m;
            const ixVec3d vm = v * m;
            p *= m;
            v *= m;
            ASSERT_TRUE(SameValues(&p.x, &pm.x, 3)) << "point *=, " << Where(c, share, kSeed);
            ASSERT_TRUE(SameValues(&v.x, &vm.x, 3)) << "vector *=, " << Where(c, share, kSeed);
            hash = GoldenHash(&vm.x, 3, GoldenHash(&pm.x, 3, hash));
        }
    }
    EXPECT_EQ(0xde4051de22482491ull, hash);
}

} // namespace
