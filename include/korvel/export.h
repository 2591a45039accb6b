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

// The numbered routines. On Linux they are exported under their names like
// every other declaration. In the Windows DLL they are exported by ordinal
// alone, from the module-definition file the build writes from the ordinal
// table, so the library's own build gives them no dllexport (which would
// also export each under its name); a host imports them.
#if defined(KORVEL_STATIC)
#define KORVEL_ROUTINE
#elif defined(_WIN32)
#if defined(KORVEL_BUILDING)
#define KORVEL_ROUTINE
#else
#define KORVEL_ROUTINE __declspec(dllimport)
#endif
#else
#define KORVEL_ROUTINE KORVEL_API
#endif
