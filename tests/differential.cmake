# The differential run of the one-pass expression evaluator against the tree
# (tests/differential/run_differential.py); built, not run by CTest.
add_executable(relsh_differential
  ${CMAKE_CURRENT_SOURCE_DIR}/differential/differential_main.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/differential/RandomInput.cpp)
target_include_directories(relsh_differential PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/differential)
target_link_libraries(relsh_differential PRIVATE relsh_lib)
