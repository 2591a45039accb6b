// Unit tests of the spatial box ixBox3d.
//
// Most results are exact (stored values, comparisons, sums of small integers
// and of dyadic fractions), so the tests compare exactly. The matrix transform
// is checked against the bounding box of the eight corners each carried as a
// point: within a small tolerance for random affine matrices, exactly for
// matrices that only permute and flip axes.
#include <korvel/box3d.h>
#include <korvel/constants.h>
#include <korvel/mtx4d.h>
#include <korvel/vec3d.h>

#include "case_name.h"
#include "golden_inputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <utility>

namespace {

// A quiet NaN compares unequal to everything, itself included. The query tests below feed it in to
// pin that a NaN coordinate makes ==, Contains and IsEqualWithinTol answer 0.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The copy through memcpy reads the representation without breaking the aliasing rules. Comparing
// the integers tells -0 from +0 and sees a difference of one ulp, where == on doubles would miss
// the first.
std::uint64_t Bits(double d) {
    std::uint64_t u = 0;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

// The six values in the order of the six-value constructor.
using Six = std::array<double, 6>; // xmin, xmax, ymin, ymax, zmin, zmax

// Interleaves the accessors' results so that axis k sits at 2k (min) and 2k + 1 (max); the loops
// below rely on that layout. Nothing is sorted, so an inverted axis shows up as stored.
Six Values(const ixBox3d& b) {
    return {b.get_min(0), b.get_max(0), b.get_min(1), b.get_max(1), b.get_min(2), b.get_max(2)};
}

// The six-value constructor stores its arguments as given, so Values(Box(v)) gives v back even for
// inverted axes. The case tables depend on this to build such boxes.
ixBox3d Box(const Six& v) {
    return ixBox3d(v[0], v[1], v[2], v[3], v[4], v[5]);
}

std::string Show(const Six& v) {
    std::ostringstream os;
    // 17 significant digits are enough to tell any two doubles apart, so a failure of one ulp does
    // not print two equal-looking boxes.
    os.precision(17);
    os << "x " << v[0] << ".." << v[1] << ", y " << v[2] << ".." << v[3] << ", z " << v[4] << ".."
       << v[5];
    return os.str();
}

// Exact numeric comparison of the six values (-0 matches +0).
::testing::AssertionResult BoxIs(const ixBox3d& b, const Six& want) {
    const Six got = Values(b);
    for (std::size_t i = 0; i < 6; ++i) {
        // A NaN on either side fails here, even when both sides hold one, since NaN == NaN is
        // false.
        if (!(got[i] == want[i])) {
            return ::testing::AssertionFailure() << "got " << Show(got) << ", want " << Show(want);
        }
    }
    return ::testing::AssertionSuccess();
}

// Bit-for-bit comparison of the six values.
::testing::AssertionResult SameBits(const ixBox3d& b, const Six& want) {
    const Six got = Values(b);
    for (std::size_t i = 0; i < 6; ++i) {
        // Stricter than BoxIs: 0.0 against -0.0 fails here and passes there. Use this one where
        // rounding or the sign of zero is the point of the test.
        if (Bits(got[i]) != Bits(want[i])) {
            return ::testing::AssertionFailure()
                   << "value " << i << " has bits " << std::hex << Bits(got[i]) << ", want "
                   << Bits(want[i]) << std::dec << " (got " << Show(got) << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult PointIs(const ixCoord3d& p, double x, double y, double z) {
    if (p.x == x && p.y == y && p.z == z) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got (" << p.x << ", " << p.y << ", " << p.z
                                         << "), want (" << x << ", " << y << ", " << z << ")";
}

ixBox3d Empty() {
    ixBox3d b;
    b.SetEmpty();
    return b;
}

// Each min lies far above its max, so the first ordinary point or box replaces both ends without a
// special case: on an axis holding 1e308..-1e308, the coordinate 2 is below the min and above the
// max and gives 2..2.
const Six kEmpty = {1e308, -1e308, 1e308, -1e308, 1e308, -1e308};

// The bounding box of the eight corners of b, each carried by m as a point.
Six CornerBound(const ixBox3d& b, const ixMtx4d& m) {
    ixCoord3d corners[8];
    b.get_points(corners);
    Six r{};
    for (int i = 0; i < 8; ++i) {
        // Each corner goes through a full point product, a different route from the box transform,
        // which adds transformed edges to one transformed corner. The two agree only up to
        // rounding unless the sums are exact.
        const ixCoord3d p = corners[i] * m;
        for (long axis = 0; axis < 3; ++axis) {
            // Axis 1, for instance, maps to indices 2 and 3, the y min and y max of Six.
            const std::size_t lo = static_cast<std::size_t>(2 * axis), hi = lo + 1;
            // Corner 0 seeds both ends, so the zeros r was filled with never enter the bound.
            // Without that, corners with x in 5..6 would give an x min of 0.
            r[lo] = i == 0 ? p[axis] : std::min(r[lo], p[axis]);
            r[hi] = i == 0 ? p[axis] : std::max(r[hi], p[axis]);
        }
    }
    return r;
}

// ---------------------------------------------------------------------------
// Construction and the empty pattern
// ---------------------------------------------------------------------------

TEST(Box3d, Constructors_DefaultIsOriginBoxSixValuesStoredUnsorted) {
    // Compared by bits, so the default values must be +0; a -0 would pass BoxIs but not this.
    EXPECT_TRUE(SameBits(ixBox3d(), {0.0, 0.0, 0.0, 0.0, 0.0, 0.0}));
    // x min, x max, y min, y max, z min, z max; the inverted y axis stays.
    const ixBox3d b(1, 2, 6, 3, -5, -4);
    EXPECT_TRUE(PointIs(b.get_min_corner(), 1, 6, -5));
    EXPECT_TRUE(PointIs(b.get_max_corner(), 2, 3, -4));
    const ixBox3d copy(b);
    EXPECT_TRUE(BoxIs(copy, {1, 2, 6, 3, -5, -4}));
    ixBox3d assigned;
    // Comparing addresses checks that assignment returns the left-hand object itself and not a
    // copy. The compound operators are tested the same way below.
    EXPECT_EQ(&(assigned = b), &assigned);
    EXPECT_TRUE(BoxIs(assigned, {1, 2, 6, 3, -5, -4}));
}

TEST(Box3d, TwoPointConstructor_SortsEachAxisOnItsOwn) {
    // The points are chosen so that neither one is the min corner: the first has the smaller x,
    // the second the smaller y, and z ties at -2. The next line swaps the roles and replaces the
    // tie by 0 and -3.
    EXPECT_TRUE(BoxIs(ixBox3d(ixCoord3d(1, 5, -2), ixCoord3d(4, 2, -2)), {1, 4, 2, 5, -2, -2}));
    EXPECT_TRUE(BoxIs(ixBox3d(ixCoord3d(4, 2, 0), ixCoord3d(1, 5, -3)), {1, 4, 2, 5, -3, 0}));
}

TEST(Box3d, SetEmpty_IsPlusMinus1e308NotTheLargestDouble) {
    ixBox3d b(1, 2, 3, 4, 5, 6);
    b.SetEmpty();
    EXPECT_TRUE(SameBits(b, kEmpty));
    // The largest double is about 1.8e308, so code that recognises an empty box by comparing with
    // numeric_limits::max() would not match this pattern.
    EXPECT_NE(std::numeric_limits<double>::max(), b.get_min(0));
}

// ---------------------------------------------------------------------------
// Growth by points and boxes
// ---------------------------------------------------------------------------

struct GrowCase {
    const char* name;
    Six box;
    ixCoord3d point;
    Six grown;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of the
// struct. With it a failing case is reported by name instead of as a dump of raw bytes.
void PrintTo(const GrowCase& c, std::ostream* os) {
    *os << c.name;
}

// The first two rows show why an accumulation has to start from SetEmpty: growing the empty
// pattern by (1, 2, 3) gives just that point, while a default box already holds the origin and
// becomes 0..1, 0..2, 0..3.
const GrowCase kGrowCases[] = {
    {"EmptyBecomesThePoint", kEmpty, {1, 2, 3}, {1, 1, 2, 2, 3, 3}},
    {"DefaultBoxKeepsTheOrigin", {0, 0, 0, 0, 0, 0}, {1, 2, 3}, {0, 1, 0, 2, 0, 3}},
    {"InsideChangesNothing", {0, 4, 0, 4, 0, 4}, {1, 2, 3}, {0, 4, 0, 4, 0, 4}},
    {"OnTheBoundaryChangesNothing", {0, 4, 0, 4, 0, 4}, {0, 4, 0}, {0, 4, 0, 4, 0, 4}},
    {"BelowAndAboveOnDifferentAxes", {0, 4, 0, 4, 0, 4}, {-1, 5, 2}, {-1, 4, 0, 5, 0, 4}},
    // min and max are tested independently: a point between the crossed
    // values of an inverted axis moves both.
    {"InvertedAxisMovesBothEnds", {5, 1, 0, 1, 0, 1}, {3, 0, 0}, {3, 3, 0, 1, 0, 1}},
};

class Box3dGrow : public ::testing::TestWithParam<GrowCase> {};

TEST_P(Box3dGrow, PlusPoint_ExtendsOnlyTheAxesThePointLiesOutside) {
    const GrowCase& c = GetParam();
    // Kept const and compared again after operator+, so a version of + that modified its left
    // operand would be caught.
    const ixBox3d before = Box(c.box);
    EXPECT_TRUE(BoxIs(before + c.point, c.grown));
    EXPECT_TRUE(BoxIs(before, c.box)) << "operator+ leaves the box unchanged";
    ixBox3d b = before;
    EXPECT_EQ(&(b += c.point), &b);
    EXPECT_TRUE(BoxIs(b, c.grown));
}

// ValuesIn turns each row of the table into a test of its own, so a new case needs only a new row.
INSTANTIATE_TEST_SUITE_P(Box3d, Box3dGrow, ::testing::ValuesIn(kGrowCases), CaseName<GrowCase>);

struct UnionCase {
    const char* name;
    Six a;
    Six b;
    Six joined;
};

void PrintTo(const UnionCase& c, std::ostream* os) {
    *os << c.name;
}

// Each end is taken on its own. In MixedPerAxis, x keeps 0..10 from a, y takes 0..5 from b, and z
// takes its min -4 from b and its max 1 from a. The empty pattern is neutral on either side
// because its mins lose to smaller ones and its maxes to larger ones.
const UnionCase kUnionCases[] = {
    {"EmptyPlusBoxIsTheBox", kEmpty, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
    {"BoxPlusEmptyIsTheBox", {1, 2, 3, 4, 5, 6}, kEmpty, {1, 2, 3, 4, 5, 6}},
    {"EmptyPlusEmptyStaysEmpty", kEmpty, kEmpty, kEmpty},
    {"Disjoint", {0, 1, 0, 1, 0, 1}, {5, 6, -3, -2, 0, 1}, {0, 6, -3, 1, 0, 1}},
    {"MixedPerAxis", {0, 10, 2, 3, -1, 1}, {1, 2, 0, 5, -4, 0}, {0, 10, 0, 5, -4, 1}},
    {"ContainedChangesNothing", {0, 10, 0, 10, 0, 10}, {1, 2, 3, 4, 5, 6}, {0, 10, 0, 10, 0, 10}},
};

class Box3dUnion : public ::testing::TestWithParam<UnionCase> {};

TEST_P(Box3dUnion, PlusBox_TakesSmallerMinsAndLargerMaxes) {
    const UnionCase& c = GetParam();
    const ixBox3d a = Box(c.a);
    EXPECT_TRUE(BoxIs(a + Box(c.b), c.joined));
    // The expected box serves both orders, since smaller min and larger max do not depend on which
    // operand comes first.
    EXPECT_TRUE(BoxIs(Box(c.b) + a, c.joined));
    EXPECT_TRUE(BoxIs(a, c.a)) << "operator+ leaves the box unchanged";
    ixBox3d in_place = a;
    EXPECT_EQ(&(in_place += Box(c.b)), &in_place);
    EXPECT_TRUE(BoxIs(in_place, c.joined));
}

INSTANTIATE_TEST_SUITE_P(Box3d, Box3dUnion, ::testing::ValuesIn(kUnionCases), CaseName<UnionCase>);

// ---------------------------------------------------------------------------
// Sorted versus unsorted results
// ---------------------------------------------------------------------------

struct TranslateCase {
    const char* name;
    Six box;
    ixVec3d v;
    Six sorted;   // operator+
    Six unsorted; // operator+=
};

void PrintTo(const TranslateCase& c, std::ostream* os) {
    *os << c.name;
}

// In InvertedAxisSortedOnlyByPlus, x is 2..0 and moves by 1 to 3..1; += leaves it so, + returns
// 1..3. On z, 3..-3 becomes 4..-2 and is sorted to -2..4.
const TranslateCase kTranslateCases[] = {
    {"OrdinaryBoxMovesAlike",
     {0, 1, 2, 3, 4, 5},
     {1, -2, 0.5},
     {1, 2, 0, 1, 4.5, 5.5},
     {1, 2, 0, 1, 4.5, 5.5}},
    {"InvertedAxisSortedOnlyByPlus",
     {2, 0, 0, 1, 3, -3},
     {1, 1, 1},
     {1, 3, 1, 2, -2, 4},
     {3, 1, 1, 2, 4, -2}},
    // A small vector is lost in 1e308: operator+ sorts the empty pattern into
    // the box spanning -1e308..1e308, operator+= keeps it inverted.
    {"EmptyBox", kEmpty, {1, 2, 3}, {-1e308, 1e308, -1e308, 1e308, -1e308, 1e308}, kEmpty},
};

class Box3dTranslate : public ::testing::TestWithParam<TranslateCase> {};

TEST_P(Box3dTranslate, PlusVectorSortsInPlaceDoesNot) {
    const TranslateCase& c = GetParam();
    const ixBox3d before = Box(c.box);
    // For the empty pattern this result is no longer empty: + yields a box that spans nearly the
    // whole range of doubles. Code that may meet an empty box and must keep it empty has to move
    // it with +=.
    EXPECT_TRUE(BoxIs(before + c.v, c.sorted));
    EXPECT_TRUE(BoxIs(before, c.box)) << "operator+ leaves the box unchanged";
    ixBox3d b = before;
    EXPECT_EQ(&(b += c.v), &b);
    EXPECT_TRUE(BoxIs(b, c.unsorted));
}

INSTANTIATE_TEST_SUITE_P(Box3d, Box3dTranslate, ::testing::ValuesIn(kTranslateCases),
                         CaseName<TranslateCase>);

struct ScaleCase {
    const char* name;
    Six box;
    double s;
    Six sorted;   // operator*
    Six unsorted; // operator*=
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.name;
}

// Each end becomes centre + (end - centre) * s. In MinusTwoMixedBox, z is -1..3 with centre 1, so
// the min goes to 1 + (-2)(-2) = 5 and the max to 1 + 2(-2) = -3; * then sorts this to -3..5. A
// negative factor therefore inverts each axis that has some extent.
const ScaleCase kScaleCases[] = {
    {"DoubleAboutCentre", {0, 2, 0, 4, -6, 6}, 2, {-1, 3, -2, 6, -12, 12}, {-1, 3, -2, 6, -12, 12}},
    {"HalfAboutCentre", {0, 2, 0, 4, -6, 6}, 0.5, {0.5, 1.5, 1, 3, -3, 3}, {0.5, 1.5, 1, 3, -3, 3}},
    {"MinusOneSortedBackOnlyByTimes",
     {0, 2, 0, 2, 0, 2},
     -1,
     {0, 2, 0, 2, 0, 2},
     {2, 0, 2, 0, 2, 0}},
    {"MinusTwoMixedBox", {0, 2, 1, 1, -1, 3}, -2, {-1, 3, 1, 1, -3, 5}, {3, -1, 1, 1, 5, -3}},
    {"ZeroCollapsesToCentre",
     {0, 2, 2, 6, -1, 0},
     0,
     {1, 1, 4, 4, -0.5, -0.5},
     {1, 1, 4, 4, -0.5, -0.5}},
};

class Box3dScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(Box3dScale, TimesFactorSortsInPlaceDoesNot) {
    const ScaleCase& c = GetParam();
    const ixBox3d before = Box(c.box);
    EXPECT_TRUE(BoxIs(before * c.s, c.sorted));
    EXPECT_TRUE(BoxIs(before, c.box)) << "operator* leaves the box unchanged";
    ixBox3d b = before;
    EXPECT_EQ(&(b *= c.s), &b);
    EXPECT_TRUE(BoxIs(b, c.unsorted));
}

INSTANTIATE_TEST_SUITE_P(Box3d, Box3dScale, ::testing::ValuesIn(kScaleCases), CaseName<ScaleCase>);

// The corners are c + (corner - c) * s with c = (min + max) * 0.5, rounded in
// that order (not, say, corner * s + c * (1 - s)); * sorts each axis, *=
// does not. Tripling -1.9..0.2, -2.1..-0.3, -1.9..-0.2 gives exactly -4..2.3,
// -3.9..1.5, -3.6..1.5, and the factor -1.7 on -3..-2.9, -3..-1.9, -3..0.2
// gives exactly -2.865..-3.035, -1.515..-3.385, 1.32..-4.12: that order
// rounds each corner an ulp or more off, where corner * s + c * (1 - s) lands
// elsewhere.
TEST(Box3d, TimesFactor_RoundsAsCentrePlusScaledOffset) {
    // The expected values are hexadecimal literals because they state the exact bits; a short
    // decimal such as -4 would name the unrounded result, which these cases are built to miss.
    const struct {
        Six box;
        double s;
        Six want; // as *= leaves it
    } cases[] = {
        {{-1.9, 0.2, -2.1, -0.3, -1.9, -0.2},
         3,
         {-0x1.fffffffffffffp+1, 0x1.2666666666667p+1, -0x1.f333333333334p+1, 0x1.7ffffffffffffp+0,
          -0x1.cccccccccccccp+1, 0x1.8000000000001p+0}},
        {{-3.0, -2.9, -3.0, -1.9, -3.0, 0.2},
         -1.7,
         {-0x1.6eb851eb851edp+1, -0x1.847ae147ae149p+1, -0x1.83d70a3d70a40p+0,
          -0x1.b147ae147ae16p+1, 0x1.51eb851eb8520p+0, -0x1.07ae147ae147ap+2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("factor " + std::to_string(c.s));
        // This checks the table and not the library: if the other formula gave the same x min, the
        // case could not tell the two orders apart. Whoever changes the numbers has to keep them
        // different.
        ASSERT_NE(c.want[0], c.box[0] * c.s + (c.box[0] + c.box[1]) * 0.5 * (1 - c.s))
            << "the case tells the orders apart";
        Six sorted = c.want;
        for (std::size_t axis = 0; axis < 3; ++axis) {
            // Derives what * must return from what *= leaves. Factor 3 crosses no axis, while -1.7
            // crosses all three: x goes from -2.865..-3.035 to -3.035..-2.865.
            if (sorted[2 * axis + 1] < sorted[2 * axis]) {
                std::swap(sorted[2 * axis], sorted[2 * axis + 1]);
            }
        }
        EXPECT_TRUE(SameBits(Box(c.box) * c.s, sorted));
        ixBox3d b = Box(c.box);
        b *= c.s;
        EXPECT_TRUE(SameBits(b, c.want));
    }
}

// Seeded boxes and factors hash to golden bits, recorded when each corner
// was checked to be the four roundings of the centre, the offset, the
// product and the sum; each lies within a few ulps of c + (corner - c) * s
// in long double with c the exact centre, and * gives the corners of *=
// sorted per axis.
TEST(Box3d, TimesFactor_SeededBoxesMatchGoldenBits) {
    // The hash at the end depends on the exact sequence of draws: six values, then the factor, 200
    // times over. Adding, dropping or reordering a draw changes it even when the library still
    // behaves the same.
    std::mt19937 gen(20261222);
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (int i = 0; i < 200; ++i) {
        Six v{};
        for (double& e : v) {
            e = golden::Draw(gen, -100.0, 100.0);
        }
        const double s = golden::Draw(gen, -3.0, 3.0);
        ixBox3d b = Box(v);
        b *= s;
        const Six got = Values(b);
        Six sorted = got;
        for (std::size_t axis = 0; axis < 3; ++axis) {
            // Where long double is wider than double, the reference centre carries almost none of
            // the rounding error that the comparison is meant to bound.
            const long double c = (static_cast<long double>(v[2 * axis]) + v[2 * axis + 1]) / 2;
            for (std::size_t k = 2 * axis; k < 2 * axis + 2; ++k) {
                // The bound used below follows from the size of the values: an ulp of 512 is
                // 2^-43, and four of them make 2^-41.
                const double ref = static_cast<double>(c + (v[k] - c) * s);
                // Four roundings of values below 400: 4 ulps of 512 at most.
                ASSERT_NEAR(ref, got[k], 0x1p-41) << "case " << i << ", value " << k;
            }
            if (sorted[2 * axis + 1] < sorted[2 * axis]) {
                std::swap(sorted[2 * axis], sorted[2 * axis + 1]);
            }
        }
        // Ties * to the *= result of the same box, so the hash needs to run over the *= values
        // only and still covers both operators.
        ASSERT_TRUE(SameBits(Box(v) * s, sorted)) << "case " << i;
        for (const double d : got) {
            hash = golden::Fnv1a(d, hash);
        }
    }
    EXPECT_EQ(0x2d82d323a849ddb4ull, hash);
}

TEST(Box3d, Setters_StoreWithoutSorting) {
    ixBox3d b(0, 1, 0, 1, 0, 1);
    // Lifting the x min to 5 leaves the max at 1, and lowering the z max to -5 leaves the min at
    // 0. Callers that set one end at a time can pass through such inverted states without values
    // being exchanged behind their back.
    b.set_min(0, 5);
    b.set_max(2, -5);
    EXPECT_TRUE(BoxIs(b, {5, 1, 0, 1, 0, -5}));
    b.set_min_corner(ixCoord3d(9, 8, 7));
    b.set_max_corner(ixCoord3d(1, 2, 3));
    EXPECT_TRUE(BoxIs(b, {9, 1, 8, 2, 7, 3}));
}

// ---------------------------------------------------------------------------
// Transformation by a matrix
// ---------------------------------------------------------------------------

ixMtx4d Affine(const double (&rows)[3][3], const ixVec3d& t) {
    // Points are row vectors, so the translation fills the fourth row and the fourth column is 0,
    // 0, 0, 1: x' = x * rows[0][0] + y * rows[1][0] + z * rows[2][0] + t.x.
    const double e[16] = {rows[0][0], rows[0][1], rows[0][2], 0, //
                          rows[1][0], rows[1][1], rows[1][2], 0, //
                          rows[2][0], rows[2][1], rows[2][2], 0, //
                          t.x,        t.y,        t.z,        1};
    return ixMtx4d(e);
}

TEST(Box3d, TimesMatrix_RandomAffineIsBoundOfTransformedCorners) {
    std::mt19937 gen(4101);
    // The standard library's distributions may yield different numbers on different platforms.
    // That is fine here because each result is compared with a reference computed from the same
    // inputs; the tests with golden hashes use golden::Draw.
    std::uniform_real_distribution<double> elem(-2.0, 2.0);
    std::uniform_real_distribution<double> coord(-50.0, 50.0);
    for (int i = 0; i < 300; ++i) {
        double rows[3][3];
        for (auto& row : rows) {
            for (double& e : row) {
                e = elem(gen);
            }
        }
        // The order in which the arguments of a call are evaluated is unspecified, so compilers
        // may hand these draws to different coordinates. No expected value depends on which one
        // gets which.
        const ixMtx4d m = Affine(rows, ixVec3d(coord(gen), coord(gen), coord(gen)));
        // Corners in any order: the bound does not depend on it.
        const ixBox3d b(coord(gen), coord(gen), coord(gen), coord(gen), coord(gen), coord(gen));
        // An inverted axis has the same two end values as its sorted form, so the eight corners
        // form the same set and one bound serves both *= and *.
        const Six want = CornerBound(b, m);

        ixBox3d in_place = b;
        EXPECT_EQ(&(in_place *= m), &in_place);
        const ixBox3d product = b * m;
        EXPECT_TRUE(BoxIs(b, Values(b))) << "operator* leaves the box unchanged";
        const Six got_in_place = Values(in_place), got_product = Values(product);
        for (std::size_t k = 0; k < 6; ++k) {
            // Coordinates reach at most 3 * 2 * 50 + 50 = 350, where an ulp is about 5.7e-14. The
            // tolerance leaves more than a hundred ulps for the different order of the sums.
            ASSERT_NEAR(want[k], got_in_place[k], 1e-11) << "case " << i << ", value " << k;
            ASSERT_NEAR(want[k], got_product[k], 1e-11) << "case " << i << ", value " << k;
        }
    }
}

using golden::Draw;

// FNV-1a over the bits of the box's six values, continuing from h.
std::uint64_t Fnv1a(const ixBox3d& box, std::uint64_t h) {
    // The bytes are taken by shifting, lowest first, and not from memory, so the hash does not
    // depend on the machine's byte order. The values enter in Six order, which is part of what the
    // golden number fixes.
    for (const double d : Values(box)) {
        std::uint64_t b = 0;
        std::memcpy(&b, &d, sizeof b);
        for (int k = 0; k < 8; ++k) {
            h ^= (b >> (8 * k)) & 0xffu;
            // Unsigned arithmetic wraps modulo 2^64, which the hash relies on. FNV-1a is the
            // variant that mixes the byte in before multiplying; the other order would give
            // another hash.
            h *= 0x100000001b3ull;
        }
    }
    return h;
}

// The transform rounds as one point product and three edge products: o = min
// as a point, the three edges (max - min per axis) as vectors, the corners
// o + (a subset sum of the edges, taken in x, y, z order), bounded. *= works
// on the corners as stored, * on the sorted copy. Boxes inverted on some
// axes hash to golden bits, recorded when each result was checked against
// those steps written out.
TEST(Box3d, TimesMatrix_RoundsAsOnePointAndThreeEdgeProducts) {
    std::mt19937 gen(9917);
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (int i = 0; i < 300; ++i) {
        double rows[3][3];
        for (auto& row : rows) {
            for (double& e : row) {
                e = Draw(gen, -2.0, 2.0);
            }
        }
        // The three draws are separate declarators, which are evaluated from left to right. Drawn
        // inside the ixVec3d call below, their order would be up to the compiler and the hash
        // would not be portable.
        const double tx = Draw(gen, -50, 50), ty = Draw(gen, -50, 50), tz = Draw(gen, -50, 50);
        const ixMtx4d m = Affine(rows, ixVec3d(tx, ty, tz));
        Six v{};
        for (double& e : v) {
            e = Draw(gen, -50, 50);
        }
        // The ends are drawn independently, so about half of the axes are inverted. There *=
        // starts from a different corner than * does, and the two may round differently; both
        // results are therefore hashed.
        ixBox3d in_place = Box(v);
        in_place *= m;
        const ixBox3d product = Box(v) * m;
        // The inner call runs first: the *= result enters the hash before the product.
        hash = Fnv1a(product, Fnv1a(in_place, hash));
    }
    EXPECT_EQ(0x7fec5e52a46fffd1ull, hash);
}

// With entries 0 and +-1, integer corners and an integer translation every
// sum is exact, so the bound is met bit for bit (up to the sign of zero).
TEST(Box3d, TimesMatrix_AxisPermutationsAreExact) {
    std::mt19937 gen(77);
    std::uniform_int_distribution<int> coord(-1000, 1000);
    // next_permutation reaches all six orders only when it starts from the sorted one; it returns
    // false after the last and ends the loop.
    std::array<int, 3> perm = {0, 1, 2};
    int tried = 0;
    do {
        for (int signs = 0; signs < 8; ++signs) {
            double rows[3][3] = {};
            for (int r = 0; r < 3; ++r) {
                // Row r gets a single entry of size 1 in column perm[r], negative when bit r of
                // signs is set. With signs = 5, binary 101, rows 0 and 2 are flipped and row 1 is
                // not.
                rows[r][perm[static_cast<std::size_t>(r)]] = (signs >> r) & 1 ? -1.0 : 1.0;
            }
            const ixMtx4d m = Affine(rows, ixVec3d(coord(gen), coord(gen), coord(gen)));
            // Corners and translation stay within 1000 in size, so edges stay within 2000 and
            // every sum is a small integer that a double holds exactly.
            const ixBox3d b(coord(gen), coord(gen), coord(gen), coord(gen), coord(gen), coord(gen));
            ixBox3d in_place = b;
            in_place *= m;
            EXPECT_TRUE(BoxIs(in_place, CornerBound(b, m))) << "permutation " << tried;
            EXPECT_TRUE(BoxIs(b * m, CornerBound(b, m))) << "permutation " << tried;
            ++tried;
        }
    } while (std::next_permutation(perm.begin(), perm.end()));
    // Six permutations times eight sign patterns; this fails if the loops ever stop covering them
    // all.
    EXPECT_EQ(48, tried);
}

TEST(Box3d, TimesMatrix_QuarterPiAboutZGrowsToRotatedCorners) {
    const ixMtx4d rot(ixCoord3d(0, 0, 0), ixVec3d(0, 0, 1), korvel::Pi() / 4);
    ixBox3d b(0, 1, 0, 1, 0, 1);
    b *= rot;
    const double h = std::sqrt(0.5);
    // The corners (1,0), (1,1) and (0,1) turn to (h,h), (0,2h) and (-h,h), which gives x in -h..h
    // and y in 0..2h. A turn the other way would swap the two ranges, so this also pins the
    // direction of rotation.
    const Six want = {-h, h, 0, 2 * h, 0, 1};
    const Six got = Values(b);
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_NEAR(want[k], got[k], 1e-15) << "value " << k;
    }
}

// Column 3 of the matrix (a perspective part) is not read.
TEST(Box3d, TimesMatrix_IgnoresColumnThree) {
    const double affine[16] = {0, 2, 0, 0, -1, 0, 0, 0, 0, 0, 3, 0, 10, 20, 30, 1};
    // Differs from the affine matrix only at indices 3, 7, 11 and 15. A division by w would show
    // at once: the corner (1, -3, 0) has w = 7 + 24 + 9 = 40.
    const double perspective[16] = {0, 2, 0, 7, -1, 0, 0, -8, 0, 0, 3, 0.5, 10, 20, 30, 9};
    const ixBox3d b(1, 2, -3, 4, 0, 5);
    const ixBox3d want = b * ixMtx4d(affine);
    EXPECT_TRUE(SameBits(b * ixMtx4d(perspective), Values(want)));
    // x' = -y + 10, y' = 2x + 20, z' = 3z + 30.
    EXPECT_TRUE(BoxIs(want, {6, 13, 22, 24, 30, 45}));
}

// ---------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------

TEST(Box3d, OperatorEq_ExactOnEachOfTheSixValues) {
    const Six v = {1, 2, 3, 4, 5, 6};
    const ixBox3d b = Box(v);
    EXPECT_EQ(1, b == Box(v));
    for (std::size_t k = 0; k < 6; ++k) {
        Six w = v;
        // Moves a single value up by one ulp, as they all lie below 100. Equality has no
        // tolerance; IsEqualWithinTol is there for that.
        w[k] = std::nextafter(w[k], 100.0);
        EXPECT_EQ(0, b == Box(w)) << "value " << k;
    }
    EXPECT_EQ(1, ixBox3d() == ixBox3d(-0.0, -0.0, -0.0, -0.0, -0.0, -0.0));
    const ixBox3d n(0, 1, kNaN, 1, 0, 1);
    // A box that holds a NaN is not equal even to itself, so == must not be used to look such a
    // box up.
    EXPECT_EQ(0, n == n);
}

TEST(Box3d, Center_IsSumTimesHalfPerAxis) {
    // (0.1 + 0.7) * 0.5 rounds to 0.39999999999999997; 0.1 + (0.7 - 0.1) * 0.5
    // would give 0.4.
    const ixBox3d b(0.1, 0.7, -4, 2, 3, 3);
    const ixCoord3d c = b.Center();
    EXPECT_EQ(Bits((0.1 + 0.7) * 0.5), Bits(c.x));
    // Confirms that the two ways of forming the centre really differ for these numbers; otherwise
    // the line above would prove nothing about the order used.
    EXPECT_NE(Bits(0.4), Bits(c.x));
    EXPECT_EQ(-1.0, c.y);
    EXPECT_EQ(3.0, c.z);
}

struct ContainsCase {
    const char* name;
    Six box;
    ixCoord3d p;
    int expected;
};

void PrintTo(const ContainsCase& c, std::ostream* os) {
    *os << c.name;
}

const double kAbove1 = 1.0000000000000002; // one ulp above 1
// This is the negative denormal closest to zero. In a mode that flushes denormals to zero it would
// compare equal to 0, and the three cases below the min would count as inside.
const double kBelow0 = -5e-324;            // one ulp below 0

// The NaN row restricts how the test may be written: requiring p >= min and p <= max rejects a
// NaN, while rejecting on p < min or p > max would let it through. The inverted and empty rows
// hold nothing because no number is above such a min and below its max.
const ContainsCase kContainsCases[] = {
    {"Inside", {0, 1, 0, 1, 0, 1}, {0.5, 0.5, 0.5}, 1},
    {"MinCornerInclusive", {0, 1, 0, 1, 0, 1}, {0, 0, 0}, 1},
    {"MaxCornerInclusive", {0, 1, 0, 1, 0, 1}, {1, 1, 1}, 1},
    {"BelowXByOneUlp", {0, 1, 0, 1, 0, 1}, {kBelow0, 0.5, 0.5}, 0},
    {"AboveXByOneUlp", {0, 1, 0, 1, 0, 1}, {kAbove1, 0.5, 0.5}, 0},
    {"BelowYByOneUlp", {0, 1, 0, 1, 0, 1}, {0.5, kBelow0, 0.5}, 0},
    {"AboveYByOneUlp", {0, 1, 0, 1, 0, 1}, {0.5, kAbove1, 0.5}, 0},
    {"BelowZByOneUlp", {0, 1, 0, 1, 0, 1}, {0.5, 0.5, kBelow0}, 0},
    {"AboveZByOneUlp", {0, 1, 0, 1, 0, 1}, {0.5, 0.5, kAbove1}, 0},
    {"DefaultBoxHoldsTheOrigin", {0, 0, 0, 0, 0, 0}, {0, 0, 0}, 1},
    {"EmptyHoldsNotTheOrigin", kEmpty, {0, 0, 0}, 0},
    {"InvertedAxisHoldsNothing", {0, 1, 1, 0, 0, 1}, {0.5, 0.5, 0.5}, 0},
    {"NaNPoint", {0, 1, 0, 1, 0, 1}, {kNaN, 0.5, 0.5}, 0},
};

class Box3dContains : public ::testing::TestWithParam<ContainsCase> {};

TEST_P(Box3dContains, ContainsPoint_InclusiveOnAllThreeAxes) {
    const ContainsCase& c = GetParam();
    EXPECT_EQ(c.expected, Box(c.box).Contains(c.p));
}

INSTANTIATE_TEST_SUITE_P(Box3d, Box3dContains, ::testing::ValuesIn(kContainsCases),
                         CaseName<ContainsCase>);

TEST(Box3d, ContainsBox_BothCornersInclusive) {
    // Containment is decided by the two stored corners of the argument, so a box contains itself.
    // The empty pattern is not contained in anything ordinary, unlike the empty set, since its
    // corners lie at 1e308 and -1e308.
    const ixBox3d outer(0, 4, 0, 4, 0, 4);
    EXPECT_EQ(1, outer.Contains(outer));
    EXPECT_EQ(1, outer.Contains(ixBox3d(1, 2, 1, 2, 0, 4)));
    EXPECT_EQ(0, outer.Contains(ixBox3d(1, 5, 1, 2, 1, 2))) << "max corner outside";
    EXPECT_EQ(0, outer.Contains(ixBox3d(-1, 2, 1, 2, 1, 2))) << "min corner outside";
    EXPECT_EQ(0, ixBox3d(1, 2, 1, 2, 1, 2).Contains(outer));
    EXPECT_EQ(0, outer.Contains(Empty())) << "the empty pattern's corners lie outside";
}

struct IntersectCase {
    const char* name;
    Six a;
    Six b;
    int expected;
};

void PrintTo(const IntersectCase& c, std::ostream* os) {
    *os << c.name;
}

// Two boxes are apart only when one's max is strictly below the other's min on some axis, so a
// shared face, edge or corner counts as meeting. The empty pattern is apart even from itself, as
// its max -1e308 lies below its min 1e308.
const IntersectCase kIntersectCases[] = {
    {"Overlapping", {0, 2, 0, 2, 0, 2}, {1, 3, 1, 3, 1, 3}, 1},
    {"Contained", {0, 4, 0, 4, 0, 4}, {1, 2, 1, 2, 1, 2}, 1},
    {"SharedFace", {0, 1, 0, 1, 0, 1}, {1, 2, 0, 1, 0, 1}, 1},
    {"SharedEdge", {0, 1, 0, 1, 0, 1}, {1, 2, 1, 2, 0, 1}, 1},
    {"SharedCorner", {0, 1, 0, 1, 0, 1}, {1, 2, 1, 2, 1, 2}, 1},
    {"ApartInXByOneUlp", {0, 1, 0, 1, 0, 1}, {kAbove1, 2, 0, 1, 0, 1}, 0},
    {"ApartInYByOneUlp", {0, 1, 0, 1, 0, 1}, {0, 1, kAbove1, 2, 0, 1}, 0},
    {"ApartInZByOneUlp", {0, 1, 0, 1, 0, 1}, {0, 1, 0, 1, kAbove1, 2}, 0},
    {"ApartInZOnly", {0, 1, 0, 1, 0, 1}, {0, 1, 0, 1, -3, -2}, 0},
    {"EmptyWithOrdinary", kEmpty, {-1e6, 1e6, -1e6, 1e6, -1e6, 1e6}, 0},
    {"EmptyWithEmpty", kEmpty, kEmpty, 0},
};

class Box3dIntersects : public ::testing::TestWithParam<IntersectCase> {};

TEST_P(Box3dIntersects, Intersects_StrictSeparationSoTouchingBoxesIntersect) {
    const IntersectCase& c = GetParam();
    EXPECT_EQ(c.expected, Box(c.a).Intersects(Box(c.b)));
    // Separation has two halves on each axis, a before b and b before a. Swapping the operands
    // sends each row through both, so the table need not list mirrored cases.
    EXPECT_EQ(c.expected, Box(c.b).Intersects(Box(c.a)));
}

INSTANTIATE_TEST_SUITE_P(Box3d, Box3dIntersects, ::testing::ValuesIn(kIntersectCases),
                         CaseName<IntersectCase>);

TEST(Box3d, IsEqualWithinTol_InclusiveOnEachOfTheSixValues) {
    const Six v = {1, 2, 3, 4, 5, 6};
    const ixBox3d b = Box(v);
    for (std::size_t k = 0; k < 6; ++k) {
        Six w = v;
        w[k] += 0.25; // exact
        EXPECT_EQ(1, b.IsEqualWithinTol(Box(w), 0.25)) << "value " << k;
        // The largest tolerance below 0.25 has to fail, which together with the line above pins
        // the comparison as inclusive.
        EXPECT_EQ(0, b.IsEqualWithinTol(Box(w), std::nextafter(0.25, 0.0))) << "value " << k;
        // Now the value lies 0.25 below the original, so the sign of the difference is reversed. A
        // comparison that forgot the absolute value would pass one of the two directions for any
        // distance.
        w[k] -= 0.5;
        EXPECT_EQ(1, b.IsEqualWithinTol(Box(w), 0.25)) << "value " << k;
    }
    EXPECT_EQ(1, b.IsEqualWithinTol(b, 0.0));
    // Even a huge tolerance does not accept a NaN, because its difference from 4 is a NaN too and
    // compares false.
    EXPECT_EQ(0, b.IsEqualWithinTol(ixBox3d(1, 2, 3, kNaN, 5, 6), 1e300));
}

struct InflateCase {
    const char* name;
    Six box;
    double d;
    Six inflated;
};

void PrintTo(const InflateCase& c, std::ostream* os) {
    *os << c.name;
}

// Shrinking by more than half the extent does not stop at a point: x 0..2 with -3 becomes 3..-1
// and is exchanged to -1..3, wider than before. Callers that want a collapsed box have to limit
// the amount themselves.
const InflateCase kInflateCases[] = {
    {"Grow", {0, 2, 0, 2, 0, 2}, 1, {-1, 3, -1, 3, -1, 3}},
    {"ShrinkToPoint", {0, 2, 0, 2, 0, 2}, -1, {1, 1, 1, 1, 1, 1}},
    // Each axis becomes 2..0 and is exchanged back.
    {"ShrinkByFullRangeExchanges", {0, 2, 0, 2, 0, 2}, -2, {0, 2, 0, 2, 0, 2}},
    {"ShrinkPastExchangesOnlyCrossedAxes", {0, 2, 0, 6, -5, 5}, -3, {-1, 3, 3, 3, -2, 2}},
    // Only a negative amount exchanges: an inverted box grown stays inverted.
    {"InvertedGrowNotExchanged", {5, 1, 0, 1, 0, 1}, 1, {4, 2, -1, 2, -1, 2}},
    {"InvertedShrinkExchanged", {5, 1, 0, 4, 0, 4}, -1, {0, 6, 1, 3, 1, 3}},
    {"ZeroChangesNothing", {5, 1, 0, 1, 0, 1}, 0, {5, 1, 0, 1, 0, 1}},
};

class Box3dInflate : public ::testing::TestWithParam<InflateCase> {};

TEST_P(Box3dInflate, Inflate_MovesBothEndsExchangingCrossedAxesWhenShrinking) {
    const InflateCase& c = GetParam();
    ixBox3d b = Box(c.box);
    b.Inflate(c.d);
    EXPECT_TRUE(BoxIs(b, c.inflated));
}

INSTANTIATE_TEST_SUITE_P(Box3d, Box3dInflate, ::testing::ValuesIn(kInflateCases),
                         CaseName<InflateCase>);

// ---------------------------------------------------------------------------
// Accessors and the corner list
// ---------------------------------------------------------------------------

TEST(Box3d, AxisAccessors_AxisOtherThan0Or1SelectsZ) {
    ixBox3d b(1, 2, 3, 4, 5, 6);
    // An axis out of range is not reported but falls through to z, for reading and, as checked
    // below, for writing. A wrong index therefore touches no foreign memory but quietly hits the z
    // values.
    for (long axis : {2L, 3L, -1L, 1000000L}) {
        EXPECT_EQ(5.0, b.get_min(axis)) << axis;
        EXPECT_EQ(6.0, b.get_max(axis)) << axis;
        EXPECT_EQ(1.0, b.get_range(axis)) << axis;
    }
    b.set_min(-7, 50);
    b.set_max(99, 60);
    EXPECT_TRUE(BoxIs(b, {1, 2, 3, 4, 50, 60})) << "only z was written";
    b.set_min(0, 10);
    b.set_max(1, 40);
    EXPECT_TRUE(BoxIs(b, {10, 2, 3, 40, 50, 60}));
}

TEST(Box3d, GetRange_AbsoluteDifferenceAlsoForInvertedAxes) {
    const ixBox3d b(1, 4, 7, 2, -1, -1);
    EXPECT_EQ(3.0, b.get_range(0));
    EXPECT_EQ(5.0, b.get_range(1));
    // By bits, the range of a flat axis has to be +0; a -0 left over from a negation would fail.
    EXPECT_EQ(Bits(0.0), Bits(b.get_range(2)));
}

struct PointsCase {
    const char* name;
    Six box;
    // The initialisers below need one more pair of braces than seems natural: one for std::array,
    // one for the array inside it, then one for each point.
    std::array<ixCoord3d, 8> corners;
};

void PrintTo(const PointsCase& c, std::ostream* os) {
    *os << c.name;
}

// The first four corners share the min z and go round as (min,min), (max,min), (max,max),
// (min,max) in x and y; the next four repeat this at the max z. Corners i and i + 4 are thus
// joined by a vertical edge, for example (2,4,5) and (2,4,6).
const PointsCase kPointsCases[] = {
    {"Ordinary",
     {1, 2, 3, 4, 5, 6},
     {{{1, 3, 5}, {2, 3, 5}, {2, 4, 5}, {1, 4, 5}, {1, 3, 6}, {2, 3, 6}, {2, 4, 6}, {1, 4, 6}}}},
    // The stored corners are used as they are: out[0] is always the min corner.
    {"Inverted",
     {2, 1, 4, 3, 6, 5},
     {{{2, 4, 6}, {1, 4, 6}, {1, 3, 6}, {2, 3, 6}, {2, 4, 5}, {1, 4, 5}, {1, 3, 5}, {2, 3, 5}}}},
};

class Box3dPoints : public ::testing::TestWithParam<PointsCase> {};

TEST_P(Box3dPoints, GetPoints_BottomFaceCounterClockwiseThenTopFace) {
    const PointsCase& c = GetParam();
    const ixCoord3d guard(-99, -99, -99);
    // The ninth slot holds a value that no case produces, so a write past the eighth corner shows
    // up in the last check and stays inside the array. Callers must provide room for eight points.
    ixCoord3d out[9] = {guard, guard, guard, guard, guard, guard, guard, guard, guard};
    Box(c.box).get_points(out);
    for (std::size_t i = 0; i < 8; ++i) {
        const ixCoord3d& w = c.corners[i];
        EXPECT_TRUE(PointIs(out[i], w.x, w.y, w.z)) << "corner " << i;
    }
    EXPECT_TRUE(PointIs(out[8], -99, -99, -99)) << "exactly eight corners are written";
}

INSTANTIATE_TEST_SUITE_P(Box3d, Box3dPoints, ::testing::ValuesIn(kPointsCases),
                         CaseName<PointsCase>);

} // namespace
