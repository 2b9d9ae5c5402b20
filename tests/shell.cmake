# The relsh shell as a program: every tests/shell/test_*.py runs relsh as a
# black box (arguments and input in, output and exit status out).
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  file(GLOB RELSH_SHELL_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/shell/test_*.py)
  foreach(script ${RELSH_SHELL_TESTS})
    get_filename_component(name ${script} NAME_WE)
    string(REGEX REPLACE "^test_" "" name ${name})
    add_test(NAME shell.${name} COMMAND ${Python3_EXECUTABLE} ${script} $<TARGET_FILE:relsh>)
    set_tests_properties(shell.${name} PROPERTIES
      ENVIRONMENT "RELSH_LINE_EDITOR=${RELSH_LINE_EDITOR_KIND};RELSH_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  endforeach()
else()
  message(STATUS "Python 3 not found: the shell's black-box tests are left out")
endif()
