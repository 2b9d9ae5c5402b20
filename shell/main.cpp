// relsh, the shell: `relsh [options] [FILE ...]` (see msg::kShellUsage).
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <iostream>
#include <span>
#include <thread>

#include "engine/DBEngine.h"
#include "engine/EngineMessages.h"
#include "engine/Sample.h"
#include "shell/Completion.h"
#include "shell/History.h"
#include "shell/Interactive.h"
#include "shell/LineEditor.h"
#include "shell/Options.h"
#include "storage/Platform.h"
#include "shell/OutputBuffer.h"
#include "shell/Script.h"
#include "shell/Shell.h"
#include "shell/ShellMessages.h"
#include "shell/ToSql.h"
#include "storage/DisplayForm.h"

namespace {

constexpr std::string_view kVersion = RELSH_VERSION;

unsigned coreCount() { return std::max(1u, std::thread::hardware_concurrency()); }

// Under --seed the engine keeps its plain settings: no diagnostics, no
// additions to the language. The relsh language writes results only: no
// traces unless asked for, and relations as a grid.
void applySettings(const ShellOptions& options, Shell& shell) {
  EngineSettings& settings = shell.engine.settings();
  settings.extensions = !options.seed;
  settings.errorsFailTheRun = !options.seed;
  settings.escapeControls = !options.seed && isTerminal(STDOUT_FILENO);
  if (!options.seed) settings.diagnostics = &shell.diagnostics;
  shell.diagnostics.keepWarnings(!options.noWarnings);
  shell.bail = options.bail;
  if (options.sample) addSampleRelation(shell.engine);
  if (!options.seed) settings.displayForm = DisplayForm::Grid;
  if (!options.mode.empty()) settings.displayForm = *displayFormNamed(options.mode);
  settings.traces = options.seed ? !options.quiet : options.traces;
  settings.threads = options.threads != 0 ? options.threads : coreCount();
}

bool isInteractive(const ShellOptions& options) {
  return options.statements.empty() && options.files.empty() && isTerminal(STDIN_FILENO);
}

// Runs the statements the options name: interactively or as a script. A
// script that reported an error ends with status 1, also by EXIT ; (not
// under --seed).
int run(const ShellOptions& options, Shell& shell) {
  if (isInteractive(options)) {
    LineEditor editor(historyFilePath());
    editor.setCompleter([&shell](std::string_view before, std::string_view word) {
      return completionsFor(before, word, shell.engine);
    });
    return runInteractive(shell, editor, kVersion);
  }
  int status = 0;
  if (options.statements.empty() && options.files.empty()) {
    std::size_t lineNumber = 0;
    status = runLines(STDIN_FILENO, lineNumber, shell) || shell.quit ? 0 : 1;
  } else {
    status = runScript(options.statements, options.files, shell);
  }
  return shell.engine.finalStatus(status);
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // A file-size limit makes the write that passes it fail (a SAVE, or output
  // sent to a file) instead of ending the process: both are reported.
  signal(SIGXFSZ, SIG_IGN);
  keepFreedMemory();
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
  if (options.toSql) return translateScript(options);
  DBEngine engine;
  Shell shell(engine);
  applySettings(options, shell);
  return run(options, shell);
}
