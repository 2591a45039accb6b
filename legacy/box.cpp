/*
 * Keeps an axis-aligned 2D rectangle as two corners and provides union, containment, overlap and
 * matrix mapping on it. Corners are stored as given and not reordered, so the tests expect min <=
 * max. To gather bounds, call SetEmpty first and then += each box; the zeros of the default
 * constructor would pull the origin into the union.
 */
#include <korvel/legacy/boxes.h>

#include <cmath>

BOX::BOX() : minX(0.0), minY(0.0), maxX(0.0), maxY(0.0) {}

BOX::BOX(double minX_, double minY_, double maxX_, double maxY_)
    : minX(minX_), minY(minY_), maxX(maxX_), maxY(maxY_) {}

const BOX& BOX::operator=(const BOX& b) {
    minX = b.minX;
    minY = b.minY;
    maxX = b.maxX;
    maxY = b.maxY;
    return *this;
}

void BOX::Set(double minX_, double minY_, double maxX_, double maxY_) {
    minX = minX_;
    minY = minY_;
    maxX = maxX_;
    maxY = maxY_;
}

// The inverted limits let the first += take over b's edges whole, since ordinary coordinates lie
// between them. Until then maxX - minX overflows to -infinity and GetLength returns infinity.
void BOX::SetEmpty() {
    minX = 1e308;
    minY = 1e308;
    maxX = -1e308;
    maxY = -1e308;
}

const BOX& BOX::operator+=(const BOX& b) {
    if (b.maxX > maxX) {
        maxX = b.maxX;
    }
    if (b.maxY > maxY) {
        maxY = b.maxY;
    }
    if (b.minX < minX) {
        minX = b.minX;
    }
    if (b.minY < minY) {
        minY = b.minY;
    }
    return *this;
}

double BOX::GetLength() {
    return std::fabs(maxX - minX);
}

double BOX::GetWidth() {
    return std::fabs(maxY - minY);
}

int BOX::IsPtIn(const XY& p) {
    return minX <= p.x && p.x <= maxX && minY <= p.y && p.y <= maxY ? 1 : 0;
}

int BOX::IsIn(const BOX& b) {
    return minX >= b.minX && minY >= b.minY && b.maxX >= maxX && b.maxY >= maxY ? 1 : 0;
}

// Strict tests make touching edges count as overlap: x ranges 0..1 and 1..2 intersect.
int BOX::IsIntersect(const BOX& b) const {
    if (minX > b.maxX || minY > b.maxY || b.minX > maxX || b.minY > maxY) {
        return 0;
    }
    return 1;
}

int BOX::IsSame(const BOX& b) {
    return std::fabs(minX - b.minX) < 1e-12 && std::fabs(minY - b.minY) < 1e-12 &&
                   std::fabs(maxX - b.maxX) < 1e-12 && std::fabs(maxY - b.maxY) < 1e-12
               ? 1
               : 0;
}

BOX operator+(const BOX& a, const BOX& b) {
    BOX sum(b);
    if (a.maxX > sum.maxX) {
        sum.maxX = a.maxX;
    }
    if (a.maxY > sum.maxY) {
        sum.maxY = a.maxY;
    }
    if (a.minX < sum.minX) {
        sum.minX = a.minX;
    }
    if (a.minY < sum.minY) {
        sum.minY = a.minY;
    }
    return sum;
}

// With an identity upper block and m[2] starting 5, 7, the box (0, 0, 2, 3) becomes (5, 7, 7, 10).
BOX operator*(const BOX& b, const double m[3][3]) {
    // Each corner as the row vector (x, y, 1): the third column is never read.
    return BOX(b.minX * m[0][0] + b.minY * m[1][0] + m[2][0],
               b.minX * m[0][1] + b.minY * m[1][1] + m[2][1],
               b.maxX * m[0][0] + b.maxY * m[1][0] + m[2][0],
               b.maxX * m[0][1] + b.maxY * m[1][1] + m[2][1]);
}

BOX operator*(const double m[3][3], const BOX& b) {
    return b * m;
}
