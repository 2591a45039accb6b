// The legacy layer on its own: a frame from an origin and two axes, a point
// carried through it and back, and a line and a plane carried through the
// same frame (the same walk closes the demo).
#include "legacy_road.h"

int main() {
    LegacyRoad();
    return 0;
}
