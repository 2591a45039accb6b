// A host program that carries its own versions of members the library calls
// internally (ixVec3d::Dot, ixVec3d::Cross, ixVec3d::Length), exported from
// the executable as a host's own copy of a class of the same name would be.
// The library's results must keep their bits: its internal calls bind to its
// own definitions. The host's own calls do reach its versions, which shows
// that the replacement is in effect.
#include <korvel/korvel.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

// The host's versions: deliberately wrong, so that any library result built
// on them changes.
double ixVec3d::Dot(const ixVec3d& v) const {
    return 0.5 * (x * v.x + y * v.y + z * v.z) + 0.25;
}
ixVec3d ixVec3d::Cross(const ixVec3d& v) {
    return ixVec3d(v.x + 1, v.y + 1, v.z + 1);
}
double ixVec3d::Length() const {
    return 7.0;
}

namespace {

std::uint64_t Bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

TEST(Interposition, HostsOwnCalls_ReachTheHostsVersions) {
    ixVec3d a(1, 0, 0);
    EXPECT_EQ(0.75, a.Dot(ixVec3d(1, 0, 0)));
    EXPECT_EQ(7.0, a.Length());
    const ixVec3d c = a.Cross(ixVec3d(0, 1, 0));
    EXPECT_EQ(2.0, c.y);
}

// Turning (1, 0, 0) onto (0, 1, 0): a quarter turn about z, whose cosine
// element is cos of the double nearest pi/2.
TEST(Interposition, Alignment_KeepsTheLibrarysBits) {
    const ixMtx4d m(ixCoord3d(0, 0, 0), ixVec3d(1, 0, 0), ixCoord3d(0, 0, 0), ixVec3d(0, 1, 0));
    struct Element {
        int r, c;
        double want;
    };
    const Element want[] = {
        {0, 0, 6.123233995736766e-17}, {0, 1, 1.0}, {0, 2, 0.0}, {1, 0, -1.0},
        {1, 1, 6.123233995736766e-17}, {1, 2, 0.0}, {2, 2, 1.0}, {3, 3, 1.0},
    };
    for (const Element& e : want) {
        EXPECT_EQ(Bits(e.want), Bits(m[e.r][e.c])) << "m" << e.r << e.c << " = " << m[e.r][e.c];
    }
}

TEST(Interposition, LengthsAnglesAndNormals_KeepTheLibrarysBits) {
    EXPECT_EQ(5.0, ixVec3d(3, 4, 0).NormalizeSelf());
    const ixVec3d u = ixVec3d(0, 3, 4).Normalize();
    EXPECT_EQ(0.6000000000000001, u.y); // 3 * (1/5)
    EXPECT_EQ(0.8, u.z);
    EXPECT_EQ(1.5707963267948966, ixVec3d(2, 0, 0).AngleBetween(ixVec3d(0, 0, 3)));
    EXPECT_EQ(0.0, ixVec3d(2, 0, 0).CosineAngleBetween(ixVec3d(0, 5, 0)));
    // A plane through three points finds its normal with the cross product.
    ixCoord3d centre(9, 9, 9);
    double radius = 0;
    ASSERT_EQ(1, Circle3Pts(ixCoord3d(1, 0, 0), ixCoord3d(0, 1, 0), ixCoord3d(-1, 0, 0), &centre,
                            &radius));
    EXPECT_NEAR(0.0, centre.x, 1e-15);
    EXPECT_NEAR(0.0, centre.y, 1e-15);
    EXPECT_NEAR(0.0, centre.z, 1e-15);
    EXPECT_NEAR(1.0, radius, 1e-15);
}

} // namespace
