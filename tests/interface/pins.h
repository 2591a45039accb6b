// Compile-time pins of exported member and function types, shared by the
// interface tests.
//
// A pin is a template argument of member-pointer (or function-pointer) type.
// A template argument admits no conversion of such a pointer other than
// dropping noexcept (in particular not the base-to-derived one a function
// argument would allow), so a pin compiles only when the named class itself
// declares the member with exactly that type. Constructors cannot be named
// this way; they are pinned with the type traits.
#pragma once

#include <type_traits>
#include <utility>

namespace korvel_pins {

// Pinned<T, &C::m> names C::m as a value of type T; it fails to compile
// unless C declares an overload of m of exactly that type.
template <class T, T>
struct Pinned : std::true_type {};

// An argument that reaches a constructor only through a parameter of type T
// (or a reference to it): one user-defined conversion is allowed, so it never
// takes a second step through a tuple's converting constructor.
template <class T>
struct ConvertsTo {
    operator T() const;
};

// kHas<Op, C>: Op<C> is a valid type. Used to show that a member or an
// expression does NOT exist, next to a probe class for which it does, so
// that the detector itself is known to work.
template <class Void, template <class> class Op, class C>
struct Detect : std::false_type {};
template <template <class> class Op, class C>
struct Detect<std::void_t<Op<C>>, Op, C> : std::true_type {};
template <template <class> class Op, class C>
constexpr bool kHas = Detect<void, Op, C>::value;

} // namespace korvel_pins

#define PIN(type, member) static_assert(korvel_pins::Pinned<type, member>::value, #member)

// C is constructible from exactly these argument types.
#define CONSTRUCTS(C, ...)                                                                         \
    static_assert(std::is_constructible<C, __VA_ARGS__>::value, #C "(" #__VA_ARGS__ ")")
#define DOES_NOT_CONSTRUCT(C, ...)                                                                 \
    static_assert(!std::is_constructible<C, __VA_ARGS__>::value, "no " #C "(" #__VA_ARGS__ ")")
