// Unit tests of EYEcm2m, the centimetre-to-metre conversions.
//
// Every overload multiplies by a factor, so every result is compared bit for
// bit with a literal: the exact product of the value and the double nearest
// 0.01 (or of the float and the float nearest 0.01), rounded once to the
// nearest double (float), worked out in exact rational arithmetic when the
// table was written. 250.0 * 0.01 rounds to exactly 2.5, -50.0 * 0.01 to -0.5
// and 100.0 * 0.01 to 1, whereas 35.0 * 0.01 is 0.35000000000000003, one ulp
// away from the 0.35 that 35.0 / 100 gives. Every overload is also run with
// the same object as source and destination.
#include <korvel/box3d.h>
#include <korvel/mtx4d.h>
#include <korvel/unit_scaling.h>
#include <korvel/vec2d.h>
#include <korvel/vec3d.h>

#include "case_name.h"
#include "matrix/mtx4d_asserts.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <type_traits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::uint64_t Bits(double d) {
    std::uint64_t u = 0;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

std::uint32_t Bits(float f) {
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// x * 0.01 for the values used below, rounded once from the exact product.
constexpr double k35Cm = 0.35000000000000003; // 0x1.6666666666667p-2
constexpr double k70Cm = 0.7000000000000001;  // 0x1.6666666666667p-1
constexpr double k1e308Cm = 1e306;            // 0x1.6c8e5ca239029p+1016
constexpr float k5CmF = 0.049999997f;         // 0x1.999998p-5
constexpr float k10CmF = 0.099999994f;        // 0x1.999998p-4

// ---------------------------------------------------------------------------
// Scalars
// ---------------------------------------------------------------------------

struct ScalarCase {
    const char* name;
    double d;
    float f;
    double d_cm; // d * 0.01, exactly rounded
    float f_cm;  // f * 0.01f, exactly rounded
};

void PrintTo(const ScalarCase& c, std::ostream* os) {
    *os << c.name;
}

const ScalarCase kScalarCases[] = {
    {"TwoHundredFifty", 250.0, 250.0f, 2.5, 2.5f},
    {"NegativeFifty", -50.0, -50.0f, -0.5, -0.5f},
    {"NotDividedByHundred", 35.0, 10.0f, k35Cm, k10CmF},
    {"Fraction", 0.7, 0.7f, 0x1.cac083126e978p-8, 0x1.cac082p-8f},
    {"PositiveZero", 0.0, 0.0f, 0.0, 0.0f},
    {"NegativeZeroKeepsSign", -0.0, -0.0f, -0.0, -0.0f},
    {"LargestFinite", std::numeric_limits<double>::max(), std::numeric_limits<float>::max(),
     0x1.47ae147ae147ap+1017, 0x1.47ae12p+121f},
    // Both products lie below half the smallest subnormal: +0.
    {"SmallestSubnormal", std::numeric_limits<double>::denorm_min(),
     std::numeric_limits<float>::denorm_min(), 0.0, 0.0f},
    {"Infinity", -kInf, -std::numeric_limits<float>::infinity(), -kInf,
     -std::numeric_limits<float>::infinity()},
    // The quiet NaN passes through the product with its bits.
    {"NaN", kNaN, std::numeric_limits<float>::quiet_NaN(), kNaN,
     std::numeric_limits<float>::quiet_NaN()},
};

class UnitScalingScalar : public ::testing::TestWithParam<ScalarCase> {};

TEST_P(UnitScalingScalar, Double_IsTheDoubleProductBitForBitAlsoInPlace) {
    const double src = GetParam().d;
    double dst = 12345.0;
    EYEcm2m(src, dst);
    EXPECT_EQ(Bits(GetParam().d_cm), Bits(dst));

    double same = src;
    EYEcm2m(same, same);
    EXPECT_EQ(Bits(GetParam().d_cm), Bits(same));
}

TEST_P(UnitScalingScalar, Float_IsTheFloatProductBitForBitAlsoInPlace) {
    const float src = GetParam().f;
    float dst = 12345.0f;
    EYEcm2m(src, dst);
    EXPECT_EQ(Bits(GetParam().f_cm), Bits(dst));

    float same = src;
    EYEcm2m(same, same);
    EXPECT_EQ(Bits(GetParam().f_cm), Bits(same));
}

INSTANTIATE_TEST_SUITE_P(UnitScaling, UnitScalingScalar, ::testing::ValuesIn(kScalarCases),
                         CaseName<ScalarCase>);

TEST(UnitScaling, Double_ExactWhereTheProductIsExactAndAProductNotAQuotient) {
    double d = 0.0;
    EYEcm2m(250.0, d);
    EXPECT_EQ(2.5, d);
    EYEcm2m(-50.0, d);
    EXPECT_EQ(-0.5, d);
    EYEcm2m(100.0, d);
    EXPECT_EQ(1.0, d);
    // 35 * 0.01 rounds up; a division by 100 would give the nearer 0.35.
    EYEcm2m(35.0, d);
    EXPECT_EQ(0.35000000000000003, d);
    EXPECT_NE(35.0 / 100.0, d);
}

TEST(UnitScaling, Float_RoundsInFloatNotInDouble) {
    // 10 * 0.01f is 0.099999994f in float arithmetic; multiplying by the
    // double 0.01 and narrowing would give 0.1f.
    float f = 0.0f;
    EYEcm2m(10.0f, f);
    EXPECT_EQ(0.099999994f, f);
    EXPECT_NE(static_cast<float>(10.0 * 0.01), f);
    EXPECT_NE(0.1f, f);

    EYEcm2m(250.0f, f);
    EXPECT_EQ(2.5f, f);
}

// ---------------------------------------------------------------------------
// Triples behind pointers
// ---------------------------------------------------------------------------

// The triple sits between sentinels so that a read or write of a fourth
// value, or of one before the first, shows up.
TEST(UnitScaling, DoublePointers_ScaleExactlyThreeValuesInOrder) {
    const double src[5] = {-1.0, 100.0, -50.0, 35.0, -2.0};
    double dst[5] = {7.0, 7.0, 7.0, 7.0, 7.0};
    EYEcm2m(src + 1, dst + 1);
    EXPECT_EQ(7.0, dst[0]);
    EXPECT_EQ(1.0, dst[1]);
    EXPECT_EQ(-0.5, dst[2]);
    EXPECT_EQ(Bits(k35Cm), Bits(dst[3]));
    EXPECT_EQ(7.0, dst[4]);
}

TEST(UnitScaling, DoublePointers_SameOrOverlappingTriplesReadEverythingFirst) {
    double same[3] = {100.0, -50.0, 35.0};
    EYEcm2m(same, same);
    EXPECT_EQ(1.0, same[0]);
    EXPECT_EQ(-0.5, same[1]);
    EXPECT_EQ(Bits(k35Cm), Bits(same[2]));

    // Destination one ahead of the source: each value written would be read
    // again as the next source value if reads and writes were interleaved.
    double up[4] = {100.0, 200.0, 300.0, 9.0};
    EYEcm2m(up, up + 1);
    EXPECT_EQ(100.0, up[0]);
    EXPECT_EQ(1.0, up[1]);
    EXPECT_EQ(2.0, up[2]);
    EXPECT_EQ(3.0, up[3]);

    double down[4] = {9.0, 100.0, 200.0, 300.0};
    EYEcm2m(down + 1, down);
    EXPECT_EQ(1.0, down[0]);
    EXPECT_EQ(2.0, down[1]);
    EXPECT_EQ(3.0, down[2]);
    EXPECT_EQ(300.0, down[3]);
}

TEST(UnitScaling, FloatPointers_ScaleExactlyThreeValuesInFloat) {
    const float src[5] = {-1.0f, 10.0f, -50.0f, 5.0f, -2.0f};
    float dst[5] = {7.0f, 7.0f, 7.0f, 7.0f, 7.0f};
    EYEcm2m(src + 1, dst + 1);
    EXPECT_EQ(7.0f, dst[0]);
    EXPECT_EQ(0.099999994f, dst[1]); // not the 0.1f of double arithmetic
    EXPECT_EQ(-0.5f, dst[2]);
    EXPECT_EQ(Bits(k5CmF), Bits(dst[3]));
    EXPECT_NE(static_cast<float>(5.0 * 0.01), dst[3]);
    EXPECT_EQ(7.0f, dst[4]);
}

TEST(UnitScaling, FloatPointers_SameOrOverlappingTriplesReadEverythingFirst) {
    float same[3] = {10.0f, -50.0f, 250.0f};
    EYEcm2m(same, same);
    EXPECT_EQ(0.099999994f, same[0]);
    EXPECT_EQ(-0.5f, same[1]);
    EXPECT_EQ(2.5f, same[2]);

    float up[4] = {100.0f, 200.0f, 300.0f, 9.0f};
    EYEcm2m(up, up + 1);
    EXPECT_EQ(100.0f, up[0]);
    EXPECT_EQ(1.0f, up[1]);
    EXPECT_EQ(2.0f, up[2]);
    EXPECT_EQ(3.0f, up[3]);
}

// ---------------------------------------------------------------------------
// Points and vectors
// ---------------------------------------------------------------------------

// The components of a tuple, x first; the layouts are pinned by the
// static_asserts of the tuple headers.
template <class T>
constexpr std::size_t kDims = sizeof(T) / sizeof(double);

template <class T>
T Make(const std::array<double, 3>& v) {
    T t;
    std::memcpy(static_cast<void*>(&t), v.data(), sizeof t);
    return t;
}

template <class T>
std::array<double, 3> Parts(const T& t) {
    std::array<double, 3> v{};
    std::memcpy(v.data(), static_cast<const void*>(&t), sizeof t);
    return v;
}

template <class T>
class UnitScalingTuple : public ::testing::Test {};

using TupleTypes = ::testing::Types<ixCoord2d, ixVec2d, ixCoord3d, ixVec3d>;
// Named after the type; passing a generator also keeps the variadic
// argument of TYPED_TEST_SUITE non-empty, as ISO C++17 requires.
struct TupleName {
    template <class T>
    static std::string GetName(int) {
        if (std::is_same<T, ixCoord2d>::value) {
            return "Coord2d";
        }
        if (std::is_same<T, ixVec2d>::value) {
            return "Vec2d";
        }
        if (std::is_same<T, ixCoord3d>::value) {
            return "Coord3d";
        }
        return "Vec3d";
    }
};
TYPED_TEST_SUITE(UnitScalingTuple, TupleTypes, TupleName);

TYPED_TEST(UnitScalingTuple, EveryComponentTimesHundredthInPlaceToo) {
    using T = TypeParam;
    // Distinct values per component, so a swapped or skipped one shows; 35
    // tells the product from a division by 100.
    const std::array<double, 3> in = {100.0, 35.0, -50.0};
    const T src = Make<T>(in);
    T dst = Make<T>({9.0, 9.0, 9.0});
    EYEcm2m(src, dst);
    const std::array<double, 3> out = Parts(dst);
    EXPECT_EQ(1.0, out[0]);
    EXPECT_EQ(Bits(k35Cm), Bits(out[1]));
    if (kDims<T> == 3) {
        EXPECT_EQ(-0.5, out[2]);
    }

    T same = src;
    EYEcm2m(same, same);
    EXPECT_EQ(out, Parts(same));
}

TYPED_TEST(UnitScalingTuple, EdgeCaseAndSignedZero) {
    using T = TypeParam;
    // (100, -50, 0) -> (1, -0.5, 0); with -0 the sign is kept.
    T p = Make<T>({100.0, -50.0, -0.0});
    EYEcm2m(p, p);
    const std::array<double, 3> out = Parts(p);
    EXPECT_EQ(1.0, out[0]);
    EXPECT_EQ(-0.5, out[1]);
    if (kDims<T> == 3) {
        EXPECT_EQ(Bits(-0.0), Bits(out[2]));
    }
}

// ---------------------------------------------------------------------------
// Boxes
// ---------------------------------------------------------------------------

::testing::AssertionResult CornersAre(const ixBox3d& b, const ixCoord3d& lo, const ixCoord3d& hi) {
    const ixCoord3d gotLo = b.get_min_corner();
    const ixCoord3d gotHi = b.get_max_corner();
    const ixCoord3d* got[2] = {&gotLo, &gotHi};
    const ixCoord3d* want[2] = {&lo, &hi};
    for (int k = 0; k < 2; ++k) {
        for (long i = 0; i < 3; ++i) {
            if (Bits((*got[k])[i]) != Bits((*want[k])[i])) {
                return ::testing::AssertionFailure()
                       << (k == 0 ? "min" : "max") << " corner component " << i << " is "
                       << (*got[k])[i] << ", want " << (*want[k])[i];
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(UnitScalingBox, CornersConvertedAsPointsInPlaceToo) {
    const ixBox3d src(0, 200, 0, 100, 0, 50); // x, y, z ranges
    ixBox3d dst(9, 9, 9, 9, 9, 9);
    EYEcm2m(src, dst);
    EXPECT_TRUE(CornersAre(dst, ixCoord3d(0, 0, 0), ixCoord3d(2, 1, 0.5)));

    ixBox3d same = src;
    EYEcm2m(same, same);
    EXPECT_TRUE(CornersAre(same, ixCoord3d(0, 0, 0), ixCoord3d(2, 1, 0.5)));
}

TEST(UnitScalingBox, InvertedAndEmptyBoxesAreNotReordered) {
    // Min above max on x and y: each corner is converted where it is.
    const ixBox3d inverted(300, 100, -50, -100, 35, 70);
    ixBox3d dst;
    EYEcm2m(inverted, dst);
    EXPECT_TRUE(CornersAre(dst, ixCoord3d(3, -0.5, k35Cm), ixCoord3d(1, -1, k70Cm)));

    ixBox3d empty;
    empty.SetEmpty();
    EYEcm2m(empty, empty);
    EXPECT_TRUE(CornersAre(empty, ixCoord3d(k1e308Cm, k1e308Cm, k1e308Cm),
                           ixCoord3d(-k1e308Cm, -k1e308Cm, -k1e308Cm)));
    EXPECT_GT(empty.get_min(0), empty.get_max(0)); // still inverted
}

// ---------------------------------------------------------------------------
// Matrices
// ---------------------------------------------------------------------------

// The matrix conversion is the left-to-right product M2CM * m * CM2M: the
// 3x3 block as (100 * m) * 0.01, the translation as m * 0.01, column 3 above
// m33 as 100 * m, and m33 kept. The expected elements below were worked out
// from that rule in exact rational arithmetic, each product rounded once.

// FNV-1a over the bits of every element, row by row.
std::uint64_t Fnv1a(const ixMtx4d& m, std::uint64_t h) {
    for (long row = 0; row < 4; ++row) {
        for (long col = 0; col < 4; ++col) {
            const std::uint64_t b = Bits(m[row][col]);
            for (int k = 0; k < 8; ++k) {
                h ^= (b >> (8 * k)) & 0xffu;
                h *= 0x100000001b3ull;
            }
        }
    }
    return h;
}

// 53 random bits from two draws of std::mt19937, whose sequence the standard
// fixes, scaled to [-1000, 1000): the same values on every platform.
double Draw(std::mt19937& rng) {
    const std::uint32_t a = rng() >> 5, b = rng() >> 6;
    const double u = (a * 67108864.0 + b) * 0x1p-53;
    return (u - 0.5) * 2000.0;
}

ixMtx4d Converted(const ixMtx4d& m) {
    ixMtx4d out = Mat({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    EYEcm2m(m, out);
    return out;
}

TEST(UnitScalingMatrix, Identity_IsExactlyTheIdentityInPlaceToo) {
    const ixMtx4d identity;
    EXPECT_TRUE(SameBits(Converted(identity), identity));
    ixMtx4d same;
    EYEcm2m(same, same);
    EXPECT_TRUE(SameBits(same, identity));
}

TEST(UnitScalingMatrix, Translation_TranslationTimesHundredthBlockUnchanged) {
    const ixMtx4d t(ixVec3d(100, 200, 300));
    const ixMtx4d want(ixVec3d(1, 2, 3));
    EXPECT_TRUE(SameBits(Converted(t), want));

    ixMtx4d same = t;
    EYEcm2m(same, same);
    EXPECT_TRUE(SameBits(same, want));
}

TEST(UnitScalingMatrix, PureRotation_StaysTheSameRotation) {
    // A rotation about z whose elements (0.6, 0.8) survive (100 * m) * 0.01
    // unchanged; the rotation by 0.9 about (1, -2, 3) as the rotation
    // constructor gives it, written out, of which three elements come back
    // one ulp away; and the same rotation from the constructor, held to one
    // ulp of itself.
    const ixMtx4d exact = Mat({0.6, 0.8, 0, 0,  //
                               -0.8, 0.6, 0, 0, //
                               0, 0, 1, 0,      //
                               0, 0, 0, 1});
    EXPECT_TRUE(SameBits(Converted(exact), exact));

    const ixMtx4d skew =
        Mat({0x1.4c1a41e1aad63p-1, 0x1.25e3ba48b0e99p-1, 0x1.ffc8cc7524a8ap-2, 0,
             -0x1.5d3e1c2aa3bb5p-1, 0x1.759e0b4b20f39p-1, 0x1.828bb95a1e0ccp-5, 0,
             -0x1.59b9a6cf4c334p-2, -0x1.7c6fc276f4ac6p-2, 0x1.bacf05a59079cp-1, 0, 0, 0, 0, 1});
    EXPECT_TRUE(SameBits(
        Converted(skew),
        Mat({0x1.4c1a41e1aad63p-1, 0x1.25e3ba48b0e99p-1, 0x1.ffc8cc7524a8ap-2, 0,
             -0x1.5d3e1c2aa3bb5p-1, 0x1.759e0b4b20f3ap-1, 0x1.828bb95a1e0ccp-5, 0,
             -0x1.59b9a6cf4c335p-2, -0x1.7c6fc276f4ac7p-2, 0x1.bacf05a59079cp-1, 0, 0, 0, 0, 1})));

    const ixMtx4d r(ixCoord3d(0, 0, 0), ixVec3d(1, -2, 3), 0.9);
    const ixMtx4d got = Converted(r);
    for (long row = 0; row < 3; ++row) {
        for (long col = 0; col < 3; ++col) {
            const double m = r[row][col];
            EXPECT_LE(std::fabs(got[row][col] - m),
                      std::nextafter(std::fabs(m), kInf) - std::fabs(m))
                << "element (" << row << ", " << col << ")";
        }
    }

    ixMtx4d same = r;
    EYEcm2m(same, same);
    EXPECT_TRUE(SameBits(same, got));
}

TEST(UnitScalingMatrix, GeneralMatrix_RoundsAsTheLeftToRightProduct) {
    // Every element distinct and column 3 not affine, so that a misplaced
    // factor or index shows. In the block, 0.7 comes back one ulp high
    // under (100 * m) * 0.01, while 3.7 would come back one ulp high under
    // the other grouping 100 * (m * 0.01): both orders are told apart.
    const Elems e = {0.7,   3.7,   -2.0,   0.25, //
                     5.0,   -0.6,  11.0,   -4.0, //
                     13.0,  0.3,   -17.0,  2.0,  //
                     250.0, -35.0, 1000.0, 3.0};
    const ixMtx4d m = Mat(e);
    const ixMtx4d got = Converted(m);
    EXPECT_TRUE(SameBits(got, Mat({0.7000000000000001, 3.7, -2, 25, //
                                   5, -0.6, 11, -400,               //
                                   13, 0.3, -17, 200,               //
                                   2.5, -k35Cm, 10, 3})));
    EXPECT_EQ(0.70000000000000007, got[0][0]);
    EXPECT_EQ(3.7, got[0][1]);
    // Translation times 0.01, column 3 times 100, m33 kept.
    EXPECT_EQ(2.5, got[3][0]);
    EXPECT_EQ(Bits(-k35Cm), Bits(got[3][1]));
    EXPECT_EQ(10.0, got[3][2]);
    EXPECT_EQ(25.0, got[0][3]);
    EXPECT_EQ(-400.0, got[1][3]);
    EXPECT_EQ(200.0, got[2][3]);
    EXPECT_EQ(3.0, got[3][3]);

    ixMtx4d same = m;
    EYEcm2m(same, same);
    EXPECT_TRUE(SameBits(same, got));
}

// The bits of all 500 results hash to a golden value computed from the rule
// in exact arithmetic, and every block element lies within one ulp.
TEST(UnitScalingMatrix, RandomMatrices_GoldenBitsAndBlockWithinOneUlp) {
    std::mt19937 rng(20240611u);
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (int i = 0; i < 500; ++i) {
        Elems e{};
        for (double& x : e) {
            x = Draw(rng);
        }
        const ixMtx4d m = Mat(e);
        const ixMtx4d got = Converted(m);
        hash = Fnv1a(got, hash);
        for (long row = 0; row < 3; ++row) {
            for (long col = 0; col < 3; ++col) {
                const double x = m[row][col];
                ASSERT_LE(std::fabs(got[row][col] - x),
                          std::nextafter(std::fabs(x), kInf) - std::fabs(x))
                    << "matrix " << i << " element (" << row << ", " << col << ")";
            }
        }
    }
    EXPECT_EQ(0x93ad41d47dca0e18ull, hash);
}

} // namespace
