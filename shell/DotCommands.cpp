#include "shell/DotCommands.h"

#include <iostream>

#include "language/Parser.h"
#include "language/WhiteSpace.h"
#include "shell/ShellMessages.h"
#include "shell/commands/Sql.h"

namespace {
constexpr DotCommand kCommands[] = {
    {".sql", sqlCommand, msg::kHelpSql},
};
}  // namespace

std::span<const DotCommand> dotCommands() { return kCommands; }

const DotCommand* findDotCommand(std::string_view name) {
  for (const DotCommand& command : kCommands) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

bool isDotCommand(std::string_view line) {
  std::size_t first = 0;
  while (first < line.size() && isWhiteSpace(line[first])) ++first;
  return first < line.size() && line[first] == '.';
}

void runDotCommand(const std::string& line, Shell& shell) {
  TokenList tokens = tokenize(line);
  std::string name(tokens.front());
  tokens.pop_front();
  if (const DotCommand* command = findDotCommand(name)) {
    command->run(tokens, shell);
  } else {
    std::cout.flush();
    std::cerr << msg::unknownCommand(name);
    shell.engine.countError();
  }
}
