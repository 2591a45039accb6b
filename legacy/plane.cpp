/*
 * Holds a plane in two forms, the equation Ax + By + Cz + D = 0 and a through point with a unit
 * normal, and answers distance, projection and intersection queries from whichever suits.
 * Constructors from points and lines reduce their input to a point and a normal and hand them to
 * Set, which derives the coefficients through SetAnalytical. The two forms must change together,
 * because IsOn and the line intersection read the coefficients while distances and projections use
 * the point and normal.
 */
#include <korvel/legacy/plane.h>

#include <korvel/legacy/transf.h>

#include "legacy/point_array.h"

#include <cmath>
#include <cstddef>

namespace {

// MATHLINE's queries are not const; these read a const line through a copy.
XYZ PointOf(MATHLINE l) {
    return l.GetThroughPoint();
}
VECTOR DirectionOf(MATHLINE l) {
    return l.GetDirection();
}

} // namespace

PLANE::PLANE()
    : A_(0.0), B_(0.0), C_(1.0), D_(0.0), through_(0.0, 0.0, 0.0), normal_(0.0, 0.0, 1.0) {
    static_assert(offsetof(PLANE, A_) == 0, "the coefficients begin the record");
    static_assert(offsetof(PLANE, D_) == 3 * sizeof(double), "A, B, C, then D");
    static_assert(offsetof(PLANE, through_) == 4 * sizeof(double),
                  "the through point follows the coefficients");
    static_assert(offsetof(PLANE, normal_) == 7 * sizeof(double),
                  "the normal follows the through point");
}

PLANE::PLANE(const XYZ& p, const VECTOR& n) : A_(0.0), B_(0.0), C_(0.0), D_(0.0) {
    Set(p, n);
}

// An equation with no normal is refused and leaves every field, the
// coefficients included, at zero.
PLANE::PLANE(const double& a, const double& b, const double& c, const double& d)
    : A_(0.0), B_(0.0), C_(0.0), D_(0.0) {
    Set(a, b, c, d);
}

PLANE::PLANE(const XYZ& a, const XYZ& b, const XYZ& c) : A_(0.0), B_(0.0), C_(0.0), D_(0.0) {
    MATHLINE ab(a, b);
    // When c lies on ab the cross product vanishes, so a direction square to ab serves as normal
    // and the plane still contains all three points. Otherwise the order of the points sets the
    // side: (0, 0, 0), (1, 0, 0), (0, 1, 0) give the normal (0, 0, 1).
    const VECTOR normal = ab.IsOn(c) ? ab.GetPerpendicularLine(c).GetDirection()
                                     : VECTOR(a, b).Xproduct(VECTOR(a, c));
    Set(a, normal);
}

PLANE::PLANE(const XYZ& p, const MATHLINE& l) : A_(0.0), B_(0.0), C_(0.0), D_(0.0) {
    MATHLINE line(l);
    const VECTOR across = line.GetPerpendicularLine(p).GetDirection();
    Set(p, line.GetDirection().Xproduct(across));
}

PLANE::PLANE(const MATHLINE& l1, const MATHLINE& l2) : A_(0.0), B_(0.0), C_(0.0), D_(0.0) {
    MATHLINE first(l1);
    MATHLINE second(l2);
    // The same line twice fixes no plane: every field stays zero.
    if (first.IsSame(second)) {
        return;
    }
    XYZ through;
    VECTOR normal;
    if (first.IsParallel(second)) {
        // Parallel directions have no usable cross product, so the normal comes from the vector
        // joining the two lines, and the plane passes midway between their through points.
        through = 0.5 * (first.GetThroughPoint() + second.GetThroughPoint());
        normal = first.GetDirection().Xproduct(
            VECTOR(first.GetThroughPoint(), second.GetThroughPoint()));
    } else if (first.IsConPlane(second)) {
        first.Intersect(second, through);
        // Of the two orientations of meeting lines' plane, the normal along
        // l1's direction x l2's direction.
        normal = first.GetDirection().Xproduct(second.GetDirection());
    } else {
        MATHLINE perpendicular = first.GetPerpendicularLine(second);
        normal = perpendicular.GetDirection();
        first.Intersect(perpendicular, through);
    }
    Set(through, normal);
}

void PLANE::Set(const XYZ& p, const VECTOR& n) {
    through_ = p;
    normal_ = n;
    normal_.Unit();
    SetAnalytical();
}

// Needs through_ and normal_ in place. The unit normal makes Ax + By + Cz + D a signed distance,
// which the 1e-6 test in IsOn relies on. Through point (0, 0, 5) with normal (0, 0, 2) gives C = 1
// and D = -5.
void PLANE::SetAnalytical() {
    normal_.Unit();
    A_ = normal_.x;
    B_ = normal_.y;
    C_ = normal_.z;
    D_ = -(A_ * through_.x + B_ * through_.y + C_ * through_.z);
}

void PLANE::Set(const double& a, const double& b, const double& c, const double& d) {
    VECTOR normal(a, b, c);
    const double length = normal.Length();
    // Written as a negation so that a NaN length is refused too; the plane then keeps its previous
    // fields.
    if (!(length > 1e-12)) {
        return;
    }
    A_ = a / length;
    B_ = b / length;
    C_ = c / length;
    D_ = d / length;
    normal.Unit();
    normal_ = normal;
    through_ = XYZ(0.0, 0.0, 0.0);
    // The through point is where the plane cuts the first axis with a usable coefficient: (0, 0,
    // 2, -10) scales to C = 1, D = -5 and gives (0, 0, 5).
    if (std::fabs(A_) > 1e-12) {
        through_.x = -D_ / A_;
    } else if (std::fabs(B_) > 1e-12) {
        through_.y = -D_ / B_;
    } else if (std::fabs(C_) > 1e-12) {
        through_.z = -D_ / C_;
    }
}

VECTOR PLANE::GetNormal() {
    return normal_;
}

XYZ PLANE::GetThroughPoint() {
    return through_;
}

double PLANE::GetAngle(const PLANE& q) {
    return normal_.AngleToVector(q.normal_);
}

TRANSF PLANE::LocalFrame(const XYZ& p) {
    // The x axis only has to lie in the plane. Taking it square to the normal line through p works
    // even when p stands directly over through_, as GetPerpendicularLine handles a point on its
    // line.
    const VECTOR inPlane = MATHLINE(p, normal_).GetPerpendicularLine(through_).GetDirection();
    return TRANSF(through_, normal_, inPlane);
}

double PLANE::GetDistance(const XYZ& p) {
    // The sign is kept, unlike in the line distances, and tells on which side of the plane p lies.
    return (p * LocalFrame(p).Inverse()).z;
}

double PLANE::GetDistance(const PLANE& q) {
    // Zero is the answer both for planes that cross and for planes that coincide; IsParallel
    // separates the two.
    return IsParallel(q) ? GetDistance(q.through_) : 0.0;
}

double PLANE::GetDistance(const MATHLINE& l) {
    return IsParallel(l) ? GetDistance(PointOf(l)) : 0.0;
}

XYZ PLANE::GetProject(const XYZ& p) {
    TRANSF frame = LocalFrame(p);
    XYZ local = p * frame.Inverse();
    local.z = 0.0;
    return local * frame;
}

MATHLINE PLANE::GetProject(const MATHLINE& l) {
    const XYZ a = PointOf(l);
    // Two points of the line are projected and joined, so the line must not be perpendicular to
    // the plane: both would then land on the same point.
    return MATHLINE(GetProject(a), GetProject(a + DirectionOf(l)));
}

PLANE PLANE::GetParallelPlane(const double& dist) {
    VECTOR unitNormal = normal_;
    unitNormal.Unit();
    return PLANE(through_ + dist * unitNormal, normal_);
}

PLANE PLANE::GetParallelPlane(const XYZ& p) {
    return PLANE(p, normal_);
}

MATHLINE PLANE::GetPerpendicularLine(const XYZ& p) {
    return MATHLINE(p, normal_);
}

PLANE PLANE::GetPerpendicularPlane(const MATHLINE& l) {
    MATHLINE line(l);
    const XYZ p = line.GetThroughPoint();
    if (IsOn(l)) {
        // A point 10 units off the plane along the normal, joined with l, fixes a plane that
        // contains the normal direction.
        return PLANE(p + 10.0 * normal_, l);
    }
    if (IsPerpendicular(l)) {
        // Here the normal and the line's direction are parallel and their cross product vanishes.
        // Every plane through l is then perpendicular to this one, so one square direction is
        // enough to choose it.
        const VECTOR across = line.GetPerpendicularLine(p).GetDirection();
        return PLANE(p, line.GetDirection().Xproduct(across));
    }
    return PLANE(p, normal_.Xproduct(line.GetDirection()));
}

int PLANE::Intersect(const MATHLINE& l, XYZ& out) {
    const XYZ p = PointOf(l);
    const VECTOR d = DirectionOf(l);
    // Both vectors have unit length, so s is the sine of the angle between line and plane. A line
    // lying in the plane also returns 0, with out untouched. For z = 5, a line from (1, 2, 0)
    // along (0, 0, 1) has s = 1, t = 5 and meets at (1, 2, 5).
    const double s = A_ * d.x + B_ * d.y + C_ * d.z;
    if (std::fabs(s) < 1e-6) {
        return 0;
    }
    const double t = -(A_ * p.x + B_ * p.y + C_ * p.z + D_) / s;
    out = p + t * d;
    return 1;
}

int PLANE::Intersect(const PLANE& q, MATHLINE& out) {
    if (IsParallel(q)) {
        return 0;
    }
    PLANE other(q);
    const VECTOR along = normal_.Xproduct(other.normal_);
    // This direction stays in the plane and is square to the common line, so following it from
    // through_ leads to q. For z = 0 and x = 3, along is (0, 1, 0), across is (-1, 0, 0) and the
    // meeting point from the origin is (3, 0, 0).
    const VECTOR across = normal_.Xproduct(along);
    XYZ meeting(0.0, 0.0, 0.0);
    other.Intersect(MATHLINE(through_, across), meeting);
    out.Set(meeting, along);
    return 1;
}

int PLANE::IsOn(const XYZ& p) {
    return std::fabs(A_ * p.x + B_ * p.y + C_ * p.z + D_) < 1e-6 ? 1 : 0;
}

int PLANE::IsOn(const MATHLINE& l) {
    const XYZ p = PointOf(l);
    return IsOn(p) && IsOn(p + DirectionOf(l)) ? 1 : 0;
}

int PLANE::IsParallel(const PLANE& q) {
    return normal_.IsParallel(q.normal_);
}

int PLANE::IsParallel(const MATHLINE& l) {
    return std::fabs(normal_.Iproduct(DirectionOf(l))) < 1e-6 ? 1 : 0;
}

int PLANE::IsPerpendicular(const PLANE& q) {
    return std::fabs(normal_.Iproduct(q.normal_)) < 1e-6 ? 1 : 0;
}

int PLANE::IsPerpendicular(const MATHLINE& l) {
    return normal_.IsParallel(DirectionOf(l));
}

int PLANE::IsSame(const PLANE& q) {
    return IsParallel(q) && IsOn(q.through_) ? 1 : 0;
}

// The products carry the point and the normal, then recompute the
// coefficients, so that every query answers for the carried plane.
const PLANE& PLANE::operator*=(const TRANSF& t) {
    through_ = t * through_;
    normal_ = t * normal_;
    SetAnalytical();
    return *this;
}

PLANE operator*(const PLANE& p, const TRANSF& t) {
    PLANE carried(p);
    // The transform stands on the right here, while operator*= applies it from the left, so this
    // product carries the fields itself.
    carried.through_ = p.through_ * t;
    carried.normal_ = p.normal_ * t;
    carried.SetAnalytical();
    return carried;
}

PLANE operator*(const TRANSF& t, const PLANE& p) {
    PLANE carried(p);
    carried *= t;
    return carried;
}

// Returns -1 for fewer than three points, -2 when all coincide with the first, 2 when no point
// leaves the line of the first two distinct ones, 1 when all share a plane and 0 otherwise.
// IsConLine uses -1 and -2 the other way round.
int IsConPlane(CTypedPtrArray<CPtrArray, XYZ*> points) {
    const INT_PTR last = points.GetSize() - 1;
    if (last < 2) {
        return -1;
    }
    XYZ first = *points.GetAt(0);
    INT_PTR second = 1;
    while (second <= last && first.IsSame(*points.GetAt(second), 1e-6)) {
        ++second;
    }
    if (second > last) {
        return -2;
    }
    const XYZ firstDistinct = *points.GetAt(second);
    const INT_PTR tested = korvel::legacy::TestedPointCount(points);
    for (INT_PTR j = 1; j < tested; ++j) {
        if (j == second) {
            continue;
        }
        const XYZ third = *points.GetAt(j);
        if (first.IsConLine(firstDistinct, third) != 0) {
            continue;
        }
        PLANE plane(first, firstDistinct, third);
        // Starts again from 1 so that points skipped as collinear are checked too. The first plane
        // found decides the answer, since three points off one line admit no other.
        for (INT_PTR k = 1; k < tested; ++k) {
            if (k != second && k != j && !plane.IsOn(*points.GetAt(k))) {
                return 0;
            }
        }
        return 1;
    }
    return 2;
}
