// .help [TOPIC]: the statements, the operators and the shell's commands, one
// example each, on standard output. TOPIC is a statement word (any case), an
// operator's word or symbol, a command (with or without its "."), or
// "operators" for the operators alone. The operators' entries are the
// operator table's (plan/OperatorTable.h).
#include <iostream>
#include <span>
#include <string>

#include "language/Diagnose.h"
#include "plan/OperatorTable.h"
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

std::string operatorHelp(const OperatorInfo& row) {
  return msg::helpOperator(row.synopsis, row.symbol, row.help, row.example);
}

std::string operatorsHelp() {
  std::string text(msg::kHelpOperatorsTitle);
  for (const OperatorInfo& row : operatorTable()) text += operatorHelp(row);
  return text + std::string(msg::kHelpConditions);
}

std::string allHelp() {
  std::string text(msg::kHelpStatementsTitle);
  for (const msg::HelpEntry& entry : msg::kStatementHelp) text += entry.text;
  text += operatorsHelp();
  text += msg::kHelpCommandsTitle;
  for (const DotCommand& command : dotCommands()) text += msg::helpCommandLine(command.help);
  return text;
}

// The help on `topic`, or "" when there is none.
std::string helpOn(std::string_view topic) {
  if (topic == "operators") return operatorsHelp();
  for (const msg::HelpEntry& entry : msg::kStatementHelp) {
    if (upper(topic) == entry.topic) return std::string(entry.text);
  }
  if (const OperatorInfo* row = findOperator(topic)) return operatorHelp(*row);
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
  std::cout << text;
}
