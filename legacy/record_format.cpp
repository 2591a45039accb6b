#include "legacy/record_format.h"

#include <cstdarg>
#include <cstdio>

#include <locale.h>

#if defined(_WIN32)
#include <charconv>
#include <system_error>
#endif

namespace {

// ---------------------------------------------------------------------------
// Platform seam: formatted write and read with C conventions.
//
// A record must read back the same on every host, so its numbers are never
// written or read under the host's locale (a comma as decimal point would
// split every number in two). POSIX: one C locale, created once (a local
// static, so its creation is thread-safe), is made the calling thread's
// locale with uselocale for the duration of one formatted call, and the
// thread's previous locale is put back on every path. uselocale changes the
// calling thread only: the global locale and the other threads never see it.
// Windows has no uselocale and formats and reads without any locale instead:
// its form follows the POSIX one below.
//
// Choice (POSIX): if the C locale cannot be created (only when memory is
// exhausted), nothing is written or read and the call reports failure; the
// record is never written with the host's conventions instead.

#if !defined(_WIN32)

#if defined(__GNUC__)
#define KORVEL_RECORD_PRINTF __attribute__((format(printf, 2, 3)))
#define KORVEL_RECORD_SCANF __attribute__((format(scanf, 2, 3)))
#else
#define KORVEL_RECORD_PRINTF
#define KORVEL_RECORD_SCANF
#endif

locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

/// Makes the C locale the calling thread's for the scope's lifetime and puts
/// the previous one (possibly LC_GLOBAL_LOCALE) back when it ends.
class CLocaleScope {
public:
    CLocaleScope() {
        const locale_t c = CLocale();
        if (c != static_cast<locale_t>(nullptr)) {
            previous_ = uselocale(c);
        }
    }
    ~CLocaleScope() {
        if (Active()) {
            uselocale(previous_);
        }
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

    /// False when the C locale could not be installed.
    bool Active() const { return previous_ != static_cast<locale_t>(nullptr); }

private:
    locale_t previous_ = static_cast<locale_t>(nullptr);
};

/// vfprintf under the C locale: its result, or -1 when the locale could not
/// be installed (nothing written).
KORVEL_RECORD_PRINTF int PrintC(std::FILE* stream, const char* format, ...) {
    const CLocaleScope scope;
    if (!scope.Active()) {
        return -1;
    }
    std::va_list args;
    va_start(args, format);
    const int result = std::vfprintf(stream, format, args);
    va_end(args);
    return result;
}

/// vfscanf under the C locale: the number of fields stored, EOF, or -1 when
/// the locale could not be installed (nothing read).
KORVEL_RECORD_SCANF int ScanC(std::FILE* stream, const char* format, ...) {
    const CLocaleScope scope;
    if (!scope.Active()) {
        return -1;
    }
    std::va_list args;
    va_start(args, format);
    const int result = std::vfscanf(stream, format, args);
    va_end(args);
    return result;
}

#else // _WIN32

// Windows: the C run-time has no uselocale, and its formatted output spells
// infinities and NaN differently from one C library to the next (the
// run-time DLL's own printf writes "1.#INF00", mingw-w64's writes a NaN of
// either sign as "nan"). Records must carry the same bytes as on Linux, so
// each number is formatted by std::to_chars with fixed notation and six
// decimals, which is specified to give exactly what "%lf" gives in the C
// locale ("inf", "-inf", "nan", "-nan" included) and never looks at a
// locale; the line is then written with one fwrite. A stream opened in text
// mode turns the '\n' into CR LF, as any line end of the caller's stream.
//
// Reading does not use the C run-time's formatted read either: mingw-w64's
// loses the sign of "-nan", and any of them reads under the thread's locale.
// ScanRecordNumbers (in the header) reads each number as glibc's "%lf"
// reads it in the C locale, the same characters consumed and the same value
// stored, converting with std::from_chars, which never looks at a locale. So
// on Windows no locale is set, not even for the one call, and a host's
// global or per-thread locale can neither change a record nor be changed by
// one. What remains of the platform is the stream itself: one opened in text
// mode turns CR LF into '\n' and ends the input at a Ctrl-Z (0x1A), which
// in binary mode, as on Linux, is an unreadable character.

/// The longest "%lf" of a double: a sign, 309 integer digits, the point and
/// six decimals.
constexpr std::size_t kMaxNumberChars = 1 + 309 + 1 + 6;

/// Writes the count numbers of values as one line, "%lf" each, one blank
/// between them and '\n' at the end: the number of bytes written, or -1
/// when the stream did not accept them all.
int PrintLineC(std::FILE* stream, const double* values, int count) {
    char line[6 * (kMaxNumberChars + 1)];
    char* out = line;
    char* const end = line + sizeof line;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            *out++ = ' ';
        }
        const std::to_chars_result r =
            std::to_chars(out, end, values[i], std::chars_format::fixed, 6);
        if (r.ec != std::errc()) {
            return -1; // not reached: the buffer holds six of the longest numbers
        }
        out = r.ptr;
    }
    *out++ = '\n';
    const std::size_t size = static_cast<std::size_t>(out - line);
    return std::fwrite(line, 1, size, stream) == size ? static_cast<int>(size) : -1;
}

/// The read of one line on Windows: the same signature as the POSIX form;
/// the count of fields alone decides the line kind, as for the write.
template <typename... Fields>
int ScanC(std::FILE* stream, const char* /*format*/, Fields... fields) {
    double* const array[] = {fields...};
    return korvel::legacy::ScanRecordNumbers(stream, array, static_cast<int>(sizeof...(Fields)));
}

/// The write of one line on Windows: the same signature as the POSIX form,
/// whose format strings name the line kind; here the count of numbers alone
/// decides it (each line kind is that many "%lf", blank-separated, then
/// '\n'), so the format is not read.
template <typename... Values>
int PrintC(std::FILE* stream, const char* /*format*/, Values... values) {
    const double array[] = {values...};
    return PrintLineC(stream, array, static_cast<int>(sizeof...(Values)));
}

#endif // _WIN32

// End of the platform seam.
// ---------------------------------------------------------------------------

} // namespace

namespace korvel::legacy {

// A negative result of the formatted write is its error report. A count of
// fields below the line's size (or EOF) is a missing or unreadable number.

bool WriteLine(std::FILE* stream, double a) {
    return PrintC(stream, "%lf\n", a) >= 0;
}

bool WriteLine(std::FILE* stream, double a, double b) {
    return PrintC(stream, "%lf %lf\n", a, b) >= 0;
}

bool WriteLine(std::FILE* stream, double a, double b, double c) {
    return PrintC(stream, "%lf %lf %lf\n", a, b, c) >= 0;
}

bool WriteLine(std::FILE* stream, double a, double b, double c, double d) {
    return PrintC(stream, "%lf %lf %lf %lf\n", a, b, c, d) >= 0;
}

bool WriteLine(std::FILE* stream, double a, double b, double c, double d, double e, double f) {
    return PrintC(stream, "%lf %lf %lf %lf %lf %lf\n", a, b, c, d, e, f) >= 0;
}

bool ReadLine(std::FILE* stream, double* a) {
    return ScanC(stream, "%lf\n", a) == 1;
}

bool ReadLine(std::FILE* stream, double* a, double* b) {
    return ScanC(stream, "%lf %lf\n", a, b) == 2;
}

bool ReadLine(std::FILE* stream, double* a, double* b, double* c) {
    return ScanC(stream, "%lf %lf %lf\n", a, b, c) == 3;
}

bool ReadLine(std::FILE* stream, double* a, double* b, double* c, double* d) {
    return ScanC(stream, "%lf %lf %lf %lf\n", a, b, c, d) == 4;
}

bool ReadLine(std::FILE* stream, double* a, double* b, double* c, double* d, double* e, double* f) {
    return ScanC(stream, "%lf %lf %lf %lf %lf %lf\n", a, b, c, d, e, f) == 6;
}

} // namespace korvel::legacy
