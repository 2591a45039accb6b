// Planar circle constructions: through three points, of a radius through two
// points, of a radius tangent to two lines, and tangent to two lines at a
// point of one of them.
//
// Lines and circles as in <korvel/intersect2d.h>. On a 0 result no output
// pointer has been written and a result array is empty.
#pragma once

#include <korvel/containers.h>
#include <korvel/export.h>
#include <korvel/vec2d.h>

KORVEL_API int Circle3Pts(const ixCoord2d& a, const ixCoord2d& b, const ixCoord2d& c,
                          ixCoord2d* centre, double* radius);
KORVEL_API int CircleRad2Pts(const ixCoord2d& a, const ixCoord2d& b, double r,
                             CArray<ixCoord2d, ixCoord2d&>& centres);
KORVEL_API int CirTangentToTwoLinesRadius(ixCoord2d& p1, ixVec2d& d1, ixCoord2d& p2, ixVec2d& d2,
                                          double r, CArray<ixCoord2d, ixCoord2d&>& centres);
KORVEL_API int CirTangentToTwoLinesThruPt(ixCoord2d& p1, ixVec2d& d1, ixCoord2d& p2, ixVec2d& d2,
                                          ixCoord2d& q, ixCoord2d* centre, double* radius);
