// The lines of the legacy text records: one to six numbers, each written as
// "%lf" writes it in the C locale, one blank between them, the line ended by
// '\n'. The line kinds and the records built from them are described once,
// in the "Text records" section of <korvel/legacy/points.h>.
//
// Numbers are written and read with C conventions whatever the global or the
// calling thread's locale: a decimal point, never a comma, and no grouping.
// The functions only write to or read from the stream at its current
// position; they never open, seek, flush or close it.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdio>
#include <limits>
#include <new>
#include <string>
#include <system_error>

namespace korvel::legacy {

/// Writes one line of one, two, three, four or six numbers
/// ("%lf\n", "%lf %lf\n", ..., "%lf %lf %lf %lf %lf %lf\n"). True when the
/// stream accepted the whole line; false when the formatted write reported an
/// error. A buffered stream may accept a line that a later flush fails to
/// deliver: that failure is reported by the caller's flush or close.
bool WriteLine(std::FILE* stream, double a);
bool WriteLine(std::FILE* stream, double a, double b);
bool WriteLine(std::FILE* stream, double a, double b, double c);
bool WriteLine(std::FILE* stream, double a, double b, double c, double d);
bool WriteLine(std::FILE* stream, double a, double b, double c, double d, double e, double f);

/// Reads one line with the same format as the matching WriteLine, storing
/// each number into its field in order. Every blank and the newline of the
/// format skip any amount of white space (none included), so the numbers may
/// be arranged over lines at will, and exponent notation, "inf" and "nan" are
/// read as the C library reads them. True when every field was read; false
/// when a number was missing or unreadable, in which case that field and the
/// ones after it keep their values and the stream stays where reading
/// stopped.
bool ReadLine(std::FILE* stream, double* a);
bool ReadLine(std::FILE* stream, double* a, double* b);
bool ReadLine(std::FILE* stream, double* a, double* b, double* c);
bool ReadLine(std::FILE* stream, double* a, double* b, double* c, double* d);
bool ReadLine(std::FILE* stream, double* a, double* b, double* c, double* d, double* e, double* f);

/// Reads count numbers from the stream as the C library's formatted read
/// reads count "%lf" conversions separated by blanks and followed by '\n' in
/// the C locale ("%lf %lf %lf\n" for three), without looking at any locale,
/// and stores them into *fields[0], *fields[1], ... in order. The number of
/// fields stored, or EOF when the input ended before the first number was
/// read. Stops at the first number that is missing or unreadable: that field
/// and the ones after it keep their values, and the stream is where the C
/// library's reader would leave it (see record_scan::ScanNumber). When every
/// number was read, the white space after the last one is skipped too.
///
/// Linux reads the records with glibc's own formatted read under the C
/// locale; Windows, whose C run-times read only under the thread's locale
/// (and mingw-w64's loses the sign of "-nan"), reads them with this one. It
/// is defined here, inline, so that tests can hold it to glibc's reader.
inline int ScanRecordNumbers(std::FILE* stream, double* const* fields, int count);

/// The reader of one "%lf" of ScanRecordNumbers.
namespace record_scan {

enum class Result { kStored, kUnreadable, kInputEnded };

/// White space of the C locale: blank, tab, newline, vertical tab, form feed,
/// carriage return.
inline bool IsSpace(int c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
inline bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}
inline int Lower(int c) {
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
}
inline bool IsHexDigit(int c) {
    return IsDigit(c) || (Lower(c) >= 'a' && Lower(c) <= 'f');
}

/// Skips white space and puts the first other character back.
inline void SkipSpace(std::FILE* stream) {
    int c = std::getc(stream);
    while (IsSpace(c)) {
        c = std::getc(stream);
    }
    if (c != EOF) {
        std::ungetc(c, stream);
    }
}

/// Reads the lower-case letters, in any case; false at the first character
/// that differs (which is consumed) or at the end of the input.
inline bool ReadLetters(std::FILE* stream, const char* letters) {
    for (; *letters != '\0'; ++letters) {
        const int c = std::getc(stream);
        if (c == EOF || Lower(c) != *letters) {
            return false;
        }
    }
    return true;
}

/// Whether a number that std::from_chars found out of range overflows
/// (rather than underflows): its magnitude is at least 1. text is the
/// converted part (digits, at most one point, an exponent part), without
/// sign or "0x"; hex when the digits are hexadecimal and the exponent binary.
/// Out-of-range values lie beyond 1e308 or below 1e-323, so comparing with 1
/// needs only the place of the first non-zero digit and the exponent.
inline bool Overflows(const char* text, const char* end, bool hex) {
    constexpr long long kClamp = 1000000000LL;
    long long place = 0; // first non-zero digit: base^(place - 1) <= magnitude
    bool seenNonZero = false;
    bool afterPoint = false;
    const char* p = text;
    for (; p != end; ++p) {
        if (*p == '.') {
            afterPoint = true;
            continue;
        }
        if (!(hex ? IsHexDigit(*p) : IsDigit(*p))) {
            break; // the exponent's letter
        }
        if (!seenNonZero) {
            if (*p != '0') {
                seenNonZero = true;
                place += afterPoint ? 0 : 1;
            } else if (afterPoint && place > -kClamp) {
                --place;
            }
        } else if (!afterPoint && place < kClamp) {
            ++place;
        }
    }
    long long exponent = 0;
    if (p != end) {
        ++p; // 'e' or 'p'
        bool negative = false;
        if (p != end && (*p == '-' || *p == '+')) {
            negative = *p == '-';
            ++p;
        }
        for (; p != end && IsDigit(*p); ++p) {
            exponent = exponent < kClamp ? exponent * 10 + (*p - '0') : exponent;
        }
        exponent = negative ? -exponent : exponent;
    }
    // Hexadecimal digits count four binary places each.
    return (hex ? 4 * place : place) + exponent > 0;
}

/// One "%lf": skips white space, then takes the longest prefix that can
/// begin a number, as the C library's reader does with one character of
/// look-ahead: a sign; then "nan", "inf" or "infinity" in any case, or
/// decimal digits with at most one point and an exponent "e" with an
/// optional sign (the "e" only after a digit), or "0x" and hexadecimal
/// digits with a point and a binary exponent "p". The first character that
/// cannot continue the prefix is put back. The longest number at the start
/// of the prefix is then converted ("1e+" gives 1, "0x." gives 0) and the
/// rest of the prefix is dropped; a prefix with no number ("-", ".", "0x")
/// is unreadable. A spelling of nan or infinity that breaks off ("na",
/// "infin") is unreadable and its last character read stays consumed.
/// Values beyond the range of double become infinities of their sign, those
/// below half the smallest subnormal zeros of their sign; "-nan" is a NaN
/// with the sign bit set.
inline Result ScanNumber(std::FILE* stream, double* value) {
    int c = std::getc(stream);
    while (IsSpace(c)) {
        c = std::getc(stream);
    }
    if (c == EOF) {
        return Result::kInputEnded;
    }
    bool negative = false;
    if (c == '-' || c == '+') {
        negative = c == '-';
        c = std::getc(stream);
        if (c == EOF) {
            return Result::kUnreadable;
        }
    }
    if (Lower(c) == 'n') {
        if (!ReadLetters(stream, "an")) {
            return Result::kUnreadable;
        }
        const double nan = std::numeric_limits<double>::quiet_NaN();
        *value = negative ? -nan : nan;
        return Result::kStored;
    }
    if (Lower(c) == 'i') {
        if (!ReadLetters(stream, "nf")) {
            return Result::kUnreadable;
        }
        c = std::getc(stream);
        if (Lower(c) == 'i') {
            if (!ReadLetters(stream, "nity")) {
                return Result::kUnreadable;
            }
        } else if (c != EOF) {
            std::ungetc(c, stream);
        }
        const double inf = std::numeric_limits<double>::infinity();
        *value = negative ? -inf : inf;
        return Result::kStored;
    }

    // The prefix, without its sign. A prefix beyond memory is unreadable,
    // as in the C library's reader, which buffers it the same way.
    std::string text;
    bool hex = false;
    bool gotDigit = false;
    bool gotPoint = false;
    bool gotExponent = false;
    try {
        if (c == '0') {
            text.push_back('0');
            c = std::getc(stream);
            if (Lower(c) == 'x') {
                text.push_back('x');
                hex = true;
                c = std::getc(stream);
            } else {
                gotDigit = true;
            }
        }
        const char exponentLetter = hex ? 'p' : 'e';
        for (; c != EOF; c = std::getc(stream)) {
            if (IsDigit(c) || (hex && !gotExponent && IsHexDigit(c))) {
                text.push_back(static_cast<char>(c));
                gotDigit = true;
            } else if (gotExponent && text.back() == exponentLetter && (c == '-' || c == '+')) {
                text.push_back(static_cast<char>(c));
            } else if (gotDigit && !gotExponent && Lower(c) == exponentLetter) {
                text.push_back(exponentLetter);
                gotExponent = true;
                gotPoint = true;
            } else if (!gotPoint && c == '.') {
                text.push_back('.');
                gotPoint = true;
            } else {
                std::ungetc(c, stream);
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        return Result::kUnreadable;
    }
    if (text.empty() || (hex && text.size() == 2)) {
        return Result::kUnreadable;
    }

    const char* const first = text.data() + (hex ? 2 : 0);
    const char* const last = text.data() + text.size();
    double magnitude = 0.0;
    const std::from_chars_result r = std::from_chars(
        first, last, magnitude, hex ? std::chars_format::hex : std::chars_format::general);
    if (r.ec == std::errc::invalid_argument) {
        if (!hex) {
            return Result::kUnreadable; // a point alone
        }
        magnitude = 0.0; // "0x." is the zero before the 'x'
    } else if (r.ec == std::errc::result_out_of_range) {
        magnitude = Overflows(first, r.ptr, hex) ? std::numeric_limits<double>::infinity() : 0.0;
    }
    *value = negative ? -magnitude : magnitude;
    return Result::kStored;
}

} // namespace record_scan

inline int ScanRecordNumbers(std::FILE* stream, double* const* fields, int count) {
    for (int i = 0; i < count; ++i) {
        switch (record_scan::ScanNumber(stream, fields[i])) {
        case record_scan::Result::kStored:
            break;
        case record_scan::Result::kInputEnded:
            return i == 0 ? EOF : i;
        case record_scan::Result::kUnreadable:
            return i;
        }
    }
    record_scan::SkipSpace(stream);
    return count;
}

} // namespace korvel::legacy
