# cmake -DOBJDUMP=<objdump> -DDLL=<korvel.dll> -DSOURCE_DEF=<korvel.def> -DLINK_DEF=<korvel_link.def>
#       -P check_exports.cmake
#
# Reads the DLL's export and import tables (objdump -p) and fails unless
#   - every row of the ordinal table has an entry at its ordinal;
#   - no numbered routine has a name in the export table: neither its
#     source name (korvel.def) nor its mangled symbol (korvel_link.def);
#   - no named export sits at a routine's ordinal;
#   - the DLL imports only system DLLs: the compiler's run-time libraries
#     (libgcc, libstdc++, winpthread) are linked in.
# Prints the counts of exports by ordinal alone and by name.
cmake_minimum_required(VERSION 3.25)
foreach(var OBJDUMP DLL SOURCE_DEF LINK_DEF)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "check_exports.cmake: ${var} is not given")
    endif()
endforeach()

execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE ";" "," dump "${dump}")
string(REPLACE "\n" ";" dump "${dump}")

set(base "")
set(section "")
set(entries)      # ordinals with an address
set(named)        # exported names
set(named_ordinals)
set(imports)
foreach(line IN LISTS dump)
    if(line MATCHES "^Ordinal Base[ \t]+([0-9]+)")
        set(base ${CMAKE_MATCH_1})
    elseif(line MATCHES "^Export Address Table -- ")
        set(section address)
    elseif(line MATCHES "^\\[Ordinal/Name Pointer\\] Table")
        set(section names)
    elseif(line MATCHES "^[ \t]*$")
        set(section "")
    elseif(line MATCHES "^[ \t]*DLL Name: (.+)$")
        list(APPEND imports "${CMAKE_MATCH_1}")
    elseif(section STREQUAL "address" AND line MATCHES "\\+base\\[ *([0-9]+)\\] +([0-9a-fA-F]+) ")
        if(NOT CMAKE_MATCH_2 STREQUAL "0")
            list(APPEND entries ${CMAKE_MATCH_1})
        endif()
    elseif(section STREQUAL "names" AND line MATCHES "^[ \t]*\\[ *([0-9]+)\\] (.+)$")
        # The bracket holds the index into the address table: ordinal - base.
        math(EXPR ordinal "${CMAKE_MATCH_1} + ${base}")
        list(APPEND named "${CMAKE_MATCH_2}")
        list(APPEND named_ordinals ${ordinal})
    endif()
endforeach()
if(base STREQUAL "" OR NOT entries)
    message(FATAL_ERROR "${DLL}: no export table found in the output of ${OBJDUMP} -p")
endif()

set(failures)
foreach(def IN ITEMS ${SOURCE_DEF} ${LINK_DEF})
    file(STRINGS ${def} rows REGEX "@[0-9]+")
    set(count 0)
    foreach(row IN LISTS rows)
        if(NOT row MATCHES "^[ \t]*([^ \t]+)[ \t]+@([0-9]+)[ \t]+NONAME[ \t]*$")
            list(APPEND failures "${def}: unreadable row: ${row}")
            continue()
        endif()
        set(name ${CMAKE_MATCH_1})
        set(ordinal ${CMAKE_MATCH_2})
        math(EXPR count "${count} + 1")
        if(NOT ordinal IN_LIST entries)
            list(APPEND failures "ordinal ${ordinal} (${name}) is not in the export table")
        endif()
        if(name IN_LIST named)
            list(APPEND failures "numbered routine ${name} (ordinal ${ordinal}) is exported by name")
        endif()
        if(ordinal IN_LIST named_ordinals)
            list(FIND named_ordinals ${ordinal} at)
            list(GET named ${at} other)
            list(APPEND failures "ordinal ${ordinal} of ${name} carries the name ${other}")
        endif()
    endforeach()
    set(routines ${count})
endforeach()

foreach(import IN LISTS imports)
    if(import MATCHES "^lib(gcc|stdc|winpthread)")
        list(APPEND failures "${DLL} imports ${import}: the compiler's run-time is not linked in")
    endif()
endforeach()

list(LENGTH entries all)
list(LENGTH named by_name)
math(EXPR by_ordinal "${all} - ${by_name}")
if(NOT by_ordinal EQUAL routines)
    list(APPEND failures "${by_ordinal} exports have no name, ${routines} routines are in the table")
endif()
if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "${DLL}:\n  ${text}")
endif()
list(JOIN imports ", " import_text)
message(STATUS "${DLL}: ${by_ordinal} exports by ordinal alone, ${by_name} by name; imports ${import_text}")
