// Spatial tuples, vectors and points in single precision.
//
// ixTuple3f is a bare triple of floats (x, y, z); ixVec3f is a direction or
// displacement, ixCoord3f a position. Both derive from ixTuple3f and add no
// data: half the memory of the double types, for callers that hold large
// amounts of geometry. Point - point is a vector; point +/- vector is a point.
//
// Precision: component-wise arithmetic (sums, differences, scaling, Dot,
// Cross, LengthSq, the square root of Length) runs in single precision.
// Threshold tests widen the float quantity to double and compare it with a
// double constant (1e-6, 1e-12). Matrix products widen the components, sum in
// double and round each stored component to float once. Matrices stay double
// and follow the row-vector convention stated in <korvel/mtx4d.h>.
//
// Predicates return int 1 or 0 (IsColinear: long 1, -1 or 0); a NaN makes
// every predicate 0. Several members that change nothing are deliberately not
// const: the signatures are the library's binary interface. Angles are in
// radians.
#pragma once

#include <korvel/export.h>
#include <korvel/host_inline.h>

#include <cstddef>
#include <type_traits>

class ixMtx4d;

class KORVEL_API ixTuple3f {
public:
    float x;
    float y;
    float z;

    constexpr ixTuple3f() : x(0.0f), y(0.0f), z(0.0f) {}
    constexpr ixTuple3f(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    /// Reads p[0], p[1], p[2].
    KORVEL_HOST_INLINE ixTuple3f(const float* p);
    ixTuple3f(const ixTuple3f&) = default;
    ixTuple3f& operator=(const ixTuple3f&) = default;
    ~ixTuple3f() = default;

    void set(float x_, float y_, float z_);

    /// Component i: 0 = x, 1 = y, 2 = z. The index is not validated; only
    /// 0, 1 and 2 are meaningful (any other index yields z, never memory
    /// outside the tuple).
    KORVEL_HOST_INLINE float& operator[](long i);
    KORVEL_HOST_INLINE float operator[](long i) const;

    /// 1 when all three components are exactly equal (NaN is never equal).
    int operator==(const ixTuple3f& t) const;
    /// 1 when each float difference satisfies |this_i - t_i| <= tol
    /// (inclusive); a NaN difference fails.
    int IsEqualWithinTol(const ixTuple3f& t, float tol) const;
    /// 1 when every |component| <= tol (inclusive).
    int IsNullWithinTol(float tol) const;
    /// With c = (this . t) / (|this| |t|) formed in float and unguarded, and
    /// tested in double: 1 when tol > |1 - c|, else -1 when tol > |-1 - c|,
    /// else 0 (strict). A zero tuple gives 0.
    long IsColinear(const ixTuple3f& t, float tol) const;
    /// Replaces by +0 every component whose magnitude is strictly below tol.
    void CleanToTol(float tol);

protected:
    ixTuple3f Add(const ixTuple3f& t);
    ixTuple3f Sub(const ixTuple3f& t);
    ixTuple3f Scale(float s);
    /// Divides each component by s in float (a true division, not a
    /// reciprocal).
    ixTuple3f Div(float s);
    void AddToSelf(const ixTuple3f& t);
    void SubFromSelf(const ixTuple3f& t);
    void ScaleSelf(float s);
    void DivSelf(float s);
    /// Writes the upper-left 3x3 product x*m0c + y*m1c + z*m2c (c = 0, 1, 2),
    /// the components widened and summed in double and NOT rounded, into rx,
    /// ry, rz; returns a pointer to m30, the first double of the translation
    /// row, for the caller to add.
    const double* Mul(const ixMtx4d& m, double& rx, double& ry, double& rz) const;
};

class KORVEL_API ixVec3f : public ixTuple3f {
public:
    constexpr ixVec3f() = default;
    constexpr ixVec3f(float x_, float y_, float z_) : ixTuple3f(x_, y_, z_) {}
    ixVec3f(const ixVec3f&) = default;
    /// Builds a vector from any tuple, a point included.
    constexpr ixVec3f(const ixTuple3f& t) : ixTuple3f(t) {}
    ixVec3f& operator=(const ixVec3f&) = default;
    ~ixVec3f() = default;

    ixVec3f operator+(const ixVec3f& v);
    ixVec3f operator-(const ixVec3f& v);
    /// Flips the sign of each component (0 becomes -0).
    ixVec3f operator-();
    ixVec3f operator*(float s);
    /// True float quotient of each component by s.
    ixVec3f operator/(float s);
    /// Row-vector product with the upper-left 3x3 block (no translation),
    /// summed in double and rounded to float per component.
    KORVEL_HOST_INLINE_IF_SSE2 ixVec3f operator*(const ixMtx4d& m);
    ixVec3f& operator+=(const ixVec3f& v);
    ixVec3f& operator-=(const ixVec3f& v);
    ixVec3f& operator*=(float s);
    ixVec3f& operator/=(float s);
    KORVEL_HOST_INLINE_IF_SSE2 ixVec3f& operator*=(const ixMtx4d& m);

    /// x*v.x + y*v.y + z*v.z, summed in float from left to right.
    float Dot(const ixVec3f& v) const;
    ixVec3f Cross(const ixVec3f& v);
    /// The float square root of the float LengthSq().
    float Length() const;
    float LengthSq() const;
    /// The vector times the float reciprocal 1/Length(); a vector shorter
    /// than 1e-6 (strict, the length widened to double) is returned
    /// unchanged, so the result need not be of unit length.
    ixVec3f Normalize();
    /// Normalises in place and returns the former length; shorter than 1e-6
    /// (strict) the vector is left unchanged and 0 is returned.
    float NormalizeSelf();
    /// Unsigned angle 0..pi, rounded to float; 0 when the float product
    /// |v| |this| < 1e-12 (strict). The float cosine is clamped to [-1, 1]
    /// and acos taken in double, so rounding never yields NaN.
    float AngleBetween(const ixVec3f& v) const;
    /// The float quotient this . v / (|v| |this|), unclamped; 0 when
    /// |v| |this| < 1e-12 (strict).
    float CosineAngleBetween(const ixVec3f& v) const;
    /// 1 when tol > |this . v| (strict; the raw float dot product).
    int IsPerp(const ixVec3f& v, float tol) const;
    /// For unit vectors: 1 when |1 - |this . v|| < 1e-6 and, for every
    /// component, the float difference |this_i| - |v_i| < tol (both strict,
    /// compared in double). Opposite unit vectors pass.
    int SameDir(const ixVec3f& v, double tol);
};

class KORVEL_API ixCoord3f : public ixTuple3f {
public:
    constexpr ixCoord3f() = default;
    constexpr ixCoord3f(float x_, float y_, float z_) : ixTuple3f(x_, y_, z_) {}
    ixCoord3f(const ixCoord3f&) = default;
    /// Builds a point from any tuple, a vector included.
    constexpr ixCoord3f(const ixTuple3f& t) : ixTuple3f(t) {}
    /// The point dir.Normalize() * d in float; a direction shorter than 1e-6
    /// is scaled unnormalised.
    ixCoord3f(float d, ixVec3f dir);
    ixCoord3f& operator=(const ixCoord3f&) = default;
    ~ixCoord3f() = default;

    ixCoord3f operator+(const ixVec3f& v);
    ixCoord3f operator-(const ixVec3f& v);
    /// The displacement from p to this point.
    ixVec3f operator-(const ixCoord3f& p);
    /// Row-vector product with translation, each component summed in double
    /// (the translation last) and rounded to float once; column 3 is not
    /// read and nothing is divided.
    KORVEL_HOST_INLINE_IF_SSE2 ixCoord3f operator*(const ixMtx4d& m);
    ixCoord3f& operator+=(const ixVec3f& v);
    ixCoord3f& operator-=(const ixVec3f& v);
    KORVEL_HOST_INLINE_IF_SSE2 ixCoord3f& operator*=(const ixMtx4d& m);
    /// The point product (rounded to float) divided in float by w, where
    /// w = x*m03 + y*m13 + z*m23 + m33 is formed in double and rounded to
    /// float only for the division; when |w| < 1e-6 (strict, tested in
    /// double) the product is returned undivided.
    ixCoord3f MulNormalize(const ixMtx4d& m);
};

static_assert(sizeof(ixTuple3f) == 3 * sizeof(float), "ixTuple3f is three floats");
static_assert(sizeof(ixVec3f) == 3 * sizeof(float), "ixVec3f adds no data");
static_assert(sizeof(ixCoord3f) == 3 * sizeof(float), "ixCoord3f adds no data");
static_assert(offsetof(ixTuple3f, x) == 0 && offsetof(ixTuple3f, y) == sizeof(float) &&
                  offsetof(ixTuple3f, z) == 2 * sizeof(float),
              "x, y, z are consecutive");
static_assert(std::is_trivially_copyable<ixTuple3f>::value &&
                  std::is_trivially_copyable<ixVec3f>::value &&
                  std::is_trivially_copyable<ixCoord3f>::value,
              "single-precision spatial tuples are copied as plain memory");
static_assert(std::is_standard_layout<ixTuple3f>::value &&
                  std::is_standard_layout<ixVec3f>::value &&
                  std::is_standard_layout<ixCoord3f>::value,
              "single-precision spatial tuples have standard layout");

#if KORVEL_HOST_INLINE_ENABLED
// The host's inline copies of the library's out-of-line members (see
// <korvel/host_inline.h>).
inline ixTuple3f::ixTuple3f(const float* p) : x(p[0]), y(p[1]), z(p[2]) {}

inline float& ixTuple3f::operator[](long i) {
    return i == 0 ? x : (i == 1 ? y : z);
}

inline float ixTuple3f::operator[](long i) const {
    return i == 0 ? x : (i == 1 ? y : z);
}
#endif

// The matrix products defined inline need the complete matrix.
#include <korvel/mtx4d.h>

#if KORVEL_HOST_INLINE_SSE2
// The components widened, products and sums in double as for ixVec3d and
// ixCoord3d, each result rounded to float once.
inline ixVec3f& ixVec3f::operator*=(const ixMtx4d& m) {
    double rx, ry, rz;
    korvel::host_inline::TupleTimes(korvel::host_inline::Elements(m), x, y, z, false, rx, ry, rz);
    x = static_cast<float>(rx);
    y = static_cast<float>(ry);
    z = static_cast<float>(rz);
    return *this;
}

inline ixVec3f ixVec3f::operator*(const ixMtx4d& m) {
    ixVec3f r(*this);
    return r *= m;
}

inline ixCoord3f& ixCoord3f::operator*=(const ixMtx4d& m) {
    double rx, ry, rz;
    korvel::host_inline::TupleTimes(korvel::host_inline::Elements(m), x, y, z, true, rx, ry, rz);
    x = static_cast<float>(rx);
    y = static_cast<float>(ry);
    z = static_cast<float>(rz);
    return *this;
}

inline ixCoord3f ixCoord3f::operator*(const ixMtx4d& m) {
    ixCoord3f r(*this);
    return r *= m;
}
#endif
