// Rotation of space held in one of three forms: three Euler angles, a pair
// of alignment directions, or an axis with an angle.
//
// ixRot3d is a tagged value: a 16-bit type code, then six doubles whose
// meaning depends on the code.
//
//   type 1  Euler angles     values 0..2 the three angles, 3..5 zero
//   type 2  alignment pair   values 0..2 the first direction, 3..5 the second
//   type 3  axis and angle   values 0..2 the axis, 3 the angle, 4..5 zero
//
// Each Set operation switches the code and overwrites all six values; each
// Get operation answers only for its own form and otherwise writes nothing.
// Directions and axes are stored as given, never normalised. Angles are in
// radians. Only the axis-and-angle form yields a matrix; the library gives
// the Euler angles no axis order and the alignment pair no meaning beyond
// the identity pair (0, 0, 1), (1, 0, 0).
//
// Every member except GetType is deliberately not const, the Get operations
// included: the signatures are the library's binary interface. For the same
// reason the assignment takes a non-const source, so neither a const
// rotation nor a temporary can be assigned from (copy-construct instead).
// The assignment goes through the Get and Set operations, which makes the
// class not trivially copyable; copy construction copies the bytes.
#pragma once

#include <korvel/export.h>
#include <korvel/mtx4d.h>
#include <korvel/vec3d.h>

#include <cstdint>
#include <type_traits>

class KORVEL_API ixRot3d {
public:
    /// Type 3: axis (0, 0, 1), angle 0.
    ixRot3d();
    /// Copies the type code and all six values, whatever the code.
    ixRot3d(const ixRot3d&) = default;
    /// SetEuler(a, b, c).
    ixRot3d(double a, double b, double c);
    /// SetAxis(axis, angle).
    ixRot3d(ixVec3d axis, double angle);
    /// The turn of direction a onto direction b: axis a x b, not normalised
    /// (length |a| |b| sin t), angle t = a.AngleBetween(b). When
    /// |a x b|^2 < 1e-8 (strict; parallel, or a direction almost zero) the
    /// axis is (1, 0, 0) and the angle 0 if a . b > 0, else korvel::Pi().
    /// Type 3.
    ixRot3d(const ixVec3d& a, const ixVec3d& b);
    /// Copies the type code, then the values of form 1, 2 or 3 through the
    /// source's Get and this rotation's Set operation (so the unused values
    /// of the form become zero). For any other code only the code is copied
    /// and the six values keep what they held.
    ixRot3d& operator=(ixRot3d& r);
    ~ixRot3d() = default;

    /// The type code. The operations store only 1, 2 or 3; another code
    /// read from elsewhere is kept and answers no Get operation.
    std::int16_t GetType() const;

    /// Type 1: values := (a, b, c, 0, 0, 0).
    void SetEuler(double a, double b, double c);
    /// Type 1 only: writes values 0, 1, 2 to *a, *b, *c; otherwise nothing.
    void GetEuler(double* a, double* b, double* c);
    /// Type 2: values := (first, second).
    void SetAlign(ixVec3d first, ixVec3d second);
    /// Type 2 only: writes the two directions; otherwise nothing.
    void GetAlign(ixVec3d* first, ixVec3d* second);
    /// Type 3: values := (axis, angle, 0, 0).
    void SetAxis(ixVec3d axis, double angle);
    /// Type 3 only: writes the axis and returns 1; otherwise returns 0 and
    /// writes nothing.
    int GetAxis(ixVec3d& axis);
    /// Type 3 only: writes the axis and the angle; otherwise nothing.
    void GetAxis(ixVec3d* axis, double* angle);
    /// Type 3 only: writes the angle and returns 1; otherwise returns 0 and
    /// writes nothing.
    int GetAngle(double& angle);

    /// The identity in the current form: Euler (0, 0, 0); the pair
    /// (0, 0, 1), (1, 0, 0); or axis (0, 0, 1) with angle 0. Any other code
    /// changes nothing.
    void SetIdentity();
    /// Type 3 only: *m := the ixMtx4d rotation about the line through the
    /// origin along the axis (normalised there; an axis whose components are
    /// all below 1e-6 in magnitude gives the identity) by the angle,
    /// counter-clockwise for a positive angle. Otherwise *m is not touched.
    void GetMatrix(ixMtx4d* m);

private:
    std::int16_t type;
    double values[6];
};

static_assert(sizeof(ixRot3d) == 8 + 6 * sizeof(double),
              "ixRot3d is a 16-bit code padded to 8 bytes, then six doubles");
static_assert(std::is_standard_layout<ixRot3d>::value, "ixRot3d has standard layout");
static_assert(std::is_trivially_copy_constructible<ixRot3d>::value &&
                  std::is_trivially_destructible<ixRot3d>::value,
              "ixRot3d is copy-constructed as plain memory and needs no destruction");
static_assert(!std::is_trivially_copyable<ixRot3d>::value,
              "ixRot3d assigns through its Get and Set operations");
