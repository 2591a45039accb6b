// Unit tests of the planar box ixBox2d.
//
// Every contract here is exact (stored values, comparisons, truncation to
// integers, sums of small integers and dyadic fractions), so the tests
// compare exactly; the rounding of the scalings is pinned by crafted boxes
// with literal answers and by seeded boxes held to golden bits.
#include <korvel/box2d.h>
#include <korvel/vec2d.h>
#include <korvel/win_types.h>

#include "case_name.h"
#include "golden_inputs.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <sstream>
#include <string>

namespace {

// Compares unequal to every value, itself included, so a NaN in a wanted box could never pass
// BoxIs. The cases below put it in inputs and expect an ordinary number or 0 back.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

using golden::Draw;
using golden::Fnv1a;

constexpr std::uint64_t kFnvBasis = 0xcbf29ce484222325ull;

// The representation of d, copied out with memcpy because reading a double through an integer
// pointer is undefined. It separates -0 from +0, which == treats as equal.
std::uint64_t Bits(double d) {
    std::uint64_t u = 0;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

// The four values in the order of the four-value constructor.
using Four = std::array<double, 4>; // xmin, xmax, ymin, ymax

// Reads the box through its own accessors, so every check built on BoxIs or SameBits also depends
// on get_min and get_max for axes 0 and 1. The order has to match Box, so that Values(Box(v)) is v
// again.
Four Values(const ixBox2d& b) {
    return {b.get_min(0), b.get_max(0), b.get_min(1), b.get_max(1)};
}

// Passes the values on in constructor order without sorting, so that tables can describe inverted
// and empty boxes as plain numbers.
ixBox2d Box(const Four& v) {
    return ixBox2d(v[0], v[1], v[2], v[3]);
}

std::string Show(const Four& v) {
    std::ostringstream os;
    // 17 significant digits tell any two doubles apart; with the default of 6, a mismatch of one
    // ulp would print as two identical boxes.
    os.precision(17);
    os << "x " << v[0] << ".." << v[1] << ", y " << v[2] << ".." << v[3];
    return os.str();
}

// Exact numeric comparison of the four values (-0 matches +0).
::testing::AssertionResult BoxIs(const ixBox2d& b, const Four& want) {
    const Four got = Values(b);
    for (std::size_t i = 0; i < 4; ++i) {
        // A NaN on either side counts as a mismatch, since the equality is then false.
        if (!(got[i] == want[i])) {
            return ::testing::AssertionFailure() << "got " << Show(got) << ", want " << Show(want);
        }
    }
    return ::testing::AssertionSuccess();
}

// Bit-for-bit comparison of the four values.
::testing::AssertionResult SameBits(const ixBox2d& b, const Four& want) {
    const Four got = Values(b);
    for (std::size_t i = 0; i < 4; ++i) {
        // Stricter than BoxIs about the sign of zero, but a NaN would match another NaN with the
        // same bits.
        if (Bits(got[i]) != Bits(want[i])) {
            return ::testing::AssertionFailure()
                   << "value " << i << " has bits " << std::hex << Bits(got[i]) << ", want "
                   << Bits(want[i]) << std::dec << " (got " << Show(got) << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// Each min lies far above its max, so the first point or box added replaces both ends of an axis.
// The values are finite, which keeps sums such as 1e308 + -1e308 at 0 instead of NaN.
const Four kEmpty = {1e308, -1e308, 1e308, -1e308};
const double kAbove1 = 1.0000000000000002; // one ulp above 1
const double kBelow0 = -5e-324;            // one ulp below 0

// ---------------------------------------------------------------------------
// Construction, the empty pattern and window rectangles
// ---------------------------------------------------------------------------

TEST(Box2d, Constructors_NothingSorts) {
    // Compared by bits so that a -0 in a default box would fail.
    EXPECT_TRUE(SameBits(ixBox2d(), {0.0, 0.0, 0.0, 0.0}));
    // x min, x max, y min, y max.
    EXPECT_TRUE(BoxIs(ixBox2d(1, 2, 6, 3), {1, 2, 6, 3}));
    // The two points are min and max as given: (2, 2)-(0, 0) stays inverted
    // and contains no point, not even its own corners.
    const ixBox2d b(ixCoord2d(2, 2), ixCoord2d(0, 0));
    EXPECT_TRUE(BoxIs(b, {2, 0, 2, 0}));
    EXPECT_EQ(0, b.Contains(ixCoord2d(1, 1)));
    EXPECT_EQ(0, b.Contains(ixCoord2d(2, 2)));
    EXPECT_EQ(0, b.Contains(ixCoord2d(0, 0)));
    ixBox2d assigned;
    // The result must be the assigned object itself, not a copy; the compound operators are
    // checked the same way further down.
    EXPECT_EQ(&(assigned = b), &assigned);
    EXPECT_TRUE(BoxIs(assigned, {2, 0, 2, 0}));
}

TEST(Box2d, SetEmpty_IsPlusMinus1e308NotTheLargestDouble) {
    ixBox2d b(1, 2, 3, 4);
    b.SetEmpty();
    EXPECT_TRUE(SameBits(b, kEmpty));
    // The largest double is about 1.8e308, so a box emptied with numeric_limits would be a
    // different pattern.
    EXPECT_NE(std::numeric_limits<double>::max(), b.get_min(0));
}

TEST(Box2d, FromRect_LeftTopIsMinRightBottomIsMaxNoReordering) {
    // The record runs left, top, right, bottom while a box runs x min, x max, y min, y max. The
    // middle two therefore trade places: {10, 20, 0, 5} becomes x 10..0, y 20..5, inverted on both
    // axes.
    const tagRECT r = {10, 20, 0, 5};
    EXPECT_TRUE(BoxIs(ixBox2d(r), {10, 0, 20, 5}));
    ixBox2d b(1, 2, 3, 4);
    EXPECT_EQ(&(b = r), &b);
    EXPECT_TRUE(BoxIs(b, {10, 0, 20, 5}));
    // The extremes convert exactly; a CRect passes as its record.
    const CRect extremes(INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN);
    // A double has 53 significant bits, so any 32-bit integer converts without rounding and the
    // exact comparison is justified.
    EXPECT_TRUE(
        BoxIs(ixBox2d(extremes), {-2147483648.0, 2147483647.0, 2147483647.0, -2147483648.0}));
}

struct RectCase {
    const char* name;
    Four box;
    // Not the order of box: entry 1 comes from y min and entry 2 from x max.
    std::array<LONG, 4> rect; // left, top, right, bottom
};

// GoogleTest finds this overload by argument type and uses it to describe the parameter; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const RectCase& c, std::ostream* os) {
    *os << c.name;
}

// Truncation drops the fraction, so -1.7 gives -1 where a floor would give -2. The range limit
// applies to the truncated value: 2147483647.9 still fits as 2147483647, but 2147483648.0 does not
// and gives INT32_MIN. In the last row the finite x max of 1 still converts although its three
// neighbours do not.
const RectCase kRectCases[] = {
    {"TruncatesTowardZero", {-1.7, 3.9, 0.2, 4.5}, {-1, 0, 3, 4}},
    {"NoReordering", {10, 0, 20, 5}, {10, 20, 0, 5}},
    {"NegativeZeroAndTinyGiveZero", {-0.0, 1e-300, -0.999, 0.999}, {0, 0, 0, 0}},
    {"LargestInRange",
     {2147483647.9, -2147483648.9, -2147483648.0, 2147483647.0},
     {2147483647, INT32_MIN, INT32_MIN, 2147483647}},
    {"JustOutOfRangeGivesIndefinite",
     {2147483648.0, -2147483649.0, 1e10, -1e10},
     {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN}},
    {"EmptyPatternGivesIndefinite", kEmpty, {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN}},
    {"NaNAndInfinityGiveIndefinite", {kNaN, 1, kInf, -kInf}, {INT32_MIN, INT32_MIN, 1, INT32_MIN}},
};

// Holds no state of its own; it ties the rows of kRectCases to the TEST_P below, one test per row.
// The other parameterised fixtures work the same way.
class Box2dRect : public ::testing::TestWithParam<RectCase> {};

TEST_P(Box2dRect, ToCRect_TruncatesEachValueOutOfRangeIsIntMin) {
    const RectCase& c = GetParam();
    ixBox2d b = Box(c.box);
    // Written as copy initialisation, which compiles only while the conversion from box to CRect
    // is implicit.
    const CRect r = b;
    EXPECT_EQ(c.rect[0], r.left);
    EXPECT_EQ(c.rect[1], r.top);
    EXPECT_EQ(c.rect[2], r.right);
    EXPECT_EQ(c.rect[3], r.bottom);
}

// The last argument generates the test name suffixes. GoogleTest needs them unique within the
// suite and free of spaces and punctuation, so a new row needs a name of that kind.
INSTANTIATE_TEST_SUITE_P(Box2d, Box2dRect, ::testing::ValuesIn(kRectCases), CaseName<RectCase>);

// ---------------------------------------------------------------------------
// Growth by points and boxes
// ---------------------------------------------------------------------------

struct GrowCase {
    const char* name;
    Four box;
    ixCoord2d point;
    Four grown;
};

void PrintTo(const GrowCase& c, std::ostream* os) {
    *os << c.name;
}

// The two ends of an axis are tested independently. In the inverted row, x = 3 is below min 5 and
// also above max 1, so x becomes 3..3; skipping the max test once the min had moved would leave
// 3..1. The empty box becomes a single point by the same rule.
const GrowCase kGrowCases[] = {
    {"EmptyBecomesThePoint", kEmpty, {1, 2}, {1, 1, 2, 2}},
    {"DefaultBoxKeepsTheOrigin", {0, 0, 0, 0}, {1, 2}, {0, 1, 0, 2}},
    {"InsideOrOnBoundaryChangesNothing", {0, 4, 0, 4}, {0, 4}, {0, 4, 0, 4}},
    {"BelowInXAboveInY", {0, 4, 0, 4}, {-1, 5}, {-1, 4, 0, 5}},
    {"InvertedAxisMovesBothEnds", {5, 1, 0, 1}, {3, 0}, {3, 3, 0, 1}},
};

class Box2dGrow : public ::testing::TestWithParam<GrowCase> {};

TEST_P(Box2dGrow, PlusPoint_ExtendsOnlyTheAxesThePointLiesOutside) {
    const GrowCase& c = GetParam();
    const ixBox2d before = Box(c.box);
    // The const form runs first, on a const box, and the check after it shows that the operand
    // kept its values.
    EXPECT_TRUE(BoxIs(before + c.point, c.grown));
    EXPECT_TRUE(BoxIs(before, c.box)) << "operator+ leaves the box unchanged";
    ixBox2d b = before;
    EXPECT_EQ(&(b += c.point), &b);
    EXPECT_TRUE(BoxIs(b, c.grown));
}

INSTANTIATE_TEST_SUITE_P(Box2d, Box2dGrow, ::testing::ValuesIn(kGrowCases), CaseName<GrowCase>);

struct UnionCase {
    const char* name;
    Four a;
    Four b;
    Four joined;
};

void PrintTo(const UnionCase& c, std::ostream* os) {
    *os << c.name;
}

const UnionCase kUnionCases[] = {
    {"EmptyPlusBoxIsTheBox", kEmpty, {1, 2, 3, 4}, {1, 2, 3, 4}},
    {"EmptyPlusEmptyStaysEmpty", kEmpty, kEmpty, kEmpty},
    {"MixedPerAxis", {0, 10, 2, 3}, {1, 2, 0, 5}, {0, 10, 0, 5}},
    {"Disjoint", {0, 1, 0, 1}, {5, 6, -3, -2}, {0, 6, -3, 1}},
};

class Box2dUnion : public ::testing::TestWithParam<UnionCase> {};

TEST_P(Box2dUnion, PlusBox_TakesSmallerMinsAndLargerMaxes) {
    const UnionCase& c = GetParam();
    const ixBox2d a = Box(c.a);
    EXPECT_TRUE(BoxIs(a + Box(c.b), c.joined));
    // Joining does not depend on operand order, so the same expectation serves both ways round.
    EXPECT_TRUE(BoxIs(Box(c.b) + a, c.joined));
    EXPECT_TRUE(BoxIs(a, c.a)) << "operator+ leaves the box unchanged";
    ixBox2d in_place = a;
    EXPECT_EQ(&(in_place += Box(c.b)), &in_place);
    EXPECT_TRUE(BoxIs(in_place, c.joined));
}

INSTANTIATE_TEST_SUITE_P(Box2d, Box2dUnion, ::testing::ValuesIn(kUnionCases), CaseName<UnionCase>);

// ---------------------------------------------------------------------------
// Translation and scaling: never sorted
// ---------------------------------------------------------------------------

struct MoveCase {
    const char* name;
    Four box;
    ixVec2d v;
    double s;
    Four moved;  // operator+ and operator+= with v
    // Computed from box, not from moved: the two operations are tested separately on the same
    // start.
    Four scaled; // operator* and operator*= with s
};

void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

// Scaling is about the box's centre. In the first row the centre is (1, 2), so with s = 2 x
// becomes 1 + (0 - 1)*2 = -1 and 1 + (2 - 1)*2 = 3, and y becomes -2..6. The empty pattern
// survives the move because 1e308 + 1 rounds back to 1e308; its factor has to stay 1, as 2 would
// overflow to infinity.
const MoveCase kMoveCases[] = {
    {"Ordinary", {0, 2, 0, 4}, {1, -2}, 2, {1, 3, -2, 2}, {-1, 3, -2, 6}},
    {"InvertedStaysInverted", {2, 0, 1, 0}, {1, 1}, 0.5, {3, 1, 2, 1}, {1.5, 0.5, 0.75, 0.25}},
    {"NegativeFactorInverts", {0, 2, 0, 2}, {0, 0}, -1, {0, 2, 0, 2}, {2, 0, 2, 0}},
    {"EmptyKeepsItsPattern", kEmpty, {1, 2}, 1, kEmpty, kEmpty},
};

class Box2dMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(Box2dMove, PlusVectorAndTimesFactor_ConstFormsEqualInPlaceForms) {
    const MoveCase& c = GetParam();
    const ixBox2d before = Box(c.box);
    EXPECT_TRUE(BoxIs(before + c.v, c.moved));
    EXPECT_TRUE(BoxIs(before * c.s, c.scaled));
    EXPECT_TRUE(BoxIs(before, c.box)) << "the const operators leave the box unchanged";
    ixBox2d b = before;
    EXPECT_EQ(&(b += c.v), &b);
    EXPECT_TRUE(BoxIs(b, c.moved));
    // Starts again from the original box, since += has just moved b.
    b = before;
    EXPECT_EQ(&(b *= c.s), &b);
    EXPECT_TRUE(BoxIs(b, c.scaled));
}

INSTANTIATE_TEST_SUITE_P(Box2d, Box2dMove, ::testing::ValuesIn(kMoveCases), CaseName<MoveCase>);

// The corners are c + (corner - c) * s with c = (min + max) * 0.5, rounded in
// that order (not, say, corner * s + c * (1 - s)). Tripling x -1.9..0.2 and
// y -2.1..-0.3 gives exactly -4..2.3 and -3.9..1.5; that order rounds each
// corner one ulp off, where corner * s + c * (1 - s) lands elsewhere.
TEST(Box2d, TimesFactor_RoundsAsCentrePlusScaledOffset) {
    const Four v = {-1.9, 0.2, -2.1, -0.3};
    const Four want = {-0x1.fffffffffffffp+1, 0x1.2666666666667p+1, -0x1.f333333333334p+1,
                       0x1.7ffffffffffffp+0};
    ASSERT_NE(want[0], v[0] * 3 + (-0.85) * (1 - 3)) << "the case tells the orders apart";
    EXPECT_TRUE(SameBits(Box(v) * 3, want));
    ixBox2d b = Box(v);
    b *= 3;
    EXPECT_TRUE(SameBits(b, want));
}

// The value c + (corner - c) * s in long double, c the exact centre: a
// reference that rounds once at the end.
double ScaledAboutCentre(double corner, double lo, double hi, double s) {
    const long double c = (static_cast<long double>(lo) + hi) / 2;
    return static_cast<double>(c + (corner - c) * s);
}

// Seeded boxes and factors hash to golden bits, recorded when each corner
// was checked to be the four roundings of the centre, the offset, the
// product and the sum; each lies within a few ulps of the reference above.
TEST(Box2d, TimesFactor_SeededBoxesMatchGoldenBits) {
    std::mt19937 gen(20261223);
    std::uint64_t hash = kFnvBasis;
    for (int i = 0; i < 200; ++i) {
        Four v{};
        for (double& e : v) {
            e = Draw(gen, -100.0, 100.0);
        }
        const double s = Draw(gen, -3.0, 3.0);
        const Four got = Values(Box(v) * s);
        ixBox2d in_place = Box(v);
        in_place *= s;
        ASSERT_TRUE(SameBits(in_place, got)) << "case " << i;
        for (std::size_t k = 0; k < 4; ++k) {
            const double lo = v[k & ~std::size_t{1}], hi = v[k | 1];
            const double ref = ScaledAboutCentre(v[k], lo, hi, s);
            // Four roundings of values below 400: 4 ulps of 512 at most.
            ASSERT_NEAR(ref, got[k], 0x1p-41) << "case " << i << ", value " << k;
            hash = Fnv1a(got[k], hash);
        }
    }
    EXPECT_EQ(0x8939c0e90f5ab150ull, hash);
}

// ---------------------------------------------------------------------------
// Scaling about a point
// ---------------------------------------------------------------------------

struct ScaleAboutCase {
    const char* name;
    Four box;
    double s;
    Four about_min;
    Four about_max;
};

void PrintTo(const ScaleAboutCase& c, std::ostream* os) {
    *os << c.name;
}

// A value v becomes c + (v - c)*s, with c taken from the corner that stays put. For the first row
// about the max corner (2, 3), x min is 2 + (1 - 2)*2 = 0 and y min is 3 + (1 - 3)*2 = -1, while
// the max corner keeps its values.
const ScaleAboutCase kScaleAboutCases[] = {
    {"Double", {1, 2, 1, 3}, 2, {1, 3, 1, 5}, {0, 2, -1, 3}},
    {"Half", {1, 3, 1, 5}, 0.5, {1, 2, 1, 3}, {2, 3, 3, 5}},
    // A negative factor reverses the corners; nothing sorts them back.
    {"MinusOneReverses", {1, 2, 1, 3}, -1, {1, 0, 1, -1}, {3, 2, 5, 3}},
    {"ZeroCollapsesOntoTheCorner", {1, 2, 1, 3}, 0, {1, 1, 1, 1}, {2, 2, 3, 3}},
};

class Box2dScaleAbout : public ::testing::TestWithParam<ScaleAboutCase> {};

// The fixed corner is the box's own: it must be copied before the first move
// sets it to the origin, or the box would not be moved back.
TEST_P(Box2dScaleAbout, ScaleAboutMinAndMax_KeepThatCornerFixed) {
    const ScaleAboutCase& c = GetParam();
    ixBox2d b = Box(c.box);
    EXPECT_EQ(&b.ScaleAboutMin(c.s), &b);
    EXPECT_TRUE(BoxIs(b, c.about_min));
    // The scaling works in place, so the box is rebuilt before the other corner is tried.
    b = Box(c.box);
    EXPECT_EQ(&b.ScaleAboutMax(c.s), &b);
    EXPECT_TRUE(BoxIs(b, c.about_max));

    b = Box(c.box);
    // Passing the box's own corner to the general form has to agree with ScaleAboutMin.
    EXPECT_EQ(&b.ScaleAbout(c.s, b.get_min_corner()), &b);
    EXPECT_TRUE(BoxIs(b, c.about_min));
}

INSTANTIATE_TEST_SUITE_P(Box2d, Box2dScaleAbout, ::testing::ValuesIn(kScaleAboutCases),
                         CaseName<ScaleAboutCase>);

// Each corner value becomes ((v - c) * s + 0) + c for finite values: the
// product with diag(s, s, 1) adds only zeros, so the result rounds as
// (v - c) * s + c, never as v * s + c * (1 - s). Tripling about (0.3, -0.7)
// the box x -2.5..-1, y -1.6..-0.8 gives exactly -8.1..-3.6, -3.4..-1; that
// order rounds each value off by an ulp or two, the other order elsewhere.
TEST(Box2d, ScaleAbout_RoundsAsOffsetScaledThenMovedBack) {
    ixBox2d b(-2.5, -1.0, -1.6, -0.8);
    b.ScaleAbout(3, ixCoord2d(0.3, -0.7));
    const Four want = {-0x1.0333333333332p+3, -0x1.ccccccccccccep+1, -0x1.b333333333334p+1,
                       -0x1.0000000000001p+0};
    ASSERT_NE(want[0], -2.5 * 3 + 0.3 * (1 - 3)) << "the case tells the orders apart";
    EXPECT_TRUE(SameBits(b, want));
}

// Seeded boxes, points and factors hash to golden bits, recorded when each
// value was checked to be the three roundings of the offset, the product and
// the sum; each lies within a few ulps of (v - c) * s + c in long double.
TEST(Box2d, ScaleAbout_SeededBoxesMatchGoldenBits) {
    std::mt19937 gen(1402);
    std::uint64_t hash = kFnvBasis;
    for (int i = 0; i < 200; ++i) {
        Four v{};
        for (double& e : v) {
            e = Draw(gen, -100.0, 100.0);
        }
        const double cx = Draw(gen, -100.0, 100.0), cy = Draw(gen, -100.0, 100.0);
        const double s = Draw(gen, -3.0, 3.0);
        ixBox2d b = Box(v);
        b.ScaleAbout(s, ixCoord2d(cx, cy));
        const Four got = Values(b);
        for (std::size_t k = 0; k < 4; ++k) {
            const long double c = k < 2 ? cx : cy;
            const double ref = static_cast<double>((v[k] - c) * s + c);
            // Three roundings of values below 800: 4 ulps of 1024 at most.
            ASSERT_NEAR(ref, got[k], 0x1p-40) << "case " << i << ", value " << k;
            hash = Fnv1a(got[k], hash);
        }
    }
    EXPECT_EQ(0x61641381bbf97677ull, hash);
}

// The corners go through the point product with diag(s, s, 1), which adds
// the other coordinate times 0 and a +0 translation: a zero offset scaled by
// a negative factor comes out +0, and stays +0 when the fixed point -0 is
// added back.
TEST(Box2d, ScaleAbout_CornersGoThroughThePlanarPointProduct) {
    ixBox2d b(-0.0, 1, -0.0, 1);
    b.ScaleAbout(-1, ixCoord2d(-0.0, -0.0));
    // For the min corner, -0 - (-0) is +0, times -1 is -0, plus the +0 terms is +0, and adding the
    // fixed -0 leaves +0. Without those terms the last sum would be -0 + -0 = -0, a difference
    // that BoxIs would miss.
    EXPECT_TRUE(SameBits(b, {0.0, -1.0, 0.0, -1.0}));
}

// ---------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------

TEST(Box2d, OperatorEqAndCenter_ExactPerValue) {
    const Four v = {0.1, 0.7, -4, 2};
    const ixBox2d b = Box(v);
    EXPECT_EQ(1, b == Box(v));
    for (std::size_t k = 0; k < 4; ++k) {
        Four w = v;
        // All four values are below 100, so this moves one of them up by a single ulp; equality
        // must notice it in any position.
        w[k] = std::nextafter(w[k], 100.0);
        EXPECT_EQ(0, b == Box(w)) << "value " << k;
    }
    const ixBox2d n(0, 1, kNaN, 1);
    // Equality has to compare numbers: a shortcut by address or by bits would call this box equal
    // to itself.
    EXPECT_EQ(0, n == n);

    // (0.1 + 0.7) * 0.5, not 0.1 + (0.7 - 0.1) * 0.5 = 0.4.
    const ixCoord2d c = b.Center();
    // Halving is exact here, so the sum is the one step that rounds and the bits show which
    // formula was used.
    EXPECT_EQ(Bits((0.1 + 0.7) * 0.5), Bits(c.x));
    EXPECT_EQ(-1.0, c.y);
}

struct ContainsCase {
    const char* name;
    Four box;
    ixCoord2d p;
    // Compared with EXPECT_EQ, so a positive answer has to equal 1, not merely be non-zero.
    int expected;
};

void PrintTo(const ContainsCase& c, std::ostream* os) {
    *os << c.name;
}

// The NaN row fixes how the test is phrased. With y >= min and y <= max a NaN gives false and the
// point is outside; the negated form, not below min and not above max, would let it in. The
// one-ulp rows rule out any tolerance at the edges.
const ContainsCase kContainsCases[] = {
    {"Inside", {0, 1, 0, 1}, {0.5, 0.5}, 1},
    {"MinCornerInclusive", {0, 1, 0, 1}, {0, 0}, 1},
    {"MaxCornerInclusive", {0, 1, 0, 1}, {1, 1}, 1},
    {"BelowXByOneUlp", {0, 1, 0, 1}, {kBelow0, 0.5}, 0},
    {"AboveXByOneUlp", {0, 1, 0, 1}, {kAbove1, 0.5}, 0},
    {"BelowYByOneUlp", {0, 1, 0, 1}, {0.5, kBelow0}, 0},
    {"AboveYByOneUlp", {0, 1, 0, 1}, {0.5, kAbove1}, 0},
    {"EmptyHoldsNotTheOrigin", kEmpty, {0, 0}, 0},
    {"NaNPoint", {0, 1, 0, 1}, {0.5, kNaN}, 0},
};

class Box2dContains : public ::testing::TestWithParam<ContainsCase> {};

TEST_P(Box2dContains, ContainsPoint_InclusiveOnBothAxes) {
    const ContainsCase& c = GetParam();
    EXPECT_EQ(c.expected, Box(c.box).Contains(c.p));
}

INSTANTIATE_TEST_SUITE_P(Box2d, Box2dContains, ::testing::ValuesIn(kContainsCases),
                         CaseName<ContainsCase>);

TEST(Box2d, ContainsBox_BothCornersInclusive) {
    // The two rejected boxes below each break one side in y alone, 5 above the max of 4 and -1
    // below the min of 0, so checking a single corner would let one of them through.
    const ixBox2d outer(0, 4, 0, 4);
    EXPECT_EQ(1, outer.Contains(outer));
    EXPECT_EQ(1, outer.Contains(ixBox2d(1, 2, 0, 4)));
    EXPECT_EQ(0, outer.Contains(ixBox2d(1, 2, 1, 5))) << "max corner outside";
    EXPECT_EQ(0, outer.Contains(ixBox2d(1, 2, -1, 2))) << "min corner outside";
    EXPECT_EQ(0, ixBox2d(1, 2, 1, 2).Contains(outer));
}

struct IntersectCase {
    const char* name;
    Four a;
    Four b;
    // In each row this is 1 exactly when x and y both are.
    int both; // Intersects(b)
    int x;    // Intersects(0, b)
    int y;    // Intersects(1, b)
};

void PrintTo(const IntersectCase& c, std::ostream* os) {
    *os << c.name;
}

// Axes count as apart only when one min is strictly greater than the other max, so a shared edge
// or corner still intersects, while a gap of one ulp does not. The empty box is apart from
// ordinary ones on both axes because its min of 1e308 exceeds their max of 1e6.
const IntersectCase kIntersectCases[] = {
    {"Overlapping", {0, 2, 0, 2}, {1, 3, 1, 3}, 1, 1, 1},
    {"SharedEdge", {0, 1, 0, 1}, {1, 2, 0, 1}, 1, 1, 1},
    {"SharedCorner", {0, 1, 0, 1}, {1, 2, 1, 2}, 1, 1, 1},
    {"ApartInXByOneUlp", {0, 1, 0, 1}, {kAbove1, 2, 0, 1}, 0, 0, 1},
    {"ApartInYByOneUlp", {0, 1, 0, 1}, {0, 1, kAbove1, 2}, 0, 1, 0},
    // Apart in x but overlapping in y: the y test alone ignores x.
    {"ApartInXOverlapInY", {0, 1, 0, 2}, {5, 6, 1, 3}, 0, 0, 1},
    {"ApartInBoth", {0, 1, 0, 1}, {-3, -2, 4, 5}, 0, 0, 0},
    {"EmptyWithOrdinary", kEmpty, {-1e6, 1e6, -1e6, 1e6}, 0, 0, 0},
};

class Box2dIntersects : public ::testing::TestWithParam<IntersectCase> {};

TEST_P(Box2dIntersects, Intersects_BothAxesOrOneStrictSeparation) {
    const IntersectCase& c = GetParam();
    ixBox2d a = Box(c.a), b = Box(c.b);
    // Both operand orders are tried because separation can lie on either side; a check of one side
    // alone would pass some rows and fail when swapped.
    EXPECT_EQ(c.both, a.Intersects(b));
    EXPECT_EQ(c.both, b.Intersects(a));
    EXPECT_EQ(c.x, a.Intersects(0, b));
    EXPECT_EQ(c.x, b.Intersects(0, a));
    EXPECT_EQ(c.y, a.Intersects(1, b));
    EXPECT_EQ(c.y, b.Intersects(1, a));
    // Any axis other than 0 selects y.
    EXPECT_EQ(c.y, a.Intersects(2, b));
    EXPECT_EQ(c.y, a.Intersects(-1, b));
    // b is not const, so the compiler would not stop a call from changing it; this check does.
    EXPECT_TRUE(BoxIs(b, c.b)) << "the argument is only read";
}

INSTANTIATE_TEST_SUITE_P(Box2d, Box2dIntersects, ::testing::ValuesIn(kIntersectCases),
                         CaseName<IntersectCase>);

TEST(Box2d, IsEqualWithinTol_InclusiveOnEachOfTheFourValues) {
    const Four v = {1, 2, 3, 4};
    const ixBox2d b = Box(v);
    for (std::size_t k = 0; k < 4; ++k) {
        Four w = v;
        // Changes one value at a time, so a comparison that skipped a value would return 1 for the
        // tighter tolerance below. The difference is exactly 0.25, which passes at 0.25 and fails
        // at the next smaller double.
        w[k] -= 0.25; // exact
        EXPECT_EQ(1, b.IsEqualWithinTol(Box(w), 0.25)) << "value " << k;
        EXPECT_EQ(0, b.IsEqualWithinTol(Box(w), std::nextafter(0.25, 0.0))) << "value " << k;
    }
    // A difference from NaN is NaN and is within no tolerance, however large.
    EXPECT_EQ(0, b.IsEqualWithinTol(ixBox2d(1, kNaN, 3, 4), 1e300));
}

struct InflateCase {
    const char* name;
    Four box;
    double d;
    Four inflated;
};

void PrintTo(const InflateCase& c, std::ostream* os) {
    *os << c.name;
}

// The min moves by -d and the max by +d, then a negative d exchanges the ends of an axis if they
// have crossed. With d = -3, x 0..2 becomes 3..-1 and is exchanged to -1..3, while y 0..6 meets at
// 3..3 and stays. The exchange depends on the sign of d: an inverted x 5..1 grown by 1 stays
// inverted as 4..2, but shrunk by 1 it becomes 6..0 and is exchanged to 0..6.
const InflateCase kInflateCases[] = {
    {"Grow", {0, 2, 0, 2}, 1, {-1, 3, -1, 3}},
    {"ShrinkToPoint", {0, 2, 0, 2}, -1, {1, 1, 1, 1}},
    {"ShrinkByFullRangeExchanges", {0, 2, 0, 2}, -2, {0, 2, 0, 2}},
    {"ShrinkPastExchangesOnlyCrossedAxis", {0, 2, 0, 6}, -3, {-1, 3, 3, 3}},
    {"InvertedGrowNotExchanged", {5, 1, 0, 1}, 1, {4, 2, -1, 2}},
    {"InvertedShrinkExchanged", {5, 1, 0, 4}, -1, {0, 6, 1, 3}},
};

class Box2dInflate : public ::testing::TestWithParam<InflateCase> {};

TEST_P(Box2dInflate, Inflate_MovesBothEndsExchangingCrossedAxesWhenShrinking) {
    const InflateCase& c = GetParam();
    ixBox2d b = Box(c.box);
    b.Inflate(c.d);
    EXPECT_TRUE(BoxIs(b, c.inflated));
}

INSTANTIATE_TEST_SUITE_P(Box2d, Box2dInflate, ::testing::ValuesIn(kInflateCases),
                         CaseName<InflateCase>);

// ---------------------------------------------------------------------------
// Accessors
// ---------------------------------------------------------------------------

TEST(Box2d, AxisAccessors_AxisOtherThan0SelectsY) {
    // y is inverted and its range of 3 differs from the x range of 1, so both a wrong axis and a
    // missing absolute value would show.
    ixBox2d b(1, 2, 7, 4);
    for (long axis : {1L, 2L, -1L, 1000000L}) {
        EXPECT_EQ(7.0, b.get_min(axis)) << axis;
        EXPECT_EQ(4.0, b.get_max(axis)) << axis;
        EXPECT_EQ(3.0, b.get_range(axis)) << axis << ": absolute even when inverted";
    }
    // Axis -7 and axis 99 both write y, matching the getters.
    b.set_min(-7, 50);
    b.set_max(99, 60);
    EXPECT_TRUE(BoxIs(b, {1, 2, 50, 60})) << "only y was written";
    b.set_min(0, 10);
    b.set_max(0, -10);
    EXPECT_TRUE(BoxIs(b, {10, -10, 50, 60})) << "setters do not sort";
}

TEST(Box2d, CornerAccessors_ReplaceWithoutSorting) {
    // Four different values, so a mix-up of corners or axes cannot go unnoticed.
    ixBox2d b(1, 2, 3, 4);
    EXPECT_EQ(1.0, b.get_min_corner().x);
    EXPECT_EQ(3.0, b.get_min_corner().y);
    EXPECT_EQ(2.0, b.get_max_corner().x);
    EXPECT_EQ(4.0, b.get_max_corner().y);
    // This leaves x at 9..2 and y at 8..4 until the next call. A setter that sorted here would
    // turn x into 2..9, and the final x min would be 2 instead of 9.
    b.set_min_corner(ixCoord2d(9, 8));
    b.set_max_corner(ixCoord2d(-1, -2));
    EXPECT_TRUE(BoxIs(b, {9, -1, 8, -2}));
}

} // namespace
