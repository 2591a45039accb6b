/*
 * Stores a transform as pivot, translation, scale, rotation and flag bits, and composes these into
 * a 4x4 matrix on request. The flags decide which stored values GetMatrix uses: the constructors
 * that take a motion or a matrix set the bits for what they fill in, while the value setters leave
 * the flags alone. A value set without its bit is therefore kept but has no effect on the matrix.
 * GetMatrix applies pivot offset, scale, rotation and translation in that order, with any mirror
 * flip last.
 */
#include <korvel/mtxpar4d.h>

#include "frame/constants.h"
#include "matrix/alignment_rules.h"
#include "matrix/rotation_quaternion.h"
#include "vector/tuple_rules.h"

#include <cmath>
#include <cstddef>

using korvel::detail::ClampedAcos;

namespace {

// Flag bits read by GetMatrix, and the one the flag constructor reads.
constexpr std::uint32_t kPivot = 0x1;
constexpr std::uint32_t kTranslation = 0x2;
constexpr std::uint32_t kRotation = 0x4;
constexpr std::uint32_t kScale = 0x10;
constexpr std::uint32_t kNoScale = 0x20;
// Lies above the low 16 bits, so the flag constructor masks it off; SetFlags and the matrix
// constructor can set it.
constexpr std::uint32_t kMirror = 0x10000;

} // namespace

// ------------------------------------------------------------- construction

ixMtxPar4d::ixMtxPar4d()
    : pivot(0.0, 0.0, 0.0), translation(0.0, 0.0, 0.0), scaleX(1.0), scaleY(1.0), scaleZ(1.0),
      rotation(), mirrorNormal(0.0, 0.0, 0.0), flags(0) {
    // The field layout is the binary interface; the header cannot name the
    // private fields, so it is checked here.
    static_assert(offsetof(ixMtxPar4d, pivot) == 0 && offsetof(ixMtxPar4d, translation) == 24 &&
                      offsetof(ixMtxPar4d, scaleX) == 48 && offsetof(ixMtxPar4d, scaleY) == 56 &&
                      offsetof(ixMtxPar4d, scaleZ) == 64 && offsetof(ixMtxPar4d, rotation) == 72 &&
                      offsetof(ixMtxPar4d, mirrorNormal) == 128 &&
                      offsetof(ixMtxPar4d, flags) == 152,
                  "pivot, translation, three scales, rotation, mirror normal, flags");
    static_assert(std::is_same<decltype(flags), std::uint32_t>::value, "32-bit unsigned flags");
}

ixMtxPar4d::ixMtxPar4d(unsigned long f) : ixMtxPar4d() {
    flags = static_cast<std::uint32_t>(f & 0xFFFFu);
    // kNoScale wins when both scale bits are given: 0x30 is stored as 0x20.
    if ((flags & kNoScale) != 0) {
        flags &= ~kScale;
    }
}

ixMtxPar4d::ixMtxPar4d(ixVec3d& t, ixRot3d& r, double s) : ixMtxPar4d() {
    translation = t;
    rotation = r;
    SetScale(s);
    // Without kPivot the rotation turns about the origin.
    flags = kTranslation | kRotation | kScale;
}

ixMtxPar4d::ixMtxPar4d(const ixCoord3d& p, const ixVec3d& d, const ixCoord3d& q, const ixVec3d& e)
    : ixMtxPar4d() {
    const ixVec3d a = ixVec3d(d).Normalize();
    const ixVec3d b = ixVec3d(e).Normalize();
    const double c = a.Dot(b);
    double angle = ClampedAcos(c);
    // The cross product of the directions as given: its length, not the
    // angle alone, decides whether they count as parallel.
    ixVec3d k = ixVec3d(d).Cross(e).Normalize();
    // A unit vector has a component of at least 0.57, so this holds only when Normalize could not
    // give a unit axis.
    if (std::fabs(k.x) < 1e-6 && std::fabs(k.y) < 1e-6 && std::fabs(k.z) < 1e-6) {
        k = korvel::detail::PerpendicularTo(a).Normalize();
        // Parallel directions need no turn and opposite ones a half turn: (1,0,0) and (-2,0,0)
        // give c = -1 and the angle PI.
        angle = c > 0.0 ? 0.0 : PI;
    }
    rotation.SetAxis(k, angle);
    pivot = p;
    // GetMatrix takes p to the origin, then adds p + (q - p), so p lands on q. For p = (1,0,0) and
    // q = (1,2,0) the translation is (0,2,0).
    translation = ixCoord3d(q) - p;
    flags = kPivot | kTranslation | kRotation | kScale;
}

ixMtxPar4d::ixMtxPar4d(ixMtx4d m) : ixMtxPar4d() {
    if (m.IsMirrored()) {
        flags = kMirror;
        // A quaternion can hold only a rotation, so the mirror is taken out of the by-value copy
        // first and kept as a flag, which makes GetMatrix flip again at the end.
        m.FlipMirror(0);
    }
    const ixVec4d q = korvel::detail::RotationQuaternion(m);
    // w is the cosine of half the angle: w = 0.5 gives 2 * PI/3. The vector part has the length of
    // the half angle's sine, so it is normalized to serve as an axis.
    const double angle = 2.0 * ClampedAcos(q.w);
    const ixVec3d axis = ixVec3d(q.x, q.y, q.z).Normalize();
    rotation.SetAxis(axis, angle);
    translation = m.translation();
    flags |= kTranslation | kRotation;
}

ixMtxPar4d& ixMtxPar4d::operator=(ixMtxPar4d& p) {
    pivot = p.pivot;
    translation = p.translation;
    scaleX = p.scaleX;
    scaleY = p.scaleY;
    scaleZ = p.scaleZ;
    rotation = p.rotation;
    mirrorNormal = p.mirrorNormal;
    flags = p.flags;
    return *this;
}

// The flags keep their value, so the same parts stay enabled, now with neutral values.
void ixMtxPar4d::SetIdentity() {
    pivot = ixVec3d(0.0, 0.0, 0.0);
    translation = ixVec3d(0.0, 0.0, 0.0);
    SetScale(1.0);
    rotation.SetIdentity();
    mirrorNormal = ixVec3d(0.0, 0.0, 0.0);
}

// -------------------------------------------------------------- parameters

unsigned long ixMtxPar4d::GetFlags() {
    return flags;
}

void ixMtxPar4d::SetFlags(unsigned long f) {
    // Stored without the constructor's masking or its kNoScale rule: 0x30 stays 0x30, and
    // GetMatrix, which tests only kScale, still scales.
    flags = static_cast<std::uint32_t>(f);
}

void ixMtxPar4d::GetPivot(ixVec3d& c) {
    c = pivot;
}

void ixMtxPar4d::SetPivot(ixVec3d& c) {
    pivot = c;
}

void ixMtxPar4d::GetTranslation(ixVec3d& t) {
    t = translation;
}

void ixMtxPar4d::SetTranslation(ixVec3d& t) {
    translation = t;
}

void ixMtxPar4d::GetScale(double& sx, double& sy, double& sz) {
    sx = scaleX;
    sy = scaleY;
    sz = scaleZ;
}

void ixMtxPar4d::SetScale(double s) {
    SetScale(s, s, s);
}

void ixMtxPar4d::SetScale(double sx, double sy, double sz) {
    scaleX = sx;
    scaleY = sy;
    scaleZ = sz;
}

void ixMtxPar4d::GetRotation(ixRot3d& r) {
    r = rotation;
}

void ixMtxPar4d::SetRotation(ixRot3d& r) {
    rotation = r;
}

void ixMtxPar4d::SetMirrorPlaneNormal(ixVec3d& n) {
    mirrorNormal = n;
}

// ------------------------------------------------------------------ matrix

void ixMtxPar4d::GetMatrix(ixMtx4d* out) {
    ixMtx4d m;
    if ((flags & kPivot) != 0) {
        // Moves the pivot to the origin, since the rotation below turns about the origin.
        m.set_translation(-ixVec3d(pivot));
    }
    if ((flags & kScale) != 0) {
        // The block is still the identity, so it becomes scaleX times the
        // identity; row 3, the pivot offset, is not scaled.
        m.set_scaling(scaleX);
    }
    if ((flags & kRotation) != 0) {
        ixMtx4d r; // stays the identity unless the rotation is an axis and angle
        rotation.GetMatrix(&r);
        m *= r;
    }
    // Must follow the same bit as the offset above, or the pivot would be added back without
    // having been subtracted.
    const ixVec3d c = (flags & kPivot) != 0 ? pivot : ixVec3d(0.0, 0.0, 0.0);
    const ixVec3d t = (flags & kTranslation) != 0 ? translation : ixVec3d(0.0, 0.0, 0.0);
    m *= ixMtx4d(ixVec3d(c) + t);
    *out = m;
    if ((flags & kMirror) != 0) {
        out->FlipMirror(0);
    }
}
