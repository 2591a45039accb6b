// Axis-aligned box in space, in double precision.
//
// ixBox3d holds a min corner and a max corner, in that order. The corners are
// not kept in order: the six-value constructor, the setters, operator*= with
// a negative factor and operator+= with a vector store what they compute.
// Only the two-point constructor and the operators built on it (operator+
// with a vector, operator* with a factor or a matrix) sort the corners, and
// Inflate with a negative amount exchanges values that crossed.
//
// The empty box (SetEmpty) is the inverted pattern min (1e308, 1e308, 1e308),
// max (-1e308, -1e308, -1e308): it contains no point, intersects no box of
// ordinary extent, and growing it by a point or a box gives that item. There
// is no emptiness test. Transforming, scaling or measuring the empty box
// overflows to infinite or NaN values. The default constructor gives the box
// of the origin, not the empty box.
//
// Axis indices: 0 = x, 1 = y, 2 = z. They are not validated; any index other
// than 0 and 1 selects z, never memory outside the box. Predicates return
// int 1 or 0. Matrix products follow the row-vector convention of
// <korvel/mtx4d.h>.
#pragma once

#include <korvel/export.h>
#include <korvel/vec3d.h>

#include <cstddef>
#include <type_traits>

class ixMtx4d;

namespace korvel::detail {
struct Box3dLayout;
} // namespace korvel::detail

class KORVEL_API ixBox3d {
public:
    /// All six values 0: the box holding exactly the origin.
    constexpr ixBox3d() : min_(), max_() {}
    ixBox3d(const ixBox3d&) = default;
    /// min := component-wise minimum of a and b, max := component-wise
    /// maximum (sorted; on a tie the value of a is kept).
    ixBox3d(const ixCoord3d& a, const ixCoord3d& b);
    /// Stored as given, without sorting.
    constexpr ixBox3d(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax)
        : min_(xmin, ymin, zmin), max_(xmax, ymax, zmax) {}
    ixBox3d& operator=(const ixBox3d&) = default;
    ~ixBox3d() = default;

    /// min := (1e308, 1e308, 1e308), max := (-1e308, -1e308, -1e308).
    void SetEmpty();

    /// Union: component-wise minimum of the min corners, maximum of the max
    /// corners.
    ixBox3d operator+(const ixBox3d& b) const;
    /// Union in place: a value is replaced only when b's is strictly smaller
    /// (min) or strictly larger (max).
    ixBox3d& operator+=(const ixBox3d& b);
    /// Grown to include p: per axis min := p when p < min and, independently,
    /// max := p when p > max (strict).
    ixBox3d operator+(const ixCoord3d& p) const;
    ixBox3d& operator+=(const ixCoord3d& p);
    /// Translation by v, sorted: the two-point box of min + v and max + v (an
    /// inverted box turns into the box spanning both values).
    ixBox3d operator+(const ixVec3d& v) const;
    /// Translation in place: v is added to both corners, without sorting.
    ixBox3d& operator+=(const ixVec3d& v);
    /// Scaling about the centre c, sorted: the two-point box of
    /// c + (min - c) * s and c + (max - c) * s.
    ixBox3d operator*(double s) const;
    /// The same in place without sorting: a negative s inverts the box.
    ixBox3d& operator*=(double s);
    /// The sorted copy of this box (two-point constructor), then *= m.
    ixBox3d operator*(const ixMtx4d& m) const;
    /// Bounding box of the eight corners carried by m, computed from the min
    /// corner as a point and the three edge vectors (max - min per axis) as
    /// vectors. Exact for an affine m up to rounding; column 3 is ignored.
    ixBox3d& operator*=(const ixMtx4d& m);
    /// 1 when all six values are exactly equal (NaN never is).
    int operator==(const ixBox3d& b) const;

    /// ((min + max) * 0.5) per axis.
    ixCoord3d Center() const;
    /// 1 when min <= p <= max on all three axes (inclusive).
    int Contains(const ixCoord3d& p) const;
    /// 1 when both corners of b pass the point test (inclusive).
    int Contains(const ixBox3d& b) const;
    /// 0 when on some axis b.min > max or min > b.max (strict), else 1:
    /// boxes that touch in a face, an edge or a corner intersect.
    int Intersects(const ixBox3d& b) const;
    /// 1 when each of the six values differs from b's by at most tol
    /// (inclusive).
    int IsEqualWithinTol(const ixBox3d& b, double tol) const;
    /// min -= d, max += d on every axis; when d < 0, the two values of each
    /// axis where min > max afterwards are exchanged.
    void Inflate(double d);

    /// The value of that axis of the min or max corner.
    double get_min(long axis) const;
    double get_max(long axis) const;
    void set_min(long axis, double value);
    void set_max(long axis, double value);
    /// |max - min| on that axis: never negative, also for an inverted axis.
    double get_range(long axis) const;
    ixCoord3d get_min_corner() const;
    ixCoord3d get_max_corner() const;
    /// Replaces the corner, without sorting.
    void set_min_corner(const ixCoord3d& p);
    void set_max_corner(const ixCoord3d& p);
    /// Writes the eight corners to out[0..7]: the face at min z counter-
    /// clockwise seen from +z, starting at the min corner ((x0, y0), (x1, y0),
    /// (x1, y1), (x0, y1)), then the face at max z in the same order.
    void get_points(ixCoord3d* out) const;

private:
    friend struct korvel::detail::Box3dLayout;

    ixCoord3d min_;
    ixCoord3d max_;
};

namespace korvel::detail {
struct Box3dLayout {
    static_assert(offsetof(ixBox3d, min_) == 0 && offsetof(ixBox3d, max_) == sizeof(ixCoord3d),
                  "min corner, then max corner");
};
} // namespace korvel::detail

static_assert(sizeof(ixBox3d) == 6 * sizeof(double), "ixBox3d is six doubles");
static_assert(std::is_trivially_copyable<ixBox3d>::value, "ixBox3d is copied as plain memory");
static_assert(std::is_standard_layout<ixBox3d>::value, "ixBox3d has standard layout");
