// Numbered routines on lines and segments in the plane.
#pragma once

#include <korvel/export.h>
#include <korvel/legacy/points.h>

/// Ordinal 38.
KORVEL_ROUTINE int LnCoef2Pts(double x1, double y1, double x2, double y2, double* A, double* B,
                              double* C);

/// Ordinal 16.
KORVEL_ROUTINE void LnCoefPtDir(double dx, double dy, double px, double py, double* A, double* B,
                                double* C);

/// Ordinal 17.
KORVEL_ROUTINE int PtLnFoot2d(double px, double py, double x1, double y1, double x2, double y2,
                              double* fx, double* fy);

/// Ordinal 18.
KORVEL_ROUTINE double PtSegParam2d(double px, double py, double x1, double y1, double x2,
                                   double y2);

/// Ordinal 19.
KORVEL_ROUTINE double PtSegNearest2d(double px, double py, double x1, double y1, double x2,
                                     double y2, double* nx, double* ny);

/// Ordinal 20.
KORVEL_ROUTINE double PtLnDist2d(double px, double py, double x1, double y1, double x2, double y2);

/// Ordinal 21.
KORVEL_ROUTINE double PtSegDist2d(double px, double py, double x1, double y1, double x2, double y2);

/// Ordinal 26.
KORVEL_ROUTINE int LnLnIntersectPts(double x1, double y1, double x2, double y2, double x3,
                                    double y3, double x4, double y4, double* x, double* y);

/// Ordinal 27.
KORVEL_ROUTINE int RaySegIntersect2d(double x1, double y1, double x2, double y2, double x3,
                                     double y3, double x4, double y4, double* x, double* y);

/// Ordinal 28.
KORVEL_ROUTINE int SegSegIntersect2d(double x1, double y1, double x2, double y2, double x3,
                                     double y3, double x4, double y4, double* x, double* y);

/// Ordinal 110.
KORVEL_ROUTINE int LnLnParams2d(const XY& p1, const XY& d1, const XY& p2, const XY& d2, double* t1,
                                double* t2, XY* pt);

/// Ordinal 40.
KORVEL_ROUTINE int LnConicIntersect(double a, double b, double c, double kxx, double kyy,
                                    double kxy, double kx, double ky, double k0, XYZ* p, XYZ* q);
