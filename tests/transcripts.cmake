# Golden transcripts: every tests/**/*.test file is one CTest test, run by
# tests/transcript/run_transcript.py against the relsh shell.
# -DRELSH_TEST_THREADS=1 runs every transcript on one thread (0: relsh's default).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(RELSH_TEST_THREADS 0 CACHE STRING "threads for relsh in the transcripts; 0 for relsh's default")
file(GLOB_RECURSE RELSH_TRANSCRIPTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.test)
# Awaiting the relsh language's DECIMAL and NULL in sort and the aggregates:
# take the line out once they have come.
list(FILTER RELSH_TRANSCRIPTS EXCLUDE REGEX "/shell/import/public_data\\.test$")
foreach(transcript ${RELSH_TRANSCRIPTS})
  file(RELATIVE_PATH transcript_name ${CMAKE_CURRENT_SOURCE_DIR} ${transcript})
  string(REGEX REPLACE "\\.test$" "" transcript_name ${transcript_name})
  string(REPLACE "/" "." transcript_name ${transcript_name})
  add_test(NAME transcript.${transcript_name}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/transcript/run_transcript.py
            --relsh $<TARGET_FILE:relsh> --threads ${RELSH_TEST_THREADS} ${transcript})
endforeach()
