// Bit-identity tests of the box transform kernel, and of the
// single point and vector products: the portable path, the AVX2 path, the
// dispatching entry and the public operation all against a reference that
// rounds step by step in the order the library states.
//
// Inputs are seeded random values (the seed is printed on failure), mixed
// with +-0, +-inf, NaN, denormals and huge values. Results must match bit
// for bit, with one allowance: where two different NaNs meet in a sum or a
// product, the NaN that comes out depends on the operand order the compiler
// chose, so any NaN matches any NaN.
#include <korvel/box3d.h>
#include <korvel/mtx4d.h>
#include <korvel/vec3d.h>

#include "box/box3d_kernels.h"
#include "kernel_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace {

using namespace korvel::detail;
using namespace kernel_test;

constexpr unsigned kSeed = 20261222;
constexpr int kCases = 2000;

// --------------------------------------------------------------- references

// The box transform as the library states it: o = min as a point, the three
// edges (max - min per axis) as vectors with the zeros multiplied through,
// the corners o + (ex, ex+ey, ey, ez, ex+ez, (ex+ey)+ez, ey+ez) taken in
// that order with strict comparisons.
void ReferenceBox(const double* m, const double* box, double* out) {
    for (int c = 0; c < 3; ++c) {
        const double dx = box[3] - box[0], dy = box[4] - box[1], dz = box[5] - box[2];
        const double o = box[0] * m[c] + box[1] * m[4 + c] + box[2] * m[8 + c] + m[12 + c];
        const double ex = dx * m[c] + 0.0 * m[4 + c] + 0.0 * m[8 + c];
        const double ey = 0.0 * m[c] + dy * m[4 + c] + 0.0 * m[8 + c];
        const double ez = 0.0 * m[c] + 0.0 * m[4 + c] + dz * m[8 + c];
        const double exy = ex + ey;
        const double corners[7] = {o + ex,        o + exy,        o + ey,       o + ez,
                                   o + (ex + ez), o + (exy + ez), o + (ey + ez)};
        double lo = o, hi = o;
        for (double p : corners) {
            if (p < lo) {
                lo = p;
            }
            if (p > hi) {
                hi = p;
            }
        }
        out[c] = lo;
        out[3 + c] = hi;
    }
}

// -------------------------------------------------------------------- tests

using BoxPath = void (*)(const double*, const double*, double*);

// One path of the box transform on random and extreme data, also in place.
void ExpectBoxPathMatches(BoxPath path) {
    for (double share : kExtremeShares) {
        Values values(kSeed, share);
        for (int c = 0; c < kCases; ++c) {
            double m[16], box[6], want[6], got[6];
            values.Fill(m, 16);
            values.Fill(box, 6);
            ReferenceBox(m, box, want);
            path(m, box, got);
            ASSERT_TRUE(SameValues(got, want, 6)) << Where(c, share, kSeed);
            path(m, box, box);
            ASSERT_TRUE(SameValues(box, want, 6)) << "in place, " << Where(c, share, kSeed);
        }
    }
}

TEST(BoxTransformKernel, PortablePathMatchesReference) {
    ExpectBoxPathMatches(TransformBoxPortable);
}

TEST(BoxTransformKernel, Avx2PathMatchesReference) {
#if KORVEL_HAVE_AVX2_KERNELS
    if (CpuHasAvx2()) {
        ExpectBoxPathMatches(TransformBoxAvx2);
        return;
    }
#endif
    GTEST_SKIP() << "no AVX2 here";
}

TEST(BoxTransformKernel, DispatchMatchesReference) {
    ExpectBoxPathMatches(TransformBox);
}

// *= transforms the corners as stored; * sorts them first (on a tie or a
// NaN max the min stays, as the two-point constructor keeps a).
TEST(BoxTransformKernel, PublicOperatorsMatchReference) {
    for (double share : kExtremeShares) {
        Values values(kSeed, share);
        for (int c = 0; c < kCases; ++c) {
            double e[16], box[6], want[6];
            values.Fill(e, 16);
            values.Fill(box, 6);
            const ixMtx4d m(e);
            ixBox3d b(box[0], box[3], box[1], box[4], box[2], box[5]);

            const ixBox3d product = b * m;
            b *= m;
            ReferenceBox(e, box, want);
            const double got[6] = {b.get_min(0), b.get_min(1), b.get_min(2),
                                   b.get_max(0), b.get_max(1), b.get_max(2)};
            ASSERT_TRUE(SameValues(got, want, 6)) << "*=, " << Where(c, share, kSeed);

            double sorted[6];
            for (int axis = 0; axis < 3; ++axis) {
                const double lo = box[axis], hi = box[3 + axis];
                sorted[axis] = hi < lo ? hi : lo;
                sorted[3 + axis] = hi > lo ? hi : lo;
            }
            ReferenceBox(e, sorted, want);
            const double gotSorted[6] = {product.get_min(0), product.get_min(1),
                                         product.get_min(2), product.get_max(0),
                                         product.get_max(1), product.get_max(2)};
            ASSERT_TRUE(SameValues(gotSorted, want, 6)) << "*, " << Where(c, share, kSeed);
        }
    }
}

// +0 and -0 tie: the first corner taken stays, in lo and in hi. A zero-size
// box has the corners o + (+-0) only.
TEST(BoxTransformKernel, SignedZeroTiesKeepTheFirstCornerTaken) {
    const double m[16] = {-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
    const double boxes[][6] = {{0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
                               {-0.0, -0.0, -0.0, -0.0, -0.0, -0.0},
                               {-0.0, 0.0, -0.0, 0.0, -0.0, 0.0},
                               {0.0, -0.0, 0.0, 1.0, -1.0, 0.0}};
    for (const auto& box : boxes) {
        double want[6], got[6];
        ReferenceBox(m, box, want);
        TransformBoxPortable(m, box, got);
        EXPECT_TRUE(SameValues(got, want, 6));
#if KORVEL_HAVE_AVX2_KERNELS
        if (CpuHasAvx2()) {
            TransformBoxAvx2(m, box, got);
            EXPECT_TRUE(SameValues(got, want, 6));
        }
#endif
    }
}

// The single products: p * m = ((x*m0c + y*m1c) + z*m2c) + m3c, v * m
// without the translation; *= gives the same as *.
TEST(PointVectorProducts, MatchReferenceBitForBit) {
    for (double share : kExtremeShares) {
        Values values(kSeed, share);
        for (int c = 0; c < kCases; ++c) {
            double e[16], t[3];
            values.Fill(e, 16);
            values.Fill(t, 3);
            const ixMtx4d m(e);
            double vec[3], pt[3];
            for (int col = 0; col < 3; ++col) {
                vec[col] = t[0] * e[col] + t[1] * e[4 + col] + t[2] * e[8 + col];
                pt[col] = vec[col] + e[12 + col];
            }
            ixCoord3d p(t);
            ixVec3d v(t);
            const ixCoord3d pm = p * m;
            const ixVec3d vm = v * m;
            p *= m;
            v *= m;
            ASSERT_TRUE(SameValues(&pm.x, pt, 3)) << "point *, " << Where(c, share, kSeed);
            ASSERT_TRUE(SameValues(&p.x, pt, 3)) << "point *=, " << Where(c, share, kSeed);
            ASSERT_TRUE(SameValues(&vm.x, vec, 3)) << "vector *, " << Where(c, share, kSeed);
            ASSERT_TRUE(SameValues(&v.x, vec, 3)) << "vector *=, " << Where(c, share, kSeed);
        }
    }
}

} // namespace
