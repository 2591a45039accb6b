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
install(FILES ${KORVEL_GENERATED_INCLUDE_DIR}/korvel/version.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/korvel)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(EXPORT korvelTargets
    NAMESPACE korvel::
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/korvel)

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/korvelConfig.cmake.in
    ${PROJECT_BINARY_DIR}/korvelConfig.cmake
    INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/korvel)
# While the major version is 0 every minor version may change the binary
# interface, so the package accepts only its own minor version; from 1.0 on,
# any request of the same major version up to this one.
if(PROJECT_VERSION_MAJOR EQUAL 0)
    set(korvel_version_compatibility SameMinorVersion)
else()
    set(korvel_version_compatibility SameMajorVersion)
endif()
write_basic_package_version_file(${PROJECT_BINARY_DIR}/korvelConfigVersion.cmake
    COMPATIBILITY ${korvel_version_compatibility})
install(FILES
    ${PROJECT_BINARY_DIR}/korvelConfig.cmake
    ${PROJECT_BINARY_DIR}/korvelConfigVersion.cmake
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/korvel)
