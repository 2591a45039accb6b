// Unit tests of the legacy boxes BOX and BOX3D and their free functions.
//
// Every contract here is an exact comparison, so the tests use crafted boxes
// with literal answers and pair each threshold with its std::nextafter
// neighbour.
#include <korvel/legacy/boxes.h>

#include "case_name.h"

#include <gtest/gtest.h>

#include "interface/pins.h"

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <type_traits>

namespace {

// Expected extent of an empty box: the difference of the stored limits is 2e308, above the largest
// double (about 1.8e308), so it becomes infinity.
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

::testing::AssertionResult Is(const BOX& b, double minX, double minY, double maxX, double maxY) {
    // Plain == sets the limits of this helper: -0 matches +0, and a NaN field never matches, not
    // even a wanted NaN. Tests about zero signs or a resulting NaN therefore use std::signbit and
    // std::isnan instead.
    if (b.minX == minX && b.minY == minY && b.maxX == maxX && b.maxY == maxY) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << b.minX << ", " << b.minY << ")-(" << b.maxX << ", " << b.maxY
           << "), want (" << minX << ", " << minY << ")-(" << maxX << ", " << maxY << ")";
}

::testing::AssertionResult Is(const BOX3D& b, double minX, double minY, double minZ, double maxX,
                              double maxY, double maxZ) {
    // The wanted values come as three minima and then three maxima, the order of BOX3D's
    // six-double constructor, so a call can repeat the constructor's arguments.
    if (b.minX == minX && b.minY == minY && b.minZ == minZ && b.maxX == maxX && b.maxY == maxY &&
        b.maxZ == maxZ) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << b.minX << ", " << b.minY << ", " << b.minZ << ")-(" << b.maxX << ", "
           << b.maxY << ", " << b.maxZ << "), want (" << minX << ", " << minY << ", " << minZ
           << ")-(" << maxX << ", " << maxY << ", " << maxZ << ")";
}

// Returned by value, so a test can use the result as an operand or call a non-const member on the
// temporary, as in EmptyBox().IsSame(EmptyBox()).
BOX EmptyBox() {
    BOX b;
    // A default box is (0, 0)-(0, 0), a real point at the origin. Without this call a union would
    // pull the origin in instead of leaving the other box unchanged.
    b.SetEmpty();
    return b;
}

// The same for three axes. The minima become 1e308 and the maxima -1e308, so an ordinary
// coordinate wins against them in a union.
BOX3D EmptyBox3D() {
    BOX3D b;
    b.SetEmpty();
    return b;
}

// ---------------------------------------------------------------------------
// Exported interface

// Each pin compiles only when the member exists with exactly this type. Only
// BOX::IsIntersect is const.
PIN(const BOX& (BOX::*)(const BOX&), &BOX::operator=);
PIN(void (BOX::*)(double, double, double, double), &BOX::Set);
PIN(void (BOX::*)(), &BOX::SetEmpty);
PIN(const BOX& (BOX::*)(const BOX&), &BOX::operator+=);
// Because the getters and most of the queries are non-const, the tests below keep the boxes they
// query non-const and copy the elements of const arrays in their loops.
PIN(double (BOX::*)(), &BOX::GetLength);
PIN(double (BOX::*)(), &BOX::GetWidth);
PIN(int (BOX::*)(const XY&), &BOX::IsPtIn);
PIN(int (BOX::*)(const BOX&), &BOX::IsIn);
PIN(int (BOX::*)(const BOX&) const, &BOX::IsIntersect);
PIN(int (BOX::*)(const BOX&), &BOX::IsSame);
PIN(const BOX3D& (BOX3D::*)(const BOX3D&), &BOX3D::operator=);
// Set is overloaded in BOX3D, so the type written in the pin also selects which overload the
// address refers to. The same holds for the free operators + and * below.
PIN(void (BOX3D::*)(const XYZ&, const XYZ&), &BOX3D::Set);
PIN(void (BOX3D::*)(double, double, double, double, double, double), &BOX3D::Set);
PIN(void (BOX3D::*)(), &BOX3D::SetEmpty);
PIN(const BOX3D& (BOX3D::*)(const BOX3D&), &BOX3D::operator+=);
PIN(XYZ (BOX3D::*)(), &BOX3D::GetMinPoint);
PIN(XYZ (BOX3D::*)(), &BOX3D::GetMaxPoint);
PIN(double (BOX3D::*)(), &BOX3D::GetLength);
PIN(double (BOX3D::*)(), &BOX3D::GetWidth);
PIN(double (BOX3D::*)(), &BOX3D::GetHeight);
PIN(int (BOX3D::*)(const BOX3D&), &BOX3D::IsIn);
PIN(int (BOX3D::*)(const BOX3D&), &BOX3D::IsIntersect);
PIN(int (BOX3D::*)(const BOX3D&), &BOX3D::IsSame);
PIN(BOX (*)(const BOX&, const BOX&), &operator+);
PIN(BOX3D (*)(const BOX3D&, const BOX3D&), &operator+);
// A 3x3 array argument decays to a pointer to rows of three doubles. The type fixes the row
// length, but not the number of rows.
PIN(BOX (*)(const BOX&, const double (*)[3]), &operator*);
PIN(BOX (*)(const double (*)[3], const BOX&), &operator*);
PIN(int (*)(const BOX3D&, const BOX3D&, const BOX3D&), &IsMutualIntersect);
CONSTRUCTS(BOX, double, double, double, double);
CONSTRUCTS(BOX3D, double, double, double, double, double, double);
CONSTRUCTS(BOX3D, const XYZ&, const XYZ&);
// Four doubles of 8 bytes give 32 and six give 48, which leaves no room for a virtual table
// pointer, padding or an extra field.
static_assert(sizeof(BOX) == 32 && sizeof(BOX3D) == 48, "four and six doubles");
// A copy constructor with a body of its own would fail the first two conditions, and an implicit
// assignment operator would fail the last two.
static_assert(std::is_trivially_copy_constructible<BOX>::value &&
                  std::is_trivially_copy_constructible<BOX3D>::value &&
                  !std::is_trivially_copy_assignable<BOX>::value &&
                  !std::is_trivially_copy_assignable<BOX3D>::value,
              "copies as their doubles; the assignments return const references");

// ---------------------------------------------------------------------------
// Construction: nothing sorts

TEST(LegacyBoxState, ConstructorsAndSettersStoreTheValuesUnsorted) {
    EXPECT_TRUE(Is(BOX(), 0, 0, 0, 0));
    // The minimum corner (3, 4) lies above the maximum corner (1, 2) on both axes, so a
    // constructor that sorted its arguments would give 1, 2, 3, 4 and fail.
    EXPECT_TRUE(Is(BOX(3, 4, 1, 2), 3, 4, 1, 2));
    BOX b;
    b.Set(5, -1, -2, -7);
    EXPECT_TRUE(Is(b, 5, -1, -2, -7));
    BOX copy(b);
    EXPECT_TRUE(Is(copy, 5, -1, -2, -7));
    BOX assigned;
    // Binding the result to a reference and comparing addresses shows that the assignment returns
    // the assigned object itself, not a copy with equal fields.
    const BOX& result = (assigned = b);
    EXPECT_EQ(&result, &assigned);
    EXPECT_TRUE(Is(assigned, 5, -1, -2, -7));
    EXPECT_TRUE(Is(EmptyBox(), 1e308, 1e308, -1e308, -1e308));
}

TEST(LegacyBox3DState, ConstructorsAndSettersStoreTheValuesUnsorted) {
    EXPECT_TRUE(Is(BOX3D(), 0, 0, 0, 0, 0, 0));
    EXPECT_TRUE(Is(BOX3D(6, 5, 4, 3, 2, 1), 6, 5, 4, 3, 2, 1));
    EXPECT_TRUE(Is(BOX3D(XYZ(4, 6, 8), XYZ(1, 2, 3)), 4, 6, 8, 1, 2, 3));
    BOX3D b;
    // The corners are unsorted on X and Z but sorted on Y, and all six values differ, so both
    // sorting and a mixed-up field would show.
    b.Set(XYZ(1, -2, 3), XYZ(-4, 5, -6));
    EXPECT_TRUE(Is(b, 1, -2, 3, -4, 5, -6));
    b.Set(9, 8, 7, 6, 5, 4);
    EXPECT_TRUE(Is(b, 9, 8, 7, 6, 5, 4));
    BOX3D assigned;
    const BOX3D& result = (assigned = b);
    EXPECT_EQ(&result, &assigned);
    EXPECT_TRUE(Is(assigned, 9, 8, 7, 6, 5, 4));
    EXPECT_TRUE(Is(EmptyBox3D(), 1e308, 1e308, 1e308, -1e308, -1e308, -1e308));
}

TEST(LegacyBox3DState, CornersAndExtents) {
    // The extents are 4 - 1 = 3 along X, 6 - 2 = 4 along Y and 8 - 3 = 5 along Z. They differ, so
    // a getter reading the wrong axis fails.
    BOX3D b(XYZ(1, 2, 3), XYZ(4, 6, 8));
    const XYZ min = b.GetMinPoint();
    const XYZ max = b.GetMaxPoint();
    EXPECT_EQ(min.x, 1.0);
    EXPECT_EQ(min.y, 2.0);
    EXPECT_EQ(min.z, 3.0);
    EXPECT_EQ(max.x, 4.0);
    EXPECT_EQ(max.y, 6.0);
    EXPECT_EQ(max.z, 8.0);
    EXPECT_EQ(b.GetLength(), 3.0);
    EXPECT_EQ(b.GetWidth(), 4.0);
    EXPECT_EQ(b.GetHeight(), 5.0);
    // Swapped corners: the extents are absolute differences.
    BOX3D swapped(XYZ(4, 6, 8), XYZ(1, 2, 3));
    // Here max minus min is 1 - 4 = -3, and the getter must return 3.
    EXPECT_EQ(swapped.GetLength(), 3.0);
    EXPECT_EQ(swapped.GetWidth(), 4.0);
    EXPECT_EQ(swapped.GetHeight(), 5.0);
}

// ---------------------------------------------------------------------------
// The empty box

TEST(LegacyBoxEmpty, UnionWithTheEmptyBoxGivesTheOtherBox) {
    // Each field of b beats the empty one: 1 < 1e308 for a minimum and 3 > -1e308 for a maximum.
    // This works for coordinates strictly between -1e308 and 1e308.
    const BOX b(1, 2, 3, 4);
    EXPECT_TRUE(Is(EmptyBox() + b, 1, 2, 3, 4));
    EXPECT_TRUE(Is(b + EmptyBox(), 1, 2, 3, 4));
    BOX grown = EmptyBox();
    const BOX& result = (grown += b);
    EXPECT_EQ(&result, &grown);
    EXPECT_TRUE(Is(grown, 1, 2, 3, 4));
    BOX kept = b;
    kept += EmptyBox();
    EXPECT_TRUE(Is(kept, 1, 2, 3, 4));
    // Equal limits replace nothing, so the union of two empty boxes stays empty and can go on
    // collecting boxes.
    BOX both = EmptyBox();
    both += EmptyBox();
    EXPECT_TRUE(Is(both, 1e308, 1e308, -1e308, -1e308));
    EXPECT_TRUE(Is(EmptyBox() + EmptyBox(), 1e308, 1e308, -1e308, -1e308));

    const BOX3D c(1, 2, 3, 4, 5, 6);
    EXPECT_TRUE(Is(EmptyBox3D() + c, 1, 2, 3, 4, 5, 6));
    EXPECT_TRUE(Is(c + EmptyBox3D(), 1, 2, 3, 4, 5, 6));
    BOX3D grown3 = EmptyBox3D();
    const BOX3D& result3 = (grown3 += c);
    EXPECT_EQ(&result3, &grown3);
    EXPECT_TRUE(Is(grown3, 1, 2, 3, 4, 5, 6));
    EXPECT_TRUE(Is(EmptyBox3D() + EmptyBox3D(), 1e308, 1e308, 1e308, -1e308, -1e308, -1e308));
}

TEST(LegacyBoxEmpty, EmptyBoxMeetsNothingAndLiesInEverything) {
    BOX empty = EmptyBox();
    BOX b(-5, -5, 5, 5);
    EXPECT_EQ(empty.IsIntersect(b), 0);
    EXPECT_EQ(b.IsIntersect(empty), 0);
    // The box on the left is the inner one. The empty box passes every side because its minimum
    // 1e308 is not below -5 and its maximum -1e308 is not above 5. Code that asks for containment
    // alone therefore gets 1 for an empty box.
    EXPECT_EQ(empty.IsIn(b), 1);
    EXPECT_EQ(b.IsIn(empty), 0);
    // No coordinate can be at least 1e308 and at most -1e308 at once, so no point is in the empty
    // box.
    EXPECT_EQ(empty.IsPtIn(XY(0, 0)), 0);
    EXPECT_EQ(empty.GetLength(), kInf) << "1e308 - (-1e308) overflows";
    EXPECT_EQ(empty.GetWidth(), kInf);

    BOX3D empty3 = EmptyBox3D();
    BOX3D c(-5, -5, -5, 5, 5, 5);
    EXPECT_EQ(empty3.IsIntersect(c), 0);
    EXPECT_EQ(c.IsIntersect(empty3), 0);
    EXPECT_EQ(empty3.IsIn(c), 1);
    EXPECT_EQ(c.IsIn(empty3), 0);
    EXPECT_EQ(empty3.GetLength(), kInf);
    EXPECT_EQ(empty3.GetWidth(), kInf);
    EXPECT_EQ(empty3.GetHeight(), kInf);
}

// ---------------------------------------------------------------------------
// Union

TEST(LegacyBoxUnion, UnionTakesTheLargerMaxAndTheSmallerMinPerAxis) {
    // Each operand supplies part of the answer: minX 0 and maxY 4 come from the first box, minY -1
    // and maxX 5 from the second. Returning either operand unchanged would fail.
    EXPECT_TRUE(Is(BOX(0, 2, 3, 4) + BOX(1, -1, 5, 3), 0, -1, 5, 4));
    BOX grown(0, 2, 3, 4);
    grown += BOX(1, -1, 5, 3);
    EXPECT_TRUE(Is(grown, 0, -1, 5, 4));
    EXPECT_TRUE(Is(BOX3D(0, 2, -3, 3, 4, 1) + BOX3D(1, -1, -2, 5, 3, 2), 0, -1, -3, 5, 4, 2));
    BOX3D grown3(0, 2, -3, 3, 4, 1);
    grown3 += BOX3D(1, -1, -2, 5, 3, 2);
    EXPECT_TRUE(Is(grown3, 0, -1, -3, 5, 4, 2));
    // Unsorted boxes are compared field by field, not re-sorted.
    EXPECT_TRUE(Is(BOX(3, 4, 1, 2) + BOX(0, 0, 0, 0), 0, 0, 1, 2));
}

// The strict comparisons show in which operand a tie (-0 against +0) or an
// unordered NaN keeps its value: operator+ starts from its second operand,
// operator+= from this box.
TEST(LegacyBoxUnion, StrictComparisonsKeepTheStartingOperandOnTiesAndNaN) {
    // The two zeros compare equal, so neither is smaller or larger and nothing is replaced. Only
    // the sign bit tells which operand the result came from.
    const BOX negativeZero(-0.0, -0.0, -0.0, -0.0);
    const BOX positiveZero(0.0, 0.0, 0.0, 0.0);
    const BOX sum = negativeZero + positiveZero;
    EXPECT_FALSE(std::signbit(sum.minX) || std::signbit(sum.minY) || std::signbit(sum.maxX) ||
                 std::signbit(sum.maxY))
        << "b's +0 is kept";
    BOX grown = negativeZero;
    grown += positiveZero;
    EXPECT_TRUE(std::signbit(grown.minX) && std::signbit(grown.minY) && std::signbit(grown.maxX) &&
                std::signbit(grown.maxY))
        << "this box's -0 is kept";

    const BOX nan(kNaN, kNaN, kNaN, kNaN);
    const BOX ordinary(1, 2, 3, 4);
    EXPECT_TRUE(Is(nan + ordinary, 1, 2, 3, 4)) << "a NaN of a never replaces b's";
    // With the operands swapped the result is NaN, so operator+ is not commutative when a field is
    // NaN.
    const BOX kept = ordinary + nan;
    EXPECT_TRUE(std::isnan(kept.minX) && std::isnan(kept.minY) && std::isnan(kept.maxX) &&
                std::isnan(kept.maxY))
        << "a NaN of b is never replaced";

    const BOX3D nan3(kNaN, kNaN, kNaN, kNaN, kNaN, kNaN);
    EXPECT_TRUE(Is(nan3 + BOX3D(1, 2, 3, 4, 5, 6), 1, 2, 3, 4, 5, 6));
    BOX3D grown3(1, 2, 3, 4, 5, 6);
    // The ordinary box survives here although ordinary + nan gives NaN above, because operator+=
    // starts from the left box. Rewriting one operator in terms of the other with the operands in
    // the wrong order would break this.
    grown3 += nan3;
    EXPECT_TRUE(Is(grown3, 1, 2, 3, 4, 5, 6));
}

// ---------------------------------------------------------------------------
// Overlap, containment and points

struct OverlapCase {
    std::string name;
    BOX a, b;
    // Compared with EXPECT_EQ against the returned int, so an overlap must give exactly 1 and not
    // just some nonzero value.
    int expected;
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// OverlapCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const OverlapCase& c, std::ostream* os) {
    *os << c.name;
}

class LegacyBoxOverlapTest : public ::testing::TestWithParam<OverlapCase> {};

// Symmetric, and BOX3D gives the same answer for the boxes extruded along Z.
TEST_P(LegacyBoxOverlapTest, TouchingBoxesIntersectAndSeparatedOnesDoNot) {
    // The parameter is const, which suffices for BOX::IsIntersect. BOX3D::IsIntersect is not
    // const, so the extruded boxes below are non-const locals.
    const OverlapCase& k = GetParam();
    EXPECT_EQ(k.a.IsIntersect(k.b), k.expected);
    EXPECT_EQ(k.b.IsIntersect(k.a), k.expected);
    // Both boxes get the Z range 0 to 1, so they always overlap along Z and the answer depends on
    // X and Y alone.
    BOX3D a3(k.a.minX, k.a.minY, 0, k.a.maxX, k.a.maxY, 1);
    BOX3D b3(k.b.minX, k.b.minY, 0, k.b.maxX, k.b.maxY, 1);
    EXPECT_EQ(a3.IsIntersect(b3), k.expected);
    EXPECT_EQ(b3.IsIntersect(a3), k.expected);
}

// The next double after 1, which is 1 + 2^-52: the smallest gap that can separate a box from one
// ending at 1.
const double kAboveOne = std::nextafter(1.0, 2.0);

// Each box is written minX, minY, maxX, maxY. In the Crossing case neither box has a corner inside
// the other: a's corners have x 0 or 4, outside [1, 2], and b's have y 0 or 4, outside [1, 2]. A
// test that looked only at corners would miss this overlap.
INSTANTIATE_TEST_SUITE_P(
    Cases, LegacyBoxOverlapTest,
    ::testing::Values(OverlapCase{"SharedCorner", {0, 0, 1, 1}, {1, 1, 2, 2}, 1},
                      OverlapCase{"SharedEdge", {0, 0, 1, 1}, {1, 0, 2, 1}, 1},
                      OverlapCase{"SeparatedBy1e7th", {0, 0, 1, 1}, {1.0000001, 0, 2, 1}, 0},
                      OverlapCase{"SeparatedByOneUlpInX", {0, 0, 1, 1}, {kAboveOne, 0, 2, 1}, 0},
                      OverlapCase{"SeparatedByOneUlpInY", {0, 0, 1, 1}, {0, kAboveOne, 1, 2}, 0},
                      OverlapCase{"Overlapping", {0, 0, 2, 2}, {1, 1, 3, 3}, 1},
                      OverlapCase{"Nested", {0, 0, 4, 4}, {1, 1, 2, 2}, 1},
                      OverlapCase{"Crossing", {0, 1, 4, 2}, {1, 0, 2, 4}, 1},
                      OverlapCase{"ApartInY", {0, 0, 1, 1}, {0, 2, 1, 3}, 0}),
    CaseName<OverlapCase>);

TEST(LegacyBox3DOverlap, SeparationOnAnyOneAxisIsEnough) {
    BOX3D unit(0, 0, 0, 1, 1, 1);
    // Each box overlaps the unit box on two axes and misses it on the third, three past the upper
    // side and three before the lower side. The gap of 1e-300 below 0 would vanish under a
    // tolerance, so the comparison must be exact.
    const BOX3D apart[] = {BOX3D(kAboveOne, 0, 0, 2, 1, 1), BOX3D(0, kAboveOne, 0, 1, 2, 1),
                           BOX3D(0, 0, kAboveOne, 1, 1, 2), BOX3D(-2, 0, 0, -1e-300, 1, 1),
                           BOX3D(0, -2, 0, 1, -1e-300, 1),  BOX3D(0, 0, -2, 1, 1, -1e-300)};
    for (BOX3D b : apart) {
        EXPECT_EQ(unit.IsIntersect(b), 0) << b.minX << " " << b.minY << " " << b.minZ;
        EXPECT_EQ(b.IsIntersect(unit), 0);
    }
    // The first three boxes share a face with the unit box. The last two share a single corner,
    // (1, 1, 1) and (0, 0, 0), which still counts as meeting.
    const BOX3D touching[] = {BOX3D(1, 0, 0, 2, 1, 1), BOX3D(0, 1, 0, 1, 2, 1),
                              BOX3D(0, 0, 1, 1, 1, 2), BOX3D(1, 1, 1, 2, 2, 2),
                              BOX3D(-1, -1, -1, 0, 0, 0)};
    for (BOX3D b : touching) {
        EXPECT_EQ(unit.IsIntersect(b), 1) << b.minX << " " << b.minY << " " << b.minZ;
        EXPECT_EQ(b.IsIntersect(unit), 1);
    }
}

TEST(LegacyBoxContainment, InsideAllowsTouchingOnEverySide) {
    BOX outer(0, 0, 2, 2);
    BOX same(0, 0, 2, 2);
    EXPECT_EQ(same.IsIn(outer), 1);
    // One side past the outer box by one ulp at a time.
    const BOX past[] = {
        BOX(std::nextafter(0.0, -1.0), 0, 2, 2), BOX(0, std::nextafter(0.0, -1.0), 2, 2),
        BOX(0, 0, std::nextafter(2.0, 3.0), 2), BOX(0, 0, 2, std::nextafter(2.0, 3.0))};
    // Each box equals the outer one on three sides and sticks out on the fourth, so a zero points
    // to the one side that was checked. The outer box lies inside each of them, hence the 1 in the
    // opposite direction.
    for (BOX b : past) {
        EXPECT_EQ(b.IsIn(outer), 0) << b.minX << " " << b.minY << " " << b.maxX << " " << b.maxY;
        EXPECT_EQ(outer.IsIn(b), 1);
    }
    BOX3D outer3(0, 0, 0, 2, 2, 2);
    BOX3D same3(0, 0, 0, 2, 2, 2);
    EXPECT_EQ(same3.IsIn(outer3), 1);
    // The neighbour of 0 is the smallest subnormal, about -4.9e-324, while the neighbour of 2 is 2
    // + 2^-51. The step depends on the magnitude of the value.
    const double below = std::nextafter(0.0, -1.0);
    const double above = std::nextafter(2.0, 3.0);
    const BOX3D past3[] = {BOX3D(below, 0, 0, 2, 2, 2), BOX3D(0, below, 0, 2, 2, 2),
                           BOX3D(0, 0, below, 2, 2, 2), BOX3D(0, 0, 0, above, 2, 2),
                           BOX3D(0, 0, 0, 2, above, 2), BOX3D(0, 0, 0, 2, 2, above)};
    for (BOX3D b : past3) {
        EXPECT_EQ(b.IsIn(outer3), 0);
        EXPECT_EQ(outer3.IsIn(b), 1);
    }
}

TEST(LegacyBoxContainment, PointsOnTheEdgesAreIn) {
    BOX b(0, 0, 1, 1);
    EXPECT_EQ(b.IsPtIn(XY(1, 1)), 1);
    EXPECT_EQ(b.IsPtIn(XY(0, 0)), 1);
    EXPECT_EQ(b.IsPtIn(XY(0.5, 1)), 1);
    // Each of the last four points breaks a single side by one step while its other coordinate
    // stays within the box, so all four comparisons are covered separately.
    EXPECT_EQ(b.IsPtIn(XY(kAboveOne, 1)), 0);
    EXPECT_EQ(b.IsPtIn(XY(1, kAboveOne)), 0);
    EXPECT_EQ(b.IsPtIn(XY(std::nextafter(0.0, -1.0), 0.5)), 0);
    EXPECT_EQ(b.IsPtIn(XY(0.5, std::nextafter(0.0, -1.0))), 0);
}

// ---------------------------------------------------------------------------
// Equality within 1e-12

TEST(LegacyBoxSame, EachFieldMustDifferByLessThan1e12) {
    for (int field = 0; field < 4; ++field) {
        // The second gap is the largest double below 1e-12 and must count as the same. 1e-12
        // itself must not, which shows that the comparison is strict.
        for (const double gap : {1e-13, std::nextafter(1e-12, 0.0), 1e-12, 1e-11}) {
            const int expected = gap < 1e-12 ? 1 : 0;
            double f[4] = {0, 0, 0, 0};
            f[field] = gap;
            // The other box has zeros in every field, so the difference equals the gap exactly.
            // Around a larger value rounding would blur the cases next to the threshold.
            BOX a(0, 0, 0, 0);
            BOX b(f[0], f[1], f[2], f[3]);
            EXPECT_EQ(a.IsSame(b), expected) << "field " << field << " gap " << gap;
            EXPECT_EQ(b.IsSame(a), expected) << "field " << field << " gap " << gap;
        }
    }
    for (int field = 0; field < 6; ++field) {
        for (const double gap : {1e-13, std::nextafter(1e-12, 0.0), 1e-12, 1e-11}) {
            const int expected = gap < 1e-12 ? 1 : 0;
            double f[6] = {0, 0, 0, 0, 0, 0};
            f[field] = gap;
            BOX3D a(0, 0, 0, 0, 0, 0);
            BOX3D b(f[0], f[1], f[2], f[3], f[4], f[5]);
            EXPECT_EQ(a.IsSame(b), expected) << "field " << field << " gap " << gap;
            EXPECT_EQ(b.IsSame(a), expected) << "field " << field << " gap " << gap;
        }
    }
    // Away from zero: 1 + 1e-13 is the same, 1 + 1e-11 is not.
    BOX one(1, 1, 1, 1);
    // 1 + 1e-13 is itself rounded, by at most about 1.1e-16, far too little to carry the
    // difference across 1e-12.
    EXPECT_EQ(one.IsSame(BOX(1 + 1e-13, 1, 1, 1)), 1);
    EXPECT_EQ(one.IsSame(BOX(1, 1, 1, 1 + 1e-11)), 0);
    // The limits cancel to 0 here, since each field is compared with its own counterpart. There is
    // no overflow as in the extents.
    EXPECT_EQ(EmptyBox().IsSame(EmptyBox()), 1);
}

// ---------------------------------------------------------------------------
// The planar 3x3 product

TEST(LegacyBoxProduct, QuarterTurnLeavesTheCornersUnsorted) {
    // A quarter turn and a shift by (5, 5); the third column holds NaN to
    // show it is never read. (0, 0) goes to (5, 5) and (1, 2) to
    // (1 * 0 + 2 * -1 + 5, 1 * 1 + 2 * 0 + 5) = (3, 6).
    const double m[3][3] = {{0, 1, kNaN}, {-1, 0, kNaN}, {5, 5, kNaN}};
    const BOX b(0, 0, 1, 2);
    BOX right = b * m;
    // Putting the array on the left does not switch to column vectors. That reading would take the
    // NaN column as the translation and fail.
    BOX left = m * b;
    EXPECT_TRUE(Is(right, 5, 5, 3, 6));
    EXPECT_TRUE(Is(left, 5, 5, 3, 6));
    EXPECT_TRUE(Is(b, 0, 0, 1, 2)) << "the operand is unchanged";
    // The extents stay non-negative and the tests read the fields as stored.
    EXPECT_EQ(right.GetLength(), 2.0);
    // The corners' y values are 5 and 6, so the width is 1. The x values 5 and 3 are stored in
    // reverse, and the length above is still 2.
    EXPECT_EQ(right.GetWidth(), 1.0);
    EXPECT_EQ(right.IsPtIn(XY(4, 5.5)), 0) << "no x lies in [5, 3]";
}

TEST(LegacyBoxProduct, GeneralArrayMapsEachCornerAsARowVector) {
    // x' = 2x + 3y + 7, y' = -x + 4y - 1, products exact in double.
    const double m[3][3] = {{2, -1, 0}, {3, 4, 0}, {7, -1, 1}};
    // The corners are (1, -2) and (0.5, 3), already unsorted along X. They go to (3, -10) and (17,
    // 10.5), so the result is sorted although the operand was not.
    const BOX b(1, -2, 0.5, 3);
    EXPECT_TRUE(Is(b * m, 2 - 6 + 7, -1 - 8 - 1, 1 + 9 + 7, -0.5 + 12 - 1));
    EXPECT_TRUE(Is(m * b, 3, -10, 17, 10.5));
}

TEST(LegacyBoxProduct, EachCoordinateIsSummedFromLeftToRight) {
    // x' = (x m[0][0] + y m[1][0]) + m[2][0]: the two products cancel
    // exactly and the translation 1e-17 survives. Adding it to either product
    // first would lose it (it is below half an ulp of 1 and of 2) and give 0.
    const double m[3][3] = {{1, 1, 0}, {-1, -1, 0}, {1e-17, 1e-17, 1}};
    // For the corner (1, 1) the products are 1 and -1, for (2, 2) they are 2 and -2. Both sums
    // cancel to 0 before the translation is added.
    const BOX b(1, 1, 2, 2);
    EXPECT_TRUE(Is(b * m, 1e-17, 1e-17, 1e-17, 1e-17));
    EXPECT_TRUE(Is(m * b, 1e-17, 1e-17, 1e-17, 1e-17));
}

// ---------------------------------------------------------------------------
// Three boxes

struct MutualCase {
    std::string name;
    BOX3D a, b, c;
    int expected;
};

void PrintTo(const MutualCase& c, std::ostream* os) {
    *os << c.name;
}

class LegacyBoxMutualTest : public ::testing::TestWithParam<MutualCase> {};

TEST_P(LegacyBoxMutualTest, AllThreePairsMustIntersect) {
    // IsMutualIntersect takes const references, so the parameter's boxes can be passed directly,
    // without the copies that the non-const members need.
    const MutualCase& k = GetParam();
    EXPECT_EQ(IsMutualIntersect(k.a, k.b, k.c), k.expected);
}

// First, Middle and Last lie in a row along X: First meets Middle and Middle
// meets Last, but First and Last are apart. Each position of the separated
// pair gives 0.
const BOX3D kFirst(0, 0, 0, 1, 1, 1);
// Touches kFirst only in the face x = 1, so the pair counts as meeting because touching does.
const BOX3D kMiddle(1, 0, 0, 2, 1, 1);
// Starts at 1.5, inside kMiddle's range 1 to 2 but 0.5 beyond the end of kFirst.
const BOX3D kLast(1.5, 0, 0, 3, 1, 1);
// Covers X from 0 to 3 and so meets all the other boxes of the row. It replaces kLast where all
// three pairs must meet.
const BOX3D kSpanning(0, 0, 0, 3, 1, 1);

// In each of the first three cases two pairs meet and one does not, so leaving out the check of
// any one pair would turn one of them into 1. In OneEmpty the first two boxes meet, and the empty
// box alone makes the answer 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, LegacyBoxMutualTest,
    ::testing::Values(MutualCase{"AAndCApart", kFirst, kMiddle, kLast, 0},
                      MutualCase{"AAndBApart", kFirst, kLast, kMiddle, 0},
                      MutualCase{"BAndCApart", kMiddle, kFirst, kLast, 0},
                      MutualCase{"AllMeet", kFirst, kMiddle, kSpanning, 1},
                      MutualCase{"AllTheSame", kFirst, kFirst, kFirst, 1},
                      MutualCase{"OneEmpty", kFirst, kSpanning,
                                 BOX3D(1e308, 1e308, 1e308, -1e308, -1e308, -1e308), 0}),
    CaseName<MutualCase>);

} // namespace
