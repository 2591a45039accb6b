// The legacy points and vectors: XY (a planar point), XYZ (a spatial point),
// VECTOR (a spatial direction or displacement) and XYZW (a point with a
// fourth component).
//
// Each is a plain record of IEEE doubles in the order of its members; the
// double* conversions hand out the address of x and callers index it. XYZ and
// VECTOR share one layout and convert into each other by copying x, y, z. The
// w of an XYZW is never divided by: every conversion to XYZ or XY drops it.
//
// Tolerances of the family: two points are the same when they are less than
// 1e-6 apart (strict); a vector shorter than 1e-12 (strict) cannot be
// normalised. Predicates return int 1 or 0 and, where stated, -1.
//
// Every assignment and compound operator returns a const reference to the
// object. Only the const double* conversions are const members: the others
// are non-const also where they change nothing, because the signatures are
// the library's binary interface. For the same reason the copy assignments
// are user-provided (they return const references), so the classes are
// trivially copy-constructible and destructible but not trivially copyable.
#pragma once

#include <korvel/containers.h>
#include <korvel/export.h>

#include <cstddef>
#include <cstdio>
#include <type_traits>

class XYZ;
class VECTOR;
class XYZW;

// ---------------------------------------------------------------------------
// Text records
//
// Every legacy class (XY, XYZ, VECTOR, XYZW, BOX, BOX3D, TRANSF, COORDSYS,
// MATHLINE, PLANE) writes itself to, and reads itself from, a C stream that
// the caller has opened and positioned, as lines of decimal numbers:
//
//   int Save(FILE*)               writes the record at the stream's position
//   int Load(FILE*)               reads one record from the stream's position
//   int MapPointer(CMapPtrToPtr*) no legacy class holds a pointer: changes
//                                 nothing, neither reads nor writes the map
//
// The library never opens, seeks, flushes or closes the stream and writes no
// header, tag or version: the caller decides where each record goes and which
// class reads it back, so records of several classes interleave with the
// caller's own data in one file.
//
// Numbers are written as "%lf" writes them in the C locale, whatever the
// global or the thread's locale: fixed point with exactly six decimals, no
// exponent, '-' before negative values (1.000000, -0.500000,
// 10000000000.000000; -0.000000 for negative zero and for -1e-7; inf, -inf,
// nan, -nan), one blank between the numbers of a line and '\n' at its end
// (the stream's mode decides how that is stored). Nothing beyond six decimals
// is kept: a record read back equals the saved one rounded to six decimals.
//
// Lines of each record, fields in storage order:
//
//   XY        1   x y
//   XYZ       1   x y z
//   VECTOR    1   x y z
//   XYZW      1   x y z w
//   BOX       1   minX minY maxX maxY
//   BOX3D     1   minX minY minZ maxX maxY maxZ
//   MATHLINE  2   through point (an XYZ record); direction (a VECTOR record)
//   PLANE     3   A B C D; through point (XYZ); normal (VECTOR)
//   TRANSF    6   X axis, Y axis, Z axis, P axis (the fourth column
//                 m03 m13 m23), origin: five VECTOR records; then m33 alone
//   COORDSYS 12   the frame (a TRANSF record), then its stored inverse (a
//                 second TRANSF record)
//
// A composite class writes and reads through its parts in that order, so its
// record is theirs, concatenated.
//
// Load reads each line with the format Save wrote it with. Every blank and
// newline of that format skips any amount of white space (none included), so
// the numbers of a record may be arranged over lines in any way; exponent
// notation (2.5e+1), inf and nan are read as well, with C conventions.
// COORDSYS reads its inverse as stored and does not recompute it: a record
// whose two transforms do not belong together is accepted unchanged.
//
// Results. Save: 1 when the stream accepted every line, 0 when a formatted
// write reported an error (the remaining parts are still attempted). A
// buffered stream may accept a record that a later flush fails to deliver;
// the caller's fflush or fclose reports that. Load: 1 when every number of
// the record was read, 0 when any was missing or unreadable; a field whose
// number was not read keeps the value it had before the call, and a composite
// class still reads its remaining parts, in order, from where the stream
// stopped. MapPointer: always 1. Two threads must not use one stream at once;
// distinct streams are independent.

// ---------------------------------------------------------------------------
// XY

class KORVEL_API XY {
public:
    double x;
    double y;

    /// (0, 0).
    constexpr XY() : x(0.0), y(0.0) {}
    constexpr XY(double x_, double y_) : x(x_), y(y_) {}
    /// Reads p[0], p[1].
    XY(const double* p);
    XY(const XY&) = default;
    ~XY() = default;

    /// Sets x and y to 0.
    void Init();
    void Set(double x_, double y_);
    /// Reads p[0], p[1].
    void Set(const double* p);

    const XY& operator=(const XY& p);
    /// Copies x, y; z is dropped.
    const XY& operator=(const XYZ& p);
    /// Copies x, y; z and w are dropped.
    const XY& operator=(const XYZW& p);

    /// The address of x; y follows it.
    operator double*();
    operator const double*() const;
    /// 0 gives x, 1 gives y, every other index x.
    double& operator[](const int& i);

    const XY& operator+=(const XY& p);
    const XY& operator-=(const XY& p);
    const XY& operator*=(const double& s);

    /// Euclidean distance.
    double GetDistance(const XY& p);
    /// 1 when the distance is less than 1e-6 (strict).
    int IsSame(const XY& p);
    /// 1 when this point lies on the segment ab: on each axis
    /// min - 1e-6 < coordinate < max + 1e-6 (strict), and
    /// |d(p, a) + d(p, b) - d(a, b)| < 1e-6 (strict). a and b are not changed.
    int IsOn(XY& a, XY& b);
    /// Whether this point, a and b lie on one line: -1 when this point is
    /// the same as a and as b (IsSame); 1 when it is the same as a only;
    /// otherwise 1 when |d(a,b) + d(this,b) - d(this,a)| < 1e-6 or
    /// |d(this,a) - |d(this,b) - d(a,b)|| < 1e-6 (strict), else 0.
    int IsConLine(const XY& a, const XY& b);

    /// Writes the one-line record x y (text records: points.h).
    int Save(FILE*);
    /// Reads the one-line record into x, y (text records: points.h).
    int Load(FILE*);
    /// Holds no pointer: changes nothing and returns 1 (text records: points.h).
    int MapPointer(CMapPtrToPtr*);
};

// ---------------------------------------------------------------------------
// XYZ

class KORVEL_API XYZ {
public:
    double x;
    double y;
    double z;

    /// (0, 0, 0).
    constexpr XYZ() : x(0.0), y(0.0), z(0.0) {}
    constexpr XYZ(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    /// Reads p[0], p[1], p[2].
    XYZ(const double* p);
    /// Copies x, y, z.
    XYZ(const VECTOR& v);
    XYZ(const XYZ&) = default;
    ~XYZ() = default;

    /// Sets x, y and z to 0.
    void Init();
    void Set(double x_, double y_, double z_);
    /// Reads p[0], p[1], p[2].
    void Set(const double* p);
    /// Writes x, y, z to p[0], p[1], p[2].
    void Get(double* p);

    const XYZ& operator=(const XYZ& p);
    /// Copies x, y, z.
    const XYZ& operator=(const VECTOR& v);
    /// Copies x, y; z becomes 0.
    const XYZ& operator=(const XY& p);
    /// Copies x, y, z; w is dropped (nothing is divided by it).
    const XYZ& operator=(const XYZW& p);

    /// The address of x; y and z follow it.
    operator double*();
    operator const double*() const;
    /// 0, 1, 2 give x, y, z; every other index x.
    double& operator[](const int& i);

    const XYZ& operator+=(const XYZ& p);
    const XYZ& operator+=(const VECTOR& v);
    const XYZ& operator-=(const XYZ& p);
    const XYZ& operator-=(const VECTOR& v);
    const XYZ& operator*=(const double& s);

    /// Euclidean distance.
    double GetDistance(const XYZ& p);
    /// Distance to the nearest point of the array, 0.0 for an empty array.
    /// The points are read through the pointers, never freed; the array is
    /// received as a copy of the caller's pointers.
    double GetDistance(CTypedPtrArray<CPtrArray, XYZ*> points);
    /// A new point (x + dx, y + dy, z + dz); this one is unchanged.
    XYZ Offset(const double& dx, const double& dy, const double& dz);
    /// A new point, this one plus the components of d; this one is unchanged.
    XYZ Offset(const XYZ& d);
    /// 1 when the distance is less than tol (strict). The library's own
    /// callers pass 1e-6. tol has no default: callers say which they mean.
    int IsSame(const XYZ& p, double tol);
    /// 1 when this point lies on the segment ab: on each axis
    /// min - 1e-6 < coordinate < max + 1e-6 (strict), and
    /// |d(p, a) + d(p, b) - d(a, b)| < 1e-6 (strict). a and b are not changed.
    int IsOn(XYZ& a, XYZ& b);
    /// Whether this point, a and b lie on one line: -1 when this point is
    /// the same as a and as b (IsSame with 1e-6); 1 when it is the same as a
    /// only; otherwise 1 when |d(a,b) + d(this,b) - d(this,a)| < 1e-6 or
    /// |d(this,a) - |d(this,b) - d(a,b)|| < 1e-6 (strict), else 0.
    int IsConLine(const XYZ& a, const XYZ& b);

    /// Writes the one-line record x y z (text records: points.h).
    int Save(FILE*);
    /// Reads the one-line record into x, y, z (text records: points.h).
    int Load(FILE*);
    /// Holds no pointer: changes nothing and returns 1 (text records: points.h).
    int MapPointer(CMapPtrToPtr*);
};

// ---------------------------------------------------------------------------
// VECTOR

class KORVEL_API VECTOR {
public:
    double x;
    double y;
    double z;

    /// (0, 0, 0).
    constexpr VECTOR() : x(0.0), y(0.0), z(0.0) {}
    constexpr VECTOR(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    /// Reads p[0], p[1], p[2].
    VECTOR(const double* p);
    /// Copies x, y, z.
    VECTOR(const XYZ& p);
    /// The displacement to - from.
    VECTOR(const XYZ& from, const XYZ& to);
    VECTOR(const VECTOR&) = default;
    ~VECTOR() = default;

    /// Sets x, y and z to 0.
    void Init();
    void Set(double x_, double y_, double z_);
    /// Reads p[0], p[1], p[2].
    void Set(const double* p);

    const VECTOR& operator=(const VECTOR& v);
    /// Copies x, y, z.
    const VECTOR& operator=(const XYZ& p);

    /// The address of x; y and z follow it.
    operator double*();
    operator const double*() const;
    /// 0, 1, 2 give x, y, z; every other index z.
    double& operator[](const int& i);

    const VECTOR& operator+=(const VECTOR& v);
    const VECTOR& operator-=(const VECTOR& v);
    const VECTOR& operator*=(const double& s);

    /// Euclidean length.
    double Length();
    /// Divides by the length and returns 1; a vector shorter than 1e-12
    /// (strict) becomes (0, 0, 0) and the result is 0.
    int Unit();
    /// The dot product.
    double Iproduct(const VECTOR& v);
    /// The cross product this x v.
    VECTOR Xproduct(const VECTOR& v);
    /// The triple product (this x a) . b; a and b are not changed.
    double HybridProduct(VECTOR& a, VECTOR& b);
    /// A new vector (-x, -y, -z); this one is unchanged.
    VECTOR Inverse();
    /// Negates x, y and z in place.
    void Reverse();
    /// 1 when the unit copies (Unit; a vector shorter than 1e-12 becomes
    /// zero) are less than 1e-6 apart (strict).
    int IsSameDirection(const VECTOR& v);
    /// 1 when the unit copies u, w are less than 1e-6 apart, or u and -w are
    /// (strict). Two zero vectors are parallel; zero and non-zero are not.
    int IsParallel(const VECTOR& v);
    /// 1 when |this . v| < 1e-6 (strict), on the vectors as they are, so the
    /// test scales with their lengths.
    int IsPerpendicular(const VECTOR& v);
    /// The angle between the two in radians. When |this x v| < 1e-6 (strict):
    /// 0 if IsSameDirection(v), else pi. Otherwise atan2 of v's coordinates
    /// in the frame X = this, Z = this x v, which lies in (0, pi).
    double AngleToVector(const VECTOR& v);
    /// AngleToVector((1, 0, 0)).
    double AngleToXAxis();
    /// AngleToVector((0, 1, 0)).
    double AngleToYAxis();
    /// AngleToVector((0, 0, 1)).
    double AngleToZAxis();

    /// Writes the one-line record x y z (text records: points.h).
    int Save(FILE*);
    /// Reads the one-line record into x, y, z (text records: points.h).
    int Load(FILE*);
    /// Holds no pointer: changes nothing and returns 1 (text records: points.h).
    int MapPointer(CMapPtrToPtr*);
};

// ---------------------------------------------------------------------------
// XYZW

class KORVEL_API XYZW {
public:
    double x;
    double y;
    double z;
    double w;

    /// (0, 0, 0, 0).
    constexpr XYZW() : x(0.0), y(0.0), z(0.0), w(0.0) {}
    constexpr XYZW(double x_, double y_, double z_, double w_) : x(x_), y(y_), z(z_), w(w_) {}
    /// Reads p[0], p[1], p[2], p[3].
    XYZW(const double* p);
    /// Copies x, y, z; w = 1, as assignment from an XY gives.
    XYZW(const XYZ& p);
    /// Copies x, y, z; w = 1, as assignment from an XY gives.
    XYZW(const VECTOR& v);
    XYZW(const XYZW&) = default;
    ~XYZW() = default;

    /// Sets x, y, z and w to 0.
    void Init();
    void Set(double x_, double y_, double z_, double w_);
    /// Reads p[0], p[1], p[2], p[3].
    void Set(const double* p);
    /// x, y, z from p, w from w_.
    void Set(XYZ p, double w_);

    const XYZW& operator=(const XYZW& p);
    /// Copies x, y; z becomes 0 and w becomes 1.
    const XYZW& operator=(const XY& p);
    /// Copies x, y, z; w keeps its value.
    const XYZW& operator=(const XYZ& p);

    /// The address of x; y, z and w follow it.
    operator double*();
    operator const double*() const;
    /// 0, 1, 2, 3 give x, y, z, w; every other index x.
    double& operator[](const int& i);

    /// 1 when the x, y, z parts are less than 1e-6 apart and |w - p.w| < 1e-6
    /// (both strict).
    int IsSame(const XYZW& p);

    /// Writes the one-line record x y z w (text records: points.h).
    int Save(FILE*);
    /// Reads the one-line record into x, y, z, w (text records: points.h).
    int Load(FILE*);
    /// Holds no pointer: changes nothing and returns 1 (text records: points.h).
    int MapPointer(CMapPtrToPtr*);
};

static_assert(sizeof(XY) == 2 * sizeof(double) && offsetof(XY, y) == sizeof(double), "XY is x, y");
static_assert(sizeof(XYZ) == 3 * sizeof(double) && offsetof(XYZ, y) == sizeof(double) &&
                  offsetof(XYZ, z) == 2 * sizeof(double),
              "XYZ is x, y, z");
static_assert(sizeof(VECTOR) == 3 * sizeof(double) && offsetof(VECTOR, y) == sizeof(double) &&
                  offsetof(VECTOR, z) == 2 * sizeof(double),
              "VECTOR is x, y, z");
static_assert(sizeof(XYZW) == 4 * sizeof(double) && offsetof(XYZW, y) == sizeof(double) &&
                  offsetof(XYZW, z) == 2 * sizeof(double) &&
                  offsetof(XYZW, w) == 3 * sizeof(double),
              "XYZW is x, y, z, w");
static_assert(std::is_standard_layout<XY>::value && std::is_standard_layout<XYZ>::value &&
                  std::is_standard_layout<VECTOR>::value && std::is_standard_layout<XYZW>::value,
              "the legacy points have a fixed layout");
static_assert(std::is_trivially_copy_constructible<XYZ>::value &&
                  std::is_trivially_destructible<XYZ>::value &&
                  std::is_trivially_copy_constructible<VECTOR>::value &&
                  std::is_trivially_destructible<VECTOR>::value,
              "the legacy points copy as their doubles and own nothing");

// ---------------------------------------------------------------------------
// Arithmetic, component by component

KORVEL_API XY operator+(const XY& a, const XY& b);
KORVEL_API XY operator-(const XY& a, const XY& b);
KORVEL_API XY operator*(const double& s, const XY& p);
KORVEL_API XY operator*(const XY& p, const double& s);

KORVEL_API XYZ operator+(const XYZ& a, const XYZ& b);
KORVEL_API XYZ operator+(const XYZ& a, const VECTOR& b);
/// The difference of two points is an XYZ, not a VECTOR.
KORVEL_API XYZ operator-(const XYZ& a, const XYZ& b);
KORVEL_API XYZ operator-(const XYZ& a, const VECTOR& b);
KORVEL_API XYZ operator*(const double& s, const XYZ& p);
KORVEL_API XYZ operator*(const XYZ& p, const double& s);

KORVEL_API VECTOR operator+(const VECTOR& a, const VECTOR& b);
KORVEL_API VECTOR operator-(const VECTOR& a, const VECTOR& b);
KORVEL_API VECTOR operator*(const double& s, const VECTOR& v);
KORVEL_API VECTOR operator*(const VECTOR& v, const double& s);

/// Products with a plain 4x4 array m. All four compute the same row-vector
/// product with translation, whichever side m is on:
/// x' = x m[0][0] + y m[1][0] + z m[2][0] + m[3][0], and so on for y' and z'.
/// The fourth column is not read, nothing is divided, and the translation row
/// is added for a VECTOR as for an XYZ.
KORVEL_API XYZ operator*(const XYZ& p, const double m[4][4]);
KORVEL_API XYZ operator*(const double m[4][4], const XYZ& p);
KORVEL_API VECTOR operator*(const VECTOR& v, const double m[4][4]);
KORVEL_API VECTOR operator*(const double m[4][4], const VECTOR& v);
