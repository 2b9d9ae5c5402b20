# Packaging: `cmake --install` into a scratch prefix and a separate project
# built against it; the .deb that `cpack -G DEB` makes; the README, --help and
# the manual page agreeing on the options. The scripts skip (status 77) when a
# tool they need is missing, unless RELSH_REQUIRE_TOOLS=1.
set(RELSH_PACKAGING_TESTS ${CMAKE_CURRENT_SOURCE_DIR}/packaging)

# A consumer of sanitized libraries links with the sanitizers too.
string(JOIN " " RELSH_CONSUMER_CXX_FLAGS ${CMAKE_CXX_FLAGS} ${RELSH_SANITIZE_COMPILE_FLAGS})
string(JOIN " " RELSH_CONSUMER_LINKER_FLAGS ${CMAKE_EXE_LINKER_FLAGS} ${RELSH_SANITIZE_LINK_FLAGS})
add_test(NAME packaging.install_and_consumer
  COMMAND bash ${RELSH_PACKAGING_TESTS}/install_test.sh ${PROJECT_BINARY_DIR} ${PROJECT_VERSION}
          ${CMAKE_CXX_COMPILER} "${RELSH_CONSUMER_CXX_FLAGS}" "${RELSH_CONSUMER_LINKER_FLAGS}")

add_test(NAME packaging.deb
  COMMAND bash ${RELSH_PACKAGING_TESTS}/deb_test.sh ${PROJECT_BINARY_DIR} ${PROJECT_VERSION}
          ${RELSH_LINE_EDITOR_KIND})
set_tests_properties(packaging.deb PROPERTIES SKIP_RETURN_CODE 77)

# doc/ writes the manual page whenever Python is found, as the tests need it.
add_test(NAME packaging.documentation
  COMMAND ${Python3_EXECUTABLE} ${RELSH_PACKAGING_TESTS}/test_docs.py $<TARGET_FILE:relsh>
          ${PROJECT_BINARY_DIR}/doc/relsh.1 ${PROJECT_SOURCE_DIR}/README.md)
