#include "shell/DotCommands.h"

#include <iostream>

#include "language/Explain.h"
#include "language/Parser.h"
#include "shell/ShellMessages.h"

namespace {
constexpr DotCommand kDotCommands[] = {
    {".explain", explainExpression,
     ".explain EXPRESSION ;   evaluate EXPRESSION and print its tree: operators, columns, rows, time"},
};
}  // namespace

bool runDotCommand(const std::string& line, DBEngine& engine) {
  if (!engine.settings().extensions) return false;
  TokenList tokens = tokenize(line);
  if (tokens.empty() || !tokens.front().starts_with(".")) return false;
  std::string name = tokens.front();
  tokens.pop_front();
  for (const DotCommand& command : kDotCommands) {
    if (command.name != name) continue;
    command.run(tokens, engine);
    return true;
  }
  std::cout.flush();
  std::cerr << msg::shellUnknownCommand(name);
  engine.countError();
  return true;
}
