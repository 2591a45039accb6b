/*
 * Keeps an infinite line as a through point and a direction that the constructors and Set bring to
 * unit length. Distances, projections and intersections are solved in a local frame with its
 * origin at the through point and its x axis along the line, where one coordinate holds the
 * answer. These methods test IsOn or IsParallel first, because the cross product that orients the
 * frame vanishes in those cases.
 */
#include <korvel/legacy/mathline.h>

#include <korvel/legacy/transf.h>
#include <korvel/routines/spatial_lines.h>

#include "frame/math_functions.h"
#include "legacy/point_array.h"
#include "legacy/reference_axis.h"

#include <cmath>
#include <cstddef>

namespace {

/// The legacy half turn, acos(0) * 2.
double HalfTurn() {
    return korvel::math::Acos(0.0) * 2.0;
}

/// 1 when |angle - target| < 1e-5 (strict): the angle tolerance of the line tests.
int IsAngleNear(double angle, double target) {
    return std::fabs(angle - target) < 1e-5 ? 1 : 0;
}

} // namespace

MATHLINE::MATHLINE() {
    static_assert(offsetof(MATHLINE, through_) == 0, "the through point comes first");
    static_assert(offsetof(MATHLINE, direction_) == 3 * sizeof(double),
                  "the direction follows the through point");
}

MATHLINE::MATHLINE(const XYZ& a, const XYZ& b) : through_(a), direction_(a, b) {
    direction_.Unit();
}

MATHLINE::MATHLINE(const XYZ& p, const VECTOR& d) : through_(p), direction_(d) {
    direction_.Unit();
}

void MATHLINE::Set(const XYZ& p, const VECTOR& d) {
    through_ = p;
    direction_ = d;
    direction_.Unit();
}

XYZ MATHLINE::GetThroughPoint() {
    return through_;
}

VECTOR MATHLINE::GetDirection() {
    return direction_;
}

void MATHLINE::Reverse() {
    direction_.Reverse();
}

MATHLINE MATHLINE::Inverse() {
    MATHLINE reversed(*this);
    reversed.Reverse();
    return reversed;
}

MATHLINE MATHLINE::GetParallelLine(const XYZ& p) {
    MATHLINE parallel(*this);
    parallel.through_ = p;
    return parallel;
}

double MATHLINE::GetAngle(const MATHLINE& l) {
    return direction_.AngleToVector(l.direction_);
}

MATHLINE MATHLINE::GetAngleLine(const XYZ& p, double angle) {
    // For p on the line, the vector from through_ to p is zero or runs along direction_, so the
    // cross product gives no axis and ReferenceAcross supplies one.
    const VECTOR reference = IsOn(p) ? korvel::legacy::ReferenceAcross(direction_)
                                     : direction_.Xproduct(VECTOR(through_, p));
    const TRANSF frame(through_, reference, direction_);
    const VECTOR direction =
        VECTOR(korvel::math::Cos(angle), korvel::math::Sin(angle), 0.0) * frame;
    return MATHLINE(p, direction);
}

MATHLINE MATHLINE::GetPerpendicularLine(const XYZ& p) {
    return GetAngleLine(p, korvel::math::Acos(0.0) * 2.0 * 0.5);
}

MATHLINE MATHLINE::GetPerpendicularLine(const MATHLINE& l) {
    if (IsParallel(l)) {
        return GetPerpendicularLine(l.through_);
    }
    TRANSF frame = LocalFrame(l.direction_);
    MATHLINE perpendicular(XYZ(NearestAbscissa(frame, l), 0.0, 0.0), VECTOR(0.0, 1.0, 0.0));
    perpendicular *= frame;
    return perpendicular;
}

XYZ MATHLINE::GetProjectPoint(const XYZ& p) {
    if (IsOn(p)) {
        return p;
    }
    // The frame's x axis is the line and p lies in its xy plane, so clearing y leaves the foot of
    // the perpendicular: for a line along x through the origin, (3, 4, 0) becomes (3, 0, 0).
    TRANSF frame(through_, direction_.Xproduct(VECTOR(through_, p)), direction_);
    XYZ local = p * frame.Inverse();
    local.y = 0.0;
    return local * frame;
}

double MATHLINE::GetDistance(const XYZ& p) {
    if (IsOn(p)) {
        return 0.0;
    }
    VECTOR normal = direction_.Xproduct(VECTOR(through_, p));
    normal.Unit();
    if (normal.Length() < 1e-6) {
        return 0.0;
    }
    TRANSF frame(through_, normal, direction_);
    return std::fabs((p * frame.Inverse()).y);
}

double MATHLINE::GetDistance(const MATHLINE& l) {
    if (IsParallel(l)) {
        return GetDistance(l.through_);
    }
    // The frame's z axis is normal to both directions, so z is constant along l and its size is
    // the shortest gap.
    return std::fabs((l.through_ * LocalFrame(l.direction_).Inverse()).z);
}

// Returns 0 for parallel lines and leaves out alone. Otherwise returns 1, even for lines that pass
// without meeting, with out the point of this line nearest to l; IsConPlane tells the two cases
// apart.
int MATHLINE::Intersect(const MATHLINE& l, XYZ& out) {
    if (IsParallel(l)) {
        return 0;
    }
    TRANSF frame = LocalFrame(l.direction_);
    out = XYZ(NearestAbscissa(frame, l), 0.0, 0.0) * frame;
    return 1;
}

int MATHLINE::Intersect(const XYZ& a, const XYZ& b, XYZ& out, double& t) {
    static_cast<void>(t);
    return Intersect(MATHLINE(a, b), out);
}

int MATHLINE::IsOn(const XYZ& p) {
    return PtLnDist(p, through_, through_ + direction_) < 1e-6;
}

int MATHLINE::IsParallel(const MATHLINE& l) {
    const double angle = direction_.AngleToVector(l.direction_);
    const double halfTurn = HalfTurn();
    return IsAngleNear(angle, 0.0) || IsAngleNear(angle, halfTurn) ||
           IsAngleNear(angle, 2.0 * halfTurn);
}

int MATHLINE::IsPerpendicular(const MATHLINE& l) {
    const double angle = std::fabs(direction_.AngleToVector(l.direction_));
    const double halfTurn = HalfTurn();
    return IsAngleNear(angle, 0.5 * halfTurn) || IsAngleNear(angle, 1.5 * halfTurn);
}

int MATHLINE::IsSame(const MATHLINE& l) {
    if (!IsParallel(l)) {
        return 0;
    }
    // Coinciding through points must be settled here, since the line built from them below would
    // have no direction.
    if (through_.IsSame(l.through_, 1e-6)) {
        return 1;
    }
    // The tolerance is an angle, so the sideways offset it admits grows with distance: about 0.01
    // for through points 1000 apart.
    return IsParallel(MATHLINE(through_, l.through_));
}

int MATHLINE::IsConPlane(const MATHLINE& l) {
    if (IsParallel(l)) {
        return 1;
    }
    const XYZ local = l.through_ * LocalFrame(l.direction_).Inverse();
    return std::fabs(local.z) < 1e-6 ? 1 : 0;
}

const MATHLINE& MATHLINE::operator*=(const TRANSF& t) {
    through_ = through_ * t;
    direction_ = direction_ * t;
    return *this;
}

TRANSF MATHLINE::LocalFrame(const VECTOR& w) {
    return TRANSF(through_, direction_.Xproduct(w), direction_);
}

// Finds the x where l, seen along the frame's z axis, crosses this line. Parallel lines must be
// excluded first, or the divisor is near zero. For l through local (2, 3, 0) along (0.6, 0.8, 0)
// it gives 2 - 3 * 0.6 / 0.8 = -0.25.
double MATHLINE::NearestAbscissa(TRANSF& frame, const MATHLINE& l) {
    MATHLINE local = l * frame.Inverse();
    return local.through_.x - local.through_.y * local.direction_.x / local.direction_.y;
}

MATHLINE operator*(const MATHLINE& l, const TRANSF& t) {
    MATHLINE carried(l);
    carried *= t;
    return MATHLINE(carried.GetThroughPoint(), carried.GetDirection());
}

MATHLINE operator*(const TRANSF& t, const MATHLINE& l) {
    MATHLINE copy(l);
    return MATHLINE(t * copy.GetThroughPoint(), t * copy.GetDirection());
}

// Returns -2 for fewer than two points, -1 when all coincide with the first, 1 when all lie on one
// line and 0 otherwise.
int IsConLine(CTypedPtrArray<CPtrArray, XYZ*> points) {
    const INT_PTR last = points.GetSize() - 1;
    if (last < 1) {
        return -2;
    }
    XYZ first = *points.GetAt(0);
    INT_PTR second = 1;
    while (second <= last && first.IsSame(*points.GetAt(second), 1e-6)) {
        ++second;
    }
    if (second > last) {
        return -1;
    }
    MATHLINE line(first, *points.GetAt(second));
    const INT_PTR tested = korvel::legacy::TestedPointCount(points);
    for (INT_PTR j = 1; j < tested; ++j) {
        if (j != second && !line.IsOn(*points.GetAt(j))) {
            return 0;
        }
    }
    return 1;
}
