// Numbered routines for the direction angle of a planar vector and for
// rounding to decimals.
#pragma once

#include <korvel/export.h>

/// Ordinal 43.
KORVEL_ROUTINE double PtPtAngle2d(double x1, double y1, double x2, double y2);

/// Ordinal 108.
KORVEL_ROUTINE double PtPtDirAngle(double x1, double y1, double x2, double y2);

/// Ordinal 45.
KORVEL_ROUTINE double PtPtAtan2(double x1, double y1, double x2, double y2);

/// Ordinal 111.
KORVEL_ROUTINE double RoundTo(double x, int digits);
