// Exported functions whose path is chosen once, when the library is loaded.
// Internal: not part of the installed interface.
//
// On ELF targets an exported function with a portable and an AVX2 kernel is
// a single indirect jump through a slot of the library's own: the slot is
// filled by an IRELATIVE relocation of a local indirect function, so the
// dynamic linker asks its resolver once, while it loads the library, and
// every call then jumps on to the kernel, with no test of a flag in between.
// Each kernel so bound has exactly the calling convention of the exported
// function (a member function takes its object as the first pointer
// argument), which is why the symbol is named by its mangled name. Elsewhere
// the exported function is an ordinary definition that tests the processor's
// flag.
//
// Why the exported symbol is an ordinary function and not the indirect
// function itself: the library's own calls must reach its own kernel, never
// a function of the same mangled name that a host defines (a host carrying
// its own copy of the class), or the library's results would change with
// the host. -Bsymbolic-functions binds calls to ordinary functions inside
// the library but leaves an exported indirect function to the dynamic
// linker's lookup, which finds the host's definition first. A protected
// indirect function would be bound inside the library, but then a host that
// is not position-independent could no longer take the function's address
// (the linker refuses the canonical address such a host needs for a
// protected function); as an ordinary default-visibility function its
// address is the same in every module, position-independent or not.
#pragma once

#include "frame/cpu_features.h"

#if KORVEL_HAVE_AVX2_KERNELS && defined(__ELF__)
#define KORVEL_CHOSEN_AT_LOAD 1
#else
#define KORVEL_CHOSEN_AT_LOAD 0
#endif

#if KORVEL_CHOSEN_AT_LOAD
// An indirect branch target under control-flow enforcement: hosts reach the
// export through their linkage table's indirect jump.
#if defined(__CET__) && (__CET__ & 1)
#define KORVEL_BRANCH_TARGET "endbr64\n\t"
#else
#define KORVEL_BRANCH_TARGET ""
#endif

/// Defines the exported function `mangled` (x86-64) as a jump through the
/// slot `mangled.korvel_kernel`, which holds the address that the extern "C"
/// function `resolver` (see KORVEL_RESOLVER) returns: the slot is the
/// address of the local indirect function `mangled.korvel_chosen`, filled in
/// by an IRELATIVE relocation while the library loads. The slot is read-only
/// once relocation is done.
#define KORVEL_EXPORT_CHOSEN_AT_LOAD(mangled, resolver)                                            \
    __asm__(".pushsection .text." mangled ",\"ax\",@progbits\n\t"                                   \
            ".globl " mangled "\n\t"                                                                \
            ".type " mangled ", @function\n\t"                                                      \
            ".p2align 4\n" mangled ":\n\t"                                                          \
            ".cfi_startproc\n\t" KORVEL_BRANCH_TARGET "jmp *" mangled ".korvel_kernel(%rip)\n\t"   \
            ".cfi_endproc\n\t"                                                                      \
            ".size " mangled ", .-" mangled "\n\t"                                                   \
            ".type " mangled ".korvel_chosen, @gnu_indirect_function\n\t"                           \
            ".set " mangled ".korvel_chosen, " resolver "\n\t"                                       \
            ".section .data.rel.ro." mangled ".korvel_kernel,\"aw\",@progbits\n\t"                   \
            ".p2align 3\n\t"                                                                        \
            ".type " mangled ".korvel_kernel, @object\n\t"                                          \
            ".size " mangled ".korvel_kernel, 8\n" mangled ".korvel_kernel:\n\t"                     \
            ".quad " mangled ".korvel_chosen\n\t"                                                    \
            ".popsection")

/// A resolver: extern "C", hidden, kept although only the asm names it.
#define KORVEL_RESOLVER extern "C" __attribute__((visibility("hidden"), used))

namespace korvel::detail {

/// Any function's address, as a resolver returns it.
using AnyFunction = void (*)();

template <class F>
AnyFunction Address(F* f) {
    return reinterpret_cast<AnyFunction>(f);
}

/// CpuHasAvx2() for a resolver, which runs while the library's relocations
/// are applied, before its initialisers: it asks the processor directly and
/// calls nothing outside the library.
inline bool CpuHasAvx2WhileLoading() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") && __builtin_cpu_supports("avx2");
}

} // namespace korvel::detail
#endif
