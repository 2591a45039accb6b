// The transcendental functions the library computes with. Every call to
// sin, cos, acos, atan, atan2 and pow in either layer goes through here, so
// that one place decides where their bits come from.
//
// With KORVEL_MATH_SLEEF=1 (the build's default when SLEEF is installed) they
// are SLEEF's deterministic scalar functions: pure C, no fused multiply-add,
// at most 1 ulp from the exact result, and the same bits on every processor.
// The C library's functions pick an FMA variant at run time where the
// processor has one, so their last bit depends on the machine. With
// KORVEL_MATH_SLEEF=0 they are the C library's (on Windows, see below).
#pragma once

#include "frame/powers_of_ten.h"

#include <cmath>

#if !defined(KORVEL_MATH_SLEEF)
#error "KORVEL_MATH_SLEEF must be 0 or 1: link the korvel_math target"
#endif

#if KORVEL_MATH_SLEEF
// SLEEF's scalar pure-C functions without FMA (ulp bound 1.0). Declared here
// rather than through <sleef.h>, which defines macros such as CONST and
// IMPORT into every file that includes it. <sleef.h> declares them returning
// const double, which for a C function returning a scalar is the same ABI.
extern "C" {
double Sleef_cinz_sind1_u10purec(double);
double Sleef_cinz_cosd1_u10purec(double);
double Sleef_cinz_acosd1_u10purec(double);
double Sleef_cinz_atand1_u10purec(double);
double Sleef_cinz_atan2d1_u10purec(double, double);
double Sleef_cinz_powd1_u10purec(double, double);
}
#endif

namespace korvel::math {

#if KORVEL_MATH_SLEEF
inline double Sin(double x) {
    return Sleef_cinz_sind1_u10purec(x);
}
inline double Cos(double x) {
    return Sleef_cinz_cosd1_u10purec(x);
}
inline double Acos(double x) {
    return Sleef_cinz_acosd1_u10purec(x);
}
inline double Atan(double x) {
    return Sleef_cinz_atand1_u10purec(x);
}
inline double Atan2(double y, double x) {
    return Sleef_cinz_atan2d1_u10purec(y, x);
}
inline double Pow(double x, double y) {
    return Sleef_cinz_powd1_u10purec(x, y);
}
#elif defined(_WIN32) && defined(__MINGW32__)
// mingw-w64's own sin and cos (libmingwex, which the plain names bind to)
// are the x87 fsin and fcos instructions, which reduce the argument with a
// 66-bit pi: near a multiple of pi the result is off by about 3e-5 of itself
// (sin(M_PI) gives 1.2246063538223773e-16, not 1.2246467991473532e-16), and
// beyond |x| = 1e4 by thousands of ulps. The system C run-time's (msvcrt.dll)
// are within 1 ulp there: Sin and Cos call them through their import slots,
// which the import library holds under the names __imp_sin and __imp_cos.
// atan2 and pow stay mingw-w64's (computed in the x87's extended precision,
// within 1 ulp); acos and atan are msvcrt.dll's under their plain names.
extern "C" {
extern double (*__imp_sin)(double);
extern double (*__imp_cos)(double);
}
inline double Sin(double x) {
    return __imp_sin(x);
}
inline double Cos(double x) {
    return __imp_cos(x);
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
#else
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
#endif

/// 10^n correctly rounded to the nearest double: exact for 0 <= n <= 22,
/// +0 for n < -323 and +infinity for n > 308 (where the exact power rounds to
/// those). Use it, never Pow(10, n), for a count of decimal digits: Pow is
/// within 1 ulp, not correctly rounded (it gives 9.9999999999999991e-06 for
/// 10^-5).
inline double Pow10(int n) {
    if (n < detail::kPow10Min) {
        return 0.0;
    }
    if (n > detail::kPow10Max) {
        return HUGE_VAL;
    }
    return detail::kPowersOfTen[n - detail::kPow10Min];
}

} // namespace korvel::math
