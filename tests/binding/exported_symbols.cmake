# cmake -DNM=<nm> -DLIBRARY=<file> -DHEADERS=<include/korvel> -P exported_symbols.cmake
#   or -DSYMBOLS=<file of "nm -D --defined-only -C" lines> instead of LIBRARY.
#
# Fails on any exported dynamic symbol outside the library's own interface.
# The interface is read from the public headers, so that it grows as families
# are added: the classes and structs they declare (with the legacy classes
# named below), korvel::, and the functions and variables they declare
# KORVEL_API (KORVEL_ROUTINE for the numbered routines). A symbol is accepted when its demangled name is
#   - a member, typeinfo, typeinfo name or vtable of one of those classes, or
#     anything in korvel::;
#   - a free operator with a parameter of one of those classes;
#   - a plain function or variable declared KORVEL_API or KORVEL_ROUTINE in a
#     public header.
# Everything else fails: the standard library's template instantiations
# (std::, __gnu_cxx::, their typeinfo and vtables), helpers that leaked.
# AddressSanitizer's indicator __odr_asan.<variable> counts as the variable.

# The legacy classes, whatever the state of their headers.
set(classes XY XYZ VECTOR XYZW TRANSF Vector4D COORDSYS MATHLINE PLANE BOX BOX3D)
set(functions)
file(GLOB_RECURSE headers ${HEADERS}/*.h)
foreach(header IN LISTS headers)
    file(READ ${header} text)
    # A semicolon would split the matches below: read it as "@".
    string(REPLACE ";" "@" text "${text}")
    string(REGEX MATCHALL "(^|\n)[ \t]*(class|struct)[ \t]+(KORVEL_API[ \t]+)?[A-Za-z_][A-Za-z0-9_]*[ \t]*(final[ \t]*)?[:{@]"
           found "${text}")
    foreach(f IN LISTS found)
        string(REGEX REPLACE ".*(class|struct)[ \t]+(KORVEL_API[ \t]+)?([A-Za-z_][A-Za-z0-9_]*).*" "\\3" name "${f}")
        list(APPEND classes ${name})
    endforeach()
    string(REGEX MATCHALL "KORVEL_(API|ROUTINE)[^@{}()]*[ \t\n*&]~?[A-Za-z_][A-Za-z0-9_]*[ \t]*[(@=[]" found "${text}")
    foreach(f IN LISTS found)
        string(REGEX REPLACE ".*[ \t\n*&]~?([A-Za-z_][A-Za-z0-9_]*)[ \t]*[(@=[]$" "\\1" name "${f}")
        list(APPEND functions ${name})
    endforeach()
endforeach()
list(REMOVE_DUPLICATES classes)
list(REMOVE_DUPLICATES functions)
list(JOIN classes "|" class_alternatives)

if(DEFINED SYMBOLS)
    file(READ ${SYMBOLS} listing)
else()
    execute_process(COMMAND ${NM} -D --defined-only -C ${LIBRARY}
                    OUTPUT_VARIABLE listing RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${NM} failed on ${LIBRARY}")
    endif()
endif()
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

set(rejected)
set(count 0)
foreach(line IN LISTS lines)
    # "<address> <type> <demangled name>"
    if(NOT line MATCHES "^[0-9a-fA-F]+ [A-Za-z] (.+)$")
        continue()
    endif()
    set(symbol "${CMAKE_MATCH_1}")
    # AddressSanitizer's one-definition-rule indicator of an exported
    # variable is judged as the variable.
    string(REGEX REPLACE "^__odr_asan[.]" "" symbol "${symbol}")
    math(EXPR count "${count} + 1")
    set(accepted OFF)
    if(symbol MATCHES "^(typeinfo name for|typeinfo for|vtable for|VTT for|guard variable for) (.*)$")
        set(type "${CMAKE_MATCH_2}")
        if(type MATCHES "^(const )?(${class_alternatives})([*& ]|$)" OR type MATCHES "^korvel::")
            set(accepted ON)
        endif()
    else()
        string(REGEX REPLACE "\\(.*$" "" name "${symbol}")
        string(LENGTH "${name}" name_length)
        string(SUBSTRING "${symbol}" ${name_length} -1 parameters)
        if(name MATCHES "^korvel::")
            set(accepted ON)
        elseif(name MATCHES "^(${class_alternatives})::")
            set(accepted ON)
        elseif(name MATCHES "^operator")
            if(parameters MATCHES "[(, ](const )?(${class_alternatives})[ &*,)]")
                set(accepted ON)
            endif()
        elseif(name MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
            list(FIND functions "${name}" index)
            if(index GREATER -1)
                set(accepted ON)
            endif()
        endif()
    endif()
    if(NOT accepted)
        list(APPEND rejected "${symbol}")
    endif()
endforeach()

if(count EQUAL 0)
    message(FATAL_ERROR "no exported symbols read")
endif()
list(LENGTH rejected rejected_count)
if(rejected_count GREATER 0)
    list(JOIN rejected "\n  " text)
    message(FATAL_ERROR "${rejected_count} of ${count} exported symbols are outside the interface:\n  ${text}")
endif()
message(STATUS "${count} exported symbols, all in the interface")
