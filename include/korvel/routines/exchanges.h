// Numbered routines that exchange two bytes, two doubles or two records.
//
// Each takes its two operands by address and returns nothing: afterwards
// each holds what the other held, bit for bit. The records are exchanged
// through their operator=. The two addresses may be the same, which changes
// nothing. Each routine's ordinal, the number hosts on Windows bind it by,
// is given with it; on Linux the routines are exported under their names.
#pragma once

#include <korvel/export.h>
#include <korvel/legacy/points.h>

/// Ordinal 1. Exchanges the bytes *a and *b.
KORVEL_ROUTINE void SwapBytes(unsigned char* a, unsigned char* b);

/// Ordinal 10. Exchanges the doubles *a and *b.
KORVEL_ROUTINE void SwapDouble(double* a, double* b);

/// Ordinal 11. Exchanges the records *a and *b (x, y) through XY::operator=.
KORVEL_ROUTINE void SwapXY(XY* a, XY* b);

/// Ordinal 13. Exchanges the records *a and *b (x, y, z) through
/// XYZ::operator=.
KORVEL_ROUTINE void SwapXYZ(XYZ* a, XYZ* b);

/// Ordinal 12. Exchanges the records *a and *b (x, y, z, w) through
/// XYZW::operator=.
KORVEL_ROUTINE void SwapXYZW(XYZW* a, XYZW* b);
