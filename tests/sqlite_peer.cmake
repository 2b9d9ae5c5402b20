# The extended operators against sqlite3 as a peer: random programs run in
# relsh and as SQL, every relation compared (tests/sqlite_peer/). Skipped,
# with a message, where sqlite3 is not installed (.ci/run installs it).
find_package(Python3 COMPONENTS Interpreter)
if(Python3_FOUND)
  add_test(NAME sqlite_peer.algebra
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/sqlite_peer/algebra_vs_sqlite.py
            --relsh $<TARGET_FILE:relsh>)
  set_tests_properties(sqlite_peer.algebra PROPERTIES SKIP_RETURN_CODE 77)
endif()
