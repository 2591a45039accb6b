#include <korvel/legacy/coordsys.h>

#include <korvel/legacy/mathline.h>

#include <cstddef>

COORDSYS::COORDSYS() : frame_(), inverse_() {
    static_assert(offsetof(COORDSYS, frame_) == 0, "the frame comes first");
    static_assert(offsetof(COORDSYS, inverse_) == sizeof(TRANSF), "the inverse follows the frame");
}

COORDSYS::COORDSYS(const TRANSF& t) {
    Set(t);
}

COORDSYS::COORDSYS(const XYZ& origin, const VECTOR& z, const VECTOR& x) {
    Set(origin, z, x);
}

COORDSYS::COORDSYS(double m[4][4]) {
    Set(TRANSF(m));
}

COORDSYS::COORDSYS(const XYZ& a, const XYZ& b, const XYZ& c, const XYZ& d) {
    MATHLINE first(a, b);
    MATHLINE second(c, d);
    const VECTOR along = first.GetDirection();
    if (first.IsSame(second)) {
        // One line gives no plane to take Z from. Keep what the other cases
        // give, origin on the line (at a) and X along it, and take the two
        // axes across the line from the one-axis frame about its direction
        // (reference rule): Y = that frame's X, Z = its Y. A cyclic turn of
        // an orthonormal right-handed frame, so orthonormal and right-handed
        // too. a and b within 1e-12 (no direction) give the identity.
        TRANSF across(a, along);
        Set(TRANSF(a, across.GetYAxis(), along));
        return;
    }
    if (first.IsParallel(second)) {
        // Z normal to the plane of the two lines, so Y points towards L2.
        Set(TRANSF(a, VECTOR(along).Xproduct(VECTOR(a, c)), along));
        return;
    }
    XYZ origin;
    first.Intersect(second, origin);
    Set(TRANSF(origin, VECTOR(along).Xproduct(second.GetDirection()), along));
}

const COORDSYS& COORDSYS::operator=(const COORDSYS& c) {
    frame_ = c.frame_;
    inverse_ = c.inverse_;
    return *this;
}

const COORDSYS& COORDSYS::operator=(const TRANSF& t) {
    Set(t);
    return *this;
}

void COORDSYS::Init() {
    frame_.Init();
    inverse_.Init();
}

void COORDSYS::Set(const TRANSF& t) {
    frame_ = t;
    frame_.Unit();
    inverse_ = frame_.Inverse();
}

void COORDSYS::Set(const XYZ& origin, const VECTOR& z, const VECTOR& x) {
    Set(TRANSF(origin, z, x));
}

XYZ COORDSYS::GetOrigin() {
    return frame_.GetOrigin();
}

VECTOR COORDSYS::GetXAxis() {
    return frame_.GetXAxis();
}

VECTOR COORDSYS::GetYAxis() {
    return frame_.GetYAxis();
}

VECTOR COORDSYS::GetZAxis() {
    return frame_.GetZAxis();
}

VECTOR COORDSYS::GetPAxis() {
    return frame_.GetPAxis();
}

TRANSF COORDSYS::GetTranMatrix() {
    return frame_;
}

TRANSF COORDSYS::GetTransFromUCSToWCSMatrix() {
    return frame_;
}

TRANSF COORDSYS::GetTransFromWCSToUCSMatrix() {
    return inverse_;
}

XYZ COORDSYS::TransFromUCSToWCS(const XYZ& p) {
    return p * frame_;
}

VECTOR COORDSYS::TransFromUCSToWCS(const VECTOR& v) {
    return v * frame_;
}

XYZ COORDSYS::TransFromWCSToUCS(const XYZ& p) {
    return p * inverse_;
}

VECTOR COORDSYS::TransFromWCSToUCS(const VECTOR& v) {
    return v * inverse_;
}

COORDSYS COORDSYS::Move(const XYZ& d) {
    return COORDSYS(frame_.Move(d));
}

COORDSYS COORDSYS::AutoMove(const XYZ& p) {
    return COORDSYS(frame_.AutoMove(p));
}

COORDSYS COORDSYS::Rotate(const double& a, const double& b, const double& c) {
    return COORDSYS(frame_.Rotate(a, b, c));
}

COORDSYS COORDSYS::AutoRotate(const double& a, const double& b, const double& c) {
    return COORDSYS(frame_.AutoRotate(a, b, c));
}

COORDSYS COORDSYS::RotateAroundXAxis(const double& a) {
    return COORDSYS(frame_.RotateAroundXAxis(a));
}

COORDSYS COORDSYS::RotateAroundYAxis(const double& a) {
    return COORDSYS(frame_.RotateAroundYAxis(a));
}

COORDSYS COORDSYS::RotateAroundZAxis(const double& a) {
    return COORDSYS(frame_.RotateAroundZAxis(a));
}

COORDSYS COORDSYS::AutoRotateAroundXAxis(const double& a) {
    return COORDSYS(frame_.AutoRotateAroundXAxis(a));
}

COORDSYS COORDSYS::AutoRotateAroundYAxis(const double& a) {
    return COORDSYS(frame_.AutoRotateAroundYAxis(a));
}

COORDSYS COORDSYS::AutoRotateAroundZAxis(const double& a) {
    return COORDSYS(frame_.AutoRotateAroundZAxis(a));
}
