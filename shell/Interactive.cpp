#include "shell/Interactive.h"

#include <iostream>
#include <optional>
#include <string>

#include "shell/ShellLine.h"
#include "shell/ShellMessages.h"

int runInteractive(DBEngine& engine, LineEditor& editor, std::string_view version) {
  engine.settings().exitPolicy = ExitPolicy::EndStatement;
  std::cout << msg::shellBanner(version);
  while (true) {
    std::cout.flush();
    std::optional<std::string> line = editor.readLine();
    if (!line) {
      std::cout << '\n';  // leave the terminal's own prompt on a line of its own
      return 0;
    }
    runShellLine(*line, engine);
    // EXIT records status 0; a fatal error records 1 and the session goes on.
    if (engine.lastHalt() == 0) return 0;
  }
}
