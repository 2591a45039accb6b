# Compiler flags of the library, its tests and its examples, for the
# compilers that take them.
#
# korvel_warnings: the warning set. korvel_fp: the floating-point rules that
# keep the library's results the same bits on every machine:
#   GCC, Clang  -ffp-contract=off (no fused multiply-add contraction),
#               -fno-fast-math, and on x86 -mno-fma -mno-fma4: GCC 12 emits
#               vfmaddsub/vfmsubadd despite -ffp-contract=off whenever FMA is
#               enabled, so FMA stays disabled whatever -march or -mfma a
#               packager adds (target options come after CMAKE_CXX_FLAGS on the
#               command line, so they win). -mno-avx512f too: AVX-512 brings
#               its own fused forms. The vector paths enable AVX2 per function.
#   MSVC        /fp:precise: no value-changing optimisations, and since Visual
#               Studio 2022 no contraction into FMA unless /fp:contract is
#               given (never give it, nor /fp:fast); the x64 compiler uses SSE2
#               scalar arithmetic, never x87, so each operation rounds once.
add_library(korvel_warnings INTERFACE)
target_compile_options(korvel_warnings INTERFACE
    $<$<CXX_COMPILER_ID:GNU,Clang,AppleClang>:-Wall -Wextra -Wpedantic>
    $<$<CXX_COMPILER_ID:MSVC>:/W4>)

set(KORVEL_X86 OFF)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64|i[3-6]86|x86)$")
    set(KORVEL_X86 ON)
endif()

add_library(korvel_fp INTERFACE)
target_compile_options(korvel_fp INTERFACE
    $<$<CXX_COMPILER_ID:GNU,Clang,AppleClang>:-ffp-contract=off -fno-fast-math>
    $<$<CXX_COMPILER_ID:MSVC>:/fp:precise>)
if(KORVEL_X86)
    target_compile_options(korvel_fp INTERFACE
        $<$<CXX_COMPILER_ID:GNU,Clang,AppleClang>:-mno-fma -mno-fma4 -mno-avx512f>)
endif()
