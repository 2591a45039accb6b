// The lookup of the numbered routines by ordinal, generated from
// ordinal_table.inc, the one list of the binding.
#include <korvel/routines/angles.h>
#include <korvel/routines/box_routines.h>
#include <korvel/routines/dense_solvers.h>
#include <korvel/routines/exchanges.h>
#include <korvel/routines/matrix_algebra.h>
#include <korvel/routines/ordinals.h>
#include <korvel/routines/planar_lines.h>
#include <korvel/routines/polygon.h>
#include <korvel/routines/predicates.h>
#include <korvel/routines/primitives.h>
#include <korvel/routines/spatial_lines.h>
#include <korvel/routines/transform_builders.h>

namespace {

// The numbers the numbered routines may take; the others are the named
// exports' on Windows and carry no meaning.
constexpr bool IsRoutineOrdinal(int n) {
    return (n >= 1 && n <= 40) || (n >= 43 && n <= 99) || (n >= 103 && n <= 111);
}

#define KORVEL_ORDINAL(n, name)                                                                    \
    static_assert(IsRoutineOrdinal(n), #name ": ordinal " #n " is outside 1-40, 43-99, 103-111");
#include "routines/ordinal_table.inc"

} // namespace

namespace korvel {

// Both lookups are switches over the table: a number bound twice is a
// duplicate case label, which does not compile, and nothing is initialised
// at load, so a lookup is valid at any time.
OrdinalRoutine RoutineByOrdinal(int ordinal) noexcept {
    switch (ordinal) {
#define KORVEL_ORDINAL(n, name)                                                                    \
    case n:                                                                                        \
        return reinterpret_cast<OrdinalRoutine>(&name);
#include "routines/ordinal_table.inc"
    default:
        return nullptr;
    }
}

const char* RoutineNameByOrdinal(int ordinal) noexcept {
    switch (ordinal) {
#define KORVEL_ORDINAL(n, name)                                                                    \
    case n:                                                                                        \
        return #name;
#include "routines/ordinal_table.inc"
    default:
        return nullptr;
    }
}

} // namespace korvel
