// Compile-time pins of the exported interface of the boxes ixBox3d and
// ixBox2d: every member named with its exact type (return type, parameter
// types and passing modes, const-qualification), and the constructors as far
// as the type traits can tell them apart.
//
// Several members that change nothing are deliberately not const
// (ixBox2d::operator CRect, the non-const box parameter of ixBox2d::
// Intersects); both are pinned. The private ScaleAbout(double, int) of the
// planar box is pinned through an explicit instantiation, which is exempt
// from access checks. A change to any line here is a change to the library's
// binary interface.
#include <korvel/box2d.h>
#include <korvel/box3d.h>
#include <korvel/mtx3d.h>
#include <korvel/mtx4d.h>
#include <korvel/vec2d.h>
#include <korvel/vec3d.h>
#include <korvel/win_types.h>

#include "interface/pins.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

namespace {

using korvel_pins::ConvertsTo;

// Explicit instantiation ignores access, so it can name a private member;
// the instantiation compiles only for the member's exact type.
template <class T, T>
struct BoxPinnedPrivate {};

using korvel_pins::kHas;

template <class C>
using GetPointsOf = decltype(&C::get_points);
template <class C>
using TimesMtx3d = decltype(std::declval<C&>() * std::declval<const ixMtx3d&>());
template <class C>
using TimesMtx4d = decltype(std::declval<C&>() * std::declval<const ixMtx4d&>());
template <class C>
using TimesMtx3dInPlace = decltype(std::declval<C&>() *= std::declval<const ixMtx3d&>());
template <class C>
using TimesMtx4dInPlace = decltype(std::declval<C&>() *= std::declval<const ixMtx4d&>());
template <class C>
using ScaleAboutCorner = decltype(std::declval<C&>().ScaleAbout(1.0, 0));

// ---------------------------------------------------------------------------
// ixBox3d

static_assert(std::is_default_constructible<ixBox3d>::value, "ixBox3d()");
CONSTRUCTS(ixBox3d, const ixBox3d&);
CONSTRUCTS(ixBox3d, ConvertsTo<const ixCoord3d&>, ConvertsTo<const ixCoord3d&>);
CONSTRUCTS(ixBox3d, double, double, double, double, double, double);
DOES_NOT_CONSTRUCT(ixBox3d, double, double, double, double);
DOES_NOT_CONSTRUCT(ixBox3d, ConvertsTo<const ixCoord3d&>);
PIN(ixBox3d& (ixBox3d::*)(const ixBox3d&), &ixBox3d::operator=);
PIN(void (ixBox3d::*)(), &ixBox3d::SetEmpty);

PIN(ixBox3d (ixBox3d::*)(const ixBox3d&) const, &ixBox3d::operator+);
PIN(ixBox3d& (ixBox3d::*)(const ixBox3d&), &ixBox3d::operator+=);
PIN(ixBox3d (ixBox3d::*)(const ixCoord3d&) const, &ixBox3d::operator+);
PIN(ixBox3d& (ixBox3d::*)(const ixCoord3d&), &ixBox3d::operator+=);
PIN(ixBox3d (ixBox3d::*)(const ixVec3d&) const, &ixBox3d::operator+);
PIN(ixBox3d& (ixBox3d::*)(const ixVec3d&), &ixBox3d::operator+=);
PIN(ixBox3d (ixBox3d::*)(double) const, &ixBox3d::operator*);
PIN(ixBox3d& (ixBox3d::*)(double), &ixBox3d::operator*=);
PIN(ixBox3d (ixBox3d::*)(const ixMtx4d&) const, &ixBox3d::operator*);
PIN(ixBox3d& (ixBox3d::*)(const ixMtx4d&), &ixBox3d::operator*=);
PIN(int (ixBox3d::*)(const ixBox3d&) const, &ixBox3d::operator==);

PIN(ixCoord3d (ixBox3d::*)() const, &ixBox3d::Center);
PIN(int (ixBox3d::*)(const ixCoord3d&) const, &ixBox3d::Contains);
PIN(int (ixBox3d::*)(const ixBox3d&) const, &ixBox3d::Contains);
PIN(int (ixBox3d::*)(const ixBox3d&) const, &ixBox3d::Intersects);
PIN(int (ixBox3d::*)(const ixBox3d&, double) const, &ixBox3d::IsEqualWithinTol);
PIN(void (ixBox3d::*)(double), &ixBox3d::Inflate);

PIN(double (ixBox3d::*)(long) const, &ixBox3d::get_min);
PIN(double (ixBox3d::*)(long) const, &ixBox3d::get_max);
PIN(void (ixBox3d::*)(long, double), &ixBox3d::set_min);
PIN(void (ixBox3d::*)(long, double), &ixBox3d::set_max);
PIN(double (ixBox3d::*)(long) const, &ixBox3d::get_range);
PIN(ixCoord3d (ixBox3d::*)() const, &ixBox3d::get_min_corner);
PIN(ixCoord3d (ixBox3d::*)() const, &ixBox3d::get_max_corner);
PIN(void (ixBox3d::*)(const ixCoord3d&), &ixBox3d::set_min_corner);
PIN(void (ixBox3d::*)(const ixCoord3d&), &ixBox3d::set_max_corner);
PIN(void (ixBox3d::*)(ixCoord3d*) const, &ixBox3d::get_points);

// ---------------------------------------------------------------------------
// ixBox2d

static_assert(std::is_default_constructible<ixBox2d>::value, "ixBox2d()");
CONSTRUCTS(ixBox2d, const ixBox2d&);
CONSTRUCTS(ixBox2d, ConvertsTo<const ixCoord2d&>, ConvertsTo<const ixCoord2d&>);
CONSTRUCTS(ixBox2d, double, double, double, double);
CONSTRUCTS(ixBox2d, ConvertsTo<const tagRECT&>);
CONSTRUCTS(ixBox2d, const CRect&); // through the record it derives from
DOES_NOT_CONSTRUCT(ixBox2d, double, double, double, double, double, double);
DOES_NOT_CONSTRUCT(ixBox2d, ConvertsTo<const ixCoord2d&>);
PIN(ixBox2d& (ixBox2d::*)(const ixBox2d&), &ixBox2d::operator=);
PIN(ixBox2d& (ixBox2d::*)(const tagRECT&), &ixBox2d::operator=);
PIN(CRect (ixBox2d::*)(), &ixBox2d::operator CRect);
PIN(void (ixBox2d::*)(), &ixBox2d::SetEmpty);

PIN(ixBox2d (ixBox2d::*)(const ixBox2d&) const, &ixBox2d::operator+);
PIN(ixBox2d& (ixBox2d::*)(const ixBox2d&), &ixBox2d::operator+=);
PIN(ixBox2d (ixBox2d::*)(const ixCoord2d&) const, &ixBox2d::operator+);
PIN(ixBox2d& (ixBox2d::*)(const ixCoord2d&), &ixBox2d::operator+=);
PIN(ixBox2d (ixBox2d::*)(const ixVec2d&) const, &ixBox2d::operator+);
PIN(ixBox2d& (ixBox2d::*)(const ixVec2d&), &ixBox2d::operator+=);
PIN(ixBox2d (ixBox2d::*)(double) const, &ixBox2d::operator*);
PIN(ixBox2d& (ixBox2d::*)(double), &ixBox2d::operator*=);
PIN(int (ixBox2d::*)(const ixBox2d&) const, &ixBox2d::operator==);

PIN(ixCoord2d (ixBox2d::*)() const, &ixBox2d::Center);
PIN(int (ixBox2d::*)(const ixCoord2d&) const, &ixBox2d::Contains);
PIN(int (ixBox2d::*)(const ixBox2d&) const, &ixBox2d::Contains);
PIN(int (ixBox2d::*)(ixBox2d&) const, &ixBox2d::Intersects);
PIN(int (ixBox2d::*)(long, ixBox2d&) const, &ixBox2d::Intersects);
PIN(int (ixBox2d::*)(const ixBox2d&, double) const, &ixBox2d::IsEqualWithinTol);
PIN(void (ixBox2d::*)(double), &ixBox2d::Inflate);

PIN(double (ixBox2d::*)(long) const, &ixBox2d::get_min);
PIN(double (ixBox2d::*)(long) const, &ixBox2d::get_max);
PIN(void (ixBox2d::*)(long, double), &ixBox2d::set_min);
PIN(void (ixBox2d::*)(long, double), &ixBox2d::set_max);
PIN(double (ixBox2d::*)(long) const, &ixBox2d::get_range);
PIN(ixCoord2d (ixBox2d::*)() const, &ixBox2d::get_min_corner);
PIN(ixCoord2d (ixBox2d::*)() const, &ixBox2d::get_max_corner);
PIN(void (ixBox2d::*)(const ixCoord2d&), &ixBox2d::set_min_corner);
PIN(void (ixBox2d::*)(const ixCoord2d&), &ixBox2d::set_max_corner);

PIN(ixBox2d& (ixBox2d::*)(double, const ixCoord2d&), &ixBox2d::ScaleAbout);
PIN(ixBox2d& (ixBox2d::*)(double), &ixBox2d::ScaleAboutMin);
PIN(ixBox2d& (ixBox2d::*)(double), &ixBox2d::ScaleAboutMax);

// The detectors find what does exist, so that each "no such member" below
// fails when the member appears.
static_assert(kHas<GetPointsOf, ixBox3d> && kHas<TimesMtx4d, ixBox3d> &&
                  kHas<TimesMtx4dInPlace, ixBox3d> && kHas<TimesMtx3d, ixCoord2d> &&
                  kHas<TimesMtx3dInPlace, ixCoord2d>,
              "box detectors");
static_assert(!kHas<GetPointsOf, ixBox2d>, "no corner list for the planar box");
static_assert(!kHas<TimesMtx3d, ixBox2d> && !kHas<TimesMtx4d, ixBox2d> &&
                  !kHas<TimesMtx3dInPlace, ixBox2d> && !kHas<TimesMtx4dInPlace, ixBox2d>,
              "no matrix transform of the planar box");
static_assert(!kHas<ScaleAboutCorner, ixBox2d>, "ScaleAbout by corner number is private");

// private
template struct BoxPinnedPrivate<ixBox2d& (ixBox2d::*)(double, int), &ixBox2d::ScaleAbout>;

// Everything above is checked while this file compiles; the test only gives
// the program something to run.
TEST(BoxInterface, SignaturesAreExact) {
    SUCCEED();
}

} // namespace
