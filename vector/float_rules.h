// Precision helpers shared by the single-precision tuples.
//
// Each helper names one change of precision, so that every widening to
// double and every rounding to float in the tuple code is visible where it
// happens. None of them carries a tolerance: thresholds stay at their call
// sites.
#pragma once

#include "vector/tuple_rules.h"

#include <cmath>

namespace korvel::detail {

// float -> double: exact.
constexpr double Widen(float f) {
    return static_cast<double>(f);
}

// double -> float: rounds to nearest.
constexpr float Narrow(double d) {
    return static_cast<float>(d);
}

// The angle of a single-precision cosine: widened, clamped to [-1, 1] so that
// rounding never yields NaN, acos taken in double, rounded to float.
inline float AngleFromCosine(float cosine) {
    return Narrow(ClampedAcos(Widen(cosine)));
}

// The collinearity verdict of a single-precision cosine, tested in double:
// 1 when tol > |1 - c|, else -1 when tol > |-1 - c|, else 0 (strict). A NaN
// cosine fails both tests.
inline long ColinearFromCosine(float cosine, float tol) {
    return ColinearFromCosine(Widen(cosine), Widen(tol));
}

// Replaces c by +0 when its magnitude is strictly below tol (the float values
// compared as widened; the comparison is exact either way).
inline void CleanComponent(float& c, float tol) {
    if (std::fabs(Widen(c)) < Widen(tol)) {
        c = 0.0f;
    }
}

} // namespace korvel::detail
