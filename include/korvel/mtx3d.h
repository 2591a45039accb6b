// Homogeneous 3x3 matrix of doubles: the transform of the plane.
//
// Same convention as the 4x4 matrix in <korvel/mtx4d.h>: points and vectors
// are ROW vectors multiplied on the LEFT. Nine doubles are stored row by row;
// element (r, c) is the (3r + c)-th double.
//
//               | m00 m01 m02 |   row 0: image of the x direction
//   [x y 1]  *  | m10 m11 m12 |   row 1: image of the y direction
//               | m20 m21 m22 |   row 2: translation (m20, m21)
//
//   point  p'c = x*m0c + y*m1c + m2c   (c = 0, 1; column 2 is not read)
//   vector v'c = x*m0c + y*m1c         (translation has no effect)
//
// Column 2 is (0, 0, 1) for an affine matrix; only ixCoord2d::MulNormalize
// reads it, dividing by w = x*m02 + y*m12 + m22. The product A*B applies A
// first and then B. The one exception is operator*(const ixVec2d&), which
// multiplies a column vector on the right (the transposed 2x2 block).
//
// Where it differs from its 4x4 twin: the scale constructor scales by s
// itself, Adjoint and Determinant report 0 below 1e-6, Invert has no rescale
// path, and scaling is a pair. Row and column indices are not validated;
// valid values are 0 to 2, and any other index selects row or column 2,
// never memory outside the matrix. The one-argument constructors are explicit, as
// for the 4x4 matrix.
#pragma once

#include <korvel/export.h>
#include <korvel/mtx4d.h>
#include <korvel/vec2d.h>

#include <type_traits>

class KORVEL_API ixMtx3d {
public:
    /// Identity.
    ixMtx3d();
    ixMtx3d(const ixMtx3d&) = default;
    /// Nine values in storage order (row by row).
    explicit ixMtx3d(const double* p);
    /// Scale by s itself: diagonal (s, s, 1).
    explicit ixMtx3d(double s);
    /// Rotation by angle a (radians, counter-clockwise) about the point c:
    /// rows (cos a, sin a, 0), (-sin a, cos a, 0) and
    /// ((1 - cos a) cx + sin a cy, (1 - cos a) cy - sin a cx, 1).
    ixMtx3d(const ixCoord2d& c, double a);
    ixMtx3d& operator=(const ixMtx3d&) = default;
    ~ixMtx3d() = default;

    /// 1 when all nine elements are exactly equal (NaN never is).
    int operator==(const ixMtx3d& b) const;
    /// Pointer to the first of the three doubles of row r.
    double* operator[](long r);
    const double* operator[](long r) const;

    /// this * b.
    ixMtx3d operator*(const ixMtx3d& b) const;
    /// this := this * b; `m *= m` is correct.
    ixMtx3d& operator*=(const ixMtx3d& b);
    /// Column-vector product with the 2x2 block: (m00 x + m01 y, m10 x + m11 y).
    ixVec2d operator*(const ixVec2d& v) const;

    /// Writes the classical adjugate (always in full) and returns the
    /// determinant, or 0 when its magnitude is below 1e-6 (strict).
    double Adjoint(ixMtx3d& adj) const;
    /// The value Adjoint returns: 0 below 1e-6 (strict).
    double Determinant() const;
    /// Inverts in place and returns the determinant; returns 0 and leaves the
    /// matrix unchanged when |det| < 1e-6 (strict). No rescaling is tried.
    double Invert();
    ixMtx3d Transpose() const;

    /// 1 when all nine |a - b| <= tol (inclusive).
    int IsEqualWithinTol(const ixMtx3d& b, double tol) const;
    /// 1 for exactly the identity.
    int IsIdentity() const;
    /// 1 when m02 and m12 are exactly 0 and m22 exactly 1.
    int IsHomogenous() const;
    /// 1 when the determinant of the 2x2 linear block, m00 m11 - m01 m10, is
    /// <= 0 (a singular block counts as mirrored), as the 4x4 twin tests its
    /// 3x3 block.
    int IsMirrored() const;
    /// 1 when |row0 . row1| < 1e-6 and |col0 . col1| < 1e-6 over the 2x2
    /// block (strict); lengths are not tested.
    int IsOrthogonal() const;
    /// 1 when the inverse equals the transpose within 1e-6 (inclusive) over
    /// all nine elements, so a non-zero translation is never orthonormal; 0
    /// when the matrix cannot be inverted.
    int IsOrthonormal() const;

    void MakeIdentity();
    /// The 4x4 matrix acting on the plane z = 0 as this matrix acts on
    /// (x, y): rows (m00, m01, 0, 0), (m10, m11, 0, 0), (0, 0, 1, 0),
    /// (m20, m21, 0, 1). Column 2 is dropped.
    ixMtx4d Promote4D() const;

    /// (mr0, mr1).
    ixVec2d get_row(long r) const;
    /// Sets mr0, mr1; mr2 is unchanged.
    void set_row(long r, const ixVec2d& v);
    /// (m0c, m1c).
    ixVec2d get_column(long c) const;
    /// Sets m0c, m1c; m2c is unchanged.
    void set_column(long c, const ixVec2d& v);
    /// (m20, m21).
    ixVec2d translation() const;
    void set_translation(const ixVec2d& t);
    /// The pair (m00, m11).
    ixVec2d scaling() const;
    /// m00 := v.x, m11 := v.y; nothing else changes (no rescaling).
    void set_scaling(const ixVec2d& v);

private:
    double m[3][3];
};

static_assert(sizeof(ixMtx3d) == 9 * sizeof(double), "ixMtx3d is nine doubles");
static_assert(std::is_trivially_copyable<ixMtx3d>::value, "ixMtx3d is copied as plain memory");
static_assert(std::is_standard_layout<ixMtx3d>::value, "ixMtx3d has standard layout");
