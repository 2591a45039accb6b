// The legacy coordinate system: a user coordinate system (UCS) placed in the
// world (WCS), held as a normalised TRANSF frame together with its inverse.
//
// The frame takes local (UCS) coordinates to world (WCS) coordinates: its
// rows 0 to 2 are the system's axes and its row 3 the system's origin, all in
// world coordinates, and a point is multiplied on the left as a row vector.
// The inverse takes world coordinates back, so a conversion either way is a
// single product.
//
// Every operation that sets the frame from a transform goes through
// Set(const TRANSF&): the frame is normalised with TRANSF::Unit (so a frame
// with an axis shorter than 1e-12 becomes the identity) and the inverse is
// recomputed with TRANSF::Inverse (which returns the frame itself when it is
// singular). Copies and assignments from another COORDSYS copy both fields as
// they are. Angles are in radians. Members returning a COORDSYS build it with
// COORDSYS(const TRANSF&) and leave this object unchanged; all members are
// non-const, because the signatures are the library's binary interface.
#pragma once

#include <korvel/containers.h>
#include <korvel/export.h>
#include <korvel/legacy/points.h>
#include <korvel/legacy/transf.h>

#include <cstdio>
#include <type_traits>

class KORVEL_API COORDSYS {
public:
    /// Frame and inverse both the identity.
    COORDSYS();
    /// Copies both transforms as they are.
    COORDSYS(const COORDSYS& c) = default;
    /// Set(t).
    COORDSYS(const TRANSF& t);
    /// Set(origin, z, x).
    COORDSYS(const XYZ& origin, const VECTOR& z, const VECTOR& x);
    /// Set(TRANSF(m)).
    COORDSYS(double m[4][4]);
    /// From the line L1 through a and b and the line L2 through c and d
    /// (MATHLINE, directions normalised), always with the X axis along L1:
    /// - L1 and L2 the same line (MATHLINE::IsSame): origin a; Y and Z are
    ///   the two axes that the one-axis TRANSF frame of L1's direction puts
    ///   across the line, so the frame is orthonormal and right-handed.
    /// - parallel (MATHLINE::IsParallel): origin L1's through point a, Z along
    ///   L1's direction x (c - a), so Y points from L1 towards L2.
    /// - otherwise: origin the point of L1 nearest to L2 (MATHLINE::Intersect:
    ///   the meeting point, or the foot of the common perpendicular for skew
    ///   lines), Z along L1's direction x L2's direction, Y on L2's side.
    /// a == b (within 1e-12) gives the identity.
    COORDSYS(const XYZ& a, const XYZ& b, const XYZ& c, const XYZ& d);
    /// Copies both transforms as they are.
    const COORDSYS& operator=(const COORDSYS& c);
    /// Set(t).
    const COORDSYS& operator=(const TRANSF& t);
    ~COORDSYS() = default;

    /// Frame and inverse both the identity.
    void Init();
    /// Frame = t normalised with TRANSF::Unit; inverse = TRANSF::Inverse of
    /// the normalised frame.
    void Set(const TRANSF& t);
    /// Set(TRANSF(origin, z, x)): X along x, Z along z, Y = Z x X, normalised.
    void Set(const XYZ& origin, const VECTOR& z, const VECTOR& x);

    /// The frame's origin, in world coordinates.
    XYZ GetOrigin();
    VECTOR GetXAxis();
    VECTOR GetYAxis();
    VECTOR GetZAxis();
    /// The frame's fourth column: (0, 0, 0) after Set.
    VECTOR GetPAxis();
    /// A copy of the frame (the same as GetTransFromUCSToWCSMatrix).
    TRANSF GetTranMatrix();
    /// A copy of the frame.
    TRANSF GetTransFromUCSToWCSMatrix();
    /// A copy of the inverse.
    TRANSF GetTransFromWCSToUCSMatrix();

    /// p * frame: origin + p.x X + p.y Y + p.z Z.
    XYZ TransFromUCSToWCS(const XYZ& p);
    /// v * frame, without translation.
    VECTOR TransFromUCSToWCS(const VECTOR& v);
    /// p * inverse, with translation.
    XYZ TransFromWCSToUCS(const XYZ& p);
    /// v * inverse, without translation.
    VECTOR TransFromWCSToUCS(const VECTOR& v);

    /// COORDSYS(frame.Move(d)): the origin moved by d in world coordinates.
    COORDSYS Move(const XYZ& d);
    /// COORDSYS(frame.AutoMove(p)): the origin moved by p along the system's
    /// own axes.
    COORDSYS AutoMove(const XYZ& p);
    /// COORDSYS(frame.Rotate(a, b, c)): about the world X, then Y, then Z
    /// axis.
    COORDSYS Rotate(const double& a, const double& b, const double& c);
    /// COORDSYS(frame.AutoRotate(a, b, c)): about the system's own X, then Y,
    /// then Z axis.
    COORDSYS AutoRotate(const double& a, const double& b, const double& c);
    /// COORDSYS(frame.RotateAround...Axis(a)): the whole system, origin
    /// included, turns about the world axis through the world origin.
    COORDSYS RotateAroundXAxis(const double& a);
    COORDSYS RotateAroundYAxis(const double& a);
    COORDSYS RotateAroundZAxis(const double& a);
    /// COORDSYS(frame.AutoRotateAround...Axis(a)): the system turns about its
    /// own axis through its own origin; the origin stays.
    COORDSYS AutoRotateAroundXAxis(const double& a);
    COORDSYS AutoRotateAroundYAxis(const double& a);
    COORDSYS AutoRotateAroundZAxis(const double& a);

    /// Writes the frame's TRANSF record, then the inverse's (text records: points.h).
    int Save(FILE*);
    /// Reads both TRANSF records as stored, inverse not recomputed (text records: points.h).
    int Load(FILE*);
    /// Holds no pointer: changes nothing and returns 1 (text records: points.h).
    int MapPointer(CMapPtrToPtr*);

private:
    TRANSF frame_;
    TRANSF inverse_;
};

static_assert(sizeof(COORDSYS) == 2 * sizeof(TRANSF), "COORDSYS is a frame and its inverse");
static_assert(std::is_standard_layout<COORDSYS>::value, "COORDSYS has a fixed layout");
static_assert(std::is_trivially_copy_constructible<COORDSYS>::value &&
                  std::is_trivially_destructible<COORDSYS>::value,
              "COORDSYS copies as its doubles and owns nothing");
