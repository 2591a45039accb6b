// Compile-time pins of the exported interface of the tuple, vector and matrix
// headers.
//
// Every member and free function is named with its exact type: return type,
// parameter types and passing modes, and const-qualification. A pin is a
// template argument of member-pointer (or function-pointer) type. A template
// argument admits no conversion of such a pointer other than dropping
// noexcept (in particular not the base-to-derived one a function argument
// would allow), so a pin compiles only when the named class itself declares
// the member with exactly that type. Protected members are reached through
// probe classes that re-publish them; the one private member is reached
// through an explicit instantiation, which is exempt from access checks.
//
// Constructors cannot be named this way; they are pinned with the type traits
// as far as the traits can tell overloads apart. Argument types that convert
// to exactly one parameter type (ConvertsTo<T>) show that a constructor with
// that parameter exists, or that it does not, without being confused by the
// implicit conversions between tuples, vectors and points.
//
// Several members that change nothing are deliberately not const, and several
// members are deliberately absent; both are pinned. A change to any line here
// is a change to the library's binary interface: a host module built against
// the old headers would no longer link.
#include <korvel/mtx3d.h>
#include <korvel/mtx4d.h>
#include <korvel/mtx4d_conversions.h>
#include <korvel/vec2d.h>
#include <korvel/vec2f.h>
#include <korvel/vec3d.h>
#include <korvel/vec3f.h>
#include <korvel/vec4d.h>
#include <korvel/win_types.h>

#include "interface/pins.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

namespace {

// ---------------------------------------------------------------------------
// Helpers

using korvel_pins::ConvertsTo;

using korvel_pins::kHas;

// Names whose mere public accessibility is tested.
template <class C>
using AddOf = decltype(&C::Add);
// These name aliases are valid only when C has an accessible, single member of that name. A
// missing, protected, private or overloaded name makes decltype(&C::name) ill-formed, and Detect
// turns that into false instead of a compile error. They see the name alone, never its signature,
// so they must not be used for a name with several overloads.
template <class C>
using SubOf = decltype(&C::Sub);
template <class C>
using ScaleOf = decltype(&C::Scale);
template <class C>
using DivOf = decltype(&C::Div);
template <class C>
using AddToSelfOf = decltype(&C::AddToSelf);
template <class C>
using SubFromSelfOf = decltype(&C::SubFromSelf);
template <class C>
using ScaleSelfOf = decltype(&C::ScaleSelf);
template <class C>
using DivSelfOf = decltype(&C::DivSelf);
// Mul belongs to the protected set even though it is the one block that takes a matrix. Its
// signature differs between the tuples, which does not matter here because the alias looks at the
// name only.
template <class C>
using MulOf = decltype(&C::Mul);
// ixMtx4d declares this member privately, so the alias is expected to fail for it.
// PublicDeterminant3 below is the class for which it succeeds.
template <class C>
using Determinant3Of = decltype(&C::Determinant3);
// Naming operator/ without a cast works because the classes that divide declare a single overload
// of it, the one taking a number. A second overload would leave the address without a target type
// and the alias would stop finding it.
template <class C>
using DivisionOf = decltype(&C::operator/);
template <class C>
using DistPtPtOf = decltype(&C::DistPtPt);
template <class C>
using DistSqrPtPtOf = decltype(&C::DistSqrPtPt);
template <class C>
using SignedDistPlaneOf = decltype(&C::SignedDistPlane);
template <class C>
using DistPlaneOf = decltype(&C::DistPlane);
template <class C>
using PerpOf = decltype(&C::Perp);
template <class C>
using PerpSelfOf = decltype(&C::PerpSelf);
template <class C>
using SignZCrossOf = decltype(&C::SignZCross);
template <class C>
using SetFromClrRefOf = decltype(&C::SetFromClrRef);
template <class C>
using IsNullWithinTolOf = decltype(&C::IsNullWithinTol);
template <class C>
using CleanToTolOf = decltype(&C::CleanToTol);
template <class C>
using CrossOf = decltype(&C::Cross);

// Overloads whose presence with one exact type is tested.
template <class C>
using PointPlusPoint = decltype(static_cast<C (C::*)(const C&)>(&C::operator+));
// The cast supplies the target type that picks one overload. It is needed because operator* is
// declared both for a number and for a matrix on the float vectors, so its bare address would be
// ambiguous. The match is exact: non-const, returning C by value and taking float. An
// operator*(double) would not be found.
template <class C>
using ScaleByFloat = decltype(static_cast<C (C::*)(float)>(&C::operator*));
// The in-place form must return C&, so an operator*= that returned void or a copy would not be
// detected.
template <class C>
using ScaleByFloatInPlace = decltype(static_cast<C& (C::*)(float)>(&C::operator*=));
// Only a parameter of type const ixMtx4d& matches. A class whose matrix product takes ixMtx3d is
// reported as having none, which is what the planar float types rely on further down.
template <class C>
using TimesMtx4d = decltype(static_cast<C (C::*)(const ixMtx4d&)>(&C::operator*));
template <class C>
using TimesMtx4dInPlace = decltype(static_cast<C& (C::*)(const ixMtx4d&)>(&C::operator*=));
// This one tests a call rather than an address, so it asks whether set accepts a single pointer.
// declval<C&>() gives a non-const object, which is required because set is not const. An overload
// that takes separate numbers does not match, since one argument is too few for it.
template <class C>
using ArraySetDouble = decltype(std::declval<C&>().set(std::declval<const double*>()));
// The element type matters: a const float* does not convert to const double*, so this alias and
// the one above detect different overloads.
template <class C>
using ArraySetFloat = decltype(std::declval<C&>().set(std::declval<const float*>()));

// The protected building blocks are not reachable from outside the class.
template <class C>
constexpr bool kBuildingBlocksHidden =
    !kHas<AddOf, C> && !kHas<SubOf, C> && !kHas<ScaleOf, C> && !kHas<DivOf, C> &&
    !kHas<AddToSelfOf, C> && !kHas<SubFromSelfOf, C> && !kHas<ScaleSelfOf, C> &&
    !kHas<DivSelfOf, C> && !kHas<MulOf, C>;

// Probes that re-publish the protected building blocks. &Probe::Add has the
// type of the base's member, R (Base::*)(...).
template <class Base>
struct BuildingBlocks : Base {
    using Base::Add;
    using Base::AddToSelf;
    using Base::Div;
    using Base::DivSelf;
    using Base::Mul;
    using Base::Scale;
    using Base::ScaleSelf;
    using Base::Sub;
    using Base::SubFromSelf;
};
using Tuple3dProbe = BuildingBlocks<ixTuple3d>;
using Tuple2dProbe = BuildingBlocks<ixTuple2d>;
using Tuple2fProbe = BuildingBlocks<ixTuple2f>;
using Tuple3fProbe = BuildingBlocks<ixTuple3f>;
using Vec4dProbe = BuildingBlocks<ixVec4d>;

// Explicit instantiation ignores access, so it can name a private member;
// the instantiation compiles only for the member's exact type.
template <class T, T>
struct PinnedPrivate {};

// The detectors find what does exist, so that each "no such member" below
// fails when the member appears.
struct PublicDeterminant3 {
    // A declaration is enough, because the detector only takes the address inside decltype, which
    // evaluates nothing. The function is never called and needs no definition.
    double Determinant3() const;
};
struct FloatArraySet {
    // Neither float tuple has an array form of set, so the detector for it has to be proved on a
    // class made for the purpose.
    void set(const float*);
};
// All nine name detectors are shown to succeed on a probe that makes the names public. The last
// term checks the combined constant as well: on Vec4dProbe it must come out false. Without this, a
// misspelt alias would be false for every class and kBuildingBlocksHidden would hold for no good
// reason.
static_assert(kHas<AddOf, Tuple3dProbe> && kHas<SubOf, Tuple3dProbe> &&
                  kHas<ScaleOf, Tuple3dProbe> && kHas<DivOf, Tuple3dProbe> &&
                  kHas<AddToSelfOf, Tuple3dProbe> && kHas<SubFromSelfOf, Tuple3dProbe> &&
                  kHas<ScaleSelfOf, Tuple3dProbe> && kHas<DivSelfOf, Tuple3dProbe> &&
                  kHas<MulOf, Tuple3dProbe> && !kBuildingBlocksHidden<Vec4dProbe>,
              "building-block detectors");
// Each detector is paired with a class whose pins further down confirm the overload it looks for,
// for instance ScaleByFloat with ixVec2f::operator*(float). A detector that is later used in a
// negative check needs a positive case here.
static_assert(kHas<Determinant3Of, PublicDeterminant3> && kHas<ArraySetFloat, FloatArraySet> &&
                  kHas<ArraySetDouble, ixTuple3d> && kHas<DivisionOf, ixVec3d> &&
                  kHas<PointPlusPoint, ixVec3d> && kHas<ScaleByFloat, ixVec2f> &&
                  kHas<ScaleByFloatInPlace, ixVec2f> && kHas<TimesMtx4d, ixVec3f> &&
                  kHas<TimesMtx4dInPlace, ixVec3f>,
              "operator and overload detectors");
// The names checked as absent from the float types or from ixVec4d are found here on the double
// classes that do have them. Renaming such a member breaks this assertion, so the absence checks
// cannot go on passing merely because the name no longer exists anywhere.
static_assert(kHas<DistPtPtOf, ixCoord3d> && kHas<DistSqrPtPtOf, ixCoord3d> &&
                  kHas<SignedDistPlaneOf, ixCoord3d> && kHas<DistPlaneOf, ixCoord3d> &&
                  kHas<PerpOf, ixVec2d> && kHas<PerpSelfOf, ixVec2d> &&
                  kHas<SignZCrossOf, ixVec2d> && kHas<SetFromClrRefOf, ixVec3d> &&
                  kHas<IsNullWithinTolOf, ixTuple3d> && kHas<CleanToTolOf, ixTuple3d> &&
                  kHas<CrossOf, ixVec3d>,
              "member name detectors");

// ---------------------------------------------------------------------------
// ixTuple3d

PIN(double ixTuple3d::*, &ixTuple3d::x);
// Pinned is always true, so a mismatch does not make the static_assert false; the template
// argument itself is rejected. For a data member the pin fixes the element type and the declaring
// class. It does not fix the order or offset of the members.
PIN(double ixTuple3d::*, &ixTuple3d::y);
PIN(double ixTuple3d::*, &ixTuple3d::z);
// The trait only asks whether the object can be created without arguments. It says nothing about
// the values the components then hold.
static_assert(std::is_default_constructible<ixTuple3d>::value, "ixTuple3d()");
// is_constructible allows the usual arithmetic conversions, so this would also hold if the
// parameters were float. It shows that a three-number constructor exists, not its exact parameter
// types.
CONSTRUCTS(ixTuple3d, double, double, double);
// The argument spends its one user-defined conversion on becoming a const double*. It therefore
// cannot first turn into an ixTuple3d and then match the copy constructor, so success means that a
// constructor takes the pointer itself.
CONSTRUCTS(ixTuple3d, ConvertsTo<const double*>);
CONSTRUCTS(ixTuple3d, const ixTuple3d&);
PIN(ixTuple3d& (ixTuple3d::*)(const ixTuple3d&), &ixTuple3d::operator=);
// set is overloaded, and the member-pointer type in the pin selects which overload is named. Each
// overload needs its own line, because removing one leaves the pin of the other valid.
PIN(void (ixTuple3d::*)(double, double, double), &ixTuple3d::set);
PIN(void (ixTuple3d::*)(const double*), &ixTuple3d::set);
// The non-const subscript returns a reference, so a component can be written through it. The const
// one below returns a copy. Both take long, which is a different type from int even where the two
// have the same size.
PIN(double& (ixTuple3d::*)(long), &ixTuple3d::operator[]);
PIN(double (ixTuple3d::*)(long) const, &ixTuple3d::operator[]);
// The result is int, not bool. Callers would mostly compile unchanged with bool, but the pin would
// not, because the return type is part of the member's type.
PIN(int (ixTuple3d::*)(const ixTuple3d&) const, &ixTuple3d::operator==);
PIN(int (ixTuple3d::*)(const ixTuple3d&, double) const, &ixTuple3d::IsEqualWithinTol);
// The tolerance is float although the components are double, unlike in IsEqualWithinTol above. A
// caller who passes 0.1 therefore hands over about 0.1000000015.
PIN(int (ixTuple3d::*)(float) const, &ixTuple3d::IsNullWithinTol);
// This returns long where the neighbouring comparisons return int. On a platform where both have
// 32 bits they are still distinct types, so the pin tells them apart.
PIN(long (ixTuple3d::*)(const ixTuple3d&, double) const, &ixTuple3d::IsColinear);
PIN(void (ixTuple3d::*)(double), &ixTuple3d::CleanToTol);

// protected
PIN(ixTuple3d (ixTuple3d::*)(const ixTuple3d&), &Tuple3dProbe::Add);
// The member-pointer type names ixTuple3d, not the probe: a using-declaration changes the access
// of a name but not the class it belongs to. Writing Tuple3dProbe::* here would not compile.
PIN(ixTuple3d (ixTuple3d::*)(const ixTuple3d&), &Tuple3dProbe::Sub);
PIN(ixTuple3d (ixTuple3d::*)(double), &Tuple3dProbe::Scale);
PIN(ixTuple3d (ixTuple3d::*)(double), &Tuple3dProbe::Div);
// The in-place blocks return nothing, whereas the public compound operators of the derived classes
// return a reference to the object. The two layers therefore need separate pins.
PIN(void (ixTuple3d::*)(const ixTuple3d&), &Tuple3dProbe::AddToSelf);
PIN(void (ixTuple3d::*)(const ixTuple3d&), &Tuple3dProbe::SubFromSelf);
PIN(void (ixTuple3d::*)(double), &Tuple3dProbe::ScaleSelf);
PIN(void (ixTuple3d::*)(double), &Tuple3dProbe::DivSelf);
// The three components come back through double references and the function also returns a pointer
// to const double. It is const, unlike the other building blocks of this class, so the tuple
// itself is left unchanged by its type.
PIN(const double* (ixTuple3d::*)(const ixMtx4d&, double&, double&, double&) const,
    &Tuple3dProbe::Mul);
// The derived classes are checked too, because a public using-declaration in either of them would
// expose a block while ixTuple3d itself still kept it protected.
static_assert(kBuildingBlocksHidden<ixTuple3d> && kBuildingBlocksHidden<ixVec3d> &&
                  kBuildingBlocksHidden<ixCoord3d>,
              "ixTuple3d building blocks are protected");

// ---------------------------------------------------------------------------
// ixVec3d

static_assert(std::is_convertible<ixVec3d*, ixTuple3d*>::value,
              "ixVec3d derives publicly from ixTuple3d");
static_assert(std::is_default_constructible<ixVec3d>::value, "ixVec3d()");
CONSTRUCTS(ixVec3d, double, double, double);
// Unlike the planar and the single-precision vectors, ixVec3d accepts a bare array. The same holds
// for ixCoord3d.
CONSTRUCTS(ixVec3d, ConvertsTo<const double*>);
CONSTRUCTS(ixVec3d, const ixVec3d&);
// The argument yields a reference to the base tuple. A base does not convert to const ixVec3d&
// without another constructor call, which would be a second user-defined conversion, so the copy
// constructor cannot satisfy this check in place of the tuple constructor.
CONSTRUCTS(ixVec3d, ConvertsTo<const ixTuple3d&>);
CONSTRUCTS(ixVec3d, const ixCoord3d&); // through the base
PIN(ixVec3d& (ixVec3d::*)(const ixVec3d&), &ixVec3d::operator=);
// The binary operators are not const, so these members cannot be called on a const left operand. A
// temporary is still allowed, because a non-const member function may be called on a non-const
// temporary.
PIN(ixVec3d (ixVec3d::*)(const ixVec3d&), &ixVec3d::operator+);
PIN(ixVec3d (ixVec3d::*)(const ixVec3d&), &ixVec3d::operator-);
// Unary and binary minus share one name. The empty parameter list is what selects the unary form.
PIN(ixVec3d (ixVec3d::*)(), &ixVec3d::operator-);
PIN(ixVec3d (ixVec3d::*)(double), &ixVec3d::operator*);
PIN(ixVec3d (ixVec3d::*)(double), &ixVec3d::operator/);
// Matrix products are written with the vector on the left here. ixMtx4d has its own operator* for
// the opposite order, pinned in its section, and that one is const.
PIN(ixVec3d (ixVec3d::*)(const ixMtx4d&), &ixVec3d::operator*);
PIN(ixVec3d& (ixVec3d::*)(const ixVec3d&), &ixVec3d::operator+=);
PIN(ixVec3d& (ixVec3d::*)(const ixVec3d&), &ixVec3d::operator-=);
PIN(ixVec3d& (ixVec3d::*)(double), &ixVec3d::operator*=);
PIN(ixVec3d& (ixVec3d::*)(double), &ixVec3d::operator/=);
PIN(ixVec3d& (ixVec3d::*)(const ixMtx4d&), &ixVec3d::operator*=);
PIN(double (ixVec3d::*)(const ixVec3d&) const, &ixVec3d::Dot);
// Cross is not const although Dot above is. Code that holds a const vector can take the dot
// product with it but cannot call Cross on it.
PIN(ixVec3d (ixVec3d::*)(const ixVec3d&), &ixVec3d::Cross);
PIN(double (ixVec3d::*)() const, &ixVec3d::Length);
PIN(double (ixVec3d::*)() const, &ixVec3d::LengthSq);
// Normalize returns a vector by value and NormalizeSelf returns a number. Neither is const, so
// Normalize cannot be called on a const vector even though its result is a separate object.
PIN(ixVec3d (ixVec3d::*)(), &ixVec3d::Normalize);
PIN(double (ixVec3d::*)(), &ixVec3d::NormalizeSelf);
PIN(double (ixVec3d::*)(const ixVec3d&) const, &ixVec3d::AngleBetween);
PIN(double (ixVec3d::*)(const ixVec3d&) const, &ixVec3d::CosineAngleBetween);
PIN(int (ixVec3d::*)(const ixVec3d&, double) const, &ixVec3d::IsPerp);
// This is the only SameDir that is const. The ones on ixVec2d, ixVec2f, ixVec3f and ixVec4d are
// not, so these lines cannot be copied from one class to another.
PIN(int (ixVec3d::*)(const ixVec3d&, double) const, &ixVec3d::SameDir);
PIN(void (ixVec3d::*)(unsigned long), &ixVec3d::SetFromClrRef);
// A conversion function has no separate return type, yet its member-pointer type is written with
// the target type as the result. It is not const, so a const ixVec3d cannot be converted through
// it.
PIN(ixVec2d (ixVec3d::*)(), &ixVec3d::operator ixVec2d);

// ---------------------------------------------------------------------------
// ixCoord3d

static_assert(std::is_convertible<ixCoord3d*, ixTuple3d*>::value,
              "ixCoord3d derives publicly from ixTuple3d");
static_assert(std::is_default_constructible<ixCoord3d>::value, "ixCoord3d()");
CONSTRUCTS(ixCoord3d, double, double, double);
CONSTRUCTS(ixCoord3d, ConvertsTo<const double*>);
CONSTRUCTS(ixCoord3d, const ixCoord3d&);
// This form is what makes a vector acceptable as the source of a point, as the next check shows:
// the vector binds to the base reference and needs no conversion function.
CONSTRUCTS(ixCoord3d, ConvertsTo<const ixTuple3d&>);
CONSTRUCTS(ixCoord3d, const ixVec3d&); // through the base
// The trait holds whether the second parameter is taken by reference or by value, so only the
// kinds and the order of the arguments are established here.
CONSTRUCTS(ixCoord3d, double, const ixVec3d&);
PIN(ixCoord3d& (ixCoord3d::*)(const ixCoord3d&), &ixCoord3d::operator=);
// The result types carry the difference between points and vectors: a point plus or minus a vector
// is a point, and a point minus a point is a vector. The two binary minus overloads are told apart
// by their parameter type.
PIN(ixCoord3d (ixCoord3d::*)(const ixVec3d&), &ixCoord3d::operator+);
PIN(ixCoord3d (ixCoord3d::*)(const ixVec3d&), &ixCoord3d::operator-);
PIN(ixVec3d (ixCoord3d::*)(const ixCoord3d&), &ixCoord3d::operator-);
// A point can be multiplied by a number but not divided by one; the absence of operator/ is
// asserted at the end of this section.
PIN(ixCoord3d (ixCoord3d::*)(double), &ixCoord3d::operator*);
PIN(ixCoord3d (ixCoord3d::*)(const ixMtx4d&), &ixCoord3d::operator*);
PIN(ixCoord3d& (ixCoord3d::*)(const ixVec3d&), &ixCoord3d::operator+=);
PIN(ixCoord3d& (ixCoord3d::*)(const ixVec3d&), &ixCoord3d::operator-=);
PIN(ixCoord3d& (ixCoord3d::*)(double), &ixCoord3d::operator*=);
PIN(ixCoord3d& (ixCoord3d::*)(const ixMtx4d&), &ixCoord3d::operator*=);
PIN(ixCoord3d (ixCoord3d::*)(const ixMtx4d&), &ixCoord3d::MulNormalize);
PIN(double (ixCoord3d::*)(const ixCoord3d&) const, &ixCoord3d::DistPtPt);
PIN(double (ixCoord3d::*)(const ixCoord3d&) const, &ixCoord3d::DistSqrPtPt);
// The plane is given as a point and a vector. SignedDistPlane and DistPlane have identical types,
// so the pins would not notice if the two bodies were exchanged.
PIN(double (ixCoord3d::*)(const ixCoord3d&, const ixVec3d&) const, &ixCoord3d::SignedDistPlane);
PIN(double (ixCoord3d::*)(const ixCoord3d&, const ixVec3d&) const, &ixCoord3d::DistPlane);
PIN(ixCoord2d (ixCoord3d::*)(), &ixCoord3d::operator ixCoord2d);
// The detector looks for an overload declared with a point parameter. It does not ask whether the
// expression p + q compiles, which could also happen by converting q to a vector.
static_assert(!kHas<PointPlusPoint, ixCoord3d>, "no ixCoord3d + ixCoord3d");
static_assert(!kHas<DivisionOf, ixCoord3d>, "no division of an ixCoord3d");

// ---------------------------------------------------------------------------
// ixTuple2d

PIN(double ixTuple2d::*, &ixTuple2d::x);
PIN(double ixTuple2d::*, &ixTuple2d::y);
static_assert(std::is_default_constructible<ixTuple2d>::value, "ixTuple2d()");
CONSTRUCTS(ixTuple2d, double, double);
CONSTRUCTS(ixTuple2d, ConvertsTo<const double*>);
CONSTRUCTS(ixTuple2d, const ixTuple2d&);
PIN(ixTuple2d& (ixTuple2d::*)(const ixTuple2d&), &ixTuple2d::operator=);
// The structure is named by its tag, tagPOINT, because that name, not the POINT alias, is the one
// that enters the mangled symbol. Together with the tuple form above and tagSIZE below, this makes
// three assignment overloads, and the parameter type picks one.
PIN(ixTuple2d& (ixTuple2d::*)(const tagPOINT&), &ixTuple2d::operator=);
PIN(ixTuple2d& (ixTuple2d::*)(const tagSIZE&), &ixTuple2d::operator=);
// The conversions to the integer types return objects by value and are not const, so a const tuple
// cannot be passed where a CPoint or CSize is expected by way of them.
PIN(CPoint (ixTuple2d::*)(), &ixTuple2d::operator CPoint);
PIN(CSize (ixTuple2d::*)(), &ixTuple2d::operator CSize);
PIN(void (ixTuple2d::*)(double, double), &ixTuple2d::set);
// The double tuples have this array form; the float tuples and ixVec4d do not, and that absence is
// asserted in their sections.
PIN(void (ixTuple2d::*)(const double*), &ixTuple2d::set);
PIN(double& (ixTuple2d::*)(long), &ixTuple2d::operator[]);
PIN(double (ixTuple2d::*)(long) const, &ixTuple2d::operator[]);
PIN(int (ixTuple2d::*)(const ixTuple2d&) const, &ixTuple2d::operator==);
PIN(int (ixTuple2d::*)(const ixTuple2d&, double) const, &ixTuple2d::IsEqualWithinTol);
// As in ixTuple3d, the tolerance is float here and double in the comparison above.
PIN(int (ixTuple2d::*)(float) const, &ixTuple2d::IsNullWithinTol);
PIN(long (ixTuple2d::*)(const ixTuple2d&, double) const, &ixTuple2d::IsColinear);
PIN(void (ixTuple2d::*)(double), &ixTuple2d::CleanToTol);

// protected
PIN(ixTuple2d (ixTuple2d::*)(const ixTuple2d&), &Tuple2dProbe::Add);
PIN(ixTuple2d (ixTuple2d::*)(const ixTuple2d&), &Tuple2dProbe::Sub);
PIN(ixTuple2d (ixTuple2d::*)(double), &Tuple2dProbe::Scale);
PIN(ixTuple2d (ixTuple2d::*)(double), &Tuple2dProbe::Div);
PIN(void (ixTuple2d::*)(const ixTuple2d&), &Tuple2dProbe::AddToSelf);
PIN(void (ixTuple2d::*)(const ixTuple2d&), &Tuple2dProbe::SubFromSelf);
PIN(void (ixTuple2d::*)(double), &Tuple2dProbe::ScaleSelf);
PIN(void (ixTuple2d::*)(double), &Tuple2dProbe::DivSelf);
// Planar tuples are multiplied by ixMtx3d and spatial ones by ixMtx4d, so there are two output
// references instead of three. The returned pointer is to const double here too.
PIN(const double* (ixTuple2d::*)(const ixMtx3d&, double&, double&) const, &Tuple2dProbe::Mul);
static_assert(kBuildingBlocksHidden<ixTuple2d> && kBuildingBlocksHidden<ixVec2d> &&
                  kBuildingBlocksHidden<ixCoord2d>,
              "ixTuple2d building blocks are protected");

// ---------------------------------------------------------------------------
// ixVec2d

static_assert(std::is_convertible<ixVec2d*, ixTuple2d*>::value,
              "ixVec2d derives publicly from ixTuple2d");
static_assert(std::is_default_constructible<ixVec2d>::value, "ixVec2d()");
CONSTRUCTS(ixVec2d, double, double);
CONSTRUCTS(ixVec2d, const ixVec2d&);
CONSTRUCTS(ixVec2d, ConvertsTo<const ixTuple2d&>);
// ConvertsTo is essential to this check. A plain const double* could become an ixTuple2d first and
// then match the constructor above, so the trait could report true although ixVec2d has no array
// constructor of its own.
DOES_NOT_CONSTRUCT(ixVec2d, ConvertsTo<const double*>);
PIN(ixVec2d& (ixVec2d::*)(const ixVec2d&), &ixVec2d::operator=);
PIN(ixVec2d (ixVec2d::*)(const ixVec2d&), &ixVec2d::operator+);
PIN(ixVec2d (ixVec2d::*)(const ixVec2d&), &ixVec2d::operator-);
PIN(ixVec2d (ixVec2d::*)(), &ixVec2d::operator-);
PIN(ixVec2d (ixVec2d::*)(double), &ixVec2d::operator*);
PIN(ixVec2d (ixVec2d::*)(double), &ixVec2d::operator/);
PIN(ixVec2d (ixVec2d::*)(const ixMtx3d&), &ixVec2d::operator*);
PIN(ixVec2d& (ixVec2d::*)(const ixVec2d&), &ixVec2d::operator+=);
PIN(ixVec2d& (ixVec2d::*)(const ixVec2d&), &ixVec2d::operator-=);
PIN(ixVec2d& (ixVec2d::*)(double), &ixVec2d::operator*=);
PIN(ixVec2d& (ixVec2d::*)(double), &ixVec2d::operator/=);
PIN(ixVec2d& (ixVec2d::*)(const ixMtx3d&), &ixVec2d::operator*=);
// The product with ixMtx4d is pinned only in its in-place form, whereas ixMtx3d has both forms.
// The same applies to ixCoord2d.
PIN(ixVec2d& (ixVec2d::*)(const ixMtx4d&), &ixVec2d::operator*=);
PIN(double (ixVec2d::*)(const ixVec2d&) const, &ixVec2d::Dot);
// The function is const but its argument is a non-const reference, so a const vector can be the
// left operand and not the argument.
PIN(double (ixVec2d::*)(ixVec2d&) const, &ixVec2d::SignZCross);
PIN(ixVec2d (ixVec2d::*)(), &ixVec2d::Perp);
// PerpSelf returns nothing, unlike NormalizeSelf, which returns a number. The suffix alone does
// not determine the result type.
PIN(void (ixVec2d::*)(), &ixVec2d::PerpSelf);
PIN(double (ixVec2d::*)() const, &ixVec2d::Length);
PIN(double (ixVec2d::*)() const, &ixVec2d::LengthSq);
PIN(ixVec2d (ixVec2d::*)(), &ixVec2d::Normalize);
PIN(double (ixVec2d::*)(), &ixVec2d::NormalizeSelf);
PIN(double (ixVec2d::*)(const ixVec2d&) const, &ixVec2d::AngleBetween);
PIN(double (ixVec2d::*)(const ixVec2d&) const, &ixVec2d::CosineAngleBetween);
PIN(int (ixVec2d::*)(const ixVec2d&, double) const, &ixVec2d::IsPerp);
// Not const, unlike IsPerp just above, which takes the same parameters.
PIN(int (ixVec2d::*)(const ixVec2d&, double), &ixVec2d::SameDir);
// Conversions exist in both directions between ixVec2d and ixVec3d, each as a non-const member
// function of its source class. The float vectors have neither, as asserted after ixCoord3f.
PIN(ixVec3d (ixVec2d::*)(), &ixVec2d::operator ixVec3d);

// ---------------------------------------------------------------------------
// ixCoord2d

static_assert(std::is_convertible<ixCoord2d*, ixTuple2d*>::value,
              "ixCoord2d derives publicly from ixTuple2d");
static_assert(std::is_default_constructible<ixCoord2d>::value, "ixCoord2d()");
CONSTRUCTS(ixCoord2d, double, double);
CONSTRUCTS(ixCoord2d, const ixCoord2d&);
CONSTRUCTS(ixCoord2d, ConvertsTo<const ixTuple2d&>);
// As with ixVec2d, the indirect argument type keeps the tuple's array constructor from making this
// trait true by way of an intermediate tuple.
DOES_NOT_CONSTRUCT(ixCoord2d, ConvertsTo<const double*>);
CONSTRUCTS(ixCoord2d, double, const ixVec2d&);
PIN(ixCoord2d& (ixCoord2d::*)(const ixCoord2d&), &ixCoord2d::operator=);
PIN(ixCoord2d (ixCoord2d::*)(const ixVec2d&), &ixCoord2d::operator+);
PIN(ixCoord2d (ixCoord2d::*)(const ixVec2d&), &ixCoord2d::operator-);
PIN(ixVec2d (ixCoord2d::*)(const ixCoord2d&), &ixCoord2d::operator-);
PIN(ixCoord2d (ixCoord2d::*)(double), &ixCoord2d::operator*);
PIN(ixCoord2d (ixCoord2d::*)(const ixMtx3d&), &ixCoord2d::operator*);
PIN(ixCoord2d& (ixCoord2d::*)(const ixVec2d&), &ixCoord2d::operator+=);
PIN(ixCoord2d& (ixCoord2d::*)(const ixVec2d&), &ixCoord2d::operator-=);
PIN(ixCoord2d& (ixCoord2d::*)(double), &ixCoord2d::operator*=);
PIN(ixCoord2d& (ixCoord2d::*)(const ixMtx3d&), &ixCoord2d::operator*=);
// Here too the ixMtx4d product is pinned only in place, and it must return the object itself as
// ixCoord2d&, not as the base tuple.
PIN(ixCoord2d& (ixCoord2d::*)(const ixMtx4d&), &ixCoord2d::operator*=);
PIN(ixCoord2d (ixCoord2d::*)(const ixMtx3d&), &ixCoord2d::MulNormalize);
PIN(double (ixCoord2d::*)(const ixCoord2d&) const, &ixCoord2d::DistPtPt);
PIN(double (ixCoord2d::*)(const ixCoord2d&) const, &ixCoord2d::DistSqrPtPt);
PIN(ixCoord3d (ixCoord2d::*)(), &ixCoord2d::operator ixCoord3d);
// As for ixCoord3d, points offer addition of a vector only, so adding two points has no declared
// overload of its own.
static_assert(!kHas<PointPlusPoint, ixCoord2d>, "no ixCoord2d + ixCoord2d");
static_assert(!kHas<DivisionOf, ixCoord2d>, "no division of an ixCoord2d");

// ---------------------------------------------------------------------------
// ixTuple2f

PIN(float ixTuple2f::*, &ixTuple2f::x);
PIN(float ixTuple2f::*, &ixTuple2f::y);
static_assert(std::is_default_constructible<ixTuple2f>::value, "ixTuple2f()");
CONSTRUCTS(ixTuple2f, float, float);
// Arrays are accepted by the constructor only: set has no array form on this class, as asserted
// below.
CONSTRUCTS(ixTuple2f, ConvertsTo<const float*>);
CONSTRUCTS(ixTuple2f, const ixTuple2f&);
PIN(ixTuple2f& (ixTuple2f::*)(const ixTuple2f&), &ixTuple2f::operator=);
PIN(void (ixTuple2f::*)(float, float), &ixTuple2f::set);
PIN(float& (ixTuple2f::*)(long), &ixTuple2f::operator[]);
// The const subscript returns a float copy, so it is neither widened to double nor usable to
// modify the component.
PIN(float (ixTuple2f::*)(long) const, &ixTuple2f::operator[]);
PIN(int (ixTuple2f::*)(const ixTuple2f&) const, &ixTuple2f::operator==);
// All the tolerances of the float tuples are float. In the double tuples only IsNullWithinTol
// takes one.
PIN(int (ixTuple2f::*)(const ixTuple2f&, float) const, &ixTuple2f::IsEqualWithinTol);
PIN(int (ixTuple2f::*)(float) const, &ixTuple2f::IsNullWithinTol);
PIN(long (ixTuple2f::*)(const ixTuple2f&, float) const, &ixTuple2f::IsColinear);
PIN(void (ixTuple2f::*)(float), &ixTuple2f::CleanToTol);
// set(float, float) exists but cannot be called with one pointer, so the detector's call is
// ill-formed and yields false. An added set(const float*) would make it valid and break this line.
static_assert(!kHas<ArraySetFloat, ixTuple2f>, "no array form of ixTuple2f::set");

// protected
PIN(ixTuple2f (ixTuple2f::*)(const ixTuple2f&), &Tuple2fProbe::Add);
PIN(ixTuple2f (ixTuple2f::*)(const ixTuple2f&), &Tuple2fProbe::Sub);
PIN(ixTuple2f (ixTuple2f::*)(float), &Tuple2fProbe::Scale);
PIN(ixTuple2f (ixTuple2f::*)(float), &Tuple2fProbe::Div);
PIN(void (ixTuple2f::*)(const ixTuple2f&), &Tuple2fProbe::AddToSelf);
PIN(void (ixTuple2f::*)(const ixTuple2f&), &Tuple2fProbe::SubFromSelf);
PIN(void (ixTuple2f::*)(float), &Tuple2fProbe::ScaleSelf);
PIN(void (ixTuple2f::*)(float), &Tuple2fProbe::DivSelf);
// The components are float, but the products are delivered through double references and the
// returned pointer is to const double. Changing the outputs to float to match the class would
// change the exported type.
PIN(const double* (ixTuple2f::*)(const ixMtx3d&, double&, double&) const, &Tuple2fProbe::Mul);
static_assert(kBuildingBlocksHidden<ixTuple2f> && kBuildingBlocksHidden<ixVec2f> &&
                  kBuildingBlocksHidden<ixCoord2f>,
              "ixTuple2f building blocks are protected");

// ---------------------------------------------------------------------------
// ixTuple3f

PIN(float ixTuple3f::*, &ixTuple3f::x);
PIN(float ixTuple3f::*, &ixTuple3f::y);
PIN(float ixTuple3f::*, &ixTuple3f::z);
static_assert(std::is_default_constructible<ixTuple3f>::value, "ixTuple3f()");
CONSTRUCTS(ixTuple3f, float, float, float);
CONSTRUCTS(ixTuple3f, ConvertsTo<const float*>);
CONSTRUCTS(ixTuple3f, const ixTuple3f&);
PIN(ixTuple3f& (ixTuple3f::*)(const ixTuple3f&), &ixTuple3f::operator=);
PIN(void (ixTuple3f::*)(float, float, float), &ixTuple3f::set);
PIN(float& (ixTuple3f::*)(long), &ixTuple3f::operator[]);
PIN(float (ixTuple3f::*)(long) const, &ixTuple3f::operator[]);
PIN(int (ixTuple3f::*)(const ixTuple3f&) const, &ixTuple3f::operator==);
PIN(int (ixTuple3f::*)(const ixTuple3f&, float) const, &ixTuple3f::IsEqualWithinTol);
PIN(int (ixTuple3f::*)(float) const, &ixTuple3f::IsNullWithinTol);
PIN(long (ixTuple3f::*)(const ixTuple3f&, float) const, &ixTuple3f::IsColinear);
PIN(void (ixTuple3f::*)(float), &ixTuple3f::CleanToTol);
// The constructor from an array exists here as well, so the absence applies to set alone.
static_assert(!kHas<ArraySetFloat, ixTuple3f>, "no array form of ixTuple3f::set");

// protected
PIN(ixTuple3f (ixTuple3f::*)(const ixTuple3f&), &Tuple3fProbe::Add);
PIN(ixTuple3f (ixTuple3f::*)(const ixTuple3f&), &Tuple3fProbe::Sub);
PIN(ixTuple3f (ixTuple3f::*)(float), &Tuple3fProbe::Scale);
PIN(ixTuple3f (ixTuple3f::*)(float), &Tuple3fProbe::Div);
PIN(void (ixTuple3f::*)(const ixTuple3f&), &Tuple3fProbe::AddToSelf);
PIN(void (ixTuple3f::*)(const ixTuple3f&), &Tuple3fProbe::SubFromSelf);
PIN(void (ixTuple3f::*)(float), &Tuple3fProbe::ScaleSelf);
PIN(void (ixTuple3f::*)(float), &Tuple3fProbe::DivSelf);
// As on ixTuple2f, the results are double although the tuple is float. Only the matrix type and
// the number of outputs differ.
PIN(const double* (ixTuple3f::*)(const ixMtx4d&, double&, double&, double&) const,
    &Tuple3fProbe::Mul);
static_assert(kBuildingBlocksHidden<ixTuple3f> && kBuildingBlocksHidden<ixVec3f> &&
                  kBuildingBlocksHidden<ixCoord3f>,
              "ixTuple3f building blocks are protected");

// ---------------------------------------------------------------------------
// ixVec2f

static_assert(std::is_convertible<ixVec2f*, ixTuple2f*>::value,
              "ixVec2f derives publicly from ixTuple2f");
static_assert(std::is_default_constructible<ixVec2f>::value, "ixVec2f()");
CONSTRUCTS(ixVec2f, float, float);
CONSTRUCTS(ixVec2f, const ixVec2f&);
CONSTRUCTS(ixVec2f, ConvertsTo<const ixTuple2f&>);
// Only the base ixTuple2f takes an array. The probe argument cannot go through that base, since it
// has already used its single user-defined conversion to become a pointer.
DOES_NOT_CONSTRUCT(ixVec2f, ConvertsTo<const float*>);
PIN(ixVec2f& (ixVec2f::*)(const ixVec2f&), &ixVec2f::operator=);
PIN(ixVec2f (ixVec2f::*)(const ixVec2f&), &ixVec2f::operator+);
PIN(ixVec2f (ixVec2f::*)(const ixVec2f&), &ixVec2f::operator-);
PIN(ixVec2f (ixVec2f::*)(), &ixVec2f::operator-);
PIN(ixVec2f (ixVec2f::*)(float), &ixVec2f::operator*);
PIN(ixVec2f (ixVec2f::*)(float), &ixVec2f::operator/);
PIN(ixVec2f (ixVec2f::*)(const ixMtx3d&), &ixVec2f::operator*);
PIN(ixVec2f& (ixVec2f::*)(const ixVec2f&), &ixVec2f::operator+=);
PIN(ixVec2f& (ixVec2f::*)(const ixVec2f&), &ixVec2f::operator-=);
PIN(ixVec2f& (ixVec2f::*)(float), &ixVec2f::operator*=);
PIN(ixVec2f& (ixVec2f::*)(float), &ixVec2f::operator/=);
PIN(ixVec2f& (ixVec2f::*)(const ixMtx3d&), &ixVec2f::operator*=);
PIN(float (ixVec2f::*)(const ixVec2f&) const, &ixVec2f::Dot);
PIN(float (ixVec2f::*)() const, &ixVec2f::Length);
PIN(float (ixVec2f::*)() const, &ixVec2f::LengthSq);
PIN(float (ixVec2f::*)(const ixVec2f&) const, &ixVec2f::AngleBetween);
PIN(float (ixVec2f::*)(const ixVec2f&) const, &ixVec2f::CosineAngleBetween);
PIN(ixVec2f (ixVec2f::*)(), &ixVec2f::Normalize);
PIN(float (ixVec2f::*)(), &ixVec2f::NormalizeSelf);
PIN(int (ixVec2f::*)(const ixVec2f&, float) const, &ixVec2f::IsPerp);
// The tolerance is double here although IsPerp above takes float and the vector itself is float.
// The function is not const either, so both differences from IsPerp have to be kept.
PIN(int (ixVec2f::*)(const ixVec2f&, double), &ixVec2f::SameDir);
// The same three names are found on ixVec2d by the member name detectors near the top, so a false
// result here means that the member is absent and not that the alias is wrong.
static_assert(!kHas<PerpOf, ixVec2f> && !kHas<PerpSelfOf, ixVec2f> && !kHas<SignZCrossOf, ixVec2f>,
              "no Perp, PerpSelf or SignZCross on ixVec2f");
// ixVec2f works with ixMtx3d only. This differs from ixVec2d, which also has an in-place product
// with ixMtx4d.
static_assert(!kHas<TimesMtx4d, ixVec2f> && !kHas<TimesMtx4dInPlace, ixVec2f>,
              "no product of ixVec2f with ixMtx4d");

// ---------------------------------------------------------------------------
// ixVec3f

static_assert(std::is_convertible<ixVec3f*, ixTuple3f*>::value,
              "ixVec3f derives publicly from ixTuple3f");
static_assert(std::is_default_constructible<ixVec3f>::value, "ixVec3f()");
CONSTRUCTS(ixVec3f, float, float, float);
CONSTRUCTS(ixVec3f, const ixVec3f&);
CONSTRUCTS(ixVec3f, ConvertsTo<const ixTuple3f&>);
DOES_NOT_CONSTRUCT(ixVec3f, ConvertsTo<const float*>);
PIN(ixVec3f& (ixVec3f::*)(const ixVec3f&), &ixVec3f::operator=);
PIN(ixVec3f (ixVec3f::*)(const ixVec3f&), &ixVec3f::operator+);
PIN(ixVec3f (ixVec3f::*)(const ixVec3f&), &ixVec3f::operator-);
PIN(ixVec3f (ixVec3f::*)(), &ixVec3f::operator-);
PIN(ixVec3f (ixVec3f::*)(float), &ixVec3f::operator*);
PIN(ixVec3f (ixVec3f::*)(float), &ixVec3f::operator/);
// The spatial float vectors use the double matrix ixMtx4d; the result is still an ixVec3f, so
// precision beyond float does not survive in it.
PIN(ixVec3f (ixVec3f::*)(const ixMtx4d&), &ixVec3f::operator*);
PIN(ixVec3f& (ixVec3f::*)(const ixVec3f&), &ixVec3f::operator+=);
PIN(ixVec3f& (ixVec3f::*)(const ixVec3f&), &ixVec3f::operator-=);
PIN(ixVec3f& (ixVec3f::*)(float), &ixVec3f::operator*=);
PIN(ixVec3f& (ixVec3f::*)(float), &ixVec3f::operator/=);
PIN(ixVec3f& (ixVec3f::*)(const ixMtx4d&), &ixVec3f::operator*=);
PIN(float (ixVec3f::*)(const ixVec3f&) const, &ixVec3f::Dot);
PIN(float (ixVec3f::*)() const, &ixVec3f::Length);
PIN(float (ixVec3f::*)() const, &ixVec3f::LengthSq);
PIN(float (ixVec3f::*)(const ixVec3f&) const, &ixVec3f::AngleBetween);
PIN(float (ixVec3f::*)(const ixVec3f&) const, &ixVec3f::CosineAngleBetween);
PIN(ixVec3f (ixVec3f::*)(), &ixVec3f::Normalize);
PIN(float (ixVec3f::*)(), &ixVec3f::NormalizeSelf);
PIN(int (ixVec3f::*)(const ixVec3f&, float) const, &ixVec3f::IsPerp);
// The same mixture as on ixVec2f: a double tolerance and no const, next to a const IsPerp with a
// float tolerance.
PIN(int (ixVec3f::*)(const ixVec3f&, double), &ixVec3f::SameDir);
PIN(ixVec3f (ixVec3f::*)(const ixVec3f&), &ixVec3f::Cross);
// The detector finds this member on ixVec3d, so its absence here is a real difference between the
// double and float vectors.
static_assert(!kHas<SetFromClrRefOf, ixVec3f>, "no SetFromClrRef on ixVec3f");

// ---------------------------------------------------------------------------
// ixCoord2f

static_assert(std::is_convertible<ixCoord2f*, ixTuple2f*>::value,
              "ixCoord2f derives publicly from ixTuple2f");
static_assert(std::is_default_constructible<ixCoord2f>::value, "ixCoord2f()");
CONSTRUCTS(ixCoord2f, float, float);
CONSTRUCTS(ixCoord2f, const ixCoord2f&);
CONSTRUCTS(ixCoord2f, ConvertsTo<const ixTuple2f&>);
CONSTRUCTS(ixCoord2f, float, const ixVec2f&);
DOES_NOT_CONSTRUCT(ixCoord2f, ConvertsTo<const float*>);
PIN(ixCoord2f& (ixCoord2f::*)(const ixCoord2f&), &ixCoord2f::operator=);
PIN(ixCoord2f (ixCoord2f::*)(const ixVec2f&), &ixCoord2f::operator+);
PIN(ixCoord2f (ixCoord2f::*)(const ixVec2f&), &ixCoord2f::operator-);
PIN(ixVec2f (ixCoord2f::*)(const ixCoord2f&), &ixCoord2f::operator-);
// For this class the matrix is the only accepted right operand of operator*. That makes the
// explicit constructors of ixMtx3d matter: an implicit one taking double would let a point times a
// number compile as a matrix product.
PIN(ixCoord2f (ixCoord2f::*)(const ixMtx3d&), &ixCoord2f::operator*);
PIN(ixCoord2f& (ixCoord2f::*)(const ixVec2f&), &ixCoord2f::operator+=);
PIN(ixCoord2f& (ixCoord2f::*)(const ixVec2f&), &ixCoord2f::operator-=);
PIN(ixCoord2f& (ixCoord2f::*)(const ixMtx3d&), &ixCoord2f::operator*=);
PIN(ixCoord2f (ixCoord2f::*)(const ixMtx3d&), &ixCoord2f::MulNormalize);
// The double points do scale by a number, so this is a difference between the precisions. The
// detectors require the exact float overload in both the copying and the in-place form.
static_assert(!kHas<ScaleByFloat, ixCoord2f> && !kHas<ScaleByFloatInPlace, ixCoord2f>,
              "no scaling of an ixCoord2f by a number");
// ixCoord2d and ixCoord3d have both distance functions, and the detectors are proved on the
// latter.
static_assert(!kHas<DistPtPtOf, ixCoord2f> && !kHas<DistSqrPtPtOf, ixCoord2f>,
              "no distances on ixCoord2f");
static_assert(!kHas<TimesMtx4d, ixCoord2f> && !kHas<TimesMtx4dInPlace, ixCoord2f>,
              "no product of ixCoord2f with ixMtx4d");
static_assert(!kHas<PointPlusPoint, ixCoord2f> && !kHas<DivisionOf, ixCoord2f>,
              "no ixCoord2f + ixCoord2f and no division of an ixCoord2f");

// ---------------------------------------------------------------------------
// ixCoord3f

static_assert(std::is_convertible<ixCoord3f*, ixTuple3f*>::value,
              "ixCoord3f derives publicly from ixTuple3f");
static_assert(std::is_default_constructible<ixCoord3f>::value, "ixCoord3f()");
CONSTRUCTS(ixCoord3f, float, float, float);
CONSTRUCTS(ixCoord3f, const ixCoord3f&);
CONSTRUCTS(ixCoord3f, ConvertsTo<const ixTuple3f&>);
// is_constructible gives the same answer for a by-value and a by-reference parameter, so the
// passing mode noted here is not something this line can enforce.
CONSTRUCTS(ixCoord3f, float, const ixVec3f&); // the direction is taken by value
DOES_NOT_CONSTRUCT(ixCoord3f, ConvertsTo<const float*>);
PIN(ixCoord3f& (ixCoord3f::*)(const ixCoord3f&), &ixCoord3f::operator=);
PIN(ixCoord3f (ixCoord3f::*)(const ixVec3f&), &ixCoord3f::operator+);
PIN(ixCoord3f (ixCoord3f::*)(const ixVec3f&), &ixCoord3f::operator-);
PIN(ixVec3f (ixCoord3f::*)(const ixCoord3f&), &ixCoord3f::operator-);
// This overload is why the matrix constructor from a number must stay explicit: it takes const
// ixMtx4d&, and an implicit conversion would give p * 2.0f a meaning.
PIN(ixCoord3f (ixCoord3f::*)(const ixMtx4d&), &ixCoord3f::operator*);
PIN(ixCoord3f& (ixCoord3f::*)(const ixVec3f&), &ixCoord3f::operator+=);
PIN(ixCoord3f& (ixCoord3f::*)(const ixVec3f&), &ixCoord3f::operator-=);
PIN(ixCoord3f& (ixCoord3f::*)(const ixMtx4d&), &ixCoord3f::operator*=);
PIN(ixCoord3f (ixCoord3f::*)(const ixMtx4d&), &ixCoord3f::MulNormalize);
static_assert(!kHas<ScaleByFloat, ixCoord3f> && !kHas<ScaleByFloatInPlace, ixCoord3f>,
              "no scaling of an ixCoord3f by a number");
// Four names are checked here rather than the two checked for ixCoord2f, because ixCoord3d has
// plane distances in addition to point distances.
static_assert(!kHas<DistPtPtOf, ixCoord3f> && !kHas<DistSqrPtPtOf, ixCoord3f> &&
                  !kHas<SignedDistPlaneOf, ixCoord3f> && !kHas<DistPlaneOf, ixCoord3f>,
              "no distances on ixCoord3f");
static_assert(!kHas<PointPlusPoint, ixCoord3f> && !kHas<DivisionOf, ixCoord3f>,
              "no ixCoord3f + ixCoord3f and no division of an ixCoord3f");

// No conversions between the planar and spatial single-precision types, nor
// to the double types, and no integer interop.
static_assert(!std::is_constructible<ixVec2f, ixVec3f&>::value &&
                  !std::is_constructible<ixVec3f, ixVec2f&>::value &&
                  !std::is_constructible<ixCoord2f, ixCoord3f&>::value &&
                  !std::is_constructible<ixCoord3f, ixCoord2f&>::value,
              "no conversion between planar and spatial single-precision types");
// The source types are non-const lvalue references on purpose. The conversion functions of these
// headers are not const, so a const source would fail to convert even if such a function existed,
// and the check would pass for the wrong reason.
static_assert(!std::is_constructible<ixVec2d, ixVec2f&>::value &&
                  !std::is_constructible<ixCoord2d, ixCoord2f&>::value &&
                  !std::is_constructible<ixVec3d, ixVec3f&>::value &&
                  !std::is_constructible<ixCoord3d, ixCoord3f&>::value,
              "no conversion from single to double precision");
// Both directions are covered: assignment from the Windows structures, and construction of CPoint
// and CSize from the tuple. The double tuple ixTuple2d has all four.
static_assert(!std::is_assignable<ixTuple2f&, const tagPOINT&>::value &&
                  !std::is_assignable<ixTuple2f&, const tagSIZE&>::value &&
                  !std::is_constructible<CPoint, ixTuple2f&>::value &&
                  !std::is_constructible<CSize, ixTuple2f&>::value,
              "no integer interop on ixTuple2f");

// ---------------------------------------------------------------------------
// ixVec4d

PIN(double ixVec4d::*, &ixVec4d::x);
// The pin names ixVec4d as the declaring class. Moving the components into a common base would
// change the type to a pointer to a member of that base, and these lines would fail.
PIN(double ixVec4d::*, &ixVec4d::y);
PIN(double ixVec4d::*, &ixVec4d::z);
PIN(double ixVec4d::*, &ixVec4d::w);
static_assert(std::is_default_constructible<ixVec4d>::value, "ixVec4d()");
CONSTRUCTS(ixVec4d, double, double, double, double);
CONSTRUCTS(ixVec4d, ConvertsTo<const double*>);
CONSTRUCTS(ixVec4d, const ixVec4d&);
PIN(ixVec4d& (ixVec4d::*)(const ixVec4d&), &ixVec4d::operator=);
PIN(void (ixVec4d::*)(double, double, double, double), &ixVec4d::set);
// An array can be passed to the constructor but not to set. The detector is proved on ixTuple3d,
// which has both.
static_assert(!kHas<ArraySetDouble, ixVec4d>, "no array form of ixVec4d::set");
PIN(double& (ixVec4d::*)(long), &ixVec4d::operator[]);
PIN(double (ixVec4d::*)(long) const, &ixVec4d::operator[]);
PIN(int (ixVec4d::*)(const ixVec4d&) const, &ixVec4d::operator==);
// There is no tuple class beneath ixVec4d, so the public operators and the protected blocks pinned
// below are declared in the same class and both work with ixVec4d itself.
PIN(ixVec4d (ixVec4d::*)(const ixVec4d&), &ixVec4d::operator+);
PIN(ixVec4d (ixVec4d::*)(const ixVec4d&), &ixVec4d::operator-);
PIN(ixVec4d (ixVec4d::*)(), &ixVec4d::operator-);
PIN(ixVec4d (ixVec4d::*)(double), &ixVec4d::operator*);
PIN(ixVec4d (ixVec4d::*)(double), &ixVec4d::operator/);
PIN(ixVec4d (ixVec4d::*)(const ixMtx4d&), &ixVec4d::operator*);
PIN(ixVec4d& (ixVec4d::*)(const ixVec4d&), &ixVec4d::operator+=);
PIN(ixVec4d& (ixVec4d::*)(const ixVec4d&), &ixVec4d::operator-=);
PIN(ixVec4d& (ixVec4d::*)(double), &ixVec4d::operator*=);
PIN(ixVec4d& (ixVec4d::*)(double), &ixVec4d::operator/=);
PIN(ixVec4d& (ixVec4d::*)(const ixMtx4d&), &ixVec4d::operator*=);
PIN(double (ixVec4d::*)(const ixVec4d&) const, &ixVec4d::Dot);
PIN(double (ixVec4d::*)() const, &ixVec4d::Length);
PIN(double (ixVec4d::*)() const, &ixVec4d::LengthSq);
PIN(ixVec4d (ixVec4d::*)(), &ixVec4d::Normalize);
PIN(double (ixVec4d::*)(), &ixVec4d::NormalizeSelf);
PIN(double (ixVec4d::*)(const ixVec4d&) const, &ixVec4d::AngleBetween);
PIN(double (ixVec4d::*)(const ixVec4d&) const, &ixVec4d::CosineAngleBetween);
PIN(long (ixVec4d::*)(const ixVec4d&, double) const, &ixVec4d::IsColinear);
PIN(int (ixVec4d::*)(const ixVec4d&, double) const, &ixVec4d::IsEqualWithinTol);
PIN(int (ixVec4d::*)(const ixVec4d&, double) const, &ixVec4d::IsPerp);
// Not const, although the other comparisons of this class, including IsPerp with the same
// parameters, are.
PIN(int (ixVec4d::*)(const ixVec4d&, double), &ixVec4d::SameDir);

// protected
PIN(ixVec4d (ixVec4d::*)(const ixVec4d&), &Vec4dProbe::Add);
PIN(ixVec4d (ixVec4d::*)(const ixVec4d&), &Vec4dProbe::Sub);
PIN(ixVec4d (ixVec4d::*)(double), &Vec4dProbe::Scale);
PIN(ixVec4d (ixVec4d::*)(double), &Vec4dProbe::Div);
PIN(void (ixVec4d::*)(const ixVec4d&), &Vec4dProbe::AddToSelf);
PIN(void (ixVec4d::*)(const ixVec4d&), &Vec4dProbe::SubFromSelf);
PIN(void (ixVec4d::*)(double), &Vec4dProbe::ScaleSelf);
PIN(void (ixVec4d::*)(double), &Vec4dProbe::DivSelf);
// This Mul returns nothing and has four outputs, whereas the tuple versions return a pointer to
// const double and have one output per component.
PIN(void (ixVec4d::*)(const ixMtx4d&, double&, double&, double&, double&) const, &Vec4dProbe::Mul);
// Only one class is checked, since no point or vector type derives from ixVec4d in these headers'
// pins. The same constant is shown to be false for Vec4dProbe near the top.
static_assert(kBuildingBlocksHidden<ixVec4d>, "ixVec4d building blocks are protected");

static_assert(!kHas<IsNullWithinTolOf, ixVec4d> && !kHas<CleanToTolOf, ixVec4d> &&
                  !kHas<CrossOf, ixVec4d>,
              "no IsNullWithinTol, CleanToTol or Cross on ixVec4d");
// is_base_of also detects private inheritance, which a pointer conversion test would miss. The
// sources are non-const lvalues so that a non-const conversion function on ixVec4d would be
// noticed as well as a constructor on the target.
static_assert(!std::is_base_of<ixTuple3d, ixVec4d>::value &&
                  !std::is_constructible<ixVec3d, ixVec4d&>::value &&
                  !std::is_constructible<ixVec2d, ixVec4d&>::value &&
                  !std::is_constructible<ixTuple3d, ixVec4d&>::value &&
                  !std::is_constructible<ixTuple2d, ixVec4d&>::value,
              "ixVec4d stands alone and does not convert to the tuples");

// ---------------------------------------------------------------------------
// ixMtx4d

static_assert(std::is_default_constructible<ixMtx4d>::value, "ixMtx4d()");
CONSTRUCTS(ixMtx4d, const ixMtx4d&);
CONSTRUCTS(ixMtx4d, ConvertsTo<const double*>);
// A number is accepted when the matrix is constructed explicitly. The check after this group shows
// that the same number is refused where an implicit conversion would be needed.
CONSTRUCTS(ixMtx4d, double);
CONSTRUCTS(ixMtx4d, ConvertsTo<const ixVec3d&>);
// This and the next constructor differ only in the first parameter. A plain vector could also
// become a point through the base, so one constructor could satisfy both checks. ConvertsTo rules
// that out: reaching const ixCoord3d& from here would take two user-defined conversions.
CONSTRUCTS(ixMtx4d, ConvertsTo<const ixVec3d&>, const ixVec3d&, const ixVec3d&);
CONSTRUCTS(ixMtx4d, ConvertsTo<const ixCoord3d&>, const ixVec3d&, const ixVec3d&);
// The double cannot stand for a vector, so this check is not satisfied by either of the
// three-argument constructors above.
CONSTRUCTS(ixMtx4d, const ixCoord3d&, const ixVec3d&, double);
CONSTRUCTS(ixMtx4d, const ixCoord3d&, const ixVec3d&, const ixCoord3d&, const ixVec3d&);
// A number, a vector or an array never becomes a matrix silently: p * 2.0f on
// a float point, which has no scalar product, would scale it by 1/2.
static_assert(!std::is_convertible<double, ixMtx4d>::value &&
                  !std::is_convertible<const ixVec3d&, ixMtx4d>::value &&
                  !std::is_convertible<const double*, ixMtx4d>::value,
              "the one-argument matrix constructors are explicit");
// The source is a const reference, so a temporary matrix can be assigned. As the one-argument
// constructors are explicit, m = 2.0 does not reach this operator through a conversion.
PIN(ixMtx4d& (ixMtx4d::*)(const ixMtx4d&), &ixMtx4d::operator=);
PIN(int (ixMtx4d::*)(const ixMtx4d&) const, &ixMtx4d::operator==);
// The subscript returns a pointer, and a second subscript on it gives the element, as in m[i][j].
// The const overload returns a pointer to const, so elements of a const matrix cannot be written
// this way. Neither type carries a bound on the second index.
PIN(double* (ixMtx4d::*)(long), &ixMtx4d::operator[]);
PIN(const double* (ixMtx4d::*)(long) const, &ixMtx4d::operator[]);
PIN(ixMtx4d (ixMtx4d::*)(const ixMtx4d&) const, &ixMtx4d::operator*);
PIN(ixMtx4d& (ixMtx4d::*)(const ixMtx4d&), &ixMtx4d::operator*=);
// Matrix times vector gives a vector. All the operator* overloads of the matrix are const, in
// contrast to those of the tuples, so a const matrix may stand on the left.
PIN(ixVec3d (ixMtx4d::*)(const ixVec3d&) const, &ixMtx4d::operator*);
// The result matrix is written through a non-const reference and a number is returned alongside.
// The source matrix is const.
PIN(double (ixMtx4d::*)(ixMtx4d&) const, &ixMtx4d::Adjoint);
PIN(double (ixMtx4d::*)() const, &ixMtx4d::Determinant);
// A PIN would fail here because its argument is checked for access like any other expression. An
// explicit instantiation may appear only once for the same arguments, so this line must not be
// repeated in the file.
template struct PinnedPrivate<double (ixMtx4d::*)() const, &ixMtx4d::Determinant3>;
// The two lines work together: the instantiation above proves that the member exists with its
// exact type, and this one that it cannot be named from outside. On its own, a false result would
// also fit a member that had been removed.
static_assert(!kHas<Determinant3Of, ixMtx4d>, "ixMtx4d::Determinant3 is private");
// Invert is not const and returns a number, while Transpose is const and returns a new matrix. The
// two cannot be used in the same way in an expression.
PIN(double (ixMtx4d::*)(), &ixMtx4d::Invert);
PIN(ixMtx4d (ixMtx4d::*)() const, &ixMtx4d::Transpose);
PIN(int (ixMtx4d::*)(const ixMtx4d&, double) const, &ixMtx4d::IsEqualWithinTol);
PIN(int (ixMtx4d::*)() const, &ixMtx4d::IsIdentity);
PIN(int (ixMtx4d::*)() const, &ixMtx4d::IsHomogenous);
PIN(int (ixMtx4d::*)() const, &ixMtx4d::IsMirrored);
PIN(int (ixMtx4d::*)() const, &ixMtx4d::IsOrthogonal);
PIN(int (ixMtx4d::*)() const, &ixMtx4d::IsOrthonormal);
PIN(void (ixMtx4d::*)(), &ixMtx4d::MakeIdentity);
PIN(void (ixMtx4d::*)(), &ixMtx4d::MakeDefault);
// Rows and columns are exchanged as ixVec3d, so these accessors carry three components. The index
// comes first in the setters and is long.
PIN(ixVec3d (ixMtx4d::*)(long) const, &ixMtx4d::get_row);
PIN(void (ixMtx4d::*)(long, const ixVec3d&), &ixMtx4d::set_row);
PIN(ixVec3d (ixMtx4d::*)(long) const, &ixMtx4d::get_column);
PIN(void (ixMtx4d::*)(long, const ixVec3d&), &ixMtx4d::set_column);
PIN(ixVec3d (ixMtx4d::*)() const, &ixMtx4d::diagonal);
PIN(void (ixMtx4d::*)(const ixVec3d&), &ixMtx4d::set_diagonal);
PIN(ixVec3d (ixMtx4d::*)() const, &ixMtx4d::translation);
PIN(void (ixMtx4d::*)(const ixVec3d&), &ixMtx4d::set_translation);
// Scaling is a single number here. ixMtx3d has members of the same names that use an ixVec2d
// instead.
PIN(double (ixMtx4d::*)() const, &ixMtx4d::scaling);
PIN(void (ixMtx4d::*)(double), &ixMtx4d::set_scaling);
// The three vectors are outputs and must be non-const lvalues of type ixVec3d, while set_rotation
// below takes them by const reference and also accepts temporaries.
PIN(void (ixMtx4d::*)(ixVec3d&, ixVec3d&, ixVec3d&) const, &ixMtx4d::rotation);
PIN(void (ixMtx4d::*)(const ixVec3d&, const ixVec3d&, const ixVec3d&), &ixMtx4d::set_rotation);
// The last parameter is const double&, not double. A call looks the same either way, but the types
// differ and so do the exported symbols.
PIN(void (ixMtx4d::*)(const ixVec3d&, const ixVec3d&, const ixVec3d&, const ixVec3d&,
                      const double&),
    &ixMtx4d::setall);
// getall is not const although it hands its results back through references, in contrast to
// rotation above. It cannot be called on a const matrix.
PIN(void (ixMtx4d::*)(ixVec3d&, ixVec3d&, ixVec3d&, ixVec3d&, double&), &ixMtx4d::getall);
// A member-pointer type does not include default arguments, so if the parameter has one, this pin
// neither shows nor protects it.
PIN(void (ixMtx4d::*)(int), &ixMtx4d::FlipMirror);
PIN(void (ixMtx4d::*)(const ixCoord3d&, const ixVec3d&), &ixMtx4d::MirrorAboutPlane);
// The parameter is a pointer to rows of four doubles, which is what a double[4][4] argument
// becomes. The number of rows is not part of the type, so providing enough of them is up to the
// caller.
PIN(void (ixMtx4d::*)(double (*)[4]) const, &ixMtx4d::GetData);

// ---------------------------------------------------------------------------
// ixMtx3d

static_assert(std::is_default_constructible<ixMtx3d>::value, "ixMtx3d()");
CONSTRUCTS(ixMtx3d, const ixMtx3d&);
CONSTRUCTS(ixMtx3d, ConvertsTo<const double*>);
CONSTRUCTS(ixMtx3d, double);
// The double cannot become a point or a vector here, and ixCoord2d comes first; the trait does not
// tell whether the point is taken by reference.
CONSTRUCTS(ixMtx3d, const ixCoord2d&, double);
static_assert(!std::is_convertible<double, ixMtx3d>::value &&
                  !std::is_convertible<const double*, ixMtx3d>::value,
              "the one-argument matrix constructors are explicit");
PIN(ixMtx3d& (ixMtx3d::*)(const ixMtx3d&), &ixMtx3d::operator=);
PIN(int (ixMtx3d::*)(const ixMtx3d&) const, &ixMtx3d::operator==);
PIN(double* (ixMtx3d::*)(long), &ixMtx3d::operator[]);
PIN(const double* (ixMtx3d::*)(long) const, &ixMtx3d::operator[]);
PIN(ixMtx3d (ixMtx3d::*)(const ixMtx3d&) const, &ixMtx3d::operator*);
PIN(ixMtx3d& (ixMtx3d::*)(const ixMtx3d&), &ixMtx3d::operator*=);
// The planar matrix multiplies and returns an ixVec2d; three-component vectors belong to ixMtx4d.
PIN(ixVec2d (ixMtx3d::*)(const ixVec2d&) const, &ixMtx3d::operator*);
PIN(double (ixMtx3d::*)(ixMtx3d&) const, &ixMtx3d::Adjoint);
PIN(double (ixMtx3d::*)() const, &ixMtx3d::Determinant);
PIN(double (ixMtx3d::*)(), &ixMtx3d::Invert);
PIN(ixMtx3d (ixMtx3d::*)() const, &ixMtx3d::Transpose);
PIN(int (ixMtx3d::*)(const ixMtx3d&, double) const, &ixMtx3d::IsEqualWithinTol);
PIN(int (ixMtx3d::*)() const, &ixMtx3d::IsIdentity);
PIN(int (ixMtx3d::*)() const, &ixMtx3d::IsHomogenous);
PIN(int (ixMtx3d::*)() const, &ixMtx3d::IsMirrored);
PIN(int (ixMtx3d::*)() const, &ixMtx3d::IsOrthogonal);
PIN(int (ixMtx3d::*)() const, &ixMtx3d::IsOrthonormal);
PIN(void (ixMtx3d::*)(), &ixMtx3d::MakeIdentity);
// This returns a separate ixMtx4d and leaves the source const. It is the only pinned member of
// ixMtx3d that involves the larger matrix.
PIN(ixMtx4d (ixMtx3d::*)() const, &ixMtx3d::Promote4D);
// Rows and columns are ixVec2d here, so each accessor carries two components, one fewer than in
// ixMtx4d.
PIN(ixVec2d (ixMtx3d::*)(long) const, &ixMtx3d::get_row);
PIN(void (ixMtx3d::*)(long, const ixVec2d&), &ixMtx3d::set_row);
PIN(ixVec2d (ixMtx3d::*)(long) const, &ixMtx3d::get_column);
PIN(void (ixMtx3d::*)(long, const ixVec2d&), &ixMtx3d::set_column);
PIN(ixVec2d (ixMtx3d::*)() const, &ixMtx3d::translation);
PIN(void (ixMtx3d::*)(const ixVec2d&), &ixMtx3d::set_translation);
// A vector with one value per axis, where ixMtx4d::scaling returns one double. Code written
// against one matrix class does not carry over to the other at this point.
PIN(ixVec2d (ixMtx3d::*)() const, &ixMtx3d::scaling);
PIN(void (ixMtx3d::*)(const ixVec2d&), &ixMtx3d::set_scaling);

// ---------------------------------------------------------------------------
// Quaternion and unit conversions of ixMtx4d

PIN(void (*)(ixMtx4d&, ixVec4d*), &EyeMatToQuat);
// In both quaternion functions the source is a non-const reference and the destination a pointer,
// so a const source cannot be passed to either.
PIN(void (*)(ixVec4d&, ixMtx4d*), &EyeQuatToMat);
// This function and the next have the same type, and within each the first and last parameters are
// alike. The pins fix the types only; they would not notice swapped bodies or a changed order of
// the two matrix pointers.
PIN(void (*)(ixMtx4d*, double, ixMtx4d*), &KernelToSysTransConversion);
PIN(void (*)(ixMtx4d*, double, ixMtx4d*), &SysToKernelTransConversion);
// Free functions are pinned with ordinary function-pointer types. The parameter is a pointer to a
// non-const matrix, so a const ixMtx4d* is not accepted.
PIN(void (*)(ixMtx4d*), &DeleteiMtx4d);

// Everything above is checked while this file compiles; the test only gives
// the program something to run.
TEST(Interface, SignaturesAreExact) {
    SUCCEED();
}

} // namespace
