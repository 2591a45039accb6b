// Reference vector algebra for the line and plane tests: plain long double
// components and textbook formulas, so that expected values never go through
// the frames the library computes with. Also assertions on legacy points, a
// seeded generator of points and directions, and rigid transforms built from
// Rodrigues' formula.
#pragma once

#include <korvel/legacy/points.h>
#include <korvel/legacy/transf.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace line_plane_reference {

struct Ref {
    long double x, y, z;
};

inline Ref R(const XYZ& p) {
    return {p.x, p.y, p.z};
}
inline Ref R(const VECTOR& v) {
    return {v.x, v.y, v.z};
}
inline Ref operator+(Ref a, Ref b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Ref operator-(Ref a, Ref b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Ref operator*(long double s, Ref a) {
    return {s * a.x, s * a.y, s * a.z};
}
inline long double Dot(Ref a, Ref b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Ref Cross(Ref a, Ref b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline long double Norm(Ref a) {
    return std::sqrt(Dot(a, a));
}
inline Ref Unit(Ref a) {
    return (1 / Norm(a)) * a;
}
inline XYZ ToXYZ(Ref a) {
    return XYZ(static_cast<double>(a.x), static_cast<double>(a.y), static_cast<double>(a.z));
}

/// Largest component difference between a library point and a reference.
inline double Gap(const XYZ& p, Ref r) {
    return static_cast<double>(
        std::fmax(std::fabs(p.x - r.x), std::fmax(std::fabs(p.y - r.y), std::fabs(p.z - r.z))));
}
inline double Gap(const VECTOR& v, Ref r) {
    return Gap(XYZ(v.x, v.y, v.z), r);
}

inline ::testing::AssertionResult Near(const XYZ& p, double x, double y, double z, double tol) {
    if (Gap(p, {x, y, z}) <= tol) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "(" << p.x << ", " << p.y << ", " << p.z << ") is not within " << tol << " of (" << x
           << ", " << y << ", " << z << ")";
}
inline ::testing::AssertionResult Near(const VECTOR& v, double x, double y, double z, double tol) {
    return Near(XYZ(v.x, v.y, v.z), x, y, z, tol);
}

/// Seeded points in [-10, 10]^3 and directions of length 0.5 to 5.
class Draw {
public:
    explicit Draw(unsigned seed) : gen_(seed), coord_(-10, 10), unit_(0, 1) {}

    XYZ Point() { return XYZ(coord_(gen_), coord_(gen_), coord_(gen_)); }
    VECTOR Direction() {
        for (;;) {
            const VECTOR v(coord_(gen_), coord_(gen_), coord_(gen_));
            const double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
            if (len > 1) {
                const double s = (0.5 + 4.5 * unit_(gen_)) / len;
                return VECTOR(s * v.x, s * v.y, s * v.z);
            }
        }
    }
    /// Uniform in [0, 1).
    double Unit() { return unit_(gen_); }

private:
    std::mt19937 gen_;
    std::uniform_real_distribution<double> coord_;
    std::uniform_real_distribution<double> unit_;
};

/// The rows of the rotation by angle about the unit axis k (Rodrigues), scaled
/// by scale, with the given translation in row 3 (the row-vector convention)
/// or in column 3 (the column-vector convention).
inline TRANSF Similarity(Ref k, long double angle, long double scale, const XYZ& move,
                         bool translationInColumn) {
    const long double c = std::cos(angle), s = std::sin(angle);
    const long double axis[3] = {k.x, k.y, k.z};
    double m[4][4] = {};
    for (int r = 0; r < 3; ++r) {
        for (int col = 0; col < 3; ++col) {
            long double e = (1 - c) * axis[r] * axis[col] + (r == col ? c : 0);
            if (r != col) {
                // +s k_third above the diagonal in cyclic order, -s below.
                const long double sign = (col - r + 3) % 3 == 1 ? -1 : 1;
                e += sign * s * axis[3 - r - col];
            }
            m[r][col] = static_cast<double>(scale * e);
        }
    }
    const double t[3] = {move.x, move.y, move.z};
    for (int i = 0; i < 3; ++i) {
        (translationInColumn ? m[i][3] : m[3][i]) = t[i];
    }
    m[3][3] = 1;
    return TRANSF(m);
}

} // namespace line_plane_reference
