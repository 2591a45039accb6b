// The legacy 4x4 homogeneous transform, which doubles as a coordinate frame.
//
// TRANSF is a matrix m[row][column] stored as five VECTORs and one double:
//
//         column 0   column 1   column 2   column 3
//   row 0 [  X axis (m00 m01 m02)         ] [ P.x ]
//   row 1 [  Y axis (m10 m11 m12)         ] [ P.y ]     storage order:
//   row 2 [  Z axis (m20 m21 m22)         ] [ P.z ]     X, Y, Z, P, origin,
//   row 3 [  origin (m30 m31 m32)         ] [ m33 ]     m33
//
// As a frame its first three rows are the local axes and its last row the
// local origin: a point in the frame's own coordinates, multiplied on the
// left as a row vector, comes out in world coordinates (the origin is its
// translation). A point multiplied on the right is a column vector and the
// fourth column P is its translation. For matrices, (A B)[r][c] =
// sum over k = 0..3 of A[r][k] B[k][c]; with row vectors A B applies A first.
//
// Angles are in radians; the rotations turn a row-vector point counter-
// clockwise about the positive axis. Operations named Move, Rotate, Mirror
// or Inverse, and operator*=, return a new transform and leave this one
// unchanged; all members are non-const, because the signatures are the
// library's binary interface.
#pragma once

#include <korvel/containers.h>
#include <korvel/export.h>
#include <korvel/legacy/points.h>

#include <cstdio>
#include <type_traits>

class MATHLINE;
class PLANE;

/// One row of a TRANSF, as the addresses of its four elements. Owns nothing;
/// valid while the transform it was taken from exists, and writing through
/// it writes that transform.
class KORVEL_API Vector4D {
public:
    /// The row whose elements are at e0, e1, e2, e3.
    Vector4D(double* e0, double* e1, double* e2, double* e3);

    /// The referenced element for 0..3; for any other index the spare
    /// element of out-of-range TRANSF access (see TRANSF::operator()).
    double& operator[](const int& i);

private:
    double* elements_[4];
};

class KORVEL_API TRANSF {
public:
    /// The identity.
    TRANSF();
    TRANSF(const TRANSF& t) = default;
    /// The frame at origin with X axis x, Z axis z and Y axis z x x, then
    /// Unit (so the identity, origin included, when any axis is shorter than
    /// 1e-12, e.g. for x parallel to z).
    TRANSF(const XYZ& origin, const VECTOR& z, const VECTOR& x);
    /// The frame at origin with Z axis z and an X axis chosen from z alone
    /// (for z = (0, 0, 1) the X axis (0, -1, 0), for z = (1, 0, 0) the X
    /// axis (0, 0, -1)), then Unit. z shorter than 1e-12 gives the identity.
    TRANSF(const XYZ& origin, const VECTOR& z);
    /// Element (i, j) = m[i][j], all sixteen unchanged.
    TRANSF(double m[4][4]);
    /// Copies all sixteen elements.
    const TRANSF& operator=(const TRANSF& t);
    ~TRANSF() = default;

    /// Sets the identity, origin included.
    void Init();
    /// Normalises the X, Y and Z axes in that order (VECTOR::Unit); when any
    /// is shorter than 1e-12 the whole transform becomes the identity.
    /// Otherwise the P axis becomes 0 and m33 1; the origin stays. The axes
    /// are only scaled, never made perpendicular.
    void Unit();
    /// Identity, then origin, X axis x, Z axis z, Y axis z x x, none of them
    /// normalised.
    void Set(const XYZ& origin, const VECTOR& z, const VECTOR& x);

    /// Reference to m[i][j] for 0 <= i, j <= 3. Any other pair gives the one
    /// spare element of the calling thread (initially 0): what is written
    /// through one out-of-range reference is read through every other in the
    /// same thread.
    double& operator()(const int& i, const int& j);
    /// Row i (m[i][0..3]); for i outside 0..3, four references to the spare
    /// element of operator().
    Vector4D operator[](const int& i);

    XYZ GetOrigin();
    VECTOR GetXAxis();
    VECTOR GetYAxis();
    VECTOR GetZAxis();
    /// The fourth column (m03, m13, m23).
    VECTOR GetPAxis();

    /// A copy with origin + d: a move in world coordinates.
    TRANSF Move(const XYZ& d);
    /// A copy with origin + p.x X axis + p.y Y axis + p.z Z axis: a move
    /// along the frame's own axes.
    TRANSF AutoMove(const XYZ& p);
    /// this Rx(a): the whole frame, origin included, turns about the world
    /// axis through the world origin.
    TRANSF RotateAroundXAxis(const double& a);
    TRANSF RotateAroundYAxis(const double& a);
    TRANSF RotateAroundZAxis(const double& a);
    /// Rx(a) this: the frame turns about its own axis; the origin stays.
    TRANSF AutoRotateAroundXAxis(const double& a);
    TRANSF AutoRotateAroundYAxis(const double& a);
    TRANSF AutoRotateAroundZAxis(const double& a);
    /// ((this Rx(a)) Ry(b)) Rz(c).
    TRANSF Rotate(const double& a, const double& b, const double& c);
    /// Rz(c) (Ry(b) (Rx(a) this)).
    TRANSF AutoRotate(const double& a, const double& b, const double& c);
    /// this (F^-1 Rz(a) F) with F = TRANSF(line's through point, line's
    /// direction): the rotation by a about the line.
    TRANSF RotateAroundLine(const MATHLINE& line, const double& a);
    /// this diag(1, 1, -1, 1) for 0 (XOY), this diag(-1, 1, 1, 1) for 1
    /// (YOZ), this diag(1, -1, 1, 1) for 2 (ZOX); an unchanged copy for any
    /// other value.
    TRANSF Mirror(unsigned int plane);
    /// this diag(1, 1, -1, 1).
    TRANSF MirrorRelativeToXOYPlane();
    /// this diag(-1, 1, 1, 1).
    TRANSF MirrorRelativeToYOZPlane();
    /// this diag(1, -1, 1, 1).
    TRANSF MirrorRelativeToZOXPlane();
    /// this F^-1 diag(1, 1, -1, 1) F with F = TRANSF(p's through point, p's
    /// normal): the reflection in the plane.
    TRANSF MirrorRelativeToPlane(const PLANE& p);
    /// The inverse by Gauss-Jordan elimination with partial pivoting; an
    /// unchanged copy when a pivot's magnitude is less than 1e-12 (strict).
    TRANSF Inverse();
    /// The product this b. Despite its name it does NOT change this object.
    TRANSF operator*=(TRANSF& b);

    /// Writes the six-line record: the X, Y, Z and P axes and the origin as
    /// VECTOR records, then m33 alone (text records: points.h).
    int Save(FILE*);
    /// Reads the six-line record into the parts in that order (text records:
    /// points.h).
    int Load(FILE*);
    /// Holds no pointer: changes nothing and returns 1 (text records: points.h).
    int MapPointer(CMapPtrToPtr*);

    friend KORVEL_API XYZ operator*(const XYZ& p, const TRANSF& t);
    friend KORVEL_API XYZ operator*(const TRANSF& t, const XYZ& p);
    friend KORVEL_API VECTOR operator*(const VECTOR& v, const TRANSF& t);
    friend KORVEL_API VECTOR operator*(const TRANSF& t, const VECTOR& v);

private:
    /// Address of m[i][j] for 0 <= i, j <= 3, else null.
    double* Element(int i, int j);
    const double* Element(int i, int j) const;
    /// Copies the sixteen elements into m.
    void CopyTo(double m[4][4]) const;
    /// The product a b, element (r, c) summed over k = 0..3 in that order.
    static TRANSF Product(const TRANSF& a, const TRANSF& b);
    /// Holds the static_asserts on the storage order, which need the
    /// private members; never called.
    static void CheckLayout();

    VECTOR xAxis_;
    VECTOR yAxis_;
    VECTOR zAxis_;
    VECTOR pAxis_;
    VECTOR origin_;
    double last_;
};

static_assert(sizeof(TRANSF) == 16 * sizeof(double), "TRANSF is sixteen doubles");
static_assert(std::is_standard_layout<TRANSF>::value, "TRANSF has a fixed layout");
static_assert(std::is_trivially_copy_constructible<TRANSF>::value &&
                  std::is_trivially_destructible<TRANSF>::value,
              "TRANSF copies as its doubles and owns nothing");
static_assert(sizeof(Vector4D) == 4 * sizeof(double*), "Vector4D is four addresses");

/// The product a b (a first, then b, for row-vector points).
KORVEL_API TRANSF operator*(TRANSF& a, TRANSF& b);
/// Row vector with translation: component j = x m[0][j] + y m[1][j] +
/// z m[2][j] + m[3][j].
KORVEL_API XYZ operator*(const XYZ& p, const TRANSF& t);
/// Column vector with the fourth column as translation: component i =
/// m[i][0] x + m[i][1] y + m[i][2] z + m[i][3].
KORVEL_API XYZ operator*(const TRANSF& t, const XYZ& p);
/// Row vector without translation: component j = x m[0][j] + y m[1][j] +
/// z m[2][j].
KORVEL_API VECTOR operator*(const VECTOR& v, const TRANSF& t);
/// Column vector without translation: component i = m[i][0] x + m[i][1] y +
/// m[i][2] z.
KORVEL_API VECTOR operator*(const TRANSF& t, const VECTOR& v);
