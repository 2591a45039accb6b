# cmake -DTABLE=<routines/ordinal_table.inc> -DOUTPUT=<korvel.def> -P ordinal_def.cmake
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
    string(APPEND text "    ${name} @${ordinal} NONAME\n")
endforeach()

file(WRITE ${OUTPUT} "${text}")
