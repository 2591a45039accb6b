// Symbol visibility of the korvel library.
//
// The shared library is built with hidden visibility: only declarations
// marked KORVEL_API are exported. KORVEL_BUILDING is defined while the
// library itself is compiled. A static build (BUILD_SHARED_LIBS=OFF) defines
// KORVEL_STATIC for the library and for everything linked to it: KORVEL_API
// is then empty, so a host shared library that links korvel in does not
// export korvel's names.
#pragma once

#if defined(KORVEL_STATIC)
#define KORVEL_API
#elif defined(_WIN32)
#if defined(KORVEL_BUILDING)
#define KORVEL_API __declspec(dllexport)
#else
#define KORVEL_API __declspec(dllimport)
#endif
#else
#define KORVEL_API __attribute__((visibility("default")))
#endif
