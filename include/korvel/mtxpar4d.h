// Parametric transform: a 4x4 transform kept as editable parameters (pivot,
// translation, scale, rotation, mirror) with flag bits that select which
// parameters take part, assembled into an ixMtx4d on request.
//
// Flag bits read by GetMatrix (all other bits are stored and returned but
// have no effect):
//
//   0x1      pivot: rotate about the pivot c
//   0x2      translation: add the translation t last
//   0x4      rotation: apply the rotation R (axis-and-angle form only)
//   0x10     uniform scale by scale x (scale y and z are never used)
//   0x20     not read; the flag constructor clears 0x10 when it is given
//   0x10000  mirror: negate the x coordinate of the input first
//
// With s = scale x (1 without 0x10), R the identity without 0x4 or when the
// rotation holds another form, c = 0 without 0x1 and t = 0 without 0x2, a
// point p maps to s*(p*R) + (c - c*R) + t under the row-vector convention of
// <korvel/mtx4d.h>, with x negated first under 0x10000. The scale is not
// centred on the pivot.
//
// No Set operation changes the flags: a parameter takes part only when its
// flag is set, and keeps its value while the flag is clear. The mirror plane
// normal is stored, copied and cleared but read by no operation. Members are
// deliberately not const and the assignment takes a non-const source: the
// signatures are the library's binary interface (see <korvel/rot3d.h>). The
// one-argument constructors are explicit, so that neither a number nor a
// matrix becomes a transform unnoticed.
#pragma once

#include <korvel/export.h>
#include <korvel/mtx4d.h>
#include <korvel/rot3d.h>
#include <korvel/vec3d.h>

#include <cstdint>
#include <type_traits>

class KORVEL_API ixMtxPar4d {
public:
    /// Pivot and translation 0, scales 1, the default rotation (axis
    /// (0, 0, 1), angle 0), mirror normal 0, flags 0.
    ixMtxPar4d();
    /// As the default, then flags := f & 0xFFFF, with 0x10 cleared when 0x20
    /// is among them: 0x10000 cannot be set this way.
    explicit ixMtxPar4d(unsigned long f);
    /// Copies every field; the rotation with its code and all six values.
    ixMtxPar4d(const ixMtxPar4d&) = default;
    /// Pivot 0, translation t, rotation := r (ixRot3d assignment), scales
    /// (s, s, s), mirror normal 0, flags 0x16 (translation, rotation, scale).
    ixMtxPar4d(ixVec3d& t, ixRot3d& r, double s);
    /// Carries point p to q and turns direction d onto e: rotation about the
    /// axis d x e (of the directions as given, normalised) by acos of the
    /// clamped cosine of d and e; pivot p, translation q - p, scales 1, mirror
    /// normal 0, flags 0x17. When every component of the normalised d x e is
    /// below 1e-6 in magnitude (strict) the axis is the half-turn axis of the
    /// 4x4 alignment (a perpendicular of d, normalised) and the angle 0 when
    /// the cosine is > 0, else korvel::Pi().
    ixMtxPar4d(const ixCoord3d& p, const ixVec3d& d, const ixCoord3d& q, const ixVec3d& e);
    /// Decomposes a rigid matrix (a copy; the caller's is not changed). When
    /// m.IsMirrored() (3x3 determinant <= 0) flags := 0x10000 and row 0 of the
    /// block is negated; the rotation is the quaternion of the block
    /// (EyeMatToQuat), as axis (its vector part, normalised unless shorter
    /// than 1e-6) and angle 2*acos(w) with w clamped to [-1, 1]; translation
    /// := row 3; flags |= 0x6. No scale is extracted: a scaled block gives a
    /// meaningless rotation. For a rigid m, GetMatrix reproduces m.
    explicit ixMtxPar4d(ixMtx4d m);
    /// Copies pivot, translation and scales, assigns the rotation with the
    /// ixRot3d assignment, copies the mirror normal and the flags.
    ixMtxPar4d& operator=(ixMtxPar4d& p);
    ~ixMtxPar4d() = default;

    /// Pivot, translation and mirror normal := 0, scales := 1, the rotation's
    /// own SetIdentity (in its current form); the flags are kept.
    void SetIdentity();

    /// All 32 flag bits.
    unsigned long GetFlags();
    /// Replaces all 32 flag bits, unmasked (bits above 32 of a wider
    /// unsigned long are dropped).
    void SetFlags(unsigned long f);

    void GetPivot(ixVec3d& c);
    void SetPivot(ixVec3d& c);
    void GetTranslation(ixVec3d& t);
    void SetTranslation(ixVec3d& t);
    void GetScale(double& sx, double& sy, double& sz);
    /// Scale x, y and z := s.
    void SetScale(double s);
    void SetScale(double sx, double sy, double sz);
    /// r := the rotation, by ixRot3d assignment.
    void GetRotation(ixRot3d& r);
    /// The rotation := r, by ixRot3d assignment.
    void SetRotation(ixRot3d& r);
    void SetMirrorPlaneNormal(ixVec3d& n);

    /// *out := the assembled matrix, all sixteen elements: from the identity,
    /// row 3 := -pivot (0x1); the block scaled by scale x (0x10); times the
    /// rotation's matrix (0x4); times the translation by pivot (0x1) plus
    /// translation (0x2); then row 0 of the block negated (0x10000).
    void GetMatrix(ixMtx4d* out);

private:
    ixVec3d pivot;
    ixVec3d translation;
    double scaleX;
    double scaleY;
    double scaleZ;
    ixRot3d rotation;
    ixVec3d mirrorNormal;
    std::uint32_t flags;
};

static_assert(sizeof(ixMtxPar4d) ==
                  3 * sizeof(ixVec3d) + 3 * sizeof(double) + sizeof(ixRot3d) + sizeof(double),
              "ixMtxPar4d is its fields in order, the 32-bit flags padded to 8 bytes");
static_assert(std::is_standard_layout<ixMtxPar4d>::value, "ixMtxPar4d has standard layout");
static_assert(std::is_trivially_copy_constructible<ixMtxPar4d>::value &&
                  std::is_trivially_destructible<ixMtxPar4d>::value,
              "ixMtxPar4d is copy-constructed as plain memory and needs no destruction");
