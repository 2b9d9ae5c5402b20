// .import FILE NAME [options] and .export NAME FILE: data files in and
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

// The options after FILE NAME, each at most once; nullopt, reported with
// the usage, for any other token or one without its value.
std::optional<ImportRequest> readOptions(const TokenList& arguments, Shell& shell) {
  ImportRequest request;
  std::size_t optionAt[3] = {0, 0, 0};  // where --key, --types and --header stand, to report a second one
  for (std::size_t at = 2; at < arguments.size(); ++at) {
    std::string_view option = arguments[at];
    if (option == "--no-header" && !request.noHeader) {
      request.noHeader = true;
      continue;
    }
    int kind = option == "--key" ? 0 : option == "--types" ? 1 : option == "--header" ? 2 : -1;
    if (kind < 0 || optionAt[kind] != 0 || at + 1 == arguments.size()) {
      reportError(shell.engine, arguments[at], msg::usageOf(msg::kHelpImport));
      return std::nullopt;
    }
    optionAt[kind] = at;
    std::optional<std::string> value = argument(arguments, ++at, shell);
    if (!value) return std::nullopt;
    if (kind == 0) request.keyColumn = *value;
    if (kind == 1) request.types = *value;
    if (kind == 2) request.header = *value;
  }
  return request;
}

// The argument a failed option names, or the file's.
std::string_view failedArgument(const TokenList& arguments, std::string_view option) {
  for (std::size_t at = 2; at < arguments.size(); ++at) {
    if (arguments[at] == option) return option == "--no-header" ? arguments[at] : arguments[at + 1];
  }
  return arguments[0];
}
}  // namespace

void importCommand(const TokenList& arguments, Shell& shell) {
  if (!takesArguments(arguments, 2, arguments.size() < 2 ? 2 : arguments.size(), msg::kHelpImport, shell)) return;
  std::optional<std::string> file = argument(arguments, 0, shell);
  std::optional<std::string> relation = argument(arguments, 1, shell);
  if (!file || !relation) return;
  std::optional<ImportRequest> request = readOptions(arguments, shell);
  if (!request) return;
  if (!isStatementName(*relation)) {
    return reportError(shell.engine, arguments[1], msg::notAName("relation", printableText(*relation)));
  }
  request->file = *file;
  request->relation = *relation;
  ImportOutcome outcome = importFile(*request, shell.engine);
  if (!outcome.failure.empty()) {
    return reportError(shell.engine, failedArgument(arguments, outcome.failedOption), outcome.failure);
  }
  if (!outcome.succeeded) return refuse(outcome.diagnostic, shell);
  tell(outcome.note);
  tell(msg::imported(outcome.rows, request->relation, outcome.created));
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
