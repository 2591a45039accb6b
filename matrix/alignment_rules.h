// Rules shared by the alignments that turn one direction onto another: one
// definition, so that the 4x4 alignment and the parametric alignment always
// choose the same half-turn axis. Internal: not part of the installed
// interface.
#pragma once

#include <korvel/vec3d.h>

#include <cmath>

namespace korvel::detail {

// A vector perpendicular to the unit vector a, not normalised: the division
// is by the first of a.x, a.y whose magnitude exceeds 0.5 (strict), else by
// a.z, whose magnitude is then at least 0.707.
inline ixVec3d PerpendicularTo(const ixVec3d& a) {
    if (std::fabs(a.x) > 0.5) {
        return ixVec3d(-a.y / a.x, 1.0, 0.0);
    }
    if (std::fabs(a.y) > 0.5) {
        return ixVec3d(0.0, -a.z / a.y, 1.0);
    }
    return ixVec3d(1.0, 0.0, -a.x / a.z);
}

} // namespace korvel::detail
