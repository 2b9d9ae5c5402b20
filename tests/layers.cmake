# The layers: no file includes a header of a layer above its own.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME layers.includes
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/layers/check_layers.py ${PROJECT_SOURCE_DIR})
