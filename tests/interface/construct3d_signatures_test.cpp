// Compile-time pins of the exported interface of <korvel/construct3d.h>.
//
// Each spatial construction is named with its exact function type: return
// type, parameter types and passing modes. Three of the names are overloaded
// with their planar twins; a pin selects the spatial overload by its type and
// fails to compile if that overload is missing or differs in any parameter.
// Several points and vectors are deliberately taken by non-const reference
// (they are only read); the pins keep it so. A change to any line here is a
// change to the library's binary interface.
#include <korvel/construct3d.h>

#include "interface/pins.h"

#include <gtest/gtest.h>

namespace {

PIN(int (*)(const ixCoord3d&, const ixVec3d&, const ixCoord3d&, const ixVec3d&, double*, ixCoord3d*,
            ixCoord3d*),
    &LnLnMinDist);
PIN(int (*)(ixCoord3d&, ixCoord3d&, ixVec3d&, double*, ixCoord3d*, double*), &RelaxPtToLine);
PIN(void (*)(ixCoord3d&, ixCoord3d&, ixVec3d&, ixCoord3d*), &RelaxPtToPlane);
PIN(int (*)(const ixCoord3d&, const ixVec3d&, const ixCoord3d&, const ixVec3d&, ixCoord3d*),
    &IntersectRayWithPlane);
PIN(int (*)(const ixCoord3d&, const ixCoord3d&, const ixCoord3d&, ixCoord3d*, double*),
    &Circle3Pts);
PIN(int (*)(const ixCoord3d&, const ixCoord3d&, const ixVec3d&, double,
            CArray<ixCoord3d, ixCoord3d&>&),
    &CircleRad2Pts);

// Everything above is checked while this file compiles; the test only gives
// the program something to run.
TEST(Construct3dInterface, SignaturesAreExact) {
    SUCCEED();
}

} // namespace
