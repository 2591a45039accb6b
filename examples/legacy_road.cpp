// The legacy road: the value classes and the transform of the legacy layer,
// used the way older host modules use them.
#include "legacy_road.h"

#include <korvel/korvel.h>

#include <cstdio>

namespace {

// Adding +0 turns a negative zero into +0, so that "-0" is never printed
// where a zero is meant.
double Shown(double v) {
    return v + 0.0;
}

void Print(const char* label, const XYZ& p) {
    std::printf("  %-34s (%.6g, %.6g, %.6g)\n", label, Shown(p.x), Shown(p.y), Shown(p.z));
}

void Print(const char* label, const VECTOR& v) {
    std::printf("  %-34s (%.6g, %.6g, %.6g)\n", label, Shown(v.x), Shown(v.y), Shown(v.z));
}

const char* YesNo(int answer) {
    return answer == 1 ? "yes" : "no";
}

} // namespace

void LegacyRoad() {
    std::printf("\nLegacy frame from an origin, a Z axis and an X axis\n");
    const XYZ origin(10, 20, 0);
    const VECTOR zAxis(0, 0, 3); // not of unit length: the frame normalises it
    const VECTOR xAxis(0, 2, 0);
    TRANSF frame(origin, zAxis, xAxis);
    Print("origin", origin);
    Print("x axis of the frame", frame.GetXAxis());
    Print("y axis of the frame", frame.GetYAxis());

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
