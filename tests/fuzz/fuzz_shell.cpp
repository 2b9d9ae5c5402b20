// The fuzz target of the shell's whole line path: every line runs through the
// shell's own line handling with the shell's additions on, as in relsh, so
// that whatever the shell reads in a line (statements, its own commands) is
// fuzzed. The input's bytes are also in the file fuzz.csv of the working
// directory, for lines that read a file of data. See FuzzHarness.h for the
// checks.
#include "FuzzHarness.h"
#include "ScratchFolder.h"
#include "shell/ShellLine.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enterScratchFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  EngineSettings shell;
  shell.extensions = true;
  return runFuzzInput(data, size, runShellLine, shell, "fuzz.csv");
}
