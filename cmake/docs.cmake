# Target `docs`: the HTML reference built by Doxygen from the public headers
# (every file under include/korvel/, the generated version header) and the
# guide pages under docs/, into <build>/docs/html. Not part of `all`.
#
# KORVEL_DOCS_WARN_AS_ERROR=ON makes any Doxygen warning fail the target
# (CI's documentation step); otherwise warnings are printed and the reference
# is still written.
# KORVEL_BUILD_DOCS (on only when korvel is the top-level project) keeps the
# target name out of an including project's way.
option(KORVEL_BUILD_DOCS "Define the docs target when Doxygen is found" ${PROJECT_IS_TOP_LEVEL})
option(KORVEL_DOCS_WARN_AS_ERROR "Fail the docs target on any Doxygen warning" OFF)
if(NOT KORVEL_BUILD_DOCS)
    return()
endif()

find_package(Doxygen QUIET)
if(NOT DOXYGEN_FOUND)
    message(STATUS "korvel: docs target skipped, Doxygen not found (doxygen)")
    return()
endif()

if(KORVEL_DOCS_WARN_AS_ERROR)
    set(KORVEL_DOXYGEN_WARN_AS_ERROR FAIL_ON_WARNINGS)
else()
    set(KORVEL_DOXYGEN_WARN_AS_ERROR NO)
endif()
# Each header's opening comment becomes its file's page through an awk
# filter; without awk the reference lacks those pages but still builds.
find_program(KORVEL_AWK NAMES awk gawk mawk)
if(KORVEL_AWK)
    set(KORVEL_DOXYGEN_FILTER "\"*.h=${KORVEL_AWK} -f ${PROJECT_SOURCE_DIR}/docs/header_filter.awk\"")
else()
    message(STATUS "korvel: awk not found, the reference omits the headers' opening comments")
    set(KORVEL_DOXYGEN_FILTER "")
endif()
set(KORVEL_DOCS_OUTPUT_DIR ${PROJECT_BINARY_DIR}/docs)
configure_file(${PROJECT_SOURCE_DIR}/docs/Doxyfile.in ${KORVEL_DOCS_OUTPUT_DIR}/Doxyfile @ONLY)

add_custom_target(docs
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KORVEL_DOCS_OUTPUT_DIR}
    COMMAND Doxygen::doxygen ${KORVEL_DOCS_OUTPUT_DIR}/Doxyfile
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Building the HTML reference in ${KORVEL_DOCS_OUTPUT_DIR}/html"
    VERBATIM)
