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
install(TARGETS relsh_lib EXPORT relshTargets)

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
