#include <korvel/routines/angles.h>

#include "frame/math_functions.h"

#include <cmath>

double PtPtAngle2d(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1, dy = y2 - y1;
    double angle;
    // Within 1e-5 (inclusive) of the y axis the angle is snapped to it.
    if (std::fabs(dx) <= 1e-5) {
        if (std::fabs(dy) <= 1e-5) {
            angle = 0.0;
        } else if (dy < -1e-5) {
            angle = 4.71238898038469;
        } else {
            angle = 1.5707963267948966;
        }
    } else {
        angle = korvel::math::Atan(dy / dx);
        if (dx < -1e-5) {
            angle += 3.141592653589793;
        }
    }
    // Strict: an angle in (-1e-5, 0) stays as it is.
    if (angle < -1e-5) {
        angle += 6.283185307179586;
    }
    return angle;
}

double PtPtDirAngle(double x1, double y1, double x2, double y2) {
    return PtPtAngle2d(x1, y1, x2, y2);
}

double PtPtAtan2(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1, dy = y2 - y1;
    if (std::fabs(dx) >= 1e-5 && std::fabs(dy) >= 1e-5) {
        return korvel::math::Atan2(dy, dx);
    }
    // Along an axis (inclusive): the later tests override the earlier ones.
    double angle = 0.0;
    if (std::fabs(dx) <= 1e-5 && y2 > y1) {
        angle = 1.5707963267948966;
    }
    if (x1 > x2 && std::fabs(dy) <= 1e-5) {
        angle = 3.141592653589793;
    }
    if (std::fabs(dx) <= 1e-5 && y1 > y2) {
        return 4.71238898038469;
    }
    return angle;
}

double RoundTo(double x, int digits) {
    // The nearest double to 10^digits (exactly 100 for two digits).
    const double a = digits == 2 ? 100.0 : korvel::math::Pow10(digits);
    const double rounded = x >= 0.0 ? std::floor(a * x + 0.5) / a : std::ceil(a * x - 0.5) / a;
    // A negative number, or -0, that rounds to zero comes out of ceil as -0:
    // the result is +0 whenever it is zero.
    return rounded == 0.0 ? 0.0 : rounded;
}
