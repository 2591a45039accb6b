// Unit tests of the parametric transform ixMtxPar4d.
//
// The transform's fields are private, but its layout is the binary
// interface (pivot, translation, three scales, rotation, mirror normal,
// 32-bit flags), so the tests read the stored state through those bytes:
// the mirror normal is read by no operation and can be seen no other way.
// Assembled matrices are compared exactly where the arithmetic is exact
// (identity rotations, dyadic parameters); the closed form of the assembly,
// the alignment and the decomposition round trip are checked with
// tolerances on seeded random inputs, against reference arithmetic written
// here rather than the library's tuple operators. The order of the assembly
// steps, which the closed form cannot see, is pinned by golden bits.
#include <korvel/constants.h>
#include <korvel/mtx4d.h>
#include <korvel/mtxpar4d.h>
#include <korvel/rot3d.h>
#include <korvel/vec3d.h>

#include "case_name.h"
#include "matrix/half_turn_ties.h"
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

// ------------------------------------------------------- the stored state

struct Fields {
    ixVec3d pivot;
    ixVec3d translation;
    double sx, sy, sz;
    std::int16_t rotType;
    Six rot;
    ixVec3d mirror;
    std::uint32_t flags;
};

ixVec3d ReadVec(const unsigned char* p) {
    double d[3];
    std::memcpy(d, p, sizeof d);
    return ixVec3d(d[0], d[1], d[2]);
}

Fields Read(const ixMtxPar4d& m) {
    const unsigned char* b = reinterpret_cast<const unsigned char*>(&m);
    Fields f{};
    f.pivot = ReadVec(b);
    f.translation = ReadVec(b + 24);
    std::memcpy(&f.sx, b + 48, sizeof f.sx);
    std::memcpy(&f.sy, b + 56, sizeof f.sy);
    std::memcpy(&f.sz, b + 64, sizeof f.sz);
    std::memcpy(&f.rotType, b + 72, sizeof f.rotType);
    std::memcpy(f.rot.data(), b + 80, sizeof f.rot);
    f.mirror = ReadVec(b + 128);
    std::memcpy(&f.flags, b + 152, sizeof f.flags);
    return f;
}

// Rotation state, read the same way from an ixRot3d.
std::int16_t RotType(const ixRot3d& r) {
    std::int16_t t = 0;
    std::memcpy(&t, &r, sizeof t);
    return t;
}

Six RotValues(const ixRot3d& r) {
    Six v{};
    std::memcpy(v.data(), reinterpret_cast<const unsigned char*>(&r) + 8, sizeof v);
    return v;
}

// A code in the rotation's first field, which has the rotation's address.
void SetCode(ixRot3d& r, std::int16_t code) {
    *reinterpret_cast<std::int16_t*>(&r) = code;
}

// The same for the rotation stored in a transform, at offset 72.
void SetRotationCode(ixMtxPar4d& t, std::int16_t code) {
    std::memcpy(reinterpret_cast<unsigned char*>(&t) + 72, &code, sizeof code);
}

bool SameBits(const ixTuple3d& a, const ixTuple3d& b) {
    return Bits(a.x) == Bits(b.x) && Bits(a.y) == Bits(b.y) && Bits(a.z) == Bits(b.z);
}

bool SameBits(const Six& a, const Six& b) {
    for (std::size_t i = 0; i < 6; ++i) {
        if (Bits(a[i]) != Bits(b[i])) {
            return false;
        }
    }
    return true;
}

std::string Show(const ixTuple3d& t) {
    std::ostringstream os;
    os.precision(17);
    os << "(" << t.x << ", " << t.y << ", " << t.z << ")";
    return os.str();
}

std::string Show(const Six& v) {
    std::ostringstream os;
    os.precision(17);
    os << "(" << v[0] << ", " << v[1] << ", " << v[2] << ", " << v[3] << ", " << v[4] << ", "
       << v[5] << ")";
    return os.str();
}

// Every field bit for bit, padding aside.
::testing::AssertionResult FieldsAre(const Fields& got, const Fields& want) {
    std::ostringstream os;
    if (!SameBits(got.pivot, want.pivot)) {
        os << " pivot " << Show(got.pivot) << " want " << Show(want.pivot);
    }
    if (!SameBits(got.translation, want.translation)) {
        os << " translation " << Show(got.translation) << " want " << Show(want.translation);
    }
    if (Bits(got.sx) != Bits(want.sx) || Bits(got.sy) != Bits(want.sy) ||
        Bits(got.sz) != Bits(want.sz)) {
        os << " scales " << got.sx << " " << got.sy << " " << got.sz << " want " << want.sx << " "
           << want.sy << " " << want.sz;
    }
    if (got.rotType != want.rotType || !SameBits(got.rot, want.rot)) {
        os << " rotation " << got.rotType << " " << Show(got.rot) << " want " << want.rotType << " "
           << Show(want.rot);
    }
    if (!SameBits(got.mirror, want.mirror)) {
        os << " mirror normal " << Show(got.mirror) << " want " << Show(want.mirror);
    }
    if (got.flags != want.flags) {
        os << std::hex << " flags 0x" << got.flags << " want 0x" << want.flags;
    }
    if (os.str().empty()) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << os.str();
}

// The state of a default transform.
Fields DefaultFields() {
    Fields f{};
    f.sx = f.sy = f.sz = 1.0;
    f.rotType = 3;
    f.rot = {0, 0, 1, 0, 0, 0};
    return f;
}

// ----------------------------------------------------- reference arithmetic

ixMtx4d NaNMatrix() {
    Elems e{};
    e.fill(kNaN);
    return Mat(e);
}

ixMtx4d Assembled(ixMtxPar4d& t) {
    ixMtx4d m = NaNMatrix();
    t.GetMatrix(&m);
    return m;
}

// ---------------------------------------------------------------------------
// Construction
// ---------------------------------------------------------------------------

TEST(MtxPar4d, DefaultConstructor_NeutralParametersNoFlagsAndIdentityMatrix) {
    ixMtxPar4d t;
    EXPECT_TRUE(FieldsAre(Read(t), DefaultFields()));
    EXPECT_TRUE(::SameBits(Assembled(t), ixMtx4d()));
}

struct FlagCtorCase {
    const char* name;
    unsigned long given;
    std::uint32_t stored;
};

void PrintTo(const FlagCtorCase& c, std::ostream* os) {
    *os << c.name;
}

const FlagCtorCase kFlagCtorCases[] = {
    {"RigidSetKept", 0x17, 0x17},
    {"ScaleAlone", 0x10, 0x10},
    {"NoScaleClearsScale", 0x30, 0x20},
    {"NoScaleWithoutScale", 0x20, 0x20},
    {"MirrorBitCannotBeSet", 0x10001, 0x1},
    {"AllLowBitsLoseScale", 0xFFFF, 0xFFEF},
    {"AllBitsKeepOnlyTheLow16", 0xFFFFFFFF, 0xFFEF},
    {"HighBitsOnlyGiveNone", 0xABCD0000, 0x0},
};

class MtxPar4dFlagCtor : public ::testing::TestWithParam<FlagCtorCase> {};

TEST_P(MtxPar4dFlagCtor, FlagConstructor_KeepsLow16BitsAndNoScaleWins) {
    const FlagCtorCase& c = GetParam();
    ixMtxPar4d t(c.given);
    Fields want = DefaultFields();
    want.flags = c.stored;
    EXPECT_TRUE(FieldsAre(Read(t), want));
    EXPECT_EQ(static_cast<unsigned long>(c.stored), t.GetFlags());
}

INSTANTIATE_TEST_SUITE_P(MtxPar4d, MtxPar4dFlagCtor, ::testing::ValuesIn(kFlagCtorCases),
                         CaseName<FlagCtorCase>);

TEST(MtxPar4d, TranslationRotationScaleConstructor_StoresPartsAndSetsFlags0x16) {
    ixVec3d t(1, -2, 0.5);
    ixRot3d r(ixVec3d(0, 3, 4), 0.75);
    ixMtxPar4d p(t, r, 2.5);
    Fields want = DefaultFields();
    want.translation = t;
    want.sx = want.sy = want.sz = 2.5;
    want.rot = {0, 3, 4, 0.75, 0, 0};
    want.flags = 0x16;
    EXPECT_TRUE(FieldsAre(Read(p), want));

    // Scale, then rotate, then translate.
    const ixMtx4d m = Assembled(p);
    const ixCoord3d x(1, 2, 3);
    EXPECT_TRUE(
        Near(RefPoint(m, x), Add(Rodrigues(ixVec3d(0, 3, 4), 0.75, Scale(x, 2.5)), t), 1e-14));

    // The rotation is taken by assignment: a foreign code alone is copied.
    ixRot3d foreign(ixVec3d(9, 9, 9), 9);
    SetCode(foreign, 5);
    ixMtxPar4d q(t, foreign, 1);
    EXPECT_EQ(5, Read(q).rotType);
    EXPECT_TRUE(SameBits(Read(q).rot, {0, 0, 1, 0, 0, 0}));
}

TEST(MtxPar4d, CopyConstructor_CopiesEveryFieldBitForBit) {
    ixMtxPar4d a(0x1234);
    ixVec3d c(1, 2, 3), t(-4, 5, -6), n(0.5, -0.25, 0);
    a.SetPivot(c);
    a.SetTranslation(t);
    a.SetScale(2, 3, 4);
    a.SetMirrorPlaneNormal(n);
    a.SetFlags(0xFFFFFFFF);
    ixRot3d r;
    r.SetAlign(ixVec3d(11, 12, 13), ixVec3d(14, 15, 16));
    a.SetRotation(r);
    // Code 1 over six values: the copy carries all six.
    SetRotationCode(a, 1);

    const ixMtxPar4d b(a);
    const Fields fa = Read(a);
    EXPECT_TRUE(FieldsAre(Read(b), fa));
    EXPECT_TRUE(SameBits(fa.rot, {11, 12, 13, 14, 15, 16}));
}

// ---------------------------------------------------------------------------
// Parameters and flags
// ---------------------------------------------------------------------------

TEST(MtxPar4d, SetFlags_ReplacesAll32BitsUnmasked) {
    ixMtxPar4d t(0x17);
    for (unsigned long f : {0xFFFFFFFFul, 0x10030ul, 0x80000000ul, 0x0ul}) {
        t.SetFlags(f);
        EXPECT_EQ(f, t.GetFlags());
        EXPECT_EQ(static_cast<std::uint32_t>(f), Read(t).flags);
    }
    if (sizeof(unsigned long) > 4) {
        // The field holds 32 bits; a wider argument loses the rest.
        t.SetFlags(static_cast<unsigned long>(0x100000017ull));
        EXPECT_EQ(0x17ul, t.GetFlags());
    }
}

TEST(MtxPar4d, Setters_StoreExactlyAndNeverChangeTheFlags) {
    ixMtxPar4d t;
    t.SetFlags(0xA5A5A5A5);
    ixVec3d c(1.5, -0.0, 2), tr(-3, 4.25, 0), n(0, 0, -7);
    t.SetPivot(c);
    t.SetTranslation(tr);
    t.SetMirrorPlaneNormal(n);
    t.SetScale(3);
    ixRot3d r(0.1, 0.2, 0.3);
    t.SetRotation(r);

    Fields want = DefaultFields();
    want.pivot = c;
    want.translation = tr;
    want.mirror = n;
    want.sx = want.sy = want.sz = 3;
    want.rotType = 1;
    want.rot = {0.1, 0.2, 0.3, 0, 0, 0};
    want.flags = 0xA5A5A5A5;
    EXPECT_TRUE(FieldsAre(Read(t), want));

    t.SetScale(2, -3, 4);
    want.sx = 2;
    want.sy = -3;
    want.sz = 4;
    EXPECT_TRUE(FieldsAre(Read(t), want));

    ixVec3d gc(9, 9, 9), gt(9, 9, 9);
    double sx = 0, sy = 0, sz = 0;
    t.GetPivot(gc);
    t.GetTranslation(gt);
    t.GetScale(sx, sy, sz);
    EXPECT_TRUE(SameBits(gc, c));
    EXPECT_TRUE(SameBits(gt, tr));
    EXPECT_EQ(2, sx);
    EXPECT_EQ(-3, sy);
    EXPECT_EQ(4, sz);
    ixRot3d out;
    t.GetRotation(out);
    EXPECT_EQ(1, RotType(out));
    EXPECT_TRUE(SameBits(RotValues(out), {0.1, 0.2, 0.3, 0, 0, 0}));
    EXPECT_EQ(0xA5A5A5A5ul, t.GetFlags());
}

TEST(MtxPar4d, RotationAccessors_GoThroughTheRotationAssignment) {
    ixMtxPar4d t;
    // In: a foreign code alone is copied; the stored values stay.
    ixRot3d foreign(1, 2, 3);
    SetCode(foreign, 8);
    t.SetRotation(foreign);
    EXPECT_EQ(8, Read(t).rotType);
    EXPECT_TRUE(SameBits(Read(t).rot, {0, 0, 1, 0, 0, 0}));

    // In: form 1 over stale values 3..5 arrives with them zeroed.
    ixRot3d stale;
    stale.SetAlign(ixVec3d(11, 12, 13), ixVec3d(14, 15, 16));
    SetCode(stale, 1);
    t.SetRotation(stale);
    EXPECT_EQ(1, Read(t).rotType);
    EXPECT_TRUE(SameBits(Read(t).rot, {11, 12, 13, 0, 0, 0}));

    // Out: likewise into the caller's rotation.
    SetRotationCode(t, -4);
    ixRot3d out(ixVec3d(5, 6, 7), 8);
    t.GetRotation(out);
    EXPECT_EQ(-4, RotType(out));
    EXPECT_TRUE(SameBits(RotValues(out), {5, 6, 7, 8, 0, 0}));
}

TEST(MtxPar4d, Assignment_CopiesFieldsAndAssignsTheRotation) {
    ixMtxPar4d src;
    ixVec3d c(1, 2, 3), tr(4, 5, 6), n(7, 8, 9);
    src.SetPivot(c);
    src.SetTranslation(tr);
    src.SetMirrorPlaneNormal(n);
    src.SetScale(2, 3, 4);
    src.SetFlags(0x10017);
    ixRot3d r(ixVec3d(1, 0, 0), 0.5);
    src.SetRotation(r);

    ixMtxPar4d dst(0x30);
    ixMtxPar4d& result = (dst = src);
    EXPECT_EQ(&dst, &result);
    EXPECT_TRUE(FieldsAre(Read(dst), Read(src)));

    // A foreign rotation code in the source: only the code travels.
    SetRotationCode(src, 6);
    ixMtxPar4d other;
    other = src;
    Fields want = Read(src);
    want.rot = {0, 0, 1, 0, 0, 0};
    EXPECT_TRUE(FieldsAre(Read(other), want));
}

struct IdentityCase {
    const char* name;
    void (*setup)(ixMtxPar4d&); // puts a rotation in
    std::int16_t type;
    Six values;
};

void PrintTo(const IdentityCase& c, std::ostream* os) {
    *os << c.name;
}

const IdentityCase kIdentityCases[] = {
    {"Euler",
     [](ixMtxPar4d& t) {
         ixRot3d r(1, 2, 3);
         t.SetRotation(r);
     },
     1,
     {0, 0, 0, 0, 0, 0}},
    {"Align",
     [](ixMtxPar4d& t) {
         ixRot3d r;
         r.SetAlign(ixVec3d(1, 2, 3), ixVec3d(4, 5, 6));
         t.SetRotation(r);
     },
     2,
     {0, 0, 1, 1, 0, 0}},
    {"Axis",
     [](ixMtxPar4d& t) {
         ixRot3d r(ixVec3d(1, 2, 3), 4);
         t.SetRotation(r);
     },
     3,
     {0, 0, 1, 0, 0, 0}},
    {"ForeignCodeKeepsTheRotation",
     [](ixMtxPar4d& t) {
         ixRot3d r(ixVec3d(1, 2, 3), 4);
         t.SetRotation(r);
         SetRotationCode(t, 9);
     },
     9,
     {1, 2, 3, 4, 0, 0}},
};

class MtxPar4dIdentity : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(MtxPar4dIdentity, SetIdentity_ResetsParametersRotationInItsFormAndKeepsFlags) {
    const IdentityCase& c = GetParam();
    ixMtxPar4d t;
    ixVec3d v(1, 2, 3);
    t.SetPivot(v);
    t.SetTranslation(v);
    t.SetMirrorPlaneNormal(v);
    t.SetScale(2, 3, 4);
    t.SetFlags(0x10037);
    c.setup(t);

    t.SetIdentity();
    Fields want = DefaultFields();
    want.rotType = c.type;
    want.rot = c.values;
    want.flags = 0x10037;
    EXPECT_TRUE(FieldsAre(Read(t), want));
}

INSTANTIATE_TEST_SUITE_P(MtxPar4d, MtxPar4dIdentity, ::testing::ValuesIn(kIdentityCases),
                         CaseName<IdentityCase>);

// ---------------------------------------------------------------------------
// Assembly
// ---------------------------------------------------------------------------

struct AssembleCase {
    const char* name;
    unsigned long flags;
    void (*rotation)(ixRot3d&); // applied to the default rotation
    Elems want;                 // exact
};

void PrintTo(const AssembleCase& c, std::ostream* os) {
    *os << c.name;
}

void Keep(ixRot3d&) {}

// Every case has pivot (1, -2, 3), translation (5, 6, 7), scales (2, 3, 4)
// and mirror normal (0, 1, 0); only the flags select what takes part. With
// the identity rotation and these dyadic values the result is exact.
const AssembleCase kAssembleCases[] = {
    {"NoFlagsIsIdentity", 0x0, Keep, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    {"ScaleUsesScaleXOnly", 0x10, Keep, {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1}},
    {"PivotAloneCancels", 0x1, Keep, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    // -c is not scaled and +c is added after: c - c*I = 0, so p goes to 2p.
    {"PivotWithScaleCancels", 0x11, Keep, {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1}},
    {"TranslationIsNotScaled", 0x12, Keep, {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 5, 6, 7, 1}},
    {"PivotPlusTranslation", 0x13, Keep, {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 5, 6, 7, 1}},
    {"MirrorAloneNegatesX", 0x10000, Keep, {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    // The mirror comes last and leaves row 3 alone: x is negated before
    // the translation is added.
    {"MirrorNegatesRow0Only", 0x10012, Keep, {-2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 5, 6, 7, 1}},
    // 0x20 is not read here, so it does not suppress 0x10.
    {"NoScaleBitIsNotRead", 0x30, Keep, {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1}},
    {"OtherBitsHaveNoEffect", 0xFFFEFFC8, Keep, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
    // A rotation in another form contributes nothing, with its flag set.
    {"EulerRotationIsIgnored",
     0x6,
     [](ixRot3d& r) { r.SetEuler(1, 2, 3); },
     {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1}},
    {"AlignRotationIsIgnored",
     0x14,
     [](ixRot3d& r) { r.SetAlign(ixVec3d(1, 0, 0), ixVec3d(0, 1, 0)); },
     {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1}},
    // An axis rotation without its flag takes no part.
    {"AxisRotationWithoutFlagIsIgnored",
     0x2,
     [](ixRot3d& r) { r.SetAxis(ixVec3d(0, 0, 1), 1.0); },
     {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1}},
};

class MtxPar4dAssemble : public ::testing::TestWithParam<AssembleCase> {};

TEST_P(MtxPar4dAssemble, GetMatrix_ExactForIdentityRotation) {
    const AssembleCase& c = GetParam();
    ixMtxPar4d t;
    ixVec3d pivot(1, -2, 3), tr(5, 6, 7), n(0, 1, 0);
    t.SetPivot(pivot);
    t.SetTranslation(tr);
    t.SetScale(2, 3, 4);
    t.SetMirrorPlaneNormal(n);
    ixRot3d r;
    c.rotation(r);
    t.SetRotation(r);
    t.SetFlags(c.flags);
    EXPECT_TRUE(MatIs(Assembled(t), c.want));
}

INSTANTIATE_TEST_SUITE_P(MtxPar4d, MtxPar4dAssemble, ::testing::ValuesIn(kAssembleCases),
                         CaseName<AssembleCase>);

TEST(MtxPar4d, GetMatrix_RotatesAboutThePivot) {
    ixMtxPar4d t(0x5);
    ixVec3d pivot(1, 0, 0);
    t.SetPivot(pivot);
    ixRot3d r(ixVec3d(0, 0, 1), kPi / 2);
    t.SetRotation(r);
    const ixMtx4d m = Assembled(t);
    EXPECT_TRUE(Near(RefPoint(m, ixCoord3d(1, 0, 0)), ixCoord3d(1, 0, 0), 1e-15));
    EXPECT_TRUE(Near(RefPoint(m, ixCoord3d(2, 0, 0)), ixCoord3d(1, 1, 0), 1e-15));
}

TEST(MtxPar4d, GetMatrix_RotatesBeforeTranslating) {
    ixMtxPar4d t(0x6);
    ixVec3d tr(5, 0, 0);
    t.SetTranslation(tr);
    ixRot3d r(ixVec3d(0, 0, 1), kPi / 2);
    t.SetRotation(r);
    EXPECT_TRUE(Near(RefPoint(Assembled(t), ixCoord3d(1, 0, 0)), ixCoord3d(5, 1, 0), 1e-15));
}

TEST(MtxPar4dProperty, GetMatrix_MatchesTheClosedFormForEveryFlagCombination) {
    const unsigned kSeed = 4404;
    SCOPED_TRACE("seed " + std::to_string(kSeed));
    std::mt19937 gen(kSeed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::uniform_int_distribution<std::uint32_t> bits;
    auto vec = [&](double s) { return ixVec3d(s * u(gen), s * u(gen), s * u(gen)); };
    const std::uint32_t kRead[5] = {0x1, 0x2, 0x4, 0x10, 0x10000};
    for (unsigned combo = 0; combo < 32; ++combo) {
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE("flags combination " + std::to_string(combo) + " round " +
                         std::to_string(i));
            // Random bits that GetMatrix does not read, plus the chosen ones.
            std::uint32_t flags = bits(gen) & ~0x10017u;
            for (unsigned b = 0; b < 5; ++b) {
                if ((combo >> b) & 1u) {
                    flags |= kRead[b];
                }
            }
            ixVec3d c = vec(5), t = vec(5), axis = vec(1);
            const double angle = 3 * u(gen);
            const double s = 2 + u(gen);
            ixMtxPar4d par;
            par.SetPivot(c);
            par.SetTranslation(t);
            par.SetScale(s, 7, -7);
            ixRot3d r(axis, angle);
            par.SetRotation(r);
            par.SetFlags(flags);
            const ixMtx4d m = Assembled(par);

            const double sc = (flags & 0x10) ? s : 1.0;
            const ixVec3d cc = (flags & 0x1) ? c : ixVec3d(0, 0, 0);
            const ixVec3d tc = (flags & 0x2) ? t : ixVec3d(0, 0, 0);
            auto rot = [&](const ixTuple3d& v) {
                return (flags & 0x4) ? Rodrigues(axis, angle, v) : ixVec3d(v);
            };
            for (int k = 0; k < 3; ++k) {
                const ixCoord3d p(vec(10));
                const ixVec3d pm((flags & 0x10000) ? -p.x : p.x, p.y, p.z);
                const ixVec3d want = Add(Add(Scale(rot(pm), sc), Sub(cc, rot(cc))), tc);
                EXPECT_TRUE(Near(RefPoint(m, p), want, 1e-12));
            }
            EXPECT_EQ(0.0, m[0][3]);
            EXPECT_EQ(0.0, m[1][3]);
            EXPECT_EQ(0.0, m[2][3]);
            EXPECT_EQ(1.0, m[3][3]);
        }
    }
}

// The closed form above holds only to rounding; the order of the steps fixes
// the bits. Scaling the still-identity block gives exactly s times the
// identity, so the product with R rounds each element once as s*R(i, j);
// rescaling R after the product would divide s by R's own scaling(), which
// is not exactly 1 for many rotations and then moves the last bits. The
// assembled matrices hash to golden bits, recorded when they were checked
// against the stated steps done with the matrix's own operations (pivot
// translation, scale, rotation, the move back and the translation, then the
// mirror); the rotations come from sine and cosine, so the golden bits hold
// only with the deterministic transcendental functions.
TEST(MtxPar4dProperty, GetMatrix_StepsInTheirStatedOrderMatchGoldenBits) {
    std::mt19937 gen(52017);
    // 53 random bits of two draws of std::mt19937, whose sequence the
    // standard fixes, in [-1, 1), each draw in a statement of its own.
    const auto u = [&gen] {
        const std::uint32_t a = gen() >> 5, b = gen() >> 6;
        return -1.0 + 2.0 * ((a * 67108864.0 + b) * 0x1p-53);
    };
    const auto vec = [&](double s) {
        const double x = s * u(), y = s * u(), z = s * u();
        return ixVec3d(x, y, z);
    };
    std::uint64_t hash = 0xcbf29ce484222325ull;
    const std::uint32_t kFlagSets[] = {0x14, 0x17, 0x10017};
    int inexactUnitScale = 0;
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE("round " + std::to_string(i));
        ixVec3d c = vec(5), t = vec(5), axis = vec(1);
        const double angle = 3 * u();
        const double s = 1.75 + 1.25 * u();
        ixRot3d r(axis, angle);
        ixMtx4d rm;
        r.GetMatrix(&rm);
        if (rm.scaling() != 1.0) {
            ++inexactUnitScale;
        }
        for (const std::uint32_t flags : kFlagSets) {
            SCOPED_TRACE("flags " + std::to_string(flags));
            ixMtxPar4d par;
            par.SetPivot(c);
            par.SetTranslation(t);
            par.SetScale(s, 7, -7);
            par.SetRotation(r);
            par.SetFlags(flags);
            const ixMtx4d got = Assembled(par);
            for (long row = 0; row < 4; ++row) {
                for (long col = 0; col < 4; ++col) {
                    const std::uint64_t bits = Bits(got[row][col]);
                    for (int k = 0; k < 8; ++k) {
                        hash ^= (bits >> (8 * k)) & 0xffu;
                        hash *= 0x100000001b3ull;
                    }
                }
            }
        }
    }
    // The order is only observable where R's scaling() is not exactly 1.
    EXPECT_GT(inexactUnitScale, 20);
#if KORVEL_MATH_SLEEF
    EXPECT_EQ(0x81635f358f8a1371ull, hash);
#endif
}

// ---------------------------------------------------------------------------
// Alignment
// ---------------------------------------------------------------------------

struct AlignCase {
    const char* name;
    ixVec3d d;
    ixVec3d e;
    ixVec3d axis;    // within 1e-15
    double angle;    // bit for bit when angleTol is 0
    double angleTol; // acos near 1 loses digits for tiny angles
    double dirTol;   // how far d may land from e: the angle between them
                     // where they count as parallel; 0: not checked
};

void PrintTo(const AlignCase& c, std::ostream* os) {
    *os << c.name;
}

const double kJustBelow1e6 = std::nextafter(1e-6, 0.0);

const double kHalfSqrt2 = 0.70710678118654746;
const double kInvSqrt5 = 0.44721359549995793;

const AlignCase kAlignCases[] = {
    // Parallel: the half-turn axis of the 4x4 alignment, normalised.
    {"SameDirectionZBranch", {0, 0, 2}, {0, 0, 5}, {1, 0, 0}, 0, 0, 1e-15},
    {"SameDirectionYBranch", {1, 2, 2}, {2, 4, 4}, {0, -kHalfSqrt2, kHalfSqrt2}, 0, 0, 1e-15},
    {"OppositeXBranch", {6, 3, 2}, {-12, -6, -4}, {-kInvSqrt5, 2 * kInvSqrt5, 0}, kPi, 0, 1e-15},
    {"OppositeZBranch", {3, 2, 6}, {-3, -2, -6}, {2 * kInvSqrt5, 0, -kInvSqrt5}, kPi, 0, 1e-15},
    // The raw cross product d x e decides: shorter than 1e-6 it is parallel.
    {"ShortRawCrossIsParallel", {1, 0, 0}, {1, 0, 1e-7}, {0, 1, 0}, 0, 0, 2e-7},
    {"ShortRawCrossOppositeIsHalfTurn", {1, 0, 0}, {-1, 0, 1e-7}, {0, 1, 0}, kPi, 0, 2e-7},
    {"RawCrossJustBelow1e6IsParallel", {1, 0, 0}, {1, 0, kJustBelow1e6}, {0, 1, 0}, 0, 0, 2e-6},
    {"RawCrossOf1e6IsNotParallel", {1, 0, 0}, {1, 0, 1e-6}, {0, -1, 0}, 1e-6, 1e-9, 1e-9},
    // Long directions: an angle of 1e-7 has a raw cross product of 0.1,
    // where the unit directions' cross product would count as parallel.
    {"LongDirectionsTinyAngleRotate", {1000, 0, 0}, {1000, 0, 1e-4}, {0, -1, 0}, 1e-7, 5e-9, 1e-8},
    {"QuarterTurn", {0, 0, 2}, {3, 0, 0}, {0, 1, 0}, kPi / 2, 0, 1e-15},
    // Directions shorter than 1e-6 stay unnormalised: perpendicular ones have
    // cosine 0, which is not > 0, so they count as opposite. Outside the
    // domain, so only that decision is pinned.
    {"TinyPerpendicularDirectionsCountAsOpposite",
     {0, 0, 1e-7},
     {1e-7, 0, 0},
     {1, 0, 0},
     kPi,
     0,
     0},
};

class MtxPar4dAlign : public ::testing::TestWithParam<AlignCase> {};

TEST_P(MtxPar4dAlign, AlignmentConstructor_AxisAngleAboutPivotThenMove) {
    const AlignCase& c = GetParam();
    const ixCoord3d p(1, 2, 3);
    const ixCoord3d q(4, -1, 0.5);
    ixMtxPar4d t(p, c.d, q, c.e);
    const Fields f = Read(t);
    EXPECT_TRUE(SameBits(f.pivot, p));
    EXPECT_TRUE(SameBits(f.translation, ixVec3d(3, -3, -2.5)));
    EXPECT_EQ(1.0, f.sx);
    EXPECT_EQ(1.0, f.sy);
    EXPECT_EQ(1.0, f.sz);
    EXPECT_TRUE(SameBits(f.mirror, ixVec3d(0, 0, 0)));
    EXPECT_EQ(0x17u, f.flags);
    EXPECT_EQ(3, f.rotType);
    EXPECT_TRUE(Near(ixVec3d(f.rot[0], f.rot[1], f.rot[2]), c.axis, 1e-15));
    if (c.angleTol == 0) {
        EXPECT_EQ(Bits(c.angle), Bits(f.rot[3])) << f.rot[3];
    } else {
        EXPECT_NEAR(c.angle, f.rot[3], c.angleTol);
    }

    const ixMtx4d m = Assembled(t);
    EXPECT_TRUE(Near(RefPoint(m, p), q, 1e-14));
    if (c.dirTol > 0) {
        EXPECT_TRUE(Near(RefVector(m, Unit(c.d)), Unit(c.e), c.dirTol));
    }
}

INSTANTIATE_TEST_SUITE_P(MtxPar4d, MtxPar4dAlign, ::testing::ValuesIn(kAlignCases),
                         CaseName<AlignCase>);

TEST(MtxPar4d, AlignmentConstructor_SameDirectionIsExactlyTheTranslation) {
    const ixCoord3d p(1, 2, 3);
    const ixCoord3d q(4, -1, 0.5);
    ixMtxPar4d t(p, ixVec3d(0, 0, 1), q, ixVec3d(0, 0, 1));
    EXPECT_EQ(0x17ul, t.GetFlags());
    ixRot3d r;
    t.GetRotation(r);
    double angle = kNaN;
    ASSERT_EQ(1, r.GetAngle(angle));
    EXPECT_EQ(0.0, angle);
    EXPECT_TRUE(MatIs(Assembled(t), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, -3, -2.5, 1}));
}

TEST(MtxPar4dProperty, AlignmentConstructor_CarriesPointAndDirectionLikeThe4x4Alignment) {
    const unsigned kSeed = 77031;
    SCOPED_TRACE("seed " + std::to_string(kSeed));
    std::mt19937 gen(kSeed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    auto vec = [&](double s) { return ixVec3d(s * u(gen), s * u(gen), s * u(gen)); };
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE("round " + std::to_string(i));
        const ixCoord3d p(vec(10)), q(vec(10));
        ixVec3d d = vec(3), e = vec(3);
        if (i % 4 == 1) {
            e = Scale(d, 2); // same direction
        } else if (i % 4 == 2) {
            e = Scale(d, -0.5); // opposite
        }
        if (Len(d) < 0.1 || Len(e) < 0.1) {
            continue;
        }
        ixMtxPar4d t(p, d, q, e);
        const ixMtx4d m = Assembled(t);
        EXPECT_TRUE(Near(RefPoint(m, p), q, 1e-13));
        EXPECT_TRUE(Near(RefVector(m, Unit(d)), Unit(e), 1e-13));
        EXPECT_EQ(0, m.IsMirrored());
        EXPECT_TRUE(MatNear(m, ixMtx4d(p, d, q, e), 1e-13));
    }
}

// Long, nearly parallel directions: the unit directions' dot product rounds
// to 1 + 2^-52, while the raw cross product d x e is about 0.05 long, so the
// directions do not count as parallel and the angle is the arc cosine of
// that dot product. Clamped to 1 it is exactly 0; unclamped it is NaN, which
// would reach every element of the assembled matrix.
TEST(MtxPar4d, AlignmentConstructor_DotProductRoundedAboveOneGivesAngleZero) {
    const ixVec3d d(-853271.65149933379, -555750.90284027182, -107730.99852705192);
    const ixVec3d e(-853271.65149941901, -555750.90284027182, -107730.99852704114);
    ASSERT_GT(Dot(Unit(d), Unit(e)), 1.0) << "the cosine rounds above 1";
    ASSERT_GT(Len(Cross(d, e)), 0.05) << "the raw cross product is far from parallel";

    const ixCoord3d p(1, 2, 3);
    const ixCoord3d q(4, -1, 0.5);
    ixMtxPar4d t(p, d, q, e);
    const Fields f = Read(t);
    EXPECT_EQ(3, f.rotType);
    EXPECT_TRUE(Near(ixVec3d(f.rot[0], f.rot[1], f.rot[2]), Unit(Cross(d, e)), 1e-15));
    EXPECT_EQ(Bits(0.0), Bits(f.rot[3])) << f.rot[3];
    EXPECT_EQ(0x17u, f.flags);
    // A turn by 0 about the pivot and the move: exactly the translation by
    // q - p with these small dyadic points.
    EXPECT_TRUE(MatIs(Assembled(t), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, -3, -2.5, 1}));
}

class MtxPar4dHalfTurnTie : public ::testing::TestWithParam<HalfTurnTieCase> {};

// The stored axis of each tie case, golden bits recorded from the library
// after checking each within an ulp of the long double unit perpendicular.
ixVec3d GoldenTieAxis(const HalfTurnTieCase& c) {
    return c.tied == 0 ? ixVec3d(0x1.a20bd700c2c3fp-1, 0, -0x1.279a74590331dp-1)
                       : ixVec3d(0x1.f842f2f055704p-1, 0, -0x1.62b9586ad0a22p-3);
}

// The tied perpendicular is stored normalised, with the angle PI.
TEST_P(MtxPar4dHalfTurnTie, AlignmentConstructor_ComponentOfExactlyHalfTakesTheLastPerpendicular) {
    const HalfTurnTieCase& c = GetParam();
    TiedHalfTurnAxis(c); // checks that the case is the tie it claims to be
    const ixVec3d axis = GoldenTieAxis(c);
    // The golden axis is the unit (1, 0, -a.x/a.z), a = d/|d|, in long double.
    const long double n = std::sqrt(static_cast<long double>(c.d.x) * c.d.x +
                                    static_cast<long double>(c.d.y) * c.d.y +
                                    static_cast<long double>(c.d.z) * c.d.z);
    const long double slope = -(c.d.x / n) / (c.d.z / n);
    const long double length = std::sqrt(1 + slope * slope);
    EXPECT_NEAR(static_cast<double>(1 / length), axis.x, 0x1p-52);
    EXPECT_NEAR(static_cast<double>(slope / length), axis.z, 0x1p-52);
    const ixCoord3d p(1, 2, 3);
    const ixCoord3d q(4, -1, 0.5);
    ixMtxPar4d t(p, c.d, q, Scale(c.d, -1.0));
    const Fields f = Read(t);
    EXPECT_EQ(3, f.rotType);
    EXPECT_TRUE(SameBits(ixVec3d(f.rot[0], f.rot[1], f.rot[2]), axis))
        << Show(ixVec3d(f.rot[0], f.rot[1], f.rot[2])) << " want " << Show(axis);
    EXPECT_EQ(Bits(kPi), Bits(f.rot[3])) << f.rot[3];
    EXPECT_EQ(0x17u, f.flags);
}

INSTANTIATE_TEST_SUITE_P(MtxPar4d, MtxPar4dHalfTurnTie, ::testing::ValuesIn(kHalfTurnTieCases),
                         CaseName<HalfTurnTieCase>);

// ---------------------------------------------------------------------------
// Decomposition
// ---------------------------------------------------------------------------

struct DecomposeCase {
    const char* name;
    Elems m;
    std::uint32_t flags;
    ixVec3d axis;        // within tol (as numbers: -0 matches +0)
    double angle;        // within tol
    double tol;          // 0: exact
    ixVec3d translation; // exact
};

void PrintTo(const DecomposeCase& c, std::ostream* os) {
    *os << c.name;
}

const DecomposeCase kDecomposeCases[] = {
    {"Identity", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 0x6, {0, 0, 0}, 0, 0, {0, 0, 0}},
    {"Translation",
     {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1},
     0x6,
     {0, 0, 0},
     0,
     0,
     {1, 2, 3}},
    {"MirroredIdentity",
     {-1, -0.0, -0.0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
     0x10006,
     {0, 0, 0},
     0,
     0,
     {0, 0, 0}},
    {"MirrorWithTranslation",
     {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -4, 0.5, 8, 1},
     0x10006,
     {0, 0, 0},
     0,
     0,
     {-4, 0.5, 8}},
    // Trace -1: the largest-diagonal branch, each index in turn.
    {"HalfTurnAboutX",
     {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1},
     0x6,
     {1, 0, 0},
     kPi,
     0,
     {0, 0, 0}},
    {"HalfTurnAboutY",
     {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1},
     0x6,
     {0, 1, 0},
     kPi,
     0,
     {0, 0, 0}},
    {"HalfTurnAboutZ",
     {-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
     0x6,
     {0, 0, 1},
     kPi,
     0,
     {0, 0, 0}},
    // The reflection in y = 0 is a half turn about z once row 0 is negated.
    {"MirrorInYIsHalfTurnAboutZ",
     {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
     0x10006,
     {0, 0, 1},
     kPi,
     0,
     {0, 0, 0}},
    // Trace 1: w = sqrt(2)/2 from the trace, vector part (0, 0, w).
    {"QuarterTurnAboutZ",
     {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1},
     0x6,
     {0, 0, 1},
     kPi / 2,
     5e-16,
     {7, 8, 9}},
    // w is clamped before acos: a scaled block (trace 4.5, w > 1) gives 0,
    // and a block whose w is -2 gives a full turn, never NaN.
    {"WAboveOneClampsToZeroAngle",
     {1.5, 0, 0, 0, 0, 1.5, 0, 0, 0, 0, 1.5, 0, 0, 0, 0, 1},
     0x6,
     {0, 0, 0},
     0,
     0,
     {0, 0, 0}},
    {"WBelowMinusOneClampsToFullTurn",
     {-1, 0, 0, 0, 0, -1, -4, 0, 0, 4, -1, 0, 0, 0, 0, 1},
     0x10006,
     {1, 0, 0},
     2 * kPi,
     0,
     {0, 0, 0}},
    // A singular block counts as mirrored (determinant <= 0); negating the
    // zero row leaves it singular, and the trace 2 gives w = sqrt(3)/2.
    {"SingularBlockCountsAsMirrored",
     {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
     0x10006,
     {0, 0, 0},
     kPi / 3,
     5e-16,
     {0, 0, 0}},
};

class MtxPar4dDecompose : public ::testing::TestWithParam<DecomposeCase> {};

TEST_P(MtxPar4dDecompose, MatrixConstructor_MirrorQuaternionAxisAngleAndTranslation) {
    const DecomposeCase& c = GetParam();
    ixMtxPar4d t(Mat(c.m));
    Fields f = Read(t);
    EXPECT_EQ(3, f.rotType);
    EXPECT_TRUE(Near(ixVec3d(f.rot[0], f.rot[1], f.rot[2]), c.axis, c.tol));
    if (c.tol == 0) {
        EXPECT_EQ(Bits(c.angle), Bits(f.rot[3])) << f.rot[3];
    } else {
        EXPECT_NEAR(c.angle, f.rot[3], c.tol);
    }
    EXPECT_EQ(std::uint64_t{0}, Bits(f.rot[4]));
    EXPECT_EQ(std::uint64_t{0}, Bits(f.rot[5]));

    // Everything else: the flags, the translation and neutral parameters.
    Fields want = DefaultFields();
    want.flags = c.flags;
    want.translation = c.translation;
    f.rot = want.rot;
    EXPECT_TRUE(FieldsAre(f, want));
}

INSTANTIATE_TEST_SUITE_P(MtxPar4d, MtxPar4dDecompose, ::testing::ValuesIn(kDecomposeCases),
                         CaseName<DecomposeCase>);

TEST(MtxPar4d, MatrixConstructor_MirroredIdentityAssemblesBackExactly) {
    ixMtx4d flipped;
    flipped.FlipMirror(0);
    ixMtxPar4d t(flipped);
    EXPECT_EQ(0x10006ul, t.GetFlags());
    EXPECT_TRUE(MatIs(Assembled(t), {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
    EXPECT_EQ(1, flipped.IsMirrored()) << "the caller's matrix is not changed";
    EXPECT_EQ(-1.0, flipped[0][0]);
}

TEST(MtxPar4d, MatrixConstructor_ShortVectorPartStaysUnnormalised) {
    // A turn of 1e-7 about z: the vector part is (0, 0, about 5e-8), shorter
    // than 1e-6, so it is stored as it is, not as the unit axis.
    ixMtxPar4d t(ixMtx4d(ixCoord3d(0, 0, 0), ixVec3d(0, 0, 1), 1e-7));
    const Fields f = Read(t);
    EXPECT_EQ(0.0, f.rot[0]);
    EXPECT_EQ(0.0, f.rot[1]);
    EXPECT_NEAR(5e-8, f.rot[2], 1e-20);
    // 2*acos(w) with w within a few ulps of 1 keeps only about two digits.
    EXPECT_NEAR(1e-7, f.rot[3], 5e-9);
}

TEST(MtxPar4dProperty, MatrixConstructor_GetMatrixReproducesRigidAndMirroredMatrices) {
    const unsigned kSeed = 31337;
    SCOPED_TRACE("seed " + std::to_string(kSeed));
    std::mt19937 gen(kSeed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    auto vec = [&](double s) { return ixVec3d(s * u(gen), s * u(gen), s * u(gen)); };
    for (int i = 0; i < 400; ++i) {
        SCOPED_TRACE("round " + std::to_string(i));
        ixVec3d axis = vec(1);
        if (Len(axis) < 0.1) {
            continue;
        }
        // Angles over a whole turn either way, so every quaternion branch
        // and both signs of w are reached.
        const double angle = 2 * kPi * u(gen);
        ixMtx4d m(ixCoord3d(vec(5)), axis, angle);
        const int kind = i % 4; // 0: rigid; 1, 2: a row flipped; 3: a plane mirror
        if (kind == 1 || kind == 2) {
            m.FlipMirror(kind);
        } else if (kind == 3) {
            m.MirrorAboutPlane(ixCoord3d(vec(5)), vec(1));
        }
        ixMtxPar4d t(m);
        EXPECT_EQ(kind == 0 ? 0x6ul : 0x10006ul, t.GetFlags());
        const Fields f = Read(t);
        EXPECT_TRUE(SameBits(f.translation, m.translation()));
        EXPECT_NEAR(1.0, Len(ixVec3d(f.rot[0], f.rot[1], f.rot[2])), 1e-12) << "unit axis";
        EXPECT_GE(f.rot[3], 0.0);
        EXPECT_LE(f.rot[3], 2 * kPi);
        EXPECT_TRUE(MatNear(Assembled(t), m, 1e-12));
    }
}

} // namespace
