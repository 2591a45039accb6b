/*
 * Checks the library's exported constants against exact values and that the application object
 * exists; the one test that changes a global restores it, so test order does not matter.
 */
#include <korvel/app.h>
#include <korvel/constants.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

std::uint64_t Bits(double d) {
    std::uint64_t b;
    // Copying the bytes gives the bit pattern without breaking the aliasing rules.
    std::memcpy(&b, &d, sizeof b);
    return b;
}

TEST(Constants, Pi_IsTheDoubleNearestToPi) {
    EXPECT_EQ(Bits(korvel::Pi()), 0x400921FB54442D18u);
}

TEST(Constants, Infinite3d_ReadsTenToTheTenAndIsWritable) {
    EXPECT_EQ(INFINITE3D, 1.0e10);
    const double saved = INFINITE3D;
    INFINITE3D = 5.0;
    EXPECT_EQ(INFINITE3D, 5.0);
    // No operation reads it: a matrix built after the change is unaffected.
    EXPECT_TRUE(ixMtx4d().IsIdentity());
    // The variable is shared by the whole process; a failed EXPECT above does not return, so the
    // restore still runs.
    INFINITE3D = saved;
}

TEST(Constants, ScaleMatrices_AreTheStatedDiagonals) {
    // The last diagonal entry stays 1, so only x, y and z scale.
    const double cm2m[16] = {0.01, 0, 0, 0, 0, 0.01, 0, 0, 0, 0, 0.01, 0, 0, 0, 0, 1};
    const double m2cm[16] = {100, 0, 0, 0, 0, 100, 0, 0, 0, 0, 100, 0, 0, 0, 0, 1};
    EXPECT_TRUE(korvel::ScaleCm2M() == ixMtx4d(cm2m));
    EXPECT_TRUE(korvel::ScaleM2Cm() == ixMtx4d(m2cm));
}

TEST(Constants, ScaleM2CmTimesScaleCm2M_IsExactlyTheIdentity) {
    // 0.01 has no exact double, yet 100 * 0.01 rounds to exactly 1.
    EXPECT_TRUE((korvel::ScaleM2Cm() * korvel::ScaleCm2M()).IsIdentity());
    EXPECT_TRUE((korvel::ScaleCm2M() * korvel::ScaleM2Cm()).IsIdentity());
}

TEST(ApplicationObject, ExistsWhileTheLibraryIsLoaded) {
    ASSERT_NE(AfxGetApp(), nullptr);
}

} // namespace
