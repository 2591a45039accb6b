// Numbered routines on points, lines and planes in space, on XYZ records.
//
// A line or segment is given by two points a and b. Each routine's ordinal,
// the number hosts on Windows bind it by, is given with it; on Linux the
// routines are exported under their names.
#pragma once

#include <korvel/export.h>
#include <korvel/legacy/points.h>

/// Ordinal 39. Distance from p to the infinite line through a and b: with d
/// = b - a and w = p - a, sqrt|w.w - (w.d)^2 / d.d| when |d.d| > 1e-12
/// (strict, on the squared length); otherwise |w|, the distance to a.
KORVEL_API double PtLnDist(const XYZ& p, const XYZ& a, const XYZ& b);
