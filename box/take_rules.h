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

/// The smaller of a and b; on a tie (or when b is NaN) a.
inline double Lower(double a, double b) {
    return b < a ? b : a;
}

/// The larger of a and b; on a tie (or when b is NaN) a.
inline double Higher(double a, double b) {
    return b > a ? b : a;
}

/// The two-point box of six doubles (corner a, then corner b): each axis's
/// lower value, then each axis's higher one, as the two-point constructor
/// sorts them.
inline void SortCorners(const double* c, double* sorted) {
    for (int a = 0; a < 3; ++a) {
        sorted[a] = Lower(c[a], c[3 + a]);
        sorted[3 + a] = Higher(c[a], c[3 + a]);
    }
}

} // namespace korvel::detail
