// Unit tests of the numbered plain 4x4 matrix algebra: identity, product,
// determinants, inverse and point mapping.
//
// Crafted cases pin the answers and the thresholds; the product is held to
// golden bits where its order of summation shows, and to a reference that
// carries out the product's stated procedure literally on writable copies;
// seeded random matrices compare determinants with an LU factorisation in
// long double and hold inverse times matrix to the identity.
#include <korvel/legacy/points.h>
#include <korvel/routines/matrix_algebra.h>

#include "case_name.h"

#include <gtest/gtest.h>

#include "interface/pins.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <utility>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#include <unistd.h>
#define KORVEL_TEST_HAVE_MMAP 1
#else
#define KORVEL_TEST_HAVE_MMAP 0
#endif

namespace {

// The exported signatures to the letter: MtxMul's inputs are not const.
PIN(void (*)(double[4][4]), &MtxIdentity);
PIN(void (*)(double[4][4], double[4][4], double[4][4]), &MtxMul);
PIN(double (*)(double, double, double, double, double, double, double, double, double), &Det3x3);
PIN(double (*)(const double[4][4]), &MtxDet);
PIN(int (*)(const double[4][4], double[4][4]), &MtxInverse);
PIN(void (*)(const XYZ&, const double[4][4], XYZ*), &PtMulMtx);
PIN(void (*)(const XYZ&, XYZ*, const double[4][4]), &PtTransform);
PIN(void (*)(const XYZ&, XYZ*, const double[4][4]), &PtInvTransform);
PIN(double (*)(double, double, double, const double[4][4]), &TransformedX);
PIN(double (*)(double, double, double, const double[4][4]), &TransformedY);
PIN(double (*)(double, double, double, const double[4][4]), &TransformedZ);
PIN(void (*)(const XY&, const double[3][3], XY*), &Pt2dTransform);

using Mat = double[4][4];

std::uint64_t Bits(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

void Fill(Mat m, double value) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            m[r][c] = value;
        }
    }
}

void Copy(const Mat from, Mat to) {
    std::memcpy(to, from, sizeof(Mat));
}

bool SameBits(const Mat a, const Mat b) {
    return std::memcmp(a, b, sizeof(Mat)) == 0;
}

void RandomMatrix(std::mt19937& gen, Mat m) {
    std::uniform_real_distribution<double> e(-4, 4);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            m[r][c] = e(gen);
        }
    }
}

// The product's stated procedure, carried out to the letter on writable
// copies of its inputs: save both m[3][3], set them to 1, clear each element
// and add its four products in order, store the product of the saved
// values, put them back.
void ProductAsStated(const Mat a_in, const Mat b_in, Mat out) {
    Mat a, b;
    Copy(a_in, a);
    Copy(b_in, b);
    const double sa = a[3][3];
    const double sb = b[3][3];
    a[3][3] = 1;
    b[3][3] = 1;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out[r][c] = 0;
            for (int k = 0; k < 4; ++k) {
                out[r][c] += a[r][k] * b[k][c];
            }
        }
    }
    out[3][3] = sb * sa;
    a[3][3] = sa;
    b[3][3] = sb;
}

// ------------------------------------------------------------ MtxIdentity

TEST(MtxIdentity, OverwritesEveryElement) {
    Mat m;
    Fill(m, std::numeric_limits<double>::quiet_NaN());
    MtxIdentity(m);
    const Mat expected = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    EXPECT_TRUE(SameBits(expected, m));
}

// ----------------------------------------------------------------- MtxMul

TEST(MtxMul, AppliesTheLeftMatrixFirst) {
    // A translation by (1, 0, 0) then a scaling by 2 along x: the point 0
    // goes to 1, then to 2. In the other order it would end at 1.
    Mat translate = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 1}};
    Mat scale = {{2, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    Mat out;
    MtxMul(translate, scale, out);
    XYZ p;
    PtMulMtx(XYZ(0, 0, 0), out, &p);
    EXPECT_EQ(2.0, p.x);
    EXPECT_EQ(0.0, p.y);
    EXPECT_EQ(0.0, p.z);
}

TEST(MtxMul, CarriesTheProductOfTheLastElementsAndComputesAsIfTheyWereOne) {
    Mat a = {{1, 2, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {10, 20, 30, 2}};
    Mat b = {{1, 0, 0, 0}, {3, 1, 0, 0}, {0, 0, 1, 0}, {5, 6, 7, 3}};
    Mat out;
    Fill(out, -99);
    MtxMul(a, b, out);
    // Row 3 of a times b with a[3][3] and b[3][3] taken as 1: (10 + 60 + 5,
    // 20 + 6, 30 + 7, ...); a[3][3] = 2 would give 10 + 60 + 10.
    const Mat expected = {{7, 2, 0, 0}, {3, 1, 0, 0}, {0, 0, 1, 0}, {75, 26, 37, 6}};
    EXPECT_TRUE(SameBits(expected, out));
    EXPECT_EQ(2.0, a[3][3]);
    EXPECT_EQ(3.0, b[3][3]);
}

TEST(MtxMul, FourthColumnOfTheLeftMeetsRowThreeOfTheRightWithItsLastElementAsOne) {
    // a[0][3] = 4 multiplies b's row 3, whose last element counts as 1:
    // out[0][3] = 4 * 1 and out[0][0] = 1 + 4 * 5; out[3][3] = 9 * 0.5.
    Mat a = {{1, 0, 0, 4}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0.5}};
    Mat b = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {5, 0, 0, 9}};
    Mat out;
    MtxMul(a, b, out);
    EXPECT_EQ(21.0, out[0][0]);
    EXPECT_EQ(4.0, out[0][3]);
    EXPECT_EQ(4.5, out[3][3]);
}

TEST(MtxMul, AddsTheFourProductsInOrderFromZero) {
    // 1e16 + 1 rounds back to 1e16, so ((1e16 + 1) - 1e16) + 1 is 1; any
    // other order of the same four terms gives 0 or 2.
    Mat a = {{1e16, 1, -1e16, 1}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    Mat b = {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 0, 1, 0}, {1, 0, 0, 1}};
    Mat out;
    MtxMul(a, b, out);
    EXPECT_EQ(1.0, out[0][0]);
    // Products that are all -0 sum to +0: the element starts at +0.
    Mat neg = {{-1, -1, -1, -1}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    Mat zeroColumn = {{0, 1, 0, 0}, {0, 1, 0, 0}, {0, 1, 1, 0}, {0, 1, 0, 1}};
    MtxMul(neg, zeroColumn, out);
    EXPECT_EQ(Bits(0.0), Bits(out[0][0]));
    EXPECT_EQ(-4.0, out[0][1]);
}

TEST(MtxMul, RandomMatchesTheStatedProcedureBitForBit) {
    const unsigned seed = 5050u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> last(-3, 3);
    for (int i = 0; i < 500; ++i) {
        Mat a, b;
        RandomMatrix(gen, a);
        RandomMatrix(gen, b);
        // Zeros and negative zeros in some elements, so that -0 products
        // occur; m[3][3] not 1.
        if (i % 3 == 0) {
            a[i % 4][(i / 4) % 4] = -0.0;
            b[(i / 2) % 4][i % 4] = 0.0;
        }
        a[3][3] = last(gen);
        b[3][3] = last(gen);
        Mat keepA, keepB, expected, out;
        Copy(a, keepA);
        Copy(b, keepB);
        ProductAsStated(a, b, expected);
        MtxMul(a, b, out);
        ASSERT_TRUE(SameBits(expected, out)) << "case " << i;
        ASSERT_TRUE(SameBits(keepA, a)) << "case " << i;
        ASSERT_TRUE(SameBits(keepB, b)) << "case " << i;
    }
}

TEST(MtxMul, OutputMayBeEitherInput) {
    std::mt19937 gen(5051u);
    for (int i = 0; i < 50; ++i) {
        Mat a, b, expected;
        RandomMatrix(gen, a);
        RandomMatrix(gen, b);
        ProductAsStated(a, b, expected);
        Mat left, right;
        Copy(a, left);
        MtxMul(left, b, left);
        ASSERT_TRUE(SameBits(expected, left)) << "case " << i;
        Copy(b, right);
        MtxMul(a, right, right);
        ASSERT_TRUE(SameBits(expected, right)) << "case " << i;
        Mat square, squared;
        ProductAsStated(a, a, squared);
        Copy(a, square);
        MtxMul(square, square, square);
        ASSERT_TRUE(SameBits(squared, square)) << "case " << i;
    }
}

// The elements that make a product's bits hard to keep: zeros of both signs,
// infinities, NaN, subnormals, and magnitudes whose products overflow or
// underflow.
const double kAwkward[] = {0.0,
                           -0.0,
                           1.0,
                           -1.0,
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::denorm_min(),
                           -0x1.8p-1060,
                           std::numeric_limits<double>::min(),
                           1e300,
                           -1e300,
                           1e-300,
                           0x1.fffffffffffffp+1023,
                           3.0,
                           -0.1};

// Elements drawn from a seeded generator: Awkward() is one of kAwkward three
// times in four and an ordinary number in [-4, 4) otherwise, so that an
// awkward element meets ordinary partners as well as other awkward ones;
// Ordinary() always the ordinary number.
class ElementDraw {
public:
    explicit ElementDraw(unsigned seed) : gen_(seed) {}
    double Awkward() { return coin_(gen_) == 0 ? Ordinary() : kAwkward[pick_(gen_)]; }
    double Ordinary() { return plain_(gen_); }

private:
    std::mt19937 gen_;
    std::uniform_int_distribution<int> pick_{
        0, static_cast<int>(sizeof kAwkward / sizeof kAwkward[0]) - 1};
    std::uniform_int_distribution<int> coin_{0, 3};
    std::uniform_real_distribution<double> plain_{-4, 4};
};

bool SameBitsOrBothNan(double want, double got) {
    // A NaN's sign and payload are not kept (they vary with the order in
    // which the processor meets two NaN operands).
    return std::isnan(want) ? std::isnan(got) : Bits(want) == Bits(got);
}

TEST(MtxMul, AwkwardElementsGiveTheStatedProceduresBits) {
    const unsigned seed = 5053u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    ElementDraw draw(seed);
    for (int i = 0; i < 4000; ++i) {
        Mat a, b;
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                a[r][c] = draw.Awkward();
                b[r][c] = draw.Awkward();
            }
        }
        Mat expected, out;
        ProductAsStated(a, b, expected);
        MtxMul(a, b, out);
        for (int k = 0; k < 16; ++k) {
            ASSERT_TRUE(SameBitsOrBothNan(expected[k / 4][k % 4], out[k / 4][k % 4]))
                << "case " << i << " element " << k << ": " << expected[k / 4][k % 4] << " vs "
                << out[k / 4][k % 4];
        }
    }
}

// A constant with static storage, placed in read-only data: a write to it
// would fault.
const Mat kReadOnlyScaling = {{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {1, 2, 3, 5}};

TEST(MtxMul, ReadsAConstantInReadOnlyDataWithoutWritingIt) {
    Mat rotate = {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 7}};
    Mat expected, out;
    ProductAsStated(kReadOnlyScaling, rotate, expected);
    MtxMul(const_cast<double(*)[4]>(kReadOnlyScaling), rotate, out);
    EXPECT_TRUE(SameBits(expected, out));
    EXPECT_EQ(35.0, out[3][3]);
    MtxMul(rotate, const_cast<double(*)[4]>(kReadOnlyScaling), out);
    ProductAsStated(rotate, kReadOnlyScaling, expected);
    EXPECT_TRUE(SameBits(expected, out));
    EXPECT_EQ(5.0, kReadOnlyScaling[3][3]);
}

#if KORVEL_TEST_HAVE_MMAP
TEST(MtxMul, ReadsInputsOnAPageMappedReadOnly) {
    const long page = sysconf(_SC_PAGESIZE);
    ASSERT_GT(page, 0);
    void* mem = mmap(nullptr, static_cast<std::size_t>(page), PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(MAP_FAILED, mem);
    std::mt19937 gen(5052u);
    Mat a, b;
    RandomMatrix(gen, a);
    RandomMatrix(gen, b);
    a[3][3] = 2.5;
    b[3][3] = -0.75;
    auto* onPage = static_cast<Mat*>(mem);
    Copy(a, onPage[0]);
    Copy(b, onPage[1]);
    ASSERT_EQ(0, mprotect(mem, static_cast<std::size_t>(page), PROT_READ));
    Mat expected, out;
    ProductAsStated(a, b, expected);
    MtxMul(onPage[0], onPage[1], out);
    EXPECT_TRUE(SameBits(expected, out));
    MtxMul(onPage[0], onPage[0], out);
    ProductAsStated(a, a, expected);
    EXPECT_TRUE(SameBits(expected, out));
    EXPECT_EQ(0, munmap(mem, static_cast<std::size_t>(page)));
}
#endif

// ---------------------------------------------------------------- Det3x3

struct Det3x3Case {
    const char* name;
    double e[9];
    double expected;
};

void PrintTo(const Det3x3Case& c, std::ostream* os) {
    *os << c.name;
}

const Det3x3Case kDet3x3Cases[] = {
    {"Identity", {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1},
    {"Diagonal", {2, 0, 0, 0, 3, 0, 0, 0, 4}, 24},
    {"RowsSwapped", {0, 1, 0, 1, 0, 0, 0, 0, 1}, -1},
    {"RepeatedRow", {1, 2, 3, 1, 2, 3, 4, 5, 6}, 0},
    {"Full", {2, -1, 3, 0, 4, 1, 5, 2, -2}, -85},
};

class Det3x3Table : public ::testing::TestWithParam<Det3x3Case> {};

TEST_P(Det3x3Table, GivesTheDeterminant) {
    const Det3x3Case& c = GetParam();
    const double* e = c.e;
    EXPECT_EQ(c.expected, Det3x3(e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8]));
}

INSTANTIATE_TEST_SUITE_P(Det3x3, Det3x3Table, ::testing::ValuesIn(kDet3x3Cases),
                         CaseName<Det3x3Case>);

TEST(Det3x3, SumsTheSixProductsInTheirOrder) {
    // The exact determinant is 4.316166; summed as a e i + b f g + c d h -
    // a f h - b d i - c e g, each product from the left, it rounds to the
    // double above. Grouping the positive and negative products, pairing
    // the factors the other way or expanding by 2x2 minors each give
    // another double.
    const double det = Det3x3(0.14, -2.89, -0.36, -1.9, -2.98, 1.8, -1.97, -0.16, 1.35);
    EXPECT_EQ(0x401143c105186db6ull, Bits(det));
    EXPECT_NEAR(4.316166, det, 4e-15);
}

// ----------------------------------------------------------------- MtxDet

// The determinant by Gaussian elimination with partial pivoting in long
// double: another method than the expansion by minors.
long double LuDeterminant(const Mat m) {
    long double a[4][4];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            a[r][c] = m[r][c];
        }
    }
    long double det = 1;
    for (int k = 0; k < 4; ++k) {
        int pivot = k;
        for (int r = k + 1; r < 4; ++r) {
            if (std::fabs(a[r][k]) > std::fabs(a[pivot][k])) {
                pivot = r;
            }
        }
        if (a[pivot][k] == 0) {
            return 0;
        }
        if (pivot != k) {
            for (int c = 0; c < 4; ++c) {
                std::swap(a[k][c], a[pivot][c]);
            }
            det = -det;
        }
        det *= a[k][k];
        for (int r = k + 1; r < 4; ++r) {
            const long double f = a[r][k] / a[k][k];
            for (int c = k; c < 4; ++c) {
                a[r][c] -= f * a[k][c];
            }
        }
    }
    return det;
}

struct MtxDetCase {
    const char* name;
    Mat m;
    double expected;
};

void PrintTo(const MtxDetCase& c, std::ostream* os) {
    *os << c.name;
}

const MtxDetCase kMtxDetCases[] = {
    {"Identity", {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}, 1},
    {"DiagonalWithLastElementTakingPart",
     {{2, 0, 0, 0}, {0, 4, 0, 0}, {0, 0, 8, 0}, {0, 0, 0, 2}},
     128},
    {"TranslationOnly", {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {7, 8, 9, 1}}, 1},
    {"FourthColumnTakesPart", {{1, 0, 0, 1}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 0, 1}}, 0},
    {"TwoRowsSwapped", {{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}, -1},
    {"CyclicPermutationOfFour", {{0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {1, 0, 0, 0}}, -1},
    {"ZeroRow", {{1, 2, 3, 4}, {0, 0, 0, 0}, {5, 6, 7, 8}, {1, 1, 1, 1}}, 0},
    {"Full", {{2, 0, 1, 3}, {1, -1, 0, 2}, {0, 3, 1, -1}, {4, 1, -2, 1}}, -9},
};

class MtxDetTable : public ::testing::TestWithParam<MtxDetCase> {};

TEST_P(MtxDetTable, GivesTheDeterminant) {
    const MtxDetCase& c = GetParam();
    EXPECT_EQ(c.expected, MtxDet(c.m));
    // The independent method agrees within its own rounding: its divisions
    // round in long double, which under valgrind is no wider than double.
    EXPECT_NEAR(c.expected, static_cast<double>(LuDeterminant(c.m)), 1e-13);
}

INSTANTIATE_TEST_SUITE_P(MtxDet, MtxDetTable, ::testing::ValuesIn(kMtxDetCases),
                         CaseName<MtxDetCase>);

TEST(MtxDet, RandomAgreesWithEliminationInLongDouble) {
    const unsigned seed = 4747u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 gen(seed);
    for (int i = 0; i < 2000; ++i) {
        Mat m;
        RandomMatrix(gen, m);
        const long double expected = LuDeterminant(m);
        // Elements below 4 in magnitude: the 24 terms of the expansion are
        // each below 256, so its rounding stays well under 1e-11.
        ASSERT_NEAR(static_cast<double>(expected), MtxDet(m), 1e-11) << "case " << i;
    }
}

// The determinant's stated expansion on the exported Det3x3: each minor
// from rows 1 to 3 without column c, the other columns in their order, then
// ((m00 M00 - m01 M01) + m02 M02) - m03 M03.
double DetByDet3x3(const Mat m) {
    double minor[4];
    for (int c = 0; c < 4; ++c) {
        int k[3];
        for (int j = 0, n = 0; j < 4; ++j) {
            if (j != c) {
                k[n++] = j;
            }
        }
        minor[c] = Det3x3(m[1][k[0]], m[1][k[1]], m[1][k[2]], m[2][k[0]], m[2][k[1]], m[2][k[2]],
                          m[3][k[0]], m[3][k[1]], m[3][k[2]]);
    }
    return m[0][0] * minor[0] - m[0][1] * minor[1] + m[0][2] * minor[2] - m[0][3] * minor[3];
}

TEST(MtxDet, OrdinaryAndAwkwardElementsGiveTheExpansionsBits) {
    const unsigned seed = 4748u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    ElementDraw draw(seed);
    for (int i = 0; i < 6000; ++i) {
        Mat m;
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                // One matrix in three wholly ordinary, so that every
                // product rounds; the others mostly awkward.
                m[r][c] = i % 3 == 0 ? draw.Ordinary() : draw.Awkward();
            }
        }
        const double want = DetByDet3x3(m);
        const double got = MtxDet(m);
        ASSERT_TRUE(SameBitsOrBothNan(want, got)) << "case " << i << ": " << want << " vs " << got;
    }
}

// Golden determinants worked out separately with the expansion written in
// IEEE doubles. kAnyNan marks a NaN of any sign and payload.
struct GoldenDetCase {
    const char* name;
    Mat m;
    std::uint64_t det;
};

void PrintTo(const GoldenDetCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr std::uint64_t kAnyNanDet = ~0ull;
constexpr double kLargest = std::numeric_limits<double>::max();
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kQuietNan = std::numeric_limits<double>::quiet_NaN();

// In the first two cases rows 1 to 3, (1, 1, 0, 0), (0, 1, 1, 0) and
// (0, 0, 1, 1), make each of the four minors exactly 1.
const GoldenDetCase kGoldenDetCases[] = {
    // (-0 - +0) + -0 - +0 is -0.
    {"NegativeZero",
     {{-0.0, 0.0, -0.0, 0.0}, {1, 1, 0, 0}, {0, 1, 1, 0}, {0, 0, 1, 1}},
     1ull << 63},
    // 1 + 2^-53 rounds to 1 (a tie, to even), then 1 - 2^-53 is exact:
    // the largest double below 1. Adding the two small terms first gives 1.
    {"RowZeroSummedInOrder",
     {{1, -0x1p-53, -0x1p-53, 0}, {1, 1, 0, 0}, {0, 1, 1, 0}, {0, 0, 1, 1}},
     0x3fefffffffffffffull},
    {"EveryProductRounds",
     {{0.3, -1.7, 2.9, 0.1}, {1.1, 0.7, -0.6, -2.3}, {-2.2, 1.9, 0.4, 0.8}, {0.5, -0.9, 1.3, 1.6}},
     0x403279fbe76c8b44ull},
    {"Subnormal",
     {{5e-324, 0, 0, 0}, {0, 0.75, 0.5, 0}, {0, 0.25, 1.5, 0}, {0, 0, 0, 3}},
     0x0000000000000003ull},
    // -1e-400 - 1e-400 in exact terms, but each product is a zero: -0 - +0,
    // then + 0 M02 (+0) gives +0.
    {"ProductsUnderflowToZeros",
     {{1e-200, 1e-200, 0, 0}, {1e-200, -1e-200, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},
     0},
    {"MinorOverflowsToInfinity",
     {{1, 0, 0, 0}, {0, 1e300, 0, 0}, {0, 0, 10, 0}, {0, 0, 0, 1e10}},
     0x7ff0000000000000ull},
    // 1e300 1e300 overflows in M00 and meets a zero in M03: inf times 0.
    {"OverflowedProductMeetsZero",
     {{1, 0, 0, 0}, {0, 1e300, 0, 0}, {0, 0, 1e300, 0}, {0, 0, 0, 1}},
     kAnyNanDet},
    {"InfinitiesCancel",
     {{1, 1, 0, 0}, {1e300, 1e300, 0, 0}, {0, 1e300, 1e300, 0}, {0, 0, 1e300, 1}},
     kAnyNanDet},
    {"LargestDoubleTimesAHalf",
     {{kLargest, 0, 0, 0}, {0, 0.5, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},
     0x7fdfffffffffffffull},
    {"LargestDoubleTimesTwoOverflows",
     {{kLargest, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, -1}},
     0xfff0000000000000ull},
    {"InfiniteElement",
     {{kInfinity, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, -2}},
     0xfff0000000000000ull},
    {"InfinityTimesZero",
     {{1, 0, 0, 0}, {0, kInfinity, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},
     kAnyNanDet},
    {"NaNElement", {{1, 2, 3, 4}, {0, 1, 0, 0}, {0, 0, kQuietNan, 0}, {0, 0, 0, 1}}, kAnyNanDet},
};

class MtxDetGoldenTable : public ::testing::TestWithParam<GoldenDetCase> {};

TEST_P(MtxDetGoldenTable, KeepsTheExpansionsBits) {
    const GoldenDetCase& c = GetParam();
    const double got = MtxDet(c.m);
    if (c.det == kAnyNanDet) {
        EXPECT_TRUE(std::isnan(got)) << got;
    } else {
        EXPECT_EQ(c.det, Bits(got)) << got;
    }
}

INSTANTIATE_TEST_SUITE_P(MtxDet, MtxDetGoldenTable, ::testing::ValuesIn(kGoldenDetCases),
                         CaseName<GoldenDetCase>);

// ------------------------------------------------------------- MtxInverse

struct MtxInverseCase {
    const char* name;
    Mat m;
    Mat expected;
};

void PrintTo(const MtxInverseCase& c, std::ostream* os) {
    *os << c.name;
}

const MtxInverseCase kMtxInverseCases[] = {
    {"Identity",
     {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},
     {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
    {"Diagonal",
     {{2, 0, 0, 0}, {0, 4, 0, 0}, {0, 0, 8, 0}, {0, 0, 0, 2}},
     {{0.5, 0, 0, 0}, {0, 0.25, 0, 0}, {0, 0, 0.125, 0}, {0, 0, 0, 0.5}}},
    {"Translation",
     {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, -2, 4, 1}},
     {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {-1, 2, -4, 1}}},
    {"QuarterTurnAboutZ",
     {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},
     {{0, -1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
    // A determinant of exactly 1e-12 is not below the threshold.
    {"DeterminantAtTheThreshold",
     {{1e-12, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},
     {{1e12, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
};

class MtxInverseTable : public ::testing::TestWithParam<MtxInverseCase> {};

TEST_P(MtxInverseTable, GivesTheInverse) {
    const MtxInverseCase& c = GetParam();
    Mat inv;
    Fill(inv, -99);
    ASSERT_EQ(1, MtxInverse(c.m, inv));
    for (int r = 0; r < 4; ++r) {
        for (int col = 0; col < 4; ++col) {
            // 0 and -0 are equal here: these literal answers pin the values;
            // the golden table below pins the signs of zero as well.
            EXPECT_EQ(c.expected[r][col], inv[r][col]) << r << "," << col;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(MtxInverse, MtxInverseTable, ::testing::ValuesIn(kMtxInverseCases),
                         CaseName<MtxInverseCase>);

struct SingularCase {
    const char* name;
    Mat m;
};

void PrintTo(const SingularCase& c, std::ostream* os) {
    *os << c.name;
}

const SingularCase kSingularCases[] = {
    {"ZeroRow", {{1, 2, 3, 0}, {0, 0, 0, 0}, {4, 5, 6, 0}, {7, 8, 9, 1}}},
    {"ZeroMatrix", {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
    {"LastElementZero", {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {3, 4, 5, 0}}},
    {"ProportionalRows", {{1, 2, 3, 4}, {2, 4, 6, 8}, {0, 1, 0, 0}, {0, 0, 0, 1}}},
    // Just below 1e-12: singular.
    {"DeterminantJustBelowTheThreshold",
     {{0x1.19799812dea10p-40, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}},
};

class MtxInverseSingularTable : public ::testing::TestWithParam<SingularCase> {};

TEST_P(MtxInverseSingularTable, ReturnsZeroAndLeavesTheOutputUntouched) {
    const SingularCase& c = GetParam();
    Mat inv, sentinel;
    Fill(sentinel, -99);
    Copy(sentinel, inv);
    EXPECT_EQ(0, MtxInverse(c.m, inv));
    EXPECT_TRUE(SameBits(sentinel, inv));
    // Mapping by the inverse writes nothing either.
    XYZ out(-7, -8, -9);
    PtInvTransform(XYZ(1, 2, 3), &out, c.m);
    EXPECT_EQ(-7.0, out.x);
    EXPECT_EQ(-8.0, out.y);
    EXPECT_EQ(-9.0, out.z);
}

INSTANTIATE_TEST_SUITE_P(MtxInverse, MtxInverseSingularTable, ::testing::ValuesIn(kSingularCases),
                         CaseName<SingularCase>);

TEST(MtxInverse, ThresholdCaseIsTheNeighbourBelowOneInMinusTwelve) {
    // The singular table's element is the double just below 1e-12.
    EXPECT_EQ(std::nextafter(1e-12, 0.0), 0x1.19799812dea10p-40);
}

TEST(MtxInverse, RandomTimesTheMatrixIsTheIdentity) {
    const unsigned seed = 4949u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 gen(seed);
    int inverted = 0;
    for (int i = 0; i < 1000; ++i) {
        Mat m, inv;
        RandomMatrix(gen, m);
        // Well away from singular, so that the identity holds tightly.
        if (std::fabs(static_cast<double>(LuDeterminant(m))) < 1.0) {
            continue;
        }
        ASSERT_EQ(1, MtxInverse(m, inv)) << "case " << i;
        ++inverted;
        // Both products in long double, with every element (m[3][3]
        // included) as it stands.
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                long double left = 0, right = 0;
                for (int k = 0; k < 4; ++k) {
                    left += static_cast<long double>(inv[r][k]) * m[k][c];
                    right += static_cast<long double>(m[r][k]) * inv[k][c];
                }
                const double want = r == c ? 1.0 : 0.0;
                ASSERT_NEAR(want, static_cast<double>(left), 1e-9) << "case " << i;
                ASSERT_NEAR(want, static_cast<double>(right), 1e-9) << "case " << i;
            }
        }
    }
    EXPECT_GT(inverted, 500);
}

TEST(MtxInverse, RoundsAsTheCofactorExpansionRounds) {
    // Golden bits of the determinant by minors along row 0 and of each
    // (1/det) times the cofactor's own expansion, worked out separately;
    // the exact determinant is 18.4765... and the inverse times m is the
    // identity within 1e-15 (the long double check below on random
    // matrices).
    const Mat m = {{0.3, -1.7, 2.9, 0.1},
                   {1.1, 0.7, -0.6, -2.3},
                   {-2.2, 1.9, 0.4, 0.8},
                   {0.5, -0.9, 1.3, 1.6}};
    EXPECT_EQ(0x403279fbe76c8b44ull, Bits(MtxDet(m)));
    EXPECT_NEAR(18.4765, MtxDet(m), 1e-12);
    const std::uint64_t golden[16] = {
        0xbfcf6741f574bd2dull, 0x3fe13794c247ec70ull, 0xbfa242ef84da557eull, 0x3fe9cf9a5b440980ull,
        0xbfcd6a43a7f6697aull, 0x3fe2f36602bac1e8ull, 0x3fda85d4659da3e7ull, 0x3fe512169924e769ull,
        0x3fcf403da1055e77ull, 0x3fd2d1b3b9cef01aull, 0x3fcf5e63e24427a6ull, 0x3fd23bd775804447ull,
        0xbfd00fd9c24d3e7bull, 0xbfb2ed30f54bf2d7ull, 0x3fa71c62036c1b68ull, 0x3fe060fcf1e36375ull,
    };
    Mat inv;
    ASSERT_EQ(1, MtxInverse(m, inv));
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(golden[k], Bits(inv[k / 4][k % 4])) << k;
    }
    // In place: the same bits.
    Mat inPlace;
    Copy(m, inPlace);
    ASSERT_EQ(1, MtxInverse(inPlace, inPlace));
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(golden[k], Bits(inPlace[k / 4][k % 4])) << k;
    }
}

// Golden inverses of matrices whose cofactor expansions meet zeros of both
// signs, subnormals, products that overflow or underflow, infinities and
// NaN, worked out separately with the expansion written in IEEE doubles:
// the routine keeps those bits, signs of zero included. kAnyNan marks an
// element that is a NaN of any sign and payload.
constexpr std::uint64_t kAnyNan = ~0ull;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

struct GoldenInverseCase {
    const char* name;
    Mat m;
    std::uint64_t inv[16];
};

void PrintTo(const GoldenInverseCase& c, std::ostream* os) {
    *os << c.name;
}

const GoldenInverseCase kGoldenInverseCases[] = {
    {"AffineTurnWithZeroCofactors",
     {{0.6, 0.8, 0, 0}, {-0.8, 0.6, 0, 0}, {0, 0, 1, 0}, {1.5, -2.25, 3, 1}},
     {0x3fe3333333333333ull, 0xbfe999999999999aull, 0, 0, 0x3fe999999999999aull,
      0x3fe3333333333333ull, 0, 0, 0, 0, 0x3ff0000000000000ull, 0, 0x3fecccccccccccceull,
      0x4004666666666666ull, 0xc008000000000000ull, 0x3ff0000000000000ull}},
    {"SignedZeros",
     {{-0.0, 1, 0, 0}, {1, -0.0, 0, 0}, {0, 0, -1, -0.0}, {-0.0, 0, 0, 1}},
     {0, 0x3ff0000000000000ull, 0, 0, 0x3ff0000000000000ull, 0, 0, 0, 0, 0, 0xbff0000000000000ull,
      0, 0, 0, 0, 0x3ff0000000000000ull}},
    {"Subnormals",
     {{1, 5e-324, 0, 0}, {3e-310, 2, 0, 0}, {0, 0, 3, 1e-320}, {0, 0, -2e-315, 4}},
     {0x3ff0000000000000ull, 0x8000000000000000ull, 0, 0, 0x80001b9cd1295940ull,
      0x3fe0000000000000ull, 0, 0, 0, 0, 0x3fd5555555555555ull, 0x80000000000000a9ull, 0, 0,
      0x000000000202bc4dull, 0x3fd0000000000000ull}},
    {"HugeAndTiny",
     {{1e300, 0, 0, 0}, {0, 1e-300, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},
     {0x01a56e1fc2f8f359ull, 0, 0, 0, 0, 0x7e37e43c8800759cull, 0, 0, 0, 0, 0x3ff0000000000000ull,
      0, 0, 0, 0, 0x3ff0000000000000ull}},
    {"HugeTimesTiny",
     {{1e200, 1e200, 0, 0}, {1e200, -1e200, 0, 0}, {0, 0, 1e-200, 0}, {0, 0, 0, 1e-200}},
     {0x16587e92154ef7acull, 0x8000000000000000ull, 0x8000000000000000ull, 0x8000000000000000ull,
      0x16587e92154ef7acull, 0x8000000000000000ull, 0x8000000000000000ull, 0x8000000000000000ull,
      0x8000000000000000ull, 0x8000000000000000ull, 0x6974e718d7d7625aull, 0x8000000000000000ull,
      0x8000000000000000ull, 0x8000000000000000ull, 0x8000000000000000ull, 0x6974e718d7d7625aull}},
    // The signs of the zero elements show in two of the inverse's zeros.
    {"NegativeZeroElements",
     {{-1, 0, -0.0, 2}, {0, 0.5, 0.5, -1}, {0, 2, -0.0, 0}, {1, -1, 2, 0.5}},
     {0xbfe6276276276276ull, 0xbff3b13b13b13b14ull, 0x3fdd89d89d89d89eull, 0x3fd3b13b13b13b14ull, 0,
      0x8000000000000000ull, 0x3fe0000000000000ull, 0x8000000000000000ull, 0x3fd3b13b13b13b14ull,
      0x3fe89d89d89d89d9ull, 0xbfa3b13b13b13b14ull, 0x3fd3b13b13b13b14ull, 0x3fc3b13b13b13b14ull,
      0xbfe3b13b13b13b14ull, 0x3fcd89d89d89d89eull, 0x3fc3b13b13b13b14ull}},
    {"NegativeZeroElementsInTwoColumns",
     {{-0.0, 2, -0.0, 2}, {0, -0.0, -0.0, 1}, {2, -0.0, 2, 1}, {-1, -0.0, -0.0, -1}},
     {0x8000000000000000ull, 0xbff0000000000000ull, 0x8000000000000000ull, 0xbff0000000000000ull,
      0x3fe0000000000000ull, 0xbff0000000000000ull, 0, 0x8000000000000000ull, 0x8000000000000000ull,
      0x3fe0000000000000ull, 0x3fe0000000000000ull, 0x3ff0000000000000ull, 0x8000000000000000ull,
      0x3ff0000000000000ull, 0, 0}},
    // The cofactor of element (1, 1) is 1e300 * 1e300, an infinity, and
    // that of (1, 0) meets 0 times it.
    {"CofactorOverflows",
     {{1, 0, 0, 0}, {0, 1e-300, 0, 0}, {0, 0, 1e300, 0}, {0, 0, 0, 1e300}},
     {0x3ff0000000000000ull, kAnyNan, 0, 0, 0, 0x7ff0000000000000ull, 0, 0, 0, 0,
      0x01a56e1fc2f8f359ull, 0, 0, 0, 0, 0x01a56e1fc2f8f359ull}},
    // The determinant is infinite: 1/det is 0, and 0 times an infinite
    // cofactor a NaN.
    {"InfiniteElement",
     {{kInf, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},
     {0, 0, 0, 0, 0, kAnyNan, kAnyNan, kAnyNan, 0, kAnyNan, kAnyNan, kAnyNan, 0, kAnyNan, kAnyNan,
      kAnyNan}},
    // A NaN determinant is not below 1e-12: the inverse is all NaN.
    {"NaNElement",
     {{1, 0, 0, 0}, {0, kNan, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}},
     {kAnyNan, kAnyNan, kAnyNan, kAnyNan, kAnyNan, kAnyNan, kAnyNan, kAnyNan, kAnyNan, kAnyNan,
      kAnyNan, kAnyNan, kAnyNan, kAnyNan, kAnyNan, kAnyNan}},
};

class MtxInverseGoldenTable : public ::testing::TestWithParam<GoldenInverseCase> {};

TEST_P(MtxInverseGoldenTable, KeepsTheExpansionsBits) {
    const GoldenInverseCase& c = GetParam();
    Mat inv;
    Fill(inv, -99);
    ASSERT_EQ(1, MtxInverse(c.m, inv));
    for (int k = 0; k < 16; ++k) {
        const double got = inv[k / 4][k % 4];
        if (c.inv[k] == kAnyNan) {
            EXPECT_TRUE(std::isnan(got)) << k << ": " << got;
        } else {
            EXPECT_EQ(c.inv[k], Bits(got)) << k << ": " << got;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(MtxInverse, MtxInverseGoldenTable,
                         ::testing::ValuesIn(kGoldenInverseCases), CaseName<GoldenInverseCase>);

// ------------------------------------------------------- point mapping

TEST(PtMulMtx, AddsRowThreeAndIgnoresTheFourthColumn) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Mat m = {{1, 0, 0, nan}, {0, 1, 0, nan}, {0, 0, 1, nan}, {10, 20, 30, nan}};
    XYZ out(-1, -1, -1);
    PtMulMtx(XYZ(1, 2, 3), m, &out);
    EXPECT_EQ(11.0, out.x);
    EXPECT_EQ(22.0, out.y);
    EXPECT_EQ(33.0, out.z);
}

TEST(PtMulMtx, MapsARowVectorOnTheLeft) {
    // x picks row 0, y row 1, z row 2.
    const Mat m = {{1, 2, 3, 0}, {10, 20, 30, 0}, {100, 200, 300, 0}, {0.5, 0.25, 0.125, 1}};
    XYZ out;
    PtMulMtx(XYZ(1, 2, 3), m, &out);
    EXPECT_EQ(321.5, out.x);
    EXPECT_EQ(642.25, out.y);
    EXPECT_EQ(963.125, out.z);
    // In place.
    XYZ p(1, 2, 3);
    PtMulMtx(p, m, &p);
    EXPECT_EQ(321.5, p.x);
    EXPECT_EQ(642.25, p.y);
    EXPECT_EQ(963.125, p.z);
}

TEST(PtMulMtx, SumsLeftToRight) {
    // (1e16 * 1 + 1 * 1) + 1 * (-1e16) + 1 = 1 in this order only.
    const Mat m = {{1, 0, 0, 0}, {1, 0, 0, 0}, {-1, 0, 0, 0}, {1, 0, 0, 1}};
    XYZ out;
    PtMulMtx(XYZ(1e16, 1, 1e16), m, &out);
    EXPECT_EQ(1.0, out.x);
    // ((1 + 1) + 1e16) + 1 is 1e16 + 4; every other grouping of the four
    // terms gives 1e16 or 1e16 + 2. The same in each component.
    const Mat ones = {{1, 1, 1, 0}, {1, 1, 1, 0}, {1, 1, 1, 0}, {1, 1, 1, 1}};
    PtMulMtx(XYZ(1, 1, 1e16), ones, &out);
    EXPECT_EQ(10000000000000004.0, out.x);
    EXPECT_EQ(10000000000000004.0, out.y);
    EXPECT_EQ(10000000000000004.0, out.z);
}

TEST(PointMapping, AliasesAndComponentsAgreeBitForBit) {
    const unsigned seed = 7979u;
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> coord(-100, 100);
    for (int i = 0; i < 1000; ++i) {
        Mat m;
        RandomMatrix(gen, m);
        const XYZ p(coord(gen), coord(gen), coord(gen));
        XYZ a, b;
        PtMulMtx(p, m, &a);
        PtTransform(p, &b, m);
        ASSERT_EQ(Bits(a.x), Bits(b.x)) << "case " << i;
        ASSERT_EQ(Bits(a.y), Bits(b.y)) << "case " << i;
        ASSERT_EQ(Bits(a.z), Bits(b.z)) << "case " << i;
        ASSERT_EQ(Bits(a.x), Bits(TransformedX(p.x, p.y, p.z, m))) << "case " << i;
        ASSERT_EQ(Bits(a.y), Bits(TransformedY(p.x, p.y, p.z, m))) << "case " << i;
        ASSERT_EQ(Bits(a.z), Bits(TransformedZ(p.x, p.y, p.z, m))) << "case " << i;
        // And each within rounding of the exact image.
        for (int c = 0; c < 3; ++c) {
            const long double exact = static_cast<long double>(p.x) * m[0][c] +
                                      static_cast<long double>(p.y) * m[1][c] +
                                      static_cast<long double>(p.z) * m[2][c] + m[3][c];
            const double got = c == 0 ? a.x : c == 1 ? a.y : a.z;
            ASSERT_NEAR(static_cast<double>(exact), got, 1e-12) << "case " << i;
        }
    }
}

TEST(PtInvTransform, MapsByTheInverse) {
    // Scale by 2 then translate by (1, 2, 3): (5, 6, 7) came from (2, 2, 2).
    const Mat m = {{2, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 2, 0}, {1, 2, 3, 1}};
    XYZ out;
    PtInvTransform(XYZ(5, 6, 7), &out, m);
    EXPECT_EQ(2.0, out.x);
    EXPECT_EQ(2.0, out.y);
    EXPECT_EQ(2.0, out.z);
    XYZ p(5, 6, 7);
    PtInvTransform(p, &p, m);
    EXPECT_EQ(2.0, p.x);
    EXPECT_EQ(2.0, p.y);
    EXPECT_EQ(2.0, p.z);
}

TEST(PtInvTransform, RandomUndoesTheMapping) {
    std::mt19937 gen(8181u);
    std::uniform_real_distribution<double> coord(-10, 10);
    for (int i = 0; i < 500; ++i) {
        Mat m;
        RandomMatrix(gen, m);
        // Affine matrices well away from singular.
        m[0][3] = m[1][3] = m[2][3] = 0;
        m[3][3] = 1;
        if (std::fabs(static_cast<double>(LuDeterminant(m))) < 1.0) {
            continue;
        }
        const XYZ p(coord(gen), coord(gen), coord(gen));
        XYZ image, back;
        PtMulMtx(p, m, &image);
        PtInvTransform(image, &back, m);
        ASSERT_NEAR(p.x, back.x, 1e-9) << "case " << i;
        ASSERT_NEAR(p.y, back.y, 1e-9) << "case " << i;
        ASSERT_NEAR(p.z, back.z, 1e-9) << "case " << i;
    }
}

TEST(Pt2dTransform, AddsRowTwoAndIgnoresTheThirdColumn) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double m[3][3] = {{1, 0, nan}, {0, 1, nan}, {5, 6, nan}};
    XY out(-1, -1);
    Pt2dTransform(XY(1, 1), m, &out);
    EXPECT_EQ(6.0, out.x);
    EXPECT_EQ(7.0, out.y);
    // x picks row 0, y row 1.
    const double r[3][3] = {{2, 3, 0}, {5, 7, 0}, {0.5, 0.25, 1}};
    XY p(1, 10);
    Pt2dTransform(p, r, &p);
    EXPECT_EQ(52.5, p.x);
    EXPECT_EQ(73.25, p.y);
    // Summed left to right: (1 + 1) + 1e16 is 1e16 + 2, 1 + (1 + 1e16) is
    // 1e16.
    const double t[3][3] = {{1, 1, 0}, {1, 1, 0}, {1e16, 1e16, 1}};
    Pt2dTransform(XY(1, 1), t, &out);
    EXPECT_EQ(10000000000000002.0, out.x);
    EXPECT_EQ(10000000000000002.0, out.y);
}

} // namespace
