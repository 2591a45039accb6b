// The legacy infinite line in space: a through point and a unit direction.
//
// Nearly every query works in a local frame of the line: F = TRANSF(through
// point, direction x w, direction) for a second direction w, with the line as
// F's X axis. The other object is carried into F with TRANSF::Inverse, a
// coordinate is read there, and the answer is carried back; results round as
// those frame products round, not as a direct vector formula would.
//
// Angles are in radians and the legacy pi is acos(0) * 2. A line with a zero
// direction (default line, or a direction shorter than 1e-12) counts as
// parallel to every line, holds only the points within 1e-6 of its through
// point, and its local frames are the identity. Predicates return int 1 or
// 0. Several members that change nothing are deliberately not const: the
// signatures are the library's binary interface.
#pragma once

#include <korvel/containers.h>
#include <korvel/export.h>
#include <korvel/legacy/points.h>

#include <cstdio>
#include <type_traits>

class TRANSF;

class KORVEL_API MATHLINE {
public:
    /// Through point (0, 0, 0), direction (0, 0, 0).
    MATHLINE();
    /// Copies both fields unchanged (no normalisation).
    MATHLINE(const MATHLINE& l) = default;
    /// Through a, direction b - a normalised with VECTOR::Unit (zero when
    /// shorter than 1e-12).
    MATHLINE(const XYZ& a, const XYZ& b);
    /// Through p, direction d normalised with VECTOR::Unit.
    MATHLINE(const XYZ& p, const VECTOR& d);
    /// Copies both fields unchanged (no normalisation).
    MATHLINE& operator=(const MATHLINE& l) = default;
    ~MATHLINE() = default;

    /// Through p, direction d normalised with VECTOR::Unit.
    void Set(const XYZ& p, const VECTOR& d);
    XYZ GetThroughPoint();
    VECTOR GetDirection();

    /// Negates the direction in place.
    void Reverse();
    /// The same through point with the negated direction, copied as stored
    /// (not normalised again, like Reverse).
    MATHLINE Inverse();
    /// The line through p with this direction, copied as stored (not
    /// normalised again).
    MATHLINE GetParallelLine(const XYZ& p);
    /// VECTOR::AngleToVector of the two directions, in [0, pi].
    double GetAngle(const MATHLINE& l);
    /// The line through p at `angle` to this line: its direction is
    /// cos(angle) * d + sin(angle) * e in the frame TRANSF(through point, r,
    /// d) with d this direction, e that frame's Y axis and r = d x (p -
    /// through point), or, for p on the line, the reference vector of the
    /// one-axis TRANSF constructor. For p off the line, e points from the
    /// line towards p.
    MATHLINE GetAngleLine(const XYZ& p, double angle);
    /// GetAngleLine(p, pi / 2): for p off the line, the perpendicular from
    /// the line through p, pointing away from the line.
    MATHLINE GetPerpendicularLine(const XYZ& p);
    /// For l not parallel (IsParallel): the line through the point of this
    /// line nearest to l, along l's direction made perpendicular to this
    /// line. For l parallel: GetPerpendicularLine(l's through point).
    MATHLINE GetPerpendicularLine(const MATHLINE& l);
    /// The foot of the perpendicular from p; p itself when IsOn(p). A line
    /// without direction has the identity as its frame, so p off its through
    /// point comes back as (p.x, 0, p.z): not a point of that line.
    XYZ GetProjectPoint(const XYZ& p);
    /// Distance from p to the line; 0 when IsOn(p) or when direction x (p -
    /// through point) is shorter than 1e-12, so 0 for every point when the
    /// direction is zero.
    double GetDistance(const XYZ& p);
    /// Length of the common perpendicular; for l parallel (IsParallel), the
    /// distance to l's through point.
    double GetDistance(const MATHLINE& l);
    /// 0 when l is parallel (IsParallel), out unchanged. Otherwise 1 and out
    /// = the point of this line nearest to l: the meeting point when the
    /// lines meet, the foot of the common perpendicular when they are skew.
    int Intersect(const MATHLINE& l, XYZ& out);
    /// Intersect(MATHLINE(a, b), out), with its result; t is never written.
    int Intersect(const XYZ& a, const XYZ& b, XYZ& out, double& t);
    /// 1 when the distance of p from the line (PtLnDist with the through
    /// point and through point + direction) is < 1e-6 (strict).
    int IsOn(const XYZ& p);
    /// 1 when the angle a between the directions satisfies |a| < 1e-5,
    /// |a - pi| < 1e-5 or |a - 2 pi| < 1e-5 (strict; an angle tolerance in
    /// radians).
    int IsParallel(const MATHLINE& l);
    /// 1 when the angle a satisfies |a - pi/2| < 1e-5 or |a - 3 pi/2| < 1e-5
    /// (strict).
    int IsPerpendicular(const MATHLINE& l);
    /// 1 when both are the same line: parallel (IsParallel), and either the
    /// through points are < 1e-6 apart or the line joining them is parallel
    /// to this one.
    int IsSame(const MATHLINE& l);
    /// 1 when the two lines lie in one plane: parallel (IsParallel), or l's
    /// through point lies < 1e-6 (strict) off the plane of this line and l's
    /// direction.
    int IsConPlane(const MATHLINE& l);

    /// Through point = point * t (row vector with translation), direction =
    /// direction * t (no translation). The direction is not normalised.
    const MATHLINE& operator*=(const TRANSF& t);

    /// Writes the through point's XYZ record, then the direction's VECTOR
    /// record (text records: points.h).
    int Save(FILE*);
    /// Reads the through point, then the direction, as stored: the direction
    /// is not normalised (text records: points.h).
    int Load(FILE*);
    /// Holds no pointer: changes nothing and returns 1 (text records: points.h).
    int MapPointer(CMapPtrToPtr*);

private:
    /// TRANSF(through point, direction x w, direction): this line is its X
    /// axis and w lies in its XY plane.
    TRANSF LocalFrame(const VECTOR& w);
    /// The X coordinate, in frame (a LocalFrame for l's direction), of the
    /// point of this line nearest to l: where l carried into the frame
    /// crosses y = 0, seen along Z. l must not be parallel to this line.
    static double NearestAbscissa(TRANSF& frame, const MATHLINE& l);

    XYZ through_;
    VECTOR direction_;

    friend class TRANSF;
};

static_assert(sizeof(MATHLINE) == 6 * sizeof(double), "MATHLINE is a point and a direction");
static_assert(std::is_standard_layout<MATHLINE>::value, "MATHLINE has a fixed layout");
static_assert(std::is_trivially_copy_constructible<MATHLINE>::value &&
                  std::is_trivially_destructible<MATHLINE>::value,
              "MATHLINE copies as its doubles and owns nothing");

/// MATHLINE(l's point * t, l's direction * t): the products of operator*=,
/// then the direction normalised.
KORVEL_API MATHLINE operator*(const MATHLINE& l, const TRANSF& t);
/// MATHLINE(t * l's point, t * l's direction): the column-vector products
/// (the fourth column as translation), direction normalised.
KORVEL_API MATHLINE operator*(const TRANSF& t, const MATHLINE& l);

/// Collinearity of an array of points, read through the pointers (never
/// freed): -2 for fewer than two points; -1 when every point is within 1e-6
/// (strict, XYZ::IsSame) of the first; otherwise, with L the line through the
/// first point and the first one not the same as it, 1 when every point lies
/// on L (MATHLINE::IsOn, < 1e-6 strict), else 0.
KORVEL_API int IsConLine(CTypedPtrArray<CPtrArray, XYZ*> points);
