// Number formatting shared by the example programs: fixed decimals, the
// minus sign dropped from a value that prints as zero (-0, or -1e-17 shown to
// six decimals), yes/no for the library's int predicates. The output depends
// only on the value, never on the locale's or the platform's defaults
// beyond the C "%f" conversion.
#pragma once

#include <cstdio>
#include <string>

namespace example {

/// v with `decimals` digits after the point, right-aligned in `width`
/// characters (0: no padding); a value that rounds to zero prints without a
/// sign.
inline std::string Fixed(double v, int decimals = 6, int width = 0) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, v);
    std::string text(buffer);
    const std::size_t minus = text.find('-');
    if (minus != std::string::npos &&
        text.find_first_not_of("0.", minus + 1) == std::string::npos) {
        text[minus] = ' ';
        if (width == 0 || text.size() > static_cast<std::size_t>(width)) {
            text.erase(minus, 1);
        }
    }
    return text;
}

/// v to six decimals with the trailing zeros, and a trailing point, removed:
/// 1.500000 -> 1.5, 2.000000 -> 2, -0.0000001 -> 0. Magnitudes of 1e15 and
/// more, such as the empty box's 1e308, in "%g" form: 1e+308.
inline std::string Short(double v) {
    if (v >= 1e15 || v <= -1e15) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", v);
        return buffer;
    }
    std::string text = Fixed(v, 6);
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        }
    }
    return text;
}

/// "(x, y)" and "(x, y, z)" of anything with those members, each Short.
template <class T>
std::string Pair(const T& t) {
    return "(" + Short(t.x) + ", " + Short(t.y) + ")";
}
template <class T>
std::string Triple(const T& t) {
    return "(" + Short(t.x) + ", " + Short(t.y) + ", " + Short(t.z) + ")";
}

/// The library's predicates return int 1 or 0.
inline const char* YesNo(int answer) {
    return answer != 0 ? "yes" : "no";
}

} // namespace example
