// Members that host code runs inline, and the instruction sets their inline
// bodies need.
//
// A few short members of the spatial tuples and ixMtx4d (the point and
// vector products with a 4x4 matrix, element access, the constructors from
// arrays, and the 4x4 product where the host targets AVX2) are defined in
// the headers for host code, so that
// a call costs no jump into the shared library. The library itself still
// compiles and exports each of them out of line, under the same name, so
// that a host built against older headers keeps linking to them. The inline
// copies are hidden: a host module never exports them and never interposes
// on the library's.
//
// Every inline body gives exactly the bits of the library's own path,
// whatever the host's floating-point flags (-ffp-contract=fast,
// -ffast-math, -march=native): each product and each sum passes through a
// compiler barrier (an empty asm statement holding the value in a
// register), so that nothing is fused or reassociated. Where the needed
// instruction set is missing, the member is an ordinary call into the
// library.
#pragma once

#include <korvel/export.h>

// Defined inline for hosts on ELF and Mach-O targets of GCC and Clang; inside
// the library, elsewhere (Windows hosts of the DLL among them), and in a host
// that defines KORVEL_NO_HOST_INLINE the members are declared as plain
// exports.
#if !defined(KORVEL_BUILDING) && !defined(KORVEL_NO_HOST_INLINE) && !defined(_WIN32) &&            \
    (defined(__GNUC__) || defined(__clang__))
#define KORVEL_HOST_INLINE_ENABLED 1
#define KORVEL_HOST_INLINE inline __attribute__((always_inline, visibility("hidden")))
#else
#define KORVEL_HOST_INLINE_ENABLED 0
#define KORVEL_HOST_INLINE
#endif

// The point and vector products: SSE2, always present on x86-64.
#if KORVEL_HOST_INLINE_ENABLED && defined(__SSE2__)
#define KORVEL_HOST_INLINE_SSE2 1
#define KORVEL_HOST_INLINE_IF_SSE2 KORVEL_HOST_INLINE
#else
#define KORVEL_HOST_INLINE_SSE2 0
#define KORVEL_HOST_INLINE_IF_SSE2
#endif

// The 4x4 product: only where the host itself is compiled for AVX2.
#if KORVEL_HOST_INLINE_ENABLED && defined(__AVX2__)
#define KORVEL_HOST_INLINE_AVX2 1
#define KORVEL_HOST_INLINE_IF_AVX2 KORVEL_HOST_INLINE
#else
#define KORVEL_HOST_INLINE_AVX2 0
#define KORVEL_HOST_INLINE_IF_AVX2
#endif
