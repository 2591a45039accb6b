// Stand-ins for the Win32 integer types and records the host's interfaces
// use (on Windows, the platform's own), and for the class library's thin
// wrappers around those records.
//
// The records are plain: two or four 32-bit signed integers with no padding,
// trivially copyable, laid out as on the host platform. The wrappers add no
// data, so a CRect can be passed wherever a RECT is expected.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#if defined(_WIN32)
// Windows: the records, LONG, BOOL and INT_PTR are the platform's own, from
// <windef.h>, so that host code including <windows.h> before or after this
// header sees one definition of each. NOMINMAX keeps <windef.h> from
// defining the min and max macros for a host that never asked for them; a
// host that wants them includes <windows.h> first.
#if !defined(NOMINMAX)
#define NOMINMAX
#define KORVEL_DEFINED_NOMINMAX
#endif
#include <windef.h>
#if defined(KORVEL_DEFINED_NOMINMAX)
#undef NOMINMAX
#undef KORVEL_DEFINED_NOMINMAX
#endif
#else
/// The host's 32-bit signed integer (the native long is 64-bit here).
typedef std::int32_t LONG;
/// The host's boolean: an int, nonzero for true.
typedef int BOOL;
/// A signed integer as wide as a pointer; the class library's size type.
typedef std::intptr_t INT_PTR;

struct tagPOINT {
    LONG x;
    LONG y;
};
typedef tagPOINT POINT;
typedef tagPOINT* PPOINT;
typedef tagPOINT* LPPOINT;

struct tagSIZE {
    LONG cx;
    LONG cy;
};
typedef tagSIZE SIZE;
typedef tagSIZE* PSIZE;
typedef tagSIZE* LPSIZE;

struct tagRECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef tagRECT RECT;
typedef tagRECT* PRECT;
typedef tagRECT* LPRECT;
typedef const tagRECT* LPCRECT;
#endif

namespace korvel::detail {

/// a - b modulo 2^32, as the host's 32-bit arithmetic computes it; never
/// overflows (a signed overflow would be undefined).
constexpr int WrappingDifference(LONG a, LONG b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

} // namespace korvel::detail

/// A POINT that starts at (0, 0) unless given coordinates.
class CPoint : public tagPOINT {
public:
    constexpr CPoint() : tagPOINT{0, 0} {}
    constexpr CPoint(int initX, int initY) : tagPOINT{initX, initY} {}
    constexpr CPoint(POINT initPt) : tagPOINT(initPt) {}

    /// 1 when both coordinates are equal, else 0.
    constexpr BOOL operator==(POINT pt) const { return x == pt.x && y == pt.y; }
    /// 1 when a coordinate differs, else 0.
    constexpr BOOL operator!=(POINT pt) const { return !(*this == pt); }
};

/// A SIZE that starts at (0, 0) unless given extents.
class CSize : public tagSIZE {
public:
    constexpr CSize() : tagSIZE{0, 0} {}
    constexpr CSize(int initCX, int initCY) : tagSIZE{initCX, initCY} {}
    constexpr CSize(SIZE initSize) : tagSIZE(initSize) {}

    /// 1 when both extents are equal, else 0.
    constexpr BOOL operator==(SIZE size) const { return cx == size.cx && cy == size.cy; }
    /// 1 when an extent differs, else 0.
    constexpr BOOL operator!=(SIZE size) const { return !(*this == size); }
};

/// A RECT that starts all zero unless given edges. Edges are stored as
/// given: nothing normalises left <= right or top <= bottom.
class CRect : public tagRECT {
public:
    constexpr CRect() : tagRECT{0, 0, 0, 0} {}
    constexpr CRect(int l, int t, int r, int b) : tagRECT{l, t, r, b} {}
    constexpr CRect(const RECT& srcRect) : tagRECT(srcRect) {}

    /// right - left, wrapping modulo 2^32; negative when right < left.
    constexpr int Width() const { return korvel::detail::WrappingDifference(right, left); }
    /// bottom - top, wrapping modulo 2^32; negative when bottom < top.
    constexpr int Height() const { return korvel::detail::WrappingDifference(bottom, top); }
    /// (Width(), Height()).
    constexpr CSize Size() const { return CSize(Width(), Height()); }

    /// 1 when the rectangle has no area: right <= left or bottom <= top,
    /// compared edge to edge, so extreme edges never wrap.
    constexpr BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
    /// 1 when all four edges are 0.
    constexpr BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }

    void SetRect(int l, int t, int r, int b) { *this = CRect(l, t, r, b); }
    void SetRectEmpty() { *this = CRect(); }

    /// 1 when all four edges are equal, else 0.
    constexpr BOOL operator==(const RECT& rect) const {
        return left == rect.left && top == rect.top && right == rect.right && bottom == rect.bottom;
    }
    /// 1 when an edge differs, else 0.
    constexpr BOOL operator!=(const RECT& rect) const { return !(*this == rect); }
};

static_assert(sizeof(LONG) == 4 && std::is_signed<LONG>::value, "LONG is 32-bit signed");
static_assert(sizeof(INT_PTR) == sizeof(void*), "INT_PTR is pointer-sized");

static_assert(sizeof(POINT) == 8 && offsetof(POINT, x) == 0 && offsetof(POINT, y) == 4,
              "POINT layout");
static_assert(sizeof(SIZE) == 8 && offsetof(SIZE, cx) == 0 && offsetof(SIZE, cy) == 4,
              "SIZE layout");
static_assert(sizeof(RECT) == 16 && offsetof(RECT, left) == 0 && offsetof(RECT, top) == 4 &&
                  offsetof(RECT, right) == 8 && offsetof(RECT, bottom) == 12,
              "RECT layout");
static_assert(sizeof(CPoint) == sizeof(POINT) && sizeof(CSize) == sizeof(SIZE) &&
                  sizeof(CRect) == sizeof(RECT),
              "the wrappers add no data");
static_assert(std::is_trivially_copyable<POINT>::value && std::is_trivially_copyable<SIZE>::value &&
                  std::is_trivially_copyable<RECT>::value,
              "the records are trivially copyable");
static_assert(std::is_trivially_copyable<CPoint>::value &&
                  std::is_trivially_copyable<CSize>::value &&
                  std::is_trivially_copyable<CRect>::value,
              "the wrappers are trivially copyable");
static_assert(std::is_standard_layout<CPoint>::value && std::is_standard_layout<CSize>::value &&
                  std::is_standard_layout<CRect>::value,
              "the wrappers keep the records' layout");
