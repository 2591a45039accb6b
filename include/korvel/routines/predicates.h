// Numbered yes/no routines with fixed or caller-given tolerances.
#pragma once

#include <korvel/export.h>
#include <korvel/legacy/plane.h>
#include <korvel/legacy/points.h>

/// Ordinal 89.
KORVEL_API int IsValEqual(double a, double b);

/// Ordinal 46.
KORVEL_API int IsPtPtSame(const XYZ& a, const XYZ& b);

/// Ordinal 88.
KORVEL_API int IsVecZero(const XYZ& v);

/// Ordinal 87.
KORVEL_API int IsVecNull(XYZ v);

/// Ordinal 90.
KORVEL_API int IsPtPtNear2d(const XY& a, const XY& b, double r);

/// Ordinal 91.
KORVEL_API int IsPtPtNear(const XYZ& a, const XYZ& b, double r);

/// Ordinal 92.
KORVEL_API int IsVecSameDir(const XYZ& u, const XYZ& v, double cosTol);

/// Ordinal 93.
KORVEL_API int IsVecParallel(const XYZ& u, const XYZ& v, double cosTol);

/// Ordinal 95.
KORVEL_API int IsTriangleValid(const XYZ& a, const XYZ& b, const XYZ& c);

/// Ordinal 94.
KORVEL_API int IsPtsCollinear(XYZ a, XYZ b, XYZ c);

/// Ordinal 97.
KORVEL_API int IsPtOnPlane(XYZ p, PLANE plane);

/// Ordinal 96.
KORVEL_API int IsPlaneSame(double A, double B, double C, double D, PLANE plane);

/// Ordinal 98.
KORVEL_API int IsPtsCoplanar(const XYZ* pts, int n, double plane[4]);

/// Ordinal 99.
KORVEL_API int IsPtsCoplanarW(const XYZW* pts, int n, double plane[4]);
