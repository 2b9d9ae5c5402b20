# The Python module (python/), when it is built: every tests/python/test_*.py
# under pytest with the interpreter the module is for, the build folder's copy
# of the package first on its path; the example notebook run in a real kernel;
# the package as `cmake --install` lays it out; and `pip install ./python`.
if(TARGET relsh_python)
  set(RELSH_PYTHON_TESTS ${CMAKE_CURRENT_SOURCE_DIR}/python)
  # The Dask differential check draws its programs from the SQL check's generator.
  set(RELSH_PYTHON_TEST_ENVIRONMENT "PYTHONPATH=${PROJECT_BINARY_DIR}/python;PYTHONDONTWRITEBYTECODE=1"
      "RELSH_PROGRAM_GENERATOR=$<TARGET_FILE:relsh_sql_differential>")
  file(GLOB RELSH_PYTHON_TEST_FILES CONFIGURE_DEPENDS ${RELSH_PYTHON_TESTS}/test_*.py)
  foreach(file ${RELSH_PYTHON_TEST_FILES})
    get_filename_component(name ${file} NAME_WE)
    string(REGEX REPLACE "^test_" "" name ${name})
    add_test(NAME python.${name}
      COMMAND ${RELSH_PYTHON_EXECUTABLE} -m pytest -q -p no:cacheprovider ${file}
      WORKING_DIRECTORY ${RELSH_PYTHON_TESTS})
    set_tests_properties(python.${name} PROPERTIES ENVIRONMENT "${RELSH_PYTHON_TEST_ENVIRONMENT}")
  endforeach()

  add_test(NAME python.notebook
    COMMAND ${RELSH_PYTHON_EXECUTABLE} ${RELSH_PYTHON_TESTS}/run_notebook.py
            ${PROJECT_SOURCE_DIR}/examples/relational-algebra.ipynb)
  set_tests_properties(python.notebook PROPERTIES ENVIRONMENT "${RELSH_PYTHON_TEST_ENVIRONMENT}")

  add_test(NAME python.cmake_install
    COMMAND bash ${RELSH_PYTHON_TESTS}/install_test.sh ${PROJECT_BINARY_DIR} ${RELSH_PYTHON_EXECUTABLE}
            ${RELSH_PYTHON_INSTALL_DIR})

  add_test(NAME python.pip_install
    COMMAND bash ${RELSH_PYTHON_TESTS}/pip_install_test.sh ${PROJECT_SOURCE_DIR} ${RELSH_PYTHON_EXECUTABLE})
endif()
