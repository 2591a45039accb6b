// Unit tests of the legacy text records: Save, Load and MapPointer of the ten
// legacy classes.
//
// The bytes Save writes are compared with golden files checked in under
// tests/data/records (one record of every class, written out by hand from the
// record format), and read back by Load into literal field values. Seeded
// random records are held to the C library's own "%.6f" under the C locale,
// an independent rounding, and to a long double bound. Fields are read as the
// object's doubles in storage order, which the headers pin with
// static_asserts; zeros and NaNs are compared with their signs.
#include <korvel/legacy/boxes.h>
#include <korvel/legacy/coordsys.h>
#include <korvel/legacy/mathline.h>
#include <korvel/legacy/plane.h>
#include <korvel/legacy/points.h>
#include <korvel/legacy/transf.h>

#include "case_name.h"

#include <gtest/gtest.h>

#include "interface/pins.h"
#if defined(_WIN32)
#include "windows/temp_file.h"
#endif

#include <sys/stat.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <locale.h>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#ifndef KORVEL_RECORDS_DATA_DIR
#error "KORVEL_RECORDS_DATA_DIR must name the folder of the golden record files"
#endif

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// ---------------------------------------------------------------------------
// The thirty members' exact types.

PIN(int (XY::*)(FILE*), &XY::Save);
PIN(int (XY::*)(FILE*), &XY::Load);
PIN(int (XY::*)(CMapPtrToPtr*), &XY::MapPointer);
PIN(int (XYZ::*)(FILE*), &XYZ::Save);
PIN(int (XYZ::*)(FILE*), &XYZ::Load);
PIN(int (XYZ::*)(CMapPtrToPtr*), &XYZ::MapPointer);
PIN(int (VECTOR::*)(FILE*), &VECTOR::Save);
PIN(int (VECTOR::*)(FILE*), &VECTOR::Load);
PIN(int (VECTOR::*)(CMapPtrToPtr*), &VECTOR::MapPointer);
PIN(int (XYZW::*)(FILE*), &XYZW::Save);
PIN(int (XYZW::*)(FILE*), &XYZW::Load);
PIN(int (XYZW::*)(CMapPtrToPtr*), &XYZW::MapPointer);
PIN(int (BOX::*)(FILE*), &BOX::Save);
PIN(int (BOX::*)(FILE*), &BOX::Load);
PIN(int (BOX::*)(CMapPtrToPtr*), &BOX::MapPointer);
PIN(int (BOX3D::*)(FILE*), &BOX3D::Save);
PIN(int (BOX3D::*)(FILE*), &BOX3D::Load);
PIN(int (BOX3D::*)(CMapPtrToPtr*), &BOX3D::MapPointer);
PIN(int (TRANSF::*)(FILE*), &TRANSF::Save);
PIN(int (TRANSF::*)(FILE*), &TRANSF::Load);
PIN(int (TRANSF::*)(CMapPtrToPtr*), &TRANSF::MapPointer);
PIN(int (COORDSYS::*)(FILE*), &COORDSYS::Save);
PIN(int (COORDSYS::*)(FILE*), &COORDSYS::Load);
PIN(int (COORDSYS::*)(CMapPtrToPtr*), &COORDSYS::MapPointer);
PIN(int (MATHLINE::*)(FILE*), &MATHLINE::Save);
PIN(int (MATHLINE::*)(FILE*), &MATHLINE::Load);
PIN(int (MATHLINE::*)(CMapPtrToPtr*), &MATHLINE::MapPointer);
PIN(int (PLANE::*)(FILE*), &PLANE::Save);
PIN(int (PLANE::*)(FILE*), &PLANE::Load);
PIN(int (PLANE::*)(CMapPtrToPtr*), &PLANE::MapPointer);

// ---------------------------------------------------------------------------
// Streams, fields and values

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

File TempFile() {
#if defined(_WIN32)
    return File(korvel_test::TempStream(), &std::fclose);
#else
    return File(std::tmpfile(), &std::fclose);
#endif
}

/// A temporary stream holding text, positioned at its start.
File StreamWith(const std::string& text) {
    File f = TempFile();
    if (f) {
        std::fwrite(text.data(), 1, text.size(), f.get());
        std::rewind(f.get());
    }
    return f;
}

/// Everything the stream holds, from its start.
std::string Contents(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string text;
    for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f)) {
        text.push_back(static_cast<char>(c));
    }
    return text;
}

std::string ReadGolden(const std::string& file) {
    std::ifstream in(std::string(KORVEL_RECORDS_DATA_DIR) + "/" + file, std::ios::binary);
    EXPECT_TRUE(in) << "missing golden file " << file;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

template <class T>
constexpr std::size_t kFieldCount = sizeof(T) / sizeof(double);

/// The object's doubles in storage order.
template <class T>
std::vector<double> Fields(const T& object) {
    std::vector<double> fields(kFieldCount<T>);
    std::memcpy(fields.data(), static_cast<const void*>(&object), sizeof(T));
    return fields;
}

/// Equal values with equal signs: -0 differs from 0, and every NaN of one
/// sign equals every other of that sign.
bool SameValue(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) {
        return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
    }
    return a == b && std::signbit(a) == std::signbit(b);
}

::testing::AssertionResult SameFields(const std::vector<double>& got,
                                      const std::vector<double>& want) {
    if (got.size() != want.size()) {
        return ::testing::AssertionFailure() << got.size() << " fields, want " << want.size();
    }
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (!SameValue(got[i], want[i])) {
            return ::testing::AssertionFailure()
                   << "field " << i << " is " << got[i] << (std::signbit(got[i]) ? " (-)" : "")
                   << ", want " << want[i] << (std::signbit(want[i]) ? " (-)" : "");
        }
    }
    return ::testing::AssertionSuccess();
}

/// The bytes Save writes for the object, with Save's result.
template <class T>
std::string SavedText(T& object, int* result = nullptr) {
    File f = TempFile();
    EXPECT_TRUE(f);
    if (!f) {
        return {};
    }
    const int r = object.Save(f.get());
    if (result != nullptr) {
        *result = r;
    }
    return Contents(f.get());
}

/// Load from a stream holding text, with Load's result.
template <class T>
int LoadText(const std::string& text, T& object) {
    File f = StreamWith(text);
    EXPECT_TRUE(f);
    return f ? object.Load(f.get()) : -1;
}

/// The global locale for a scope: restored on every path out of it.
class GlobalLocaleScope {
public:
    GlobalLocaleScope() : saved_(std::setlocale(LC_ALL, nullptr)) {}
    ~GlobalLocaleScope() { std::setlocale(LC_ALL, saved_.c_str()); }
    GlobalLocaleScope(const GlobalLocaleScope&) = delete;
    GlobalLocaleScope& operator=(const GlobalLocaleScope&) = delete;

private:
    std::string saved_;
};

#if defined(_WIN32)
// The C run-time's name of a decimal-comma locale (Windows and Wine).
const char kCommaLocale[] = "German_Germany.1252";
#else
const char kCommaLocale[] = "de_DE.UTF-8";
#endif

/// Whether a missing comma locale fails the test instead of skipping it
/// (CI sets KORVEL_REQUIRE_COMMA_LOCALE=1, having installed it).
bool CommaLocaleRequired() {
    const char* required = std::getenv("KORVEL_REQUIRE_COMMA_LOCALE");
    return required != nullptr && std::string(required) == "1";
}

// ---------------------------------------------------------------------------
// Golden records: one of every class, built through the public interface.
// The golden file is what Save must write; `fields` is what Load must store
// from it.

XY BuildXY() {
    return XY(-0.0, 1e-7); // negative zero, and a value below 0.0000005
}
XYZ BuildXYZ() {
    return XYZ(1.0, -2.5, 0.0);
}
VECTOR BuildVECTOR() {
    return VECTOR(1e10, -1e10, 0.5);
}
XYZW BuildXYZW() {
    return XYZW(kInf, -kInf, kNaN, -kNaN);
}
BOX BuildBOX() {
    return BOX(-1e-7, 4e-7, 6e-7, -6e-7);
}
BOX3D BuildBOX3D() {
    return BOX3D(XYZ(0, 1, 2), XYZ(3, 4, 5));
}
TRANSF BuildTRANSF() {
    return TRANSF();
}
COORDSYS BuildCOORDSYS() {
    return COORDSYS(XYZ(1, 2, -3), VECTOR(0, 0, 2), VECTOR(5, 0, 0));
}
MATHLINE BuildMATHLINE() {
    return MATHLINE(XYZ(1, 2, 3), VECTOR(0, 3, 4));
}
PLANE BuildPLANE() {
    return PLANE();
}

template <class T, T (*Build)()>
int SaveBuilt(std::FILE* f) {
    T object = Build();
    return object.Save(f);
}

/// Load into a default object; its fields; and, when resave is given, Save
/// of the loaded object to it.
template <class T>
int LoadFresh(std::FILE* f, std::vector<double>* fields, std::FILE* resave) {
    T object;
    const int result = object.Load(f);
    *fields = Fields(object);
    if (resave != nullptr) {
        object.Save(resave);
    }
    return result;
}

/// Load from f, then MapPointer with map and with null: both results 1 and
/// the object's bytes unchanged.
template <class T>
bool MapPointerKeeps(std::FILE* f, CMapPtrToPtr* map) {
    T object;
    object.Load(f);
    const std::vector<double> before = Fields(object);
    const bool ones = object.MapPointer(map) == 1 && object.MapPointer(nullptr) == 1;
    return ones && SameFields(Fields(object), before);
}

struct GoldenCase {
    std::string name;
    std::string file;
    std::vector<double> fields;
    int (*save)(std::FILE*);
    int (*load)(std::FILE*, std::vector<double>*, std::FILE*);
    bool (*mapPointerKeeps)(std::FILE*, CMapPtrToPtr*);
};

void PrintTo(const GoldenCase& c, std::ostream* os) {
    *os << c.name;
}

template <class T, T (*Build)()>
GoldenCase Golden(const char* name, const char* file, std::vector<double> fields) {
    return {
        name, file, std::move(fields), &SaveBuilt<T, Build>, &LoadFresh<T>, &MapPointerKeeps<T>};
}

const std::vector<double> kIdentityFields = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};

std::vector<GoldenCase> GoldenCases() {
    return {
        Golden<XY, BuildXY>("XY_NegativeZeroAndTiny", "xy.txt", {-0.0, 0.0}),
        Golden<XYZ, BuildXYZ>("XYZ", "xyz.txt", {1.0, -2.5, 0.0}),
        Golden<VECTOR, BuildVECTOR>("VECTOR_TenToTheTen", "vector.txt", {1e10, -1e10, 0.5}),
        Golden<XYZW, BuildXYZW>("XYZW_InfinitiesAndNaNs", "xyzw.txt", {kInf, -kInf, kNaN, -kNaN}),
        Golden<BOX, BuildBOX>("BOX_RoundedToSixDecimals", "box.txt", {-0.0, 0.0, 1e-6, -1e-6}),
        Golden<BOX3D, BuildBOX3D>("BOX3D", "box3d.txt", {0, 1, 2, 3, 4, 5}),
        Golden<TRANSF, BuildTRANSF>("TRANSF_Identity", "transf.txt", kIdentityFields),
        Golden<COORDSYS, BuildCOORDSYS>("COORDSYS_FrameThenInverse", "coordsys.txt",
                                        {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1,  2,  -3, 1,
                                         1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, -1, -2, 3,  1}),
        Golden<MATHLINE, BuildMATHLINE>("MATHLINE", "mathline.txt", {1, 2, 3, 0, 0.6, 0.8}),
        Golden<PLANE, BuildPLANE>("PLANE_Default", "plane.txt", {0, 0, 1, 0, 0, 0, 0, 0, 0, 1}),
    };
}

class GoldenRecord : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenRecord, SaveWritesTheGoldenBytes) {
    const GoldenCase& c = GetParam();
    File f = TempFile();
    ASSERT_TRUE(f);
    EXPECT_EQ(c.save(f.get()), 1);
    EXPECT_EQ(Contents(f.get()), ReadGolden(c.file));
}

TEST_P(GoldenRecord, LoadReadsTheGoldenFields_AndSavesTheSameBytesAgain) {
    const GoldenCase& c = GetParam();
    const std::string golden = ReadGolden(c.file);
    File in = StreamWith(golden);
    File out = TempFile();
    ASSERT_TRUE(in && out);
    std::vector<double> fields;
    EXPECT_EQ(c.load(in.get(), &fields, out.get()), 1);
    EXPECT_TRUE(SameFields(fields, c.fields));
    EXPECT_EQ(std::fgetc(in.get()), EOF) << "the whole record was read, its last newline too";
    EXPECT_EQ(Contents(out.get()), golden);
}

TEST_P(GoldenRecord, MapPointerReturnsOneAndChangesNothing) {
    const GoldenCase& c = GetParam();
    int key = 0;
    int value = 0;
    CMapPtrToPtr empty;
    CMapPtrToPtr one;
    one.SetAt(&key, &value);
    for (CMapPtrToPtr* map : {&empty, &one}) {
        File in = StreamWith(ReadGolden(c.file));
        ASSERT_TRUE(in);
        EXPECT_TRUE(c.mapPointerKeeps(in.get(), map));
    }
    EXPECT_EQ(empty.GetCount(), 0);
    void* found = nullptr;
    EXPECT_EQ(one.GetCount(), 1);
    EXPECT_TRUE(one.Lookup(&key, found));
    EXPECT_EQ(found, &value);
}

TEST_P(GoldenRecord, SaveReportsAFailedWrite) {
    const GoldenCase& c = GetParam();
    // A stream opened for reading only refuses every write.
    File readOnly(std::fopen((std::string(KORVEL_RECORDS_DATA_DIR) + "/" + c.file).c_str(), "r"),
                  &std::fclose);
    ASSERT_TRUE(readOnly);
    EXPECT_EQ(c.save(readOnly.get()), 0);

    // /dev/full, unbuffered, so the first write already fails (no space).
    File full(std::fopen("/dev/full", "w"), &std::fclose);
    if (full) {
        ASSERT_EQ(std::setvbuf(full.get(), nullptr, _IONBF, 0), 0);
        EXPECT_EQ(c.save(full.get()), 0);
        EXPECT_NE(std::ferror(full.get()), 0);
    }
}

TEST_P(GoldenRecord, LoadOfAnEmptyStreamReturnsZeroAndKeepsTheDefault) {
    const GoldenCase& c = GetParam();
    File empty = StreamWith("");
    File untouched = StreamWith("");
    ASSERT_TRUE(empty && untouched);
    std::vector<double> loaded;
    std::vector<double> defaults;
    EXPECT_EQ(c.load(empty.get(), &loaded, nullptr), 0);
    c.load(untouched.get(), &defaults, nullptr);
    EXPECT_TRUE(SameFields(loaded, defaults));
}

INSTANTIATE_TEST_SUITE_P(EveryClass, GoldenRecord, ::testing::ValuesIn(GoldenCases()),
                         CaseName<GoldenCase>);

// ---------------------------------------------------------------------------
// The lines of a record

TEST(LegacyRecordFormat, TransfWritesTheFourthColumnBeforeTheOrigin_AndM33Alone) {
    double m[4][4];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            m[i][j] = 10 * i + j + 1;
        }
    }
    TRANSF t(m);
    EXPECT_EQ(SavedText(t), "1.000000 2.000000 3.000000\n"
                            "11.000000 12.000000 13.000000\n"
                            "21.000000 22.000000 23.000000\n"
                            "4.000000 14.000000 24.000000\n"
                            "31.000000 32.000000 33.000000\n"
                            "34.000000\n");
}

TEST(LegacyRecordFormat, PlaneWritesItsCoefficientsThenItsPointThenItsNormal) {
    PLANE p(0, 0, 2, -4); // z = 2
    EXPECT_EQ(SavedText(p), "0.000000 0.000000 1.000000 -2.000000\n"
                            "0.000000 0.000000 2.000000\n"
                            "0.000000 0.000000 1.000000\n");
}

struct NumberCase {
    std::string name;
    double value;
    std::string text;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.name;
}

class LegacyRecordNumber : public ::testing::TestWithParam<NumberCase> {};

// Each number as "%lf" writes it: six decimals, rounded to nearest (ties to
// even on the exact binary value), no exponent.
TEST_P(LegacyRecordNumber, IsWrittenWithSixDecimals) {
    const NumberCase& c = GetParam();
    XY p(c.value, 1.0);
    EXPECT_EQ(SavedText(p), c.text + " 1.000000\n");
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, LegacyRecordNumber,
    ::testing::Values(NumberCase{"Zero", 0.0, "0.000000"},
                      NumberCase{"NegativeZero", -0.0, "-0.000000"},
                      NumberCase{"BelowHalfAMillionth", 1e-7, "0.000000"},
                      NumberCase{"NegativeBelowHalfAMillionth", -4.9e-7, "-0.000000"},
                      NumberCase{"AboveHalfAMillionth", 5.1e-7, "0.000001"},
                      NumberCase{"TiesToEvenOnAnExactHalf", 0.0078125, "0.007812"},
                      NumberCase{"NegativeHalf", -0.5, "-0.500000"},
                      NumberCase{"TenToTheTen", 1e10, "10000000000.000000"},
                      NumberCase{"LargeNoExponent", 1e20, "100000000000000000000.000000"},
                      NumberCase{"Infinity", kInf, "inf"},
                      NumberCase{"NegativeInfinity", -kInf, "-inf"}, NumberCase{"NaN", kNaN, "nan"},
                      NumberCase{"NegativeNaN", -kNaN, "-nan"}),
    CaseName<NumberCase>);

// ---------------------------------------------------------------------------
// What Load accepts, and what it keeps when a number is missing

struct LoadCase {
    std::string name;
    std::string text;
    int result;
    double x, y, z; // the XYZ after Load, starting from (9, 9, 9)
};

void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

class LegacyRecordLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LegacyRecordLoad, XyzFromText) {
    const LoadCase& c = GetParam();
    XYZ p(9, 9, 9);
    EXPECT_EQ(LoadText(c.text, p), c.result);
    EXPECT_TRUE(SameFields(Fields(p), {c.x, c.y, c.z}));
}

INSTANTIATE_TEST_SUITE_P(
    Accepted, LegacyRecordLoad,
    ::testing::Values(LoadCase{"OneLine", "1.000000 -2.500000 0.000000\n", 1, 1, -2.5, 0},
                      LoadCase{"ThreeLines", "1\n2\n3\n", 1, 1, 2, 3},
                      LoadCase{"TabsAndBlankLines", "\t 1\t\t2\n\n\n   3", 1, 1, 2, 3},
                      LoadCase{"NoNewlineAtTheEnd", "1 2 3", 1, 1, 2, 3},
                      LoadCase{"CarriageReturns", "1 2 3\r\n", 1, 1, 2, 3},
                      LoadCase{"ExponentNotation", "1e0 2.5E+1 -3e-2\n", 1, 1, 25, -0.03},
                      LoadCase{"SignsAndNoLeadingDigit", "+1 -.5 .25\n", 1, 1, -0.5, 0.25},
                      LoadCase{"TinyValueReadsAsZero", "0.000000 0 -0.000000\n", 1, 0, 0, -0.0},
                      LoadCase{"InfinityAndNaN", "inf -INF nan\n", 1, kInf, -kInf, kNaN},
                      LoadCase{"NegativeNaN", "-nan 0 0\n", 1, -kNaN, 0, 0}),
    CaseName<LoadCase>);

INSTANTIATE_TEST_SUITE_P(ShortOrMalformed_ReturnZeroAndKeepTheUnreadFields, LegacyRecordLoad,
                         ::testing::Values(LoadCase{"Empty", "", 0, 9, 9, 9},
                                           LoadCase{"WhiteSpaceOnly", " \n\t\n", 0, 9, 9, 9},
                                           LoadCase{"TwoNumbers", "7 8", 0, 7, 8, 9},
                                           LoadCase{"Letters", "abc", 0, 9, 9, 9},
                                           LoadCase{"LetterInTheMiddle", "1 x 3", 0, 1, 9, 9},
                                           LoadCase{"LoneMinus", "1 2 -", 0, 1, 2, 9},
                                           LoadCase{"DecimalComma", "1,5 2 3", 0, 1, 9, 9}),
                         CaseName<LoadCase>);

TEST(LegacyRecordLoad, ShortTransfFillsItsFieldsInRecordOrder_AndKeepsTheRest) {
    double m[4][4];
    for (auto& row : m) {
        for (double& e : row) {
            e = 99;
        }
    }
    TRANSF t(m);
    EXPECT_EQ(LoadText("1 2 3\n4 5 6\n7 8 9\n10\n", t), 0);
    const double want[4][4] = {{1, 2, 3, 10}, {4, 5, 6, 99}, {7, 8, 9, 99}, {99, 99, 99, 99}};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_EQ(t(i, j), want[i][j]) << "m" << i << j;
        }
    }
}

TEST(LegacyRecordLoad, ShortPlaneKeepsItsNormal) {
    PLANE p(XYZ(9, 9, 9), VECTOR(0, 1, 0));
    const std::vector<double> before = Fields(p);
    EXPECT_EQ(LoadText("1 2 3 4\n5 6 7\n", p), 0);
    EXPECT_TRUE(SameFields(Fields(p), {1, 2, 3, 4, 5, 6, 7, before[7], before[8], before[9]}));
}

TEST(LegacyRecordLoad, CompositeReadsItsNextPartFromWhereTheStreamStopped_AndStillReturnsZero) {
    MATHLINE l(XYZ(9, 9, 9), VECTOR(1, 0, 0));
    // The through point's z meets a lone '-', which the read consumes and
    // rejects; the direction is then read from the numbers after it.
    EXPECT_EQ(LoadText("1 2 - 4 5 6\n", l), 0);
    EXPECT_TRUE(SameFields(Fields(l), {1, 2, 9, 4, 5, 6}));
}

TEST(LegacyRecordLoad, CoordsysKeepsAStoredInverseThatDoesNotBelongToItsFrame) {
    COORDSYS c;
    const std::string text = "1 0 0\n0 1 0\n0 0 1\n0 0 0\n1 2 3\n1\n"  // frame moved to (1, 2, 3)
                             "1 0 0\n0 1 0\n0 0 1\n0 0 0\n0 0 0\n1\n"; // identity as its inverse
    EXPECT_EQ(LoadText(text, c), 1);
    EXPECT_TRUE(SameFields(Fields(c.GetTransFromUCSToWCSMatrix()),
                           {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 2, 3, 1}));
    EXPECT_TRUE(SameFields(Fields(c.GetTransFromWCSToUCSMatrix()), kIdentityFields));
    EXPECT_EQ(SavedText(c), "1.000000 0.000000 0.000000\n0.000000 1.000000 0.000000\n"
                            "0.000000 0.000000 1.000000\n0.000000 0.000000 0.000000\n"
                            "1.000000 2.000000 3.000000\n1.000000\n"
                            "1.000000 0.000000 0.000000\n0.000000 1.000000 0.000000\n"
                            "0.000000 0.000000 1.000000\n0.000000 0.000000 0.000000\n"
                            "0.000000 0.000000 0.000000\n1.000000\n");
}

TEST(LegacyRecordLoad, CoordsysWithOnlyItsFrameKeepsItsInverse) {
    COORDSYS c(XYZ(5, 6, 7), VECTOR(0, 0, 1), VECTOR(1, 0, 0));
    const std::vector<double> inverse = Fields(c.GetTransFromWCSToUCSMatrix());
    EXPECT_EQ(LoadText("1 0 0\n0 1 0\n0 0 1\n0 0 0\n1 2 3\n1\n", c), 0);
    EXPECT_TRUE(SameFields(Fields(c.GetTransFromUCSToWCSMatrix()),
                           {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 2, 3, 1}));
    EXPECT_TRUE(SameFields(Fields(c.GetTransFromWCSToUCSMatrix()), inverse));
}

/// The numbers first .. first + count - 1, one blank between them.
std::string Counting(int first, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += std::to_string(first + i) + (i + 1 < count ? " " : "\n");
    }
    return text;
}

/// Load of every class, from an object whose fields are all 99: a record
/// that ends one number early, and a record whose first number is a lone
/// '-' (read and rejected, so the first line's fields stay; a composite then
/// reads its next parts from the numbers after it). firstLine is how many
/// numbers the record's first line holds.
template <class T>
void CheckDamagedRecords(const char* name, std::size_t firstLine) {
    SCOPED_TRACE(name);
    const int n = static_cast<int>(kFieldCount<T>);
    std::string sentinels;
    for (int i = 0; i < n; ++i) {
        sentinels += "99\n";
    }

    T shortRecord;
    ASSERT_EQ(LoadText(sentinels, shortRecord), 1);
    EXPECT_EQ(LoadText(Counting(1, n - 1), shortRecord), 0);
    std::vector<double> want(n, 99.0);
    for (int i = 0; i + 1 < n; ++i) {
        want[i] = i + 1;
    }
    EXPECT_TRUE(SameFields(Fields(shortRecord), want)) << "one number short";

    T badFirst;
    ASSERT_EQ(LoadText(sentinels, badFirst), 1);
    EXPECT_EQ(LoadText("- " + Counting(1, n - 1), badFirst), 0);
    want.assign(n, 99.0);
    for (int i = static_cast<int>(firstLine); i < n; ++i) {
        want[i] = i + 1 - static_cast<int>(firstLine);
    }
    EXPECT_TRUE(SameFields(Fields(badFirst), want)) << "first number unreadable";
}

TEST(LegacyRecordLoad,
     DamagedRecordOfEveryClass_ReturnsZero_KeepsWhatWasNotRead_ReadsTheLaterParts) {
    CheckDamagedRecords<XY>("XY", 2);
    CheckDamagedRecords<XYZ>("XYZ", 3);
    CheckDamagedRecords<VECTOR>("VECTOR", 3);
    CheckDamagedRecords<XYZW>("XYZW", 4);
    CheckDamagedRecords<BOX>("BOX", 4);
    CheckDamagedRecords<BOX3D>("BOX3D", 6);
    CheckDamagedRecords<TRANSF>("TRANSF", 3);
    CheckDamagedRecords<COORDSYS>("COORDSYS", 3);
    CheckDamagedRecords<MATHLINE>("MATHLINE", 3);
    CheckDamagedRecords<PLANE>("PLANE", 4);
}

#if defined(__GLIBC__)
/// A write-only stream whose sink refuses its first write and takes every
/// later one, with a buffer of four bytes, so that the first line of a
/// record fails and the lines after it go through.
class FailsOnceStream {
public:
    FailsOnceStream() {
        cookie_io_functions_t io{};
        io.write = &FailsOnceStream::Write;
        stream_ = fopencookie(this, "w", io);
        if (stream_ != nullptr && std::setvbuf(stream_, buffer_, _IOFBF, sizeof buffer_) != 0) {
            std::fclose(stream_);
            stream_ = nullptr;
        }
    }
    ~FailsOnceStream() {
        if (stream_ != nullptr) {
            std::fclose(stream_);
        }
    }
    FailsOnceStream(const FailsOnceStream&) = delete;
    FailsOnceStream& operator=(const FailsOnceStream&) = delete;

    std::FILE* get() const { return stream_; }
    /// What the sink took, after flushing the stream.
    const std::string& Delivered() {
        std::fflush(stream_);
        return delivered_;
    }

private:
    static ssize_t Write(void* cookie, const char* data, std::size_t size) {
        auto* self = static_cast<FailsOnceStream*>(cookie);
        if (!self->failed_) {
            self->failed_ = true;
            return -1;
        }
        self->delivered_.append(data, size);
        return static_cast<ssize_t>(size);
    }

    std::FILE* stream_ = nullptr;
    char buffer_[4] = {};
    bool failed_ = false;
    std::string delivered_;
};

TEST_P(GoldenRecord, SaveGoesOnAfterAFailedWrite_AndReportsIt) {
    const GoldenCase& c = GetParam();
    FailsOnceStream out;
    ASSERT_NE(out.get(), nullptr);
    EXPECT_EQ(c.save(out.get()), 0);
    const std::string golden = ReadGolden(c.file);
    const std::string afterFirstLine = golden.substr(golden.find('\n') + 1);
    const std::string& delivered = out.Delivered();
    ASSERT_GE(delivered.size(), afterFirstLine.size()) << delivered;
    EXPECT_EQ(delivered.substr(delivered.size() - afterFirstLine.size()), afterFirstLine)
        << "every line after the failed one is still written";
}
#endif

// ---------------------------------------------------------------------------
// The caller's stream

TEST(LegacyRecordStream,
     RecordsInterleaveWithTheCallersData_AndTheStreamIsNeitherFlushedNorClosed) {
    File f = TempFile();
    ASSERT_TRUE(f);
    ASSERT_EQ(std::setvbuf(f.get(), nullptr, _IOFBF, 1 << 16), 0);
    XYZ p(1, -2.5, 0);
    PLANE q;
    std::fputs("drawing 7\n", f.get());
    EXPECT_EQ(p.Save(f.get()), 1);
    std::fputs("-- caller --\n", f.get());
    EXPECT_EQ(q.Save(f.get()), 1);
    const std::string want = "drawing 7\n1.000000 -2.500000 0.000000\n-- caller --\n"
                             "0.000000 0.000000 1.000000 0.000000\n0.000000 0.000000 0.000000\n"
                             "0.000000 0.000000 1.000000\n";
    // Written at the position, which moved on by the record; nothing flushed
    // to the file yet.
    EXPECT_EQ(std::ftell(f.get()), static_cast<long>(want.size()));
    struct stat status {};
    ASSERT_EQ(fstat(fileno(f.get()), &status), 0);
    EXPECT_EQ(status.st_size, 0);
    EXPECT_EQ(Contents(f.get()), want);

    std::rewind(f.get());
    char line[64];
    ASSERT_NE(std::fgets(line, sizeof line, f.get()), nullptr);
    EXPECT_STREQ(line, "drawing 7\n");
    XYZ p2;
    EXPECT_EQ(p2.Load(f.get()), 1);
    ASSERT_NE(std::fgets(line, sizeof line, f.get()), nullptr);
    EXPECT_STREQ(line, "-- caller --\n");
    PLANE q2(XYZ(1, 1, 1), VECTOR(1, 0, 0));
    EXPECT_EQ(q2.Load(f.get()), 1);
    EXPECT_EQ(std::fgetc(f.get()), EOF);
    EXPECT_TRUE(SameFields(Fields(p2), Fields(p)));
    EXPECT_TRUE(SameFields(Fields(q2), Fields(q)));
}

// ---------------------------------------------------------------------------
// Round trip of seeded random records

/// A random double: mostly ordinary magnitudes from 1e-12 to 1e15 of either
/// sign, some exactly on or next to a six-decimal rounding boundary, and now
/// and then a zero of either sign, an infinity or a NaN.
double RandomValue(std::mt19937_64& rng) {
    std::uniform_int_distribution<int> kind(0, 19);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_real_distribution<double> exponent(-12.0, 15.0);
    std::uniform_int_distribution<long long> micro(-2000000000LL, 2000000000LL);
    const double sign = unit(rng) < 0 ? -1.0 : 1.0;
    switch (kind(rng)) {
    case 0:
        return sign * 0.0;
    case 1:
        return sign * kInf;
    case 2:
        return std::copysign(kNaN, sign);
    case 3: // on a half-millionth boundary, and its neighbours
    case 4: {
        const double boundary = (static_cast<double>(micro(rng)) + 0.5) / 1e6;
        const int step = kind(rng) % 3;
        return step == 0 ? boundary : std::nextafter(boundary, step == 1 ? -kInf : kInf);
    }
    case 5:
        return unit(rng);
    default:
        return sign * std::pow(10.0, exponent(rng));
    }
}

/// text of one number as "%.6f" writes it under the C locale.
std::string SixDecimals(double v) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.6f", v);
    return buffer;
}

/// Full precision, so that Load must store exactly v.
std::string Exact(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

/// The record text of fields with the given numbers per line, each number
/// "%.6f" (or the exact form).
std::string RecordText(const std::vector<double>& fields, const std::vector<int>& lines,
                       bool exact) {
    std::string text;
    std::size_t next = 0;
    for (int count : lines) {
        for (int i = 0; i < count; ++i) {
            text += (exact ? Exact(fields[next]) : SixDecimals(fields[next]));
            text += (i + 1 < count ? " " : "\n");
            ++next;
        }
    }
    EXPECT_EQ(next, fields.size());
    return text;
}

template <class T>
void CheckRoundTrip(const char* name, const std::vector<int>& lines, std::uint64_t seed) {
    SCOPED_TRACE(::testing::Message() << name << ", seed " << seed);
    std::mt19937_64 rng(seed);
    for (int round = 0; round < 300; ++round) {
        std::vector<double> values(kFieldCount<T>);
        for (double& v : values) {
            v = RandomValue(rng);
        }
        // Built by Load from full-precision text, which it must store exactly.
        T object;
        ASSERT_EQ(LoadText(RecordText(values, lines, true), object), 1);
        ASSERT_TRUE(SameFields(Fields(object), values));

        int result = 0;
        const std::string first = SavedText(object, &result);
        EXPECT_EQ(result, 1);
        ASSERT_EQ(first, RecordText(values, lines, false)) << "round " << round;

        T loaded;
        ASSERT_EQ(LoadText(first, loaded), 1);
        const std::vector<double> got = Fields(loaded);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const double v = values[i];
            // The independent rounding: the C library's "%.6f", read back.
            const double rounded = std::strtod(SixDecimals(v).c_str(), nullptr);
            ASSERT_TRUE(SameValue(got[i], rounded)) << "round " << round << ", field " << i;
            if (std::isfinite(v)) {
                // Within half a millionth, plus half an ulp of the result.
                const long double error =
                    std::fabs(static_cast<long double>(got[i]) - static_cast<long double>(v));
                const long double ulp =
                    std::fabs(static_cast<long double>(std::nextafter(got[i], kInf) - got[i]));
                EXPECT_LE(error, 5e-7L + ulp / 2) << "round " << round << ", field " << i;
            }
        }
        EXPECT_EQ(SavedText(loaded), first) << "round " << round;
    }
}

TEST(LegacyRecordRoundTrip, SaveLoadSaveGivesTheSameBytes_AndTheValuesRoundedToSixDecimals) {
    const std::vector<int> transf = {3, 3, 3, 3, 3, 1};
    std::vector<int> coordsys = transf;
    coordsys.insert(coordsys.end(), transf.begin(), transf.end());
    CheckRoundTrip<XY>("XY", {2}, 101);
    CheckRoundTrip<XYZ>("XYZ", {3}, 102);
    CheckRoundTrip<VECTOR>("VECTOR", {3}, 103);
    CheckRoundTrip<XYZW>("XYZW", {4}, 104);
    CheckRoundTrip<BOX>("BOX", {4}, 105);
    CheckRoundTrip<BOX3D>("BOX3D", {6}, 106);
    CheckRoundTrip<TRANSF>("TRANSF", transf, 107);
    CheckRoundTrip<COORDSYS>("COORDSYS", coordsys, 108);
    CheckRoundTrip<MATHLINE>("MATHLINE", {3, 3}, 109);
    CheckRoundTrip<PLANE>("PLANE", {4, 3, 3}, 110);
}

// ---------------------------------------------------------------------------
// Locales

TEST(LegacyRecordLocale, CommaLocaleSetGlobally_WritesAndReadsTheSameBytes) {
    const GlobalLocaleScope restore;
    if (std::setlocale(LC_ALL, kCommaLocale) == nullptr) {
        if (CommaLocaleRequired()) {
            FAIL() << kCommaLocale << " is not installed (Debian: locales-all)";
        }
        GTEST_SKIP() << kCommaLocale << " is not installed";
    }
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    ASSERT_STREQ(probe, "0,5") << "the locale must really write a decimal comma";

    for (const GoldenCase& c : GoldenCases()) {
        SCOPED_TRACE(c.name);
        const std::string golden = ReadGolden(c.file);
        File out = TempFile();
        ASSERT_TRUE(out);
        EXPECT_EQ(c.save(out.get()), 1);
        EXPECT_EQ(Contents(out.get()), golden);

        File in = StreamWith(golden);
        ASSERT_TRUE(in);
        std::vector<double> fields;
        EXPECT_EQ(c.load(in.get(), &fields, nullptr), 1);
        EXPECT_TRUE(SameFields(fields, c.fields));
    }
    XYZ p;
    EXPECT_EQ(LoadText("1.5 2.25 -3.125\n", p), 1);
    EXPECT_TRUE(SameFields(Fields(p), {1.5, 2.25, -3.125}));
    // The global locale is the caller's as before.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), kCommaLocale);
}

#if defined(_WIN32)
// Windows has no uselocale: a thread has a locale of its own once
// _configthreadlocale(_ENABLE_PER_THREAD_LOCALE) is in force, and setlocale
// then sets that thread's alone.

/// Gives the calling thread a comma locale of its own for the scope's
/// lifetime; Active() is false when the locale is missing.
class ThreadCommaLocale {
public:
    ThreadCommaLocale() : mode_(_configthreadlocale(0)) {
        _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
        saved_ = std::setlocale(LC_ALL, nullptr);
        active_ = std::setlocale(LC_ALL, kCommaLocale) != nullptr;
    }
    ~ThreadCommaLocale() {
        std::setlocale(LC_ALL, saved_.c_str());
        _configthreadlocale(mode_);
    }
    ThreadCommaLocale(const ThreadCommaLocale&) = delete;
    ThreadCommaLocale& operator=(const ThreadCommaLocale&) = delete;

    bool Active() const { return active_; }
    /// Whether the thread still has its own locale and it is the comma one.
    bool Intact() const {
        const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
        return _configthreadlocale(0) == _ENABLE_PER_THREAD_LOCALE && numeric != nullptr &&
               std::string(numeric) == kCommaLocale;
    }

private:
    int mode_;
    std::string saved_;
    bool active_ = false;
};

TEST(LegacyRecordLocale, CommaLocaleOfTheCallingThread_IsItsLocaleAgainAfterEveryCall) {
    const ThreadCommaLocale comma;
    if (!comma.Active()) {
        if (CommaLocaleRequired()) {
            FAIL() << kCommaLocale << " is not known to the C run-time";
        }
        GTEST_SKIP() << kCommaLocale << " is not known to the C run-time";
    }
    XYZ p(1.5, -0.25, 1e10);
    int result = 0;
    EXPECT_EQ(SavedText(p, &result), "1.500000 -0.250000 10000000000.000000\n");
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(comma.Intact()) << "after Save";

    XYZ q;
    EXPECT_EQ(LoadText("2.5 3.5 4.5", q), 1);
    EXPECT_TRUE(SameFields(Fields(q), {2.5, 3.5, 4.5}));
    EXPECT_TRUE(comma.Intact()) << "after Load";

    EXPECT_EQ(LoadText("2.5 x", q), 0);
    EXPECT_TRUE(comma.Intact()) << "after a failed Load";

    File readOnly(std::fopen((std::string(KORVEL_RECORDS_DATA_DIR) + "/xyz.txt").c_str(), "r"),
                  &std::fclose);
    ASSERT_TRUE(readOnly);
    EXPECT_EQ(p.Save(readOnly.get()), 0);
    EXPECT_TRUE(comma.Intact()) << "after a failed Save";

    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    EXPECT_STREQ(probe, "0,5");
}

// Threads with a comma locale of their own and threads with the global one
// write and read the same bytes side by side.
TEST(LegacyRecordLocale, ThreadsWithLocalesOfTheirOwn_WriteAndReadTheSameBytesAtOnce) {
    const std::string golden = ReadGolden("coordsys.txt");
    const std::vector<double> fields = GoldenCases()[7].fields;
    ASSERT_EQ(GoldenCases()[7].file, "coordsys.txt");
    constexpr int kThreads = 4;
    int failures[kThreads] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::unique_ptr<ThreadCommaLocale> own;
            if (t % 2 == 1) {
                own = std::make_unique<ThreadCommaLocale>();
                if (!own->Active() && CommaLocaleRequired()) {
                    failures[t] += 1;
                }
            }
            for (int round = 0; round < 50; ++round) {
                COORDSYS c = BuildCOORDSYS();
                COORDSYS back;
                const std::string text = SavedText(c);
                const bool same =
                    text == golden && LoadText(text, back) == 1 && SameFields(Fields(back), fields);
                failures[t] += same ? 0 : 1;
            }
            if (own && own->Active()) {
                failures[t] += own->Intact() ? 0 : 1;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(failures[t], 0) << "thread " << t;
    }
}

#else

TEST(LegacyRecordLocale, CommaLocaleOfTheCallingThread_IsItsLocaleAgainAfterEveryCall) {
    const locale_t comma = newlocale(LC_ALL_MASK, kCommaLocale, static_cast<locale_t>(nullptr));
    if (comma == static_cast<locale_t>(nullptr)) {
        if (CommaLocaleRequired()) {
            FAIL() << kCommaLocale << " is not installed (Debian: locales-all)";
        }
        GTEST_SKIP() << kCommaLocale << " is not installed";
    }
    const locale_t previous = uselocale(comma);
    XYZ p(1.5, -0.25, 1e10);
    int result = 0;
    EXPECT_EQ(SavedText(p, &result), "1.500000 -0.250000 10000000000.000000\n");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(uselocale(static_cast<locale_t>(nullptr)), comma) << "after Save";

    XYZ q;
    EXPECT_EQ(LoadText("2.5 3.5 4.5", q), 1);
    EXPECT_TRUE(SameFields(Fields(q), {2.5, 3.5, 4.5}));
    EXPECT_EQ(uselocale(static_cast<locale_t>(nullptr)), comma) << "after Load";

    EXPECT_EQ(LoadText("2.5 x", q), 0);
    EXPECT_EQ(uselocale(static_cast<locale_t>(nullptr)), comma) << "after a failed Load";

    File readOnly(std::fopen((std::string(KORVEL_RECORDS_DATA_DIR) + "/xyz.txt").c_str(), "r"),
                  &std::fclose);
    ASSERT_TRUE(readOnly);
    EXPECT_EQ(p.Save(readOnly.get()), 0);
    EXPECT_EQ(uselocale(static_cast<locale_t>(nullptr)), comma) << "after a failed Save";

    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    EXPECT_STREQ(probe, "0,5");
    uselocale(previous);
    freelocale(comma);
}

// The C locale is made once, by whichever thread saves or loads first, and
// each call changes only its own thread's locale: threads with a comma locale
// of their own and threads with the global one write and read the same bytes
// side by side.
TEST(LegacyRecordLocale, ThreadsWithLocalesOfTheirOwn_WriteAndReadTheSameBytesAtOnce) {
    const locale_t comma = newlocale(LC_ALL_MASK, kCommaLocale, static_cast<locale_t>(nullptr));
    if (comma == static_cast<locale_t>(nullptr) && CommaLocaleRequired()) {
        FAIL() << kCommaLocale << " is not installed (Debian: locales-all)";
    }
    const std::string golden = ReadGolden("coordsys.txt");
    const std::vector<double> fields = GoldenCases()[7].fields;
    ASSERT_EQ(GoldenCases()[7].file, "coordsys.txt");
    constexpr int kThreads = 4;
    int failures[kThreads] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const bool own = t % 2 == 1 && comma != static_cast<locale_t>(nullptr);
            const locale_t previous = own ? uselocale(comma) : static_cast<locale_t>(nullptr);
            for (int round = 0; round < 50; ++round) {
                COORDSYS c = BuildCOORDSYS();
                COORDSYS back;
                const std::string text = SavedText(c);
                const bool same =
                    text == golden && LoadText(text, back) == 1 && SameFields(Fields(back), fields);
                failures[t] += same ? 0 : 1;
            }
            if (own) {
                failures[t] += uselocale(previous) == comma ? 0 : 1;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(failures[t], 0) << "thread " << t;
    }
    if (comma != static_cast<locale_t>(nullptr)) {
        freelocale(comma);
    }
}

#endif

} // namespace
