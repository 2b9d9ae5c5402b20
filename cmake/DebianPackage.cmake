# `cpack -G DEB` in the build folder makes relsh_<version>_<arch>.deb: what
# `cmake --install` installs (the programs, the manual page, the headers, the
# static libraries and the CMake package), under /usr. The libraries relsh
# links (the C++ runtime, and GNU readline or libedit when it was built with
# one) become its Depends through dpkg-shlibdeps, from package dpkg-dev.
set(CPACK_PACKAGE_NAME relsh)
set(CPACK_PACKAGE_VENDOR "relsh")
set(RELSH_PACKAGE_MAINTAINER "relsh maintainers <relsh@localhost>" CACHE STRING
  "The Maintainer field of the Debian package: a name and an e-mail address")
set(CPACK_PACKAGE_CONTACT "${RELSH_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small in-memory relational database and its statement language")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "relsh runs a line-oriented statement language (CREATE TABLE, INSERT INTO,\n"
  "UPDATE, DELETE FROM, SHOW, OPEN, SAVE, CLOSE and relational-algebra queries)\n"
  "on relations held in memory. The package holds the shell relsh, its manual\n"
  "page, and the C++ library with its headers and CMake package\n"
  "(find_package(relsh), relsh::relsh).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION database)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
