// The growth rule shared by the planar and the spatial box. Internal: not
// part of the installed interface.
#pragma once

namespace korvel::detail {

/// Lowers lo and raises hi to take in v on one axis. Strict: a tie, or a NaN
/// v, changes nothing, so among tied zeros (+0, -0) the one taken first stays.
inline void TakeAxis(double v, double& lo, double& hi) {
    if (v < lo) {
        lo = v;
    }
    if (v > hi) {
        hi = v;
    }
}

} // namespace korvel::detail
