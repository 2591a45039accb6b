// The legacy road: the value classes and the transform of the legacy layer,
// used the way older host modules use them.
#include "legacy_road.h"

#include "example_format.h"

#include <korvel/korvel.h>

#include <cstdio>

namespace {

using example::Triple;
using example::YesNo;

void Print(const char* label, const XYZ& p) {
    std::printf("  %-34s %s\n", label, Triple(p).c_str());
}

void Print(const char* label, const VECTOR& v) {
    std::printf("  %-34s %s\n", label, Triple(v).c_str());
}

} // namespace

void LegacyRoad() {
    std::printf("\nLegacy frame from an origin, a Z axis and an X axis\n");
    const XYZ origin(10, 20, 0);
    // Neither axis of unit length: the frame normalises them. The frame is
    // tilted, so the plane below really moves (its equation with it).
    const VECTOR zAxis(0, 3, 4);
    const VECTOR xAxis(2, 0, 0);
    TRANSF frame(origin, zAxis, xAxis);
    Print("origin", origin);
    Print("x axis of the frame", frame.GetXAxis());
    Print("y axis of the frame", frame.GetYAxis());
    Print("z axis of the frame", frame.GetZAxis());

    const XYZ local(1, 2, 3);
    const XYZ world = local * frame;
    TRANSF toLocal = frame.Inverse();
    Print("local point", local);
    Print("in world coordinates", world);
    Print("back through Inverse", world * toLocal);

    std::printf("\nA line and a plane carried through the same frame\n");
    MATHLINE axis(XYZ(0, 0, 0), VECTOR(1, 0, 0));
    MATHLINE carriedLine = axis * frame;
    Print("line through", carriedLine.GetThroughPoint());
    Print("line direction", carriedLine.GetDirection());
    std::printf("  %-34s %s\n",
                "carries (5, 0, 0) along:", YesNo(carriedLine.IsOn(XYZ(5, 0, 0) * frame)));

    PLANE floor(XYZ(0, 0, 1), VECTOR(0, 0, 1));
    PLANE carriedPlane = floor * frame;
    Print("plane through", carriedPlane.GetThroughPoint());
    Print("plane normal", carriedPlane.GetNormal());
    std::printf("  %-34s %s\n",
                "carries (3, 4, 1) along:", YesNo(carriedPlane.IsOn(XYZ(3, 4, 1) * frame)));
}
