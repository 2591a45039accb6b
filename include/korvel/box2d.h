// Axis-aligned box in the plane, in double precision.
//
// ixBox2d holds a min corner and a max corner, in that order. Unlike the
// spatial box, no operation sorts the corners: constructors, setters,
// translation and scaling store what they compute, and only Inflate with a
// negative amount exchanges values that crossed. A box whose min lies above
// its max on an axis contains no point.
//
// The empty box (SetEmpty) is the inverted pattern min (1e308, 1e308), max
// (-1e308, -1e308): it contains no point, intersects no box of ordinary
// extent, and growing it by a point or a box gives that item. Scaling or
// measuring it overflows to infinite or NaN values. The default constructor
// gives the box of the origin, not the empty box.
//
// Window rectangles map left and right to x, top and bottom to y, with
// (left, top) as the min corner and (right, bottom) as the max corner, and no
// reordering in either direction.
//
// Axis indices: 0 = x, 1 = y. They are not validated; any index other than 0
// selects y, never memory outside the box. Predicates return int 1 or 0.
// Several members that change nothing are deliberately not const: the
// signatures are the library's binary interface.
#pragma once

#include <korvel/export.h>
#include <korvel/vec2d.h>
#include <korvel/win_types.h>

#include <cstddef>
#include <type_traits>

namespace korvel::detail {
struct Box2dLayout;
} // namespace korvel::detail

class KORVEL_API ixBox2d {
public:
    /// All four values 0: the box holding exactly the origin.
    constexpr ixBox2d() : min_(), max_() {}
    ixBox2d(const ixBox2d&) = default;
    /// min := a, max := b, not sorted.
    constexpr ixBox2d(const ixCoord2d& a, const ixCoord2d& b) : min_(a), max_(b) {}
    /// Stored as given, without sorting.
    constexpr ixBox2d(double xmin, double xmax, double ymin, double ymax)
        : min_(xmin, ymin), max_(xmax, ymax) {}
    /// min := (left, top), max := (right, bottom), converted exactly.
    ixBox2d(const tagRECT& rect);
    ixBox2d& operator=(const ixBox2d&) = default;
    ixBox2d& operator=(const tagRECT& rect);
    ~ixBox2d() = default;

    /// left := min.x, top := min.y, right := max.x, bottom := max.y, each
    /// truncated toward zero (-1.7 -> -1). A value outside the 32-bit signed
    /// range, or NaN, gives INT32_MIN (the empty box gives INT32_MIN on all
    /// four edges); never undefined behaviour.
    operator CRect();

    /// min := (1e308, 1e308), max := (-1e308, -1e308).
    void SetEmpty();

    /// Union: component-wise minimum of the min corners, maximum of the max
    /// corners.
    ixBox2d operator+(const ixBox2d& b) const;
    /// Union in place: a value is replaced only when b's is strictly smaller
    /// (min) or strictly larger (max).
    ixBox2d& operator+=(const ixBox2d& b);
    /// Grown to include p: per axis min := p when p < min and, independently,
    /// max := p when p > max (strict).
    ixBox2d operator+(const ixCoord2d& p) const;
    ixBox2d& operator+=(const ixCoord2d& p);
    /// Translation: v is added to both corners, without sorting (operator+
    /// equals operator+= on a copy).
    ixBox2d operator+(const ixVec2d& v) const;
    ixBox2d& operator+=(const ixVec2d& v);
    /// Scaling about the centre c: each corner := c + (corner - c) * s,
    /// without sorting (a negative s inverts the box).
    ixBox2d operator*(double s) const;
    ixBox2d& operator*=(double s);
    /// 1 when all four values are exactly equal (NaN never is).
    int operator==(const ixBox2d& b) const;

    /// ((min + max) * 0.5) per axis.
    ixCoord2d Center() const;
    /// 1 when min <= p <= max on both axes (inclusive).
    int Contains(const ixCoord2d& p) const;
    /// 1 when both corners of b pass the point test (inclusive).
    int Contains(const ixBox2d& b) const;
    /// 0 when b.min.x > max.x, b.min.y > max.y, min.x > b.max.x or
    /// min.y > b.max.y (strict), else 1: touching boxes intersect. b is only
    /// read.
    int Intersects(ixBox2d& b) const;
    /// The same test on one axis only: 0 when b.min > max or min > b.max on
    /// that axis (strict), else 1. b is only read.
    int Intersects(long axis, ixBox2d& b) const;
    /// 1 when each of the four values differs from b's by at most tol
    /// (inclusive).
    int IsEqualWithinTol(const ixBox2d& b, double tol) const;
    /// min -= d, max += d on both axes; when d < 0, the two values of each
    /// axis where min > max afterwards are exchanged.
    void Inflate(double d);

    /// The value of that axis of the min or max corner.
    double get_min(long axis) const;
    double get_max(long axis) const;
    void set_min(long axis, double value);
    void set_max(long axis, double value);
    /// |max - min| on that axis: never negative, also for an inverted axis.
    double get_range(long axis) const;
    ixCoord2d get_min_corner() const;
    ixCoord2d get_max_corner() const;
    /// Replaces the corner, without sorting.
    void set_min_corner(const ixCoord2d& p);
    void set_max_corner(const ixCoord2d& p);

    /// Scales both corners by s about the point c: moved by -c, multiplied as
    /// points by ixMtx3d(s), moved back by +c. c is copied first, so it may
    /// refer to this box's own data. A negative s inverts the box; nothing is
    /// sorted. Returns this box.
    ixBox2d& ScaleAbout(double s, const ixCoord2d& c);
    /// ScaleAbout with the current min corner as the fixed point.
    ixBox2d& ScaleAboutMin(double s);
    /// ScaleAbout with the current max corner as the fixed point.
    ixBox2d& ScaleAboutMax(double s);

private:
    friend struct korvel::detail::Box2dLayout;

    /// ScaleAbout with the min corner (corner 0) or the max corner (any other
    /// value) as the fixed point.
    ixBox2d& ScaleAbout(double s, int corner);

    ixCoord2d min_;
    ixCoord2d max_;
};

namespace korvel::detail {
struct Box2dLayout {
    static_assert(offsetof(ixBox2d, min_) == 0 && offsetof(ixBox2d, max_) == sizeof(ixCoord2d),
                  "min corner, then max corner");
};
} // namespace korvel::detail

static_assert(sizeof(ixBox2d) == 4 * sizeof(double), "ixBox2d is four doubles");
static_assert(std::is_trivially_copyable<ixBox2d>::value, "ixBox2d is copied as plain memory");
static_assert(std::is_standard_layout<ixBox2d>::value, "ixBox2d has standard layout");
