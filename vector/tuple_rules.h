// Rules shared by the tuples and vectors of every dimension: one definition
// of each test, so that the planar, spatial and four-component types cannot
// drift apart in a constant or a comparison sense.
#pragma once

#include "frame/math_functions.h"

#include <cmath>

namespace korvel::detail {

// Replaces c by +0 when its magnitude is strictly below tol.
inline void CleanComponent(double& c, double tol) {
    if (std::fabs(c) < tol) {
        c = 0.0;
    }
}

// The product of two lengths below which an angle is degenerate (strict).
inline bool DegenerateLengths(double lengths) {
    return std::fabs(lengths) < 1e-12;
}

// acos of a cosine clamped to [-1, 1], so that rounding never yields NaN.
inline double ClampedAcos(double c) {
    return korvel::math::Acos(c < -1.0 ? -1.0 : (c > 1.0 ? 1.0 : c));
}

// The collinearity verdict of a cosine: 1 when tol > |1 - c|, else -1 when
// tol > |-1 - c|, else 0 (strict). A NaN cosine fails both tests.
inline long ColinearFromCosine(double c, double tol) {
    if (tol > std::fabs(1.0 - c)) {
        return 1;
    }
    if (tol > std::fabs(-1.0 - c)) {
        return -1;
    }
    return 0;
}

} // namespace korvel::detail
