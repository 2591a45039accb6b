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
#include "legacy/record_format.h"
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
#include <mutex>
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
    // One thread at a time: the name is chosen free and then created, and two
    // threads between those steps could choose the same one.
    static std::mutex creating;
    const std::lock_guard<std::mutex> lock(creating);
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

/// The text with each '\n' turned into CR LF.
std::string WithCrLf(const std::string& text) {
    std::string crlf;
    for (const char ch : text) {
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    }
    return crlf;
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

// A record written through a text-mode stream on Windows ends its lines with
// CR LF; read back through a binary stream (or on Linux) the CR is white
// space between numbers.
TEST_P(GoldenRecord, LoadReadsCrLfLineEnds_AndTheWholeRecord) {
    const GoldenCase& c = GetParam();
    File in = StreamWith(WithCrLf(ReadGolden(c.file)));
    ASSERT_TRUE(in);
    std::vector<double> fields;
    EXPECT_EQ(c.load(in.get(), &fields, nullptr), 1);
    EXPECT_TRUE(SameFields(fields, c.fields));
    EXPECT_EQ(std::fgetc(in.get()), EOF) << "the last CR LF was read too";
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

// Where Load leaves the stream, with what it stored: the C library's "%lf"
// takes the longest prefix that can begin a number, converts the longest
// number at its start and drops the rest of it, and puts back the one
// character that ended the prefix. Each case as glibc reads it.
struct StopCase {
    std::string name;
    std::string text;
    int result;
    double x, y, z;   // the XYZ after Load, starting from (9, 9, 9)
    std::string rest; // what the stream holds after Load
};

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class LegacyRecordStop : public ::testing::TestWithParam<StopCase> {};

TEST_P(LegacyRecordStop, XyzLoadStopsWhereTheCReaderStops) {
    const StopCase& c = GetParam();
    File f = StreamWith(c.text);
    ASSERT_TRUE(f);
    XYZ p(9, 9, 9);
    EXPECT_EQ(p.Load(f.get()), c.result);
    EXPECT_TRUE(SameFields(Fields(p), {c.x, c.y, c.z}));
    std::string rest;
    for (int ch = std::fgetc(f.get()); ch != EOF; ch = std::fgetc(f.get())) {
        rest.push_back(static_cast<char>(ch));
    }
    EXPECT_EQ(rest, c.rest);
}

const double kMinSubnormal = std::numeric_limits<double>::denorm_min();

INSTANTIATE_TEST_SUITE_P(
    Tokens, LegacyRecordStop,
    ::testing::Values(
        StopCase{"TrailingWhiteSpaceSkipped", "1 2 3\n \t\n7", 1, 1, 2, 3, "7"},
        StopCase{"CommaAfterTheRecordKept", "1 2 3 ,4", 1, 1, 2, 3, ",4"},
        StopCase{"ExponentWithoutDigitsDropped", "1e+ 2 3x", 1, 1, 2, 3, "x"},
        StopCase{"SecondPointStartsTheNextNumber", "1.5.5 7", 1, 1.5, 0.5, 7, ""},
        StopCase{"ExponentSignTwice", "0x1p+-3 1", 1, 1, -3, 1, ""},
        StopCase{"ShortForms", "1E-2 .5e1 5.", 1, 0.01, 5, 5, ""},
        StopCase{"Hexadecimal", "0x1.8p1 0X10 -0x.8", 1, 3, 16, -0.5, ""},
        StopCase{"HexadecimalExtremes", "0x1P-1074 -0x1p1024 0xA.Bp0", 1, kMinSubnormal, -kInf,
                 10.6875, ""},
        StopCase{"HexadecimalPointAloneIsTheZero", "1 2 0x.p1", 1, 1, 2, 0, "p1"},
        StopCase{"InfinitySpelledOut_NaNWithoutItsParenthesis", "infinity -Infinity NAN(1)", 1,
                 kInf, -kInf, kNaN, "(1)"},
        StopCase{"SignedSpecials_AndTheSmallestSubnormal", "+inf -0 4.9406564584124654e-324", 1,
                 kInf, -0.0, kMinSubnormal, ""},
        StopCase{"OutOfRangeToInfinityAndZeros", "1e400 -1e-400 2e-324", 1, kInf, -0.0, 0.0, ""},
        StopCase{"BrokenInfinity_ItsNextCharacterConsumed", "infin 5 6 7", 0, 9, 9, 9, "5 6 7"},
        StopCase{"BrokenNaN_ItsNextCharacterConsumed", "1 na 5", 0, 1, 9, 9, "5"},
        StopCase{"LoneSign_TheBlankPutBack", "- 1 2 3", 0, 9, 9, 9, " 1 2 3"},
        StopCase{"HexPrefixAlone", "1 2 0x", 0, 1, 2, 9, ""},
        StopCase{"HexPrefixThenLetter", "1 2 0xg", 0, 1, 2, 9, "g"},
        StopCase{"PointAlone", "1 2 .", 0, 1, 2, 9, ""},
        StopCase{"ExponentLetterCannotStartANumber", "1e5e5 2", 0, 1e5, 9, 9, "e5 2"}),
    CaseName<StopCase>);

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
// The reader of the Windows build, held to glibc's own formatted read on the
// same text: the same result, the same bits in every field (sentinels where
// nothing was stored) and the same characters left in the stream, for every
// text of up to four characters over an alphabet of the characters that
// matter, and for seeded joins of tokens that meet every rule of the
// grammar (long digit strings, out-of-range values, spellings of infinity
// and NaN that break off).

struct ScanOutcome {
    int result = 0;
    std::uint64_t bits[3] = {};
    std::string rest;
};

bool operator==(const ScanOutcome& a, const ScanOutcome& b) {
    return a.result == b.result && std::memcmp(a.bits, b.bits, sizeof a.bits) == 0 &&
           a.rest == b.rest;
}

std::string Escaped(const std::string& text) {
    std::string out;
    for (const char ch : text) {
        if (ch == '\n') {
            out += "\\n";
        } else if (ch == '\r') {
            out += "\\r";
        } else if (ch == '\t') {
            out += "\\t";
        } else {
            out.push_back(ch);
        }
    }
    return out;
}

std::ostream& operator<<(std::ostream& os, const ScanOutcome& o) {
    os << "result " << o.result << ", bits";
    for (const std::uint64_t b : o.bits) {
        os << " " << std::hex << b << std::dec;
    }
    return os << ", rest \"" << Escaped(o.rest) << "\"";
}

/// One read of count numbers from text, by glibc (byGlibc) or by
/// ScanRecordNumbers, from fields holding 9.
ScanOutcome ScanText(const std::string& text, int count, bool byGlibc) {
    std::string buffer = text + '\0'; // fmemopen needs a buffer of its own
    File f(fmemopen(&buffer[0], text.size(), "r"), &std::fclose);
    ScanOutcome o;
    if (!f) {
        o.result = -100;
        return o;
    }
    double v[3] = {9, 9, 9};
    if (byGlibc) {
        static const char* const kFormats[] = {"%lf\n", "%lf %lf\n", "%lf %lf %lf\n"};
        // Only the count's own fields are passed for storing.
        o.result = std::fscanf(f.get(), kFormats[count - 1], &v[0], &v[1], &v[2]);
    } else {
        double* const fields[] = {&v[0], &v[1], &v[2]};
        o.result = korvel::legacy::ScanRecordNumbers(f.get(), fields, count);
    }
    std::memcpy(o.bits, v, sizeof v);
    for (int ch = std::fgetc(f.get()); ch != EOF; ch = std::fgetc(f.get())) {
        o.rest.push_back(static_cast<char>(ch));
    }
    return o;
}

/// Counts the texts whose reads differ, printing the first few.
class ScanComparison {
public:
    void Check(const std::string& text, int count) {
        const ScanOutcome glibc = ScanText(text, count, true);
        const ScanOutcome ours = ScanText(text, count, false);
        if (!(glibc == ours)) {
            if (++differences_ <= 10) {
                ADD_FAILURE() << "\"" << Escaped(text) << "\" with " << count << " numbers: glibc "
                              << glibc << "; ScanRecordNumbers " << ours;
            }
        }
        ++checked_;
    }
    int differences() const { return differences_; }
    long checked() const { return checked_; }

private:
    int differences_ = 0;
    long checked_ = 0;
};

TEST(LegacyRecordScan, EveryShortTextReadsAsGlibcReadsIt) {
    const std::string alphabet = " \n\r-+.019eExXpPnNaAiIfF,g";
    ScanComparison compare;
    std::vector<std::size_t> digits;
    for (std::size_t length = 0; length <= 4; ++length) {
        digits.assign(length, 0);
        for (;;) {
            std::string text;
            for (const std::size_t d : digits) {
                text.push_back(alphabet[d]);
            }
            compare.Check(text, 2);
            std::size_t i = 0;
            while (i < length && ++digits[i] == alphabet.size()) {
                digits[i++] = 0;
            }
            if (i == length) {
                break;
            }
        }
    }
    EXPECT_EQ(compare.differences(), 0) << "of " << compare.checked() << " texts";
}

TEST(LegacyRecordScan, SeededJoinsOfTokensReadAsGlibcReadsThem) {
    const std::string longDigits(400, '7');
    const std::vector<std::string> tokens = {" ",
                                             "\n",
                                             "\r\n",
                                             "\t",
                                             "-",
                                             "+",
                                             ".",
                                             "0",
                                             "1",
                                             "5",
                                             "9",
                                             "00",
                                             "e",
                                             "E",
                                             "e+",
                                             "e-",
                                             "x",
                                             "0x",
                                             "0X",
                                             "p",
                                             "P",
                                             "p-",
                                             "a",
                                             "f",
                                             "F",
                                             "nan",
                                             "NaN",
                                             "-nan",
                                             "inf",
                                             "INF",
                                             "infinity",
                                             "Infinity",
                                             "infin",
                                             "infinit",
                                             "na",
                                             "in",
                                             "n",
                                             "i",
                                             "(",
                                             ")",
                                             ",",
                                             "g",
                                             "1e400",
                                             "1e-400",
                                             "-2e-324",
                                             "3e-324",
                                             "0x1p-1075",
                                             "0x1.8p-1075",
                                             "0x1p1024",
                                             "0x1.fffffffffffff8p1023",
                                             "1.7976931348623158e308",
                                             "1.7976931348623159e308",
                                             "2.4703282292062328e-324",
                                             "123456789012345678901234567890",
                                             "0." + longDigits,
                                             longDigits,
                                             "." + std::string(330, '0') + "1",
                                             "1" + std::string(330, '0'),
                                             "0x" + std::string(40, 'f'),
                                             "e99999999999999999999",
                                             "e-99999999999999999999",
                                             "-0.000000",
                                             "10000000000.000000",
                                             "1.000000",
                                             "0.0078125",
                                             "4.9e-7"};
    std::mt19937_64 rng(2024);
    std::uniform_int_distribution<std::size_t> pick(0, tokens.size() - 1);
    std::uniform_int_distribution<int> joins(1, 8);
    std::uniform_int_distribution<int> counts(1, 3);
    ScanComparison compare;
    for (int round = 0; round < 100000; ++round) {
        std::string text;
        for (int j = joins(rng); j > 0; --j) {
            text += tokens[pick(rng)];
        }
        compare.Check(text, counts(rng));
    }
    EXPECT_EQ(compare.differences(), 0) << "of " << compare.checked() << " texts";
}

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

/// An infinity or a NaN as glibc's "%f" and "%g" spell it, sign included
/// ("-nan" too: mingw-w64's printf writes a NaN of either sign as "nan").
std::string NonFinite(double v) {
    const char* name = std::isnan(v) ? "nan" : "inf";
    return (std::signbit(v) ? "-" : "") + std::string(name);
}

/// text of one number as "%.6f" writes it under the C locale.
std::string SixDecimals(double v) {
    if (!std::isfinite(v)) {
        return NonFinite(v);
    }
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%.6f", v);
    return buffer;
}

/// Full precision, so that Load must store exactly v.
std::string Exact(double v) {
    if (!std::isfinite(v)) {
        return NonFinite(v);
    }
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
            // The independent rounding: the C library's "%.6f", read back;
            // infinities and NaNs come back as themselves, sign included.
            const double rounded =
                std::isfinite(v) ? std::strtod(SixDecimals(v).c_str(), nullptr) : v;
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
// then sets that thread's alone. Wine's msvcrt keeps no per-thread locales
// (its _configthreadlocale reports the global mode whatever was asked), so
// there the same calls set the process's locale.

/// Gives the calling thread a comma locale for the scope's lifetime (its own
/// where the run-time keeps per-thread locales) and puts back its previous
/// locale and mode; Active() is false when the locale is missing.
class ThreadCommaLocale {
public:
    ThreadCommaLocale() : mode_(_configthreadlocale(0)) {
        _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
        saved_ = std::setlocale(LC_ALL, nullptr);
        active_ = std::setlocale(LC_ALL, kCommaLocale) != nullptr;
        modeSet_ = _configthreadlocale(0);
        const char* all = std::setlocale(LC_ALL, nullptr);
        localeSet_ = all != nullptr ? all : "";
    }
    ~ThreadCommaLocale() {
        std::setlocale(LC_ALL, saved_.c_str());
        _configthreadlocale(mode_);
    }
    ThreadCommaLocale(const ThreadCommaLocale&) = delete;
    ThreadCommaLocale& operator=(const ThreadCommaLocale&) = delete;

    bool Active() const { return active_; }
    /// Whether the locale set is the thread's own.
    bool PerThread() const { return modeSet_ == _ENABLE_PER_THREAD_LOCALE; }
    /// Whether the thread's locale mode and every category of its locale are
    /// still as this scope set them, the numbers' category the comma locale.
    bool Intact() const {
        const char* all = std::setlocale(LC_ALL, nullptr);
        const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
        return _configthreadlocale(0) == modeSet_ && all != nullptr && localeSet_ == all &&
               numeric != nullptr && std::string(numeric) == kCommaLocale;
    }

private:
    int mode_;
    std::string saved_;
    bool active_ = false;
    int modeSet_ = 0;
    std::string localeSet_;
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

    // A comma in a record ends its number there, under any locale.
    EXPECT_EQ(LoadText("2,5 3 4", q), 0);
    EXPECT_TRUE(SameFields(Fields(q), {2, 3.5, 4.5}));

    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    EXPECT_STREQ(probe, "0,5");
}

// Threads with a comma locale of their own and threads with the global one
// write and read the same bytes side by side. Where the run-time keeps no
// per-thread locales, the comma locale is set for the whole process before
// the threads start instead, and all of them work under it.
TEST(LegacyRecordLocale, ThreadsWithLocalesOfTheirOwn_WriteAndReadTheSameBytesAtOnce) {
    bool perThread = false;
    bool known = false;
    std::thread([&] {
        const ThreadCommaLocale probe;
        known = probe.Active();
        perThread = probe.PerThread();
    }).join();
    if (!known && CommaLocaleRequired()) {
        FAIL() << kCommaLocale << " is not known to the C run-time";
    }
    const GlobalLocaleScope restore;
    const bool globalComma = known && !perThread && std::setlocale(LC_ALL, kCommaLocale) != nullptr;

    const std::string golden = ReadGolden("coordsys.txt");
    const std::vector<double> fields = GoldenCases()[7].fields;
    ASSERT_EQ(GoldenCases()[7].file, "coordsys.txt");
    constexpr int kThreads = 4;
    int failures[kThreads] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::unique_ptr<ThreadCommaLocale> own;
            if (perThread && t % 2 == 1) {
                own = std::make_unique<ThreadCommaLocale>();
                failures[t] += own->Active() ? 0 : 1;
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
    if (globalComma) {
        EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), kCommaLocale);
    }
}

/// A file of a name of its own in the user's temporary folder, removed when
/// the scope ends.
class NamedTempFile {
public:
    NamedTempFile() {
        char* name = _tempnam(nullptr, "korvel");
        if (name != nullptr) {
            name_ = name;
            std::free(name);
        }
    }
    ~NamedTempFile() {
        if (!name_.empty()) {
            std::remove(name_.c_str());
        }
    }
    NamedTempFile(const NamedTempFile&) = delete;
    NamedTempFile& operator=(const NamedTempFile&) = delete;

    const char* name() const { return name_.c_str(); }
    bool ok() const { return !name_.empty(); }

private:
    std::string name_;
};

// A stream the caller opened in text mode writes each line end as CR LF and
// reads it back as '\n'; read in binary mode, the CR is white space.
TEST(LegacyRecordStream, TextModeWritesCrLf_AndLoadReadsItInTextAndInBinaryMode) {
    for (const GoldenCase& c : GoldenCases()) {
        SCOPED_TRACE(c.name);
        NamedTempFile file;
        ASSERT_TRUE(file.ok());
        {
            File text(std::fopen(file.name(), "wt"), &std::fclose);
            ASSERT_TRUE(text);
            EXPECT_EQ(c.save(text.get()), 1);
        }
        {
            File binary(std::fopen(file.name(), "rb"), &std::fclose);
            ASSERT_TRUE(binary);
            EXPECT_EQ(Contents(binary.get()), WithCrLf(ReadGolden(c.file)));
        }
        for (const char* mode : {"rt", "rb"}) {
            SCOPED_TRACE(mode);
            File in(std::fopen(file.name(), mode), &std::fclose);
            ASSERT_TRUE(in);
            std::vector<double> fields;
            EXPECT_EQ(c.load(in.get(), &fields, nullptr), 1);
            EXPECT_TRUE(SameFields(fields, c.fields));
            EXPECT_EQ(std::fgetc(in.get()), EOF);
        }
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
