// The demo's walk through the legacy layer.
#pragma once

/// A frame from an origin and two axes, a point carried through it and back,
/// a line and a plane carried through the same frame, and the four saved as
/// text records to a temporary file and loaded back.
void LegacyRoad();
