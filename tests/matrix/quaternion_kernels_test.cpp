// Bit-identity tests of the quaternion conversion kernels: the portable
// path is held to golden bits, recorded when every result was checked
// against the conversions written out step by step in the order the library
// states, and the AVX2 path, the dispatching entry and the public
// conversions to the portable path.
//
// Inputs are seeded values drawn the same way on every platform, rotations
// taking every branch, mixed with +-0, +-inf, NaN, denormals and huge
// values. Results must match bit for bit, with one allowance: where two
// different NaNs meet in a sum or a product, the NaN that comes out depends
// on the operand order the compiler chose, so any NaN matches any NaN (and
// the golden bits count every NaN alike).
#include <korvel/mtx4d.h>
#include <korvel/mtx4d_conversions.h>
#include <korvel/vec4d.h>

#include "kernel_values.h"
#include "matrix/quaternion_kernels.h"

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

using QuaternionPath = void (*)(const double*, double*);

// A rotation block: the 3x3 rotation of a unit-length-ish quaternion whose
// given component is the largest, as the portable conversion builds it.
void RotationMatrix(Values& draws, int largest, double* m) {
    double q[4];
    for (double& v : q) {
        v = -0.4 + 0.8 * draws.Unit();
    }
    q[largest] = 1.0;
    QuaternionToMatrixPortable(q, m);
}

// Every input of the matrix-to-quaternion comparisons: rotation blocks of
// each branch, general matrices (every branch, NaN radicands) and extreme
// values, handed to visit(m) in a fixed order.
template <class Visit>
void ForEachMatrix(Visit visit) {
    Values rotations(kSeed + 1, 0.0);
    for (double share : kExtremeShares) {
        Values values(kSeed, share);
        for (int c = 0; c < kCases; ++c) {
            double m[16];
            if (share == 0.0 && c % 2 == 0) {
                RotationMatrix(rotations, (c / 2) % 4, m);
            } else {
                values.Fill(m, 16);
            }
            visit(m, c, share);
        }
    }
}

template <class Visit>
void ForEachQuaternion(Visit visit) {
    for (double share : kExtremeShares) {
        Values values(kSeed, share);
        for (int c = 0; c < kCases; ++c) {
            double q[4];
            values.Fill(q, 4);
            visit(q, c, share);
        }
    }
}

void ExpectMatrixToQuaternionMatchesPortable(QuaternionPath path) {
    ForEachMatrix([&](const double* m, int c, double share) {
        double want[4], got[4];
        MatrixToQuaternionPortable(m, want);
        path(m, got);
        ASSERT_TRUE(SameValues(got, want, 4)) << Where(c, share, kSeed);
    });
}

void ExpectQuaternionToMatrixMatchesPortable(QuaternionPath path) {
    ForEachQuaternion([&](const double* q, int c, double share) {
        double want[16], got[16];
        QuaternionToMatrixPortable(q, want);
        path(q, got);
        ASSERT_TRUE(SameValues(got, want, 16)) << Where(c, share, kSeed);
    });
}

// The public conversions, through ixMtx4d and ixVec4d.
void PublicMatrixToQuaternion(const double* m, double* q) {
    ixMtx4d matrix(m);
    ixVec4d r;
    EyeMatToQuat(matrix, &r);
    const double v[4] = {r.x, r.y, r.z, r.w};
    std::memcpy(q, v, sizeof v);
}

void PublicQuaternionToMatrix(const double* q, double* m) {
    ixVec4d quaternion(q[0], q[1], q[2], q[3]);
    ixMtx4d r;
    EyeQuatToMat(quaternion, &r);
    std::memcpy(m, r[0], 16 * sizeof(double));
}

// -------------------------------------------------------------------- tests

TEST(QuaternionKernels, MatrixToQuaternionPortableMatchesGoldenBits) {
    std::uint64_t hash = kFnvBasis;
    ForEachMatrix([&](const double* m, int, double) {
        double got[4];
        MatrixToQuaternionPortable(m, got);
        hash = GoldenHash(got, 4, hash);
    });
    EXPECT_EQ(0x189bee5f9b95b0e2ull, hash);
}

TEST(QuaternionKernels, MatrixToQuaternionAvx2MatchesPortable) {
#if KORVEL_HAVE_AVX2_KERNELS
    if (CpuHasAvx2()) {
        ExpectMatrixToQuaternionMatchesPortable(MatrixToQuaternionAvx2);
        return;
    }
#endif
    GTEST_SKIP() << "no AVX2 here";
}

TEST(QuaternionKernels, MatrixToQuaternionDispatchAndPublicMatchPortable) {
    ExpectMatrixToQuaternionMatchesPortable(MatrixToQuaternion);
    ExpectMatrixToQuaternionMatchesPortable(PublicMatrixToQuaternion);
}

// Ties on the diagonal keep the lower index; each branch writes all four
// components.
TEST(QuaternionKernels, MatrixToQuaternionDiagonalTiesKeepLowerIndex) {
    const struct {
        double diagonal[3];
        double quaternion[4];
    } cases[] = {
        {{-1, -1, 1}, {-0.1875, 0.15625, 1, -0.125}},
        {{1, -1, -1}, {1, 0.25, -0.1875, -0.09375}},
        {{-1, 1, -1}, {0.25, 1, 0.15625, 0.0625}},
        {{-1, -1, -1},
         {0.70710678118654757, 0.35355339059327373, -0.2651650429449553, -0.13258252147247765}},
        {{0, 0, 0}, {0.5, 0.5, -0.375, -0.1875}},
        {{-0.0, 0, 0}, {0.5, 0.5, -0.375, -0.1875}},
        {{0.5, 0.5, -1},
         {0.70710678118654757, 0.35355339059327373, -0.2651650429449553, -0.13258252147247765}},
        {{-1, 0.5, 0.5},
         {0.35355339059327373, 0.70710678118654757, 0.22097086912079608, 0.088388347648318433}},
    };
    for (const auto& c : cases) {
        const double* d = c.diagonal;
        const double m[16] = {d[0],  0.25, -0.5, 0, 0.75, d[1], 0.125, 0,
                              -0.25, 0.5,  d[2], 0, 0,    0,    0,     1};
        double got[4] = {7, 7, 7, 7};
        MatrixToQuaternionPortable(m, got);
        EXPECT_TRUE(SameValues(got, c.quaternion, 4));
#if KORVEL_HAVE_AVX2_KERNELS
        if (CpuHasAvx2()) {
            double vec[4] = {7, 7, 7, 7};
            MatrixToQuaternionAvx2(m, vec);
            EXPECT_TRUE(SameValues(vec, c.quaternion, 4));
        }
#endif
    }
}

TEST(QuaternionKernels, QuaternionToMatrixPortableMatchesGoldenBits) {
    std::uint64_t hash = kFnvBasis;
    ForEachQuaternion([&](const double* q, int, double) {
        double got[16];
        QuaternionToMatrixPortable(q, got);
        hash = GoldenHash(got, 16, hash);
    });
    EXPECT_EQ(0x5465c7006845df42ull, hash);
}

TEST(QuaternionKernels, QuaternionToMatrixAvx2MatchesPortable) {
#if KORVEL_HAVE_AVX2_KERNELS
    if (CpuHasAvx2()) {
        ExpectQuaternionToMatrixMatchesPortable(QuaternionToMatrixAvx2);
        return;
    }
#endif
    GTEST_SKIP() << "no AVX2 here";
}

TEST(QuaternionKernels, QuaternionToMatrixDispatchAndPublicMatchPortable) {
    ExpectQuaternionToMatrixMatchesPortable(QuaternionToMatrix);
    ExpectQuaternionToMatrixMatchesPortable(PublicQuaternionToMatrix);
}

} // namespace
