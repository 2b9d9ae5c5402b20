# The SQL translation's differential check: random programs, run in relsh and
# translated on an SQL engine. The unit tests run it on sqlite3; the program
# relsh_sql_differential runs it on any engine command (bench/ uses it for
# DuckDB and PostgreSQL).
set(RELSH_SQL_CHECK_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/sql/ProgramGenerator.cpp ${CMAKE_CURRENT_SOURCE_DIR}/sql/PlainProgramGenerator.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/sql/Differential.cpp)
target_sources(relsh_unit_tests PRIVATE ${RELSH_SQL_CHECK_SOURCES})
add_executable(relsh_sql_differential ${RELSH_SQL_CHECK_SOURCES}
  ${CMAKE_CURRENT_SOURCE_DIR}/sql/differential_main.cpp)
target_link_libraries(relsh_sql_differential PRIVATE relsh_lib)
# The check builds statements and SQL by concatenation: see the note on
# relsh_sql in the top CMakeLists.txt.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set_source_files_properties(${RELSH_SQL_CHECK_SOURCES} PROPERTIES COMPILE_OPTIONS -Wno-restrict)
endif()
# Every keyword of PostgreSQL's and DuckDB's own lists as a relation and
# column name, translated and run on sqlite3 (bench/sql_check.py runs it on
# both engines). Skipped where sqlite3 is not installed.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  add_test(NAME sql.keyword_names
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/sql/keyword_names.py --relsh $<TARGET_FILE:relsh>)
  set_tests_properties(sql.keyword_names PROPERTIES SKIP_RETURN_CODE 77)
endif()
