// Reference arithmetic for the matrix tests, written out component by
// component so that it does not depend on the library's own tuple operators,
// and tolerance comparisons of tuples and matrices.
#pragma once

#include <korvel/mtx4d.h>
#include <korvel/vec3d.h>

#include "matrix/mtx4d_asserts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

// Every element within tol (inclusive).
inline ::testing::AssertionResult MatNear(const ixMtx4d& m, const ixMtx4d& want, double tol) {
    for (long r = 0; r < 4; ++r) {
        for (long c = 0; c < 4; ++c) {
            if (!(std::fabs(m[r][c] - want[r][c]) <= tol)) {
                return ::testing::AssertionFailure()
                       << "element (" << r << ", " << c << ") is " << m[r][c] << ", want "
                       << want[r][c] << " within " << tol << "; matrix:" << Show(m)
                       << "\nwanted:" << Show(want);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Every component within tol (inclusive).
inline ::testing::AssertionResult Near(const ixTuple3d& a, const ixTuple3d& b, double tol) {
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol) {
        return ::testing::AssertionSuccess();
    }
    std::ostringstream os;
    os.precision(17);
    os << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z
       << ") beyond " << tol;
    return ::testing::AssertionFailure() << os.str();
}

inline ixVec3d Add(const ixTuple3d& a, const ixTuple3d& b) {
    return ixVec3d(a.x + b.x, a.y + b.y, a.z + b.z);
}

inline ixVec3d Sub(const ixTuple3d& a, const ixTuple3d& b) {
    return ixVec3d(a.x - b.x, a.y - b.y, a.z - b.z);
}

inline ixVec3d Scale(const ixTuple3d& a, double s) {
    return ixVec3d(a.x * s, a.y * s, a.z * s);
}

inline double Dot(const ixTuple3d& a, const ixTuple3d& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline ixVec3d Cross(const ixTuple3d& a, const ixTuple3d& b) {
    return ixVec3d(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

inline double Len(const ixTuple3d& a) {
    return std::sqrt(Dot(a, a));
}

inline ixVec3d Unit(const ixTuple3d& a) {
    return Scale(a, 1.0 / Len(a));
}

// Row-vector point image: x*row0 + y*row1 + z*row2 + row3 (columns 0..2).
inline ixCoord3d RefPoint(const ixMtx4d& m, const ixTuple3d& p) {
    return ixCoord3d(p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
                     p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
                     p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]);
}

// Row-vector image of a direction under the 3x3 block.
inline ixVec3d RefVector(const ixMtx4d& m, const ixTuple3d& v) {
    return ixVec3d(v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0],
                   v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
                   v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]);
}

// Counter-clockwise (right-handed) rotation of v about the unit direction
// of axis: v cos + (k x v) sin + k (k . v)(1 - cos).
inline ixVec3d Rodrigues(const ixTuple3d& axis, double angle, const ixTuple3d& v) {
    const ixVec3d k = Unit(axis);
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return Add(Add(Scale(v, c), Scale(Cross(k, v), s)), Scale(k, Dot(k, v) * (1 - c)));
}
