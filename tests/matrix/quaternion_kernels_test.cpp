// Bit-identity tests of the quaternion conversion kernels: the portable
// path, the AVX2 path, the dispatching entry and the public conversions all
// against a reference that rounds step by step in the order the library
// states.
//
// Inputs are seeded random values and rotations taking every branch (the seed
// is printed on failure), mixed with +-0, +-inf, NaN, denormals and huge
// values. Results must match bit for bit, with one allowance: where two
// different NaNs meet in a sum or a product, the NaN that comes out depends
// on the operand order the compiler chose, so any NaN matches any NaN.
#include <korvel/mtx4d.h>
#include <korvel/mtx4d_conversions.h>
#include <korvel/vec4d.h>

#include "kernel_values.h"
#include "matrix/quaternion_kernels.h"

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

// The quaternion of the 3x3 block, branch for branch as the library states.
void ReferenceQuaternion(const double* m, double* q) {
    const auto e = [m](int r, int c) { return m[4 * r + c]; };
    const double tr = e(0, 0) + e(1, 1) + e(2, 2);
    if (tr > 0.0) {
        const double r = std::sqrt(tr + 1.0);
        q[0] = (e(1, 2) - e(2, 1)) * 0.5 / r;
        q[1] = (e(2, 0) - e(0, 2)) * 0.5 / r;
        q[2] = (e(0, 1) - e(1, 0)) * 0.5 / r;
        q[3] = r * 0.5;
        return;
    }
    int i = 0;
    if (e(1, 1) > e(0, 0)) {
        i = 1;
    }
    if (e(2, 2) > e(i, i)) {
        i = 2;
    }
    const int j = (i + 1) % 3, k = (j + 1) % 3;
    const double r = std::sqrt(e(i, i) - (e(k, k) + e(j, j)) + 1.0);
    q[i] = r * 0.5;
    q[3] = (e(j, k) - e(k, j)) * 0.5 / r;
    q[j] = (e(j, i) + e(i, j)) * 0.5 / r;
    q[k] = (e(k, i) + e(i, k)) * 0.5 / r;
}

void ReferenceMatrix(const double* q, double* m) {
    const double x = q[0], y = q[1], z = q[2], w = q[3];
    const double s = 2.0 / (x * x + y * y + z * z + w * w);
    const double r[16] = {1.0 - s * (y * y + z * z),
                          s * (x * y + w * z),
                          s * (x * z - w * y),
                          0.0,
                          s * (x * y - w * z),
                          1.0 - s * (x * x + z * z),
                          s * (y * z + w * x),
                          0.0,
                          s * (x * z + w * y),
                          s * (y * z - w * x),
                          1.0 - s * (x * x + y * y),
                          0.0,
                          0.0,
                          0.0,
                          0.0,
                          1.0};
    std::memcpy(m, r, sizeof r);
}

// A rotation block: the 3x3 rotation of a unit quaternion, rows as korvel
// stores them (row vectors), with the given quaternion component largest.
void RotationMatrix(std::mt19937_64& rng, int largest, double* m) {
    std::uniform_real_distribution<double> small(-0.4, 0.4);
    double q[4] = {small(rng), small(rng), small(rng), small(rng)};
    q[largest] = 1.0;
    ReferenceMatrix(q, m);
}

// -------------------------------------------------------------------- tests

using QuaternionPath = void (*)(const double*, double*);

// Rotation blocks of each branch, general matrices (every branch, NaN
// radicands) and extreme values.
void ExpectMatrixToQuaternionMatches(QuaternionPath path) {
    std::mt19937_64 rng(kSeed);
    for (double share : kExtremeShares) {
        Values values(kSeed, share);
        for (int c = 0; c < kCases; ++c) {
            double m[16], want[4], got[4];
            if (share == 0.0 && c % 2 == 0) {
                RotationMatrix(rng, (c / 2) % 4, m);
            } else {
                values.Fill(m, 16);
            }
            ReferenceQuaternion(m, want);
            path(m, got);
            ASSERT_TRUE(SameValues(got, want, 4)) << Where(c, share, kSeed);
        }
    }
}

void ExpectQuaternionToMatrixMatches(QuaternionPath path) {
    for (double share : kExtremeShares) {
        Values values(kSeed, share);
        for (int c = 0; c < kCases; ++c) {
            double q[4], want[16], got[16];
            values.Fill(q, 4);
            ReferenceMatrix(q, want);
            path(q, got);
            ASSERT_TRUE(SameValues(got, want, 16)) << Where(c, share, kSeed);
        }
    }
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

TEST(QuaternionKernels, MatrixToQuaternionPortableMatchesReference) {
    ExpectMatrixToQuaternionMatches(MatrixToQuaternionPortable);
}

TEST(QuaternionKernels, MatrixToQuaternionAvx2MatchesReference) {
#if KORVEL_HAVE_AVX2_KERNELS
    if (CpuHasAvx2()) {
        ExpectMatrixToQuaternionMatches(MatrixToQuaternionAvx2);
        return;
    }
#endif
    GTEST_SKIP() << "no AVX2 here";
}

TEST(QuaternionKernels, MatrixToQuaternionDispatchAndPublicMatchReference) {
    ExpectMatrixToQuaternionMatches(MatrixToQuaternion);
    ExpectMatrixToQuaternionMatches(PublicMatrixToQuaternion);
}

// Ties on the diagonal keep the lower index; each branch writes all four
// components.
TEST(QuaternionKernels, MatrixToQuaternionDiagonalTiesKeepLowerIndex) {
    const double diagonals[][3] = {{-1, -1, 1}, {1, -1, -1},  {-1, 1, -1},    {-1, -1, -1},
                                   {0, 0, 0},   {-0.0, 0, 0}, {0.5, 0.5, -1}, {-1, 0.5, 0.5}};
    for (const auto& d : diagonals) {
        const double m[16] = {d[0],  0.25, -0.5, 0, 0.75, d[1], 0.125, 0,
                              -0.25, 0.5,  d[2], 0, 0,    0,    0,     1};
        double want[4], got[4] = {7, 7, 7, 7};
        ReferenceQuaternion(m, want);
        MatrixToQuaternionPortable(m, got);
        EXPECT_TRUE(SameValues(got, want, 4));
#if KORVEL_HAVE_AVX2_KERNELS
        if (CpuHasAvx2()) {
            double vec[4] = {7, 7, 7, 7};
            MatrixToQuaternionAvx2(m, vec);
            EXPECT_TRUE(SameValues(vec, want, 4));
        }
#endif
    }
}

TEST(QuaternionKernels, QuaternionToMatrixPortableMatchesReference) {
    ExpectQuaternionToMatrixMatches(QuaternionToMatrixPortable);
}

TEST(QuaternionKernels, QuaternionToMatrixAvx2MatchesReference) {
#if KORVEL_HAVE_AVX2_KERNELS
    if (CpuHasAvx2()) {
        ExpectQuaternionToMatrixMatches(QuaternionToMatrixAvx2);
        return;
    }
#endif
    GTEST_SKIP() << "no AVX2 here";
}

TEST(QuaternionKernels, QuaternionToMatrixDispatchAndPublicMatchReference) {
    ExpectQuaternionToMatrixMatches(QuaternionToMatrix);
    ExpectQuaternionToMatrixMatches(PublicQuaternionToMatrix);
}

} // namespace
