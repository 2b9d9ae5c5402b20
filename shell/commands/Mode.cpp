// .mode [MODE]: how SHOW prints relations; without MODE, the mode in use.
#include <iostream>

#include "language/Diagnose.h"
#include "shell/ShellMessages.h"
#include "shell/commands/CommandArguments.h"
#include "shell/commands/Handlers.h"
#include "storage/DisplayForm.h"

// Prints the display form in use, or looks up the one named and stores it in the engine's
// settings, where it stays until it is set again.
void modeCommand(const TokenList& arguments, Shell& shell) {
  if (!takesArguments(arguments, 0, 1, msg::kHelpMode, shell)) return;
  EngineSettings& settings = shell.engine.settings();
  if (arguments.empty()) {
    std::cout << msg::currentMode(displayFormName(settings.displayForm));
    return;
  }
  std::optional<DisplayForm> form = displayFormNamed(arguments.front());
  // An unknown name is reported at its token, and the form in use stays.
  if (!form) {
    reportError(shell.engine, arguments.front(), msg::unknownMode(arguments.front()));
    return;
  }
  settings.displayForm = *form;
}
