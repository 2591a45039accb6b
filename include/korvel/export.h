// Symbol visibility of the korvel shared library.
//
// The library is built with hidden visibility: only declarations marked
// KORVEL_API are exported. KORVEL_BUILDING is defined while the library
// itself is compiled.
#pragma once

#if defined(_WIN32)
#if defined(KORVEL_BUILDING)
#define KORVEL_API __declspec(dllexport)
#else
#define KORVEL_API __declspec(dllimport)
#endif
#else
#define KORVEL_API __attribute__((visibility("default")))
#endif
