// Planar tuples, vectors and points in double precision.
//
// ixTuple2d is a bare pair (x, y); ixVec2d is a planar direction or
// displacement, ixCoord2d a planar position. Both derive from ixTuple2d and
// add no data. Point - point is a vector; point +/- vector is a point. Matrix
// products follow the row-vector convention stated in <korvel/mtx3d.h> and
// <korvel/mtx4d.h>.
//
// Beyond the algebra of the spatial types they convert to and from the
// 32-bit integer points and sizes of window coordinates, and offer the
// planar perpendicular and the sign of the planar cross product.
//
// Predicates return int 1 or 0 (IsColinear: long 1, -1 or 0); a NaN makes
// every predicate 0. Several members that change nothing are deliberately not
// const: the signatures are the library's binary interface. Angles are in
// radians.
#pragma once

#include <korvel/export.h>
#include <korvel/win_types.h>

#include <cstddef>
#include <type_traits>

class ixMtx3d;
class ixMtx4d;
class ixVec3d;
class ixCoord3d;

class KORVEL_API ixTuple2d {
public:
    double x;
    double y;

    constexpr ixTuple2d() : x(0.0), y(0.0) {}
    constexpr ixTuple2d(double x_, double y_) : x(x_), y(y_) {}
    /// Reads p[0], p[1].
    ixTuple2d(const double* p);
    ixTuple2d(const ixTuple2d&) = default;
    ixTuple2d& operator=(const ixTuple2d&) = default;
    ~ixTuple2d() = default;

    /// x := point.x, y := point.y (exact conversions).
    ixTuple2d& operator=(const tagPOINT& point);
    /// x := size.cx, y := size.cy (exact conversions).
    ixTuple2d& operator=(const tagSIZE& size);
    /// Each component truncated toward zero (2.9 -> 2, -2.9 -> -2). Only
    /// values inside the 32-bit signed range are meaningful; outside it (and
    /// for NaN) the component is INT32_MIN, never undefined behaviour.
    operator CPoint();
    /// As operator CPoint, into extents (cx, cy).
    operator CSize();

    void set(double x_, double y_);
    void set(const double* p);

    /// Component i: 0 = x, 1 = y. The index is not validated; any index
    /// other than 0 yields y, never memory outside the tuple.
    double& operator[](long i);
    double operator[](long i) const;

    /// 1 when both components are exactly equal (NaN is never equal).
    int operator==(const ixTuple2d& t) const;
    /// 1 when |x - t.x| <= tol and |y - t.y| <= tol (inclusive).
    int IsEqualWithinTol(const ixTuple2d& t, double tol) const;
    /// 1 when |x| <= tol and |y| <= tol, tol widened to double (inclusive).
    int IsNullWithinTol(float tol) const;
    /// With c = (this . t) / (|this| |t|), unguarded: 1 when tol > |1 - c|,
    /// else -1 when tol > |-1 - c|, else 0 (strict). A zero tuple gives 0.
    long IsColinear(const ixTuple2d& t, double tol) const;
    /// Replaces by +0 every component whose magnitude is strictly below tol.
    void CleanToTol(double tol);

protected:
    ixTuple2d Add(const ixTuple2d& t);
    ixTuple2d Sub(const ixTuple2d& t);
    ixTuple2d Scale(double s);
    /// Divides each component by s (a true division, not a reciprocal).
    ixTuple2d Div(double s);
    void AddToSelf(const ixTuple2d& t);
    void SubFromSelf(const ixTuple2d& t);
    void ScaleSelf(double s);
    void DivSelf(double s);
    /// Writes the 2x2 product x*m0c + y*m1c (c = 0, 1) into rx, ry and
    /// returns a pointer to m20, the first double of the translation row,
    /// for the caller to add.
    const double* Mul(const ixMtx3d& m, double& rx, double& ry) const;
};

class KORVEL_API ixVec2d : public ixTuple2d {
public:
    constexpr ixVec2d() = default;
    constexpr ixVec2d(double x_, double y_) : ixTuple2d(x_, y_) {}
    ixVec2d(const ixVec2d&) = default;
    /// Builds a vector from any tuple, a point included.
    constexpr ixVec2d(const ixTuple2d& t) : ixTuple2d(t) {}
    ixVec2d& operator=(const ixVec2d&) = default;
    ~ixVec2d() = default;

    ixVec2d operator+(const ixVec2d& v);
    ixVec2d operator-(const ixVec2d& v);
    /// Flips the sign of both components (0 becomes -0).
    ixVec2d operator-();
    ixVec2d operator*(double s);
    ixVec2d operator/(double s);
    /// Row-vector product with the 2x2 block (no translation).
    ixVec2d operator*(const ixMtx3d& m);
    ixVec2d& operator+=(const ixVec2d& v);
    ixVec2d& operator-=(const ixVec2d& v);
    ixVec2d& operator*=(double s);
    ixVec2d& operator/=(double s);
    ixVec2d& operator*=(const ixMtx3d& m);
    /// (x, y, 0) times m as a spatial vector (no translation); the resulting
    /// z is dropped.
    ixVec2d& operator*=(const ixMtx4d& m);

    double Dot(const ixVec2d& v) const;
    /// x*v.y - y*v.x: positive when v lies counter-clockwise from this
    /// vector. v is only read.
    double SignZCross(ixVec2d& v) const;
    /// (-y, x): a quarter turn counter-clockwise.
    ixVec2d Perp();
    void PerpSelf();
    double Length() const;
    double LengthSq() const;
    /// The vector times 1/Length(); a vector shorter than 1e-6 (strict) is
    /// returned unchanged, so the result need not be of unit length.
    ixVec2d Normalize();
    /// Normalises in place and returns the former length; shorter than 1e-6
    /// (strict) the vector is left unchanged and 0 is returned.
    double NormalizeSelf();
    /// Unsigned angle 0..pi; 0 when |v| |this| < 1e-12 (strict). The cosine
    /// is clamped to [-1, 1] before acos, so rounding never yields NaN.
    double AngleBetween(const ixVec2d& v) const;
    /// Cosine of the angle, unclamped; 0 when |v| |this| < 1e-12 (strict).
    double CosineAngleBetween(const ixVec2d& v) const;
    /// 1 when tol > |this . v| (strict; the raw dot product).
    int IsPerp(const ixVec2d& v, double tol) const;
    /// For unit vectors: 1 when |1 - |this . v|| < 1e-6 and, for both
    /// components, |this_i| - |v_i| < tol (all strict). Opposite unit
    /// vectors pass.
    int SameDir(const ixVec2d& v, double tol);
    /// The spatial vector (x, y, 0).
    operator ixVec3d();
};

class KORVEL_API ixCoord2d : public ixTuple2d {
public:
    constexpr ixCoord2d() = default;
    constexpr ixCoord2d(double x_, double y_) : ixTuple2d(x_, y_) {}
    ixCoord2d(const ixCoord2d&) = default;
    /// Builds a point from any tuple, a vector included.
    constexpr ixCoord2d(const ixTuple2d& t) : ixTuple2d(t) {}
    /// The point dir.Normalize() * d; a direction shorter than 1e-6 is scaled
    /// unnormalised.
    ixCoord2d(double d, const ixVec2d& dir);
    ixCoord2d& operator=(const ixCoord2d&) = default;
    ~ixCoord2d() = default;

    ixCoord2d operator+(const ixVec2d& v);
    ixCoord2d operator-(const ixVec2d& v);
    /// The displacement from p to this point.
    ixVec2d operator-(const ixCoord2d& p);
    /// Scaling about the origin.
    ixCoord2d operator*(double s);
    /// Row-vector product with translation; column 2 is not read and
    /// nothing is divided.
    ixCoord2d operator*(const ixMtx3d& m);
    ixCoord2d& operator+=(const ixVec2d& v);
    ixCoord2d& operator-=(const ixVec2d& v);
    ixCoord2d& operator*=(double s);
    ixCoord2d& operator*=(const ixMtx3d& m);
    /// (x, y, 0) times m as a spatial point (with translation); the
    /// resulting z is dropped.
    ixCoord2d& operator*=(const ixMtx4d& m);
    /// The point product divided by w = x*m02 + y*m12 + m22; when
    /// |w| < 1e-6 (strict) the product is returned undivided.
    ixCoord2d MulNormalize(const ixMtx3d& m);

    double DistPtPt(const ixCoord2d& p) const;
    double DistSqrPtPt(const ixCoord2d& p) const;
    /// The spatial point (x, y, 0).
    operator ixCoord3d();
};

static_assert(sizeof(ixTuple2d) == 2 * sizeof(double), "ixTuple2d is two doubles");
static_assert(sizeof(ixVec2d) == 2 * sizeof(double), "ixVec2d adds no data");
static_assert(sizeof(ixCoord2d) == 2 * sizeof(double), "ixCoord2d adds no data");
static_assert(offsetof(ixTuple2d, x) == 0 && offsetof(ixTuple2d, y) == sizeof(double),
              "x, y are consecutive");
static_assert(std::is_trivially_copyable<ixTuple2d>::value &&
                  std::is_trivially_copyable<ixVec2d>::value &&
                  std::is_trivially_copyable<ixCoord2d>::value,
              "planar tuples are copied as plain memory");
static_assert(std::is_standard_layout<ixTuple2d>::value &&
                  std::is_standard_layout<ixVec2d>::value &&
                  std::is_standard_layout<ixCoord2d>::value,
              "planar tuples have standard layout");

// The spatial types convert to these and these to them; including either
// header makes both directions usable.
#include <korvel/vec3d.h>
