// The numbered routines looked up by their ordinals.
//
// Every numbered routine has an ordinal, the number a host on Windows binds
// it by (the library exports it there under that number alone). On Linux the
// routines are exported under their names as their headers declare them;
// this lookup gives a host that binds by number the same routines on every
// platform. Ordinals 1-40, 43-99 and 103-111 are the numbered routines';
// every other number (41, 42, 100-102, 112 on, 0 and the negatives) is never
// bound.
//
// The lookup returns the routine as a generic function pointer. Cast it to
// the routine's exact type, as its header declares it, before calling it;
// calling it through any other type is undefined behaviour.
//
//   #include <korvel/legacy/points.h>      // XYZ
//   #include <korvel/routines/ordinals.h>
//
//   using VecLenFn = double (*)(const XYZ&);  // ordinal 69, VecLen
//   if (korvel::OrdinalRoutine r = korvel::RoutineByOrdinal(69)) {
//       const double len = reinterpret_cast<VecLenFn>(r)(XYZ(3, 4, 0));  // 5
//   }
//
// or, with the cast and the test for an unbound number in one step,
//
//   if (auto* vecLen = korvel::RoutineByOrdinalAs<double(const XYZ&)>(69)) {
//       const double len = vecLen(XYZ(3, 4, 0));
//   }
//
// The lookup keeps no state and may be called from any thread at any time.
#pragma once

#include <korvel/export.h>

namespace korvel {

/// A numbered routine's address, to be cast to the routine's exact type
/// before the call.
using OrdinalRoutine = void (*)();

/// The routine bound to ordinal, or null when no routine is bound to that
/// number.
KORVEL_API OrdinalRoutine RoutineByOrdinal(int ordinal) noexcept;

/// The name of the routine bound to ordinal (as its header declares it, e.g.
/// "VecLen" for 69), a string with static storage, or null when no routine
/// is bound to that number.
KORVEL_API const char* RoutineNameByOrdinal(int ordinal) noexcept;

/// RoutineByOrdinal(ordinal) as a pointer to Signature, the routine's exact
/// function type (e.g. double(const XYZ&)), or null when no routine is bound.
/// Naming the wrong type is not detected: the call is then undefined.
template <class Signature>
Signature* RoutineByOrdinalAs(int ordinal) noexcept {
    const OrdinalRoutine routine = RoutineByOrdinal(ordinal);
    return routine ? reinterpret_cast<Signature*>(routine) : nullptr;
}

} // namespace korvel
