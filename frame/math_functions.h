// The transcendental functions the library computes with. Every call to
// sin, cos, acos, atan, atan2 and pow in either layer goes through here, so
// that one place decides where their bits come from.
#pragma once

#include <cmath>

namespace korvel::math {

inline double Sin(double x) {
    return std::sin(x);
}
inline double Cos(double x) {
    return std::cos(x);
}
inline double Acos(double x) {
    return std::acos(x);
}
inline double Atan(double x) {
    return std::atan(x);
}
inline double Atan2(double y, double x) {
    return std::atan2(y, x);
}
inline double Pow(double x, double y) {
    return std::pow(x, y);
}

} // namespace korvel::math
