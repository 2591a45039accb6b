// Whether this test program runs under valgrind, for the few tests that
// cannot: those that cap the address space or replace the global allocation
// functions. True when valgrind's client request says so (where
// <valgrind/valgrind.h> is installed) or when KORVEL_UNDER_VALGRIND is set to
// anything but 0 (CI sets it for its memcheck run).
#pragma once

#include <cstdlib>

#if defined(__has_include)
#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#define KORVEL_TEST_HAS_VALGRIND_H 1
#endif
#endif

namespace korvel::testing {

inline bool UnderValgrind() {
#if defined(KORVEL_TEST_HAS_VALGRIND_H)
    if (RUNNING_ON_VALGRIND) {
        return true;
    }
#endif
    const char* flag = std::getenv("KORVEL_UNDER_VALGRIND");
    return flag != nullptr && flag[0] != '\0' && !(flag[0] == '0' && flag[1] == '\0');
}

} // namespace korvel::testing
