// Numbered routines that exchange two bytes, two doubles or two records.
#pragma once

#include <korvel/export.h>
#include <korvel/legacy/points.h>

/// Ordinal 1.
KORVEL_ROUTINE void SwapBytes(unsigned char* a, unsigned char* b);

/// Ordinal 10.
KORVEL_ROUTINE void SwapDouble(double* a, double* b);

/// Ordinal 11.
KORVEL_ROUTINE void SwapXY(XY* a, XY* b);

/// Ordinal 13.
KORVEL_ROUTINE void SwapXYZ(XYZ* a, XYZ* b);

/// Ordinal 12.
KORVEL_ROUTINE void SwapXYZW(XYZW* a, XYZW* b);
