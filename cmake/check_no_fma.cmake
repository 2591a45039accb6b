# cmake -DOBJDUMP=<objdump> -DLIBRARY=<file> -P check_no_fma.cmake
# Fails when the library's machine code holds a fused multiply-add
# instruction (FMA3: vfmadd, vfmsub, vfnmadd, vfnmsub, vfmaddsub, vfmsubadd
# in every form; FMA4: the same names ending in "pd"/"ps"/"sd"/"ss" with four
# operands; AVX-512 forms share the FMA3 names).
execute_process(COMMAND ${OBJDUMP} -d --no-show-raw-insn ${LIBRARY}
                OUTPUT_VARIABLE code RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "objdump failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]*[ \t]v(f(n)?m(add|sub)(sub|add)?[0-9]*[ps][sd]|fmaddsub[0-9]*p[sd]|fmsubadd[0-9]*p[sd])[^\n]*"
       fused "${code}")
list(LENGTH fused count)
if(count GREATER 0)
    list(SUBLIST fused 0 10 first)
    string(REPLACE ";" "\n" first "${first}")
    message(FATAL_ERROR "${LIBRARY} holds ${count} fused multiply-add instructions, e.g.:\n${first}")
endif()
string(REGEX MATCHALL "\n[ \t]*[0-9a-f]+:" instructions "${code}")
list(LENGTH instructions total)
if(total LESS 1000)
    message(FATAL_ERROR "${LIBRARY}: only ${total} instructions disassembled; is it the library?")
endif()
message(STATUS "${LIBRARY}: ${total} instructions, no fused multiply-add")
