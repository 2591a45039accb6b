// Planar tuples, vectors and points in single precision.
//
// ixTuple2f is a bare pair of floats (x, y); ixVec2f is a planar direction or
// displacement, ixCoord2f a planar position. Both derive from ixTuple2f and
// add no data: half the memory of the double types, for callers that hold
// large amounts of geometry. Point - point is a vector; point +/- vector is a
// point.
//
// Precision: component-wise arithmetic (sums, differences, scaling, Dot,
// LengthSq, the square root of Length) runs in single precision. Threshold
// tests widen the float quantity to double and compare it with a double
// constant (1e-6, 1e-12). Matrix products widen the components, sum in double
// and round each stored component to float once. Matrices stay double and
// follow the row-vector convention stated in <korvel/mtx3d.h>.
//
// Predicates return int 1 or 0 (IsColinear: long 1, -1 or 0); a NaN makes
// every predicate 0. Several members that change nothing are deliberately not
// const: the signatures are the library's binary interface. Angles are in
// radians.
#pragma once

#include <korvel/export.h>

#include <cstddef>
#include <type_traits>

class ixMtx3d;

class KORVEL_API ixTuple2f {
public:
    float x;
    float y;

    constexpr ixTuple2f() : x(0.0f), y(0.0f) {}
    constexpr ixTuple2f(float x_, float y_) : x(x_), y(y_) {}
    /// Reads p[0], p[1].
    ixTuple2f(const float* p);
    ixTuple2f(const ixTuple2f&) = default;
    ixTuple2f& operator=(const ixTuple2f&) = default;
    ~ixTuple2f() = default;

    void set(float x_, float y_);

    /// Component i: 0 = x, 1 = y. The index is not validated; any index
    /// other than 0 yields y, never memory outside the tuple.
    float& operator[](long i);
    float operator[](long i) const;

    /// 1 when both components are exactly equal (NaN is never equal).
    int operator==(const ixTuple2f& t) const;
    /// 1 when each float difference satisfies |this_i - t_i| <= tol
    /// (inclusive); a NaN difference fails.
    int IsEqualWithinTol(const ixTuple2f& t, float tol) const;
    /// 1 when |x| <= tol and |y| <= tol (inclusive).
    int IsNullWithinTol(float tol) const;
    /// With c = (this . t) / (|this| |t|) formed in float and unguarded, and
    /// tested in double: 1 when tol > |1 - c|, else -1 when tol > |-1 - c|,
    /// else 0 (strict). A zero tuple gives 0.
    long IsColinear(const ixTuple2f& t, float tol) const;
    /// Replaces by +0 every component whose magnitude is strictly below tol.
    void CleanToTol(float tol);

protected:
    ixTuple2f Add(const ixTuple2f& t);
    ixTuple2f Sub(const ixTuple2f& t);
    ixTuple2f Scale(float s);
    /// Divides each component by s in float (a true division, not a
    /// reciprocal).
    ixTuple2f Div(float s);
    void AddToSelf(const ixTuple2f& t);
    void SubFromSelf(const ixTuple2f& t);
    void ScaleSelf(float s);
    void DivSelf(float s);
    /// Writes the 2x2 product x*m0c + y*m1c (c = 0, 1), the components
    /// widened and summed in double and NOT rounded, into rx, ry; returns a
    /// pointer to m20, the first double of the translation row, for the
    /// caller to add.
    const double* Mul(const ixMtx3d& m, double& rx, double& ry) const;
};

class KORVEL_API ixVec2f : public ixTuple2f {
public:
    constexpr ixVec2f() = default;
    constexpr ixVec2f(float x_, float y_) : ixTuple2f(x_, y_) {}
    ixVec2f(const ixVec2f&) = default;
    /// Builds a vector from any tuple, a point included.
    constexpr ixVec2f(const ixTuple2f& t) : ixTuple2f(t) {}
    ixVec2f& operator=(const ixVec2f&) = default;
    ~ixVec2f() = default;

    ixVec2f operator+(const ixVec2f& v);
    ixVec2f operator-(const ixVec2f& v);
    /// Flips the sign of both components (0 becomes -0).
    ixVec2f operator-();
    ixVec2f operator*(float s);
    /// True float quotient of each component by s.
    ixVec2f operator/(float s);
    /// Row-vector product with the 2x2 block (no translation), summed in
    /// double and rounded to float per component.
    ixVec2f operator*(const ixMtx3d& m);
    ixVec2f& operator+=(const ixVec2f& v);
    ixVec2f& operator-=(const ixVec2f& v);
    ixVec2f& operator*=(float s);
    ixVec2f& operator/=(float s);
    ixVec2f& operator*=(const ixMtx3d& m);

    /// x*v.x + y*v.y in float.
    float Dot(const ixVec2f& v) const;
    /// The float square root of the float LengthSq().
    float Length() const;
    float LengthSq() const;
    /// The vector times the float reciprocal 1/Length(); a vector shorter
    /// than 1e-6 (strict, the length widened to double) is returned
    /// unchanged, so the result need not be of unit length.
    ixVec2f Normalize();
    /// Normalises in place and returns the former length; shorter than 1e-6
    /// (strict) the vector is left unchanged and 0 is returned.
    float NormalizeSelf();
    /// Unsigned angle 0..pi, rounded to float; 0 when the float product
    /// |v| |this| < 1e-12 (strict). The float cosine is clamped to [-1, 1]
    /// and acos taken in double, so rounding never yields NaN.
    float AngleBetween(const ixVec2f& v) const;
    /// The float quotient this . v / (|v| |this|), unclamped; 0 when
    /// |v| |this| < 1e-12 (strict).
    float CosineAngleBetween(const ixVec2f& v) const;
    /// 1 when tol > |this . v| (strict; the raw float dot product).
    int IsPerp(const ixVec2f& v, float tol) const;
    /// For unit vectors: 1 when |1 - |this . v|| < 1e-6 and, for both
    /// components, the float difference |this_i| - |v_i| < tol (all strict,
    /// compared in double). Opposite unit vectors pass.
    int SameDir(const ixVec2f& v, double tol);
};

class KORVEL_API ixCoord2f : public ixTuple2f {
public:
    constexpr ixCoord2f() = default;
    constexpr ixCoord2f(float x_, float y_) : ixTuple2f(x_, y_) {}
    ixCoord2f(const ixCoord2f&) = default;
    /// Builds a point from any tuple, a vector included.
    constexpr ixCoord2f(const ixTuple2f& t) : ixTuple2f(t) {}
    /// The point dir.Normalize() * d in float; a direction shorter than 1e-6
    /// is scaled unnormalised.
    ixCoord2f(float d, const ixVec2f& dir);
    ixCoord2f& operator=(const ixCoord2f&) = default;
    ~ixCoord2f() = default;

    ixCoord2f operator+(const ixVec2f& v);
    ixCoord2f operator-(const ixVec2f& v);
    /// The displacement from p to this point.
    ixVec2f operator-(const ixCoord2f& p);
    /// Row-vector product with translation, each component summed in double
    /// (the translation last) and rounded to float once; column 2 is not
    /// read and nothing is divided.
    ixCoord2f operator*(const ixMtx3d& m);
    ixCoord2f& operator+=(const ixVec2f& v);
    ixCoord2f& operator-=(const ixVec2f& v);
    ixCoord2f& operator*=(const ixMtx3d& m);
    /// The point product (rounded to float) divided in float by w, where
    /// w = x*m02 + y*m12 + m22 is formed in double and rounded to float only
    /// for the division; when |w| < 1e-6 (strict, tested in double) the
    /// product is returned undivided.
    ixCoord2f MulNormalize(const ixMtx3d& m);
};

static_assert(sizeof(ixTuple2f) == 2 * sizeof(float), "ixTuple2f is two floats");
static_assert(sizeof(ixVec2f) == 2 * sizeof(float), "ixVec2f adds no data");
static_assert(sizeof(ixCoord2f) == 2 * sizeof(float), "ixCoord2f adds no data");
static_assert(offsetof(ixTuple2f, x) == 0 && offsetof(ixTuple2f, y) == sizeof(float),
              "x, y are consecutive");
static_assert(std::is_trivially_copyable<ixTuple2f>::value &&
                  std::is_trivially_copyable<ixVec2f>::value &&
                  std::is_trivially_copyable<ixCoord2f>::value,
              "single-precision planar tuples are copied as plain memory");
static_assert(std::is_standard_layout<ixTuple2f>::value &&
                  std::is_standard_layout<ixVec2f>::value &&
                  std::is_standard_layout<ixCoord2f>::value,
              "single-precision planar tuples have standard layout");
