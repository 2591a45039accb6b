// Compile-time pins of the exported unit-scaling and pointer-array disposal
// functions: every overload of EYEcm2m and the four disposal functions, each
// named with its exact type (return type, parameter types and passing modes).
//
// A pin compiles only when a function of exactly that type is declared, so a
// changed passing mode (a value for a reference, a missing const) or a lost
// overload fails here. Top-level const on the pointer parameters is not part
// of a function's type and is therefore not pinned.
#include <korvel/box3d.h>
#include <korvel/containers.h>
#include <korvel/mtx4d.h>
#include <korvel/ptr_disposal.h>
#include <korvel/unit_scaling.h>
#include <korvel/vec2d.h>
#include <korvel/vec3d.h>

#include "interface/pins.h"

#include <gtest/gtest.h>

namespace {

// ---------------------------------------------------------------------------
// EYEcm2m: source first, destination second, nothing returned

PIN(void (*)(const double&, double&), &EYEcm2m);
PIN(void (*)(const float&, float&), &EYEcm2m);
PIN(void (*)(const double* const, double* const), &EYEcm2m);
PIN(void (*)(const float* const, float* const), &EYEcm2m);
PIN(void (*)(const ixCoord2d&, ixCoord2d&), &EYEcm2m);
PIN(void (*)(const ixVec2d&, ixVec2d&), &EYEcm2m);
PIN(void (*)(const ixCoord3d&, ixCoord3d&), &EYEcm2m);
PIN(void (*)(const ixVec3d&, ixVec3d&), &EYEcm2m);
PIN(void (*)(const ixBox3d&, ixBox3d&), &EYEcm2m);
PIN(void (*)(const ixMtx4d&, ixMtx4d&), &EYEcm2m);

// ---------------------------------------------------------------------------
// Disposal of the elements of a pointer array

PIN(void (*)(CPtrArray&), &Eye2dTossICoords);
PIN(void (*)(CPtrArray&), &Eye2dTossIVecs);
PIN(void (*)(CPtrArray&), &Eye3dTossICoords);
PIN(void (*)(CPtrArray&), &Eye3dTossIVecs);

// Everything above is checked while this file compiles; the test only gives
// the program something to run.
TEST(UnitScalingInterface, SignaturesAreExact) {
    SUCCEED();
}

} // namespace
