// Numbered point and vector primitives on XY, XYZ and XYZW records: lengths,
// products, differences, unit directions, distances, the area, normal and
// vertex angle of a triangle, a clamped arc cosine and the translation of a
// point array.
//
// An XYZ serves as a point or as a vector alike. Each routine's ordinal, the
// number hosts on Windows bind it by, is given with it; on Linux the routines
// are exported under their names. Arguments are read through references and
// pointers except where marked as taken by value; outputs are written, never
// read first, and an output may be the same record as an input.
#pragma once

#include <korvel/export.h>
#include <korvel/legacy/points.h>

/// Ordinal 69. The length sqrt(x^2 + y^2 + z^2) of v.
KORVEL_ROUTINE double VecLen(const XYZ& v);

/// Ordinal 70. The dot product a.x b.x + a.y b.y + a.z b.z, summed left to
/// right.
KORVEL_ROUTINE double VecDot(const XYZ& a, const XYZ& b);

/// Ordinal 78. *out = a x b = (a.y b.z - a.z b.y, a.z b.x - a.x b.z,
/// a.x b.y - a.y b.x), not normalised.
KORVEL_ROUTINE void VecCross(const XYZ& a, const XYZ& b, XYZ* out);

/// Ordinal 77. *out = a x b, then NormalizeComps on out; returns its result
/// (0 with out = (0, 0, 0) when |a x b| <= 1e-12).
KORVEL_ROUTINE int VecUnitCross(const XYZ& a, const XYZ& b, XYZ* out);

/// Ordinal 71. The triple product (a x b) . c.
KORVEL_ROUTINE double VecTriple(const XYZ& a, const XYZ& b, const XYZ& c);

/// Ordinal 73. *out = a - b, component by component.
KORVEL_ROUTINE void PtPtSub(const XYZ& a, const XYZ& b, XYZ* out);

/// Ordinal 74. a - b, component by component; both taken by value.
KORVEL_ROUTINE XYZ PtPtDiff(XYZ a, XYZ b);

/// Ordinal 75. *dir = to - from, then NormalizeComps on dir; returns its
/// result (0 with dir = (0, 0, 0) when |to - from| <= 1e-12).
KORVEL_ROUTINE int PtPtUnitDir(const XYZ& from, const XYZ& to, XYZ* dir);

/// Ordinal 76. Normalises (x, y, z) in place, the one normalisation the
/// numbered routines use. With len = sqrt(x^2 + y^2 + z^2): if len <= 1e-12
/// (inclusive) all three become 0 and it returns 0. Otherwise each is
/// multiplied by 1/len; then, testing x, y, z in that order and stopping at
/// the first, a component with ||c| - 1| < 1e-12 (strict) sets the other two
/// to exactly 0 and keeps its own computed value (not replaced by +-1).
/// Returns 1.
KORVEL_ROUTINE int NormalizeComps(double* x, double* y, double* z);

/// Ordinal 107. NormalizeComps on v's x, y and z; returns its result.
KORVEL_ROUTINE int VecNormalize(XYZ* v);

/// Ordinal 33. The distance sqrt((b.x - a.x)^2 + (b.y - a.y)^2 +
/// (b.z - a.z)^2).
KORVEL_ROUTINE double PtPtDist(const XYZ& a, const XYZ& b);

/// Ordinal 34. The same distance as PtPtDist, to the bit.
KORVEL_ROUTINE double PtsDist(const XYZ& a, const XYZ& b);

/// Ordinal 36. The distance of (x1, y1, z1) and (x2, y2, z2), as PtPtDist.
KORVEL_ROUTINE double PtPtDistCoords(double x1, double y1, double z1, double x2, double y2,
                                     double z2);

/// Ordinal 109. The planar distance sqrt((b.x - a.x)^2 + (b.y - a.y)^2).
KORVEL_ROUTINE double PtPtDist2d(const XY& a, const XY& b);

/// Ordinal 8. The area 0.5 |(b - a) x (c - a)| of the triangle abc; 0 for a
/// degenerate triangle.
KORVEL_ROUTINE double TriangleArea(const XYZ& a, const XYZ& b, const XYZ& c);

/// Ordinal 15. *n = VecUnitCross(a - b, a - c), which is (b - a) x (c - a)
/// normalised: the normal seen from which a, b, c run counter-clockwise.
/// Returns 1, or 0 with n = (0, 0, 0) when the cross product's length is
/// 1e-12 or less.
KORVEL_ROUTINE int TriangleNormal(const XYZ& a, const XYZ& b, const XYZ& c, XYZ* n);

/// Ordinal 9. *angle = the angle at a between u = b - a and v = c - a, in
/// [0, pi]: SafeAcos((u.v) / (|u| |v|)), or 0 when |u| < 1e-12 or
/// |v| < 1e-12 (strict).
KORVEL_ROUTINE void VertexAngle(const XYZ& a, const XYZ& b, const XYZ& c, double* angle);

/// Ordinal 72. *angle = SafeAcos(u.v), for unit vectors u and v; nothing is
/// normalised.
KORVEL_ROUTINE void UnitVecAngle(const XYZ& u, const XYZ& v, double* angle);

/// Ordinal 44. The arc cosine of c clamped to [-1, 1]: 0 for c > 1,
/// 3.141592653589793 for c < -1, acos(c) otherwise.
KORVEL_ROUTINE double SafeAcos(double c);

/// Ordinal 14. Adds (dx, dy, dz) to x, y and z of pts[0] to pts[last]
/// inclusive (last + 1 records), leaving w alone; a negative last changes
/// nothing.
KORVEL_ROUTINE void OffsetPts(XYZW* pts, int last, double dx, double dy, double dz);
