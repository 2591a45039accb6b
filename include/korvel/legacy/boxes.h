// The legacy axis-aligned boxes: BOX in the plane and BOX3D in space, each a
// minimum corner and a maximum corner stored as plain doubles.
//
// Nothing sorts the corners: constructors and setters store what they are
// given, and the planar 3x3 product transforms the two corners as points, so
// a box may hold a minimum above its maximum. The extents are absolute
// differences and so never negative; the tests compare the fields as stored.
//
// The empty box (SetEmpty) has its minimum corner at 1e308 and its maximum at
// -1e308 on every axis, so the first union with a real box yields that box,
// an empty box intersects no ordinary box, and it lies inside every box.
//
// Containment, point and overlap tests are exact and inclusive: boxes that
// only touch intersect. The only tolerance is the 1e-12 of IsSame (strict).
// Predicates return int 1 or 0. Only BOX::IsIntersect is a const member; the
// other members are non-const also where they change nothing, because the
// signatures are the library's binary interface.
#pragma once

#include <korvel/containers.h>
#include <korvel/export.h>
#include <korvel/legacy/points.h>

#include <cstddef>
#include <cstdio>
#include <type_traits>

// ---------------------------------------------------------------------------
// BOX

class KORVEL_API BOX {
public:
    double minX;
    double minY;
    double maxX;
    double maxY;

    /// All four fields 0.
    BOX();
    BOX(const BOX& b) = default;
    /// The four values in storage order, unsorted.
    BOX(double minX_, double minY_, double maxX_, double maxY_);
    ~BOX() = default;

    const BOX& operator=(const BOX& b);
    /// The four values in storage order, unsorted.
    void Set(double minX_, double minY_, double maxX_, double maxY_);
    /// minX = minY = 1e308, maxX = maxY = -1e308.
    void SetEmpty();
    /// Union in place: each max becomes the larger and each min the smaller
    /// of the two (strict comparisons, so ties keep this box's value).
    const BOX& operator+=(const BOX& b);

    /// |maxX - minX|; infinity for an empty box.
    double GetLength();
    /// |maxY - minY|; infinity for an empty box.
    double GetWidth();
    /// 1 when minX <= p.x <= maxX and minY <= p.y <= maxY (edges included).
    int IsPtIn(const XY& p);
    /// 1 when this box lies inside b, touching allowed: minX >= b.minX,
    /// minY >= b.minY, b.maxX >= maxX and b.maxY >= maxY.
    int IsIn(const BOX& b);
    /// 1 unless minX > b.maxX, minY > b.maxY, b.minX > maxX or b.minY > maxY
    /// (strict: touching boxes intersect).
    int IsIntersect(const BOX& b) const;
    /// 1 when each of the four fields differs from b's by less than 1e-12
    /// (strict).
    int IsSame(const BOX& b);

    /// Writes the one-line record minX minY maxX maxY (text records: points.h).
    int Save(FILE*);
    /// Reads the one-line record into the four fields (text records: points.h).
    int Load(FILE*);
    /// Holds no pointer: changes nothing and returns 1 (text records: points.h).
    int MapPointer(CMapPtrToPtr*);
};

static_assert(sizeof(BOX) == 4 * sizeof(double) && offsetof(BOX, minX) == 0 &&
                  offsetof(BOX, minY) == sizeof(double) &&
                  offsetof(BOX, maxX) == 2 * sizeof(double) &&
                  offsetof(BOX, maxY) == 3 * sizeof(double),
              "BOX is minX, minY, maxX, maxY");
static_assert(std::is_standard_layout<BOX>::value, "BOX has a fixed layout");
static_assert(std::is_trivially_copy_constructible<BOX>::value &&
                  std::is_trivially_destructible<BOX>::value,
              "BOX copies as its doubles and owns nothing");

/// The union: starting from a copy of b, each max is replaced by a's when
/// a's is larger and each min by a's when a's is smaller.
KORVEL_API BOX operator+(const BOX& a, const BOX& b);
/// Both corners transformed as planar row vectors with translation:
/// x' = x m[0][0] + y m[1][0] + m[2][0], y' = x m[0][1] + y m[1][1] + m[2][1].
/// The third column is not read and the corners are not re-sorted, so a
/// rotating or mirroring m can leave a minimum above its maximum.
KORVEL_API BOX operator*(const BOX& b, const double m[3][3]);
/// The same product as operator*(b, m): the operand order does not matter.
KORVEL_API BOX operator*(const double m[3][3], const BOX& b);

// ---------------------------------------------------------------------------
// BOX3D

class KORVEL_API BOX3D {
public:
    double minX;
    double minY;
    double minZ;
    double maxX;
    double maxY;
    double maxZ;

    /// All six fields 0.
    BOX3D();
    BOX3D(const BOX3D& b) = default;
    /// The six values in storage order, unsorted.
    BOX3D(double minX_, double minY_, double minZ_, double maxX_, double maxY_, double maxZ_);
    /// Minimum corner min, maximum corner max, unsorted.
    BOX3D(const XYZ& min, const XYZ& max);
    ~BOX3D() = default;

    const BOX3D& operator=(const BOX3D& b);
    /// Minimum corner min, maximum corner max, unsorted.
    void Set(const XYZ& min, const XYZ& max);
    /// The six values in storage order, unsorted.
    void Set(double minX_, double minY_, double minZ_, double maxX_, double maxY_, double maxZ_);
    /// Minimum corner (1e308, 1e308, 1e308), maximum (-1e308, -1e308, -1e308).
    void SetEmpty();
    /// Union in place: each max becomes the larger and each min the smaller
    /// of the two (strict comparisons, so ties keep this box's value).
    const BOX3D& operator+=(const BOX3D& b);

    /// (minX, minY, minZ).
    XYZ GetMinPoint();
    /// (maxX, maxY, maxZ).
    XYZ GetMaxPoint();
    /// |maxX - minX|.
    double GetLength();
    /// |maxY - minY|.
    double GetWidth();
    /// |maxZ - minZ|.
    double GetHeight();
    /// 1 when this box lies inside b on all three axes, touching allowed:
    /// each min >= b's min and each of b's max >= this max.
    int IsIn(const BOX3D& b);
    /// 1 unless on some axis one box's min is strictly above the other's
    /// max (touching boxes intersect).
    int IsIntersect(const BOX3D& b);
    /// 1 when each of the six fields differs from b's by less than 1e-12
    /// (strict).
    int IsSame(const BOX3D& b);

    /// Writes the one-line record minX minY minZ maxX maxY maxZ (text records: points.h).
    int Save(FILE*);
    /// Reads the one-line record into the six fields (text records: points.h).
    int Load(FILE*);
    /// Holds no pointer: changes nothing and returns 1 (text records: points.h).
    int MapPointer(CMapPtrToPtr*);
};

static_assert(sizeof(BOX3D) == 6 * sizeof(double) && offsetof(BOX3D, minX) == 0 &&
                  offsetof(BOX3D, minY) == sizeof(double) &&
                  offsetof(BOX3D, minZ) == 2 * sizeof(double) &&
                  offsetof(BOX3D, maxX) == 3 * sizeof(double) &&
                  offsetof(BOX3D, maxY) == 4 * sizeof(double) &&
                  offsetof(BOX3D, maxZ) == 5 * sizeof(double),
              "BOX3D is the minimum corner, then the maximum corner");
static_assert(std::is_standard_layout<BOX3D>::value, "BOX3D has a fixed layout");
static_assert(std::is_trivially_copy_constructible<BOX3D>::value &&
                  std::is_trivially_destructible<BOX3D>::value,
              "BOX3D copies as its doubles and owns nothing");

/// The union: starting from a copy of b, each max is replaced by a's when
/// a's is larger and each min by a's when a's is smaller.
KORVEL_API BOX3D operator+(const BOX3D& a, const BOX3D& b);
/// 1 when a intersects b, a intersects c and b intersects c
/// (BOX3D::IsIntersect), else 0.
KORVEL_API int IsMutualIntersect(const BOX3D& a, const BOX3D& b, const BOX3D& c);
