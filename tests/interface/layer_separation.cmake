# The two layers never include each other. Run as a test with
#   cmake -DSOURCE_DIR=<repository root> -P layer_separation.cmake
#
# The legacy layer (legacy/, routines/ and their public headers) may include
# only its own headers, the platform stand-ins, the export macro, the
# library's internal math functions and processor check, the C++ standard
# headers and <locale.h> (the POSIX per-thread locale the text records are
# written under). The ix layer (vector/, matrix/, box/, construct/ and the
# public headers directly under include/korvel/, save the umbrella) may
# include nothing of the legacy layer.

set(legacy_allowed
    "^korvel/(legacy|routines)/"
    "^(legacy|routines)/"
    "^korvel/(export|containers|platform|app|win_types)\\.h$"
    "^frame/(math_functions|cpu_features)\\.h$"
    "^locale\\.h$")

function(layer_includes file out)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    set(names)
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" name "${line}")
        list(APPEND names "${name}")
    endforeach()
    set(${out} "${names}" PARENT_SCOPE)
endfunction()

set(failures)

file(GLOB_RECURSE legacy_files
    ${SOURCE_DIR}/legacy/*.h ${SOURCE_DIR}/legacy/*.cpp
    ${SOURCE_DIR}/routines/*.h ${SOURCE_DIR}/routines/*.cpp
    ${SOURCE_DIR}/include/korvel/legacy/*.h ${SOURCE_DIR}/include/korvel/routines/*.h)
foreach(file IN LISTS legacy_files)
    layer_includes(${file} names)
    foreach(name IN LISTS names)
        # Standard headers have no directory and no extension.
        if(NOT name MATCHES "[/.]")
            continue()
        endif()
        set(allowed FALSE)
        foreach(pattern IN LISTS legacy_allowed)
            if(name MATCHES "${pattern}")
                set(allowed TRUE)
            endif()
        endforeach()
        if(NOT allowed)
            list(APPEND failures "${file}: legacy code includes ${name}")
        endif()
    endforeach()
endforeach()

file(GLOB_RECURSE ix_files
    ${SOURCE_DIR}/vector/*.h ${SOURCE_DIR}/vector/*.cpp
    ${SOURCE_DIR}/matrix/*.h ${SOURCE_DIR}/matrix/*.cpp
    ${SOURCE_DIR}/box/*.h ${SOURCE_DIR}/box/*.cpp
    ${SOURCE_DIR}/construct/*.h ${SOURCE_DIR}/construct/*.cpp)
file(GLOB ix_headers ${SOURCE_DIR}/include/korvel/*.h)
list(REMOVE_ITEM ix_headers ${SOURCE_DIR}/include/korvel/korvel.h)
foreach(file IN LISTS ix_files ix_headers)
    layer_includes(${file} names)
    foreach(name IN LISTS names)
        if(name MATCHES "^(korvel/)?(legacy|routines)/")
            list(APPEND failures "${file}: ix code includes ${name}")
        endif()
    endforeach()
endforeach()

if(failures)
    list(JOIN failures "\n" message)
    message(FATAL_ERROR "layers cross:\n${message}")
endif()
list(LENGTH legacy_files legacy_count)
list(LENGTH ix_files ix_count)
message(STATUS "layers apart: ${legacy_count} legacy files, ${ix_count} ix files checked")
