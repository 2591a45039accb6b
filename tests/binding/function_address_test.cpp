// A host that takes the addresses of the exports whose kernel is chosen
// while the library loads, built once position-independent and once not (a
// host that is not needs one canonical address for each function, which the
// linker refuses to give a protected symbol). Every module must see the same
// address for each function, the one the dynamic linker gives by name, and
// a call through it must reach the kernel.
#include "load_time_exports.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

extern "C" const void* korvel_test_module_address(std::size_t i);

namespace {

TEST(FunctionAddresses, HostModuleAndDynamicLinker_SeeOneAddressPerFunction) {
    LoadTimeExport list[kLoadTimeExportCount];
    ListLoadTimeExports(list);
    for (std::size_t i = 0; i < kLoadTimeExportCount; ++i) {
        const LoadTimeExport& e = list[i];
        EXPECT_EQ(e.address, korvel_test_module_address(i)) << e.declaration;
        EXPECT_EQ(e.address, dlsym(RTLD_DEFAULT, e.symbol)) << e.declaration << " as " << e.symbol;
    }
}

// Literal answers on a diagonal matrix with a translation.
TEST(FunctionAddresses, CallsThroughThePointers_ReachTheKernels) {
    const double e[16] = {2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 1, 2, 3, 1};
    double (ixMtx4d::*invert)() = &ixMtx4d::Invert;
    double (ixMtx4d::*determinant)() const = &ixMtx4d::Determinant;
    ixMtx4d (ixMtx4d::*product)(const ixMtx4d&) const = &ixMtx4d::operator*;
    ixMtx4d& (ixMtx4d::*inPlace)(const ixMtx4d&) = &ixMtx4d::operator*=;

    ixMtx4d m(e);
    EXPECT_EQ(64.0, (m.*determinant)());
    EXPECT_EQ(64.0, (m.*invert)());
    EXPECT_EQ(0.5, m[0][0]);
    EXPECT_EQ(-0.375, m[3][2]);
    const ixMtx4d square = (ixMtx4d(e).*product)(ixMtx4d(e));
    ixMtx4d squared(e);
    (squared.*inPlace)(ixMtx4d(e));
    EXPECT_EQ(4.0, square[0][0]);
    EXPECT_EQ(64.0, square[2][2]);
    EXPECT_EQ(27.0, square[3][2]); // 3 * 8 + 3
    EXPECT_EQ(1, squared == square);

    void (*transform)(const ixMtx4d&, const ixCoord3d*, ixCoord3d*, std::size_t) =
        &korvel::TransformPoints;
    const ixCoord3d in[2] = {ixCoord3d(1, 1, 1), ixCoord3d(-1, 0, 0.5)};
    ixCoord3d out[2];
    transform(ixMtx4d(e), in, out, 2);
    EXPECT_EQ(3.0, out[0].x);
    EXPECT_EQ(6.0, out[0].y);
    EXPECT_EQ(11.0, out[0].z);
    EXPECT_EQ(-1.0, out[1].x);
    EXPECT_EQ(7.0, out[1].z);

    int (*solve)(double*, double*, int) = &LinrGaus;
    double a[4] = {2, 0, 0, 4};
    double b[2] = {1, 1};
    ASSERT_NE(0, solve(a, b, 2));
    EXPECT_EQ(0.5, b[0]);
    EXPECT_EQ(0.25, b[1]);
}

} // namespace
