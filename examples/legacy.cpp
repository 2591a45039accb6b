// The legacy layer on its own: a frame from an origin and two axes, a point
// carried through it and back, a line and a plane carried through the same
// frame, and the four saved as text records and loaded back (the same walk
// closes the demo).
#include "legacy_road.h"

int main() {
    LegacyRoad();
    return 0;
}
