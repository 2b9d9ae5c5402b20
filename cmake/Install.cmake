# What `cmake --install` puts under the prefix: the programs, the manual page
# (doc/), the layer libraries with their headers (relsh_layer), and the CMake
# package relsh, with which another project writes
#
#   find_package(relsh CONFIG REQUIRED)
#   target_link_libraries(app PRIVATE relsh::relsh)
#
# and includes <relsh/language/Parser.h>.
include(CMakePackageConfigHelpers)

install(TARGETS relsh relsh-sample RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set_target_properties(relsh_lib PROPERTIES EXPORT_NAME relsh)
add_library(relsh::relsh ALIAS relsh_lib)
install(TARGETS relsh_lib EXPORT relshTargets)

# The packages whose imported targets the layers link (Threads for
# Threads::Threads): the package's users must find them again.
set(RELSH_PACKAGE_DEPENDENCIES "")
get_property(relsh_layers GLOBAL PROPERTY RELSH_LAYERS)
foreach(layer ${relsh_layers})
  get_target_property(linked ${layer} INTERFACE_LINK_LIBRARIES)
  foreach(library IN LISTS linked)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" library "${library}")
    if(TARGET "${library}")
      get_target_property(imported ${library} IMPORTED)
      if(imported AND library MATCHES "^([A-Za-z0-9_]+)::")
        list(APPEND RELSH_PACKAGE_DEPENDENCIES ${CMAKE_MATCH_1})
      endif()
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES RELSH_PACKAGE_DEPENDENCIES)

set(RELSH_PACKAGE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/relsh)
install(EXPORT relshTargets NAMESPACE relsh:: DESTINATION ${RELSH_PACKAGE_DIR})
configure_package_config_file(cmake/relshConfig.cmake.in ${PROJECT_BINARY_DIR}/relshConfig.cmake
  INSTALL_DESTINATION ${RELSH_PACKAGE_DIR})
# Until 1.0 a new minor version may change the interface, so a request for
# 0.1 accepts 0.1.x only.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/relshConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/relshConfig.cmake ${PROJECT_BINARY_DIR}/relshConfigVersion.cmake
  DESTINATION ${RELSH_PACKAGE_DIR})
