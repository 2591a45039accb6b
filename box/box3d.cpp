#include <korvel/box3d.h>
#include <korvel/mtx4d.h>
#include <korvel/vec3d.h>

#include "box/box3d_kernels.h"
#include "box/take_rules.h"
#include "frame/load_time_choice.h"
#include "matrix/matrix_elements.h"

#include <cmath>

using korvel::detail::Elements;
using korvel::detail::Higher;
using korvel::detail::Lower;
using korvel::detail::ScaledAbout;

ixBox3d::ixBox3d(const ixCoord3d& a, const ixCoord3d& b)
    : min_(Lower(a.x, b.x), Lower(a.y, b.y), Lower(a.z, b.z)),
      max_(Higher(a.x, b.x), Higher(a.y, b.y), Higher(a.z, b.z)) {}

void ixBox3d::SetEmpty() {
    min_.set(1e308, 1e308, 1e308);
    max_.set(-1e308, -1e308, -1e308);
}

// ------------------------------------------------------------------- growth

ixBox3d ixBox3d::operator+(const ixBox3d& b) const {
    ixBox3d r(*this);
    return r += b;
}

ixBox3d& ixBox3d::operator+=(const ixBox3d& b) {
    korvel::detail::TakeBox<3>(&min_.x, &max_.x, &b.min_.x, &b.max_.x);
    return *this;
}

ixBox3d ixBox3d::operator+(const ixCoord3d& p) const {
    ixBox3d r(*this);
    return r += p;
}

ixBox3d& ixBox3d::operator+=(const ixCoord3d& p) {
    korvel::detail::TakePoint<3>(&min_.x, &max_.x, &p.x);
    return *this;
}

// ------------------------------------------------------ translation, scaling

ixBox3d ixBox3d::operator+(const ixVec3d& v) const {
    ixCoord3d lo(min_), hi(max_);
    return ixBox3d(lo + v, hi + v);
}

ixBox3d& ixBox3d::operator+=(const ixVec3d& v) {
    min_ += v;
    max_ += v;
    return *this;
}

ixBox3d ixBox3d::operator*(double s) const {
    const ixCoord3d c = Center();
    return ixBox3d(ScaledAbout(c, min_, s), ScaledAbout(c, max_, s));
}

ixBox3d& ixBox3d::operator*=(double s) {
    const ixCoord3d c = Center();
    min_ = ScaledAbout(c, min_, s);
    max_ = ScaledAbout(c, max_, s);
    return *this;
}

#if !KORVEL_CHOSEN_AT_LOAD
ixBox3d ixBox3d::operator*(const ixMtx4d& m) const {
    // The two-point box of min_ and max_, as the two-point constructor sorts.
    double sorted[6];
    korvel::detail::SortCorners(&min_.x, sorted);
    ixBox3d r;
    korvel::detail::TransformBox(Elements(m), sorted, &r.min_.x);
    return r;
}
#endif

// One point product and three vector products: the corner min + a subset of
// the edges maps to o + the same subset of the mapped edges, which for an
// affine m is the image of that corner up to rounding. The kernel keeps the
// operations and the strict comparisons of the scalar products and takes.
#if KORVEL_CHOSEN_AT_LOAD
// The kernel itself, chosen when the library is loaded (see
// frame/load_time_choice.h); the matrix is passed as its sixteen doubles.
KORVEL_RESOLVER korvel::detail::AnyFunction korvel_choose_box3d_transform() {
    using namespace korvel::detail;
    return Address(CpuHasAvx2WhileLoading() ? &TransformedBoxAvx2 : &TransformedBoxPortable);
}
KORVEL_RESOLVER korvel::detail::AnyFunction korvel_choose_box3d_transform_in_place() {
    using namespace korvel::detail;
    return Address(CpuHasAvx2WhileLoading() ? &TransformBoxInPlaceAvx2
                                            : &TransformBoxInPlacePortable);
}
// ixBox3d::operator*(const ixMtx4d&) const, ixBox3d::operator*=(const ixMtx4d&)
KORVEL_EXPORT_CHOSEN_AT_LOAD("_ZNK7ixBox3dmlERK7ixMtx4d", "korvel_choose_box3d_transform");
KORVEL_EXPORT_CHOSEN_AT_LOAD("_ZN7ixBox3dmLERK7ixMtx4d", "korvel_choose_box3d_transform_in_place");
#else
ixBox3d& ixBox3d::operator*=(const ixMtx4d& m) {
    // min_ and max_ are six consecutive doubles (see Box3dLayout).
    korvel::detail::TransformBox(Elements(m), &min_.x, &min_.x);
    return *this;
}
#endif

int ixBox3d::operator==(const ixBox3d& b) const {
    return min_ == b.min_ && max_ == b.max_;
}

// ------------------------------------------------------------------ queries

ixCoord3d ixBox3d::Center() const {
    return ixCoord3d((min_.x + max_.x) * 0.5, (min_.y + max_.y) * 0.5, (min_.z + max_.z) * 0.5);
}

int ixBox3d::Contains(const ixCoord3d& p) const {
    return min_.x <= p.x && p.x <= max_.x && min_.y <= p.y && p.y <= max_.y && min_.z <= p.z &&
           p.z <= max_.z;
}

int ixBox3d::Contains(const ixBox3d& b) const {
    return Contains(b.min_) && Contains(b.max_);
}

int ixBox3d::Intersects(const ixBox3d& b) const {
    for (long axis = 0; axis < 3; ++axis) {
        if (b.min_[axis] > max_[axis]) {
            return 0;
        }
    }
    for (long axis = 0; axis < 3; ++axis) {
        if (min_[axis] > b.max_[axis]) {
            return 0;
        }
    }
    return 1;
}

int ixBox3d::IsEqualWithinTol(const ixBox3d& b, double tol) const {
    return min_.IsEqualWithinTol(b.min_, tol) && max_.IsEqualWithinTol(b.max_, tol);
}

void ixBox3d::Inflate(double d) {
    korvel::detail::InflateCorners<3>(&min_.x, &max_.x, d);
}

// ---------------------------------------------------------------- accessors

// The tuples' index rule applies: any axis other than 0 and 1 selects z.

double ixBox3d::get_min(long axis) const {
    return min_[axis];
}

double ixBox3d::get_max(long axis) const {
    return max_[axis];
}

void ixBox3d::set_min(long axis, double value) {
    min_[axis] = value;
}

void ixBox3d::set_max(long axis, double value) {
    max_[axis] = value;
}

double ixBox3d::get_range(long axis) const {
    return std::fabs(max_[axis] - min_[axis]);
}

ixCoord3d ixBox3d::get_min_corner() const {
    return min_;
}

ixCoord3d ixBox3d::get_max_corner() const {
    return max_;
}

void ixBox3d::set_min_corner(const ixCoord3d& p) {
    min_ = p;
}

void ixBox3d::set_max_corner(const ixCoord3d& p) {
    max_ = p;
}

void ixBox3d::get_points(ixCoord3d* out) const {
    const double x0 = min_.x, y0 = min_.y, z0 = min_.z;
    const double x1 = max_.x, y1 = max_.y, z1 = max_.z;
    out[0] = ixCoord3d(x0, y0, z0);
    out[1] = ixCoord3d(x1, y0, z0);
    out[2] = ixCoord3d(x1, y1, z0);
    out[3] = ixCoord3d(x0, y1, z0);
    out[4] = ixCoord3d(x0, y0, z1);
    out[5] = ixCoord3d(x1, y0, z1);
    out[6] = ixCoord3d(x1, y1, z1);
    out[7] = ixCoord3d(x0, y1, z1);
}
