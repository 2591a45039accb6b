// Numbered yes/no routines with fixed or caller-given tolerances.
#pragma once

#include <korvel/export.h>
#include <korvel/legacy/plane.h>
#include <korvel/legacy/points.h>

/// Ordinal 89.
KORVEL_ROUTINE int IsValEqual(double a, double b);

/// Ordinal 46.
KORVEL_ROUTINE int IsPtPtSame(const XYZ& a, const XYZ& b);

/// Ordinal 88.
KORVEL_ROUTINE int IsVecZero(const XYZ& v);

/// Ordinal 87.
KORVEL_ROUTINE int IsVecNull(XYZ v);

/// Ordinal 90.
KORVEL_ROUTINE int IsPtPtNear2d(const XY& a, const XY& b, double r);

/// Ordinal 91.
KORVEL_ROUTINE int IsPtPtNear(const XYZ& a, const XYZ& b, double r);

/// Ordinal 92.
KORVEL_ROUTINE int IsVecSameDir(const XYZ& u, const XYZ& v, double cosTol);

/// Ordinal 93.
KORVEL_ROUTINE int IsVecParallel(const XYZ& u, const XYZ& v, double cosTol);

/// Ordinal 95.
KORVEL_ROUTINE int IsTriangleValid(const XYZ& a, const XYZ& b, const XYZ& c);

/// Ordinal 94.
KORVEL_ROUTINE int IsPtsCollinear(XYZ a, XYZ b, XYZ c);

/// Ordinal 97.
KORVEL_ROUTINE int IsPtOnPlane(XYZ p, PLANE plane);

/// Ordinal 96.
KORVEL_ROUTINE int IsPlaneSame(double A, double B, double C, double D, PLANE plane);

/// Ordinal 98.
KORVEL_ROUTINE int IsPtsCoplanar(const XYZ* pts, int n, double plane[4]);

/// Ordinal 99.
KORVEL_ROUTINE int IsPtsCoplanarW(const XYZW* pts, int n, double plane[4]);
