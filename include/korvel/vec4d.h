// Four-component vector of doubles.
//
// ixVec4d is (x, y, z, w): a general 4-vector, a homogeneous point, or a
// quaternion with w as the scalar part (see <korvel/mtx4d_conversions.h>).
// It stands alone: no base tuple, no point type. It carries the vector
// algebra of ixVec3d on four components, with the same thresholds and
// comparison senses; there is no Cross, CleanToTol or IsNullWithinTol.
//
// Matrix products treat it as a row vector multiplied on the left by the
// whole ixMtx4d (all sixteen elements; w weighs row 3, nothing is divided):
//   result c = x*m0c + y*m1c + z*m2c + w*m3c   (c = 0, 1, 2, 3)
//
// Predicates return int 1 or 0 (IsColinear: long 1, -1 or 0); a NaN makes
// every predicate 0. Several members that change nothing are deliberately not
// const: the signatures are the library's binary interface. Angles are in
// radians.
#pragma once

#include <korvel/export.h>

#include <cstddef>
#include <type_traits>

class ixMtx4d;

class KORVEL_API ixVec4d {
public:
    double x;
    double y;
    double z;
    double w;

    /// (1, 0, 0, 0), not the zero vector.
    constexpr ixVec4d() : x(1.0), y(0.0), z(0.0), w(0.0) {}
    constexpr ixVec4d(double x_, double y_, double z_, double w_) : x(x_), y(y_), z(z_), w(w_) {}
    /// Reads p[0], p[1], p[2], p[3].
    ixVec4d(const double* p);
    ixVec4d(const ixVec4d&) = default;
    ixVec4d& operator=(const ixVec4d&) = default;
    ~ixVec4d() = default;

    /// Overwrites all four components (there is no array form).
    void set(double x_, double y_, double z_, double w_);

    /// Component i: 0 = x, 1 = y, 2 = z, 3 = w. The index is not validated;
    /// only 0 to 3 are meaningful (any other index yields w, never memory
    /// outside the vector).
    double& operator[](long i);
    double operator[](long i) const;

    /// 1 when all four components are exactly equal (NaN is never equal).
    int operator==(const ixVec4d& v) const;

    ixVec4d operator+(const ixVec4d& v);
    ixVec4d operator-(const ixVec4d& v);
    /// Flips the sign of each component (0 becomes -0).
    ixVec4d operator-();
    ixVec4d operator*(double s);
    /// Divides each component by s (a true division, not a reciprocal).
    ixVec4d operator/(double s);
    /// Row-vector product with the whole matrix (see above).
    ixVec4d operator*(const ixMtx4d& m);
    ixVec4d& operator+=(const ixVec4d& v);
    ixVec4d& operator-=(const ixVec4d& v);
    ixVec4d& operator*=(double s);
    ixVec4d& operator/=(double s);
    /// v *= m equals v = v * m: all four old components are read first.
    ixVec4d& operator*=(const ixMtx4d& m);

    double Dot(const ixVec4d& v) const;
    double Length() const;
    double LengthSq() const;
    /// The vector times 1/Length(); a vector shorter than 1e-6 (strict) is
    /// returned unchanged, so the result need not be of unit length.
    ixVec4d Normalize();
    /// Normalises in place and returns the former length; shorter than 1e-6
    /// (strict) the vector is left unchanged and 0 is returned.
    double NormalizeSelf();
    /// Unsigned angle 0..pi; 0 when |v| |this| < 1e-12 (strict). The cosine
    /// is clamped to [-1, 1] before acos, so rounding never yields NaN.
    double AngleBetween(const ixVec4d& v) const;
    /// Cosine of the angle, unclamped; 0 when |v| |this| < 1e-12 (strict).
    double CosineAngleBetween(const ixVec4d& v) const;
    /// With c = (this . v) / (|this| |v|), unguarded: 1 when tol > |1 - c|,
    /// else -1 when tol > |-1 - c|, else 0 (strict). A zero vector gives 0.
    long IsColinear(const ixVec4d& v, double tol) const;
    /// 1 when each of the four |component differences| <= tol (inclusive);
    /// a NaN difference fails.
    int IsEqualWithinTol(const ixVec4d& v, double tol) const;
    /// 1 when tol > |this . v| (strict; the raw dot product).
    int IsPerp(const ixVec4d& v, double tol) const;
    /// For unit vectors: 1 when |1 - |this . v|| < 1e-6 and, for every
    /// component, |this_i| - |v_i| < tol (both strict). Opposite unit
    /// vectors pass.
    int SameDir(const ixVec4d& v, double tol);

protected:
    ixVec4d Add(const ixVec4d& v);
    ixVec4d Sub(const ixVec4d& v);
    ixVec4d Scale(double s);
    /// Divides each component by s (a true division, not a reciprocal).
    ixVec4d Div(double s);
    void AddToSelf(const ixVec4d& v);
    void SubFromSelf(const ixVec4d& v);
    void ScaleSelf(double s);
    void DivSelf(double s);
    /// Writes the four components of the row-vector product with m into
    /// rx, ry, rz, rw, in that order; they may alias this vector.
    void Mul(const ixMtx4d& m, double& rx, double& ry, double& rz, double& rw) const;
};

static_assert(sizeof(ixVec4d) == 4 * sizeof(double), "ixVec4d is four doubles");
static_assert(offsetof(ixVec4d, x) == 0 && offsetof(ixVec4d, y) == sizeof(double) &&
                  offsetof(ixVec4d, z) == 2 * sizeof(double) &&
                  offsetof(ixVec4d, w) == 3 * sizeof(double),
              "x, y, z, w are consecutive");
static_assert(std::is_trivially_copyable<ixVec4d>::value, "ixVec4d is copied as plain memory");
static_assert(std::is_standard_layout<ixVec4d>::value, "ixVec4d has standard layout");
