// The alignment constructors of ixMtx4d and ixMtxPar4d turn a direction onto
// its opposite by a half turn about a perpendicular chosen by the strict
// tests |a.x| > 0.5, then |a.y| > 0.5 on the unit direction a; a component of
// exactly 0.5 falls through both to (1, 0, -a.x/a.z). One table of such ties
// serves both tests.
#pragma once

#include <korvel/vec3d.h>

#include "matrix/reference3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

struct HalfTurnTieCase {
    const char* name;
    ixVec3d d;
    int tied; // 0: the unit direction's x is exactly 0.5; 1: its y is
};

inline void PrintTo(const HalfTurnTieCase& c, std::ostream* os) {
    *os << c.name;
}

// |(1, 1, sqrt 2)| rounds to exactly 2, and the y case was searched for a
// unit y of exactly 0.5 with x below 0.5.
inline const HalfTurnTieCase kHalfTurnTieCases[] = {
    {"UnitXExactlyHalf", {1, 1, std::sqrt(2.0)}, 0},
    {"UnitYExactlyHalf", {0.3, 1, 1.7058722109231981}, 1},
};

// The perpendicular the tie must take, (1, 0, -a.x/a.z), unnormalised, after
// checking that the case is the tie it claims to be.
inline ixVec3d TiedHalfTurnAxis(const HalfTurnTieCase& c) {
    const ixVec3d a = Unit(c.d);
    EXPECT_EQ(0.5, c.tied == 0 ? a.x : a.y) << "precondition: the tie";
    EXPECT_LE(std::fabs(a.x), 0.5);
    EXPECT_LE(std::fabs(a.y), 0.5);
    return ixVec3d(1, 0, -a.x / a.z);
}
