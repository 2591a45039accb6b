// The reference direction that the legacy frames built from one axis turn
// about.
#pragma once

#include <korvel/legacy/points.h>

#include "frame/math_functions.h"

#include <cmath>

namespace korvel::legacy {

/// A direction across the unit (or zero) direction d: the first world axis
/// X, Y, Z to which d is nearly perpendicular (|that component of d| < 1e-6,
/// strict), else d x h with h = (cos a sin s, sin a sin s, 0), a = atan2(d.y,
/// d.x) and s = d's angle to the Z axis: h is d's projection onto the XY
/// plane, so the result is horizontal.
inline VECTOR ReferenceAcross(VECTOR d) {
    if (std::fabs(d.x) < 1e-6) {
        return VECTOR(1.0, 0.0, 0.0);
    }
    if (std::fabs(d.y) < 1e-6) {
        return VECTOR(0.0, 1.0, 0.0);
    }
    if (std::fabs(d.z) < 1e-6) {
        return VECTOR(0.0, 0.0, 1.0);
    }
    const double azimuth = korvel::math::Atan2(d.y, d.x);
    const double planar = korvel::math::Sin(d.AngleToZAxis());
    VECTOR projection(korvel::math::Cos(azimuth) * planar, korvel::math::Sin(azimuth) * planar,
                      0.0);
    return d.Xproduct(projection);
}

} // namespace korvel::legacy
