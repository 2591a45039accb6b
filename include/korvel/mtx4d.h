// Homogeneous 4x4 matrix of doubles: the transform of space for the whole
// ix layer.
//
// Convention, binding for every ix type: points and vectors are ROW vectors
// multiplied on the LEFT. Sixteen doubles are stored row by row; element
// (r, c) is the (4r + c)-th double.
//
//                 | m00 m01 m02 m03 |   row 0: image of the x direction
//   [x y z 1]  *  | m10 m11 m12 m13 |   row 1: image of the y direction
//                 | m20 m21 m22 m23 |   row 2: image of the z direction
//                 | m30 m31 m32 m33 |   row 3: translation (m30, m31, m32)
//
//   point  p'c = x*m0c + y*m1c + z*m2c + m3c   (c = 0, 1, 2; no divide)
//   vector v'c = x*m0c + y*m1c + z*m2c         (translation has no effect)
//
// An affine matrix has column 3 equal to (0, 0, 0, 1). The product A*B
// applies A first and then B: p * (A*B) == (p * A) * B.
// The one exception is ixMtx4d::operator*(const ixVec3d&), which multiplies a
// column vector on the right (the transposed 3x3 block).
//
// Several members that change nothing are deliberately not const: the
// signatures are the library's binary interface. Row and column indices are
// not validated; valid values are 0 to 3, and any other index selects row or
// column 3, never memory outside the matrix (a column index applied to the
// pointer operator[] returns is the caller's own arithmetic). The one-argument constructors are
// explicit, so that a number, a vector or an array never turns into a matrix
// unnoticed (a float point has no product with a number: p * 2.0f would
// otherwise scale p by 1/2).
#pragma once

#include <korvel/export.h>
#include <korvel/host_inline.h>
#include <korvel/vec3d.h>

#include <cstddef>
#include <type_traits>

class KORVEL_API ixMtx4d {
public:
    /// Identity.
    ixMtx4d();
    ixMtx4d(const ixMtx4d&) = default;
    /// Sixteen values in storage order (row by row).
    constexpr explicit ixMtx4d(const double* p)
        : m{{p[0], p[1], p[2], p[3]},
            {p[4], p[5], p[6], p[7]},
            {p[8], p[9], p[10], p[11]},
            {p[12], p[13], p[14], p[15]}} {}
    /// Uniform scale by the reciprocal of s: diagonal (1/s, 1/s, 1/s, 1).
    explicit ixMtx4d(double s);
    /// Translation by t: identity with row 3 = (t, 1).
    explicit ixMtx4d(const ixVec3d& t);
    /// Local frame: rows X = xd normalised, Y = yd normalised, Z = X x Y (not
    /// renormalised; Y is not made perpendicular to X), row 3 = (o, 1). Maps
    /// local (a, b, c) to o + aX + bY + cZ. Directions shorter than 1e-6 stay
    /// unnormalised.
    ixMtx4d(const ixVec3d& o, const ixVec3d& xd, const ixVec3d& yd);
    ixMtx4d(const ixCoord3d& o, const ixVec3d& xd, const ixVec3d& yd);
    /// Rotation by angle (radians, counter-clockwise about the normalised
    /// axis) about the line through p: T(-p) * R * T(p). An axis whose
    /// components are all below 1e-6 in magnitude gives the identity.
    ixMtx4d(const ixCoord3d& p, const ixVec3d& axis, double angle);
    /// Alignment carrying point p to q and direction d onto direction e:
    /// a rotation about the line through p (by PI about a perpendicular of d
    /// when d and e are opposite within 1e-6, none when they agree), then the
    /// translation by q - p. A zero d yields NaN elements; a zero e (with d
    /// not zero) gives the half turn, as its cosine 0 is not > 0.
    ixMtx4d(const ixCoord3d& p, const ixVec3d& d, const ixCoord3d& q, const ixVec3d& e);
    ixMtx4d& operator=(const ixMtx4d&) = default;
    ~ixMtx4d() = default;

    /// 1 when all sixteen elements are exactly equal (NaN never is).
    int operator==(const ixMtx4d& b) const;
    /// Pointer to the first double of row r.
    KORVEL_HOST_INLINE double* operator[](long r);
    KORVEL_HOST_INLINE const double* operator[](long r) const;

    /// this * b over all four rows and columns.
    KORVEL_HOST_INLINE_IF_AVX2 ixMtx4d operator*(const ixMtx4d& b) const;
    /// this := this * b; `m *= m` is correct.
    KORVEL_HOST_INLINE_IF_AVX2 ixMtx4d& operator*=(const ixMtx4d& b);
    /// Column-vector product: result r = mr0*x + mr1*y + mr2*z.
    ixVec3d operator*(const ixVec3d& v) const;

    /// Writes the classical adjugate (M * adj = det * I) and returns the
    /// determinant, with no threshold.
    double Adjoint(ixMtx4d& adj) const;
    double Determinant() const;
    /// Inverts in place. Below |det| 1e-6 (strict) the inverse is taken of
    /// 100000*M and scaled back; returns the determinant of the matrix
    /// actually inverted (so about 1e20*det on that path). Returns 0 and
    /// leaves the matrix unchanged when it is singular: when its determinant
    /// is exactly 0 as given and, after an exact scaling by 2^17 (which tells
    /// an exact cancellation from an underflow), exactly 0 again or infinite
    /// or NaN (the scaling overflowed, which products of four elements near
    /// 1e72 and above do), or when the determinant of 100000*M is exactly 0.
    double Invert();
    ixMtx4d Transpose() const;

    /// 1 when every |a - b| <= tol (inclusive).
    int IsEqualWithinTol(const ixMtx4d& b, double tol) const;
    /// 1 for exactly the identity.
    int IsIdentity() const;
    /// 1 when m03, m13, m23 are exactly 0 and m33 exactly 1.
    int IsHomogenous() const;
    /// 1 when the determinant of the 3x3 block is <= 0 (a singular block
    /// counts as mirrored).
    int IsMirrored() const;
    /// 1 when the three row and three column dot products of the 3x3 block
    /// are each below 1e-6 in magnitude (strict); lengths are not tested.
    int IsOrthogonal() const;
    /// 1 when the 3x3 blocks of the transpose and the inverse agree within
    /// 1e-4 (inclusive); 0 when the matrix cannot be inverted.
    int IsOrthonormal() const;

    void MakeIdentity();
    /// The identity with all of column 3 set to 1 (not homogeneous).
    void MakeDefault();

    ixVec3d get_row(long r) const;
    /// Sets mr0..mr2; mr3 is unchanged.
    void set_row(long r, const ixVec3d& v);
    ixVec3d get_column(long c) const;
    /// Sets m0c..m2c; m3c is unchanged.
    void set_column(long c, const ixVec3d& v);
    ixVec3d diagonal() const;
    void set_diagonal(const ixVec3d& v);
    ixVec3d translation() const;
    void set_translation(const ixVec3d& t);
    /// Uniform scale: pow(|det3|, 0.3333333333333333).
    double scaling() const;
    /// Multiplies the 3x3 block by s / scaling(); a singular block gives
    /// non-finite elements.
    void set_scaling(double s);
    /// Rows 0..2 times 1/scaling(), or as they are when |scaling - 1| <= 1e-6.
    void rotation(ixVec3d& x, ixVec3d& y, ixVec3d& z) const;
    /// Rows 0..2 := axes times the current scaling() (taken as 1 when
    /// |scaling - 1| <= 1e-6); row 3 and column 3 are unchanged.
    void set_rotation(const ixVec3d& x, const ixVec3d& y, const ixVec3d& z);
    /// Rows 0..2 := (axis * s, 0), row 3 := (t, 1); s does not scale t.
    void setall(const ixVec3d& x, const ixVec3d& y, const ixVec3d& z, const ixVec3d& t,
                const double& s);
    /// The inverse of setall: s := scaling(), axes with the scale divided out
    /// (unless |s - 1| <= 1e-6), t := translation.
    void getall(ixVec3d& x, ixVec3d& y, ixVec3d& z, ixVec3d& t, double& s);

    /// Negates the first three elements of row axis (0, 1 or 2); any other
    /// value changes nothing.
    void FlipMirror(int axis);
    /// this := this * reflection in the plane through p with normal n.
    void MirrorAboutPlane(const ixCoord3d& p, const ixVec3d& n);
    /// Copies the sixteen elements into four rows of four.
    void GetData(double (*const out)[4]) const;

private:
    /// Determinant of the upper-left 3x3 block by the rule of Sarrus.
    double Determinant3() const;

    double m[4][4];
};

static_assert(sizeof(ixMtx4d) == 16 * sizeof(double), "ixMtx4d is sixteen doubles");
static_assert(std::is_trivially_copyable<ixMtx4d>::value, "ixMtx4d is copied as plain memory");
static_assert(std::is_standard_layout<ixMtx4d>::value, "ixMtx4d has standard layout");

// The host's inline copies of the products and of element access.
#include <korvel/mtx4d_products.h>
