// Exported functions whose path is chosen once, when the library is loaded.
// Internal: not part of the installed interface.
//
// On ELF targets an exported function with a portable and an AVX2 kernel is
// a single indirect jump through a slot of the library's own, and the slot
// holds the kernel itself: one entry of the library's initialisation
// (.init_array) asks the export's resolver while the library loads and
// keeps its answer there, so every call then jumps on to the kernel, with no
// test of a flag in between. Until then (a call from another initialiser of
// the library) the slot leads to a first-call path that asks the resolver
// on the spot, keeps its answer and goes on with the call's own arguments.
// Each kernel so bound has exactly the calling convention of the exported
// function (a member function takes its object as the first pointer
// argument), which is why the symbol is named by its mangled name. Elsewhere
// the exported function is an ordinary definition that tests the processor's
// flag.
//
// Why the exported symbol is an ordinary function and not an indirect
// function (STT_GNU_IFUNC): the library's own calls must reach its own
// kernel, never a function of the same mangled name that a host defines (a
// host carrying its own copy of the class), or the library's results would
// change with the host. -Bsymbolic-functions binds calls to ordinary
// functions inside the library but leaves an exported indirect function to
// the dynamic linker's lookup, which finds the host's definition first. A
// protected indirect function would be bound inside the library, but then a
// host that is not position-independent could no longer take the function's
// address (the linker refuses the canonical address such a host needs for a
// protected function); as an ordinary default-visibility function its
// address is the same in every module, position-independent or not. And the
// resolvers run as ordinary code, after the dynamic linker has relocated
// the library and the run-time libraries it needs (a sanitizer's among
// them) have started, never in the middle of relocation.
#pragma once

#include "frame/cpu_features.h"

#if KORVEL_HAVE_AVX2_KERNELS && defined(__ELF__)
#define KORVEL_CHOSEN_AT_LOAD 1
#else
#define KORVEL_CHOSEN_AT_LOAD 0
#endif

#if KORVEL_CHOSEN_AT_LOAD
// An indirect branch target under control-flow enforcement: hosts reach the
// export through their linkage table's indirect jump, the export reaches
// the first-call path through its slot, and the initialisation calls
// through .init_array.
#if defined(__CET__) && (__CET__ & 1)
#define KORVEL_BRANCH_TARGET "endbr64\n\t"
#else
#define KORVEL_BRANCH_TARGET ""
#endif

/// Defines the exported function `mangled` (x86-64) as a jump through the
/// local slot `mangled.korvel_kernel`, which ends up holding the address
/// that the extern "C" function `resolver` (see KORVEL_RESOLVER) returns:
///   - `mangled.korvel_choose` calls the resolver and stores its answer in
///     the slot; it is an entry of .init_array, so it runs while the library
///     loads;
///   - the slot starts at `mangled.korvel_first`, which saves the argument
///     registers (the six integer ones, %rax, which counts the vector
///     registers of a variadic call, and %xmm0 to %xmm7), calls
///     `mangled.korvel_choose`, restores them and jumps through the slot:
///     the call goes on to the kernel as if it had been made directly.
/// Two threads that both take the first-call path store the same address.
#define KORVEL_EXPORT_CHOSEN_AT_LOAD(mangled, resolver)                                            \
    __asm__(".pushsection .text." mangled ",\"ax\",@progbits\n\t"                                  \
            ".globl " mangled "\n\t"                                                               \
            ".type " mangled ", @function\n\t"                                                     \
            ".p2align 4\n" mangled ":\n\t"                                                         \
            ".cfi_startproc\n\t" KORVEL_BRANCH_TARGET "jmp *" mangled ".korvel_kernel(%rip)\n\t"   \
            ".cfi_endproc\n\t"                                                                     \
            ".size " mangled ", .-" mangled "\n\t"                                                 \
            ".type " mangled ".korvel_first, @function\n\t"                                        \
            ".p2align 4\n" mangled ".korvel_first:\n\t"                                            \
            ".cfi_startproc\n\t" KORVEL_BRANCH_TARGET "pushq %rdi\n\t.cfi_adjust_cfa_offset 8\n\t" \
            "pushq %rsi\n\t.cfi_adjust_cfa_offset 8\n\t"                                           \
            "pushq %rdx\n\t.cfi_adjust_cfa_offset 8\n\t"                                           \
            "pushq %rcx\n\t.cfi_adjust_cfa_offset 8\n\t"                                           \
            "pushq %r8\n\t.cfi_adjust_cfa_offset 8\n\t"                                            \
            "pushq %r9\n\t.cfi_adjust_cfa_offset 8\n\t"                                            \
            "pushq %rax\n\t.cfi_adjust_cfa_offset 8\n\t"                                           \
            "subq $128, %rsp\n\t.cfi_adjust_cfa_offset 128\n\t"                                    \
            "movdqu %xmm0, 0(%rsp)\n\tmovdqu %xmm1, 16(%rsp)\n\t"                                  \
            "movdqu %xmm2, 32(%rsp)\n\tmovdqu %xmm3, 48(%rsp)\n\t"                                 \
            "movdqu %xmm4, 64(%rsp)\n\tmovdqu %xmm5, 80(%rsp)\n\t"                                 \
            "movdqu %xmm6, 96(%rsp)\n\tmovdqu %xmm7, 112(%rsp)\n\t"                                \
            "call " mangled ".korvel_choose\n\t"                                                   \
            "movdqu 0(%rsp), %xmm0\n\tmovdqu 16(%rsp), %xmm1\n\t"                                  \
            "movdqu 32(%rsp), %xmm2\n\tmovdqu 48(%rsp), %xmm3\n\t"                                 \
            "movdqu 64(%rsp), %xmm4\n\tmovdqu 80(%rsp), %xmm5\n\t"                                 \
            "movdqu 96(%rsp), %xmm6\n\tmovdqu 112(%rsp), %xmm7\n\t"                                \
            "addq $128, %rsp\n\t.cfi_adjust_cfa_offset -128\n\t"                                   \
            "popq %rax\n\t.cfi_adjust_cfa_offset -8\n\t"                                           \
            "popq %r9\n\t.cfi_adjust_cfa_offset -8\n\t"                                            \
            "popq %r8\n\t.cfi_adjust_cfa_offset -8\n\t"                                            \
            "popq %rcx\n\t.cfi_adjust_cfa_offset -8\n\t"                                           \
            "popq %rdx\n\t.cfi_adjust_cfa_offset -8\n\t"                                           \
            "popq %rsi\n\t.cfi_adjust_cfa_offset -8\n\t"                                           \
            "popq %rdi\n\t.cfi_adjust_cfa_offset -8\n\t"                                           \
            "jmp *" mangled ".korvel_kernel(%rip)\n\t"                                             \
            ".cfi_endproc\n\t"                                                                     \
            ".size " mangled ".korvel_first, .-" mangled ".korvel_first\n\t"                       \
            ".type " mangled ".korvel_choose, @function\n\t"                                       \
            ".p2align 4\n" mangled ".korvel_choose:\n\t"                                           \
            ".cfi_startproc\n\t" KORVEL_BRANCH_TARGET                                              \
            "subq $8, %rsp\n\t.cfi_adjust_cfa_offset 8\n\t"                                        \
            "call " resolver "\n\t"                                                                \
            "movq %rax, " mangled ".korvel_kernel(%rip)\n\t"                                       \
            "addq $8, %rsp\n\t.cfi_adjust_cfa_offset -8\n\t"                                       \
            "ret\n\t"                                                                              \
            ".cfi_endproc\n\t"                                                                     \
            ".size " mangled ".korvel_choose, .-" mangled ".korvel_choose\n\t"                     \
            ".section .init_array,\"aw\",@init_array\n\t"                                          \
            ".p2align 3\n\t"                                                                       \
            ".quad " mangled ".korvel_choose\n\t"                                                  \
            ".section .data." mangled ".korvel_kernel,\"aw\",@progbits\n\t"                        \
            ".p2align 3\n\t"                                                                       \
            ".type " mangled ".korvel_kernel, @object\n\t"                                         \
            ".size " mangled ".korvel_kernel, 8\n" mangled ".korvel_kernel:\n\t"                   \
            ".quad " mangled ".korvel_first\n\t"                                                   \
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

/// CpuHasAvx2() for a resolver, which may run before the library's other
/// initialisers: it asks the processor directly and calls nothing outside
/// the library.
inline bool CpuHasAvx2WhileLoading() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") && __builtin_cpu_supports("avx2");
}

} // namespace korvel::detail
#endif
