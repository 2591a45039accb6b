// The legacy road: the value classes and the transform of the legacy layer,
// used the way older host modules use them, and their text records saved to
// a file and loaded back.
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

    std::printf("\nThe frame, the point, the line and the plane as text records\n");
    // A temporary file, removed when it is closed: nothing is left behind.
    // The records go one after the other and are read back in the same order;
    // the file is the caller's to open, rewind and close.
    std::FILE* file = std::tmpfile();
    if (file == nullptr) {
        std::printf("  %-34s %s\n", "temporary file:", "none could be opened");
        return;
    }
    XYZ point = world;
    const int saved =
        frame.Save(file) & point.Save(file) & carriedLine.Save(file) & carriedPlane.Save(file);
    const long bytes = std::ftell(file);
    std::rewind(file);
    TRANSF frameBack;
    XYZ pointBack;
    MATHLINE lineBack;
    PLANE planeBack;
    const int loaded =
        frameBack.Load(file) & pointBack.Load(file) & lineBack.Load(file) & planeBack.Load(file);
    std::fclose(file);
    std::printf("  %-34s %s (%ld bytes)\n", "saved:", YesNo(saved), bytes);
    std::printf("  %-34s %s\n", "loaded:", YesNo(loaded));
    Print("frame origin back", frameBack.GetOrigin());
    Print("point back", pointBack);
    Print("line direction back", lineBack.GetDirection());
    Print("plane normal back", planeBack.GetNormal());
    // A record keeps six decimals, so each value comes back within 1e-6.
    const int cameBack =
        frameBack.GetOrigin().IsSame(frame.GetOrigin(), 1e-6) &
        XYZ(frameBack.GetXAxis()).IsSame(XYZ(frame.GetXAxis()), 1e-6) &
        XYZ(frameBack.GetYAxis()).IsSame(XYZ(frame.GetYAxis()), 1e-6) &
        XYZ(frameBack.GetZAxis()).IsSame(XYZ(frame.GetZAxis()), 1e-6) &
        pointBack.IsSame(point, 1e-6) &
        lineBack.GetThroughPoint().IsSame(carriedLine.GetThroughPoint(), 1e-6) &
        XYZ(lineBack.GetDirection()).IsSame(XYZ(carriedLine.GetDirection()), 1e-6) &
        planeBack.GetThroughPoint().IsSame(carriedPlane.GetThroughPoint(), 1e-6) &
        XYZ(planeBack.GetNormal()).IsSame(XYZ(carriedPlane.GetNormal()), 1e-6);
    std::printf("  %-34s %s\n", "all came back (within 1e-6):", YesNo(cameBack));
}
