# How the shared library binds its own symbols and what it exports (ELF).
#
# Internal calls to exported members bind inside the library: a host that
# defines a function of the same mangled name (a host carrying its own copy
# of a class of the same name) must not replace the library's, or results
# would change bits with the host. -fno-semantic-interposition lets the
# compiler call and inline the library's own definitions directly;
# -Bsymbolic-functions binds the remaining references to functions at link
# time, so none goes through the procedure linkage table. Data (INFINITE3D)
# keeps default binding, so that a host's copy relocation of it stays valid.
#
# exports.map keeps the standard library's template instantiations (an
# std::vector of library points, say) out of the exported symbol table: only
# the library's own interface is exported.
if(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF" AND CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
    target_compile_options(korvel PRIVATE -fno-semantic-interposition)
    target_compile_options(korvel_kernels PRIVATE -fno-semantic-interposition)
    target_link_options(korvel PRIVATE
        "LINKER:-Bsymbolic-functions"
        "LINKER:--version-script=${CMAKE_CURRENT_LIST_DIR}/exports.map")
    set_property(TARGET korvel APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/exports.map)
endif()
