// The demo's walk through the legacy layer.
#pragma once

/// A frame from an origin and two axes, a point carried through it and back,
/// and a line and a plane carried through the same frame.
void LegacyRoad();
