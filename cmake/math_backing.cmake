# Where the library's sin, cos, acos, atan, atan2 and pow come from (see
# frame/math_functions.h). KORVEL_SLEEF:
#   AUTO  SLEEF's deterministic scalar functions when libsleef-dev is
#         installed, the C library's otherwise (the default);
#   ON    SLEEF required: configuring fails without it;
#   OFF   the C library's, whose last bit depends on the processor.
# The target korvel_math carries the choice (KORVEL_MATH_SLEEF=0 or 1) and
# the link to SLEEF to whatever includes frame/math_functions.h.
set(KORVEL_SLEEF AUTO CACHE STRING "Back the transcendental functions by SLEEF: AUTO, ON or OFF")
set_property(CACHE KORVEL_SLEEF PROPERTY STRINGS AUTO ON OFF)

add_library(korvel_math INTERFACE)
set(KORVEL_MATH_MODE "C library (results may differ in the last bit between processors)")
if(NOT KORVEL_SLEEF STREQUAL "OFF")
    find_path(KORVEL_SLEEF_INCLUDE_DIR sleef.h)
    find_library(KORVEL_SLEEF_LIBRARY sleef)
    if(KORVEL_SLEEF_INCLUDE_DIR AND KORVEL_SLEEF_LIBRARY)
        set(KORVEL_MATH_MODE "SLEEF ${KORVEL_SLEEF_LIBRARY} (the same bits on every processor)")
        target_include_directories(korvel_math SYSTEM INTERFACE ${KORVEL_SLEEF_INCLUDE_DIR})
        target_link_libraries(korvel_math INTERFACE ${KORVEL_SLEEF_LIBRARY})
        target_compile_definitions(korvel_math INTERFACE KORVEL_MATH_SLEEF=1)
        set(KORVEL_MATH_SLEEF ON)
    elseif(KORVEL_SLEEF STREQUAL "ON")
        message(FATAL_ERROR "KORVEL_SLEEF=ON but SLEEF was not found: apt-get install libsleef-dev")
    endif()
endif()
if(NOT KORVEL_MATH_SLEEF)
    target_compile_definitions(korvel_math INTERFACE KORVEL_MATH_SLEEF=0)
    set(KORVEL_MATH_SLEEF OFF)
endif()
message(STATUS "korvel transcendental functions: ${KORVEL_MATH_MODE}")
