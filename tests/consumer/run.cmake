# Installs the built library into a scratch prefix, then configures, builds
# and runs the consumer project against it.
# Inputs: BUILD_DIR (korvel's build tree), SOURCE_DIR (this folder), WORK_DIR,
# VERSION (the major.minor to ask find_package for).
file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${WORK_DIR}/prefix"
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${WORK_DIR}/build" -G Ninja
                        "-DCMAKE_PREFIX_PATH=${WORK_DIR}/prefix" "-DCMAKE_BUILD_TYPE=Release"
                        "-DKORVEL_REQUESTED_VERSION=${VERSION}"
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${WORK_DIR}/build"
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${WORK_DIR}/build/korvel_consumer" COMMAND_ERROR_IS_FATAL ANY)
