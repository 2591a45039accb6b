# Install rules: the shared library, its public headers and a CMake package
# so that consumers can `find_package(korvel)` and link `korvel::korvel`.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

install(TARGETS korvel EXPORT korvelTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/korvel
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT korvelTargets
    NAMESPACE korvel::
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/korvel)

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/korvelConfig.cmake.in
    ${PROJECT_BINARY_DIR}/korvelConfig.cmake
    INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/korvel)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/korvelConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES
    ${PROJECT_BINARY_DIR}/korvelConfig.cmake
    ${PROJECT_BINARY_DIR}/korvelConfigVersion.cmake
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/korvel)
