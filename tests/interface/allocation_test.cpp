// The arithmetic paths allocate nothing: this program replaces the global
// allocation functions with counting ones (the library's own calls resolve to
// them as well), then runs each operation and expects the count unchanged.
#include <korvel/korvel.h>

#include "under_valgrind.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

std::size_t g_allocations = 0;

void* CountedAllocation(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return CountedAllocation(size);
}
void* operator new[](std::size_t size) {
    return CountedAllocation(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// Valgrind replaces the allocation functions with its own, so the counts
// mean nothing there: every test of this program is skipped.
class SkipUnderValgrind : public ::testing::Environment {
public:
    void SetUp() override {
        if (korvel::testing::UnderValgrind()) {
            GTEST_SKIP() << "valgrind replaces the global allocation functions this program counts";
        }
    }
};
::testing::Environment* const kSkipUnderValgrind =
    ::testing::AddGlobalTestEnvironment(new SkipUnderValgrind);

// Runs f and returns how many allocations it made.
template <class F>
std::size_t AllocationsOf(F&& f) {
    const std::size_t before = g_allocations;
    f();
    return g_allocations - before;
}

// The counter sees the library's own allocations: filling a result array
// inside the library is counted.
TEST(NoAllocation, CounterSeesTheLibrarysAllocations) {
    ixCoord2d p(0, 0), c(0, 0);
    ixVec2d d(1, 0);
    CArray<ixCoord2d, ixCoord2d&> points;
    EXPECT_GT(AllocationsOf([&] { EXPECT_GE(LnCircIntersect(p, d, c, 1.0, points), 1); }), 0u);
}

const double kRows[16] = {2, 1, 0, 0, -1, 3, 1, 0, 0.5, 0, 4, 0, 1, 2, 3, 1};

TEST(NoAllocation, MatrixProductsInverseAndDeterminant) {
    ixMtx4d a(kRows), b(ixCoord3d(1, 2, 3), ixVec3d(0, 0, 1), 0.5);
    volatile double sink = 0;
    EXPECT_EQ(AllocationsOf([&] {
                  ixMtx4d p = a * b;
                  p *= a;
                  p *= p;
                  sink = p.Invert() + a.Determinant();
                  ixMtx4d adj;
                  sink = a.Adjoint(adj);
              }),
              0u);
}

TEST(NoAllocation, PointVectorAndBoxThroughAMatrix) {
    ixMtx4d m(kRows);
    EXPECT_EQ(AllocationsOf([&] {
                  ixCoord3d p(1, 2, 3);
                  ixVec3d v(-1, 0.5, 2);
                  ixCoord3d q = p * m;
                  ixVec3d w = v * m;
                  q *= m;
                  w *= m;
                  ixBox3d box(p, q);
                  box *= m;
                  ixBox3d image = box * m;
                  (void)image;
              }),
              0u);
}

TEST(NoAllocation, QuaternionConversions) {
    ixMtx4d m(ixCoord3d(0, 0, 0), ixVec3d(1, 2, 3), 0.7);
    EXPECT_EQ(AllocationsOf([&] {
                  ixVec4d q;
                  EyeMatToQuat(m, &q);
                  ixMtx4d back;
                  EyeQuatToMat(q, &back);
              }),
              0u);
}

TEST(NoAllocation, BatchKernels) {
    const ixMtx4d m(kRows);
    ixCoord3d points[5] = {{1, 2, 3}, {-1, 0, 2}, {4, 4, -4}, {0, 0, 0}, {2, -3, 1}};
    ixVec3d vectors[5] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}, {-2, 3, 0.5}};
    EXPECT_EQ(AllocationsOf([&] {
                  korvel::TransformPoints(m, points, points, 5);
                  korvel::TransformVectors(m, vectors, vectors, 5);
                  const ixBox3d box = korvel::BoundingBox(points, 5);
                  (void)box;
              }),
              0u);
}

// The permutation of complete pivoting is the one stated scratch array; for
// small orders it is not taken from the heap either.
TEST(NoAllocation, SmallLinrGaus) {
    double a[9] = {4, 1, 0, 1, 5, 2, 0, 2, 6};
    double b[3] = {1, 2, 3};
    EXPECT_EQ(AllocationsOf([&] { EXPECT_EQ(LinrGaus(a, b, 3), 1); }), 0u);
}

TEST(NoAllocation, GaussEliminationSolver) {
    double a[9] = {4, 1, 0, 1, 5, 2, 0, 2, 6};
    double b[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(AllocationsOf([&] { EXPECT_EQ(GaussEliminationSolver(3, a, 2, b), 1); }), 0u);
}

// A larger order takes the blocked and vector paths; they allocate nothing
// either, for LinrGaus too (its permutation stays off the heap up to 256).
TEST(NoAllocation, LargerSystems) {
    constexpr int n = 40, m = 3;
    double a[n * n], a2[n * n], b[n * m], b2[n];
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            a[i * n + j] = i == j ? 2.0 * n : 1.0 / (1 + i + 2 * j);
        }
        for (int k = 0; k < m; ++k) {
            b[i * m + k] = i - k;
        }
        b2[i] = i;
    }
    for (int i = 0; i < n * n; ++i) {
        a2[i] = a[i];
    }
    EXPECT_EQ(AllocationsOf([&] {
                  EXPECT_EQ(GaussEliminationSolver(n, a, m, b), 1);
                  EXPECT_EQ(LinrGaus(a2, b2, n), 1);
              }),
              0u);
}

} // namespace
