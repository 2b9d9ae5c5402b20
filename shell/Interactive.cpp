#include "shell/Interactive.h"

#include <iostream>
#include <optional>
#include <string>

#include "shell/ShellLine.h"
#include "shell/ShellMessages.h"

int runInteractive(Shell& shell, LineEditor& editor, std::string_view version) {
  DBEngine& engine = shell.engine;
  engine.settings().exitPolicy = ExitPolicy::EndStatement;
  shell.diagnostics.setSource(std::string(msg::kInteractiveSource), true);
  std::cout << msg::shellBanner(version);
  for (std::size_t lineNumber = 1;; ++lineNumber) {
    std::cout.flush();
    bool continuing = !shell.pending.text.empty();
    std::optional<std::string> line = editor.readLine(continuing ? msg::kContinuationPrompt : msg::kShellPrompt);
    if (!line) {
      std::cout << '\n';  // leave the terminal's own prompt on a line of its own
      finishShellLines(shell);
      return 0;
    }
    readShellLine(*line, lineNumber, shell);
    // EXIT records status 0; a fatal error records 1 and the session goes on.
    if (engine.lastHalt() == 0 || shell.quit) return 0;
  }
}
