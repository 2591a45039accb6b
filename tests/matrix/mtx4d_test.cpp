// Unit tests of the homogeneous 4x4 matrix ixMtx4d.
//
// Points are row vectors on the left, the translation is row 3 and A*B
// applies A first. The expected point and vector images below are computed
// by the test's own reference code (RefPoint, RefVector, Rodrigues), not by
// the tuple operators, so that a fault in the matrix is not masked by, or
// blamed on, the vector algebra. Exact comparisons are used wherever the
// arithmetic is exact (integer-valued elements, products with 0 and 1) and
// literal or golden bits where the rounding is pinned; tolerances only for
// trigonometry and for the randomised geometric properties.
#include <korvel/constants.h>
#include <korvel/mtx4d.h>
#include <korvel/vec3d.h>

#include "case_name.h"
#include "frame/math_functions.h"
#include "matrix/half_turn_ties.h"
#include "matrix/mtx4d_asserts.h"
#include "matrix/reference3d.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <ostream>
#include <random>
#include <sstream>
#include <string>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

ixMtx4d Diag(double a, double b, double c, double d) {
    return Mat({a, 0, 0, 0, 0, b, 0, 0, 0, 0, c, 0, 0, 0, 0, d});
}

// --- reference arithmetic, independent of the library's tuple operators ---

// The affine matrix of a point map f: rows 0..2 the images of the unit
// directions, row 3 the image of the origin.
ixMtx4d AffineOf(const std::function<ixCoord3d(const ixCoord3d&)>& f) {
    const ixCoord3d o = f(ixCoord3d(0, 0, 0));
    const ixVec3d x = Sub(f(ixCoord3d(1, 0, 0)), o);
    const ixVec3d y = Sub(f(ixCoord3d(0, 1, 0)), o);
    const ixVec3d z = Sub(f(ixCoord3d(0, 0, 1)), o);
    return Mat({x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, o.x, o.y, o.z, 1});
}

// x -> p + R(x - p) + (q - p), R the rotation by angle about axis.
ixMtx4d RefRotateThenMove(const ixCoord3d& p, const ixVec3d& axis, double angle,
                          const ixCoord3d& q) {
    return AffineOf(
        [&](const ixCoord3d& x) { return ixCoord3d(Add(q, Rodrigues(axis, angle, Sub(x, p)))); });
}

// A non-affine matrix with sixteen different elements.
const Elems kDistinct = {2,  3,  5,  7,  //
                         11, 13, 17, 19, //
                         23, 29, 31, 37, //
                         41, 43, 47, 53};

// ---------------------------------------------------------------------------
// Construction, storage and element access
// ---------------------------------------------------------------------------

TEST(Mtx4d, DefaultConstructorAndMakeIdentity_GiveIdentity) {
    const ixMtx4d m;
    EXPECT_TRUE(MatIs(m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    ixMtx4d n = Mat(kDistinct);
    n.MakeIdentity();
    EXPECT_TRUE(MatIs(n, m));
}

TEST(Mtx4d, PointerConstructor_StoresRowByRowAndSubscriptGivesRowPointers) {
    ixMtx4d m = Mat(kDistinct);
    for (long r = 0; r < 4; ++r) {
        EXPECT_EQ(m[r], &m[0][0] + 4 * r);
        for (long c = 0; c < 4; ++c) {
            EXPECT_EQ(kDistinct[static_cast<std::size_t>(4 * r + c)], m[r][c]);
        }
    }
    const ixMtx4d& cm = m;
    EXPECT_EQ(cm[2], m[2]);

    // Writing through a row pointer changes exactly that element.
    m[2][1] = -1.5;
    Elems want = kDistinct;
    want[9] = -1.5;
    EXPECT_TRUE(MatIs(m, want));

    double out[4][4] = {};
    m.GetData(out);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(want[static_cast<std::size_t>(4 * r + c)], out[r][c]);
        }
    }
}

TEST(Mtx4d, ScalarConstructor_ScalesByTheReciprocal) {
    EXPECT_TRUE(MatIs(ixMtx4d(2.0), Diag(0.5, 0.5, 0.5, 1)));
    EXPECT_TRUE(MatIs(ixMtx4d(3.0), Diag(1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0, 1)));
    EXPECT_TRUE(Near(RefPoint(ixMtx4d(2.0), ixCoord3d(2, 4, 6)), ixCoord3d(1, 2, 3), 0));
}

TEST(Mtx4d, TranslationConstructor_PutsVectorInRow3) {
    const ixMtx4d m(ixVec3d(1.5, -2, 3));
    EXPECT_TRUE(MatIs(m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1.5, -2, 3, 1}));
    EXPECT_TRUE(Near(RefPoint(m, ixCoord3d(1, 1, 1)), ixCoord3d(2.5, -1, 4), 0));
    EXPECT_TRUE(Near(RefVector(m, ixVec3d(1, 1, 1)), ixVec3d(1, 1, 1), 0));
}

TEST(Mtx4d, FrameConstructors_NormaliseAxesCrossForZAndKeepOrigin) {
    const double r = 1.0 / std::sqrt(2.0);
    struct {
        const char* name;
        ixVec3d xd, yd;
        Elems want;
    } const cases[] = {
        {"AxisAligned", {2, 0, 0}, {0, 3, 0}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}},
        // Y is normalised but not made perpendicular to X; Z = X x Y keeps
        // the length 1/sqrt(2).
        {"SkewYNotOrthogonalised",
         {1, 0, 0},
         {1, 1, 0},
         {1, 0, 0, 0, r, r, 0, 0, 0, 0, r, 0, 1, 2, 3, 1}},
        {"LeftHandedInputGivesNegativeZ",
         {0, 1, 0},
         {1, 0, 0},
         {0, 1, 0, 0, 1, 0, 0, 0, 0, 0, -1, 0, 1, 2, 3, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(MatIs(ixMtx4d(ixVec3d(1, 2, 3), c.xd, c.yd), c.want));
        EXPECT_TRUE(MatIs(ixMtx4d(ixCoord3d(1, 2, 3), c.xd, c.yd), c.want));
    }
    // Local (a, b, c) lands on o + aX + bY + cZ.
    const ixMtx4d f(ixCoord3d(1, 2, 3), ixVec3d(0, 0, 5), ixVec3d(0, 2, 0)); // X=z, Y=y, Z=-x
    EXPECT_TRUE(Near(RefPoint(f, ixCoord3d(1, 2, 3)), ixCoord3d(1 - 3, 2 + 2, 3 + 1), 0));
}

struct RotationCase {
    const char* name;
    ixCoord3d p;
    ixVec3d axis;
    double angle;
    ixCoord3d from;
    ixCoord3d to;
};

void PrintTo(const RotationCase& c, std::ostream* os) {
    *os << c.name;
}

const double kHalfPi = std::acos(0.0);

const RotationCase kRotationCases[] = {
    {"ZTurnsXTowardsY", {0, 0, 0}, {0, 0, 1}, kHalfPi, {1, 0, 0}, {0, 1, 0}},
    {"XTurnsYTowardsZ", {0, 0, 0}, {1, 0, 0}, kHalfPi, {0, 1, 0}, {0, 0, 1}},
    {"YTurnsZTowardsX", {0, 0, 0}, {0, 1, 0}, kHalfPi, {0, 0, 1}, {1, 0, 0}},
    {"NegativeAngleTurnsBack", {0, 0, 0}, {0, 0, 1}, -kHalfPi, {1, 0, 0}, {0, -1, 0}},
    {"AxisLengthIgnored", {0, 0, 0}, {0, 0, 7}, kHalfPi, {1, 0, 0}, {0, 1, 0}},
    {"ThroughOffsetPoint", {1, 1, 0}, {0, 0, 1}, kHalfPi, {2, 1, 5}, {1, 2, 5}},
    {"PointOnAxisStays", {1, 2, 3}, {1, 1, 1}, 1.0, {3, 4, 5}, {3, 4, 5}},
    {"ThirdTurnAboutDiagonalCyclesAxes",
     {0, 0, 0},
     {1, 1, 1},
     2.0943951023931957,
     {1, 0, 0},
     {0, 1, 0}},
};

class MtxRotation : public ::testing::TestWithParam<RotationCase> {};

TEST_P(MtxRotation, RotationConstructor_CounterClockwiseAboutLineThroughPoint) {
    const RotationCase& c = GetParam();
    const ixMtx4d m(c.p, c.axis, c.angle);
    EXPECT_TRUE(Near(RefPoint(m, c.from), c.to, 1e-15 * 8));
    EXPECT_TRUE(Near(RefPoint(m, c.p), c.p, 1e-15 * 8)) << "the point on the axis is fixed";
    EXPECT_EQ(1, m.IsHomogenous());
}

INSTANTIATE_TEST_SUITE_P(Mtx4d, MtxRotation, ::testing::ValuesIn(kRotationCases),
                         CaseName<RotationCase>);

TEST(Mtx4d, RotationConstructor_ShortAxisGivesIdentityAndAxisIsNormalised) {
    // An axis shorter than 1e-6 stays unnormalised, so all its components are
    // below 1e-6 and the angle becomes 0.
    EXPECT_EQ(1, ixMtx4d(ixCoord3d(1, 2, 3), ixVec3d(0, 0, 0), 1.0).IsIdentity());
    EXPECT_EQ(1, ixMtx4d(ixCoord3d(1, 2, 3), ixVec3d(1e-7, 0, 0), 1.0).IsIdentity());
    EXPECT_EQ(1, ixMtx4d(ixCoord3d(0, 0, 0), ixVec3d(5e-7, 5e-7, 5e-7), 2.0).IsIdentity());
    // (0, 0, 5) normalises to exactly (0, 0, 1).
    EXPECT_TRUE(SameBits(ixMtx4d(ixCoord3d(1, 2, 3), ixVec3d(0, 0, 5), 0.7),
                         ixMtx4d(ixCoord3d(1, 2, 3), ixVec3d(0, 0, 1), 0.7)));
}

struct SameDirAlignCase {
    const char* name;
    ixVec3d d;
    ixVec3d e;
};

void PrintTo(const SameDirAlignCase& c, std::ostream* os) {
    *os << c.name;
}

const SameDirAlignCase kSameDirAlignCases[] = {
    {"Equal", {0, 0, 1}, {0, 0, 1}},
    {"DifferentLengths", {1, 2, 2}, {2, 4, 4}},
    // The normalised cross product (0, 1e-7, 0) is shorter than 1e-6: parallel.
    {"WithinParallelTolerance", {0, 0, 1}, {1e-7, 0, 1}},
};

class MtxAlignSameDir : public ::testing::TestWithParam<SameDirAlignCase> {};

TEST_P(MtxAlignSameDir, AlignmentConstructor_SameDirectionIsPureTranslation) {
    const SameDirAlignCase& c = GetParam();
    const ixCoord3d p(1, 2, 3);
    const ixCoord3d q(4, -1, 0.5);
    const ixMtx4d m(p, c.d, q, c.e);
    EXPECT_TRUE(MatIs(m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, -3, -2.5, 1}));
}

INSTANTIATE_TEST_SUITE_P(Mtx4d, MtxAlignSameDir, ::testing::ValuesIn(kSameDirAlignCases),
                         CaseName<SameDirAlignCase>);

struct OppositeAlignCase {
    const char* name;
    ixVec3d d;
    ixVec3d perp; // the half-turn axis that must be chosen
};

void PrintTo(const OppositeAlignCase& c, std::ostream* os) {
    *os << c.name;
}

// d has length 7 or 11, so a = d/|d| and the chosen perpendicular is as
// listed up to rounding.
const OppositeAlignCase kOppositeAlignCases[] = {
    // |a.x| > 0.5: (-a.y/a.x, 1, 0)
    {"XDominant", {6, 3, 2}, {-0.5, 1, 0}},
    {"XDominantNegative", {-6, 3, 2}, {0.5, 1, 0}},
    // |a.x| <= 0.5, |a.y| > 0.5: (0, -a.z/a.y, 1)
    {"YDominant", {2, 6, 3}, {0, -0.5, 1}},
    // neither: (1, 0, -a.x/a.z)
    {"ZDominant", {3, 2, 6}, {1, 0, -0.5}},
    {"ZDominantOnAxis", {0, 0, -7}, {1, 0, 0}},
    // |a| = 1 allows two components above 0.5: the x test comes first, then y.
    {"XAndYAboveHalfTakesXBranch", {6, 6, 7}, {-1, 1, 0}},
    {"YAndZAboveHalfTakesYBranch", {2, 6, 9}, {0, -1.5, 1}},
};

class MtxAlignOpposite : public ::testing::TestWithParam<OppositeAlignCase> {};

TEST_P(MtxAlignOpposite, AlignmentConstructor_OppositeDirectionsTurnHalfAboutChosenPerpendicular) {
    const OppositeAlignCase& c = GetParam();
    const ixCoord3d p(1, -2, 0.5);
    const ixCoord3d q(4, 0, -3);
    const ixVec3d e = Scale(c.d, -2.0);
    const ixMtx4d m(p, c.d, q, e);

    ASSERT_EQ(0.0, Dot(c.perp, c.d)) << "table: the axis is perpendicular to d";
    // A half turn about the line through p along perp, then p moves to q.
    EXPECT_TRUE(MatNear(m, RefRotateThenMove(p, c.perp, korvel::Pi(), q), 1e-14));
    EXPECT_TRUE(Near(RefPoint(m, p), q, 1e-14));
    EXPECT_TRUE(Near(RefPoint(m, Add(p, c.perp)), Add(q, c.perp), 1e-14))
        << "a point on the half-turn axis only moves by q - p";
    EXPECT_TRUE(Near(RefVector(m, c.d), Scale(c.d, -1.0), 1e-13));
    EXPECT_EQ(0, m.IsMirrored());
}

INSTANTIATE_TEST_SUITE_P(Mtx4d, MtxAlignOpposite, ::testing::ValuesIn(kOppositeAlignCases),
                         CaseName<OppositeAlignCase>);

TEST(Mtx4d, AlignmentConstructor_GeneralCaseRotatesAboutCrossProductThenTranslates) {
    const ixCoord3d p(1, 2, 3);
    const ixCoord3d q(-1, 0, 4);
    const ixVec3d d(0, 0, 2);
    const ixVec3d e(3, 0, 0);
    const ixMtx4d m(p, d, q, e);
    // z onto x: a quarter turn about z x x = y through p.
    EXPECT_TRUE(MatNear(m, RefRotateThenMove(p, ixVec3d(0, 1, 0), kHalfPi, q), 1e-15));
}

// Long, nearly parallel directions whose unit dot product rounds to
// 1 + 2^-52: the unit directions' cross product is about 5e-14 long, so this
// alignment counts them as parallel and same-facing, and the matrix is
// exactly the translation by q - p. The cosine above 1 never reaches an arc
// cosine on this path, so the test pins the parallel branch, not the clamp;
// the clamp before the arc cosine cannot be reached through this constructor
// at all, as a cross product of at least 1e-6 forces the cosine to be at
// most 1 - 5e-13.
TEST(Mtx4d, AlignmentConstructor_LongNearlyParallelDirectionsOnlyMove) {
    const ixVec3d d(-853271.65149933379, -555750.90284027182, -107730.99852705192);
    const ixVec3d e(-853271.65149941901, -555750.90284027182, -107730.99852704114);
    ASSERT_GT(Dot(Unit(d), Unit(e)), 1.0) << "the cosine rounds above 1";
    ASSERT_LT(Len(Cross(Unit(d), Unit(e))), 1e-6) << "parallel within 1e-6";
    const ixMtx4d m(ixCoord3d(1, 2, 3), d, ixCoord3d(4, -1, 0.5), e);
    EXPECT_TRUE(MatIs(m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, -3, -2.5, 1}));
}

// Zero directions are outside the domain, but what they give is observable:
// normalisation leaves a zero vector at zero, so the cosine is 0 and the
// cross product is zero, which counts as parallel and, as 0 is not > 0, as
// opposite. A zero d then has the perpendicular (1, 0, -0/0): the half turn
// is taken about a NaN axis and the block and the translation are NaN. A
// zero e with d not zero is the half turn about d's own perpendicular.
TEST(Mtx4d, AlignmentConstructor_ZeroSourceDirectionGivesNaNZeroTargetGivesHalfTurn) {
    const ixCoord3d p(1, -2, 0.5);
    const ixCoord3d q(4, 0, -3);

    const ixMtx4d from_zero(p, ixVec3d(0, 0, 0), q, ixVec3d(0, 0, 3));
    for (long r = 0; r < 4; ++r) {
        for (long c = 0; c < 3; ++c) {
            EXPECT_TRUE(std::isnan(from_zero[r][c]))
                << "element (" << r << ", " << c << ");" << Show(from_zero);
        }
    }

    const ixVec3d d(2, 6, 3); // |d| = 7: the y branch, perpendicular (0, -a.z/a.y, 1)
    const ixVec3d a = Unit(d);
    ASSERT_LE(std::fabs(a.x), 0.5);
    ASSERT_GT(std::fabs(a.y), 0.5);
    const ixMtx4d to_zero(p, d, q, ixVec3d(0, 0, 0));
    ixMtx4d want(p, ixVec3d(0, -a.z / a.y, 1), korvel::Pi());
    want *= ixMtx4d(ixVec3d(q.x - p.x, q.y - p.y, q.z - p.z));
    EXPECT_TRUE(MatIs(to_zero, want));
    EXPECT_TRUE(Near(RefVector(to_zero, d), Scale(d, -1.0), 1e-13)) << "d is reversed";
}

class MtxAlignHalfTurnTie : public ::testing::TestWithParam<HalfTurnTieCase> {};

// The matrix is the rotation by PI about the tied perpendicular through p
// followed by the move by q - p, element for element.
TEST_P(MtxAlignHalfTurnTie, AlignmentConstructor_ComponentOfExactlyHalfTakesTheLastPerpendicular) {
    const HalfTurnTieCase& c = GetParam();
    const ixVec3d axis = TiedHalfTurnAxis(c);
    const ixCoord3d p(1, -2, 0.5);
    const ixCoord3d q(4, 0, -3);
    const ixMtx4d m(p, c.d, q, Scale(c.d, -1.0));
    ixMtx4d want(p, axis, korvel::Pi());
    want *= ixMtx4d(ixVec3d(q.x - p.x, q.y - p.y, q.z - p.z));
    EXPECT_TRUE(MatIs(m, want));
}

INSTANTIATE_TEST_SUITE_P(Mtx4d, MtxAlignHalfTurnTie, ::testing::ValuesIn(kHalfTurnTieCases),
                         CaseName<HalfTurnTieCase>);

// ---------------------------------------------------------------------------
// Products
// ---------------------------------------------------------------------------

TEST(Mtx4d, Product_RowByColumnOverAllFourRowsAndColumns) {
    const ixMtx4d a = Mat(kDistinct);
    const ixMtx4d b = Mat({1, -2, 0, 3, 4, 1, -1, 0, 0, 2, 5, -3, -1, 0, 1, 2});
    Elems want{};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            double s = 0;
            for (int k = 0; k < 4; ++k) {
                s += a[r][k] * b[k][c];
            }
            want[static_cast<std::size_t>(4 * r + c)] = s;
        }
    }
    EXPECT_TRUE(MatIs(a * b, want));
    EXPECT_FALSE(MatIs(b * a, want)) << "the fixture must tell the two orders apart";
}

TEST(Mtx4d, Product_SumsTheFourTermsLeftToRight) {
    // Row 0 of a times column 0 of b (all ones) is ((1e16 + 1) - 1e16) + 1:
    // 1e16 + 1 rounds back to 1e16, so left to right gives 1; pairwise or
    // reversed summation gives 0.
    const ixMtx4d a = Mat({1e16, 1, -1e16, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    const ixMtx4d b = Mat({1, 0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1});
    EXPECT_EQ(1.0, (a * b)[0][0]);
}

TEST(Mtx4d, Product_AppliesLeftFactorFirst) {
    const ixMtx4d translate(ixVec3d(1, 0, 0));
    const ixMtx4d rotate(ixCoord3d(0, 0, 0), ixVec3d(0, 0, 1), kHalfPi);
    ixCoord3d p(1, 0, 0);

    // Translate to (2, 0, 0), then turn to (0, 2, 0).
    EXPECT_TRUE(Near(RefPoint(translate * rotate, p), ixCoord3d(0, 2, 0), 1e-15));
    // The other order turns to (0, 1, 0) first and lands on (1, 1, 0).
    EXPECT_TRUE(Near(RefPoint(rotate * translate, p), ixCoord3d(1, 1, 0), 1e-15));
    // The same through the point operators: p * (A*B) == (p*A)*B.
    ixCoord3d pa = p * translate;
    EXPECT_TRUE(Near(p * (translate * rotate), pa * rotate, 1e-15));
}

TEST(Mtx4d, CompoundProduct_SelfAliasingMatchesProductOfCopies) {
    ixMtx4d m = Mat(kDistinct);
    const ixMtx4d copy = m;
    const ixMtx4d squared = copy * copy;
    EXPECT_EQ(&(m *= m), &m);
    EXPECT_TRUE(SameBits(m, squared));

    ixMtx4d a = Mat(kDistinct);
    const ixMtx4d b = Mat({1, -2, 0, 3, 4, 1, -1, 0, 0, 2, 5, -3, -1, 0, 1, 2});
    const ixMtx4d ab = a * b;
    a *= b;
    EXPECT_TRUE(SameBits(a, ab));
}

TEST(Mtx4d, VectorProduct_MultipliesColumnVectorOnTheRight) {
    const ixMtx4d m = Mat(kDistinct);
    const ixVec3d r = m * ixVec3d(1, 10, 100);
    EXPECT_EQ(2 + 30 + 500, r.x);
    EXPECT_EQ(11 + 130 + 1700, r.y);
    EXPECT_EQ(23 + 290 + 3100, r.z);
}

// ---------------------------------------------------------------------------
// Adjugate, determinant, inverse, transpose
// ---------------------------------------------------------------------------

TEST(Mtx4d, Adjoint_IntegerMatrixGivesClassicalAdjugateAndDeterminant) {
    // Not symmetric, so the cofactor matrix itself (without the transpose)
    // would fail M * adj == det * I.
    const ixMtx4d m = Mat({2, -1, 0, 3, 1, 3, 2, -2, 0, 1, 4, 1, 5, 0, -1, 2});
    ixMtx4d adj;
    const double det = m.Adjoint(adj);
    EXPECT_EQ(-38.0, det);
    EXPECT_EQ(-38.0, m.Determinant());
    EXPECT_TRUE(MatIs(m * adj, Diag(-38, -38, -38, -38)));
    EXPECT_TRUE(MatIs(adj * m, Diag(-38, -38, -38, -38)));
}

TEST(Mtx4d, Determinant_HasNoThreshold) {
    ixMtx4d adj;
    EXPECT_EQ(0.0, Mat({1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8, 9, 1, 2, 3}).Adjoint(adj));
    EXPECT_NEAR(1e-9, Diag(1e-3, 1e-3, 1e-3, 1).Determinant(), 1e-24);
    EXPECT_NEAR(1e-30, Diag(1e-10, 1e-10, 1e-10, 1).Determinant(), 1e-45);
}

struct InvertCase {
    const char* name;
    Elems m;
    Elems inverse;
    double returned;
};

void PrintTo(const InvertCase& c, std::ostream* os) {
    *os << c.name;
}

const InvertCase kInvertCases[] = {
    // inverse of [[2, 1], [1, 3]] is [[3, -1], [-1, 2]] / 5; 3/5 = 0.6 while
    // 3 * (1/5) = 0.6000000000000001, so each adjugate element is divided.
    {"TwoByTwoBlockDividesByDeterminant",
     {2, 1, 0, 0, 1, 3, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
     {0.6, -0.2, 0, 0, -0.2, 0.4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
     5},
    {"Translation",
     {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, -2, 3, 1},
     {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, 2, -3, 1},
     1},
    {"Diagonal",
     {2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 0, 0, 0, 1},
     {0.5, 0, 0, 0, 0, 0.25, 0, 0, 0, 0, 0.125, 0, 0, 0, 0, 1},
     64},
    // |det| == 1e-6 is not below the threshold: inverted directly, and the
    // returned determinant is the matrix's own.
    {"DeterminantExactlyThresholdDirect",
     {1e-6, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
     {1 / 1e-6, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
     1e-6},
    // det 1e-9: the inverse of 100000*M (det 1e11) scaled back by 100000.
    {"TinyDeterminantRescaled",
     {0.001, 0, 0, 0, 0, 0.001, 0, 0, 0, 0, 0.001, 0, 0, 0, 0, 1},
     {1000, 0, 0, 0, 0, 1000, 0, 0, 0, 0, 1000, 0, 0, 0, 0, 1},
     1e11},
};

class MtxInvert : public ::testing::TestWithParam<InvertCase> {};

TEST_P(MtxInvert, Invert_ReplacesByInverseAndReturnsDeterminantOfInvertedMatrix) {
    const InvertCase& c = GetParam();
    ixMtx4d m = Mat(c.m);
    EXPECT_EQ(c.returned, m.Invert());
    EXPECT_TRUE(MatIs(m, c.inverse));
}

INSTANTIATE_TEST_SUITE_P(Mtx4d, MtxInvert, ::testing::ValuesIn(kInvertCases), CaseName<InvertCase>);

TEST(Mtx4d, Invert_TinyDeterminant_TakesRescalePathAndReturnsScaledDeterminant) {
    // One ulp below 1e-6: the rescale path, so the result is about
    // 1e20 * det, not det itself.
    const double below = std::nextafter(1e-6, 0.0);
    ixMtx4d m = Diag(below, 1, 1, 1);
    const double d = m.Invert();
    EXPECT_NEAR(1e20 * below, d, 1e20 * below * 1e-14);
    EXPECT_NEAR(1.0 / below, m[0][0], 1.0 / below * 1e-15);
    EXPECT_NEAR(1.0, m[1][1], 1e-15);
    EXPECT_NEAR(1.0, m[3][3], 1e-15);

    // A rotated, translated, shrunk matrix with det ~1e-12 is still inverted.
    const ixMtx4d r(ixCoord3d(1, 2, 3), ixVec3d(1, 2, 2), 0.6);
    ixMtx4d small = r * Diag(1e-4, 1e-4, 1e-4, 1);
    ixMtx4d inv = small;
    EXPECT_NE(0.0, inv.Invert());
    EXPECT_TRUE(MatNear(small * inv, ixMtx4d(), 1e-12));
}

TEST(Mtx4d, Invert_SingularMatrix_ReturnsZeroAndLeavesMatrixBitForBit) {
    for (int zero_row = 0; zero_row < 4; ++zero_row) {
        SCOPED_TRACE("zero row " + std::to_string(zero_row));
        Elems e = {1.5, -0.0, 3, 0.25, -2, 7, 1e-300, 4, 0.5, -0.0, -6, 2, 3, 1, 0, 1};
        for (int c = 0; c < 4; ++c) {
            e[static_cast<std::size_t>(4 * zero_row + c)] = 0.0;
        }
        ixMtx4d m = Mat(e);
        const ixMtx4d before = m;
        EXPECT_EQ(0.0, m.Invert());
        EXPECT_TRUE(SameBits(m, before));
    }
    // Two equal rows: the determinant cancels exactly, also after the
    // rescale (small entries keep every product exact).
    ixMtx4d twin = Mat({1, 2, 0, 1, 1, 2, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1});
    const ixMtx4d before = twin;
    EXPECT_EQ(0.0, twin.Invert());
    EXPECT_TRUE(SameBits(twin, before));
}

TEST(Mtx4d, Transpose_SwapsAllSixteenElements) {
    const ixMtx4d m = Mat(kDistinct);
    const ixMtx4d t = m.Transpose();
    for (long r = 0; r < 4; ++r) {
        for (long c = 0; c < 4; ++c) {
            EXPECT_EQ(m[c][r], t[r][c]);
        }
    }
    EXPECT_TRUE(SameBits(t.Transpose(), m));
}

// ---------------------------------------------------------------------------
// Comparisons and predicates
// ---------------------------------------------------------------------------

TEST(Mtx4d, OperatorEqAndIsEqualWithinTol_EveryElementCountsAndTolIsInclusive) {
    const ixMtx4d a = Mat(kDistinct);
    EXPECT_EQ(1, a == Mat(kDistinct));
    EXPECT_EQ(1, a.IsEqualWithinTol(Mat(kDistinct), 0.0));
    for (std::size_t i = 0; i < 16; ++i) {
        SCOPED_TRACE("element " + std::to_string(i));
        Elems e = kDistinct;
        e[i] += 0.25; // exact: the difference is exactly 0.25
        const ixMtx4d b = Mat(e);
        EXPECT_EQ(0, a == b);
        EXPECT_EQ(1, a.IsEqualWithinTol(b, 0.25));
        EXPECT_EQ(1, b.IsEqualWithinTol(a, 0.25));
        EXPECT_EQ(0, a.IsEqualWithinTol(b, std::nextafter(0.25, 0.0)));

        Elems n = kDistinct;
        n[i] = kNaN;
        const ixMtx4d with_nan = Mat(n);
        EXPECT_EQ(0, with_nan == with_nan);
        EXPECT_EQ(0, with_nan.IsEqualWithinTol(with_nan, 1e300));
    }
}

TEST(Mtx4d, IsIdentity_ExactlyTheIdentityOnly) {
    EXPECT_EQ(1, ixMtx4d().IsIdentity());
    for (std::size_t i = 0; i < 16; ++i) {
        SCOPED_TRACE("element " + std::to_string(i));
        Elems e = Get(ixMtx4d());
        e[i] += 1e-300 + (i % 5 == 0 ? 1e-15 : 0.0); // off by a hair
        EXPECT_EQ(0, Mat(e).IsIdentity());
    }
}

TEST(Mtx4d, IsHomogenous_ReadsColumn3Only) {
    ixMtx4d m = Mat({2, 3, 5, 0, 7, 11, 13, 0, 17, 19, 23, 0, 29, 31, 37, 1});
    EXPECT_EQ(1, m.IsHomogenous());
    for (long r = 0; r < 4; ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        ixMtx4d n = m;
        n[r][3] += 0.5;
        EXPECT_EQ(0, n.IsHomogenous());
    }
}

TEST(Mtx4d, MakeDefault_IdentityWithColumn3AllOnes) {
    ixMtx4d m = Mat(kDistinct);
    m.MakeDefault();
    EXPECT_TRUE(MatIs(m, {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 0, 0, 0, 1}));
    EXPECT_EQ(0, m.IsHomogenous());
    EXPECT_EQ(0, m.IsIdentity());
}

TEST(Mtx4d, IsMirrored_SignOfUpperLeft3x3DeterminantInclusiveOfZero) {
    ixMtx4d flipped;
    flipped.FlipMirror(0);
    struct {
        const char* name;
        ixMtx4d m;
        int expected;
    } const cases[] = {
        {"Identity", ixMtx4d(), 0},
        {"FlipMirrorX", flipped, 1},
        {"SingularBlockCountsAsMirrored", Diag(1, 0, 1, 1), 1},
        {"TwoFlipsAreARotation", Diag(-1, -1, 1, 1), 0},
        // The 4x4 determinant is negative; only the 3x3 block is read.
        {"NegativeCornerElementIgnored", Diag(1, 1, 1, -1), 0},
        {"TranslationIgnored", Mat({0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1}), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, c.m.IsMirrored());
    }
}

TEST(Mtx4d, Determinant3_SumsSarrusTermsInStatedOrder) {
    // Terms m00*m11*m22 = 1e16, m02*m10*m21 = 1, m00*m12*m21 = 1e16, the
    // other three 0. The exact determinant is 1; summed in the stated order
    // 1e16 + 0 + 1 rounds to 1e16 and the result is 0, which IsMirrored
    // reports as mirrored and scaling() as 0.
    const ixMtx4d m = Mat({1e16, 0, 1, 0, 1, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1});
    EXPECT_EQ(1, m.IsMirrored());
    EXPECT_EQ(0.0, m.scaling());
}

TEST(Mtx4d, IsOrthogonal_SixDotProductsStrictlyBelowThreshold) {
    const double below = std::nextafter(1e-6, 0.0);
    struct {
        const char* name;
        ixMtx4d m;
        int expected;
    } const cases[] = {
        {"ScaledAxesLengthsNotTested", Diag(2, 3, 4, 1), 1},
        {"RotationWithTranslation", ixMtx4d(ixCoord3d(1, 2, 3), ixVec3d(1, 2, 2), 0.6), 1},
        {"Column3AndRow3NotRead", Mat({1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 7, 8, 9, 10, 11}), 1},
        // Rows orthogonal (dots 0), columns not (c0 . c1 = -3).
        {"ColumnsChecked", Mat({1, 1, 0, 0, -2, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), 0},
        // Columns orthogonal, rows not.
        {"RowsChecked", Mat({1, -2, 0, 0, 1, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), 0},
        {"ThirdAxisChecked", Mat({1, 0, 0, 0, 0, 1, 0.5, 0, 0, 0, 1, 0, 0, 0, 0, 1}), 0},
        {"DotExactlyThreshold", Mat({1, 0, 0, 0, 1e-6, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), 0},
        {"NegativeDotExactlyThreshold", Mat({1, 0, 0, 0, -1e-6, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}),
         0},
        {"DotJustBelowThreshold", Mat({1, 0, 0, 0, below, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, c.m.IsOrthogonal());
    }
}

TEST(Mtx4d, IsOrthonormal_TransposeMatchesInverseOnUpper3x3) {
    ixMtx4d flipped;
    flipped.FlipMirror(1);
    struct {
        const char* name;
        ixMtx4d m;
        int expected;
    } const cases[] = {
        {"Identity", ixMtx4d(), 1},
        // The inverse's row 3 is not the transpose's; row 3 is not compared.
        {"RotationWithTranslation", ixMtx4d(ixCoord3d(1, 2, 3), ixVec3d(1, 2, 2), 0.6), 1},
        {"Mirror", flipped, 1},
        {"CornerElementNotCompared", Diag(1, 1, 1, 5), 1},
        {"ScaledAxes", Diag(2, 3, 4, 1), 0},
        // 1.00004 - 1/1.00004 is about 8e-5, 1.0001 - 1/1.0001 about 2e-4.
        {"WithinTolerance", Diag(1.00004, 1, 1, 1), 1},
        {"BeyondTolerance", Diag(1.0001, 1, 1, 1), 0},
        {"SingularIsNotOrthonormal", Mat({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, c.m.IsOrthonormal());
    }
}

struct OrthonormalToleranceCase {
    const char* name;
    double e; // row 0 is (1, e, 0, 0), the rest the identity
    int expected;
};

void PrintTo(const OrthonormalToleranceCase& c, std::ostream* os) {
    *os << c.name;
}

const OrthonormalToleranceCase kOrthonormalToleranceCases[] = {
    {"DifferenceExactlyTolerance", 1e-4, 1},
    {"DifferenceOneUlpAboveTolerance", std::nextafter(1e-4, 1.0), 0},
    {"NegativeDifferenceExactlyTolerance", -1e-4, 1},
};

class MtxOrthonormalTolerance : public ::testing::TestWithParam<OrthonormalToleranceCase> {};

// The inverse of this shear is exact (determinant 1, inverse row 0 =
// (1, -e, 0, 0)), so the transpose and the inverse differ by exactly |e| at
// (0, 1) and at (1, 0) and nowhere else: the 1e-4 test is inclusive.
TEST_P(MtxOrthonormalTolerance, IsOrthonormal_ToleranceIsInclusive) {
    const OrthonormalToleranceCase& c = GetParam();
    const ixMtx4d m = Mat({1, c.e, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    ixMtx4d inverse = m;
    ASSERT_EQ(1.0, inverse.Invert());
    ASSERT_TRUE(MatIs(inverse, {1, -c.e, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}))
        << "precondition: the inverse is exact";
    EXPECT_EQ(c.expected, m.IsOrthonormal());
}

INSTANTIATE_TEST_SUITE_P(Mtx4d, MtxOrthonormalTolerance,
                         ::testing::ValuesIn(kOrthonormalToleranceCases),
                         CaseName<OrthonormalToleranceCase>);

// ---------------------------------------------------------------------------
// Row, column, diagonal and translation accessors
// ---------------------------------------------------------------------------

TEST(Mtx4d, RowColumnDiagonalTranslationAccessors_TouchOnlyTheirElements) {
    const ixMtx4d base = Mat(kDistinct);
    const ixVec3d v(-1, -2, -3);
    for (long i = 0; i < 4; ++i) {
        SCOPED_TRACE("index " + std::to_string(i));
        const ixVec3d row = base.get_row(i);
        EXPECT_TRUE(Near(row, ixVec3d(base[i][0], base[i][1], base[i][2]), 0));
        const ixVec3d col = base.get_column(i);
        EXPECT_TRUE(Near(col, ixVec3d(base[0][i], base[1][i], base[2][i]), 0));

        ixMtx4d m = base;
        m.set_row(i, v);
        Elems want = kDistinct;
        for (long c = 0; c < 3; ++c) {
            want[static_cast<std::size_t>(4 * i + c)] = v[c];
        }
        EXPECT_TRUE(MatIs(m, want)) << "set_row keeps element 3 of the row";

        m = base;
        m.set_column(i, v);
        want = kDistinct;
        for (long r = 0; r < 3; ++r) {
            want[static_cast<std::size_t>(4 * r + i)] = v[r];
        }
        EXPECT_TRUE(MatIs(m, want)) << "set_column keeps element 3 of the column";
    }

    EXPECT_TRUE(Near(base.diagonal(), ixVec3d(2, 13, 31), 0));
    EXPECT_TRUE(Near(base.translation(), ixVec3d(41, 43, 47), 0));

    ixMtx4d m = base;
    m.set_diagonal(v);
    Elems want = kDistinct;
    want[0] = -1;
    want[5] = -2;
    want[10] = -3;
    EXPECT_TRUE(MatIs(m, want));

    m = base;
    m.set_translation(v);
    want = kDistinct;
    want[12] = -1;
    want[13] = -2;
    want[14] = -3;
    EXPECT_TRUE(MatIs(m, want)) << "m33 and everything else unchanged";
}

TEST(Mtx4d, InvalidRowOrColumnIndex_SelectsTheLastOneNeverOutsideTheMatrix) {
    const ixMtx4d base = Mat(kDistinct);
    const long invalid[] = {4, -1, 1000000, -1000000};
    for (long i : invalid) {
        SCOPED_TRACE("index " + std::to_string(i));
        EXPECT_EQ(base[3], base[i]);
        EXPECT_TRUE(Near(base.get_row(i), base.get_row(3), 0));
        EXPECT_TRUE(Near(base.get_column(i), base.get_column(3), 0));

        ixMtx4d rows = base, lastRow = base;
        rows.set_row(i, ixVec3d(-1, -2, -3));
        lastRow.set_row(3, ixVec3d(-1, -2, -3));
        EXPECT_EQ(1, rows == lastRow);
        ixMtx4d columns = base, lastColumn = base;
        columns.set_column(i, ixVec3d(-1, -2, -3));
        lastColumn.set_column(3, ixVec3d(-1, -2, -3));
        EXPECT_EQ(1, columns == lastColumn);
    }
}

// ---------------------------------------------------------------------------
// Scale and axes decomposition
// ---------------------------------------------------------------------------

TEST(Mtx4d, Scaling_IsPowOfAbsDeterminant3WithFixedExponent) {
    // pow(64, 0.3333333333333333) is 3.9999999999999996, not the cube root 4.
    const double g = std::pow(64.0, 0.3333333333333333);
    ASSERT_NE(4.0, g);
    ixMtx4d m = Mat({4, 0, 0, 0.5, 0, 4, 0, 0, 0, 0, 4, 0, 1, 2, 3, 9});
    EXPECT_EQ(g, m.scaling());
    m.FlipMirror(2);
    EXPECT_EQ(g, m.scaling()) << "the magnitude of a negative determinant";
    EXPECT_EQ(1.0, ixMtx4d(ixCoord3d(1, 2, 3), ixVec3d(0, 0, 1), 0.0).scaling());
}

TEST(Mtx4d, SetScaling_MultipliesUpper3x3ByRatioOnly) {
    ixMtx4d m = Mat({4, 0, 0, 0.5, 0, 4, 0, -0.25, 0, 0, 4, 0, 1, 2, 3, 9});
    const double f = 2.0 / m.scaling();
    m.set_scaling(2.0);
    EXPECT_TRUE(MatIs(m, {4 * f, 0, 0, 0.5, 0, 4 * f, 0, -0.25, 0, 0, 4 * f, 0, 1, 2, 3, 9}));
    EXPECT_NEAR(2.0, m.scaling(), 1e-15);
}

TEST(Mtx4d, SetallAndGetall_RoundTripAxesTranslationAndScale) {
    const ixMtx4d r(ixCoord3d(0, 0, 0), ixVec3d(1, 2, 2), 0.6);
    const ixVec3d x(r[0][0], r[0][1], r[0][2]);
    const ixVec3d y(r[1][0], r[1][1], r[1][2]);
    const ixVec3d z(r[2][0], r[2][1], r[2][2]);
    const ixVec3d t(7, -8, 9);
    const double s = 2.5;

    ixMtx4d m = Mat(kDistinct);
    m.setall(x, y, z, t, s);
    // The scale applies to the axes, not to the translation.
    EXPECT_TRUE(MatIs(m, {x.x * s, x.y * s, x.z * s, 0, y.x * s, y.y * s, y.z * s, 0, z.x * s,
                          z.y * s, z.z * s, 0, 7, -8, 9, 1}));

    ixVec3d gx, gy, gz, gt;
    double gs = 0;
    m.getall(gx, gy, gz, gt, gs);
    EXPECT_EQ(m.scaling(), gs);
    EXPECT_NEAR(s, gs, 1e-14);
    const double inv = 1.0 / gs;
    EXPECT_TRUE(Near(gx, Scale(m.get_row(0), inv), 0)) << "rows times 1/scaling";
    EXPECT_TRUE(Near(gy, Scale(m.get_row(1), inv), 0));
    EXPECT_TRUE(Near(gz, Scale(m.get_row(2), inv), 0));
    EXPECT_TRUE(Near(gx, x, 1e-15));
    EXPECT_TRUE(Near(gy, y, 1e-15));
    EXPECT_TRUE(Near(gz, z, 1e-15));
    EXPECT_TRUE(Near(gt, t, 0));
}

TEST(Mtx4d, RotationAndGetall_ScaleWithinOneMillionthOfOneIsNotDividedOut) {
    // det3 = 1 + 3e-7, scaling about 1 + 1e-7: the axes come back as stored.
    ixMtx4d m = Diag(1 + 3e-7, 1, 1, 1);
    ixVec3d x, y, z, t;
    m.rotation(x, y, z);
    EXPECT_TRUE(Near(x, ixVec3d(1 + 3e-7, 0, 0), 0));
    EXPECT_TRUE(Near(y, ixVec3d(0, 1, 0), 0));
    double s = 0;
    m.getall(x, y, z, t, s);
    EXPECT_TRUE(Near(x, ixVec3d(1 + 3e-7, 0, 0), 0));

    // det3 = 1 + 3e-5, scaling about 1 + 1e-5: divided out, as rows * (1/g).
    ixMtx4d n = Diag(1 + 3e-5, 1, 1, 1);
    const double g = n.scaling();
    n.rotation(x, y, z);
    EXPECT_EQ((1 + 3e-5) * (1.0 / g), x.x);
    EXPECT_EQ(1.0 / g, y.y);
}

TEST(Mtx4d, SetRotation_KeepsCurrentScaleRow3AndColumn3) {
    const ixMtx4d r(ixCoord3d(0, 0, 0), ixVec3d(1, 0, 0), kHalfPi);
    const ixVec3d x = r.get_row(0);
    const ixVec3d y = r.get_row(1);
    const ixVec3d z = r.get_row(2);

    ixMtx4d m = Mat({4, 0, 0, 0.5, 0, 4, 0, 0, 0, 0, 4, 0.25, 1, 2, 3, 1});
    const double g = m.scaling();
    m.set_rotation(x, y, z);
    EXPECT_TRUE(MatIs(m, {x.x * g, x.y * g, x.z * g, 0.5, y.x * g, y.y * g, y.z * g, 0, z.x * g,
                          z.y * g, z.z * g, 0.25, 1, 2, 3, 1}));

    // Within 1e-6 of 1 the scale is taken as exactly 1.
    ixMtx4d n = Diag(1 + 3e-7, 1, 1, 1);
    n.set_rotation(x, y, z);
    EXPECT_TRUE(MatIs(n, {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, 0, 0, 0, 1}));
}

// ---------------------------------------------------------------------------
// Mirrors
// ---------------------------------------------------------------------------

TEST(Mtx4d, FlipMirror_NegatesFirstThreeOfRowAxisAndIgnoresOtherValues) {
    for (int axis = -1; axis <= 4; ++axis) {
        SCOPED_TRACE("axis " + std::to_string(axis));
        ixMtx4d m = Mat(kDistinct);
        m.FlipMirror(axis);
        Elems want = kDistinct;
        if (axis >= 0 && axis <= 2) {
            for (int c = 0; c < 3; ++c) {
                want[static_cast<std::size_t>(4 * axis + c)] *= -1;
            }
            EXPECT_TRUE(MatIs(m, want));
        } else {
            EXPECT_TRUE(SameBits(m, Mat(kDistinct)));
        }
    }
}

TEST(Mtx4d, MirrorAboutPlane_ReflectsThroughPlaneThroughPointWithNormal) {
    struct {
        const char* name;
        ixCoord3d p;
        ixVec3d n;
        ixCoord3d from;
        ixCoord3d to;
    } const cases[] = {
        {"HorizontalPlane", {1, 2, 3}, {0, 0, 2}, {5, 6, 10}, {5, 6, -4}},
        {"PointOnPlaneFixed", {1, 2, 3}, {0, 0, 2}, {7, -1, 3}, {7, -1, 3}},
        // Normal along +x and -x: the alignment's same and opposite branches.
        {"NormalAlongX", {2, 0, 0}, {3, 0, 0}, {5, 1, 1}, {-1, 1, 1}},
        {"NormalAgainstX", {2, 0, 0}, {-1, 0, 0}, {5, 1, 1}, {-1, 1, 1}},
        {"DiagonalPlane", {0, 1, 0}, {1, 1, 0}, {1, 1, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ixMtx4d m;
        m.MirrorAboutPlane(c.p, c.n);
        EXPECT_TRUE(Near(RefPoint(m, c.from), c.to, 1e-14));
        EXPECT_EQ(1, m.IsMirrored());
    }
}

TEST(Mtx4d, MirrorAboutPlane_AppliesExistingTransformFirst) {
    ixMtx4d m(ixVec3d(1, 0, 0));
    m.MirrorAboutPlane(ixCoord3d(0, 0, 0), ixVec3d(1, 0, 0));
    // (1,0,0) -> (2,0,0) -> (-2,0,0); mirroring first would give (0,0,0).
    EXPECT_TRUE(Near(RefPoint(m, ixCoord3d(1, 0, 0)), ixCoord3d(-2, 0, 0), 1e-15));
}

// ---------------------------------------------------------------------------
// Randomised properties
// ---------------------------------------------------------------------------

// FNV-1a over the bits of d, continuing from h.
std::uint64_t Fnv1a(double d, std::uint64_t h) {
    std::uint64_t b = 0;
    std::memcpy(&b, &d, sizeof b);
    for (int k = 0; k < 8; ++k) {
        h ^= (b >> (8 * k)) & 0xffu;
        h *= 0x100000001b3ull;
    }
    return h;
}

std::uint64_t Fnv1a(const ixMtx4d& m, std::uint64_t h) {
    for (long r = 0; r < 4; ++r) {
        for (long c = 0; c < 4; ++c) {
            h = Fnv1a(m[r][c], h);
        }
    }
    return h;
}

constexpr std::uint64_t kFnvBasis = 0xcbf29ce484222325ull;

class Mtx4dProperty : public ::testing::Test {
protected:
    static constexpr std::uint64_t kSeed = 0x6d74783464ull;
    static constexpr int kRounds = 200;

    // 53 random bits of std::mt19937_64, whose sequence the standard fixes:
    // the same values on every platform, so results can be held to golden
    // bits.
    double Uniform(double lo, double hi) {
        const double u = static_cast<double>(rng_() >> 11) * 0x1p-53;
        return lo + u * (hi - lo);
    }
    // Braced initialisation evaluates left to right: reproducible per seed.
    ixVec3d RandomVec(double r) { return ixVec3d{Uniform(-r, r), Uniform(-r, r), Uniform(-r, r)}; }
    ixVec3d RandomDirection() {
        for (;;) {
            const ixVec3d v = RandomVec(1);
            if (Len(v) > 0.1) {
                return v;
            }
        }
    }
    // Well conditioned, not affine: entries in [-1, 1] plus 5 on the diagonal.
    ixMtx4d RandomGeneral() {
        Elems e{};
        for (std::size_t i = 0; i < 16; ++i) {
            e[i] = Uniform(-1, 1) + (i % 5 == 0 ? 5.0 : 0.0);
        }
        return Mat(e);
    }
    // Affine: a turned, scaled and translated frame.
    ixMtx4d RandomAffine() {
        const ixCoord3d p(RandomVec(3));
        const ixVec3d axis = RandomDirection();
        const double angle = Uniform(-3, 3);
        const ixMtx4d r(p, axis, angle);
        const double s = Uniform(0.5, 2);
        ixMtx4d m = r * Diag(s, s, s, 1);
        m.set_translation(RandomVec(5));
        return m;
    }

    std::mt19937_64 rng_{kSeed};
};

TEST_F(Mtx4dProperty, Invert_TimesOriginalIsIdentityOnBothPaths) {
    SCOPED_TRACE("seed " + std::to_string(kSeed));
    for (int i = 0; i < kRounds; ++i) {
        SCOPED_TRACE("round " + std::to_string(i));
        const ixMtx4d m = RandomGeneral();
        ixMtx4d inv = m;
        EXPECT_EQ(m.Determinant(), inv.Invert()) << "direct path returns the determinant";
        EXPECT_TRUE(MatNear(m * inv, ixMtx4d(), 1e-13));
        EXPECT_TRUE(MatNear(inv * m, ixMtx4d(), 1e-13));

        // Shrunk by 1e-3 the determinant is below 1e-6: the rescale path.
        Elems e = Get(m);
        for (double& v : e) {
            v *= 1e-3;
        }
        const ixMtx4d tiny = Mat(e);
        ASSERT_LT(std::fabs(tiny.Determinant()), 1e-6);
        ixMtx4d tiny_inv = tiny;
        EXPECT_NE(0.0, tiny_inv.Invert());
        EXPECT_TRUE(MatNear(tiny * tiny_inv, ixMtx4d(), 1e-12));
    }
}

TEST_F(Mtx4dProperty, Adjoint_SatisfiesMTimesAdjEqualsDetTimesIdentity) {
    SCOPED_TRACE("seed " + std::to_string(kSeed));
    for (int i = 0; i < kRounds; ++i) {
        SCOPED_TRACE("round " + std::to_string(i));
        const ixMtx4d m = RandomGeneral();
        ixMtx4d adj;
        const double det = m.Adjoint(adj);
        EXPECT_EQ(det, m.Determinant());
        const ixMtx4d want = Diag(det, det, det, det);
        EXPECT_TRUE(MatNear(m * adj, want, 1e-13 * std::fabs(det)));
        EXPECT_TRUE(MatNear(adj * m, want, 1e-13 * std::fabs(det)));
    }
}

TEST_F(Mtx4dProperty, PointProduct_IsCompatibleWithMatrixProduct) {
    SCOPED_TRACE("seed " + std::to_string(kSeed));
    for (int i = 0; i < kRounds; ++i) {
        SCOPED_TRACE("round " + std::to_string(i));
        const ixMtx4d a = RandomAffine();
        const ixMtx4d b = RandomAffine();
        ixCoord3d p(RandomVec(10));
        ixCoord3d pa = p * a;
        EXPECT_TRUE(Near(p * (a * b), pa * b, 1e-12));
        ixVec3d v(RandomVec(10));
        ixVec3d va = v * a;
        EXPECT_TRUE(Near(v * (a * b), va * b, 1e-12));
        EXPECT_TRUE(MatNear((a * b).Transpose(), b.Transpose() * a.Transpose(), 1e-13));
    }
}

TEST_F(Mtx4dProperty, Rotation_FixesAxisLinePreservesDistancesAndMatchesReference) {
    SCOPED_TRACE("seed " + std::to_string(kSeed));
    for (int i = 0; i < kRounds; ++i) {
        SCOPED_TRACE("round " + std::to_string(i));
        const ixCoord3d p(RandomVec(5));
        const ixVec3d dir = RandomDirection();
        const ixVec3d axis = Scale(dir, Uniform(0.5, 10));
        const double angle = Uniform(-7, 7);
        const ixMtx4d m(p, axis, angle);

        const ixCoord3d on_axis(Add(p, Scale(axis, Uniform(-3, 3))));
        EXPECT_TRUE(Near(RefPoint(m, on_axis), on_axis, 1e-13));
        const ixCoord3d a(RandomVec(5));
        const ixCoord3d b(RandomVec(5));
        EXPECT_NEAR(Len(Sub(a, b)), Len(Sub(RefPoint(m, a), RefPoint(m, b))), 1e-13);
        EXPECT_TRUE(MatNear(m, RefRotateThenMove(p, axis, angle, p), 1e-13));
        EXPECT_EQ(0, m.IsMirrored());
        EXPECT_EQ(1, m.IsOrthonormal());
    }
}

TEST_F(Mtx4dProperty, Alignment_CarriesPointToPointAndDirectionOntoDirection) {
    SCOPED_TRACE("seed " + std::to_string(kSeed));
    for (int i = 0; i < kRounds; ++i) {
        SCOPED_TRACE("round " + std::to_string(i));
        const ixCoord3d p(RandomVec(5));
        const ixCoord3d q(RandomVec(5));
        const ixVec3d dd = RandomDirection();
        const ixVec3d d = Scale(dd, Uniform(0.5, 4));
        const ixVec3d ed = RandomDirection();
        const ixVec3d e = Scale(ed, Uniform(0.5, 4));
        const ixMtx4d m(p, d, q, e);
        EXPECT_TRUE(Near(RefPoint(m, p), q, 1e-13));
        EXPECT_TRUE(Near(RefVector(m, d), Scale(Unit(e), Len(d)), 1e-13));
        EXPECT_EQ(0, m.IsMirrored());
        EXPECT_EQ(1, m.IsOrthonormal());
    }
}

TEST_F(Mtx4dProperty, MirrorAboutPlane_IsAnInvolutionFixingThePlane) {
    SCOPED_TRACE("seed " + std::to_string(kSeed));
    for (int i = 0; i < kRounds; ++i) {
        SCOPED_TRACE("round " + std::to_string(i));
        const ixCoord3d p(RandomVec(5));
        const ixVec3d nd = RandomDirection();
        const ixVec3d n = Scale(nd, Uniform(0.5, 4));
        const ixVec3d u = Unit(n);
        ixMtx4d m;
        m.MirrorAboutPlane(p, n);

        const ixCoord3d x(RandomVec(5));
        const ixCoord3d want(Sub(x, Scale(u, 2 * Dot(Sub(x, p), u))));
        EXPECT_TRUE(Near(RefPoint(m, x), want, 1e-13));
        EXPECT_TRUE(MatNear(m * m, ixMtx4d(), 1e-13));
        EXPECT_EQ(1, m.IsMirrored());
    }
}

// The rotation block follows the stated formula, each product left to right
// (t*x*x is (t*x)*x), u the axis times 1/|axis|; the constructor's
// T(-p)*R*T(p) leaves the block as it is and makes row 3 -p*R + p, summed
// left to right. The sample's matrices hash to golden bits, recorded when
// they were checked against that formula written out; t*(x*x) or x*y*t
// rounds apart in many of them. The block goes through sine and cosine, so
// the golden bits hold only with the deterministic transcendental functions.
TEST_F(Mtx4dProperty, Rotation_MatrixMatchesGoldenBits) {
    SCOPED_TRACE("seed " + std::to_string(kSeed));
    std::uint64_t hash = kFnvBasis;
    int regrouping_shows = 0; // rounds where t*(x*x) or x*y*t would round apart
    for (int i = 0; i < kRounds; ++i) {
        SCOPED_TRACE("round " + std::to_string(i));
        const ixCoord3d p(RandomVec(5));
        // The length is drawn before the direction, each in a statement of
        // its own: the order of a call's arguments is unspecified.
        const double length = Uniform(0.5, 10);
        const ixVec3d axis = Scale(RandomDirection(), length);
        const double angle = Uniform(-7, 7);
        const ixMtx4d m(p, axis, angle);
        hash = Fnv1a(m, hash);
        EXPECT_EQ(0.0, m[0][3]);
        EXPECT_EQ(0.0, m[1][3]);
        EXPECT_EQ(0.0, m[2][3]);
        EXPECT_EQ(1.0, m[3][3]);

        const ixVec3d u = Unit(axis);
        const double t = 1.0 - korvel::math::Cos(angle);
        if (t * (u.x * u.x) != t * u.x * u.x || u.x * u.y * t != t * u.x * u.y ||
            u.y * u.z * t != t * u.y * u.z) {
            ++regrouping_shows;
        }
    }
    EXPECT_GT(regrouping_shows, kRounds / 4) << "the sample tells product groupings apart";
#if KORVEL_MATH_SLEEF
    EXPECT_EQ(0x161797de27dcaa63ull, hash);
#endif
}

// The determinant is the expansion along row 0 of the adjugate, m00*adj00 +
// m01*adj10 + m02*adj20 + m03*adj30 summed left to right. Terms chosen as
// 2^53, 1, 1 and 0 in two orders: left to right, 2^53 + 1 rounds back to 2^53
// (a tie, to even) and so does the next sum, while adding 1 + 1 first gives
// the exact 2^53 + 2.
TEST(Mtx4d, Determinant_SumsTheRow0TermsLeftToRight) {
    const struct {
        const char* name;
        Elems e;
    } cases[] = {
        // Terms 2^53, 1, 1, 0.
        {"LargeFirstTerm",
         {1, 1, 1, 0, -0x1p-27, 0x1p26, 0, 0, -0x1p-26, 0, 0x1p27, 0, 0, 0, 0, 1}},
        // Terms 1, 2^53, 1, 0.
        {"LargeSecondTerm", {1, 1, 1, 0, -0x1p53, 1, 0, 0, -1, 0, 1, 0, 0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ixMtx4d adj;
        EXPECT_EQ(0x1p53, Mat(c.e).Adjoint(adj));
        EXPECT_EQ(0x1p53, Mat(c.e).Determinant());
    }
}

// The adjugates and determinants of the sample hash to golden bits, recorded
// when each determinant was checked as the left-to-right sum of the row-0
// terms of the written adjugate; random non-integer entries make the
// summation order show in the last place.
TEST_F(Mtx4dProperty, Adjoint_AdjugateAndDeterminantMatchGoldenBits) {
    SCOPED_TRACE("seed " + std::to_string(kSeed));
    std::uint64_t hash = kFnvBasis;
    int order_shows = 0;
    for (int i = 0; i < kRounds; ++i) {
        SCOPED_TRACE("round " + std::to_string(i));
        Elems e{};
        for (double& v : e) {
            v = Uniform(-2, 2);
        }
        const ixMtx4d m = Mat(e);
        ixMtx4d adj;
        const double det = m.Adjoint(adj);
        EXPECT_EQ(det, m.Determinant());
        hash = Fnv1a(det, Fnv1a(adj, hash));
        const double reversed =
            ((m[0][3] * adj[3][0] + m[0][2] * adj[2][0]) + m[0][1] * adj[1][0]) +
            m[0][0] * adj[0][0];
        if (reversed != det) {
            ++order_shows;
        }
    }
    EXPECT_GT(order_shows, kRounds / 10) << "the sample tells summation orders apart";
    EXPECT_EQ(0x2fddb54272fd5732ull, hash);
}

// Each element of the inverse is adj(r, c)/d, a true division; on the
// rescale path adj and d are those of 100000*M and the quotient is then
// multiplied by 100000, which in many elements rounds differently from
// adj*(100000/d). The inverses and returned determinants of the sample, on
// both paths, hash to golden bits recorded when each element was checked
// against that rule.
TEST_F(Mtx4dProperty, Invert_ElementsMatchGoldenBitsOnBothPaths) {
    SCOPED_TRACE("seed " + std::to_string(kSeed));
    std::uint64_t hash = kFnvBasis;
    int rescale_order_shows = 0;
    for (int i = 0; i < kRounds; ++i) {
        SCOPED_TRACE("round " + std::to_string(i));
        const ixMtx4d m = RandomGeneral();
        ASSERT_GE(std::fabs(m.Determinant()), 1e-6) << "precondition: the direct path";
        ixMtx4d inv = m;
        const double det = inv.Invert();
        EXPECT_EQ(m.Determinant(), det);
        hash = Fnv1a(det, Fnv1a(inv, hash));

        Elems small = Get(m);
        for (double& v : small) {
            v *= 1e-3;
        }
        const ixMtx4d tiny = Mat(small);
        ASSERT_LT(std::fabs(tiny.Determinant()), 1e-6) << "precondition: the rescale path";
        ixMtx4d tiny_inv = tiny;
        const double scaled_det = tiny_inv.Invert();
        hash = Fnv1a(scaled_det, Fnv1a(tiny_inv, hash));

        Elems scaled = small;
        for (double& v : scaled) {
            v *= 100000.0;
        }
        ixMtx4d scaled_adj;
        EXPECT_EQ(scaled_det, Mat(scaled).Adjoint(scaled_adj));
        for (long r = 0; r < 4; ++r) {
            for (long c = 0; c < 4; ++c) {
                if (scaled_adj[r][c] * (100000.0 / scaled_det) != tiny_inv[r][c]) {
                    ++rescale_order_shows;
                }
            }
        }
    }
    EXPECT_GT(rescale_order_shows, kRounds) << "the sample tells the rescale orders apart";
    EXPECT_EQ(0xcc50425a49aa71b9ull, hash);
}

// f = s/scaling() once, scaling() = pow(|Sarrus determinant|,
// 0.3333333333333333), then each block element times f; on a turned and
// scaled block m*(s/g) and m*s/g round apart. Column 3 and row 3 stay as
// they are. The results hash to golden bits, recorded when they were checked
// against that rule; the cube root goes through pow, so the golden bits hold
// only with the deterministic transcendental functions.
TEST_F(Mtx4dProperty, SetScaling_BlockMatchesGoldenBits) {
    SCOPED_TRACE("seed " + std::to_string(kSeed));
    std::uint64_t hash = kFnvBasis;
    int order_shows = 0;
    for (int i = 0; i < kRounds; ++i) {
        SCOPED_TRACE("round " + std::to_string(i));
        ixMtx4d m = RandomAffine();
        m[0][3] = Uniform(-1, 1); // column 3 and row 3 must stay as they are
        m[3][3] = Uniform(1, 2);
        const double s = Uniform(0.25, 4);
        const ixMtx4d before = m;
        const double g = before.scaling();
        m.set_scaling(s);
        hash = Fnv1a(m, hash);
        for (long r = 0; r < 4; ++r) {
            for (long c = 0; c < 4; ++c) {
                if (r == 3 || c == 3) {
                    EXPECT_EQ(before[r][c], m[r][c]);
                } else if (before[r][c] * s / g != m[r][c]) {
                    ++order_shows;
                }
            }
        }
    }
    EXPECT_GT(order_shows, kRounds) << "the sample tells the two orders apart";
#if KORVEL_MATH_SLEEF
    EXPECT_EQ(0xb2bfbc1927a08908ull, hash);
#endif
}

} // namespace
