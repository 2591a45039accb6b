// A host program that carries its own versions of members the library calls
// internally (ixVec3d::Dot, ixVec3d::Cross, ixVec3d::Length, and the 4x4
// product, in-place product and inverse, which the library binds to a kernel
// while it loads), exported from the executable as a host's own copy of a
// class of the same name would be. The library's results must keep their
// bits: its internal calls bind to its own definitions. The host's own calls
// do reach its versions, which shows that the replacement is in effect. The
// program is compiled with KORVEL_NO_HOST_INLINE, so that the header declares
// the products as plain members whatever the host's instruction set.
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
// Each leaves the matrix as it is; the inverse reports success.
ixMtx4d ixMtx4d::operator*(const ixMtx4d&) const {
    return *this;
}
ixMtx4d& ixMtx4d::operator*=(const ixMtx4d&) {
    return *this;
}
double ixMtx4d::Invert() {
    return 2.0;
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

    const ixMtx4d half(2.0);
    const ixMtx4d shift(ixVec3d(1, 2, 3));
    ixMtx4d m(half);
    EXPECT_EQ(2.0, m.Invert());
    m *= shift;
    EXPECT_EQ(1, m == half);
    EXPECT_EQ(1, (half * shift) == half);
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

// The rotation about a line and the reflection in a plane are products of
// a translation, a turn or mirror, and the translation back; the reflection
// also inverts one of its factors.
TEST(Interposition, RotationAboutALineAndReflection_KeepTheLibrarysBits) {
    // A quarter turn about z through (1, 0, 0) carries the origin to (1, -1).
    const ixMtx4d turn(ixCoord3d(1, 0, 0), ixVec3d(0, 0, 1), 1.5707963267948966);
    EXPECT_NEAR(1.0, turn[3][0], 1e-15);
    EXPECT_NEAR(-1.0, turn[3][1], 1e-15);
    EXPECT_EQ(0.0, turn[3][2]);
    EXPECT_NEAR(1.0, turn[0][1], 1e-15);
    EXPECT_NEAR(-1.0, turn[1][0], 1e-15);

    // The plane x = 2: every factor is exact, so the reflection x -> 4 - x is.
    ixMtx4d mirror;
    mirror.MirrorAboutPlane(ixCoord3d(2, 0, 0), ixVec3d(1, 0, 0));
    const double want[4][4] = {{-1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {4, 0, 0, 1}};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(want[r][c], mirror[r][c]) << "m" << r << c;
        }
    }
    // The plane y = 0, reached by a quarter turn and its inverse.
    ixMtx4d mirrorY;
    mirrorY.MirrorAboutPlane(ixCoord3d(0, 0, 0), ixVec3d(0, 1, 0));
    const double wantY[4][4] = {{1, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(wantY[r][c], mirrorY[r][c], 1e-15) << "m" << r << c;
        }
    }
}

TEST(Interposition, OrthonormalTestAndClosestPoints_UseTheLibrarysInverse) {
    // A turn of 0.5 rad: its inverse is its transpose.
    const ixMtx4d turn(ixCoord3d(0, 0, 0), ixVec3d(0, 0, 1), 0.5);
    EXPECT_EQ(1, turn.IsOrthonormal());
    EXPECT_EQ(0, ixMtx4d(2.0).IsOrthonormal());

    // Skew lines whose common normal is x: the closest points are found in a
    // frame turned to put that normal on z, and mapped back by its inverse.
    double dist = 0;
    ixCoord3d q1(9, 9, 9), q2(9, 9, 9);
    ASSERT_EQ(1, LnLnMinDist(ixCoord3d(0, 0, 0), ixVec3d(0, 1, 0), ixCoord3d(2, 0, 0),
                             ixVec3d(0, 0, 1), &dist, &q1, &q2));
    EXPECT_EQ(2.0, dist);
    EXPECT_NEAR(0.0, q1.x, 1e-15);
    EXPECT_NEAR(0.0, q1.y, 1e-15);
    EXPECT_NEAR(0.0, q1.z, 1e-15);
    EXPECT_NEAR(2.0, q2.x, 1e-15);
    EXPECT_NEAR(0.0, q2.y, 1e-15);
    EXPECT_NEAR(0.0, q2.z, 1e-15);
}

// The conversion of a transform to metres is two 4x4 products; on a
// translation every element comes out exact.
TEST(Interposition, TransformToMetres_UsesTheLibrarysProduct) {
    ixMtx4d metres;
    EYEcm2m(ixMtx4d(ixVec3d(250, 500, -100)), metres);
    const double want[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {2.5, 5, -1, 1}};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(want[r][c], metres[r][c]) << "m" << r << c;
        }
    }
}

} // namespace
