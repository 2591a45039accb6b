#include "frame/cpu_features.h"

namespace korvel::detail {

namespace {

bool AskProcessor() {
#if KORVEL_HAVE_AVX2_KERNELS
    // The compiler's runtime checks the operating system's register saving
    // (XGETBV) as well as the CPUID bits.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") && __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

} // namespace

bool CpuHasAvx2() {
    static const bool has = AskProcessor();
    return has;
}

} // namespace korvel::detail
