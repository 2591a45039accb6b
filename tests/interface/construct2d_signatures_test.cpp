// Compile-time pins of the exported planar construction functions of
// <korvel/intersect2d.h> and <korvel/circle2d.h>: each function named with its
// exact type (return type, parameter types and passing modes).
//
// Several points and vectors that are only read are deliberately passed by
// non-const reference, and the result arrays by non-const reference; both
// are pinned. A change to any line here is a change to the library's binary
// interface.
#include <korvel/circle2d.h>
#include <korvel/containers.h>
#include <korvel/intersect2d.h>
#include <korvel/vec2d.h>

#include "interface/pins.h"

#include <gtest/gtest.h>

namespace {

using Points2d = CArray<ixCoord2d, ixCoord2d&>;

// ---------------------------------------------------------------------------
// Intersections and projection

PIN(double (*)(const ixCoord2d&, const ixCoord2d&, const ixCoord2d&), &Area2);
PIN(double (*)(const ixCoord2d&, const ixCoord2d&, const ixCoord2d&), &Area);
PIN(int (*)(const ixCoord2d&, const ixCoord2d&, const ixCoord2d&, double), &IsCollinear);
PIN(int (*)(ixCoord2d&, ixCoord2d&, ixVec2d&, double*, ixCoord2d*, double*), &RelaxPtToLine);
PIN(int (*)(ixCoord2d&, ixVec2d&, ixCoord2d&, ixVec2d&, ixCoord2d*, double*, double*),
    &LnLnIntersect);
PIN(int (*)(ixCoord2d&, ixVec2d&, ixCoord2d&, double, Points2d&), &LnCircIntersect);
PIN(int (*)(const ixCoord2d&, double, const ixCoord2d&, double, Points2d&), &CircCircIntersect);

// ---------------------------------------------------------------------------
// Circle constructions

PIN(int (*)(const ixCoord2d&, const ixCoord2d&, const ixCoord2d&, ixCoord2d*, double*),
    &Circle3Pts);
PIN(int (*)(const ixCoord2d&, const ixCoord2d&, double, Points2d&), &CircleRad2Pts);
PIN(int (*)(ixCoord2d&, ixVec2d&, ixCoord2d&, ixVec2d&, double, Points2d&),
    &CirTangentToTwoLinesRadius);
PIN(int (*)(ixCoord2d&, ixVec2d&, ixCoord2d&, ixVec2d&, ixCoord2d&, ixCoord2d*, double*),
    &CirTangentToTwoLinesThruPt);

// Everything above is checked while this file compiles; the test only gives
// the program something to run.
TEST(Construct2dInterface, SignaturesAreExact) {
    SUCCEED();
}

} // namespace
