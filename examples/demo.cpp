// A short walk through typical calls of the library: a local frame, a point
// carried into it and back, a rotation about an axis through a point, an
// alignment of one direction onto another, a planar rotation about a point,
// a rotation carried through a quaternion and back, a box carried through a
// rotation, a rigid matrix taken apart into its parameters, the circle through
// three points in space, the circles of a radius tangent to two lines, and a
// whole array of points carried through a frame at once; then the legacy
// road: a legacy frame, a point through it and back, a line and a plane
// carried through the same frame, and the four saved as text records and
// loaded back. Numbers are shown to six decimals.
#include "example_format.h"
#include "legacy_road.h"

#include <korvel/korvel.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using example::Fixed;
using example::Pair;
using example::Short;
using example::Triple;
using example::YesNo;

void Print(const char* label, const ixTuple3d& t) {
    std::printf("  %-34s %s\n", label, Triple(t).c_str());
}

// A point multiplies the matrix from the left (p * m), so the first three printed rows show where
// the axes go and the last one holds the translation.
void Print(const char* label, const ixMtx4d& m) {
    std::printf("  %s\n", label);
    for (long r = 0; r < 4; ++r) {
        std::printf("    [%s %s %s %s]\n", Fixed(m[r][0], 6, 10).c_str(),
                    Fixed(m[r][1], 6, 10).c_str(), Fixed(m[r][2], 6, 10).c_str(),
                    Fixed(m[r][3], 6, 10).c_str());
    }
}

/// The flag bits of ixMtxPar4d that GetMatrix reads, by name.
std::string FlagNames(unsigned long flags) {
    static const struct {
        unsigned long bit;
        const char* name;
    } kBits[] = {{0x1, "pivot"},
                 {0x2, "translation"},
                 {0x4, "rotation"},
                 {0x10, "uniform scale"},
                 {0x10000, "mirror x"}};
    // Bits outside the table are passed over: 0x6 gives "translation, rotation", while 0x8 alone
    // gives "none".
    std::string names;
    for (const auto& b : kBits) {
        if ((flags & b.bit) != 0) {
            names += names.empty() ? "" : ", ";
            names += b.name;
        }
    }
    return names.empty() ? "none" : names;
}

void Frame() {
    std::printf("Local frame from an origin and two axes\n");
    const ixCoord3d origin(10, 20, 0);
    const ixVec3d xAxis(0, 2, 0); // not of unit length: the frame normalises it
    const ixVec3d yAxis(-1, 0, 0);
    ixMtx4d frame(origin, xAxis, yAxis);
    Print("origin", origin);
    Print("x axis", xAxis);
    Print("y axis", yAxis);
    Print("frame (local to world)", frame);

    ixCoord3d local(1, 2, 3);
    // With x normalised to (0, 1, 0) and a third axis x cross y = (0, 0, 1), the result is (10,
    // 20, 0) + 1 * (0, 1, 0) + 2 * (-1, 0, 0) + 3 * (0, 0, 1) = (8, 21, 3).
    ixCoord3d world = local * frame;
    Print("local point", local);
    Print("in world coordinates", world);

    // Invert works in place, so it runs on a copy and frame keeps its local-to-world meaning.
    ixMtx4d toLocal(frame);
    const double det = toLocal.Invert();
    std::printf("  Invert returned determinant %s (0 would mean singular)\n", Short(det).c_str());
    Print("back in local coordinates", world * toLocal);
}

void Rotation() {
    std::printf("\nRotation by 90 degrees about the z direction through (1, 1, 0)\n");
    const ixCoord3d pivot(1, 1, 0);
    // A counter-clockwise quarter turn takes the offset (1, 0) from the pivot to (0, 1), so (2, 1,
    // 5) goes to (1, 2, 5). The vector v is a direction and takes no part in the translation.
    ixMtx4d turn(pivot, ixVec3d(0, 0, 1), korvel::Pi() / 2);
    ixCoord3d p(2, 1, 5);
    ixVec3d v(1, 0, 0);
    Print("point", p);
    Print("turned point", p * turn);
    Print("pivot stays", ixCoord3d(pivot) * turn);
    Print("direction (1, 0, 0) turns to", v * turn);
}

void Alignment() {
    std::printf("\nAlignment carrying (1, 2, 3) along +z onto the origin along +x\n");
    const ixCoord3d from(1, 2, 3), to(0, 0, 0);
    const ixVec3d d(0, 0, 5), e(1, 0, 0);
    ixMtx4d align(from, d, to, e);
    Print("alignment", align);
    Print("source point lands on", ixCoord3d(from) * align);
    // d has length 5, so a normalised copy is carried through; the printed direction can then be
    // compared with the unit vector e.
    Print("source direction becomes", ixVec3d(d).Normalize() * align);
    std::printf("  orthonormal: %s, mirrored: %s\n", YesNo(align.IsOrthonormal()),
                YesNo(align.IsMirrored()));
}

void PlanarRotation() {
    std::printf("\nPlanar rotation by 90 degrees about (1, 2)\n");
    ixCoord2d centre(1, 2);
    const ixMtx3d turn(centre, korvel::Pi() / 2);
    ixCoord2d p(3, 2);
    const ixCoord2d q = p * turn;
    const ixCoord2d stays = centre * turn;
    std::printf("  %s turns to %s; the centre stays at %s\n", Pair(p).c_str(), Pair(q).c_str(),
                Pair(stays).c_str());
    // A counter-clockwise quarter turn about (1, 2) needs the translation (1, 2) - (-2, 1) = (3,
    // 1). That row is part of the 3x3 matrix and is not of unit length, so the matrix as a whole
    // is not orthonormal although its turning part is.
    std::printf("  mirrored: %s, orthonormal: %s (its translation row is not zero)\n",
                YesNo(turn.IsMirrored()), YesNo(turn.IsOrthonormal()));
    ixCoord3d lifted = ixCoord3d(p) * turn.Promote4D();
    Print("promoted to space, (3, 2, 0) goes to", lifted);
}

void QuaternionRoundTrip() {
    std::printf("\nRotation by 2 radians about (1, 2, 2) through a quaternion and back\n");
    ixMtx4d rotation(ixCoord3d(0, 0, 0), ixVec3d(1, 2, 2), 2.0);
    ixVec4d q;
    EyeMatToQuat(rotation, &q);
    std::printf("  quaternion (x, y, z, w)            (%s, %s, %s, %s)\n", Short(q.x).c_str(),
                Short(q.y).c_str(), Short(q.z).c_str(), Short(q.w).c_str());
    // The expected values are worked out apart from the library: a quaternion holds half the
    // angle, here 1 of 2 radians, and (1, 2, 2) has length 3. That gives about (0.280490,
    // 0.560981, 0.560981, 0.540302).
    std::printf("  axis (1, 2, 2)/3 * sin(1), cos(1) = (%s, %s, %s, %s)\n",
                Short(std::sin(1.0) / 3).c_str(), Short(2 * std::sin(1.0) / 3).c_str(),
                Short(2 * std::sin(1.0) / 3).c_str(), Short(std::cos(1.0)).c_str());
    ixMtx4d back;
    EyeQuatToMat(q, &back);
    Print("matrix rebuilt from the quaternion", back);
    std::printf("  equal to the original within 1e-15: %s\n",
                YesNo(back.IsEqualWithinTol(rotation, 1e-15)));
}

void BoxThroughRotation() {
    std::printf("\nBox (0, 0, 0)-(2, 1, 1) carried through a rotation by 45 degrees about z\n");
    const ixBox3d box(ixCoord3d(0, 0, 0), ixCoord3d(2, 1, 1));
    ixMtx4d turn(ixCoord3d(0, 0, 0), ixVec3d(0, 0, 1), korvel::Pi() / 4);
    const ixBox3d turned = box * turn;
    Print("min corner", turned.get_min_corner());
    Print("max corner", turned.get_max_corner());
    ixCoord3d corners[8];
    box.get_points(corners);
    ixBox3d check;
    // SetEmpty must come before the first +=, so that check spans the added corners and nothing
    // else. Turned by 45 degrees, they reach from -1/sqrt 2 to 2/sqrt 2 on x and from 0 to 3/sqrt
    // 2 on y.
    check.SetEmpty();
    for (ixCoord3d& c : corners) {
        check += c * turn;
    }
    std::printf("  equal to the box of the 8 turned corners within 1e-15: %s\n",
                YesNo(turned.IsEqualWithinTol(check, 1e-15)));
}

void Decomposition() {
    std::printf("\nA rigid matrix taken apart into its parameters and put back together\n");
    ixMtx4d rigid(ixCoord3d(1, 0, 0), ixVec3d(1, 2, 2), 0.75);
    // Multiplying on the right makes the move act after the rotation; the other order would rotate
    // the move as well.
    rigid *= ixMtx4d(ixVec3d(5, -3, 2));
    Print("rotation by 0.75 about (1, 2, 2) through (1, 0, 0), then a move", rigid);
    ixMtxPar4d parts(rigid);
    ixRot3d rotation;
    parts.GetRotation(rotation);
    ixVec3d axis, translation;
    double angle = 0;
    rotation.GetAxis(&axis, &angle);
    parts.GetTranslation(translation);
    Print("axis", axis);
    std::printf("  %-34s %s\n", "angle", Short(angle).c_str());
    Print("translation", translation);
    const unsigned long flags = parts.GetFlags();
    std::printf("  %-34s 0x%lx (%s)\n", "flags", flags, FlagNames(flags).c_str());
    // The matrix is rebuilt from the parameters alone and compared within a tolerance, since the
    // way through an axis and an angle rounds.
    ixMtx4d rebuilt;
    parts.GetMatrix(&rebuilt);
    std::printf("  GetMatrix equals the original within 1e-14: %s\n",
                YesNo(rebuilt.IsEqualWithinTol(rigid, 1e-14)));
}

void CircleThroughThreePoints() {
    std::printf("\nCircle through (3, 0, 0), (0, 3, 0) and (0, 0, 3)\n");
    ixCoord3d centre;
    double radius = 0;
    // A return of 0 means no circle, and then centre and radius are not printed. Here the centre
    // is (1, 1, 1), at distance sqrt(4 + 1 + 1) from each point.
    if (Circle3Pts(ixCoord3d(3, 0, 0), ixCoord3d(0, 3, 0), ixCoord3d(0, 0, 3), &centre, &radius) !=
        0) {
        Print("centre", centre);
        std::printf("  %-34s %s (sqrt 6 = %s)\n", "radius", Short(radius).c_str(),
                    Short(std::sqrt(6.0)).c_str());
    }
}

void TangentCircles() {
    std::printf("\nCircles of radius 1 tangent to the x axis and to the line along (1, 1)\n");
    ixCoord2d origin(0, 0);
    ixVec2d xAxis(1, 0), diagonal(1, 1);
    CArray<ixCoord2d, ixCoord2d&> centres;
    // Both lines pass through the origin at 45 degrees to each other. The four centres lie at
    // 1/sin(22.5 degrees) = 2.613126 from it along the bisector, as (2.414214, 1) and its
    // opposite, and at 1/cos(22.5 degrees) = 1.082392 across it, as (0.414214, -1) and its
    // opposite.
    CirTangentToTwoLinesRadius(origin, xAxis, origin, diagonal, 1.0, centres);
    for (long i = 0; i < centres.GetSize(); ++i) {
        std::printf("  centre %ld                           %s\n", i, Pair(centres[i]).c_str());
    }
}

void WholeArrays() {
    std::printf("\nA ring of 100000 points through one frame, then its bounding box\n");
    constexpr std::size_t n = 100000;
    std::vector<ixCoord3d> ring(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The index stops at n - 1, one step short of the full turn, so the starting point is not
        // repeated.
        const double t = 2 * korvel::Pi() * static_cast<double>(i) / n;
        ring[i] = ixCoord3d(std::cos(t), std::sin(t), 0);
    }
    const ixMtx4d frame(ixCoord3d(10, 20, 30), ixVec3d(0, 1, 0), ixVec3d(0, 0, 1));
    std::vector<ixCoord3d> placed(n);
    korvel::TransformPoints(frame, ring.data(), placed.data(), n);
    // The frame lays the ring in the world plane x = 10, so the box has no thickness on x and
    // spans 19 to 21 on y and 29 to 31 on z.
    const ixBox3d box = korvel::BoundingBox(placed.data(), n);
    Print("min corner", box.get_min_corner());
    Print("max corner", box.get_max_corner());
    const ixCoord3d one = ring[12345] * frame;
    // memcmp is stricter than ==: it would also tell -0 from 0.
    std::printf("  point 12345 equals the scalar product bit for bit: %s\n",
                YesNo(std::memcmp(&placed[12345], &one, sizeof one) == 0));
}

} // namespace

int main() {
    Frame();
    Rotation();
    Alignment();
    PlanarRotation();
    QuaternionRoundTrip();
    BoxThroughRotation();
    Decomposition();
    CircleThroughThreePoints();
    TangentCircles();
    WholeArrays();
    LegacyRoad();
    return 0;
}
