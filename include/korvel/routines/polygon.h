// Numbered point-in-polygon tests on planar polygons.
#pragma once

#include <korvel/export.h>
#include <korvel/legacy/points.h>

#include <cstddef>
#include <cstdint>

/// A closed polygon of n edges: edge i runs from pts[i] to pts[i + 1], so pts
/// holds n + 1 points.
struct XYPOLY {
    std::int32_t n;
    XY* pts;
};

/// Ordinal 103.
KORVEL_ROUTINE int IsPtInPolygon(const XYPOLY& poly, XY pt);

/// Ordinal 104.
KORVEL_ROUTINE int IsPtInPolygonTol(const XYPOLY& poly, XY pt, double tol);
