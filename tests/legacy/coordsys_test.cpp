// Unit tests of the legacy coordinate system COORDSYS.
//
// Frames with axis-aligned, integer-valued axes have literal answers worked
// out by hand. Frames from the library's trigonometry are compared with those
// answers within rounding. Seeded random frames are checked by properties: a
// conversion out and back returns the point, and the conversion into the
// world agrees with origin + p.x X + p.y Y + p.z Z evaluated in long double
// from axes normalised in the test.
#include <korvel/legacy/coordsys.h>
#include <korvel/legacy/transf.h>

#include "case_name.h"
#include "line_plane_reference.h"

#include <gtest/gtest.h>

#include "interface/pins.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>

#if defined(_WIN32)
#include "windows/temp_file.h"
#endif

namespace {

using line_plane_reference::Cross;
using line_plane_reference::Dot;
using line_plane_reference::Draw;
using line_plane_reference::Gap;
using line_plane_reference::Near;
using line_plane_reference::Norm;
using line_plane_reference::R;
using line_plane_reference::Ref;

const double kPi = std::acos(-1.0);

// Every element of t within tol of m.
::testing::AssertionResult NearlyEquals(TRANSF t, const double (&m)[4][4], double tol) {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            if (!(std::fabs(t(i, j) - m[i][j]) <= tol)) {
                return ::testing::AssertionFailure() << "element (" << i << ", " << j << ") is "
                                                     << t(i, j) << ", want " << m[i][j];
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Every element of a equal to b's, bit for bit.
::testing::AssertionResult SameBits(const COORDSYS& a, const COORDSYS& b) {
    if (std::memcmp(static_cast<const void*>(&a), static_cast<const void*>(&b), sizeof a) == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "the stored doubles differ";
}

const double kIdentity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

// ---------------------------------------------------------------------------
// Exported interface

// Each pin compiles only when the member exists with exactly this type: every
// member is non-const and the angles are passed by const reference.
using Turn = COORDSYS (COORDSYS::*)(const double&);
using Turn3 = COORDSYS (COORDSYS::*)(const double&, const double&, const double&);
PIN(void (COORDSYS::*)(), &COORDSYS::Init);
PIN(void (COORDSYS::*)(const TRANSF&), &COORDSYS::Set);
PIN(void (COORDSYS::*)(const XYZ&, const VECTOR&, const VECTOR&), &COORDSYS::Set);
PIN(const COORDSYS& (COORDSYS::*)(const COORDSYS&), &COORDSYS::operator=);
PIN(const COORDSYS& (COORDSYS::*)(const TRANSF&), &COORDSYS::operator=);
PIN(XYZ (COORDSYS::*)(), &COORDSYS::GetOrigin);
PIN(VECTOR (COORDSYS::*)(), &COORDSYS::GetXAxis);
PIN(VECTOR (COORDSYS::*)(), &COORDSYS::GetYAxis);
PIN(VECTOR (COORDSYS::*)(), &COORDSYS::GetZAxis);
PIN(VECTOR (COORDSYS::*)(), &COORDSYS::GetPAxis);
PIN(TRANSF (COORDSYS::*)(), &COORDSYS::GetTranMatrix);
PIN(TRANSF (COORDSYS::*)(), &COORDSYS::GetTransFromUCSToWCSMatrix);
PIN(TRANSF (COORDSYS::*)(), &COORDSYS::GetTransFromWCSToUCSMatrix);
PIN(XYZ (COORDSYS::*)(const XYZ&), &COORDSYS::TransFromUCSToWCS);
PIN(VECTOR (COORDSYS::*)(const VECTOR&), &COORDSYS::TransFromUCSToWCS);
PIN(XYZ (COORDSYS::*)(const XYZ&), &COORDSYS::TransFromWCSToUCS);
PIN(VECTOR (COORDSYS::*)(const VECTOR&), &COORDSYS::TransFromWCSToUCS);
PIN(COORDSYS (COORDSYS::*)(const XYZ&), &COORDSYS::Move);
PIN(COORDSYS (COORDSYS::*)(const XYZ&), &COORDSYS::AutoMove);
PIN(Turn3, &COORDSYS::Rotate);
PIN(Turn3, &COORDSYS::AutoRotate);
PIN(Turn, &COORDSYS::RotateAroundXAxis);
PIN(Turn, &COORDSYS::RotateAroundYAxis);
PIN(Turn, &COORDSYS::RotateAroundZAxis);
PIN(Turn, &COORDSYS::AutoRotateAroundXAxis);
PIN(Turn, &COORDSYS::AutoRotateAroundYAxis);
PIN(Turn, &COORDSYS::AutoRotateAroundZAxis);
CONSTRUCTS(COORDSYS, const COORDSYS&);
CONSTRUCTS(COORDSYS, const TRANSF&);
CONSTRUCTS(COORDSYS, const XYZ&, const VECTOR&, const VECTOR&);
CONSTRUCTS(COORDSYS, const XYZ&, const XYZ&, const XYZ&, const XYZ&);
static_assert(std::is_constructible<COORDSYS, double (&)[4][4]>::value &&
                  !std::is_constructible<COORDSYS, const double (&)[4][4]>::value,
              "COORDSYS(double m[4][4]) takes a non-const array");
static_assert(sizeof(COORDSYS) == 256, "thirty-two doubles");
static_assert(std::is_trivially_copy_constructible<COORDSYS>::value &&
                  !std::is_trivially_copy_assignable<COORDSYS>::value,
              "copies as its doubles; the assignment returns a const reference");

TEST(LegacyCoordsysLayout, StorageIsTheFrameThenItsInverse) {
    const COORDSYS c(XYZ(1, 2, 3), VECTOR(0, 0, 1), VECTOR(0, 1, 0));
    double stored[32];
    std::memcpy(stored, static_cast<const void*>(&c), sizeof stored);
    // Frame: X (0, 1, 0), Y = Z x X = (-1, 0, 0), Z, P axis 0, origin, 1.
    // Inverse: the transposed axes and the origin row -origin R^T.
    const double expected[32] = {0, 1,  0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 1,  2, 3,  1,
                                 0, -1, 0, 1,  0, 0, 0, 0, 1, 0, 0, 0, -2, 1, -3, 1};
    for (int k = 0; k < 32; ++k) {
        EXPECT_EQ(stored[k], expected[k]) << "double " << k;
    }
}

// ---------------------------------------------------------------------------
// Construction and conversions

TEST(LegacyCoordsysState, DefaultAndInitAreTwoIdentities) {
    COORDSYS c;
    EXPECT_TRUE(NearlyEquals(c.GetTransFromUCSToWCSMatrix(), kIdentity, 0));
    EXPECT_TRUE(NearlyEquals(c.GetTransFromWCSToUCSMatrix(), kIdentity, 0));
    c.Set(XYZ(4, 5, 6), VECTOR(1, 0, 0), VECTOR(0, 1, 0));
    c.Init();
    EXPECT_TRUE(NearlyEquals(c.GetTransFromUCSToWCSMatrix(), kIdentity, 0));
    EXPECT_TRUE(NearlyEquals(c.GetTransFromWCSToUCSMatrix(), kIdentity, 0));
}

TEST(LegacyCoordsysState, CopyAndAssignmentCopyBothTransformsAsTheyAre) {
    Draw draw(6601u);
    COORDSYS c(draw.Point(), draw.Direction(), draw.Direction());
    const COORDSYS copy(c);
    EXPECT_TRUE(SameBits(copy, c));
    COORDSYS assigned;
    const COORDSYS& result = (assigned = c);
    EXPECT_EQ(&result, &assigned);
    EXPECT_TRUE(SameBits(assigned, c));
}

struct ConversionCase {
    std::string name;
    XYZ origin;
    VECTOR z, x;
    XYZ local; // a point in the system's coordinates
    XYZ world; // the same point in world coordinates
    VECTOR localVector, worldVector;
};

void PrintTo(const ConversionCase& c, std::ostream* os) {
    *os << c.name;
}

class LegacyCoordsysConversionTest : public ::testing::TestWithParam<ConversionCase> {};

// Integer frames with unit, perpendicular axes: every product and the inverse
// are exact up to the rounding of the elimination, well inside 1e-14.
TEST_P(LegacyCoordsysConversionTest, PointsCarryTheOriginAndVectorsDoNot) {
    const ConversionCase& k = GetParam();
    COORDSYS c(k.origin, k.z, k.x);
    EXPECT_TRUE(Near(c.TransFromUCSToWCS(k.local), k.world.x, k.world.y, k.world.z, 1e-14));
    EXPECT_TRUE(Near(c.TransFromWCSToUCS(k.world), k.local.x, k.local.y, k.local.z, 1e-14));
    EXPECT_TRUE(Near(c.TransFromUCSToWCS(k.localVector), k.worldVector.x, k.worldVector.y,
                     k.worldVector.z, 1e-14));
    EXPECT_TRUE(Near(c.TransFromWCSToUCS(k.worldVector), k.localVector.x, k.localVector.y,
                     k.localVector.z, 1e-14));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LegacyCoordsysConversionTest,
    ::testing::Values(ConversionCase{"WorldAligned",
                                     {1, 2, 3},
                                     {0, 0, 1},
                                     {1, 0, 0},
                                     {1, 0, 0},
                                     {2, 2, 3},
                                     {1, 0, 0},
                                     {1, 0, 0}},
                      // X (0, 1, 0), Y (-1, 0, 0): (1, 2, 3) goes to origin + (0, 1, 0) +
                      // (-2, 0, 0) + (0, 0, 3).
                      ConversionCase{"QuarterTurnAboutZ",
                                     {1, 2, 3},
                                     {0, 0, 1},
                                     {0, 1, 0},
                                     {1, 2, 3},
                                     {-1, 3, 6},
                                     {1, 2, 3},
                                     {-2, 1, 3}},
                      // Long axes are normalised: X (0, 0, 1), Z (1, 0, 0), Y = Z x X =
                      // (0, -1, 0).
                      ConversionCase{"LongAxesAlongXAndZ",
                                     {-4, 0, 2},
                                     {7, 0, 0},
                                     {0, 0, 0.5},
                                     {2, 1, -3},
                                     {-7, -1, 4},
                                     {0, 0, 1},
                                     {1, 0, 0}}),
    CaseName<ConversionCase>);

// The four ways to set a system from a transform all normalise the frame
// (axes of lengths 2, 3 and 4, a fourth column and m33 = 5) and invert the
// normalised frame.
TEST(LegacyCoordsysFromTransform, EveryWayFromATransformNormalisesAndInverts) {
    double m[4][4] = {{0, 2, 0, 7}, {-3, 0, 0, 8}, {0, 0, 4, 9}, {1, 2, 3, 5}};
    const double frame[4][4] = {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {1, 2, 3, 1}};
    // p_local = (p - origin) R^T: rows of R^T, then -origin R^T =
    // -(origin . X, origin . Y, origin . Z).
    const double inverse[4][4] = {{0, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {-2, 1, -3, 1}};
    const TRANSF t(m);
    COORDSYS fromTransform(t);
    COORDSYS fromArray(m);
    COORDSYS assigned;
    assigned = t;
    COORDSYS set;
    set.Set(t);
    std::pair<const char*, COORDSYS*> ways[] = {{"COORDSYS(t)", &fromTransform},
                                                {"COORDSYS(m)", &fromArray},
                                                {"operator=(t)", &assigned},
                                                {"Set(t)", &set}};
    for (auto& way : ways) {
        SCOPED_TRACE(way.first);
        EXPECT_TRUE(NearlyEquals(way.second->GetTransFromUCSToWCSMatrix(), frame, 0));
        EXPECT_TRUE(NearlyEquals(way.second->GetTransFromWCSToUCSMatrix(), inverse, 1e-15));
    }
}

TEST(LegacyCoordsysFromTransform, GettersReadTheFrameAndItsInverse) {
    double m[4][4] = {{0, 2, 0, 7}, {-3, 0, 0, 8}, {0, 0, 4, 9}, {1, 2, 3, 5}};
    COORDSYS c(m);
    EXPECT_TRUE(Near(c.GetOrigin(), 1, 2, 3, 0));
    EXPECT_TRUE(Near(c.GetXAxis(), 0, 1, 0, 0));
    EXPECT_TRUE(Near(c.GetYAxis(), -1, 0, 0, 0));
    EXPECT_TRUE(Near(c.GetZAxis(), 0, 0, 1, 0));
    EXPECT_TRUE(Near(c.GetPAxis(), 0, 0, 0, 0));
    double frame[4][4];
    TRANSF ucsToWcs = c.GetTransFromUCSToWCSMatrix();
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            frame[i][j] = ucsToWcs(i, j);
        }
    }
    EXPECT_TRUE(NearlyEquals(c.GetTranMatrix(), frame, 0)) << "both name the frame";
    TRANSF wcsToUcs = c.GetTransFromWCSToUCSMatrix();
    EXPECT_TRUE(NearlyEquals(ucsToWcs * wcsToUcs, kIdentity, 1e-15));
    EXPECT_TRUE(NearlyEquals(wcsToUcs * ucsToWcs, kIdentity, 1e-15));
}

TEST(LegacyCoordsysFromTransform, ShortAxisGivesIdentityFrameAndInverse) {
    // A Y axis of length 1e-13 cannot be normalised: the whole frame, origin
    // included, becomes the identity, and so does its inverse.
    double m[4][4] = {{2, 0, 0, 0}, {0, 1e-13, 0, 0}, {0, 0, 4, 0}, {1, 2, 3, 1}};
    COORDSYS c(m);
    EXPECT_TRUE(NearlyEquals(c.GetTransFromUCSToWCSMatrix(), kIdentity, 0));
    EXPECT_TRUE(NearlyEquals(c.GetTransFromWCSToUCSMatrix(), kIdentity, 0));
    // Parallel x and z leave Y = z x x zero: the same.
    COORDSYS parallel(XYZ(1, 2, 3), VECTOR(0, 0, 1), VECTOR(0, 0, 5));
    EXPECT_TRUE(NearlyEquals(parallel.GetTransFromUCSToWCSMatrix(), kIdentity, 0));
    EXPECT_TRUE(NearlyEquals(parallel.GetTransFromWCSToUCSMatrix(), kIdentity, 0));
}

TEST(LegacyCoordsysFromTransform, DependentUnitAxesKeepTheFrameAsItsOwnInverse) {
    // X and Y both (1, 0, 0): normalisable but singular, so the inverse is a
    // copy of the normalised frame.
    double m[4][4] = {{3, 0, 0, 0}, {2, 0, 0, 0}, {0, 0, 1, 0}, {1, 2, 3, 1}};
    const double frame[4][4] = {{1, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {1, 2, 3, 1}};
    COORDSYS c(m);
    EXPECT_TRUE(NearlyEquals(c.GetTransFromUCSToWCSMatrix(), frame, 0));
    EXPECT_TRUE(NearlyEquals(c.GetTransFromWCSToUCSMatrix(), frame, 0));
}

// Seeded frames with axes at least 30 degrees apart (so that the inverse is
// well conditioned) and points in [-10, 10]^3.
TEST(LegacyCoordsysProperty, ConversionOutAndBackReturnsThePoint) {
    const unsigned seed = 6602u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Draw draw(seed);
    int frames = 0;
    while (frames < 200) {
        const XYZ origin = draw.Point();
        const VECTOR z = draw.Direction();
        const VECTOR x = draw.Direction();
        const Ref cross = Cross(R(z), R(x));
        if (Norm(cross) < 0.5L * Norm(R(z)) * Norm(R(x))) {
            continue;
        }
        ++frames;
        COORDSYS c(origin, z, x);
        const XYZ p = draw.Point();
        const VECTOR v = draw.Direction();
        EXPECT_LE(Gap(c.TransFromWCSToUCS(c.TransFromUCSToWCS(p)), R(p)), 1e-12);
        EXPECT_LE(Gap(c.TransFromUCSToWCS(c.TransFromWCSToUCS(p)), R(p)), 1e-12);
        EXPECT_LE(Gap(c.TransFromWCSToUCS(c.TransFromUCSToWCS(v)), R(v)), 1e-12);
        EXPECT_LE(Gap(c.TransFromUCSToWCS(c.TransFromWCSToUCS(v)), R(v)), 1e-12);
        // Into the world: origin + p.x X + p.y Y + p.z Z with the axes x, z
        // and z x x each normalised, all in long double.
        const Ref ux = (1 / Norm(R(x))) * R(x);
        const Ref uz = (1 / Norm(R(z))) * R(z);
        const Ref uy = (1 / Norm(cross)) * cross;
        const Ref world = R(origin) + (static_cast<long double>(p.x) * ux) +
                          (static_cast<long double>(p.y) * uy) +
                          (static_cast<long double>(p.z) * uz);
        EXPECT_LE(Gap(c.TransFromUCSToWCS(p), world), 1e-12);
        const Ref worldVector = (static_cast<long double>(v.x) * ux) +
                                (static_cast<long double>(v.y) * uy) +
                                (static_cast<long double>(v.z) * uz);
        EXPECT_LE(Gap(c.TransFromUCSToWCS(v), worldVector), 1e-12);
    }
}

// ---------------------------------------------------------------------------
// From four points

struct FourPointCase {
    std::string name;
    XYZ a, b, c, d;
    XYZ origin;
    VECTOR x, y, z;
};

void PrintTo(const FourPointCase& c, std::ostream* os) {
    *os << c.name;
}

class LegacyCoordsysFourPointTest : public ::testing::TestWithParam<FourPointCase> {};

TEST_P(LegacyCoordsysFourPointTest, FrameHasXAlongTheFirstLine) {
    const FourPointCase& k = GetParam();
    COORDSYS c(k.a, k.b, k.c, k.d);
    EXPECT_TRUE(Near(c.GetOrigin(), k.origin.x, k.origin.y, k.origin.z, 1e-12));
    EXPECT_TRUE(Near(c.GetXAxis(), k.x.x, k.x.y, k.x.z, 1e-12));
    EXPECT_TRUE(Near(c.GetYAxis(), k.y.x, k.y.y, k.y.z, 1e-12));
    EXPECT_TRUE(Near(c.GetZAxis(), k.z.x, k.z.y, k.z.z, 1e-12));
    // The inverse belongs to the frame.
    EXPECT_TRUE(Near(c.TransFromWCSToUCS(k.origin), 0, 0, 0, 1e-12));
    EXPECT_TRUE(Near(c.TransFromWCSToUCS(k.origin + k.y), 0, 1, 0, 1e-12));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LegacyCoordsysFourPointTest,
    ::testing::Values(FourPointCase{"Parallel",
                                    {0, 0, 0},
                                    {1, 0, 0},
                                    {0, 5, 0},
                                    {1, 5, 0},
                                    {0, 0, 0},
                                    {1, 0, 0},
                                    {0, 1, 0},
                                    {0, 0, 1}},
                      // Y points from the first line towards the second, below it here.
                      FourPointCase{"ParallelOtherSide",
                                    {2, 0, 0},
                                    {4, 0, 0},
                                    {7, -5, 0},
                                    {3, -5, 0},
                                    {2, 0, 0},
                                    {1, 0, 0},
                                    {0, -1, 0},
                                    {0, 0, -1}},
                      FourPointCase{"Meeting",
                                    {0, 0, 0},
                                    {1, 0, 0},
                                    {3, -1, 0},
                                    {3, 1, 0},
                                    {3, 0, 0},
                                    {1, 0, 0},
                                    {0, 1, 0},
                                    {0, 0, 1}},
                      // Z = L1 x L2, so Y is on the side L2's direction points to: here
                      // L2 runs towards -y.
                      FourPointCase{"MeetingAtAnAngle",
                                    {-1, 0, 0},
                                    {3, 0, 0},
                                    {2, 2, 0},
                                    {1, 1, 0},
                                    {0, 0, 0},
                                    {1, 0, 0},
                                    {0, -1, 0},
                                    {0, 0, -1}},
                      // Skew: the origin is the foot of the common perpendicular on the
                      // first line.
                      FourPointCase{"Skew",
                                    {1, 1, 1},
                                    {1, 1, 3},
                                    {0, 0, 2},
                                    {1, 0, 2},
                                    {1, 1, 2},
                                    {0, 0, 1},
                                    {1, 0, 0},
                                    {0, 1, 0}},
                      // One line: origin a, X along it, Y and Z from the one-axis frame
                      // about the line (its X (0, 0, -1) and Y (0, 1, 0) for the world X
                      // direction, its X (0, -1, 0) and Y (1, 0, 0) for the world Z).
                      FourPointCase{"CoincidentAlongWorldX",
                                    {0, 0, 0},
                                    {1, 0, 0},
                                    {2, 0, 0},
                                    {5, 0, 0},
                                    {0, 0, 0},
                                    {1, 0, 0},
                                    {0, 0, -1},
                                    {0, 1, 0}},
                      FourPointCase{"CoincidentAlongWorldZ",
                                    {1, 1, 0},
                                    {1, 1, 4},
                                    {1, 1, 7},
                                    {1, 1, -2},
                                    {1, 1, 0},
                                    {0, 0, 1},
                                    {0, -1, 0},
                                    {1, 0, 0}},
                      // a and b the same point: no direction, so the identity.
                      FourPointCase{"FirstLineWithoutDirection",
                                    {4, 4, 4},
                                    {4, 4, 4},
                                    {0, 0, 0},
                                    {1, 0, 0},
                                    {0, 0, 0},
                                    {1, 0, 0},
                                    {0, 1, 0},
                                    {0, 0, 1}}),
    CaseName<FourPointCase>);

// One line in a general direction, given twice with different points and
// opposite senses: origin exactly a, X along a to b, and orthonormal,
// right-handed axes (checked against long double products).
TEST(LegacyCoordsysFourPoints, CoincidentLinesGiveAnOrthonormalRightHandedFrameAtA) {
    const XYZ a(1, 2, 3);
    const Ref along = {1.0L / 3, 2.0L / 3, 2.0L / 3};
    const XYZ b(4, 8, 9);    // a + 3 (1, 2, 2)
    const XYZ c(-1, -2, -1); // a - 2 (1, 2, 2)
    const XYZ d(2.5, 5, 6);  // a + 1.5 (1, 2, 2)
    COORDSYS frame(a, b, c, d);
    EXPECT_TRUE(Near(frame.GetOrigin(), 1, 2, 3, 0));
    const Ref x = R(frame.GetXAxis()), y = R(frame.GetYAxis()), z = R(frame.GetZAxis());
    EXPECT_LE(Gap(frame.GetXAxis(), along), 1e-15);
    EXPECT_NEAR(static_cast<double>(Norm(y)), 1.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(Norm(z)), 1.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(Dot(x, y)), 0.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(Dot(x, z)), 0.0, 1e-15);
    EXPECT_NEAR(static_cast<double>(Dot(y, z)), 0.0, 1e-15);
    EXPECT_LE(Gap(frame.GetZAxis(), Cross(x, y)), 1e-15) << "right-handed";
    // The second line runs along the system's X axis.
    EXPECT_TRUE(Near(frame.TransFromWCSToUCS(c), -6, 0, 0, 1e-12));
    EXPECT_TRUE(Near(frame.TransFromWCSToUCS(d), 4.5, 0, 0, 1e-12));
    // The axes across the line are those of the one-axis frame about
    // (1, 2, 2) / 3, worked out by hand: its reference vector is d x h =
    // (-4, 2, 0) / 9 with h = (1, 2, 0) / 3 the projection onto XY, so its X
    // axis is (r / |r|) x d = (2, 4, -5) / (3 sqrt 5) and its Y axis d x X =
    // (-2, 1, 0) / sqrt 5. They become this system's Y and Z.
    const long double root5 = std::sqrt(5.0L);
    EXPECT_LE(Gap(frame.GetYAxis(), {2 / (3 * root5), 4 / (3 * root5), -5 / (3 * root5)}), 1e-15);
    EXPECT_LE(Gap(frame.GetZAxis(), {-2 / root5, 1 / root5, 0}), 1e-15);
}

// ---------------------------------------------------------------------------
// Move and rotate

struct MotionCase {
    std::string name;
    std::function<COORDSYS(COORDSYS&)> apply;
    XYZ origin;
    VECTOR x, y;
};

void PrintTo(const MotionCase& c, std::ostream* os) {
    *os << c.name;
}

class LegacyCoordsysMotionTest : public ::testing::TestWithParam<MotionCase> {};

// From the world-aligned system at (5, 6, 7). World rotations turn the origin
// about the world axis (a quarter turn about X takes (y, z) to (-z, y));
// own rotations keep it. Each result is a new system with its own inverse and
// leaves the original unchanged.
TEST_P(LegacyCoordsysMotionTest, ResultIsANewSystemWithAFreshInverse) {
    const MotionCase& k = GetParam();
    COORDSYS start(XYZ(5, 6, 7), VECTOR(0, 0, 1), VECTOR(1, 0, 0));
    const COORDSYS before(start);
    COORDSYS moved = k.apply(start);
    EXPECT_TRUE(SameBits(start, before)) << "the original is unchanged";
    EXPECT_TRUE(Near(moved.GetOrigin(), k.origin.x, k.origin.y, k.origin.z, 1e-12));
    EXPECT_TRUE(Near(moved.GetXAxis(), k.x.x, k.x.y, k.x.z, 1e-12));
    EXPECT_TRUE(Near(moved.GetYAxis(), k.y.x, k.y.y, k.y.z, 1e-12));
    EXPECT_TRUE(Near(moved.TransFromWCSToUCS(k.origin), 0, 0, 0, 1e-12));
    EXPECT_TRUE(Near(moved.TransFromWCSToUCS(k.origin + k.x), 1, 0, 0, 1e-12));
    EXPECT_TRUE(Near(moved.TransFromWCSToUCS(k.origin + k.y), 0, 1, 0, 1e-12));
}

const double kQuarter = kPi / 2;
const double kZero = 0.0;
const double kHalf = kPi;

INSTANTIATE_TEST_SUITE_P(
    Cases, LegacyCoordsysMotionTest,
    ::testing::Values(MotionCase{"Move",
                                 [](COORDSYS& c) { return c.Move(XYZ(0, 1, 0)); },
                                 {5, 7, 7},
                                 {1, 0, 0},
                                 {0, 1, 0}},
                      MotionCase{"AutoMove",
                                 [](COORDSYS& c) { return c.AutoMove(XYZ(0, 1, 0)); },
                                 {5, 7, 7},
                                 {1, 0, 0},
                                 {0, 1, 0}},
                      MotionCase{"RotateAroundXAxis",
                                 [](COORDSYS& c) { return c.RotateAroundXAxis(kQuarter); },
                                 {5, -7, 6},
                                 {1, 0, 0},
                                 {0, 0, 1}},
                      MotionCase{"RotateAroundYAxis",
                                 [](COORDSYS& c) { return c.RotateAroundYAxis(kQuarter); },
                                 {7, 6, -5},
                                 {0, 0, -1},
                                 {0, 1, 0}},
                      MotionCase{"RotateAroundZAxis",
                                 [](COORDSYS& c) { return c.RotateAroundZAxis(kQuarter); },
                                 {-6, 5, 7},
                                 {0, 1, 0},
                                 {-1, 0, 0}},
                      MotionCase{"AutoRotateAroundXAxis",
                                 [](COORDSYS& c) { return c.AutoRotateAroundXAxis(kQuarter); },
                                 {5, 6, 7},
                                 {1, 0, 0},
                                 {0, 0, 1}},
                      MotionCase{"AutoRotateAroundYAxis",
                                 [](COORDSYS& c) { return c.AutoRotateAroundYAxis(kQuarter); },
                                 {5, 6, 7},
                                 {0, 0, -1},
                                 {0, 1, 0}},
                      MotionCase{"AutoRotateAroundZAxis",
                                 [](COORDSYS& c) { return c.AutoRotateAroundZAxis(kQuarter); },
                                 {5, 6, 7},
                                 {0, 1, 0},
                                 {-1, 0, 0}},
                      // About world X, then world Y: the origin (5, 6, 7) goes to
                      // (5, -7, 6), then (6, -7, -5).
                      MotionCase{"RotateXThenY",
                                 [](COORDSYS& c) { return c.Rotate(kQuarter, kQuarter, kZero); },
                                 {6, -7, -5},
                                 {0, 0, -1},
                                 {1, 0, 0}},
                      // About its own X (Y goes to world Z), then its own new Y (world Z):
                      // X goes to world Y.
                      MotionCase{
                          "AutoRotateXThenY",
                          [](COORDSYS& c) { return c.AutoRotate(kQuarter, kQuarter, kZero); },
                          {5, 6, 7},
                          {0, 1, 0},
                          {0, 0, 1}},
                      // Then a half turn about world Z: (6, -7, -5) goes to (-6, 7, -5).
                      MotionCase{"RotateXThenYThenZ",
                                 [](COORDSYS& c) { return c.Rotate(kQuarter, kQuarter, kHalf); },
                                 {-6, 7, -5},
                                 {0, 0, -1},
                                 {-1, 0, 0}},
                      // About its own X (Y goes to world Z), then a half turn about its own
                      // Z: X and Y reverse.
                      MotionCase{"AutoRotateXThenZ",
                                 [](COORDSYS& c) { return c.AutoRotate(kQuarter, kZero, kHalf); },
                                 {5, 6, 7},
                                 {-1, 0, 0},
                                 {0, 0, -1}}),
    CaseName<MotionCase>);

// A system read from a record may hold a frame that is not normalised and an
// inverse that does not belong to it. Copies keep both as they are; every
// member that returns a new system normalises the frame again and inverts it
// afresh, and leaves this one as it was.
TEST(LegacyCoordsysMotion, RecordedSystemIsCopiedAsItIsAndRebuiltByEveryMotion) {
    // Frame: axes (0, 2, 0), (-3, 0, 0), (0, 0, 4), a fourth column and
    // m33 = 5; stored "inverse": a shift by (9, 8, 7), unrelated to it.
    double frameElements[4][4] = {{0, 2, 0, 7}, {-3, 0, 0, 8}, {0, 0, 4, 9}, {1, 2, 3, 5}};
    double shiftElements[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {9, 8, 7, 1}};
    TRANSF frame(frameElements);
    TRANSF shift(shiftElements);
#if defined(_WIN32)
    std::FILE* stream = korvel_test::TempStream();
#else
    std::FILE* stream = std::tmpfile();
#endif
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(frame.Save(stream), 1);
    ASSERT_EQ(shift.Save(stream), 1);
    std::rewind(stream);
    COORDSYS recorded;
    ASSERT_EQ(recorded.Load(stream), 1);
    std::fclose(stream);
    ASSERT_TRUE(NearlyEquals(recorded.GetTransFromUCSToWCSMatrix(), frameElements, 0));
    ASSERT_TRUE(NearlyEquals(recorded.GetTransFromWCSToUCSMatrix(), shiftElements, 0));

    const COORDSYS copy(recorded);
    EXPECT_TRUE(SameBits(copy, recorded));
    COORDSYS assigned;
    assigned = recorded;
    EXPECT_TRUE(SameBits(assigned, recorded));

    // Zero moves and turns leave the transform's elements as they are, so
    // each result is the normalised frame with the inverse of that.
    const double normalised[4][4] = {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {1, 2, 3, 1}};
    const double inverse[4][4] = {{0, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {-2, 1, -3, 1}};
    const std::pair<const char*, std::function<COORDSYS(COORDSYS&)>> motions[] = {
        {"Move", [](COORDSYS& c) { return c.Move(XYZ(0, 0, 0)); }},
        {"AutoMove", [](COORDSYS& c) { return c.AutoMove(XYZ(0, 0, 0)); }},
        {"Rotate", [](COORDSYS& c) { return c.Rotate(kZero, kZero, kZero); }},
        {"AutoRotate", [](COORDSYS& c) { return c.AutoRotate(kZero, kZero, kZero); }},
        {"RotateAroundXAxis", [](COORDSYS& c) { return c.RotateAroundXAxis(kZero); }},
        {"RotateAroundYAxis", [](COORDSYS& c) { return c.RotateAroundYAxis(kZero); }},
        {"RotateAroundZAxis", [](COORDSYS& c) { return c.RotateAroundZAxis(kZero); }},
        {"AutoRotateAroundXAxis", [](COORDSYS& c) { return c.AutoRotateAroundXAxis(kZero); }},
        {"AutoRotateAroundYAxis", [](COORDSYS& c) { return c.AutoRotateAroundYAxis(kZero); }},
        {"AutoRotateAroundZAxis", [](COORDSYS& c) { return c.AutoRotateAroundZAxis(kZero); }}};
    for (const auto& motion : motions) {
        SCOPED_TRACE(motion.first);
        COORDSYS start(recorded);
        COORDSYS result = motion.second(start);
        EXPECT_TRUE(SameBits(start, recorded)) << "the original is unchanged";
        EXPECT_TRUE(NearlyEquals(result.GetTransFromUCSToWCSMatrix(), normalised, 0));
        EXPECT_TRUE(NearlyEquals(result.GetTransFromWCSToUCSMatrix(), inverse, 1e-15));
    }
}

TEST(LegacyCoordsysMotion, MoveIsInWorldTermsAndAutoMoveAlongTheOwnAxes) {
    COORDSYS aligned(XYZ(5, 0, 0), VECTOR(0, 0, 1), VECTOR(1, 0, 0));
    EXPECT_TRUE(Near(aligned.AutoMove(XYZ(0, 1, 0)).GetOrigin(), 5, 1, 0, 0));
    EXPECT_TRUE(Near(aligned.Move(XYZ(0, 1, 0)).GetOrigin(), 5, 1, 0, 0));
    EXPECT_TRUE(Near(aligned.AutoRotateAroundZAxis(kQuarter).GetOrigin(), 5, 0, 0, 0));
    EXPECT_TRUE(Near(aligned.RotateAroundZAxis(kQuarter).GetOrigin(), 0, 5, 0, 1e-12));
    // With the X axis along the world Y, the two moves part.
    COORDSYS turned(XYZ(5, 0, 0), VECTOR(0, 0, 1), VECTOR(0, 1, 0));
    EXPECT_TRUE(Near(turned.AutoMove(XYZ(1, 0, 0)).GetOrigin(), 5, 1, 0, 0));
    EXPECT_TRUE(Near(turned.Move(XYZ(1, 0, 0)).GetOrigin(), 6, 0, 0, 0));
    EXPECT_TRUE(
        Near(turned.AutoMove(XYZ(1, 0, 0)).TransFromWCSToUCS(XYZ(5, 1, 0)), 0, 0, 0, 1e-15));
}

} // namespace
