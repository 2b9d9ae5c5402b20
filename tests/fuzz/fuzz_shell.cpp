// The fuzz target of the shell's whole line path: every line runs through the
// shell's own line handling with the shell's additions on, as in relsh, so
// that whatever the shell reads in a line (statements, its own commands) is
// fuzzed. The input's bytes are also in the file fuzz.csv of the working
// directory, for lines that read a file of data. See FuzzHarness.h for the
// checks.
#include <memory>

#include "FuzzHarness.h"
#include "ScratchFolder.h"
#include "shell/DotCommands.h"
#include "shell/Shell.h"
#include "shell/ShellLine.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enterScratchFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  EngineSettings settings;
  settings.extensions = true;
  LineRunner shellFor = [](DBEngine& engine) {
    auto shell = std::make_shared<Shell>(engine);
    engine.settings().diagnostics = &shell->diagnostics;
    return [shell, lineNumber = std::size_t{0}](const std::string& line) mutable {
      runShellLine(line, ++lineNumber, *shell);
      return !isDotCommand(line);
    };
  };
  return runFuzzInput(data, size, shellFor, settings, "fuzz.csv");
}
