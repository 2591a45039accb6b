// libFuzzer target of the legacy text records: arbitrary bytes, read through
// a memory stream by the Load of every legacy class.
//
// For each class the bytes are loaded twice, into objects filled with two
// different sentinels. A field that Load read holds the same bits in both
// (reading is deterministic); a field that it did not read still holds its
// sentinel, so the two differ. That tells, independently of Load's result,
// whether every number of the record was read, and the fuzzer requires:
//   - Load returns 1 exactly when every field was read, and 0 otherwise;
//   - a record that loaded saves as the class's lines, each with its count
//     of numbers, each number six decimals (or inf, nan with their signs)
//     that read back by strtod_l in the C locale lie within half a millionth
//     of the field;
//   - it loads back from its own text with 1 and saves again to the same
//     bytes.
// Any breach aborts, and the sanitizers catch what crashes or is undefined.
// The global locale is set to a decimal-comma one when it is installed, so
// every run also checks that records keep C conventions.
#include <korvel/legacy/boxes.h>
#include <korvel/legacy/coordsys.h>
#include <korvel/legacy/mathline.h>
#include <korvel/legacy/plane.h>
#include <korvel/legacy/points.h>
#include <korvel/legacy/transf.h>

#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <locale.h>
#include <string>
#include <vector>

namespace {

#define FUZZ_CHECK(name, condition)                                                                \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s: check failed: %s\n", name, #condition);                      \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

/// A read-only memory stream over a copy of the bytes, or null. The copy
/// keeps one spare byte so that an empty input still has a buffer.
struct MemoryInput {
    MemoryInput(const std::uint8_t* data, std::size_t size) : bytes(data, data + size) {
        bytes.push_back(0);
        stream = fmemopen(bytes.data(), size, "r");
    }
    ~MemoryInput() {
        if (stream != nullptr) {
            std::fclose(stream);
        }
    }
    MemoryInput(const MemoryInput&) = delete;
    MemoryInput& operator=(const MemoryInput&) = delete;

    std::vector<std::uint8_t> bytes;
    std::FILE* stream = nullptr;
};

template <class T>
int LoadBytes(T& object, const std::uint8_t* data, std::size_t size) {
    MemoryInput in(data, size);
    FUZZ_CHECK("memory stream", in.stream != nullptr);
    return object.Load(in.stream);
}

template <class T>
int LoadText(T& object, const std::string& text) {
    return LoadBytes(object, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

/// The bytes Save writes, through a growing memory stream.
template <class T>
std::string SaveText(const char* name, T& object) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    FUZZ_CHECK("memory stream", out != nullptr);
    const int result = object.Save(out);
    std::fclose(out);
    std::string text(buffer, size);
    std::free(buffer);
    FUZZ_CHECK(name, result == 1);
    return text;
}

template <class T>
constexpr std::size_t kFields = sizeof(T) / sizeof(double);

/// Every field of the object set to the sentinel, through a record of it.
template <class T>
void Fill(const char* name, T& object, const char* sentinel) {
    std::string text;
    for (std::size_t i = 0; i < kFields<T>; ++i) {
        text += sentinel;
        text += '\n';
    }
    FUZZ_CHECK(name, LoadText(object, text) == 1);
}

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(static_cast<const void*>(&a), static_cast<const void*>(&b), sizeof(T)) == 0;
}

/// Whether token is one number as "%lf" writes v in the C locale: [-]digits,
/// '.', six digits, within half a millionth (and the rounding of the read) of
/// v; or inf, nan with the sign of v. Read by strtod_l, not by the records'
/// own reading.
bool IsSixDecimalsOf(const std::string& token, double v) {
    const std::string magnitude = token[0] == '-' ? token.substr(1) : token;
    if (std::isnan(v) || std::isinf(v)) {
        const bool negative = token[0] == '-';
        return magnitude == (std::isnan(v) ? "nan" : "inf") && negative == std::signbit(v);
    }
    const std::size_t point = magnitude.find('.');
    if (point == std::string::npos || point == 0 || magnitude.size() != point + 7 ||
        magnitude.find_first_not_of("0123456789.") != std::string::npos ||
        magnitude.find('.', point + 1) != std::string::npos) {
        return false;
    }
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const double read = strtod_l(token.c_str(), nullptr, c);
    const long double error = std::fabs(static_cast<long double>(read) - v);
    return error <= 5e-7L + std::fabs(static_cast<long double>(v)) * 0x1p-52L &&
           std::signbit(read) == std::signbit(v);
}

/// Whether text is the record of the fields in lines of the given counts:
/// numbers separated by one blank, every line ended by '\n'.
bool IsRecordOf(const std::string& text, const std::vector<double>& fields,
                std::initializer_list<int> lines) {
    std::size_t at = 0;
    std::size_t field = 0;
    for (int count : lines) {
        for (int i = 0; i < count; ++i) {
            const char end = i + 1 < count ? ' ' : '\n';
            const std::size_t stop = text.find(end, at);
            if (stop == std::string::npos || stop == at || field == fields.size() ||
                !IsSixDecimalsOf(text.substr(at, stop - at), fields[field])) {
                return false;
            }
            at = stop + 1;
            ++field;
        }
    }
    return at == text.size() && field == fields.size();
}

template <class T>
std::vector<double> Fields(const T& object) {
    std::vector<double> fields(kFields<T>);
    std::memcpy(fields.data(), static_cast<const void*>(&object), sizeof(T));
    return fields;
}

template <class T>
void Check(const char* name, std::initializer_list<int> lines, const std::uint8_t* data,
           std::size_t size) {
    T a;
    T b;
    Fill(name, a, "1234.5");
    Fill(name, b, "-98.25");
    const int resultA = LoadBytes(a, data, size);
    const int resultB = LoadBytes(b, data, size);
    FUZZ_CHECK(name, resultA == resultB);
    FUZZ_CHECK(name, resultA == 0 || resultA == 1);
    const bool everyFieldRead = SameBits(a, b);
    FUZZ_CHECK(name, (resultA == 1) == everyFieldRead);
    if (resultA != 1) {
        return;
    }
    const std::string first = SaveText(name, a);
    FUZZ_CHECK(name, IsRecordOf(first, Fields(a), lines));
    T c;
    Fill(name, c, "1234.5");
    FUZZ_CHECK(name, LoadText(c, first) == 1);
    FUZZ_CHECK(name, SaveText(name, c) == first);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Ignored when the locale is not installed: the run is then in "C".
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Check<XY>("XY", {2}, data, size);
    Check<XYZ>("XYZ", {3}, data, size);
    Check<VECTOR>("VECTOR", {3}, data, size);
    Check<XYZW>("XYZW", {4}, data, size);
    Check<BOX>("BOX", {4}, data, size);
    Check<BOX3D>("BOX3D", {6}, data, size);
    Check<TRANSF>("TRANSF", {3, 3, 3, 3, 3, 1}, data, size);
    Check<COORDSYS>("COORDSYS", {3, 3, 3, 3, 3, 1, 3, 3, 3, 3, 3, 1}, data, size);
    Check<MATHLINE>("MATHLINE", {3, 3}, data, size);
    Check<PLANE>("PLANE", {4, 3, 3}, data, size);
    return 0;
}
