// Compile-time pins of the exported dense solvers GaussEliminationSolver and
// LinrGaus, each named with its exact type (return type, parameter types and
// their order).
//
// The two functions take their arguments in different orders (the order
// first for one, last for the other); both are pinned. decltype of the plain
// name compiles only for a function that is not overloaded, so a second
// overload fails here too.
#include <korvel/solvers.h>

#include "interface/pins.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

PIN(int (*)(int, double*, int, double*), &GaussEliminationSolver);
PIN(int (*)(double*, double*, int), &LinrGaus);

static_assert(
    std::is_same<decltype(&GaussEliminationSolver), int (*)(int, double*, int, double*)>::value,
    "GaussEliminationSolver has one overload");
static_assert(std::is_same<decltype(&LinrGaus), int (*)(double*, double*, int)>::value,
              "LinrGaus has one overload");

// Everything above is checked while this file compiles; the test only gives
// the program something to run.
TEST(SolverInterface, SignaturesAreExact) {
    SUCCEED();
}

} // namespace
