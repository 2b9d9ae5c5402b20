/*
 * Recognises and runs the shell's own commands through one constant table that pairs each name
 * with its handler and help line. runDotCommand splits the line, looks up the first token and
 * passes the rest to the handler.
 */
#include "shell/DotCommands.h"

#include "language/Diagnose.h"
#include "language/Parser.h"
#include "language/WhiteSpace.h"
#include "shell/ShellMessages.h"
#include "shell/commands/Handlers.h"

namespace {
constexpr DotCommand kCommands[] = {
    {".help", helpCommand, msg::kHelpHelp},
    {".tables", tablesCommand, msg::kHelpTables},
    {".schema", schemaCommand, msg::kHelpSchema},
    {".mode", modeCommand, msg::kHelpMode},
    {".maxrows", maxrowsCommand, msg::kHelpMaxrows},
    {".nullvalue", nullvalueCommand, msg::kHelpNullvalue},
    {".timer", timerCommand, msg::kHelpTimer},
    {".bail", bailCommand, msg::kHelpBail},
    {".import", importCommand, msg::kHelpImport},
    {".export", exportCommand, msg::kHelpExport},
    {".explain", explainCommand, msg::kHelpExplain},
    {".sql", sqlCommand, msg::kHelpSql},
    {".quit", quitCommand, msg::kHelpQuit},
};
}  // namespace

std::span<const DotCommand> dotCommands() { return kCommands; }

const DotCommand* findDotCommand(std::string_view name) {
  for (const DotCommand& command : kCommands) {
    // The whole name must match, case included: ".tab" does not find ".tables". The pointer stays
    // valid because the table is static.
    if (command.name == name) return &command;
  }
  return nullptr;
}

bool isDotCommand(std::string_view line) {
  std::size_t first = 0;
  while (first < line.size() && isWhiteSpace(line[first])) ++first;
  // A blank line is no command, so a line that passes here has at least one token for
  // runDotCommand to take.
  return first < line.size() && line[first] == '.';
}

// While a command runs, its line's tokens are the engine's running line, so
// that diagnostics name their columns.
void runDotCommand(const std::string& line, Shell& shell) {
  DiagnosticContext& place = shell.engine.diagnosticContext();
  TokenList tokens = tokenizeQuoted(line);  // the shell's commands run in the extended language only
  // Set before the lookup, so that an unknown command's error can be placed too.
  place.lineText = tokens.text();
  Token name = tokens.front();
  tokens.pop_front();
  if (const DotCommand* command = findDotCommand(name)) {
    command->run(tokens, shell);
  } else {
    reportError(shell.engine, name, msg::unknownCommand(name));
  }
  // Cleared so that later diagnostics are not placed against this finished line.
  place.lineText = {};
}
