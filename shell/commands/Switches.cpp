// The commands that set one thing: .timer, .bail, .maxrows, .nullvalue, .quit, and the
// stand-in for commands that .help names but this relsh does not build.
#include <charconv>

#include "language/Diagnose.h"
#include "shell/ShellMessages.h"
#include "shell/commands/CommandArguments.h"
#include "shell/commands/Handlers.h"

void timerCommand(const TokenList& arguments, Shell& shell) {
  if (std::optional<bool> on = readSwitch(arguments, msg::kHelpTimer, shell)) shell.timer = *on;
}

void bailCommand(const TokenList& arguments, Shell& shell) {
  if (std::optional<bool> on = readSwitch(arguments, msg::kHelpBail, shell)) shell.bail = *on;
}

void maxrowsCommand(const TokenList& arguments, Shell& shell) {
  if (!takesArguments(arguments, 1, 1, msg::kHelpMaxrows, shell)) return;
  std::string_view text = arguments.front();
  std::size_t rows = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rows);
  // The whole token must be a number that fits: "12x" stops at the x, while "-5" and a number too
  // large for size_t give an error.
  if (error != std::errc() || end != text.data() + text.size()) {
    reportError(shell.engine, text, msg::usageOf(msg::kHelpMaxrows));
    return;
  }
  shell.engine.settings().maxRows = rows;
}

void nullvalueCommand(const TokenList& arguments, Shell& shell) {
  if (!takesArguments(arguments, 0, 1, msg::kHelpNullvalue, shell)) return;
  // Without an argument the text becomes empty again.
  shell.engine.settings().nullText = arguments.empty() ? std::string() : std::string(arguments.front());
}

void quitCommand(const TokenList& arguments, Shell& shell) {
  if (takesArguments(arguments, 0, 0, msg::kHelpQuit, shell)) shell.quit = true;
}
