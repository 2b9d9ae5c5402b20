#include "shell/DotCommands.h"

#include <iostream>
#include <vector>

#include "language/Parser.h"
#include "language/WhiteSpace.h"
#include "shell/DataCommands.h"
#include "shell/ShellMessages.h"

namespace {
constexpr DotCommand kCommands[] = {
    {".import", importCommand, msg::kImportHelp},
    {".export", exportCommand, msg::kExportHelp},
};

std::vector<std::string> words(std::string_view line) {
  std::vector<std::string> found;
  std::size_t position = 0;
  for (;;) {
    while (position < line.size() && isWhiteSpace(line[position])) ++position;
    if (position == line.size()) return found;
    std::size_t start = position;
    while (position < line.size() && !isWhiteSpace(line[position])) ++position;
    found.emplace_back(line.substr(start, position - start));
  }
}
}  // namespace

std::span<const DotCommand> dotCommands() { return kCommands; }

bool isDotCommand(std::string_view line) {
  std::size_t first = 0;
  while (first < line.size() && isWhiteSpace(line[first])) ++first;
  return first < line.size() && line[first] == '.';
}

void runDotCommand(std::string_view line, DBEngine& engine) {
  std::vector<std::string> split = words(line);
  for (const DotCommand& command : kCommands) {
    if (split.front() != command.name) continue;
    command.handler(std::span<const std::string>(split).subspan(1), engine);
    return;
  }
  std::cout.flush();
  std::cerr << msg::shellUnknownCommand(split.front());
  engine.countError();
}

void runShellLine(const std::string& line, DBEngine& engine) {
  if (engine.settings().extensions && isDotCommand(line)) {
    runDotCommand(line, engine);
  } else {
    parse(line, engine);
  }
}
