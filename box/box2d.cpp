/*
 * Implements a 2D axis-aligned box held as two corners, min_ and max_, with every query and change
 * expressed on those two points. The binary operators that return a box copy it and apply the
 * matching compound operator, so the arithmetic lives in one place. Nothing sorts the corners
 * after a constructor or setter, so an inverted box is representable, and SetEmpty relies on that.
 * Growth and inflation pass the address of each corner's x to shared helpers, which therefore need
 * y to follow x in memory.
 */
#include <korvel/box2d.h>
#include <korvel/mtx3d.h>
#include <korvel/vec2d.h>

#include "box/take_rules.h"
#include "vector/integer_rules.h"

#include <cmath>

using korvel::detail::ScaledAbout;
using korvel::detail::TruncateToLong;

// left and top become the minimum corner, right and bottom the maximum. The values are not sorted,
// so a rectangle with left > right gives an inverted box.
ixBox2d::ixBox2d(const tagRECT& rect)
    : min_(static_cast<double>(rect.left), static_cast<double>(rect.top)),
      max_(static_cast<double>(rect.right), static_cast<double>(rect.bottom)) {}

ixBox2d& ixBox2d::operator=(const tagRECT& rect) {
    return *this = ixBox2d(rect);
}

ixBox2d::operator CRect() {
    return CRect(TruncateToLong(min_.x), TruncateToLong(min_.y), TruncateToLong(max_.x),
                 TruncateToLong(max_.y));
}

// Stores an inverted box, with min above max on both axes. Contains is then 0 for every point, as
// no x satisfies 1e308 <= x <= -1e308.
void ixBox2d::SetEmpty() {
    min_.set(1e308, 1e308);
    max_.set(-1e308, -1e308);
}

// ------------------------------------------------------------------- growth

ixBox2d ixBox2d::operator+(const ixBox2d& b) const {
    ixBox2d r(*this);
    return r += b;
}

ixBox2d& ixBox2d::operator+=(const ixBox2d& b) {
    korvel::detail::TakeBox<2>(&min_.x, &max_.x, &b.min_.x, &b.max_.x);
    return *this;
}

ixBox2d ixBox2d::operator+(const ixCoord2d& p) const {
    ixBox2d r(*this);
    return r += p;
}

ixBox2d& ixBox2d::operator+=(const ixCoord2d& p) {
    korvel::detail::TakePoint<2>(&min_.x, &max_.x, &p.x);
    return *this;
}

// ------------------------------------------------------ translation, scaling

ixBox2d ixBox2d::operator+(const ixVec2d& v) const {
    ixBox2d r(*this);
    return r += v;
}

ixBox2d& ixBox2d::operator+=(const ixVec2d& v) {
    min_ += v;
    max_ += v;
    return *this;
}

ixBox2d ixBox2d::operator*(double s) const {
    ixBox2d r(*this);
    return r *= s;
}

ixBox2d& ixBox2d::operator*=(double s) {
    // Taken before either corner changes; computing it again after min_ moved would scale max_
    // about a different point.
    const ixCoord2d c = Center();
    min_ = ScaledAbout(c, min_, s);
    max_ = ScaledAbout(c, max_, s);
    return *this;
}

int ixBox2d::operator==(const ixBox2d& b) const {
    return min_ == b.min_ && max_ == b.max_;
}

// ------------------------------------------------------------------ queries

ixCoord2d ixBox2d::Center() const {
    return ixCoord2d((min_.x + max_.x) * 0.5, (min_.y + max_.y) * 0.5);
}

// The borders belong to the box. A NaN coordinate fails its comparisons and gives 0.
int ixBox2d::Contains(const ixCoord2d& p) const {
    return min_.x <= p.x && p.x <= max_.x && min_.y <= p.y && p.y <= max_.y;
}

int ixBox2d::Contains(const ixBox2d& b) const {
    // Testing two corners is enough for an axis-aligned box with ordered corners, because its
    // other points lie between them on each axis.
    return Contains(b.min_) && Contains(b.max_);
}

int ixBox2d::Intersects(ixBox2d& b) const {
    // The boxes are apart if a strict gap exists on either axis, so touching counts as
    // intersecting: x ranges 0..2 and 2..5 give 2 > 2, which is false.
    if (b.min_.x > max_.x || b.min_.y > max_.y || min_.x > b.max_.x || min_.y > b.max_.y) {
        return 0;
    }
    return 1;
}

// The tuples' index rule applies: any axis other than 0 selects y.
int ixBox2d::Intersects(long axis, ixBox2d& b) const {
    if (b.min_[axis] > max_[axis] || min_[axis] > b.max_[axis]) {
        return 0;
    }
    return 1;
}

int ixBox2d::IsEqualWithinTol(const ixBox2d& b, double tol) const {
    return min_.IsEqualWithinTol(b.min_, tol) && max_.IsEqualWithinTol(b.max_, tol);
}

void ixBox2d::Inflate(double d) {
    korvel::detail::InflateCorners<2>(&min_.x, &max_.x, d);
}

// ---------------------------------------------------------------- accessors

// The tuples' index rule applies: any axis other than 0 selects y.

double ixBox2d::get_min(long axis) const {
    return min_[axis];
}

double ixBox2d::get_max(long axis) const {
    return max_[axis];
}

void ixBox2d::set_min(long axis, double value) {
    min_[axis] = value;
}

void ixBox2d::set_max(long axis, double value) {
    max_[axis] = value;
}

double ixBox2d::get_range(long axis) const {
    // The absolute value keeps the length positive on an inverted axis: min 5 and max 2 give 3.
    return std::fabs(max_[axis] - min_[axis]);
}

ixCoord2d ixBox2d::get_min_corner() const {
    return min_;
}

ixCoord2d ixBox2d::get_max_corner() const {
    return max_;
}

// Replaces this corner alone; the caller keeps it ordered against max_.
void ixBox2d::set_min_corner(const ixCoord2d& p) {
    min_ = p;
}

void ixBox2d::set_max_corner(const ixCoord2d& p) {
    max_ = p;
}

// ------------------------------------------------------ scaling about a point

// The fixed point is copied before the box moves: c may be one of the box's
// own corners, which the first translation sets to the origin.
ixBox2d& ixBox2d::ScaleAbout(double s, const ixCoord2d& c) {
    const ixCoord2d fixed(c);
    // Moves the fixed point to the origin, scales, and moves back. With s = 2 about (1, 1), the
    // box (1, 1)-(3, 2) becomes (0, 0)-(2, 1), then (0, 0)-(4, 2), and ends as (1, 1)-(5, 3).
    ixVec2d back(fixed);
    *this += -back;
    const ixMtx3d scale(s);
    min_ *= scale;
    max_ *= scale;
    return *this += back;
}

ixBox2d& ixBox2d::ScaleAboutMin(double s) {
    return ScaleAbout(s, 0);
}

ixBox2d& ixBox2d::ScaleAboutMax(double s) {
    return ScaleAbout(s, 1);
}

// Any corner value other than 0 selects max_.
ixBox2d& ixBox2d::ScaleAbout(double s, int corner) {
    return ScaleAbout(s, corner == 0 ? min_ : max_);
}
