# Fuzzing the statement language and the shell's line path.
#
# relsh_fuzz_replay and relsh_fuzz_shell_replay run the two fuzz targets over
# the seed corpus and every saved crash reproducer with a plain main: with any
# compiler, on every test run; relsh_fuzz_import_replay does the same for the
# .import target. With -DRELSH_FUZZ=ON and clang++, relsh_fuzz_parse,
# relsh_fuzz_shell and relsh_fuzz_import are their libFuzzer builds
# (tests/fuzz/run_fuzzer.sh builds and runs them).
set(RELSH_FUZZ_DIR ${CMAKE_CURRENT_SOURCE_DIR}/fuzz)
set(RELSH_FUZZ_HARNESS_SOURCES
  ${RELSH_FUZZ_DIR}/FuzzHarness.cpp ${RELSH_FUZZ_DIR}/WorkBudget.cpp ${RELSH_FUZZ_DIR}/ScratchFolder.cpp
  ${RELSH_FUZZ_DIR}/ReplayOracle.cpp)

add_executable(relsh_fuzz_replay ${RELSH_FUZZ_DIR}/fuzz_parse.cpp ${RELSH_FUZZ_HARNESS_SOURCES}
  ${RELSH_FUZZ_DIR}/replay_main.cpp)
target_link_libraries(relsh_fuzz_replay PRIVATE relsh_lib)
add_test(NAME fuzz.replay_corpus_and_reproducers
  COMMAND relsh_fuzz_replay ${RELSH_FUZZ_DIR}/corpus ${RELSH_FUZZ_DIR}/reproducers)

add_executable(relsh_fuzz_shell_replay ${RELSH_FUZZ_DIR}/fuzz_shell.cpp ${RELSH_FUZZ_HARNESS_SOURCES}
  ${RELSH_FUZZ_DIR}/replay_main.cpp)
target_link_libraries(relsh_fuzz_shell_replay PRIVATE relsh_shell)
add_test(NAME fuzz.shell_replay_corpus_and_reproducers
  COMMAND relsh_fuzz_shell_replay ${RELSH_FUZZ_DIR}/corpus ${RELSH_FUZZ_DIR}/reproducers)

# The same for .import (tests/fuzz/fuzz_import.cpp): its own corpus and reproducers.
set(RELSH_FUZZ_IMPORT_SOURCES ${RELSH_FUZZ_DIR}/fuzz_import.cpp)
add_executable(relsh_fuzz_import_replay ${RELSH_FUZZ_IMPORT_SOURCES} ${RELSH_FUZZ_DIR}/ScratchFolder.cpp
  ${RELSH_FUZZ_DIR}/replay_main.cpp)
target_link_libraries(relsh_fuzz_import_replay PRIVATE relsh_lib)
add_test(NAME fuzz.import_replay_corpus_and_reproducers
  COMMAND relsh_fuzz_import_replay ${RELSH_FUZZ_DIR}/import_corpus ${RELSH_FUZZ_DIR}/import_reproducers)

option(RELSH_FUZZ "Build the libFuzzer targets relsh_fuzz_parse, relsh_fuzz_shell and relsh_fuzz_import (clang++ only)" OFF)
if(RELSH_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "RELSH_FUZZ needs clang++ (libFuzzer)")
  endif()
  # The library and the shell's line path are built again with coverage
  # instrumentation for the fuzzers.
  set(RELSH_FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g)
  add_library(relsh_lib_fuzz STATIC ${RELSH_LIB_SOURCES} ${RELSH_SHELL_SOURCES})
  target_include_directories(relsh_lib_fuzz PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(relsh_lib_fuzz PRIVATE ${RELSH_FUZZ_FLAGS})
  foreach(target parse shell)
    add_executable(relsh_fuzz_${target} ${RELSH_FUZZ_DIR}/fuzz_${target}.cpp ${RELSH_FUZZ_HARNESS_SOURCES})
    target_compile_options(relsh_fuzz_${target} PRIVATE ${RELSH_FUZZ_FLAGS})
    target_link_libraries(relsh_fuzz_${target} PRIVATE relsh_lib_fuzz)
    target_link_options(relsh_fuzz_${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  endforeach()
  add_executable(relsh_fuzz_import ${RELSH_FUZZ_IMPORT_SOURCES})
  target_compile_options(relsh_fuzz_import PRIVATE ${RELSH_FUZZ_FLAGS})
  target_link_libraries(relsh_fuzz_import PRIVATE relsh_lib_fuzz)
  target_link_options(relsh_fuzz_import PRIVATE -fsanitize=fuzzer,address,undefined)
endif()
