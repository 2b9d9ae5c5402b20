// .help [TOPIC]: the statements, the operators and the shell's commands, one
// example each, on standard error (standard output stays the statements').
// TOPIC is a statement word (any case), an operator, or a command (with or
// without its ".").
#include <iostream>
#include <span>
#include <string>

#include "language/Diagnose.h"
#include "shell/DotCommands.h"
#include "shell/ShellMessages.h"
#include "shell/commands/CommandArguments.h"
#include "shell/commands/Handlers.h"

namespace {
std::string upper(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

std::string allHelp() {
  std::string text(msg::kHelpStatementsTitle);
  for (const msg::HelpEntry& entry : msg::kStatementHelp) text += entry.text;
  text += msg::kHelpOperatorsTitle;
  for (const msg::HelpEntry& entry : msg::kOperatorHelp) text += entry.text;
  text += msg::kHelpCommandsTitle;
  for (const DotCommand& command : dotCommands()) text += msg::helpCommandLine(command.help);
  return text;
}

// The help on `topic`, or "" when there is none.
std::string helpOn(std::string_view topic) {
  for (const msg::HelpEntry& entry : msg::kStatementHelp) {
    if (upper(topic) == entry.topic) return std::string(entry.text);
  }
  for (const msg::HelpEntry& entry : msg::kOperatorHelp) {
    if (topic == entry.topic) return std::string(entry.text);
  }
  for (const DotCommand& command : dotCommands()) {
    if (topic == command.name || topic == command.name.substr(1)) return msg::helpCommandLine(command.help);
  }
  return "";
}
}  // namespace

void helpCommand(const TokenList& arguments, Shell& shell) {
  if (!takesArguments(arguments, 0, 1, msg::kHelpHelp, shell)) return;
  std::string text = arguments.empty() ? allHelp() : helpOn(arguments.front());
  if (text.empty()) {
    reportError(shell.engine, arguments.front(), msg::noHelpOn(arguments.front()));
    return;
  }
  std::cout.flush();
  std::cerr << text;
}
