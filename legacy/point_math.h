// Internal helpers shared by the legacy point and vector classes.
#pragma once

namespace korvel::legacy {

/// min(a, b) - 1e-6 < v < max(a, b) + 1e-6, both strict: the coordinate test
/// of the segment predicates, one axis at a time.
inline bool IsWithinSpan(double v, double a, double b) {
    const double low = a < b ? a : b;
    const double high = a < b ? b : a;
    return low - 1e-6 < v && v < high + 1e-6;
}

/// Component j of the row-vector product with translation of (x, y, z) and a
/// plain 4x4 array: x m[0][j] + y m[1][j] + z m[2][j] + m[3][j], summed left
/// to right.
inline double RowTimesArray(double x, double y, double z, const double m[4][4], int j) {
    return x * m[0][j] + y * m[1][j] + z * m[2][j] + m[3][j];
}

} // namespace korvel::legacy
