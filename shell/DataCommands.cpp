/*
 * Carries out the two data file commands: each checks its words, hands the work to the import or
 * export code, and reports the outcome in one message. Success and refusal both go to standard
 * error, which keeps them out of redirected output. A refusal also counts as an error on the
 * engine.
 */
#include "shell/DataCommands.h"

#include <iostream>

#include "language/LanguageMessages.h"
#include "language/io/Export.h"
#include "language/io/Import.h"
#include "shell/ShellMessages.h"

namespace {
// Writes a line to standard error after what standard output holds so far.
void tell(std::string_view line) {
  std::cout.flush();
  std::cerr << line;
}

void refuse(std::string_view line, DBEngine& engine) {
  tell(line);
  engine.countError();
}

// FILE NAME [--key COLUMN]; false when the words are not that.
bool readImportArguments(std::span<const std::string> arguments, ImportRequest& request) {
  // The command's own name is not among the arguments. Three words are refused, because "--key"
  // without a column is incomplete.
  if (arguments.size() != 2 && arguments.size() != 4) return false;
  if (arguments.size() == 4 && arguments[2] != "--key") return false;
  request.file = arguments[0];
  request.relation = arguments[1];
  if (arguments.size() == 4) request.keyColumn = arguments[3];
  return true;
}
}  // namespace

void importCommand(std::span<const std::string> arguments, DBEngine& engine) {
  ImportRequest request;
  if (!readImportArguments(arguments, request)) return refuse(msg::shellUsageOf(msg::kImportHelp), engine);
  ImportOutcome outcome = importFile(request, engine);
  // The row count and created flag are used only after this check; a refusal prints the importer's
  // own diagnostic instead.
  if (!outcome.succeeded) return refuse(outcome.diagnostic, engine);
  tell(msg::imported(outcome.rows, request.relation, outcome.created));
}

void exportCommand(std::span<const std::string> arguments, DBEngine& engine) {
  if (arguments.size() != 2) return refuse(msg::shellUsageOf(msg::kExportHelp), engine);
  ExportOutcome outcome = exportRelation(arguments[0], arguments[1], engine);
  if (!outcome.succeeded) return refuse(outcome.diagnostic, engine);
  tell(msg::exported(outcome.rows, arguments[0], arguments[1]));
}
