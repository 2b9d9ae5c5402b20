/*
 * Checks argument counts and on/off words for the command handlers, reporting the usage itself so
 * that a caller only has to return.
 */
#include "shell/commands/CommandArguments.h"

#include "language/Diagnose.h"
#include "shell/ShellMessages.h"

bool takesArguments(const TokenList& arguments, std::size_t least, std::size_t most,
                    std::string_view help, Shell& shell) {
  if (arguments.size() >= least && arguments.size() <= most) return true;
  // With most = 1 and the tokens "a b", the error stands at "b"; with too few tokens there is none
  // to point at.
  std::string_view at = arguments.size() > most ? std::string_view(arguments[most]) : std::string_view();
  reportError(shell.engine, at, msg::usageOf(help));
  return false;
}

std::optional<bool> readSwitch(const TokenList& arguments, std::string_view help, Shell& shell) {
  if (!takesArguments(arguments, 1, 1, help, shell)) return std::nullopt;
  if (arguments.front() == "on") return true;
  if (arguments.front() == "off") return false;
  reportError(shell.engine, arguments.front(), msg::usageOf(help));
  return std::nullopt;
}
