/*
 * Implements a 4x4 matrix for row vectors, where a point p maps to p * M: rows 0 to 2 hold the
 * axes, row 3 the origin and pAxis_ with last_ the fourth column. The moves, rotations, mirrors
 * and Inverse return a new matrix and leave the object as it was, while Set, Init, Unit,
 * assignment and writes through the element accessors change it in place. Most of them go through
 * Product, whose left factor acts first: the plain methods multiply on the right and work in world
 * axes, the Auto ones on the left and work in the frame's own. Element maps indices to members for
 * both subscript operators.
 */
#include <korvel/legacy/transf.h>

#include <korvel/legacy/mathline.h>
#include <korvel/legacy/plane.h>

#include "frame/math_functions.h"
#include "legacy/reference_axis.h"

#include <cmath>
#include <cstddef>

namespace {

/// The spare element behind out-of-range access. One per thread, so that
/// threads never race on it; within a thread every out-of-range reference
/// is this one double, so what is written through one is read through the
/// others.
double& SpareElement() {
    // The value is not reset between uses, so a stray read may return what an earlier stray write
    // left, not 0.
    thread_local double spare = 0.0;
    return spare;
}

/// Component i (0, 1, 2) of v; the callers pass only those.
double* ComponentOf(VECTOR& v, int i) {
    switch (i) {
    case 0:
        return &v.x;
    case 1:
        return &v.y;
    default:
        return &v.z;
    }
}

enum class Axis { X, Y, Z };

/// The rotation by angle radians about a world axis, for row vectors: it
/// turns a point counter-clockwise about the positive axis.
TRANSF Rotation(Axis axis, double angle) {
    const double c = korvel::math::Cos(angle);
    const double s = korvel::math::Sin(angle);
    switch (axis) {
    case Axis::X: {
        double m[4][4] = {
            {1.0, 0.0, 0.0, 0.0}, {0.0, c, s, 0.0}, {0.0, -s, c, 0.0}, {0.0, 0.0, 0.0, 1.0}};
        return TRANSF(m);
    }
    case Axis::Y: {
        // The signs of s are the reverse of those for X and Z, because a counter-clockwise turn
        // about Y carries Z towards X: with angle pi/2, (0, 0, 1) goes to (s, 0, c) = (1, 0, 0).
        double m[4][4] = {
            {c, 0.0, -s, 0.0}, {0.0, 1.0, 0.0, 0.0}, {s, 0.0, c, 0.0}, {0.0, 0.0, 0.0, 1.0}};
        return TRANSF(m);
    }
    default: {
        // With angle pi/2, (1, 0, 0) picks out the first row, (c, s, 0) = (0, 1, 0).
        double m[4][4] = {
            {c, s, 0.0, 0.0}, {-s, c, 0.0, 0.0}, {0.0, 0.0, 1.0, 0.0}, {0.0, 0.0, 0.0, 1.0}};
        return TRANSF(m);
    }
    }
}

/// diag(sx, sy, sz, 1).
TRANSF Diagonal(double sx, double sy, double sz) {
    double m[4][4] = {
        {sx, 0.0, 0.0, 0.0}, {0.0, sy, 0.0, 0.0}, {0.0, 0.0, sz, 0.0}, {0.0, 0.0, 0.0, 1.0}};
    return TRANSF(m);
}

} // namespace

// ---------------------------------------------------------------------------
// Vector4D

Vector4D::Vector4D(double* e0, double* e1, double* e2, double* e3) : elements_{e0, e1, e2, e3} {}

double& Vector4D::operator[](const int& i) {
    switch (i) {
    case 0:
    case 1:
    case 2:
    case 3:
        return *elements_[i];
    default:
        return SpareElement();
    }
}

// ---------------------------------------------------------------------------
// Construction and state

void TRANSF::CheckLayout() {
    // These checks run at compile time, so the function need not be called. The storage is not the
    // matrix in row order: double 9 is m03 and double 12 is m30, which is why CopyTo has to gather
    // the rows.
    static_assert(offsetof(TRANSF, xAxis_) == 0 * sizeof(double), "X axis first");
    static_assert(offsetof(TRANSF, yAxis_) == 3 * sizeof(double), "then the Y axis");
    static_assert(offsetof(TRANSF, zAxis_) == 6 * sizeof(double), "then the Z axis");
    static_assert(offsetof(TRANSF, pAxis_) == 9 * sizeof(double), "then the fourth column");
    static_assert(offsetof(TRANSF, origin_) == 12 * sizeof(double), "then the origin");
    static_assert(offsetof(TRANSF, last_) == 15 * sizeof(double), "and m33 last");
}

TRANSF::TRANSF()
    : xAxis_(1.0, 0.0, 0.0), yAxis_(0.0, 1.0, 0.0), zAxis_(0.0, 0.0, 1.0), pAxis_(), origin_(),
      last_(1.0) {}

// Y is computed as z x x and all three axes are then scaled to length 1: z = (0, 0, 2) and x = (3,
// 0, 0) give (0, 6, 0), hence Y = (0, 1, 0). Nothing makes x perpendicular to z; that is up to the
// caller. A zero axis, or x parallel to z, leaves Y zero, and Unit then resets the whole matrix,
// origin included.
TRANSF::TRANSF(const XYZ& origin, const VECTOR& z, const VECTOR& x) {
    Set(origin, z, x);
    Unit();
}

// Picks an X axis across z by way of a helper frame. For z = (0, 0, 5), d is (0, 0, 1), the
// reference is (1, 0, 0) and the helper's Y is reference x d = (0, -1, 0). That becomes X, and Y
// comes out as (1, 0, 0), so a frame built on the world Z axis is not aligned with the world X and
// Y.
TRANSF::TRANSF(const XYZ& origin, const VECTOR& z) {
    const double pi = 2.0 * korvel::math::Acos(0.0);
    VECTOR d(z);
    d.Unit();
    const VECTOR reference = korvel::legacy::ReferenceAcross(d);
    // The X axis: the direction at angle pi/2 from d in the frame with X = d
    // and Z = reference. cos(pi/2) is taken in double precision, as it comes.
    TRANSF guide(origin, reference, d);
    // A VECTOR times a matrix uses the axis rows alone, so the origin given to guide has no
    // influence here.
    VECTOR xAxis = VECTOR(korvel::math::Cos(pi / 2.0), korvel::math::Sin(pi / 2.0), 0.0) * guide;
    xAxis.Unit();
    Set(origin, z, xAxis);
    Unit();
}

// The elements are taken as they are, without Unit, so that scales, mirrors and a fourth column
// survive the products and inverses built through this constructor.
TRANSF::TRANSF(double m[4][4])
    : xAxis_(m[0][0], m[0][1], m[0][2]), yAxis_(m[1][0], m[1][1], m[1][2]),
      zAxis_(m[2][0], m[2][1], m[2][2]), pAxis_(m[0][3], m[1][3], m[2][3]),
      origin_(m[3][0], m[3][1], m[3][2]), last_(m[3][3]) {}

const TRANSF& TRANSF::operator=(const TRANSF& t) {
    xAxis_ = t.xAxis_;
    yAxis_ = t.yAxis_;
    zAxis_ = t.zAxis_;
    pAxis_ = t.pAxis_;
    origin_ = t.origin_;
    last_ = t.last_;
    return *this;
}

void TRANSF::Init() {
    *this = TRANSF();
}

// Scales each axis separately and does not correct the angles between them. An axis shorter than
// 1e-12 resets the whole matrix, losing the origin too. On success the fourth column becomes 0, 0,
// 0, 1, and the origin is not divided by the old last_.
void TRANSF::Unit() {
    if (xAxis_.Unit() == 0 || yAxis_.Unit() == 0 || zAxis_.Unit() == 0) {
        Init();
        return;
    }
    pAxis_.Init();
    last_ = 1.0;
}

// Init comes first to clear the fourth column, so the arguments must not refer to this object's
// own members. The axes are stored unscaled; the constructors call Unit afterwards.
void TRANSF::Set(const XYZ& origin, const VECTOR& z, const VECTOR& x) {
    Init();
    origin_ = origin;
    xAxis_ = x;
    zAxis_ = z;
    // z x x, in this order, makes the frame right-handed. The copy is there because Xproduct is
    // not a const method.
    yAxis_ = VECTOR(z).Xproduct(x);
}

// ---------------------------------------------------------------------------
// Element access

double* TRANSF::Element(int i, int j) {
    // The column has to be checked before ComponentOf, which would take an unknown index for z.
    if (j < 0 || j > 3) {
        return nullptr;
    }
    switch (i) {
    case 0:
        // Column 3 is spread over other members: row i finds it in component i of pAxis_, and row
        // 3 in last_.
        return j == 3 ? &pAxis_.x : ComponentOf(xAxis_, j);
    case 1:
        return j == 3 ? &pAxis_.y : ComponentOf(yAxis_, j);
    case 2:
        return j == 3 ? &pAxis_.z : ComponentOf(zAxis_, j);
    case 3:
        return j == 3 ? &last_ : ComponentOf(origin_, j);
    default:
        return nullptr;
    }
}

// The cast lets both versions share one mapping; Element only forms an address and writes nothing.
const double* TRANSF::Element(int i, int j) const {
    return const_cast<TRANSF*>(this)->Element(i, j);
}

void TRANSF::CopyTo(double m[4][4]) const {
    const VECTOR* rows[4] = {&xAxis_, &yAxis_, &zAxis_, &origin_};
    const double fourthColumn[4] = {pAxis_.x, pAxis_.y, pAxis_.z, last_};
    for (int i = 0; i < 4; ++i) {
        m[i][0] = rows[i]->x;
        m[i][1] = rows[i]->y;
        m[i][2] = rows[i]->z;
        m[i][3] = fourthColumn[i];
    }
}

double& TRANSF::operator()(const int& i, const int& j) {
    double* element = Element(i, j);
    return element != nullptr ? *element : SpareElement();
}

// The result holds pointers into this matrix, so t[i][j] = v writes through to it, and it must not
// outlive the matrix. A bad row points all four at the spare element; a bad column is caught by
// Vector4D.
Vector4D TRANSF::operator[](const int& i) {
    if (i < 0 || i > 3) {
        double& spare = SpareElement();
        return Vector4D(&spare, &spare, &spare, &spare);
    }
    return Vector4D(Element(i, 0), Element(i, 1), Element(i, 2), Element(i, 3));
}

XYZ TRANSF::GetOrigin() {
    return XYZ(origin_);
}

VECTOR TRANSF::GetXAxis() {
    return xAxis_;
}

VECTOR TRANSF::GetYAxis() {
    return yAxis_;
}

VECTOR TRANSF::GetZAxis() {
    return zAxis_;
}

// Returns m03, m13 and m23, which is a part of the fourth column and not a direction of the frame.
VECTOR TRANSF::GetPAxis() {
    return pAxis_;
}

// ---------------------------------------------------------------------------
// Products

TRANSF TRANSF::Product(const TRANSF& a, const TRANSF& b) {
    // Both operands are copied out before anything is computed. For row vectors p * (a b) = (p *
    // a) * b, so a is applied first and b second.
    double left[4][4];
    double right[4][4];
    a.CopyTo(left);
    b.CopyTo(right);
    double product[4][4];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            product[r][c] = left[r][0] * right[0][c] + left[r][1] * right[1][c] +
                            left[r][2] * right[2][c] + left[r][3] * right[3][c];
        }
    }
    return TRANSF(product);
}

// Returns the product and leaves this object unchanged, unlike a usual *=. The operator* below
// relies on that, since it would otherwise alter its left operand.
TRANSF TRANSF::operator*=(TRANSF& b) {
    return Product(*this, b);
}

TRANSF operator*(TRANSF& a, TRANSF& b) {
    return a *= b;
}

// The fourth column is ignored and there is no division by w. With unit axes and origin (5, 0, 0),
// (1, 2, 3) goes to (6, 2, 3).
XYZ operator*(const XYZ& p, const TRANSF& t) {
    return XYZ(p.x * t.xAxis_.x + p.y * t.yAxis_.x + p.z * t.zAxis_.x + t.origin_.x,
               p.x * t.xAxis_.y + p.y * t.yAxis_.y + p.z * t.zAxis_.y + t.origin_.y,
               p.x * t.xAxis_.z + p.y * t.yAxis_.z + p.z * t.zAxis_.z + t.origin_.z);
}

// Here p is a column vector, so the offset comes from pAxis_ and the origin row plays no part.
XYZ operator*(const TRANSF& t, const XYZ& p) {
    return XYZ(t.xAxis_.x * p.x + t.xAxis_.y * p.y + t.xAxis_.z * p.z + t.pAxis_.x,
               t.yAxis_.x * p.x + t.yAxis_.y * p.y + t.yAxis_.z * p.z + t.pAxis_.y,
               t.zAxis_.x * p.x + t.zAxis_.y * p.y + t.zAxis_.z * p.z + t.pAxis_.z);
}

// Directions are turned and scaled but not shifted: the origin is left out.
VECTOR operator*(const VECTOR& v, const TRANSF& t) {
    return VECTOR(v.x * t.xAxis_.x + v.y * t.yAxis_.x + v.z * t.zAxis_.x,
                  v.x * t.xAxis_.y + v.y * t.yAxis_.y + v.z * t.zAxis_.y,
                  v.x * t.xAxis_.z + v.y * t.yAxis_.z + v.z * t.zAxis_.z);
}

// Multiplies by the transposed axes, which for perpendicular unit axes undoes v * t.
VECTOR operator*(const TRANSF& t, const VECTOR& v) {
    return VECTOR(t.xAxis_.x * v.x + t.xAxis_.y * v.y + t.xAxis_.z * v.z,
                  t.yAxis_.x * v.x + t.yAxis_.y * v.y + t.yAxis_.z * v.z,
                  t.zAxis_.x * v.x + t.zAxis_.y * v.y + t.zAxis_.z * v.z);
}

// ---------------------------------------------------------------------------
// Moves, rotations and mirrors

TRANSF TRANSF::Move(const XYZ& d) {
    TRANSF moved(*this);
    moved.origin_ += d;
    return moved;
}

// p is given in the frame's own coordinates and becomes the new origin. With X axis (0, 1, 0) and
// origin (5, 0, 0), p = (1, 0, 0) puts it at (5, 1, 0).
TRANSF TRANSF::AutoMove(const XYZ& p) {
    TRANSF moved(*this);
    moved.origin_ = p * *this;
    return moved;
}

// The rotation is on the right, so the frame swings about the world axis and its origin moves
// along.
TRANSF TRANSF::RotateAroundXAxis(const double& a) {
    return Product(*this, Rotation(Axis::X, a));
}

TRANSF TRANSF::RotateAroundYAxis(const double& a) {
    return Product(*this, Rotation(Axis::Y, a));
}

TRANSF TRANSF::RotateAroundZAxis(const double& a) {
    return Product(*this, Rotation(Axis::Z, a));
}

// The rotation is on the left, so the frame turns about its own axis and its origin stays in
// place.
TRANSF TRANSF::AutoRotateAroundXAxis(const double& a) {
    return Product(Rotation(Axis::X, a), *this);
}

TRANSF TRANSF::AutoRotateAroundYAxis(const double& a) {
    return Product(Rotation(Axis::Y, a), *this);
}

TRANSF TRANSF::AutoRotateAroundZAxis(const double& a) {
    return Product(Rotation(Axis::Z, a), *this);
}

// The order matters: X, then Y, then Z, all about the fixed world axes.
TRANSF TRANSF::Rotate(const double& a, const double& b, const double& c) {
    return RotateAroundXAxis(a).RotateAroundYAxis(b).RotateAroundZAxis(c);
}

// Each turn is about an axis of the frame as the turns before it left it; the matrix is Rz Ry Rx
// M.
TRANSF TRANSF::AutoRotate(const double& a, const double& b, const double& c) {
    return AutoRotateAroundXAxis(a).AutoRotateAroundYAxis(b).AutoRotateAroundZAxis(c);
}

TRANSF TRANSF::Mirror(unsigned int plane) {
    switch (plane) {
    case 0:
        return MirrorRelativeToXOYPlane();
    case 1:
        return MirrorRelativeToYOZPlane();
    case 2:
        return MirrorRelativeToZOXPlane();
    default:
        // An unknown plane number is not reported; the matrix is multiplied by the default one.
        return Product(*this, TRANSF());
    }
}

TRANSF TRANSF::MirrorRelativeToXOYPlane() {
    return Product(*this, Diagonal(1.0, 1.0, -1.0));
}

TRANSF TRANSF::MirrorRelativeToYOZPlane() {
    return Product(*this, Diagonal(-1.0, 1.0, 1.0));
}

TRANSF TRANSF::MirrorRelativeToZOXPlane() {
    return Product(*this, Diagonal(1.0, -1.0, 1.0));
}

// Reading left to right, points go into a frame whose Z axis is the line, turn about that Z, and
// come back. For a line through (1, 0, 0) along Z and an angle of pi, (0, 0, 0) becomes (-1, 0,
// 0), then (1, 0, 0), and ends at (2, 0, 0).
TRANSF TRANSF::RotateAroundLine(const MATHLINE& line, const double& a) {
    TRANSF frame(line.through_, line.direction_);
    const TRANSF aboutLine = Product(Product(frame.Inverse(), Rotation(Axis::Z, a)), frame);
    return Product(*this, aboutLine);
}

// In a frame with Z along the normal, z is the signed distance from the plane, and the mirror
// negates it. For the plane z = 2, a point at z = 5 has distance 3 and lands at z = -1.
TRANSF TRANSF::MirrorRelativeToPlane(const PLANE& p) {
    TRANSF frame(p.through_, p.normal_);
    const TRANSF intoFrame = Product(*this, frame.Inverse());
    return Product(Product(intoFrame, Diagonal(1.0, 1.0, -1.0)), frame);
}

// ---------------------------------------------------------------------------
// Inverse

TRANSF TRANSF::Inverse() {
    // Gauss-Jordan elimination on [M | I] with partial pivoting.
    double a[4][8];
    double matrix[4][4];
    CopyTo(matrix);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            a[r][c] = matrix[r][c];
            a[r][c + 4] = r == c ? 1.0 : 0.0;
        }
    }
    for (int l = 0; l < 4; ++l) {
        int pivotRow = l;
        for (int r = l + 1; r < 4; ++r) {
            if (std::fabs(a[r][l]) > std::fabs(a[pivotRow][l])) {
                pivotRow = r;
            }
        }
        const double pivot = a[pivotRow][l];
        // A matrix that counts as singular is returned unchanged, with no sign to the caller. The
        // limit is absolute, so a matrix with very small scales also ends here.
        if (std::fabs(pivot) < 1e-12) {
            return *this;
        }
        // Columns before l are already zero in this row, so the division can start at l.
        for (int c = l; c < 8; ++c) {
            a[pivotRow][c] /= pivot;
        }
        // The swap covers all eight columns, as the right half must record the row exchange. It
        // does nothing when the pivot is already in row l.
        for (int c = 0; c < 8; ++c) {
            const double held = a[pivotRow][c];
            a[pivotRow][c] = a[l][c];
            a[l][c] = held;
        }
        for (int r = l + 1; r < 4; ++r) {
            const double factor = a[r][l];
            for (int c = l + 1; c < 8; ++c) {
                a[r][c] -= factor * a[l][c];
            }
            a[r][l] = 0.0;
        }
    }
    for (int d = 3; d > 0; --d) {
        for (int n = d - 1; n >= 0; --n) {
            const double factor = a[n][d];
            for (int c = d; c < 8; ++c) {
                a[n][c] -= factor * a[d][c];
            }
        }
    }
    double inverse[4][4];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            inverse[r][c] = a[r][c + 4];
        }
    }
    return TRANSF(inverse);
}
