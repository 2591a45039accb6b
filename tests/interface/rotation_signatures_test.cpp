// Compile-time pins of the exported interface of the rotation ixRot3d and
// the parametric transform ixMtxPar4d.
//
// Every member is named with its exact type: return type, parameter types
// and passing modes, and const-qualification. Only ixRot3d::GetType is
// const; every other member, the Get operations included, is deliberately
// not, and both assignments take a non-const source, so neither a const
// object nor a temporary can be assigned from. Constructors are pinned with
// the type traits as far as they can tell the overloads apart. A change to
// any line here is a change to the library's binary interface.
#include <korvel/mtx4d.h>
#include <korvel/mtxpar4d.h>
#include <korvel/rot3d.h>
#include <korvel/vec3d.h>

#include "interface/pins.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

namespace {

using korvel_pins::ConvertsTo;

using korvel_pins::kHas;

template <class C>
using GetMirrorPlaneNormalOf = decltype(&C::GetMirrorPlaneNormal);
struct WithGetMirrorPlaneNormal {
    void GetMirrorPlaneNormal(ixVec3d&);
};
static_assert(kHas<GetMirrorPlaneNormalOf, WithGetMirrorPlaneNormal>, "the detector finds it");

// ---------------------------------------------------------------------------
// ixRot3d

static_assert(std::is_default_constructible<ixRot3d>::value, "ixRot3d()");
CONSTRUCTS(ixRot3d, const ixRot3d&);
CONSTRUCTS(ixRot3d, double, double, double);
CONSTRUCTS(ixRot3d, ConvertsTo<ixVec3d>, double);
CONSTRUCTS(ixRot3d, const ixVec3d&, const ixVec3d&);
static_assert(!std::is_convertible<double, ixRot3d>::value &&
                  !std::is_convertible<const ixVec3d&, ixRot3d>::value,
              "no one-argument conversion to a rotation");
PIN(ixRot3d& (ixRot3d::*)(ixRot3d&), &ixRot3d::operator=);
static_assert(!std::is_assignable<ixRot3d&, const ixRot3d&>::value &&
                  !std::is_assignable<ixRot3d&, ixRot3d>::value,
              "a rotation is assigned only from a non-const lvalue");
PIN(std::int16_t (ixRot3d::*)() const, &ixRot3d::GetType);
PIN(void (ixRot3d::*)(double, double, double), &ixRot3d::SetEuler);
PIN(void (ixRot3d::*)(double*, double*, double*), &ixRot3d::GetEuler);
PIN(void (ixRot3d::*)(ixVec3d, ixVec3d), &ixRot3d::SetAlign);
PIN(void (ixRot3d::*)(ixVec3d*, ixVec3d*), &ixRot3d::GetAlign);
PIN(void (ixRot3d::*)(ixVec3d, double), &ixRot3d::SetAxis);
PIN(int (ixRot3d::*)(ixVec3d&), &ixRot3d::GetAxis);
PIN(void (ixRot3d::*)(ixVec3d*, double*), &ixRot3d::GetAxis);
PIN(int (ixRot3d::*)(double&), &ixRot3d::GetAngle);
PIN(void (ixRot3d::*)(), &ixRot3d::SetIdentity);
PIN(void (ixRot3d::*)(ixMtx4d*), &ixRot3d::GetMatrix);

// ---------------------------------------------------------------------------
// ixMtxPar4d

static_assert(std::is_default_constructible<ixMtxPar4d>::value, "ixMtxPar4d()");
CONSTRUCTS(ixMtxPar4d, ConvertsTo<unsigned long>);
CONSTRUCTS(ixMtxPar4d, const ixMtxPar4d&);
CONSTRUCTS(ixMtxPar4d, ixVec3d&, ixRot3d&, double);
DOES_NOT_CONSTRUCT(ixMtxPar4d, const ixVec3d&, ixRot3d&, double);
DOES_NOT_CONSTRUCT(ixMtxPar4d, ixVec3d&, const ixRot3d&, double);
CONSTRUCTS(ixMtxPar4d, const ixCoord3d&, const ixVec3d&, const ixCoord3d&, const ixVec3d&);
CONSTRUCTS(ixMtxPar4d, ConvertsTo<ixMtx4d>);
static_assert(!std::is_convertible<unsigned long, ixMtxPar4d>::value &&
                  !std::is_convertible<const ixMtx4d&, ixMtxPar4d>::value,
              "the one-argument constructors are explicit");
PIN(ixMtxPar4d& (ixMtxPar4d::*)(ixMtxPar4d&), &ixMtxPar4d::operator=);
static_assert(!std::is_assignable<ixMtxPar4d&, const ixMtxPar4d&>::value &&
                  !std::is_assignable<ixMtxPar4d&, ixMtxPar4d>::value,
              "a transform is assigned only from a non-const lvalue");
PIN(void (ixMtxPar4d::*)(), &ixMtxPar4d::SetIdentity);
PIN(unsigned long (ixMtxPar4d::*)(), &ixMtxPar4d::GetFlags);
PIN(void (ixMtxPar4d::*)(unsigned long), &ixMtxPar4d::SetFlags);
PIN(void (ixMtxPar4d::*)(ixVec3d&), &ixMtxPar4d::GetPivot);
PIN(void (ixMtxPar4d::*)(ixVec3d&), &ixMtxPar4d::SetPivot);
PIN(void (ixMtxPar4d::*)(ixVec3d&), &ixMtxPar4d::GetTranslation);
PIN(void (ixMtxPar4d::*)(ixVec3d&), &ixMtxPar4d::SetTranslation);
PIN(void (ixMtxPar4d::*)(double&, double&, double&), &ixMtxPar4d::GetScale);
PIN(void (ixMtxPar4d::*)(double), &ixMtxPar4d::SetScale);
PIN(void (ixMtxPar4d::*)(double, double, double), &ixMtxPar4d::SetScale);
PIN(void (ixMtxPar4d::*)(ixRot3d&), &ixMtxPar4d::GetRotation);
PIN(void (ixMtxPar4d::*)(ixRot3d&), &ixMtxPar4d::SetRotation);
PIN(void (ixMtxPar4d::*)(ixVec3d&), &ixMtxPar4d::SetMirrorPlaneNormal);
static_assert(!kHas<GetMirrorPlaneNormalOf, ixMtxPar4d>, "no operation reads the mirror normal");
PIN(void (ixMtxPar4d::*)(ixMtx4d*), &ixMtxPar4d::GetMatrix);

// Everything above is checked while this file compiles; the test only gives
// the program something to run.
TEST(RotationInterface, SignaturesAreExact) {
    SUCCEED();
}

} // namespace
