# cmake -DTABLE=<routines/ordinal_table.inc> -DOUTPUT=<korvel.def> -P ordinal_def.cmake
# cmake -DTABLE=<...> -DOUTPUT=<korvel_link.def> -DNM=<nm> -DOBJECTS=<a.obj|b.obj|...> -P ordinal_def.cmake
#
# Writes the module-definition file of the Windows link from the table of
# the numbered routines: "EXPORTS", then each row KORVEL_ORDINAL(N, Name) of
# the table, in the table's order, as "    Name @N NONAME" (exported under
# its number alone). Nothing is compiled or run, so a cross build makes the
# same file. A line of the table that is neither a row, a // comment, blank
# nor the closing #undef stops the build: a row the script cannot read must
# not silently drop out of the file.
cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED TABLE OR NOT DEFINED OUTPUT)
    message(FATAL_ERROR "usage: cmake -DTABLE=<ordinal_table.inc> -DOUTPUT=<file.def> -P ordinal_def.cmake")
endif()

# With NM and OBJECTS (the compiled routines, separated by |) the file is the
# one the Windows DLL is linked with: the routines have C++ linkage, so each
# row names the routine's mangled symbol ("_Z6VecLenRK3XYZ @69 NONAME"). The
# export table then binds the ordinal to the routine, and the import library
# carries the mangled name that host code compiled with the library's headers
# refers to, so that it imports the routine by ordinal. Each table name is one
# function, not overloaded: the symbol is the one defined function among the
# objects whose demangled name begins "Name(", and none or two such symbols
# stop the build.
set(mangled_of)
if(DEFINED NM OR DEFINED OBJECTS)
    if(NOT DEFINED NM OR NOT DEFINED OBJECTS)
        message(FATAL_ERROR "NM and OBJECTS are given together")
    endif()
    string(REPLACE "|" ";" objects "${OBJECTS}")
    # POSIX output, one "name type value size" line per symbol; the second
    # run demangles, in the same order.
    execute_process(COMMAND ${NM} --defined-only --extern-only -P ${objects}
                    OUTPUT_VARIABLE raw COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${NM} --defined-only --extern-only -P -C ${objects}
                    OUTPUT_VARIABLE demangled COMMAND_ERROR_IS_FATAL ANY)
    string(REPLACE ";" "\\;" raw "${raw}")
    string(REPLACE ";" "\\;" demangled "${demangled}")
    string(REPLACE "\n" ";" raw "${raw}")
    string(REPLACE "\n" ";" demangled "${demangled}")
    list(LENGTH raw raw_count)
    list(LENGTH demangled demangled_count)
    if(NOT raw_count EQUAL demangled_count)
        message(FATAL_ERROR "${NM} listed ${raw_count} symbols, then ${demangled_count} demangled")
    endif()
    set(functions)
    set(function_names)
    math(EXPR last "${raw_count} - 1")
    foreach(i RANGE ${last})
        list(GET raw ${i} raw_line)
        list(GET demangled ${i} demangled_line)
        # A line naming an object file ("file.obj:") or blank carries no symbol.
        if(NOT raw_line MATCHES "^([^ ]+) T ")
            continue()
        endif()
        set(symbol ${CMAKE_MATCH_1})
        if(NOT demangled_line MATCHES "^(.+) T [0-9a-fA-F]+( [0-9a-fA-F]*)? *$")
            message(FATAL_ERROR "cannot read the demangled line: ${demangled_line}")
        endif()
        list(APPEND functions "${symbol}")
        list(APPEND function_names "${CMAKE_MATCH_1}")
    endforeach()
endif()

file(STRINGS ${TABLE} lines)
set(text "EXPORTS\n")
set(seen)
set(number 0)
foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    string(REGEX REPLACE "//.*$" "" code "${line}")
    string(STRIP "${code}" code)
    if(code STREQUAL "" OR code STREQUAL "#undef KORVEL_ORDINAL")
        continue()
    endif()
    if(NOT code MATCHES "^KORVEL_ORDINAL\\([ \t]*([0-9]+)[ \t]*,[ \t]*([A-Za-z_][A-Za-z0-9_]*)[ \t]*\\)$")
        message(FATAL_ERROR "${TABLE}:${number}: not a row KORVEL_ORDINAL(ordinal, Name): ${line}")
    endif()
    set(ordinal ${CMAKE_MATCH_1})
    set(name ${CMAKE_MATCH_2})
    if(ordinal IN_LIST seen)
        message(FATAL_ERROR "${TABLE}:${number}: ordinal ${ordinal} is bound twice")
    endif()
    list(APPEND seen ${ordinal})
    if(DEFINED NM)
        set(found)
        set(index 0)
        foreach(function_name IN LISTS function_names)
            string(FIND "${function_name}" "${name}(" at)
            if(at EQUAL 0)
                list(GET functions ${index} symbol)
                list(APPEND found ${symbol})
            endif()
            math(EXPR index "${index} + 1")
        endforeach()
        list(LENGTH found found_count)
        if(NOT found_count EQUAL 1)
            message(FATAL_ERROR "${TABLE}:${number}: ${name} (ordinal ${ordinal}) is defined "
                                "${found_count} times among the routines' objects (${found}); "
                                "a numbered routine is exactly one function")
        endif()
        set(name ${found})
    endif()
    string(APPEND text "    ${name} @${ordinal} NONAME\n")
endforeach()

file(WRITE ${OUTPUT} "${text}")
