#include "shell/DotCommands.h"

#include <iostream>

#include "language/Explain.h"
#include "language/Parser.h"
#include "language/WhiteSpace.h"
#include "shell/ShellMessages.h"

namespace {
constexpr DotCommand kDotCommands[] = {
    {".explain", explainExpression,
     ".explain EXPRESSION ;   evaluate EXPRESSION and print its tree: operators, columns, rows, time"},
};
}  // namespace

namespace {
// Whether the line's first token begins with ".", read without tokenizing
// the line: every line of a script is asked, and most are statements.
bool startsWithDot(const std::string& line) {
  std::size_t first = 0;
  while (first < line.size() && isWhiteSpace(line[first])) ++first;
  return first < line.size() && line[first] == '.';
}
}  // namespace

bool runDotCommand(const std::string& line, DBEngine& engine) {
  if (!engine.settings().extensions || !startsWithDot(line)) return false;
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
