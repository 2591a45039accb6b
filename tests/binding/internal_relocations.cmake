# cmake -DREADELF=<readelf> -DNM=<nm> -DLIBRARY=<file> -P internal_relocations.cmake
#   or -DRELOCATIONS=<file of "readelf -rW" output> -DSYMBOLS=<file of
#   "nm -D --defined-only" lines> instead of READELF, NM and LIBRARY.
#
# Fails on any relocation through the procedure linkage table or the global
# offset table (JUMP_SLOT, GLOB_DAT) that names a function the library
# defines itself: such a call or address is bound by the dynamic linker, so a
# host defining a function of the same name would replace the library's own.
# The functions are the defined dynamic symbols of types T and W (functions)
# and i (indirect functions, whose kernel is chosen while the library loads).
# Data (INFINITE3D, vtables, typeinfo) keeps default binding on purpose, so
# that a host's copy relocation of it stays valid: its GLOB_DAT entries are
# accepted.
if(DEFINED RELOCATIONS)
    file(READ ${RELOCATIONS} relocations)
    file(READ ${SYMBOLS} symbols)
else()
    execute_process(COMMAND ${READELF} -rW ${LIBRARY}
                    OUTPUT_VARIABLE relocations RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${READELF} failed on ${LIBRARY}")
    endif()
    execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
                    OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${NM} failed on ${LIBRARY}")
    endif()
endif()

# "<address> <type> <mangled name>": the library's own functions.
string(REPLACE ";" "\\;" symbols "${symbols}")
string(REPLACE "\n" ";" lines "${symbols}")
set(functions)
foreach(line IN LISTS lines)
    if(line MATCHES "^[0-9a-fA-F]+ [TWi] ([^ ]+)$")
        list(APPEND functions "${CMAKE_MATCH_1}")
    endif()
endforeach()
list(LENGTH functions function_count)
if(function_count EQUAL 0)
    message(FATAL_ERROR "no defined function found in the dynamic symbol table")
endif()

# "<offset> <info> R_<arch>_JUMP_SLOT <value> <name>[@version] + <addend>";
# an indirect function's value column reads "<name>()".
string(REPLACE ";" "\\;" relocations "${relocations}")
string(REPLACE "\n" ";" lines "${relocations}")
set(rejected)
set(count 0)
foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[0-9a-fA-F]+ +[0-9a-fA-F]+ +R_[A-Z0-9_]+_(JUMP_SLOT|GLOB_DAT) +[^ ]+ +([^ ]+) [+-] ")
        continue()
    endif()
    set(kind "${CMAKE_MATCH_1}")
    string(REGEX REPLACE "@.*$" "" name "${CMAKE_MATCH_2}")
    math(EXPR count "${count} + 1")
    list(FIND functions "${name}" found)
    if(NOT found EQUAL -1)
        list(APPEND rejected "${kind} ${name}")
    endif()
endforeach()
if(count EQUAL 0)
    message(FATAL_ERROR "no JUMP_SLOT or GLOB_DAT relocation found: is this the readelf -rW output?")
endif()

list(LENGTH rejected rejected_count)
if(rejected_count GREATER 0)
    list(JOIN rejected "\n  " text)
    message(FATAL_ERROR "${rejected_count} of ${count} JUMP_SLOT and GLOB_DAT relocations name "
                        "functions the library defines:\n  ${text}")
endif()
message(STATUS "${count} JUMP_SLOT and GLOB_DAT relocations, none naming one of the library's "
               "${function_count} functions")
