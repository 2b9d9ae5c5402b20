# Golden transcripts: every tests/**/*.test file is one CTest test, run by
# tests/transcript/run_transcript.py against the relsh shell.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(GLOB_RECURSE RELSH_TRANSCRIPTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.test)
foreach(transcript ${RELSH_TRANSCRIPTS})
  file(RELATIVE_PATH transcript_name ${CMAKE_CURRENT_SOURCE_DIR} ${transcript})
  string(REGEX REPLACE "\\.test$" "" transcript_name ${transcript_name})
  string(REPLACE "/" "." transcript_name ${transcript_name})
  add_test(NAME transcript.${transcript_name}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/transcript/run_transcript.py
            --relsh $<TARGET_FILE:relsh> ${transcript})
endforeach()
