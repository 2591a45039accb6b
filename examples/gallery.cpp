// Draws the planar constructions as SVG pictures, each computed by the
// library itself: line and circle intersections with their points numbered
// in result order, the circle through three points, the circles of a radius
// through two points, the circles of a radius tangent to two lines with
// their centres numbered, and the circle tangent to two lines at a point.
//
//     korvel-gallery <folder>
//
// writes one .svg file per construction into the folder, which must exist.
// The files are byte-stable: every coordinate is printed with two decimals
// and no sign on a zero, so the same library gives the same bytes anywhere.
#include "example_format.h"

#include <korvel/circle2d.h>
#include <korvel/intersect2d.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

using example::Fixed;

// Numbered always uses kResult, and the axes and helper segments use kFaint; kFirst and kSecond
// keep a picture's two inputs, or its two results, apart.
const char* const kInk = "#1f2937";
const char* const kFirst = "#2563eb";
const char* const kSecond = "#dc2626";
const char* const kResult = "#059669";
const char* const kFaint = "#d1d5db";

/// An SVG picture of the world window [xmin, xmax] x [ymin, ymax], y up,
/// drawn at `scale` pixels per unit.
class Picture {
public:
    // ymin is needed just for the height and the vertical axis, so it is not stored. A window from
    // (-5, -3) to (5, 3.5) at scale 50 gives 500 by 6.5 * 50 + 80 = 405 pixels. The title enters
    // the SVG text as it stands and so must hold no markup characters such as < or &.
    Picture(const char* title, double xmin, double ymin, double xmax, double ymax, double scale)
        : xmin_(xmin), ymax_(ymax), scale_(scale), width_((xmax - xmin) * scale),
          height_((ymax - ymin) * scale + kTitleHeight) {
        // SVG paints in document order, so the background has to be the first element; whatever a
        // caller adds later covers what is already there.
        body_ += "<rect width=\"" + Fixed(width_, 2) + "\" height=\"" + Fixed(height_, 2) +
                 "\" fill=\"white\"/>\n";
        body_ += "<text x=\"8\" y=\"20\" font-family=\"sans-serif\" font-size=\"14\" fill=\"" +
                 std::string(kInk) + "\">" + title + "</text>\n";
        Segment(ixCoord2d(xmin, 0), ixCoord2d(xmax, 0), kFaint, 1);
        Segment(ixCoord2d(0, ymin), ixCoord2d(0, ymax), kFaint, 1);
    }

    /// The line through p along d, long enough to cross the whole window.
    void Line(const ixCoord2d& p, const ixVec2d& d, const char* colour) {
        const double length = std::sqrt(d.x * d.x + d.y * d.y);
        // Dividing by the length makes the reach independent of how long d is, but d must not be
        // zero. In a 500 by 405 picture at scale 50 the segment extends 2 * 905 / 50 = 36.2 units
        // to each side of p; the part outside the picture is cut off by the viewer.
        const double reach = 2 * (width_ + height_) / scale_ / length;
        Segment(ixCoord2d(p.x - reach * d.x, p.y - reach * d.y),
                ixCoord2d(p.x + reach * d.x, p.y + reach * d.y), colour, 1.5);
    }

    void Segment(const ixCoord2d& a, const ixCoord2d& b, const char* colour, double width) {
        body_ += "<line x1=\"" + X(a.x) + "\" y1=\"" + Y(a.y) + "\" x2=\"" + X(b.x) + "\" y2=\"" +
                 Y(b.y) + "\" stroke=\"" + colour + "\" stroke-width=\"" + Fixed(width, 2) +
                 "\"/>\n";
    }

    /// An arrow from a to b, showing a direction.
    void Arrow(const ixCoord2d& a, const ixCoord2d& b, const char* colour) {
        Segment(a, b, colour, 2);
        // a and b must differ, or the division below has no direction to work with.
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length = std::sqrt(dx * dx + dy * dy);
        const double ux = dx / length, uy = dy / length, head = 0.25;
        // Each stroke of the head runs from b backwards by 0.25 units and sideways by half of
        // that. For an arrow along +x the two strokes end at (-0.25, 0.125) and (-0.25, -0.125)
        // from b. The size is in world units, so the head grows with the scale but not with the
        // arrow.
        Segment(b, ixCoord2d(b.x - head * (ux + 0.5 * uy), b.y - head * (uy - 0.5 * ux)), colour,
                2);
        Segment(b, ixCoord2d(b.x - head * (ux - 0.5 * uy), b.y - head * (uy + 0.5 * ux)), colour,
                2);
    }

    void Circle(const ixCoord2d& c, double r, const char* colour, bool dashed = false) {
        // One scale serves both axes, so a circle stays a circle and its radius needs just the
        // factor, without the offsets that X and Y add.
        body_ += "<circle cx=\"" + X(c.x) + "\" cy=\"" + Y(c.y) + "\" r=\"" + Fixed(r * scale_, 2) +
                 "\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"1.5\"" +
                 (dashed ? " stroke-dasharray=\"6 4\"" : "") + "/>\n";
    }

    void Dot(const ixCoord2d& p, const char* colour) {
        // The dot's radius is in pixels and does not follow the scale.
        body_ += "<circle cx=\"" + X(p.x) + "\" cy=\"" + Y(p.y) + "\" r=\"4.00\" fill=\"" + colour +
                 "\"/>\n";
    }

    /// Text beside p, offset by (dx, dy) pixels (y down, as on the page).
    void Label(const ixCoord2d& p, const std::string& text, double dx, double dy,
               const char* colour = kInk) {
        // The offset is added after the conversion to pixels, so a label keeps its distance from
        // the point at any scale; a negative dy moves it up. The text is written unescaped, as in
        // the title.
        body_ += "<text x=\"" + Fixed(Px(p.x) + dx, 2) + "\" y=\"" + Fixed(Py(p.y) + dy, 2) +
                 "\" font-family=\"sans-serif\" font-size=\"13\" fill=\"" + colour + "\">" + text +
                 "</text>\n";
    }

    /// A result point, numbered by its index in the result array.
    void Numbered(const ixCoord2d& p, long index) {
        Dot(p, kResult);
        Label(p, "[" + std::to_string(index) + "]", 7, -7, kResult);
    }

    /// A caption line under the title.
    void Caption(const std::string& text) {
        // The counter is raised before use: the first caption sits at 22 + 16 = 38, below the
        // title's baseline at 20, and the second at 54. A third would still fit in the 80 pixels
        // above the window.
        body_ += "<text x=\"8\" y=\"" + Fixed(22.0 + 16 * ++captions_, 2) +
                 "\" font-family=\"sans-serif\" font-size=\"12\" fill=\"" + kInk + "\">" + text +
                 "</text>\n";
    }

    /// Writes the picture to folder/name; false when the file cannot be written.
    bool Save(const std::string& folder, const char* name) const {
        const std::string path = folder + "/" + name;
        // Binary mode keeps line ends as they are on Windows, which the byte-stable output depends
        // on. The folder is not created here, so a missing one ends in the error branch.
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr) {
            std::fprintf(stderr, "korvel-gallery: cannot write %s\n", path.c_str());
            return false;
        }
        // The svg element is wrapped round the body just for writing, so saving leaves the picture
        // unchanged.
        const std::string text = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                                 Fixed(width_, 2) + "\" height=\"" + Fixed(height_, 2) +
                                 "\" viewBox=\"0 0 " + Fixed(width_, 2) + " " + Fixed(height_, 2) +
                                 "\">\n" + body_ + "</svg>\n";
        const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
        // fclose comes first in the condition so that the file is closed even after a short write.
        // Its result counts too, because buffered data may fail to reach the disk only at this
        // point.
        return std::fclose(file) == 0 && written;
    }

private:
    static constexpr double kTitleHeight = 80;

    double Px(double x) const { return (x - xmin_) * scale_; }
    // World y grows upwards and page y downwards, so y is measured from the top edge and moved
    // below the title band. With xmin -5, ymax 3.5 and scale 50, the world origin lands on pixel
    // (250, 255).
    double Py(double y) const { return (ymax_ - y) * scale_ + kTitleHeight; }
    std::string X(double x) const { return Fixed(Px(x), 2); }
    std::string Y(double y) const { return Fixed(Py(y), 2); }

    double xmin_, ymax_, scale_, width_, height_;
    int captions_ = 0;
    std::string body_;
};

using Points = CArray<ixCoord2d, ixCoord2d&>;

bool LineCircle(const std::string& folder) {
    Picture picture("LnCircIntersect: a line and a circle", -5, -3, 5, 3.5, 50);
    picture.Caption("[0] ahead of the foot of c along d, [1] behind it");
    ixCoord2d p(-3, -1.5), centre(0.5, 0);
    ixVec2d d(2, 1);
    const double r = 2;
    Points pts;
    // The line is y = x / 2, and the foot of the centre on it is (0.4, 0.2). Half the chord is
    // sqrt(4 - 0.05) = 1.987, which puts the points near (2.18, 1.09) and (-1.38, -0.69).
    LnCircIntersect(p, d, centre, r, pts);
    picture.Circle(centre, r, kSecond);
    picture.Line(p, d, kFirst);
    picture.Arrow(p, ixCoord2d(p.x + 0.5 * d.x, p.y + 0.5 * d.y), kFirst);
    picture.Dot(p, kFirst);
    picture.Label(p, "p, d", -10, 18, kFirst);
    picture.Dot(centre, kSecond);
    picture.Label(centre, "c", 6, 14, kSecond);
    for (INT_PTR i = 0; i < pts.GetSize(); ++i) {
        picture.Numbered(pts[i], static_cast<long>(i));
    }
    return picture.Save(folder, "line_circle.svg");
}

bool CircleCircle(const std::string& folder) {
    Picture picture("CircCircIntersect: two circles", -4, -3, 5, 3.5, 50);
    picture.Caption("[0] to the right of the way from c1 to c2, [1] to its left");
    const ixCoord2d c1(-0.5, -0.5), c2(1.5, 0.5);
    const double r1 = 2, r2 = 1.6;
    Points pts;
    // The centres are sqrt 5 = 2.236 apart, between r1 - r2 = 0.4 and r1 + r2 = 3.6, so the
    // circles cross twice: near (1.41, -1.10) and (0.17, 1.39).
    CircCircIntersect(c1, r1, c2, r2, pts);
    picture.Circle(c1, r1, kFirst);
    picture.Circle(c2, r2, kSecond);
    picture.Arrow(c1, c2, kInk);
    picture.Dot(c1, kFirst);
    picture.Label(c1, "c1", -22, 16, kFirst);
    picture.Dot(c2, kSecond);
    picture.Label(c2, "c2", 8, 16, kSecond);
    for (INT_PTR i = 0; i < pts.GetSize(); ++i) {
        picture.Numbered(pts[i], static_cast<long>(i));
    }
    return picture.Save(folder, "circle_circle.svg");
}

bool LineLine(const std::string& folder) {
    Picture picture("LnLnIntersect: two lines", -5, -3, 5, 3.5, 50);
    picture.Caption("the crossing p1 + t1 d1 = p2 + t2 d2");
    ixCoord2d p1(-3, -2), p2(2.5, -2.5);
    ixVec2d d1(2, 1), d2(-1, 2);
    ixCoord2d crossing;
    double t1 = 0, t2 = 0;
    picture.Line(p1, d1, kFirst);
    picture.Line(p2, d2, kSecond);
    picture.Arrow(p1, ixCoord2d(p1.x + d1.x, p1.y + d1.y), kFirst);
    picture.Arrow(p2, ixCoord2d(p2.x + d2.x, p2.y + d2.y), kSecond);
    picture.Dot(p1, kFirst);
    picture.Label(p1, "p1, d1", -12, 18, kFirst);
    picture.Dot(p2, kSecond);
    picture.Label(p2, "p2, d2", 8, 4, kSecond);
    // Here t1 = 2.1 and t2 = 1.3, and both lines reach (1.2, 0.1). If the call returns 0, the
    // picture is still saved, without a crossing.
    if (LnLnIntersect(p1, d1, p2, d2, &crossing, &t1, &t2) != 0) {
        picture.Dot(crossing, kResult);
        picture.Label(crossing, "t1 = " + Fixed(t1, 2) + ", t2 = " + Fixed(t2, 2), 8, -8, kResult);
    }
    return picture.Save(folder, "line_line.svg");
}

bool ThreePoints(const std::string& folder) {
    Picture picture("Circle3Pts: the circle through three points", -4, -3, 5, 3.5, 50);
    picture.Caption("centre and radius of the circle through a, b and c");
    const ixCoord2d a(-2, -1), b(2.5, -1.5), c(0.5, 2);
    ixCoord2d centre;
    double radius = 0;
    // The centre comes out near (0.34, -0.41) with radius 2.42. The three points are drawn after
    // this block, so their dots lie on top of the circle and the helper segments.
    if (Circle3Pts(a, b, c, &centre, &radius) != 0) {
        picture.Circle(centre, radius, kResult);
        picture.Segment(a, centre, kFaint, 1);
        picture.Segment(b, centre, kFaint, 1);
        picture.Segment(c, centre, kFaint, 1);
        picture.Dot(centre, kResult);
        picture.Label(centre, "centre, r = " + Fixed(radius, 2), 8, 16, kResult);
    }
    const ixCoord2d* points[] = {&a, &b, &c};
    const char* names[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
        picture.Dot(*points[i], kFirst);
        picture.Label(*points[i], names[i], 8, -8, kFirst);
    }
    return picture.Save(folder, "circle_3pts.svg");
}

bool RadiusTwoPoints(const std::string& folder) {
    Picture picture("CircleRad2Pts: the circles of radius 2 through a and b", -5, -3, 5, 3.5, 50);
    picture.Caption("[0] to the right of the way from a to b, [1] to its left");
    const ixCoord2d a(-1.5, -0.5), b(1, 1);
    const double r = 2;
    Points centres;
    // a and b are 2.915 apart, less than the diameter 4, so two circles exist. Their centres lie
    // 1.369 to either side of the midpoint (-0.25, 0.25), near (0.45, -0.92) and (-0.95, 1.42).
    CircleRad2Pts(a, b, r, centres);
    for (INT_PTR i = 0; i < centres.GetSize(); ++i) {
        // The first circle is solid and the other dashed, so that they can be told apart where
        // they overlap.
        picture.Circle(centres[i], r, i == 0 ? kFirst : kSecond, i != 0);
        picture.Numbered(centres[i], static_cast<long>(i));
    }
    picture.Arrow(a, b, kInk);
    picture.Dot(a, kInk);
    picture.Label(a, "a", -16, 4);
    picture.Dot(b, kInk);
    picture.Label(b, "b", 8, -6);
    return picture.Save(folder, "circle_rad_2pts.svg");
}

bool TangentRadius(const std::string& folder) {
    Picture picture("CirTangentToTwoLinesRadius: radius 1, tangent to two lines", -4, -3, 6, 4, 50);
    picture.Caption("from the crossing X: [0] along the bisector of d1 and d2, [1] against it,");
    picture.Caption("then [2] and [3] on the bisector turned clockwise, along it and against it");
    ixCoord2d p1(-3, -1), p2(0, -2.5);
    ixVec2d d1(3, 1), d2(1, 2);
    const double r = 1;
    Points centres;
    // The lines cross at (1.5, 0.5) under 45 degrees, so centres 0 and 1 lie 1/sin(22.5 degrees) =
    // 2.613 from there, and centres 2 and 3 lie 1/cos(22.5 degrees) = 1.082 from it.
    CirTangentToTwoLinesRadius(p1, d1, p2, d2, r, centres);
    picture.Line(p1, d1, kFirst);
    picture.Line(p2, d2, kSecond);
    picture.Arrow(p1, ixCoord2d(p1.x + 0.4 * d1.x, p1.y + 0.4 * d1.y), kFirst);
    picture.Arrow(p2, ixCoord2d(p2.x + 0.5 * d2.x, p2.y + 0.5 * d2.y), kSecond);
    picture.Label(p1, "d1", -6, 18, kFirst);
    picture.Label(p2, "d2", 8, 6, kSecond);
    ixCoord2d crossing;
    // The crossing is computed for the mark X alone; the circles do not depend on it. The two line
    // parameters are not needed, hence the null pointers.
    if (LnLnIntersect(p1, d1, p2, d2, &crossing, nullptr, nullptr) != 0) {
        picture.Dot(crossing, kInk);
        picture.Label(crossing, "X", 8, 16);
    }
    for (INT_PTR i = 0; i < centres.GetSize(); ++i) {
        picture.Circle(centres[i], r, kResult, true);
        picture.Numbered(centres[i], static_cast<long>(i));
    }
    return picture.Save(folder, "tangent_two_lines_radius.svg");
}

bool TangentThroughPoint(const std::string& folder) {
    Picture picture("CirTangentToTwoLinesThruPt: tangent to two lines at q", -5, -3, 5, 3.5, 50);
    picture.Caption("touching the first line at q, centred towards Y, where the normal at q");
    picture.Caption("meets the other line");
    ixCoord2d p1(-3, -2), p2(-3, 2);
    ixVec2d d1(1, 0), d2(2, -1);
    ixCoord2d q(1.5, -2), centre;
    double radius = 0;
    picture.Line(p1, d1, kFirst);
    picture.Line(p2, d2, kSecond);
    picture.Dot(q, kFirst);
    picture.Label(q, "q", 6, 18, kFirst);
    // d1 turned by 90 degrees. Its sign and length do not matter, because it is used as the
    // direction of a whole line; that line meets the other one at Y = (1.5, -0.25).
    ixVec2d normal(-d1.y, d1.x);
    ixCoord2d meets;
    if (LnLnIntersect(q, normal, p2, d2, &meets, nullptr, nullptr) != 0) {
        picture.Segment(q, meets, kFaint, 1);
        picture.Dot(meets, kInk);
        picture.Label(meets, "Y", 8, -8);
    }
    // The centre is (1.5, -2 + r), and its distance to the line x + 2y = 1 must equal r: 3.5 - 2r
    // = r * sqrt 5, so r is about 0.83.
    if (CirTangentToTwoLinesThruPt(p1, d1, p2, d2, q, &centre, &radius) != 0) {
        picture.Circle(centre, radius, kResult);
        picture.Dot(centre, kResult);
        picture.Label(centre, "centre, r = " + Fixed(radius, 2), -110, 4, kResult);
    }
    return picture.Save(folder, "tangent_two_lines_thru_pt.svg");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: korvel-gallery <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    // Every picture is drawn, even after one fails to be written.
    bool (*const pictures[])(const std::string&) = {
        LineLine,        LineCircle,    CircleCircle,       ThreePoints,
        RadiusTwoPoints, TangentRadius, TangentThroughPoint};
    // The exit code is 0 when all pictures were written, 1 when at least one was not, and 2 for
    // wrong usage.
    bool all = true;
    for (auto draw : pictures) {
        // draw has to stand on the left of &&: with the operands swapped, the first failure would
        // skip the remaining pictures.
        all = draw(folder) && all;
    }
    return all ? 0 : 1;
}
