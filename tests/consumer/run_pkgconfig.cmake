# Installs the built library into a scratch prefix, then compiles and links
# the consumer with exactly the flags `pkg-config --cflags --libs korvel`
# prints, and runs it with the installed library on the loader's path.
# Inputs: BUILD_DIR (korvel's build tree), SOURCE_DIR (this folder), WORK_DIR,
# LIBDIR (the install's library folder, relative), PKG_CONFIG, CXX.
file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)

execute_process(COMMAND "${CMAKE_COMMAND}" -E env "PKG_CONFIG_PATH=${prefix}/${LIBDIR}/pkgconfig"
                        "${PKG_CONFIG}" --cflags --libs korvel
                OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "pkg-config --cflags --libs korvel: ${flags}")
separate_arguments(flags UNIX_COMMAND "${flags}")

set(program "${WORK_DIR}/korvel_consumer")
execute_process(COMMAND "${CXX}" -std=c++17 "${SOURCE_DIR}/main.cpp" -o "${program}" ${flags}
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "LD_LIBRARY_PATH=${prefix}/${LIBDIR}" "${program}"
                COMMAND_ERROR_IS_FATAL ANY)
