# korvel.pc for pkg-config, installed beside the CMake package. Paths are
# written relative to the .pc file's own folder (${pcfiledir}), so the
# installed tree may be moved, or installed with `cmake --install --prefix`,
# and still be found; absolute install folders are written as they are.
include(GNUInstallDirs)

set(korvel_pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
    set(KORVEL_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
else()
    file(RELATIVE_PATH korvel_pc_up "${CMAKE_INSTALL_PREFIX}/${korvel_pc_dir}" "${CMAKE_INSTALL_PREFIX}")
    string(REGEX REPLACE "/$" "" korvel_pc_up "${korvel_pc_up}")
    set(KORVEL_PC_PREFIX "\${pcfiledir}/${korvel_pc_up}")
endif()

function(korvel_pc_path out dir)
    if(IS_ABSOLUTE "${dir}")
        set(${out} "${dir}" PARENT_SCOPE)
    else()
        set(${out} "\${prefix}/${dir}" PARENT_SCOPE)
    endif()
endfunction()
korvel_pc_path(KORVEL_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
korvel_pc_path(KORVEL_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")

# A static library's users must see the export macro's static state.
set(KORVEL_PC_CFLAGS "")
if(KORVEL_LIBRARY_TYPE STREQUAL "STATIC")
    set(KORVEL_PC_CFLAGS " -DKORVEL_STATIC")
endif()
# ... and link what it links: SLEEF, when it backs the math functions. It
# goes in Libs, not Libs.private: no shared korvel exists beside the static
# one that could carry it, so the plain `pkg-config --libs korvel` must name
# it (`--static` gives the same line).
set(KORVEL_PC_LIBS_STATIC "")
if(KORVEL_LIBRARY_TYPE STREQUAL "STATIC" AND KORVEL_MATH_SLEEF)
    set(KORVEL_PC_LIBS_STATIC " ${KORVEL_SLEEF_LIBRARY}")
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/korvel.pc.in ${PROJECT_BINARY_DIR}/korvel.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/korvel.pc DESTINATION ${korvel_pc_dir})
