// relsh, the shell: `relsh [options] [FILE ...]` (see msg::kShellUsage).
#include <unistd.h>

#include <csignal>

#include <iostream>
#include <span>

#include "engine/DBEngine.h"
#include "engine/EngineMessages.h"
#include "engine/Sample.h"
#include "shell/History.h"
#include "shell/Interactive.h"
#include "shell/LineEditor.h"
#include "shell/Options.h"
#include "shell/OutputBuffer.h"
#include "shell/Script.h"
#include "shell/ShellMessages.h"

namespace {

constexpr std::string_view kVersion = RELSH_VERSION;

void applySettings(const ShellOptions& options, DBEngine& engine) {
  engine.settings().extensions = !options.seed;
  engine.settings().errorsFailTheRun = !options.seed;
  engine.settings().escapeControls = !options.seed && isatty(STDOUT_FILENO) == 1;
  if (options.sample) addSampleRelation(engine);
  if (options.table) engine.settings().displayForm = DisplayForm::Grid;
  if (options.quiet) engine.settings().traces = false;
}

bool isInteractive(const ShellOptions& options) {
  return options.statements.empty() && options.files.empty() && isatty(STDIN_FILENO) == 1;
}

// Runs the statements the options name: interactively or as a script.
int run(const ShellOptions& options, DBEngine& engine) {
  if (isInteractive(options)) {
    LineEditor editor(historyFilePath());
    return runInteractive(engine, editor, kVersion);
  }
  if (options.statements.empty() && options.files.empty()) {
    runLines(STDIN_FILENO, engine);
    return engine.finalStatus(0);
  }
  return engine.finalStatus(runScript(options.statements, options.files, engine));
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // A file-size limit makes the write that passes it fail (a SAVE, or output
  // sent to a file) instead of ending the process: both are reported.
  signal(SIGXFSZ, SIG_IGN);
  OutputBuffer output;
  OptionsOrError command = readOptions(std::span<char* const>(argv + 1, argv + argc));
  if (!command.error.empty()) {
    std::cerr << command.error;
    return 2;
  }
  const ShellOptions& options = command.options;
  if (options.help) std::cout << msg::kShellUsage;
  if (options.version) std::cout << msg::shellVersion(kVersion);
  if (options.help || options.version) {
    if (std::cout.flush()) return 0;
    std::cerr << msg::kOutputUnwritable;
    return 1;
  }
  if (std::string unreadable = firstUnreadableFile(options.files); !unreadable.empty()) {
    std::cerr << unreadable;
    return 2;
  }
  DBEngine engine;
  applySettings(options, engine);
  return run(options, engine);
}
