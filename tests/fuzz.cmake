# Fuzzing the statement language.
#
# relsh_fuzz_replay runs the fuzz target over the seed corpus and every saved
# crash reproducer with a plain main: with any compiler, on every test run.
# With -DRELSH_FUZZ=ON and clang++, relsh_fuzz_parse is the libFuzzer build of
# the same target (tests/fuzz/run_fuzzer.sh builds and runs it), and
# relsh_fuzz_import that of the .import target (RELSH_FUZZ_TARGET=import).
set(RELSH_FUZZ_DIR ${CMAKE_CURRENT_SOURCE_DIR}/fuzz)
set(RELSH_FUZZ_TARGET_SOURCES
  ${RELSH_FUZZ_DIR}/fuzz_parse.cpp ${RELSH_FUZZ_DIR}/WorkBudget.cpp ${RELSH_FUZZ_DIR}/ScratchFolder.cpp
  ${RELSH_FUZZ_DIR}/ReplayOracle.cpp)

add_executable(relsh_fuzz_replay ${RELSH_FUZZ_TARGET_SOURCES} ${RELSH_FUZZ_DIR}/replay_main.cpp)
target_link_libraries(relsh_fuzz_replay PRIVATE relsh_lib)
add_test(NAME fuzz.replay_corpus_and_reproducers
  COMMAND relsh_fuzz_replay ${RELSH_FUZZ_DIR}/corpus ${RELSH_FUZZ_DIR}/reproducers)

# The same for .import (tests/fuzz/fuzz_import.cpp): its own corpus and reproducers.
set(RELSH_FUZZ_IMPORT_SOURCES ${RELSH_FUZZ_DIR}/fuzz_import.cpp)
add_executable(relsh_fuzz_import_replay ${RELSH_FUZZ_IMPORT_SOURCES} ${RELSH_FUZZ_DIR}/ScratchFolder.cpp
  ${RELSH_FUZZ_DIR}/replay_main.cpp)
target_link_libraries(relsh_fuzz_import_replay PRIVATE relsh_lib)
add_test(NAME fuzz.import_replay_corpus_and_reproducers
  COMMAND relsh_fuzz_import_replay ${RELSH_FUZZ_DIR}/import_corpus ${RELSH_FUZZ_DIR}/import_reproducers)

option(RELSH_FUZZ "Build the libFuzzer target relsh_fuzz_parse (clang++ only)" OFF)
if(RELSH_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "RELSH_FUZZ needs clang++ (libFuzzer)")
  endif()
  # The library is built again with coverage instrumentation for the fuzzer.
  set(RELSH_FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g)
  add_library(relsh_lib_fuzz STATIC ${RELSH_LIB_SOURCES})
  target_include_directories(relsh_lib_fuzz PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(relsh_lib_fuzz PRIVATE ${RELSH_FUZZ_FLAGS})
  add_executable(relsh_fuzz_parse ${RELSH_FUZZ_TARGET_SOURCES})
  target_compile_options(relsh_fuzz_parse PRIVATE ${RELSH_FUZZ_FLAGS})
  target_link_libraries(relsh_fuzz_parse PRIVATE relsh_lib_fuzz)
  target_link_options(relsh_fuzz_parse PRIVATE -fsanitize=fuzzer,address,undefined)
  add_executable(relsh_fuzz_import ${RELSH_FUZZ_IMPORT_SOURCES})
  target_compile_options(relsh_fuzz_import PRIVATE ${RELSH_FUZZ_FLAGS})
  target_link_libraries(relsh_fuzz_import PRIVATE relsh_lib_fuzz)
  target_link_options(relsh_fuzz_import PRIVATE -fsanitize=fuzzer,address,undefined)
endif()
