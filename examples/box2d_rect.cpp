// ixBox2d with the platform's integer rectangles: a window rectangle becomes
// a box (left and right on x, top and bottom on y, nothing reordered), grows
// by points, inflates, and goes back to a rectangle with every edge truncated
// toward zero. The empty box, and any value outside the 32-bit range, gives
// INT32_MIN edges.
#include "example_format.h"

#include <korvel/box2d.h>
#include <korvel/win_types.h>

#include <cstdio>
#include <string>

namespace {

using example::Pair;
using example::YesNo;

std::string Rect(const CRect& r) {
    return "{left " + std::to_string(r.left) + ", top " + std::to_string(r.top) + ", right " +
           std::to_string(r.right) + ", bottom " + std::to_string(r.bottom) + "}";
}

void Print(const char* label, const ixBox2d& box) {
    std::printf("  %-30s min %s, max %s\n", label, Pair(box.get_min_corner()).c_str(),
                Pair(box.get_max_corner()).c_str());
}

void FromRectangle() {
    std::printf("A window rectangle as a box\n");
    const CRect window(10, 20, 110, 70);
    ixBox2d box(window);
    std::printf("  rectangle %s\n", Rect(window).c_str());
    Print("box", box);
    std::printf("  contains (50, 40): %s; contains (5, 40): %s\n",
                YesNo(box.Contains(ixCoord2d(50, 40))), YesNo(box.Contains(ixCoord2d(5, 40))));
}

void GrowAndConvert() {
    std::printf("\nGrowing a box by points, then back to a rectangle\n");
    ixBox2d box;
    box.SetEmpty();
    const ixCoord2d points[] = {ixCoord2d(-1.7, 2.2), ixCoord2d(3.9, -0.4), ixCoord2d(1, 5.5)};
    for (const ixCoord2d& p : points) {
        box += p;
    }
    Print("box of three points", box);
    std::printf("  as a rectangle (truncated toward zero) %s\n", Rect(CRect(box)).c_str());
    box.Inflate(0.5);
    Print("inflated by 0.5", box);
    std::printf("  as a rectangle %s\n", Rect(CRect(box)).c_str());
}

void EmptyBox() {
    std::printf("\nThe empty box\n");
    ixBox2d empty;
    empty.SetEmpty();
    Print("SetEmpty", empty);
    std::printf("  contains the origin: %s\n", YesNo(empty.Contains(ixCoord2d(0, 0))));
    std::printf("  as a rectangle %s\n", Rect(CRect(empty)).c_str());
    ixBox2d origin;
    Print("default-constructed (not empty)", origin);
}

} // namespace

int main() {
    FromRectangle();
    GrowAndConvert();
    EmptyBox();
    return 0;
}
