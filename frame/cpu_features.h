// Which vector instructions this processor and its operating system offer,
// asked once. Internal: not part of the installed interface.
//
// Every accelerated kernel has a portable path written in plain C++ and, on
// x86-64, a path compiled for AVX2 (without FMA: products and sums are
// rounded one by one). The AVX2 path runs the same operations in the same
// order on independent lanes, so both paths give the same bits; the kernel
// tests compare them on random data.
#pragma once

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KORVEL_HAVE_AVX2_KERNELS 1
#else
#define KORVEL_HAVE_AVX2_KERNELS 0
#endif

namespace korvel::detail {

/// True when the AVX2 kernels may run here: the processor has AVX and AVX2
/// and the operating system saves the 256-bit registers. Always false where
/// no such kernels are compiled.
bool CpuHasAvx2();

} // namespace korvel::detail
