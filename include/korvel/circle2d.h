// Planar circle constructions: through three points, of a radius through two
// points, of a radius tangent to two lines, and tangent to two lines at a
// point of one of them.
//
// Lines and circles as in <korvel/intersect2d.h>. On a 0 result no output
// pointer has been written and a result array is empty. Arguments passed by
// non-const reference are only read (directions are normalised in copies);
// an output may alias an input.
#pragma once

#include <korvel/containers.h>
#include <korvel/export.h>
#include <korvel/vec2d.h>

/// The circle through a, b and c: writes *radius (|centre - a|), then
/// *centre, both required. 0 when |1 - |u . v|| < 1e-12 (strict) for the
/// unit edges u, v from a to b and to c (collinear), or when points coincide.
KORVEL_API int Circle3Pts(const ixCoord2d& a, const ixCoord2d& b, const ixCoord2d& c,
                          ixCoord2d* centre, double* radius);
/// Centres of the circles of radius r through a and b: CircCircIntersect of
/// (a, r) and (b, r): two, or, when |a - b| is 2r within 1e-6, the one point
/// r from a towards b. 0 when |a - b| exceeds 2r by more than 1e-6, or
/// |a - b|^2 < 1e-12.
KORVEL_API int CircleRad2Pts(const ixCoord2d& a, const ixCoord2d& b, double r,
                             CArray<ixCoord2d, ixCoord2d&>& centres);
/// The four centres of the circles of radius r tangent to both lines, from
/// their crossing X: X + b·k, X - b·k, then X + n·k2, X - n·k2, b the unit
/// bisector of the unit directions, n = b turned clockwise, k and k2 putting
/// each centre r from both lines. 0 when r <= 0 (inclusive) or the lines do
/// not cross (LnLnIntersect). d1 and d2 are left unchanged.
KORVEL_API int CirTangentToTwoLinesRadius(ixCoord2d& p1, ixVec2d& d1, ixCoord2d& p2, ixVec2d& d2,
                                          double r, CArray<ixCoord2d, ixCoord2d&>& centres);
/// The circle tangent to both lines that touches, at q, the line carrying q
/// (closer than 1e-6, strict; the first line is tried first), centred towards
/// the point Y where the normal at q meets the other line: writes *radius,
/// then *centre. 0 when the unit directions agree or are opposite (SameDir,
/// 1e-6), q is on neither line, the normal at q does not meet the other line
/// (perpendicular lines, within 1e-6), or q is at the crossing: |q - Y| plus
/// the distance of q from the other line is at most 1e-6 (inclusive).
KORVEL_API int CirTangentToTwoLinesThruPt(ixCoord2d& p1, ixVec2d& d1, ixCoord2d& p2, ixVec2d& d2,
                                          ixCoord2d& q, ixCoord2d* centre, double* radius);
