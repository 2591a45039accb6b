/*
 * Holds a rotation in one of three forms (three Euler values, a pair of vectors, or an axis with
 * an angle) in one array of six doubles, whose meaning is fixed by a type code. Each setter writes
 * the code and all six slots, zeroing those its form does not use; each getter checks the code
 * first and leaves its outputs untouched when another form is held. Nothing converts between
 * forms, so a caller reads back only the form last set. The constructors go through the setters.
 */
#include <korvel/rot3d.h>

#include "frame/constants.h"

#include <cstddef>

namespace {

// The type codes of the three forms.
constexpr std::int16_t kEuler = 1;
constexpr std::int16_t kAlign = 2;
constexpr std::int16_t kAxis = 3;

} // namespace

// ------------------------------------------------------------- construction

ixRot3d::ixRot3d() {
    // The field layout is the binary interface; the header cannot name the
    // private fields, so it is checked here.
    static_assert(std::is_same<decltype(type), std::int16_t>::value &&
                      std::is_same<decltype(values), double[6]>::value,
                  "a 16-bit code and six doubles");
    static_assert(offsetof(ixRot3d, type) == 0 && offsetof(ixRot3d, values) == 8,
                  "the code first, the values at the next double boundary");
    SetAxis(ixVec3d(0.0, 0.0, 1.0), 0.0);
}

ixRot3d::ixRot3d(double a, double b, double c) {
    SetEuler(a, b, c);
}

ixRot3d::ixRot3d(ixVec3d axis, double angle) {
    SetAxis(axis, angle);
}

ixRot3d::ixRot3d(const ixVec3d& a, const ixVec3d& b) {
    ixVec3d k = ixVec3d(a).Cross(b);
    double angle = a.AngleBetween(b);
    // The squared length is |a|^2 |b|^2 sin^2, so for unit vectors the limit means a sine below
    // 1e-4, where the cross product gives no usable direction. The x axis then stands in and the
    // sign of the dot product picks the angle: (0,0,1) with itself gives 1 and so 0.
    if (k.LengthSq() < 1e-8) {
        k = ixVec3d(1.0, 0.0, 0.0);
        angle = a.Dot(b) > 0.0 ? 0.0 : PI;
    }
    SetAxis(k, angle);
}

ixRot3d& ixRot3d::operator=(ixRot3d& r) {
    type = r.type;
    // Each form is copied through locals by its own getter and setter, which clears the unused
    // slots. With a code outside the three forms only the code is copied and the values stay as
    // they were.
    if (type == kAlign) {
        ixVec3d first, second;
        r.GetAlign(&first, &second);
        SetAlign(first, second);
    }
    if (type == kAxis) {
        ixVec3d axis;
        double angle = 0.0;
        r.GetAxis(&axis, &angle);
        SetAxis(axis, angle);
    }
    if (type == kEuler) {
        double a = 0.0, b = 0.0, c = 0.0;
        r.GetEuler(&a, &b, &c);
        SetEuler(a, b, c);
    }
    return *this;
}

std::int16_t ixRot3d::GetType() const {
    return type;
}

// ------------------------------------------------------------------- forms

void ixRot3d::SetEuler(double a, double b, double c) {
    type = kEuler;
    values[0] = a;
    values[1] = b;
    values[2] = c;
    values[3] = 0.0;
    values[4] = 0.0;
    values[5] = 0.0;
}

void ixRot3d::GetEuler(double* a, double* b, double* c) {
    if (type != kEuler) {
        return;
    }
    *a = values[0];
    *b = values[1];
    *c = values[2];
}

void ixRot3d::SetAlign(ixVec3d first, ixVec3d second) {
    type = kAlign;
    values[0] = first.x;
    values[1] = first.y;
    values[2] = first.z;
    values[3] = second.x;
    values[4] = second.y;
    values[5] = second.z;
}

void ixRot3d::GetAlign(ixVec3d* first, ixVec3d* second) {
    if (type != kAlign) {
        return;
    }
    *first = ixVec3d(values[0], values[1], values[2]);
    *second = ixVec3d(values[3], values[4], values[5]);
}

void ixRot3d::SetAxis(ixVec3d axis, double angle) {
    type = kAxis;
    values[0] = axis.x;
    values[1] = axis.y;
    values[2] = axis.z;
    values[3] = angle;
    values[4] = 0.0;
    values[5] = 0.0;
}

// The return value tells whether an axis was written; the pointer overload gives no such sign, so
// its caller must check GetType or preset the outputs.
int ixRot3d::GetAxis(ixVec3d& axis) {
    if (type != kAxis) {
        return 0;
    }
    axis = ixVec3d(values[0], values[1], values[2]);
    return 1;
}

void ixRot3d::GetAxis(ixVec3d* axis, double* angle) {
    if (type != kAxis) {
        return;
    }
    *axis = ixVec3d(values[0], values[1], values[2]);
    *angle = values[3];
}

int ixRot3d::GetAngle(double& angle) {
    if (type != kAxis) {
        return 0;
    }
    angle = values[3];
    return 1;
}

// ------------------------------------------------------ identity and matrix

void ixRot3d::SetIdentity() {
    // The form is kept and only its values are reset, so the getters that worked before the call
    // still work after it.
    switch (type) {
    case kEuler:
        SetEuler(0.0, 0.0, 0.0);
        break;
    case kAlign:
        SetAlign(ixVec3d(0.0, 0.0, 1.0), ixVec3d(1.0, 0.0, 0.0));
        break;
    case kAxis:
        SetAxis(ixVec3d(0.0, 0.0, 1.0), 0.0);
        break;
    default:
        break;
    }
}

void ixRot3d::GetMatrix(ixMtx4d* m) {
    // For the other two forms *m keeps its old contents, so the caller must not take it as filled
    // without knowing the type.
    if (type != kAxis) {
        return;
    }
    *m = ixMtx4d(ixCoord3d(0.0, 0.0, 0.0), ixVec3d(values[0], values[1], values[2]), values[3]);
}
