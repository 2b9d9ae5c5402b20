// .import FILE NAME [--key COLUMN] and .export NAME FILE: data files in and
// out (language/io). A file's own faults are reported at its line and column
// ("FILE:LINE:COLUMN: error: ..."), a failure of the command at the argument
// it concerns, with the reason the system gave; each command that succeeds
// says in one line on standard error what it did.
#include <iostream>
#include <optional>

#include "language/Diagnose.h"
#include "language/LanguageMessages.h"
#include "language/Tokens.h"
#include "language/io/Export.h"
#include "language/io/Import.h"
#include "language/statements/StatementName.h"
#include "shell/ShellMessages.h"
#include "shell/commands/CommandArguments.h"
#include "shell/commands/Handlers.h"
#include "storage/Printable.h"

namespace {
// Writes a line to standard error after what standard output holds so far.
void tell(std::string_view line) {
  std::cout.flush();
  std::cerr << line;
}

void refuse(std::string_view line, Shell& shell) {
  tell(line);
  shell.engine.countError();
}

// An argument as written, or the value of a quoted one ("my file.csv");
// nullopt, reported, for a quote that is not closed.
std::optional<std::string> argument(const TokenList& arguments, std::size_t index, Shell& shell) {
  std::string_view token = arguments[index];
  if (!isQuoted(token)) return std::string(token);
  if (token.size() < 2 || token.back() != '"') {
    reportError(shell.engine, token, msg::unclosedArgument(printableText(token)));
    return std::nullopt;
  }
  return std::string(literalValue(token));
}

bool hasUsage(const TokenList& arguments, Shell& shell) {
  if (!takesArguments(arguments, 2, 4, msg::kHelpImport, shell)) return false;
  if (arguments.size() == 3 || (arguments.size() == 4 && arguments[2] != "--key")) {
    takesArguments(arguments, 2, 2, msg::kHelpImport, shell);  // for its usage line
    return false;
  }
  return true;
}
}  // namespace

void importCommand(const TokenList& arguments, Shell& shell) {
  if (!hasUsage(arguments, shell)) return;
  std::optional<std::string> file = argument(arguments, 0, shell);
  std::optional<std::string> relation = argument(arguments, 1, shell);
  std::optional<std::string> key = arguments.size() == 4 ? argument(arguments, 3, shell) : std::string();
  if (!file || !relation || !key) return;
  if (!isStatementName(*relation)) {
    return reportError(shell.engine, arguments[1], msg::notAName("relation", printableText(*relation)));
  }
  ImportRequest request{*file, *relation, *key};
  ImportOutcome outcome = importFile(request, shell.engine);
  if (!outcome.failure.empty()) return reportError(shell.engine, arguments[0], outcome.failure);
  if (!outcome.succeeded) return refuse(outcome.diagnostic, shell);
  tell(msg::imported(outcome.rows, request.relation, outcome.created));
}

void exportCommand(const TokenList& arguments, Shell& shell) {
  if (!takesArguments(arguments, 2, 2, msg::kHelpExport, shell)) return;
  std::optional<std::string> relation = argument(arguments, 0, shell);
  std::optional<std::string> file = argument(arguments, 1, shell);
  if (!relation || !file) return;
  ExportOutcome outcome = exportRelation(*relation, *file, shell.engine);
  if (!outcome.succeeded) return reportError(shell.engine, arguments[outcome.noSuchRelation ? 0 : 1], outcome.failure);
  tell(msg::exported(outcome.rows, *relation, *file));
}
