// .import FILE NAME [--key COLUMN] and .export NAME FILE: data files in and
// out (language/io). A file's own faults are reported at its line and column
// ("FILE:LINE:COLUMN: error: ..."); each command that succeeds says in one
// line on standard error what it did.
#include <iostream>

#include "language/LanguageMessages.h"
#include "language/Tokens.h"
#include "language/io/Export.h"
#include "language/io/Import.h"
#include "shell/ShellMessages.h"
#include "shell/commands/CommandArguments.h"
#include "shell/commands/Handlers.h"

namespace {
// An argument as written, or the value of a quoted one ("my file.csv").
std::string argument(const TokenList& arguments, std::size_t index) {
  std::string_view token = arguments[index];
  return std::string(isQuoted(token) ? literalValue(token) : token);
}

// Writes a line to standard error after what standard output holds so far.
void tell(std::string_view line) {
  std::cout.flush();
  std::cerr << line;
}

void refuse(std::string_view line, Shell& shell) {
  tell(line);
  shell.engine.countError();
}
}  // namespace

void importCommand(const TokenList& arguments, Shell& shell) {
  if (!takesArguments(arguments, 2, 4, msg::kHelpImport, shell)) return;
  if (arguments.size() == 3 || (arguments.size() == 4 && arguments[2] != "--key")) {
    takesArguments(arguments, 2, 2, msg::kHelpImport, shell);  // for its usage line
    return;
  }
  ImportRequest request{argument(arguments, 0), argument(arguments, 1),
                        arguments.size() == 4 ? argument(arguments, 3) : std::string()};
  ImportOutcome outcome = importFile(request, shell.engine);
  if (!outcome.succeeded) return refuse(outcome.diagnostic, shell);
  tell(msg::imported(outcome.rows, request.relation, outcome.created));
}

void exportCommand(const TokenList& arguments, Shell& shell) {
  if (!takesArguments(arguments, 2, 2, msg::kHelpExport, shell)) return;
  std::string relation = argument(arguments, 0);
  std::string file = argument(arguments, 1);
  ExportOutcome outcome = exportRelation(relation, file, shell.engine);
  if (!outcome.succeeded) return refuse(outcome.diagnostic, shell);
  tell(msg::exported(outcome.rows, relation, file));
}
