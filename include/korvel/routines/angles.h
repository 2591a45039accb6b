// Numbered routines for the direction angle of a planar vector and for
// rounding to decimals.
//
// Angles are in radians. The constants are the doubles pi =
// 3.141592653589793, pi/2 = 1.5707963267948966, 3 pi/2 = 4.71238898038469
// and 2 pi = 6.283185307179586. A direction is given by two points (x1, y1)
// and (x2, y2) as loose doubles, dx = x2 - x1 and dy = y2 - y1. Each
// routine's ordinal, the number hosts on Windows bind it by, is given with
// it; on Linux the routines are exported under their names.
#pragma once

#include <korvel/export.h>

/// Ordinal 43. The direction angle of (dx, dy), in [0, 2 pi) up to the
/// small negative angles below. If |dx| <= 1e-5 (inclusive): 0 when also
/// |dy| <= 1e-5 (coincident points), 3 pi/2 when dy < -1e-5, else pi/2, so a
/// vector within 1e-5 of the y axis gets exactly pi/2 or 3 pi/2. Otherwise
/// atan(dy / dx), plus pi when dx < -1e-5; then 2 pi is added to an angle
/// below -1e-5 (strict). An angle in (-1e-5, 0), of a vector just below the
/// positive x axis, is returned as it is, negative.
KORVEL_ROUTINE double PtPtAngle2d(double x1, double y1, double x2, double y2);

/// Ordinal 108. The same angle as PtPtAngle2d, to the bit; both ordinals are
/// exported.
KORVEL_ROUTINE double PtPtDirAngle(double x1, double y1, double x2, double y2);

/// Ordinal 45. The direction angle of (dx, dy) by atan2. When |dx| >= 1e-5
/// and |dy| >= 1e-5 (both inclusive): atan2(dy, dx), in (-pi, pi]. Otherwise
/// fixed values along the axes, decided in this order: 3 pi/2 when
/// |dx| <= 1e-5 and y1 > y2; else pi when x1 > x2 and |dy| <= 1e-5; else
/// pi/2 when |dx| <= 1e-5 and y2 > y1; else 0 (along +x, and coincident
/// points). Tolerances inclusive. Off the axes the result may be negative,
/// down to -pi, while a vector along -y gives 3 pi/2: the two branches agree
/// modulo 2 pi. A vector shorter than 1e-5 on both axes still gets the value
/// its signs choose (pi/2 for dy > 0 with dx = 0).
KORVEL_ROUTINE double PtPtAtan2(double x1, double y1, double x2, double y2);

/// Ordinal 111. x rounded half away from zero to digits decimals (digits may
/// be 0 or negative: RoundTo(1234, -2) is 1200). With a = 10^digits (the
/// double nearest it): floor(a x + 0.5) / a for x >= 0, else
/// ceil(a x - 0.5) / a, and +0 whenever that is zero, so a negative number
/// or -0 that rounds to zero gives +0, never -0. The sum a x +- 0.5 is
/// rounded to double before floor or ceil, so a value within an ulp below a
/// half may round up (0.49999999999999994 to 0 decimals gives 1). For
/// negative digits a is not exact, and the quotient may miss the multiple of
/// 10^-digits by an ulp (RoundTo(150000, -5) is 199999.99999999997). For digits
/// above 308 or below -323, or when a x overflows, the result is NaN or
/// infinite, not a rounding of x.
KORVEL_ROUTINE double RoundTo(double x, int digits);
