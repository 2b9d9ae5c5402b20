# `cpack -G DEB` in the build folder makes relsh_<version>_<arch>.deb: what
# `cmake --install` installs (the programs, the manual page, the headers, the
# static libraries and the CMake package), under /usr. The libraries relsh
# links (the C++ runtime, and GNU readline or libedit when it was built with
# one) become its Depends through dpkg-shlibdeps, from package dpkg-dev.
set(CPACK_PACKAGE_NAME relsh)
set(CPACK_PACKAGE_VENDOR "relsh")
set(CPACK_PACKAGE_CONTACT "relsh maintainers <relsh@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small in-memory relational database and its statement language")
set(CPACK_PACKAGE_DESCRIPTION
  "relsh runs a line-oriented statement language (CREATE TABLE, INSERT INTO, UPDATE,\n"
  "DELETE FROM, SHOW, OPEN, SAVE, CLOSE and relational-algebra queries) on relations\n"
  "held in memory. The package holds the shell relsh, its manual page, and the C++\n"
  "library with its headers and CMake package (find_package(relsh), relsh::relsh).")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION database)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
