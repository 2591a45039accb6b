// Exported functions whose path is chosen once, when the library is loaded.
// Internal: not part of the installed interface.
//
// On ELF targets an exported function with a portable and an AVX2 kernel is
// an indirect function: the dynamic linker asks its resolver once, while it
// binds the symbol, and every call then jumps straight to the kernel, with
// no forwarding function and no test of a flag in between. Each kernel so
// bound has exactly the calling convention of the exported function (a
// member function takes its object as the first pointer argument), which is
// why the symbol is named by its mangled name. Elsewhere the exported
// function is an ordinary definition that tests the processor's flag.
#pragma once

#include "frame/cpu_features.h"

#if KORVEL_HAVE_AVX2_KERNELS && defined(__ELF__)
#define KORVEL_CHOSEN_AT_LOAD 1
#else
#define KORVEL_CHOSEN_AT_LOAD 0
#endif

#if KORVEL_CHOSEN_AT_LOAD
/// Defines the exported symbol `mangled` as an indirect function resolved by
/// the extern "C" function `resolver` (see KORVEL_RESOLVER).
#define KORVEL_EXPORT_CHOSEN_AT_LOAD(mangled, resolver)                                            \
    __asm__(".globl " mangled "\n\t.type " mangled ", @gnu_indirect_function\n\t.set " mangled     \
            ", " resolver)

/// A resolver: extern "C", hidden, kept although only the asm names it.
#define KORVEL_RESOLVER extern "C" __attribute__((visibility("hidden"), used))

namespace korvel::detail {

/// Any function's address, as a resolver returns it.
using AnyFunction = void (*)();

template <class F>
AnyFunction Address(F* f) {
    return reinterpret_cast<AnyFunction>(f);
}

/// CpuHasAvx2() for a resolver, which may run before the library's own
/// relocations and initialisers: it asks the processor directly and calls
/// nothing outside the library.
inline bool CpuHasAvx2WhileLoading() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") && __builtin_cpu_supports("avx2");
}

} // namespace korvel::detail
#endif
