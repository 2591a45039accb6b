// Unit tests of the numbered box routines.
//
// Overlap: a table of touching faces, edges and corners, 1e-9 gaps on each
// axis and boxes compared as stored, in both argument orders, and a seeded
// comparison of both tests with an interval check written here on boxes of
// the integer grid, where ties are common. Span: crafted pairs with literal
// answers, the length threshold of the direction on both sides, directions
// long enough to overflow, and a seeded comparison in long double with the
// projections of the corners onto the unit direction. Boxes of a triangle
// list: literal boxes in list order, the empty list, and a long list held
// to the property that each box is the tightest one around its triangle;
// the arrays are released with delete[] (the sanitizer build checks the
// pairing).
#include <korvel/legacy/boxes.h>
#include <korvel/legacy/points.h>
#include <korvel/routines/box_routines.h>

#include "case_name.h"
#include "golden_inputs.h"
#include "under_valgrind.h"

#include <gtest/gtest.h>

#include "interface/pins.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <vector>

namespace {

PIN(int (*)(const BOX3D&, const BOX3D&), &IsBoxBoxIntersect);
PIN(int (*)(const BOX3D&, const BOX3D&, const BOX3D&), &IsBox3Intersect);
PIN(double (*)(const BOX3D&, const BOX3D&, const XYZ&), &BoxBoxSpanAlongDir);
PIN(BOX3D* (*)(const TriNode*), &TriListToBoxes);

using L = long double;

BOX3D Box(double x0, double y0, double z0, double x1, double y1, double z1) {
    return BOX3D(x0, y0, z0, x1, y1, z1);
}

BOX3D Empty() {
    BOX3D b;
    b.SetEmpty();
    return b;
}

void ExpectBox(const BOX3D& expected, const BOX3D& actual) {
    EXPECT_EQ(expected.minX, actual.minX);
    EXPECT_EQ(expected.minY, actual.minY);
    EXPECT_EQ(expected.minZ, actual.minZ);
    EXPECT_EQ(expected.maxX, actual.maxX);
    EXPECT_EQ(expected.maxY, actual.maxY);
    EXPECT_EQ(expected.maxZ, actual.maxZ);
}

const BOX3D kUnit = Box(0, 0, 0, 1, 1, 1);

struct OverlapCase {
    const char* name;
    BOX3D a, b;
    int expected;
};

void PrintTo(const OverlapCase& c, std::ostream* os) {
    *os << c.name;
}

const OverlapCase kOverlapCases[] = {
    {"Overlapping", kUnit, Box(0.5, 0.5, 0.5, 2, 2, 2), 1},
    {"Contained", Box(-5, -5, -5, 5, 5, 5), Box(1, 2, 3, 2, 3, 4), 1},
    {"Identical", kUnit, kUnit, 1},
    {"SharedFaceX", kUnit, Box(1, 0, 0, 2, 1, 1), 1},
    {"SharedFaceY", kUnit, Box(0, 1, 0, 1, 2, 1), 1},
    {"SharedFaceZ", kUnit, Box(0, 0, 1, 1, 1, 2), 1},
    {"SharedEdge", kUnit, Box(1, 1, 0, 2, 2, 1), 1},
    {"SharedCorner", kUnit, Box(1, 1, 1, 2, 2, 2), 1},
    {"PointBoxOnACorner", kUnit, Box(1, 1, 1, 1, 1, 1), 1},
    {"GapOfANanometreX", kUnit, Box(1 + 1e-9, 0, 0, 2, 1, 1), 0},
    {"GapOfANanometreY", kUnit, Box(0, 1 + 1e-9, 0, 1, 2, 1), 0},
    {"GapOfANanometreZ", kUnit, Box(0, 0, 1 + 1e-9, 1, 1, 2), 0},
    {"GapBelowX", kUnit, Box(-1, 0, 0, -1e-9, 1, 1), 0},
    {"GapBelowY", kUnit, Box(0, -1, 0, 1, -1e-9, 1), 0},
    {"GapBelowZ", kUnit, Box(0, 0, -1, 1, 1, -1e-9), 0},
    {"OverlapOnTwoAxesOnly", kUnit, Box(0.5, 0.5, 3, 2, 2, 4), 0},
    {"EmptyBoxMeetsNothing", Empty(), kUnit, 0},
    {"TwoEmptyBoxes", Empty(), Empty(), 0},
    // Corners as stored: minX 1 above maxX 0 still touches the unit box
    // (neither 1 > 1 nor 0 > 0), but misses a box that ends at 0.8.
    {"UnsortedBoxTouchesAsStored", Box(1, 0, 0, 0, 1, 1), kUnit, 1},
    {"UnsortedBoxMissesAsStored", Box(1, 0, 0, 0, 1, 1), Box(0.2, 0, 0, 0.8, 1, 1), 0},
};

class IsBoxBoxIntersectTable : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(IsBoxBoxIntersectTable, TellsOverlapInBothOrders) {
    const OverlapCase& c = GetParam();
    EXPECT_EQ(c.expected, IsBoxBoxIntersect(c.a, c.b));
    EXPECT_EQ(c.expected, IsBoxBoxIntersect(c.b, c.a));
}

INSTANTIATE_TEST_SUITE_P(IsBoxBoxIntersect, IsBoxBoxIntersectTable,
                         ::testing::ValuesIn(kOverlapCases), CaseName<OverlapCase>);

TEST(IsBox3Intersect, AChainThatDoesNotCloseIsNoTripleOverlap) {
    // a meets b and b meets c, each on a face, but c misses a; rotating the
    // arguments puts the missing pair first, second and third.
    const BOX3D a = kUnit, b = Box(1, 0, 0, 2, 1, 1), c = Box(2, 0, 0, 3, 1, 1);
    EXPECT_EQ(1, IsBoxBoxIntersect(a, b));
    EXPECT_EQ(1, IsBoxBoxIntersect(b, c));
    EXPECT_EQ(0, IsBox3Intersect(a, b, c));
    EXPECT_EQ(0, IsBox3Intersect(b, c, a));
    EXPECT_EQ(0, IsBox3Intersect(c, a, b));
}

TEST(IsBox3Intersect, ThreeBoxesMeetingPairwise) {
    // Overlapping in [1, 2]^3.
    EXPECT_EQ(1,
              IsBox3Intersect(Box(0, 0, 0, 2, 2, 2), Box(1, 1, 1, 3, 3, 3), Box(1, 0, 1, 2, 3, 2)));
    // Touching at the single point (2, 2, 2) counts for every pair.
    EXPECT_EQ(1,
              IsBox3Intersect(Box(0, 0, 0, 2, 2, 2), Box(2, 2, 2, 3, 3, 3), Box(2, 2, 2, 2, 2, 2)));
    // A nanometre off that point, the third box misses the first.
    EXPECT_EQ(0, IsBox3Intersect(Box(0, 0, 0, 2, 2, 2), Box(2, 2, 2, 3, 3, 3),
                                 Box(2 + 1e-9, 2, 2, 3, 3, 3)));
}

// The reference overlap: on every axis the larger minimum is at most the
// smaller maximum, for boxes with sorted corners.
bool Overlaps(const BOX3D& a, const BOX3D& b) {
    return std::max(a.minX, b.minX) <= std::min(a.maxX, b.maxX) &&
           std::max(a.minY, b.minY) <= std::min(a.maxY, b.maxY) &&
           std::max(a.minZ, b.minZ) <= std::min(a.maxZ, b.maxZ);
}

BOX3D GridBox(std::mt19937& rng) {
    double lo[3], hi[3];
    for (int k = 0; k < 3; ++k) {
        const double u = static_cast<double>(rng() % 6), v = static_cast<double>(rng() % 6);
        lo[k] = std::min(u, v);
        hi[k] = std::max(u, v);
    }
    return Box(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
}

TEST(IsBox3Intersect, GridBoxesAgreeWithIntervalOverlap) {
    std::mt19937 rng(4711);
    int touching = 0, both[2] = {0, 0};
    for (int i = 0; i < 20000; ++i) {
        const BOX3D a = GridBox(rng), b = GridBox(rng), c = GridBox(rng);
        const bool ab = Overlaps(a, b), bc = Overlaps(b, c), ca = Overlaps(c, a);
        ASSERT_EQ(ab ? 1 : 0, IsBoxBoxIntersect(a, b)) << i;
        ASSERT_EQ(ab ? 1 : 0, IsBoxBoxIntersect(b, a)) << i;
        const int all = ab && bc && ca ? 1 : 0;
        ASSERT_EQ(all, IsBox3Intersect(a, b, c)) << i;
        both[all]++;
        touching += ab && (a.maxX == b.minX || a.maxY == b.minY || a.maxZ == b.minZ) ? 1 : 0;
    }
    EXPECT_GT(touching, 500);
    EXPECT_GT(both[0], 1000);
    EXPECT_GT(both[1], 1000);
}

TEST(BoxBoxSpanAlongDir, UnitBoxesFiveApartAlongX) {
    const BOX3D a = kUnit, b = Box(5, 0, 0, 6, 1, 1);
    // Along x the pair spans [0, 6], whatever the direction's length or
    // sense.
    for (double s : {1.0, -1.0, 1e-3, 1e6}) {
        EXPECT_EQ(6.0, BoxBoxSpanAlongDir(a, b, XYZ(s, 0, 0))) << s;
        EXPECT_EQ(6.0, BoxBoxSpanAlongDir(b, a, XYZ(s, 0, 0))) << s;
    }
    // Across it, both boxes span [0, 1].
    EXPECT_EQ(1.0, BoxBoxSpanAlongDir(a, b, XYZ(0, 1, 0)));
    EXPECT_EQ(1.0, BoxBoxSpanAlongDir(a, b, XYZ(0, 0, -2)));
    // Without a direction, the largest corner-to-corner distance.
    EXPECT_EQ(std::sqrt(38.0), BoxBoxSpanAlongDir(a, b, XYZ(0, 0, 0)));
}

TEST(BoxBoxSpanAlongDir, CountsOnlyPairsAcrossTheTwoBoxes) {
    // b = [2, 3] inside a = [0, 10] along x: the farthest corners of a and
    // b are 8 apart (0 to 3 is 3, 2 to 10 is 8), not a's own extent of 10.
    EXPECT_EQ(8.0, BoxBoxSpanAlongDir(Box(0, 0, 0, 10, 1, 1), Box(2, 0, 0, 3, 1, 1), XYZ(1, 0, 0)));
    // Overlapping boxes: [0, 1] and [0.5, 2] span 2 from 0 to 2.
    EXPECT_EQ(2.0, BoxBoxSpanAlongDir(kUnit, Box(0.5, 0, 0, 2, 1, 1), XYZ(1, 0, 0)));
}

TEST(BoxBoxSpanAlongDir, ShortDirectionLeavesTheCornersUnprojected) {
    const BOX3D a = kUnit, b = Box(5, 0, 0, 6, 1, 1);
    // 100 x 1e-7 rounds to 9.999999999999999e-06, shorter than 1e-5 (strict):
    // the corners stay as they are.
    EXPECT_EQ(std::sqrt(38.0), BoxBoxSpanAlongDir(a, b, XYZ(1e-7, 0, 0)));
    EXPECT_EQ(std::sqrt(38.0), BoxBoxSpanAlongDir(a, b, XYZ(0, 3e-8, 4e-8)));
    // Its neighbour above gives exactly 1e-5: projected.
    const double justLongEnough = std::nextafter(1e-7, 1.0);
    ASSERT_EQ(1e-5, 100.0 * justLongEnough);
    EXPECT_EQ(6.0, BoxBoxSpanAlongDir(a, b, XYZ(justLongEnough, 0, 0)));
}

TEST(BoxBoxSpanAlongDir, DirectionsLongEnoughToOverflowKeepTheirLine) {
    // Taken literally, 100 dir has a length that overflows: 1e200 gave a
    // unit direction of zeros and a span of 0, 1e307 an infinite component,
    // a NaN direction and a span of -1.
    const BOX3D a = kUnit, b = Box(5, 0, 0, 6, 1, 1);
    for (double s : {1e153, 1e200, 1e307, -std::numeric_limits<double>::max()}) {
        EXPECT_EQ(6.0, BoxBoxSpanAlongDir(a, b, XYZ(s, 0, 0))) << s;
        EXPECT_EQ(1.0, BoxBoxSpanAlongDir(a, b, XYZ(0, 0, s))) << s;
    }
    // Along the diagonal (1, 1, 0): the pair spans from 0 to (6 + 1) / sqrt 2.
    EXPECT_NEAR(7.0 / std::sqrt(2.0), BoxBoxSpanAlongDir(a, b, XYZ(1e300, 1e300, 0)), 1e-14);
    EXPECT_NEAR(7.0 / std::sqrt(2.0), BoxBoxSpanAlongDir(a, b, XYZ(1, 1, 0)), 1e-14);
}

TEST(BoxBoxSpanAlongDir, ANonFiniteDirectionGivesMinusOne) {
    // Its unit direction holds a NaN, so is every foot and every distance,
    // and none is above the starting -1.
    const BOX3D a = kUnit, b = Box(5, 0, 0, 6, 1, 1);
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const XYZ& dir : {XYZ(inf, 0, 0), XYZ(0, -inf, 1), XYZ(nan, 0, 0), XYZ(1, 1, nan)}) {
        EXPECT_EQ(-1.0, BoxBoxSpanAlongDir(a, b, dir));
    }
}

// The reference span: the corners' projections onto the unit direction in
// long double, and the larger of max(a) - min(b) and max(b) - min(a).
L ReferenceSpan(const BOX3D& a, const BOX3D& b, const XYZ& dir) {
    const L len = std::sqrt(L(dir.x) * dir.x + L(dir.y) * dir.y + L(dir.z) * dir.z);
    const L ux = dir.x / len, uy = dir.y / len, uz = dir.z / len;
    const auto range = [&](const BOX3D& box, L* lo, L* hi) {
        *lo = std::numeric_limits<L>::infinity();
        *hi = -*lo;
        for (double x : {box.minX, box.maxX}) {
            for (double y : {box.minY, box.maxY}) {
                for (double z : {box.minZ, box.maxZ}) {
                    const L s = ux * x + uy * y + uz * z;
                    *lo = std::min(*lo, s);
                    *hi = std::max(*hi, s);
                }
            }
        }
    };
    L aLo, aHi, bLo, bHi;
    range(a, &aLo, &aHi);
    range(b, &bLo, &bHi);
    return std::max(aHi - bLo, bHi - aLo);
}

BOX3D RandomBox(std::mt19937& rng) {
    const double x = golden::Draw(rng, -50, 50), y = golden::Draw(rng, -50, 50),
                 z = golden::Draw(rng, -50, 50);
    return Box(x, y, z, x + golden::Draw(rng, 0, 20), y + golden::Draw(rng, 0, 20),
               z + golden::Draw(rng, 0, 20));
}

TEST(BoxBoxSpanAlongDir, AgreesWithProjectionsOntoTheUnitDirection) {
    const bool longDouble = !korvel::testing::UnderValgrind();
    std::mt19937 rng(31337);
    const double scales[] = {1e-5, 1e-2, 1.0, 1e3, 1e160, 1e300};
    for (int i = 0; i < 6000; ++i) {
        const BOX3D a = RandomBox(rng), b = RandomBox(rng);
        const double s = scales[i % 6];
        const XYZ dir(s * golden::Draw(rng, -1, 1), s * golden::Draw(rng, -1, 1),
                      s * golden::Draw(rng, -1, 1));
        const double span = BoxBoxSpanAlongDir(a, b, dir);
        ASSERT_GE(span, 0.0) << i;
        // valgrind computes long double in double precision: no reference.
        if (!longDouble) {
            continue;
        }
        const L expected = ReferenceSpan(a, b, dir);
        // The feet are rounded at the corners' magnitude, at most about 130.
        ASSERT_NEAR(static_cast<double>(expected), span, 1e-12) << i;
    }
}

// A node with the fields the routine does not read filled with NaN and a
// sentinel tag, so that a read of them would show.
TriNode Node(const XYZ& p1, const XYZ& p2, const XYZ& p3) {
    TriNode t;
    t.tag = -0x123456789ab;
    t.p1 = p1;
    t.p2 = p2;
    t.p3 = p3;
    for (double& e : t.extra) {
        e = std::numeric_limits<double>::quiet_NaN();
    }
    t.next = nullptr;
    return t;
}

TEST(TriListToBoxes, OneTriangle) {
    const TriNode t = Node(XYZ(0, 0, 0), XYZ(2, 1, 0), XYZ(1, 3, -1));
    BOX3D* boxes = TriListToBoxes(&t);
    ASSERT_NE(nullptr, boxes);
    ExpectBox(Box(0, 0, -1, 2, 3, 0), boxes[0]);
    delete[] boxes;
}

TEST(TriListToBoxes, FollowsTheListNotTheMemoryOrder) {
    // Stored as nodes[0..2] but linked 2 -> 0 -> 1; each axis's minimum and
    // maximum taken from a different corner in each node.
    TriNode nodes[3] = {
        Node(XYZ(-1, 5, 2), XYZ(4, -3, 2), XYZ(0, 0, 9)),
        Node(XYZ(7, 7, 7), XYZ(7, 7, 7), XYZ(7, 7, 7)),
        Node(XYZ(1, 2, 3), XYZ(-4, 8, -6), XYZ(10, -20, 30)),
    };
    nodes[2].next = &nodes[0];
    nodes[0].next = &nodes[1];
    unsigned char before[sizeof nodes];
    std::memcpy(before, nodes, sizeof nodes);
    BOX3D* boxes = TriListToBoxes(&nodes[2]);
    ASSERT_NE(nullptr, boxes);
    ExpectBox(Box(-4, -20, -6, 10, 8, 30), boxes[0]);
    ExpectBox(Box(-1, -3, 2, 4, 5, 9), boxes[1]);
    ExpectBox(Box(7, 7, 7, 7, 7, 7), boxes[2]);
    delete[] boxes;
    EXPECT_EQ(0, std::memcmp(before, nodes, sizeof nodes)) << "the list is read only";
}

TEST(TriListToBoxes, EmptyListGivesAnArrayToRelease) {
    BOX3D* boxes = TriListToBoxes(nullptr);
    EXPECT_NE(nullptr, boxes);
    delete[] boxes;
}

TEST(TriListToBoxes, EachBoxIsTheTightestAroundItsTriangle) {
    std::mt19937 rng(99);
    std::vector<TriNode> nodes;
    for (int i = 0; i < 1000; ++i) {
        XYZ p[3];
        for (XYZ& c : p) {
            // Coordinates from a few values, so that corners often tie.
            c = XYZ(static_cast<double>(rng() % 5) - 2.5, golden::Draw(rng, -1e3, 1e3),
                    static_cast<double>(rng() % 3));
        }
        nodes.push_back(Node(p[0], p[1], p[2]));
    }
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
        nodes[i].next = &nodes[i + 1];
    }
    BOX3D* boxes = TriListToBoxes(&nodes[0]);
    ASSERT_NE(nullptr, boxes);
    for (std::size_t j = 0; j < nodes.size(); ++j) {
        const BOX3D& box = boxes[j];
        const XYZ* corners[3] = {&nodes[j].p1, &nodes[j].p2, &nodes[j].p3};
        // Every corner inside, and each of the six bounds met by a corner.
        bool meets[6] = {false, false, false, false, false, false};
        for (const XYZ* c : corners) {
            ASSERT_TRUE(box.minX <= c->x && c->x <= box.maxX && box.minY <= c->y &&
                        c->y <= box.maxY && box.minZ <= c->z && c->z <= box.maxZ)
                << j;
            meets[0] = meets[0] || c->x == box.minX;
            meets[1] = meets[1] || c->y == box.minY;
            meets[2] = meets[2] || c->z == box.minZ;
            meets[3] = meets[3] || c->x == box.maxX;
            meets[4] = meets[4] || c->y == box.maxY;
            meets[5] = meets[5] || c->z == box.maxZ;
        }
        for (bool m : meets) {
            ASSERT_TRUE(m) << j;
        }
    }
    delete[] boxes;
}

} // namespace
