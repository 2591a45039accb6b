// Unit tests of the tagged rotation ixRot3d.
//
// The rotation's fields are private, but its layout is the binary interface:
// a 16-bit code at offset 0 and six doubles at offset 8. The tests read the
// stored state through those bytes, so that "overwrites all six values" and
// "writes nothing" are checked bit for bit, and put foreign type codes into
// the first field (which a standard-layout object shares its address with)
// to reach the states that only a host's memory can produce. Stored values
// are compared exactly; tolerances are used only for acos results and the
// seeded random property.
#include <korvel/constants.h>
#include <korvel/mtx4d.h>
#include <korvel/rot3d.h>
#include <korvel/vec3d.h>

#include "case_name.h"
#include "golden_inputs.h"
#include "matrix/mtx4d_asserts.h"
#include "matrix/reference3d.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <sstream>
#include <string>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kPi = korvel::Pi();

using Six = std::array<double, 6>;

std::uint64_t Bits(double d) {
    std::uint64_t u = 0;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

// The stored state: the code at offset 0, the six values at offset 8.
struct Stored {
    std::int16_t type;
    Six values;
};

Stored Read(const ixRot3d& r) {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&r);
    Stored s{};
    std::memcpy(&s.type, bytes, sizeof s.type);
    std::memcpy(s.values.data(), bytes + 8, sizeof s.values);
    return s;
}

// Puts a code into the first field, which has the object's address.
void SetCode(ixRot3d& r, std::int16_t code) {
    *reinterpret_cast<std::int16_t*>(&r) = code;
}

std::string ShowSix(const Six& v) {
    std::ostringstream os;
    os.precision(17);
    os << "(" << v[0] << ", " << v[1] << ", " << v[2] << ", " << v[3] << ", " << v[4] << ", "
       << v[5] << ")";
    return os.str();
}

// The code and all six values, bit for bit.
::testing::AssertionResult StoredIs(const ixRot3d& r, std::int16_t type, const Six& want) {
    const Stored s = Read(r);
    bool same = s.type == type;
    for (std::size_t i = 0; i < 6; ++i) {
        same = same && Bits(s.values[i]) == Bits(want[i]);
    }
    if (same) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "stored type " << s.type << " values " << ShowSix(s.values) << ", want type " << type
           << " values " << ShowSix(want);
}

::testing::AssertionResult SameBits(const ixTuple3d& t, double x, double y, double z) {
    if (Bits(t.x) == Bits(x) && Bits(t.y) == Bits(y) && Bits(t.z) == Bits(z)) {
        return ::testing::AssertionSuccess();
    }
    std::ostringstream os;
    os.precision(17);
    os << "(" << t.x << ", " << t.y << ", " << t.z << "), want (" << x << ", " << y << ", " << z
       << ")";
    return ::testing::AssertionFailure() << os.str();
}

ixMtx4d NaNMatrix() {
    Elems e{};
    e.fill(kNaN);
    return Mat(e);
}

// A rotation holding six distinct non-zero values in form 2, so that a value
// that is not overwritten, or read from the wrong slot, shows.
ixRot3d Filled() {
    ixRot3d r;
    r.SetAlign(ixVec3d(11, 12, 13), ixVec3d(14, 15, 16));
    return r;
}

// ---------------------------------------------------------------------------
// Construction and the Set operations
// ---------------------------------------------------------------------------

TEST(Rot3d, DefaultConstructor_IsAxisZAngleZeroInForm3) {
    ixRot3d r;
    EXPECT_EQ(3, r.GetType());
    EXPECT_TRUE(StoredIs(r, 3, {0, 0, 1, 0, 0, 0}));

    double angle = kNaN;
    EXPECT_EQ(1, r.GetAngle(angle));
    EXPECT_EQ(0.0, angle);
    ixVec3d axis(9, 9, 9);
    EXPECT_EQ(1, r.GetAxis(axis));
    EXPECT_TRUE(SameBits(axis, 0, 0, 1));

    double a = 7, b = 8, c = 9;
    r.GetEuler(&a, &b, &c);
    EXPECT_EQ(7, a);
    EXPECT_EQ(8, b);
    EXPECT_EQ(9, c);
}

TEST(Rot3d, ValueConstructors_AreTheSetOperations) {
    EXPECT_TRUE(StoredIs(ixRot3d(0.1, -0.2, 0.3), 1, {0.1, -0.2, 0.3, 0, 0, 0}));
    // The axis is stored as given, not normalised.
    EXPECT_TRUE(StoredIs(ixRot3d(ixVec3d(0, -3, 4), 2.5), 3, {0, -3, 4, 2.5, 0, 0}));
}

struct StoreCase {
    const char* name;
    void (*apply)(ixRot3d&);
    std::int16_t type;
    Six values;
};

void PrintTo(const StoreCase& c, std::ostream* os) {
    *os << c.name;
}

// Every case starts from Filled(): six non-zero values in form 2.
const StoreCase kStoreCases[] = {
    {"SetEulerZeroesValues3To5",
     [](ixRot3d& r) { r.SetEuler(0.1, -0.2, 0.3); },
     1,
     {0.1, -0.2, 0.3, 0, 0, 0}},
    {"SetAlignStoresBothDirectionsUnnormalised",
     [](ixRot3d& r) { r.SetAlign(ixVec3d(2, 0, -0.0), ixVec3d(0, -3, 5)); },
     2,
     {2, 0, -0.0, 0, -3, 5}},
    {"SetAxisStoresAxisUnnormalisedAndZeroesValues4And5",
     [](ixRot3d& r) { r.SetAxis(ixVec3d(0, 0, 3), -0.7); },
     3,
     {0, 0, 3, -0.7, 0, 0}},
    {"SetIdentityInForm1",
     [](ixRot3d& r) {
         r.SetEuler(1, 2, 3);
         r.SetIdentity();
     },
     1,
     {0, 0, 0, 0, 0, 0}},
    {"SetIdentityInForm2IsThePairZThenX",
     [](ixRot3d& r) { r.SetIdentity(); },
     2,
     {0, 0, 1, 1, 0, 0}},
    {"SetIdentityInForm3",
     [](ixRot3d& r) {
         r.SetAxis(ixVec3d(1, 2, 3), 4);
         r.SetIdentity();
     },
     3,
     {0, 0, 1, 0, 0, 0}},
};

class Rot3dStore : public ::testing::TestWithParam<StoreCase> {};

TEST_P(Rot3dStore, SetOperations_SwitchFormAndOverwriteAllSixValues) {
    const StoreCase& c = GetParam();
    ixRot3d r = Filled();
    c.apply(r);
    EXPECT_TRUE(StoredIs(r, c.type, c.values));
    EXPECT_EQ(c.type, r.GetType());
}

INSTANTIATE_TEST_SUITE_P(Rot3d, Rot3dStore, ::testing::ValuesIn(kStoreCases), CaseName<StoreCase>);

TEST(Rot3d, SetIdentity_UnknownCodeChangesNothing) {
    for (std::int16_t code : {std::int16_t{0}, std::int16_t{4}, std::int16_t{-1}}) {
        SCOPED_TRACE(code);
        ixRot3d r = Filled();
        SetCode(r, code);
        r.SetIdentity();
        EXPECT_TRUE(StoredIs(r, code, {11, 12, 13, 14, 15, 16}));
    }
}

// ---------------------------------------------------------------------------
// The Get operations and the matrix answer only for their own form
// ---------------------------------------------------------------------------

struct FormCase {
    const char* name;
    void (*apply)(ixRot3d&); // applied to Filled()
    int form;                // the form whose Get operations answer, or 0
};

void PrintTo(const FormCase& c, std::ostream* os) {
    *os << c.name;
}

const FormCase kFormCases[] = {
    {"Euler", [](ixRot3d& r) { r.SetEuler(0.1, 0.2, 0.3); }, 1},
    {"Align", [](ixRot3d&) {}, 2},
    {"Axis", [](ixRot3d& r) { r.SetAxis(ixVec3d(1, -2, 2), 0.5); }, 3},
    // Foreign codes over six non-zero values: nothing may be read out.
    {"CodeZero", [](ixRot3d& r) { SetCode(r, 0); }, 0},
    {"CodeFour", [](ixRot3d& r) { SetCode(r, 4); }, 0},
    {"NegativeCode", [](ixRot3d& r) { SetCode(r, -3); }, 0},
    {"CodeOfForm3InHighByte", [](ixRot3d& r) { SetCode(r, 0x0300); }, 0},
};

class Rot3dGet : public ::testing::TestWithParam<FormCase> {};

TEST_P(Rot3dGet, GetOperations_WriteOnlyForTheirOwnForm) {
    const FormCase& c = GetParam();
    ixRot3d r = Filled();
    c.apply(r);
    const Stored s = Read(r);
    const Six& v = s.values;

    double a = kNaN, b = kNaN, e = kNaN;
    r.GetEuler(&a, &b, &e);
    if (c.form == 1) {
        EXPECT_TRUE(SameBits(ixVec3d(a, b, e), v[0], v[1], v[2]));
    } else {
        EXPECT_TRUE(std::isnan(a) && std::isnan(b) && std::isnan(e)) << "GetEuler wrote";
    }

    ixVec3d first(-1, -1, -1), second(-2, -2, -2);
    r.GetAlign(&first, &second);
    if (c.form == 2) {
        EXPECT_TRUE(SameBits(first, v[0], v[1], v[2]));
        EXPECT_TRUE(SameBits(second, v[3], v[4], v[5]));
    } else {
        EXPECT_TRUE(SameBits(first, -1, -1, -1)) << "GetAlign wrote";
        EXPECT_TRUE(SameBits(second, -2, -2, -2)) << "GetAlign wrote";
    }

    ixVec3d axis(-1, -1, -1);
    EXPECT_EQ(c.form == 3 ? 1 : 0, r.GetAxis(axis));
    ixVec3d axis2(-1, -1, -1);
    double angle2 = -1;
    r.GetAxis(&axis2, &angle2);
    double angle = -1;
    EXPECT_EQ(c.form == 3 ? 1 : 0, r.GetAngle(angle));
    if (c.form == 3) {
        EXPECT_TRUE(SameBits(axis, v[0], v[1], v[2]));
        EXPECT_TRUE(SameBits(axis2, v[0], v[1], v[2]));
        EXPECT_EQ(v[3], angle2);
        EXPECT_EQ(v[3], angle);
    } else {
        EXPECT_TRUE(SameBits(axis, -1, -1, -1)) << "GetAxis(ixVec3d&) wrote";
        EXPECT_TRUE(SameBits(axis2, -1, -1, -1)) << "GetAxis(ixVec3d*, double*) wrote";
        EXPECT_EQ(-1, angle2) << "GetAxis(ixVec3d*, double*) wrote";
        EXPECT_EQ(-1, angle) << "GetAngle wrote";
    }

    ixMtx4d m = NaNMatrix();
    r.GetMatrix(&m);
    if (c.form == 3) {
        EXPECT_TRUE(::SameBits(m, ixMtx4d(ixCoord3d(0, 0, 0), ixVec3d(v[0], v[1], v[2]), v[3])));
    } else {
        EXPECT_TRUE(::SameBits(m, NaNMatrix())) << "GetMatrix wrote";
    }

    EXPECT_TRUE(StoredIs(r, s.type, s.values)) << "a Get operation changed the rotation";
}

INSTANTIATE_TEST_SUITE_P(Rot3d, Rot3dGet, ::testing::ValuesIn(kFormCases), CaseName<FormCase>);

TEST(Rot3d, GetMatrix_TurnsCounterClockwiseAboutTheNormalisedAxisThroughTheOrigin) {
    ixMtx4d m = NaNMatrix();
    ixRot3d(ixVec3d(0, 0, 5), kPi / 2).GetMatrix(&m);
    EXPECT_TRUE(Near(RefVector(m, ixVec3d(1, 0, 0)), ixVec3d(0, 1, 0), 1e-15));
    EXPECT_EQ(1, m.IsHomogenous());
    EXPECT_TRUE(Near(m.translation(), ixVec3d(0, 0, 0), 0.0)) << "about the origin";

    // An axis whose components are all below 1e-6 gives the identity.
    ixRot3d(ixVec3d(5e-7, 0, -5e-7), 1.0).GetMatrix(&m);
    EXPECT_TRUE(MatIs(m, ixMtx4d()));
}

// ---------------------------------------------------------------------------
// Rotation between two directions
// ---------------------------------------------------------------------------

struct BetweenCase {
    const char* name;
    ixVec3d a;
    ixVec3d b;
    ixVec3d axis; // compared exactly (as numbers: -0 matches +0)
    double angle; // compared within tol
    double tol;   // 0: bit for bit
};

void PrintTo(const BetweenCase& c, std::ostream* os) {
    *os << c.name;
}

// t * t is exactly 1e-8, so (1, 0, 0) x (1, t, 0) = (0, 0, t) sits on the
// parallel threshold; one ulp less falls below it.
constexpr double kOnThreshold = 1e-4;
const double kBelowThreshold = std::nextafter(1e-4, 0.0);

const BetweenCase kBetweenCases[] = {
    {"QuarterTurnXOntoY", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, kPi / 2, 0},
    {"AxisIsTheRawCrossProduct", {2, 0, 0}, {0, 2, 0}, {0, 0, 4}, kPi / 2, 0},
    {"GeneralAngle", {1, 0, 0}, {1, 1, 0}, {0, 0, 1}, kPi / 4, 2e-16},
    {"ObtuseAngle", {0, 2, 0}, {0, -1, 1}, {2, 0, 0}, 3 * kPi / 4, 5e-16},
    {"OppositeIsHalfTurnAboutX", {1, 0, 0}, {-2, 0, 0}, {1, 0, 0}, kPi, 0},
    {"OppositeAlongZStillUsesX", {0, 0, 5}, {0, 0, -1}, {1, 0, 0}, kPi, 0},
    {"SameDirectionIsZeroAboutX", {1, 0, 0}, {3, 0, 0}, {1, 0, 0}, 0, 0},
    {"CrossSquaredOnThresholdIsNotParallel",
     {1, 0, 0},
     {1, kOnThreshold, 0},
     {0, 0, kOnThreshold},
     kOnThreshold,
     1e-11},
    {"CrossSquaredBelowThresholdIsParallel", {1, 0, 0}, {1, kBelowThreshold, 0}, {1, 0, 0}, 0, 0},
    {"NearlyOppositeBelowThresholdIsHalfTurn",
     {1, 0, 0},
     {-1, kBelowThreshold, 0},
     {1, 0, 0},
     kPi,
     0},
    // A zero direction has a . b = 0, which is not > 0.
    {"ZeroDirectionIsHalfTurn", {0, 0, 0}, {1, 0, 0}, {1, 0, 0}, kPi, 0},
    {"PerpendicularTinyDirectionsAreParallel", {1e-5, 0, 0}, {0, 1e-5, 0}, {1, 0, 0}, kPi, 0},
};

class Rot3dBetween : public ::testing::TestWithParam<BetweenCase> {};

TEST_P(Rot3dBetween, TwoDirectionConstructor_RawCrossAxisAndAngleBetween) {
    const BetweenCase& c = GetParam();
    ASSERT_EQ(1e-8, kOnThreshold * kOnThreshold) << "premise of the threshold cases";
    ixRot3d r(c.a, c.b);
    const Stored s = Read(r);
    EXPECT_EQ(3, s.type);
    EXPECT_EQ(c.axis.x, s.values[0]);
    EXPECT_EQ(c.axis.y, s.values[1]);
    EXPECT_EQ(c.axis.z, s.values[2]);
    if (c.tol == 0) {
        EXPECT_EQ(Bits(c.angle), Bits(s.values[3])) << s.values[3];
    } else {
        EXPECT_NEAR(c.angle, s.values[3], c.tol);
    }
    EXPECT_EQ(std::uint64_t{0}, Bits(s.values[4]));
    EXPECT_EQ(std::uint64_t{0}, Bits(s.values[5]));
}

INSTANTIATE_TEST_SUITE_P(Rot3d, Rot3dBetween, ::testing::ValuesIn(kBetweenCases),
                         CaseName<BetweenCase>);

TEST(Rot3d, TwoDirectionConstructor_MatrixMapsXOntoY) {
    ixMtx4d m = NaNMatrix();
    ixRot3d(ixVec3d(1, 0, 0), ixVec3d(0, 1, 0)).GetMatrix(&m);
    EXPECT_TRUE(Near(RefVector(m, ixVec3d(1, 0, 0)), ixVec3d(0, 1, 0), 1e-15));
}

TEST(Rot3dProperty, TwoDirectionConstructor_TurnsFirstDirectionOntoSecond) {
    const unsigned kSeed = 20240611;
    SCOPED_TRACE("seed " + std::to_string(kSeed));
    std::mt19937 gen(kSeed);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_real_distribution<double> length(0.5, 5.0);
    auto direction = [&]() {
        ixVec3d v;
        do {
            v = ixVec3d(unit(gen), unit(gen), unit(gen));
        } while (v.Length() < 0.1);
        return v * (length(gen) / v.Length());
    };
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE("round " + std::to_string(i));
        const ixVec3d a = direction();
        const ixVec3d b = direction();
        ixRot3d r(a, b);
        const Stored s = Read(r);
        // The axis is the raw cross product: each component two rounded
        // products below 25 and their rounded difference, within 2^-47 of
        // the long double one (its bits are pinned below).
        using L = long double;
        const L kx = L(a.y) * b.z - L(a.z) * b.y, ky = L(a.z) * b.x - L(a.x) * b.z,
                kz = L(a.x) * b.y - L(a.y) * b.x;
        EXPECT_NEAR(static_cast<double>(kx), s.values[0], 0x1p-45);
        EXPECT_NEAR(static_cast<double>(ky), s.values[1], 0x1p-45);
        EXPECT_NEAR(static_cast<double>(kz), s.values[2], 0x1p-45);
        // The angle against atan2(|a x b|, a . b) in long double, which
        // does not go through a cosine.
        const L dot = L(a.x) * b.x + L(a.y) * b.y + L(a.z) * b.z;
        const L angle = std::atan2(std::sqrt(kx * kx + ky * ky + kz * kz), dot);
        EXPECT_NEAR(static_cast<double>(angle), s.values[3], 1e-12);

        ixMtx4d m;
        r.GetMatrix(&m);
        const double la = a.Length(), lb = b.Length();
        const ixVec3d ua(a.x / la, a.y / la, a.z / la);
        const ixVec3d ub(b.x / lb, b.y / lb, b.z / lb);
        EXPECT_TRUE(Near(RefVector(m, ua), ub, 1e-12));
        EXPECT_EQ(0, m.IsMirrored());
    }
}

// Seeded pairs of directions: the stored axes hash to golden bits, recorded
// when each component was checked to be the difference of the two rounded
// products a.y b.z - a.z b.y (and its cyclic turns), and to lie within 2^-46
// of the cross product in long double: two roundings of products below 25
// and one of a difference below 50 stay within 2^-47.
TEST(Rot3dProperty, TwoDirectionConstructor_SeededAxesMatchGoldenBits) {
    std::mt19937 gen(20240612u);
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (int i = 0; i < 200; ++i) {
        double r[6];
        for (double& x : r) {
            x = golden::Draw(gen, -5.0, 5.0);
        }
        const ixVec3d a(r[0], r[1], r[2]);
        const ixVec3d b(r[3], r[4], r[5]);
        ixRot3d rot(a, b);
        const Stored s = Read(rot);
        ASSERT_EQ(3, s.type);
        using L = long double;
        const L k[3] = {L(r[1]) * r[5] - L(r[2]) * r[4], L(r[2]) * r[3] - L(r[0]) * r[5],
                        L(r[0]) * r[4] - L(r[1]) * r[3]};
        for (int c = 0; c < 3; ++c) {
            ASSERT_NEAR(static_cast<double>(k[c]), s.values[c], 0x1p-46)
                << "round " << i << ", component " << c;
            hash = golden::Fnv1a(s.values[c], hash);
        }
    }
    EXPECT_EQ(0x4cdafc6af2101895ull, hash);
}

// ---------------------------------------------------------------------------
// Copy and assignment
// ---------------------------------------------------------------------------

TEST(Rot3d, CopyConstructor_CopiesTheCodeAndAllSixValuesWhateverTheCode) {
    for (std::int16_t code : {std::int16_t{1}, std::int16_t{3}, std::int16_t{9}}) {
        SCOPED_TRACE(code);
        ixRot3d r = Filled();
        SetCode(r, code); // values 3..5 are stale for forms 1 and 3
        const ixRot3d copy(r);
        EXPECT_TRUE(StoredIs(copy, code, {11, 12, 13, 14, 15, 16}));
    }
}

struct AssignCase {
    const char* name;
    void (*source)(ixRot3d&); // applied to Filled()
    void (*target)(ixRot3d&); // applied to a default rotation
    std::int16_t type;
    Six values;
};

void PrintTo(const AssignCase& c, std::ostream* os) {
    *os << c.name;
}

const AssignCase kAssignCases[] = {
    {"Euler",
     [](ixRot3d& r) { r.SetEuler(1, 2, 3); },
     [](ixRot3d& r) { r.SetAlign(ixVec3d(4, 5, 6), ixVec3d(7, 8, 9)); },
     1,
     {1, 2, 3, 0, 0, 0}},
    {"Align",
     [](ixRot3d&) {},
     [](ixRot3d& r) { r.SetAxis(ixVec3d(4, 5, 6), 7); },
     2,
     {11, 12, 13, 14, 15, 16}},
    {"Axis",
     [](ixRot3d& r) { r.SetAxis(ixVec3d(0, 0, 3), -0.5); },
     [](ixRot3d& r) { r.SetEuler(4, 5, 6); },
     3,
     {0, 0, 3, -0.5, 0, 0}},
    // Through GetEuler and SetEuler: stale values 3..5 of the source are not
    // carried over, where a plain copy would carry them.
    {"EulerCodeOverStaleValuesZeroesThem",
     [](ixRot3d& r) { SetCode(r, 1); },
     [](ixRot3d& r) { r.SetAlign(ixVec3d(4, 5, 6), ixVec3d(7, 8, 9)); },
     1,
     {11, 12, 13, 0, 0, 0}},
    {"AxisCodeOverStaleValuesZeroesValues4And5",
     [](ixRot3d& r) { SetCode(r, 3); },
     [](ixRot3d& r) { r.SetEuler(4, 5, 6); },
     3,
     {11, 12, 13, 14, 0, 0}},
    // Any other code: only the code is copied.
    {"UnknownCodeCopiesOnlyTheCode",
     [](ixRot3d& r) { SetCode(r, 7); },
     [](ixRot3d& r) { r.SetEuler(4, 5, 6); },
     7,
     {4, 5, 6, 0, 0, 0}},
    {"ZeroCodeCopiesOnlyTheCode",
     [](ixRot3d& r) { SetCode(r, 0); },
     [](ixRot3d& r) { r.SetAxis(ixVec3d(1, 2, 3), 4); },
     0,
     {1, 2, 3, 4, 0, 0}},
    {"NegativeCodeCopiesOnlyTheCode",
     [](ixRot3d& r) { SetCode(r, -2); },
     [](ixRot3d& r) { r.SetAlign(ixVec3d(4, 5, 6), ixVec3d(7, 8, 9)); },
     -2,
     {4, 5, 6, 7, 8, 9}},
};

class Rot3dAssign : public ::testing::TestWithParam<AssignCase> {};

TEST_P(Rot3dAssign, Assignment_CopiesTheCodeThenTheFormThroughGetAndSet) {
    const AssignCase& c = GetParam();
    ixRot3d source = Filled();
    c.source(source);
    const Stored before = Read(source);
    ixRot3d target;
    c.target(target);

    ixRot3d& result = (target = source);
    EXPECT_EQ(&target, &result);
    EXPECT_TRUE(StoredIs(target, c.type, c.values));
    EXPECT_TRUE(StoredIs(source, before.type, before.values)) << "the source changed";
}

INSTANTIATE_TEST_SUITE_P(Rot3d, Rot3dAssign, ::testing::ValuesIn(kAssignCases),
                         CaseName<AssignCase>);

TEST(Rot3d, Assignment_ToItselfKeepsTheRotation) {
    ixRot3d r(ixVec3d(1, -2, 3), 0.25);
    ixRot3d& same = r;
    r = same;
    EXPECT_TRUE(StoredIs(r, 3, {1, -2, 3, 0.25, 0, 0}));
}

} // namespace
