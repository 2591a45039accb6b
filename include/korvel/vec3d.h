// Spatial tuples, vectors and points in double precision.
//
// ixTuple3d is a bare triple (x, y, z); ixVec3d is a direction or
// displacement, ixCoord3d a position. Both derive from ixTuple3d and add no
// data. Point - point is a vector; point +/- vector is a point. Matrix
// products follow the row-vector convention stated in <korvel/mtx4d.h>.
//
// Predicates return int 1 or 0 (IsColinear: long 1, -1 or 0); a NaN makes
// every predicate 0. Several members that change nothing are deliberately not
// const: the signatures are the library's binary interface. Angles are in
// radians.
#pragma once

#include <korvel/export.h>
#include <korvel/host_inline.h>
#include <korvel/vec2d.h>

#include <cstddef>
#include <type_traits>

class ixMtx4d;

class KORVEL_API ixTuple3d {
public:
    double x;
    double y;
    double z;

    constexpr ixTuple3d() : x(0.0), y(0.0), z(0.0) {}
    constexpr ixTuple3d(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    /// Reads p[0], p[1], p[2].
    KORVEL_HOST_INLINE ixTuple3d(const double* p);
    ixTuple3d(const ixTuple3d&) = default;
    ixTuple3d& operator=(const ixTuple3d&) = default;
    ~ixTuple3d() = default;

    void set(double x_, double y_, double z_);
    void set(const double* p);

    /// Component i: 0 = x, 1 = y, 2 = z. The index is not validated; only
    /// 0, 1 and 2 are meaningful (any other index yields z, never memory
    /// outside the tuple).
    KORVEL_HOST_INLINE double& operator[](long i);
    KORVEL_HOST_INLINE double operator[](long i) const;

    /// 1 when all three components are exactly equal (NaN is never equal).
    int operator==(const ixTuple3d& t) const;
    /// 1 when |x - t.x| <= tol, |y - t.y| <= tol and |z - t.z| <= tol
    /// (inclusive); a NaN difference fails.
    int IsEqualWithinTol(const ixTuple3d& t, double tol) const;
    /// 1 when every |component| <= tol, tol widened to double (inclusive).
    int IsNullWithinTol(float tol) const;
    /// With c = (this . t) / (|this| |t|), unguarded: 1 when tol > |1 - c|,
    /// else -1 when tol > |-1 - c|, else 0 (strict). A zero tuple gives 0.
    long IsColinear(const ixTuple3d& t, double tol) const;
    /// Replaces by +0 every component whose magnitude is strictly below tol.
    void CleanToTol(double tol);

protected:
    ixTuple3d Add(const ixTuple3d& t);
    ixTuple3d Sub(const ixTuple3d& t);
    ixTuple3d Scale(double s);
    /// Divides each component by s (a true division, not a reciprocal).
    ixTuple3d Div(double s);
    void AddToSelf(const ixTuple3d& t);
    void SubFromSelf(const ixTuple3d& t);
    void ScaleSelf(double s);
    void DivSelf(double s);
    /// Writes the upper-left 3x3 product x*m0c + y*m1c + z*m2c (c = 0, 1, 2)
    /// into rx, ry, rz and returns a pointer to m30, the first double of the
    /// translation row, for the caller to add.
    const double* Mul(const ixMtx4d& m, double& rx, double& ry, double& rz) const;
};

class KORVEL_API ixVec3d : public ixTuple3d {
public:
    constexpr ixVec3d() = default;
    constexpr ixVec3d(double x_, double y_, double z_) : ixTuple3d(x_, y_, z_) {}
    KORVEL_HOST_INLINE ixVec3d(const double* p);
    ixVec3d(const ixVec3d&) = default;
    /// Builds a vector from any tuple, a point included.
    constexpr ixVec3d(const ixTuple3d& t) : ixTuple3d(t) {}
    ixVec3d& operator=(const ixVec3d&) = default;
    ~ixVec3d() = default;

    ixVec3d operator+(const ixVec3d& v);
    ixVec3d operator-(const ixVec3d& v);
    /// Flips the sign of each component (0 becomes -0).
    ixVec3d operator-();
    ixVec3d operator*(double s);
    ixVec3d operator/(double s);
    /// Row-vector product with the upper-left 3x3 block (no translation).
    KORVEL_HOST_INLINE_IF_SSE2 ixVec3d operator*(const ixMtx4d& m);
    ixVec3d& operator+=(const ixVec3d& v);
    ixVec3d& operator-=(const ixVec3d& v);
    ixVec3d& operator*=(double s);
    ixVec3d& operator/=(double s);
    KORVEL_HOST_INLINE_IF_SSE2 ixVec3d& operator*=(const ixMtx4d& m);

    double Dot(const ixVec3d& v) const;
    ixVec3d Cross(const ixVec3d& v);
    double Length() const;
    double LengthSq() const;
    /// The vector times 1/Length(); a vector shorter than 1e-6 (strict) is
    /// returned unchanged, so the result need not be of unit length.
    ixVec3d Normalize();
    /// Normalises in place and returns the former length; shorter than 1e-6
    /// (strict) the vector is left unchanged and 0 is returned.
    double NormalizeSelf();
    /// Unsigned angle 0..pi; 0 when |v| |this| < 1e-12 (strict). The cosine
    /// is clamped to [-1, 1] before acos, so rounding never yields NaN.
    double AngleBetween(const ixVec3d& v) const;
    /// Cosine of the angle, unclamped; 0 when |v| |this| < 1e-12 (strict).
    double CosineAngleBetween(const ixVec3d& v) const;
    /// 1 when tol > |this . v| (strict; the raw dot product).
    int IsPerp(const ixVec3d& v, double tol) const;
    /// For unit vectors: 1 when |1 - |this . v|| < 1e-6 and, for every
    /// component, |this_i| - |v_i| < tol (both strict). Opposite unit
    /// vectors pass.
    int SameDir(const ixVec3d& v, double tol) const;
    /// Red, green, blue from the low three bytes of a colour value, each
    /// divided by 255 (the highest byte is ignored).
    void SetFromClrRef(unsigned long colour);
    /// The planar vector (x, y); z is dropped.
    operator ixVec2d();
};

class KORVEL_API ixCoord3d : public ixTuple3d {
public:
    constexpr ixCoord3d() = default;
    constexpr ixCoord3d(double x_, double y_, double z_) : ixTuple3d(x_, y_, z_) {}
    KORVEL_HOST_INLINE ixCoord3d(const double* p);
    ixCoord3d(const ixCoord3d&) = default;
    /// Builds a point from any tuple, a vector included.
    constexpr ixCoord3d(const ixTuple3d& t) : ixTuple3d(t) {}
    /// The point dir.Normalize() * d; a direction shorter than 1e-6 is scaled
    /// unnormalised.
    ixCoord3d(double d, const ixVec3d& dir);
    ixCoord3d& operator=(const ixCoord3d&) = default;
    ~ixCoord3d() = default;

    ixCoord3d operator+(const ixVec3d& v);
    ixCoord3d operator-(const ixVec3d& v);
    /// The displacement from p to this point.
    ixVec3d operator-(const ixCoord3d& p);
    /// Scaling about the origin.
    ixCoord3d operator*(double s);
    /// Row-vector product with translation; column 3 is not read and
    /// nothing is divided.
    KORVEL_HOST_INLINE_IF_SSE2 ixCoord3d operator*(const ixMtx4d& m);
    ixCoord3d& operator+=(const ixVec3d& v);
    ixCoord3d& operator-=(const ixVec3d& v);
    ixCoord3d& operator*=(double s);
    KORVEL_HOST_INLINE_IF_SSE2 ixCoord3d& operator*=(const ixMtx4d& m);
    /// The point product divided by w = x*m03 + y*m13 + z*m23 + m33; when
    /// |w| < 1e-6 (strict) the product is returned undivided.
    ixCoord3d MulNormalize(const ixMtx4d& m);

    double DistPtPt(const ixCoord3d& p) const;
    double DistSqrPtPt(const ixCoord3d& p) const;
    /// Signed distance from the plane through o with normal n, positive on
    /// the side n points to; n is normalised first (used as is when shorter
    /// than 1e-6).
    double SignedDistPlane(const ixCoord3d& o, const ixVec3d& n) const;
    double DistPlane(const ixCoord3d& o, const ixVec3d& n) const;
    /// The planar point (x, y); z is dropped.
    operator ixCoord2d();
};

static_assert(sizeof(ixTuple3d) == 3 * sizeof(double), "ixTuple3d is three doubles");
static_assert(sizeof(ixVec3d) == 3 * sizeof(double), "ixVec3d adds no data");
static_assert(sizeof(ixCoord3d) == 3 * sizeof(double), "ixCoord3d adds no data");
static_assert(offsetof(ixTuple3d, x) == 0 && offsetof(ixTuple3d, y) == sizeof(double) &&
                  offsetof(ixTuple3d, z) == 2 * sizeof(double),
              "x, y, z are consecutive");
static_assert(std::is_trivially_copyable<ixTuple3d>::value &&
                  std::is_trivially_copyable<ixVec3d>::value &&
                  std::is_trivially_copyable<ixCoord3d>::value,
              "spatial tuples are copied as plain memory");
static_assert(std::is_standard_layout<ixTuple3d>::value &&
                  std::is_standard_layout<ixVec3d>::value &&
                  std::is_standard_layout<ixCoord3d>::value,
              "spatial tuples have standard layout");

#if KORVEL_HOST_INLINE_ENABLED
// The host's inline copies of the library's out-of-line members (see
// <korvel/host_inline.h>).
inline ixTuple3d::ixTuple3d(const double* p) : x(p[0]), y(p[1]), z(p[2]) {}

inline double& ixTuple3d::operator[](long i) {
    return i == 0 ? x : (i == 1 ? y : z);
}

inline double ixTuple3d::operator[](long i) const {
    return i == 0 ? x : (i == 1 ? y : z);
}

inline ixVec3d::ixVec3d(const double* p) : ixTuple3d(p) {}

inline ixCoord3d::ixCoord3d(const double* p) : ixTuple3d(p) {}
#endif

// The matrix products defined inline need the complete matrix.
#include <korvel/mtx4d.h>
