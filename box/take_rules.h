// The rules the planar and the spatial box share, written once over the
// number of axes. Internal: not part of the installed interface. A corner is
// passed as a pointer to its components, x first: the tuples' layouts are
// pinned by the static_asserts of their headers.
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

/// Lowers lo and raises hi to take in the point p, each axis on its own.
template <int Axes>
void TakePoint(double* lo, double* hi, const double* p) {
    for (int axis = 0; axis < Axes; ++axis) {
        TakeAxis(p[axis], lo[axis], hi[axis]);
    }
}

/// Takes in the box (blo, bhi): on each axis lo falls to blo and hi rises to
/// bhi when strictly beyond, so a tie or a NaN changes nothing.
template <int Axes>
void TakeBox(double* lo, double* hi, const double* blo, const double* bhi) {
    for (int axis = 0; axis < Axes; ++axis) {
        if (blo[axis] < lo[axis]) {
            lo[axis] = blo[axis];
        }
        if (bhi[axis] > hi[axis]) {
            hi[axis] = bhi[axis];
        }
    }
}

/// The point c + (p - c) * s.
template <class Corner>
Corner ScaledAbout(const Corner& c, const Corner& p, double s) {
    Corner centre(c);
    auto offset = Corner(p) - centre;
    return centre + offset * s;
}

/// Moves lo down and hi up by d on every axis (lo - d, hi + d); for a
/// negative d, an axis that turns inverted has its two values exchanged.
template <int Axes>
void InflateCorners(double* lo, double* hi, double d) {
    for (int axis = 0; axis < Axes; ++axis) {
        lo[axis] = lo[axis] - d;
        hi[axis] = hi[axis] + d;
    }
    if (d < 0.0) {
        for (int axis = 0; axis < Axes; ++axis) {
            if (lo[axis] > hi[axis]) {
                const double t = lo[axis];
                lo[axis] = hi[axis];
                hi[axis] = t;
            }
        }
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
