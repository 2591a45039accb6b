#include "legacy/record_format.h"

#include <cstdarg>
#include <cstdio>

#if defined(_WIN32)
// The Windows CRT has no uselocale: see the seam below for what replaces it.
#error "record_format.cpp: the C-locale seam has no Windows CRT form yet"
#else
#include <locale.h>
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
// The Windows CRT has no uselocale; there these two functions become
// _vfprintf_l and _vfscanf_l with a locale made once by
// _create_locale(LC_ALL, "C").
//
// Choice: if the C locale cannot be created (only when memory is exhausted),
// nothing is written or read and the call reports failure; the record is
// never written with the host's conventions instead.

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
