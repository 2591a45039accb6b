// The legacy infinite plane, kept in two descriptions side by side: the
// coefficients of A x + B y + C z + D = 0 with (A, B, C) a unit normal, and a
// through point with a unit normal. Set and every constructor keep the two in
// step through SetAnalytical.
//
// Which description a query reads is part of its contract: IsOn(XYZ),
// IsOn(MATHLINE), IsSame and Intersect(MATHLINE) read the coefficients;
// distances, projections, the derived planes and lines and the other tests
// read the through point and the normal.
//
// The local frame of the plane for a point p is F = TRANSF(through point,
// normal, u), u the direction of MATHLINE(p, normal).GetPerpendicularLine(
// through point): the plane is F's z = 0 and its normal F's Z axis.
//
// The coefficients begin the record, so a PLANE's address may stand for the
// double[4] (A, B, C, D) of the numbered routines. Predicates return int 1 or
// 0. Several members that change nothing are deliberately not const: the
// signatures are the library's binary interface.
#pragma once

#include <korvel/containers.h>
#include <korvel/export.h>
#include <korvel/legacy/mathline.h>
#include <korvel/legacy/points.h>

#include <cstdio>
#include <type_traits>

class TRANSF;

class KORVEL_API PLANE {
public:
    /// The plane z = 0: through point (0, 0, 0), normal (0, 0, 1), A = B = D
    /// = 0, C = 1.
    PLANE();
    /// Copies every field unchanged.
    PLANE(const PLANE& q) = default;
    /// Set(p, n).
    PLANE(const XYZ& p, const VECTOR& n);
    /// From the equation a x + b y + c z + d = 0, as Set(a, b, c, d). When
    /// |(a, b, c)| <= 1e-12 every field is zero.
    PLANE(const double& a, const double& b, const double& c, const double& d);
    /// The plane through a, b and c, normal along (b - a) x (c - a). When c
    /// lies on the line ab (MATHLINE::IsOn, < 1e-6 strict) a plane that
    /// contains the line, its normal the direction of that line's
    /// GetPerpendicularLine(c).
    PLANE(const XYZ& a, const XYZ& b, const XYZ& c);
    /// Through p, normal l's direction x w, w the direction of
    /// l.GetPerpendicularLine(p): for p off l, the plane of p and l.
    PLANE(const XYZ& p, const MATHLINE& l);
    /// The plane of two lines. Parallel lines (MATHLINE::IsParallel): through
    /// the midpoint of the through points, normal l1's direction x the
    /// displacement between them. Meeting lines: through the meeting point,
    /// normal along l1's direction x l2's direction. Skew lines: the plane
    /// that contains l1 and the common perpendicular of the two lines.
    /// The same line twice (MATHLINE::IsSame): every field is zero.
    PLANE(const MATHLINE& l1, const MATHLINE& l2);
    /// Copies every field unchanged.
    PLANE& operator=(const PLANE& q) = default;
    ~PLANE() = default;

    /// Through point p, normal n normalised with VECTOR::Unit (zero when
    /// shorter than 1e-12), then SetAnalytical.
    void Set(const XYZ& p, const VECTOR& n);
    /// Normalises the normal with VECTOR::Unit, then (A, B, C) = normal and
    /// D = -(A px + B py + C pz) for the through point p.
    void SetAnalytical();
    /// From the equation a x + b y + c z + d = 0 with L = |(a, b, c)|: when L
    /// <= 1e-12 the plane is left unchanged; otherwise (A, B, C, D) = (a, b,
    /// c, d) / L, normal (a, b, c) normalised, through point on the first
    /// axis whose coefficient exceeds 1e-12 in magnitude (x = -D/A, else y =
    /// -D/B, else z = -D/C, the other two coordinates 0).
    void Set(const double& a, const double& b, const double& c, const double& d);
    VECTOR GetNormal();
    XYZ GetThroughPoint();

    /// VECTOR::AngleToVector of the two normals, in [0, pi].
    double GetAngle(const PLANE& q);
    /// Signed distance of p: its z in the local frame for p, positive on the
    /// side the normal points to.
    double GetDistance(const XYZ& p);
    /// For q parallel (IsParallel): the signed distance of q's through point;
    /// otherwise 0.
    double GetDistance(const PLANE& q);
    /// For l parallel (IsParallel): the signed distance of l's through point;
    /// otherwise 0.
    double GetDistance(const MATHLINE& l);
    /// The foot of the perpendicular from p: p in the local frame for p with
    /// z set to 0, carried back.
    XYZ GetProject(const XYZ& p);
    /// The line through the projections a' and b' of l's through point a and
    /// of b = a + l's direction, along b' - a' normalised (zero when l is
    /// perpendicular to the plane).
    MATHLINE GetProject(const MATHLINE& l);
    /// The plane through (through point + dist * unit normal) with this
    /// normal.
    PLANE GetParallelPlane(const double& dist);
    /// PLANE(p, normal).
    PLANE GetParallelPlane(const XYZ& p);
    /// MATHLINE(p, normal).
    MATHLINE GetPerpendicularLine(const XYZ& p);
    /// A plane that contains l and is perpendicular to this plane. For l in
    /// this plane (IsOn(l)), PLANE(l's through point + 10 normal, l); for l
    /// perpendicular (IsPerpendicular(l)), through l's through point with
    /// normal l's direction x (l.GetPerpendicularLine(l's through point)'s
    /// direction); otherwise through l's through point with normal normal x
    /// l's direction.
    PLANE GetPerpendicularPlane(const MATHLINE& l);
    /// From the coefficients: with s = (A, B, C) . l's direction, 0 when |s|
    /// < 1e-6 (strict; out unchanged); otherwise 1 and out = the point of l
    /// on the plane.
    int Intersect(const MATHLINE& l, XYZ& out);
    /// 0 for parallel planes (IsParallel; out unchanged). Otherwise 1 and out
    /// = the line of intersection, along normal x q's normal (normalised)
    /// through the point where the line in this plane through the through
    /// point, across that direction, meets q.
    int Intersect(const PLANE& q, MATHLINE& out);
    /// 1 when |A x + B y + C z + D| < 1e-6 (strict).
    int IsOn(const XYZ& p);
    /// 1 when l's through point and l's through point + l's direction are
    /// both on the plane (IsOn).
    int IsOn(const MATHLINE& l);
    /// 1 when the unit copies of the normals are within 1e-6 (strict) of
    /// each other or of each other's negation (VECTOR::IsParallel).
    int IsParallel(const PLANE& q);
    /// 1 when |normal . l's direction| < 1e-6 (strict).
    int IsParallel(const MATHLINE& l);
    /// 1 when |normal . q's normal| < 1e-6 (strict).
    int IsPerpendicular(const PLANE& q);
    /// 1 when l's direction and the normal are parallel (VECTOR::IsParallel:
    /// unit copies within 1e-6, strict).
    int IsPerpendicular(const MATHLINE& l);
    /// 1 when IsParallel(q) and q's through point is on this plane (IsOn).
    int IsSame(const PLANE& q);

    /// The plane carried by t with the column-vector products (t * point,
    /// the fourth column as translation; t * normal), then SetAnalytical.
    /// The normal is carried as a direction, so the result is the image
    /// plane only when t preserves angles (rotations, mirrors, translations,
    /// uniform scales); a non-uniform scale or a shear does not carry a
    /// plane.
    const PLANE& operator*=(const TRANSF& t);

    /// Writes A B C D on one line, then the through point's XYZ record, then
    /// the normal's VECTOR record (text records: points.h).
    int Save(FILE*);
    /// Reads the three lines into the fields as stored: nothing is normalised
    /// and the two descriptions are not brought into step (text records:
    /// points.h).
    int Load(FILE*);
    /// Holds no pointer: changes nothing and returns 1 (text records: points.h).
    int MapPointer(CMapPtrToPtr*);

    friend KORVEL_API PLANE operator*(const PLANE& p, const TRANSF& t);

private:
    /// The local frame for p (see the top of this header).
    TRANSF LocalFrame(const XYZ& p);

    double A_, B_, C_, D_;
    XYZ through_;
    VECTOR normal_;

    friend class TRANSF;
};

static_assert(sizeof(PLANE) == 10 * sizeof(double),
              "PLANE is four coefficients, a point and a normal");
static_assert(std::is_standard_layout<PLANE>::value, "PLANE has a fixed layout");
static_assert(std::is_trivially_copy_constructible<PLANE>::value &&
                  std::is_trivially_destructible<PLANE>::value,
              "PLANE copies as its doubles and owns nothing");

/// p carried by t with the row-vector products (point * t with translation,
/// normal * t without), then SetAnalytical. The image plane only when t
/// preserves angles; a non-uniform scale or a shear does not carry a plane.
KORVEL_API PLANE operator*(const PLANE& p, const TRANSF& t);
/// p carried by t with the column-vector products (t * point, the fourth
/// column as translation; t * normal), then SetAnalytical. The image plane
/// only when t preserves angles; a non-uniform scale or a shear does not
/// carry a plane.
KORVEL_API PLANE operator*(const TRANSF& t, const PLANE& p);

/// Coplanarity of an array of points, read through the pointers (never
/// freed): -1 for fewer than three points; -2 when every point is within
/// 1e-6 (strict, XYZ::IsSame) of the first; 2 when every point is collinear
/// with the first and the first one not the same as it (XYZ::IsConLine);
/// otherwise 1 when every point lies on the plane of the first
/// non-collinear triple (PLANE::IsOn, < 1e-6 strict), else 0.
KORVEL_API int IsConPlane(CTypedPtrArray<CPtrArray, XYZ*> points);
