/*
 * Keeps an axis-aligned 3D box as six limits, with union, containment and overlap worked out axis
 * by axis. Both union operators share one helper, and both Set forms end in the same assignments.
 * Limits are not sorted, so callers supply min <= max; SetEmpty inverts them, ready for
 * accumulating with +=.
 */
#include <korvel/legacy/boxes.h>

#include <cmath>

BOX3D::BOX3D() : minX(0.0), minY(0.0), minZ(0.0), maxX(0.0), maxY(0.0), maxZ(0.0) {}

BOX3D::BOX3D(double minX_, double minY_, double minZ_, double maxX_, double maxY_, double maxZ_)
    : minX(minX_), minY(minY_), minZ(minZ_), maxX(maxX_), maxY(maxY_), maxZ(maxZ_) {}

BOX3D::BOX3D(const XYZ& min, const XYZ& max)
    : minX(min.x), minY(min.y), minZ(min.z), maxX(max.x), maxY(max.y), maxZ(max.z) {}

const BOX3D& BOX3D::operator=(const BOX3D& b) {
    minX = b.minX;
    minY = b.minY;
    minZ = b.minZ;
    maxX = b.maxX;
    maxY = b.maxY;
    maxZ = b.maxZ;
    return *this;
}

void BOX3D::Set(const XYZ& min, const XYZ& max) {
    Set(min.x, min.y, min.z, max.x, max.y, max.z);
}

void BOX3D::Set(double minX_, double minY_, double minZ_, double maxX_, double maxY_,
                double maxZ_) {
    minX = minX_;
    minY = minY_;
    minZ = minZ_;
    maxX = maxX_;
    maxY = maxY_;
    maxZ = maxZ_;
}

void BOX3D::SetEmpty() {
    Set(1e308, 1e308, 1e308, -1e308, -1e308, -1e308);
}

namespace {

/// The union of a and b, kept in out: starting from out = b, each max of a
/// that is strictly larger and each min of a that is strictly smaller
/// replaces out's.
void Unite(const BOX3D& a, BOX3D& out) {
    // The six tests are independent, not else-if, because one box can reach past the other at both
    // ends: x range 0..9 against 2..5 moves both limits. A NaN in a fails its test and leaves
    // out's limit as it was.
    if (a.maxX > out.maxX) {
        out.maxX = a.maxX;
    }
    if (a.maxY > out.maxY) {
        out.maxY = a.maxY;
    }
    if (a.maxZ > out.maxZ) {
        out.maxZ = a.maxZ;
    }
    if (a.minX < out.minX) {
        out.minX = a.minX;
    }
    if (a.minY < out.minY) {
        out.minY = a.minY;
    }
    if (a.minZ < out.minZ) {
        out.minZ = a.minZ;
    }
}

} // namespace

const BOX3D& BOX3D::operator+=(const BOX3D& b) {
    Unite(b, *this);
    return *this;
}

XYZ BOX3D::GetMinPoint() {
    return XYZ(minX, minY, minZ);
}

XYZ BOX3D::GetMaxPoint() {
    return XYZ(maxX, maxY, maxZ);
}

double BOX3D::GetLength() {
    return std::fabs(maxX - minX);
}

double BOX3D::GetWidth() {
    return std::fabs(maxY - minY);
}

double BOX3D::GetHeight() {
    return std::fabs(maxZ - minZ);
}

int BOX3D::IsIn(const BOX3D& b) {
    return minX >= b.minX && minY >= b.minY && minZ >= b.minZ && b.maxX >= maxX && b.maxY >= maxY &&
                   b.maxZ >= maxZ
               ? 1
               : 0;
}

int BOX3D::IsIntersect(const BOX3D& b) {
    if (minX > b.maxX || minY > b.maxY || minZ > b.maxZ || b.minX > maxX || b.minY > maxY ||
        b.minZ > maxZ) {
        return 0;
    }
    return 1;
}

// The tolerance is absolute, so at coordinates around 1e5, where neighbouring doubles lie more
// than 1e-12 apart, only exact equality passes.
int BOX3D::IsSame(const BOX3D& b) {
    return std::fabs(minX - b.minX) < 1e-12 && std::fabs(minY - b.minY) < 1e-12 &&
                   std::fabs(minZ - b.minZ) < 1e-12 && std::fabs(maxX - b.maxX) < 1e-12 &&
                   std::fabs(maxY - b.maxY) < 1e-12 && std::fabs(maxZ - b.maxZ) < 1e-12
               ? 1
               : 0;
}

BOX3D operator+(const BOX3D& a, const BOX3D& b) {
    BOX3D sum(b);
    Unite(a, sum);
    return sum;
}

// For boxes with min <= max, pairwise overlap also means a common point: x ranges 0..2, 1..3 and
// 2..4 share 2.
int IsMutualIntersect(const BOX3D& a, const BOX3D& b, const BOX3D& c) {
    // IsIntersect is not a const member, so the boxes it is called on are copied first; c is only
    // passed as an argument.
    BOX3D first(a);
    BOX3D second(b);
    return first.IsIntersect(b) && first.IsIntersect(c) && second.IsIntersect(c) ? 1 : 0;
}
