// .import: plan from the header, read every row, and only then change the
// catalogue and the log, so that a refused file changes nothing.
#include "language/io/Import.h"

#include <algorithm>
#include <cstring>

#include "storage/MemoryGuard.h"

#include "language/LanguageMessages.h"
#include "language/io/FileBytes.h"
#include "language/io/ImportSteps.h"
#include "language/statements/StatementName.h"
#include "storage/Printable.h"

namespace {
char delimiterFor(std::string_view file) { return file.ends_with(".tsv") ? '\t' : ','; }

ImportOutcome refused(const std::string& file, const ImportError& error) {
  ImportOutcome outcome;
  outcome.diagnostic = msg::fileError(file, error.at.line, error.at.column, error.text);
  return outcome;
}

// False, with nothing changed, when memory for the typed cells cannot be had.
bool createRelation(const ImportRequest& request, const ImportPlan& plan, ImportedColumns& columns, Workers threads,
                    DBEngine& engine) {
  std::vector<Attribute> attributes;
  if (!typeNewColumns(plan, request.keyColumn, engine.settings().extensions, columns, attributes)) return false;
  for (std::size_t c = 0; c < attributes.size(); ++c) {
    if (!attributes[c].takeCells(std::move(columns.cells[c]), threads)) return false;
  }
  Relation relation(request.relation, std::move(attributes));
  engine.storeCommands(createTableLine(relation));
  appendInsertLines(engine.commandLog(), request.relation, relation, 0, columns, engine.settings().extensions);
  engine.createTable(std::move(relation));
  return true;
}

// As the INSERT INTO lines do: every relation of the name as wide as the
// first gains the rows.
void appendRows(const ImportRequest& request, const ImportPlan& plan, const ImportedColumns& columns,
                Workers threads, DBEngine& engine) {
  std::size_t width = plan.existing->getAttributes().size();
  auto firstRow = static_cast<std::size_t>(plan.existing->getRowCount());
  for (Relation* target : engine.findRelations(request.relation)) {
    std::vector<Attribute>& attributes = target->mutableAttributes();
    if (attributes.size() != width) continue;
    for (std::size_t c = 0; c < width; ++c) attributes[c].getCells().appendColumn(columns.cells[c], threads);
  }
  // The log's lines stand for the first relation's rows: only rows it holds.
  for (const Attribute& column : plan.existing->getAttributes()) {
    if (column.getCells().size() != firstRow + columns.rows) return;
  }
  appendInsertLines(engine.commandLog(), request.relation, *plan.existing, firstRow, columns,
                    engine.settings().extensions);
}

// A file whose lines end in a carriage return alone reads as one header
// line: said so, not blamed on a column named "b\r1".
bool endsLinesInCarriageReturns(std::string_view bytes) {
  return bytes.find('\n') == std::string_view::npos && bytes.find('\r') != std::string_view::npos;
}

ImportOutcome failedCommand(std::string text) {
  ImportOutcome outcome;
  outcome.failure = std::move(text);
  return outcome;
}

// What a column of an import costs beside its values, in the header, the
// plan (with its names made and its column rules), the columns read, the
// relation and the CREATE TABLE line: about 670 bytes measured at 10^6
// columns, with room to spare. These are small
// allocations, each of which would end the process if it failed, so a header
// whose columns would not fit is refused before any is made.
constexpr std::size_t kBytesPerColumn = 896;

// At most the columns the first line of `bytes` names: one more than its delimiters.
std::size_t mostColumns(std::string_view bytes, char delimiter) {
  std::string_view firstLine = bytes.substr(0, bytes.find('\n'));
  return 1 + static_cast<std::size_t>(std::count(firstLine.begin(), firstLine.end(), delimiter));
}
}  // namespace

namespace {
// The header and rows of a CSV or TSV file read into `plan` and `columns`.
std::optional<ImportError> readDelimited(std::string_view bytes, const ImportRequest& request, DBEngine& engine,
                                         ImportPlan& plan, ImportedColumns& columns) {
  if (endsLinesInCarriageReturns(bytes)) return ImportError{{1, 1}, std::string(msg::kCsvCarriageReturnsOnly)};
  char delimiter = delimiterFor(request.file);
  if (std::size_t width = mostColumns(bytes, delimiter); !memoryAllows(width * kBytesPerColumn)) {
    return ImportError{{1, 1}, msg::csvColumnsBeyondMemory(width)};
  }
  DelimitedScanner scanner(bytes, delimiter);
  if (std::optional<ImportError> error = planImport(scanner, request, engine, plan)) return error;
  return readAllRows(bytes, scanner, delimiter, plan, engine.settings().extensions, engine.workers(), columns);
}
}  // namespace

ImportOutcome importBytes(std::string_view bytes, const ImportRequest& request, DBEngine& engine) {
  if (!isStatementName(request.relation)) return failedCommand(msg::notAName("relation", printableText(request.relation)));
  std::vector<ColumnRule> types;
  std::vector<std::string> header;
  if (std::optional<OptionFailure> failure = checkImportOptions(request, engine.settings().extensions, types, header)) {
    ImportOutcome outcome = failedCommand(failure->text);
    outcome.failedOption = failure->option;
    return outcome;
  }
  ImportPlan plan;
  ImportedColumns columns;
  std::optional<ImportError> error = isJsonFile(request.file) ? readJson(bytes, request, engine, plan, columns)
                                                              : readDelimited(bytes, request, engine, plan, columns);
  if (error) return refused(request.file, *error);
  ImportOutcome outcome;
  outcome.succeeded = true;
  outcome.rows = columns.rows;
  outcome.created = plan.existing == nullptr;
  Workers threads = importThreads(bytes.size(), engine.workers());
  if (!outcome.created) {
    appendRows(request, plan, columns, threads, engine);
  } else if (!createRelation(request, plan, columns, threads, engine)) {
    return refused(request.file, ImportError{{1, 1}, std::string(msg::kCsvOutOfMemory)});
  }
  if (!plan.note.empty()) outcome.note = msg::fileWarning(request.file, plan.noteAt.line, plan.noteAt.column, plan.note);
  return outcome;
}

ImportOutcome importFile(const ImportRequest& request, DBEngine& engine) {
  if (!isStatementName(request.relation)) return failedCommand(msg::notAName("relation", printableText(request.relation)));
  FileBytes file;
  if (int error = file.load(request.file, engine.workers()); error != 0) {
    return failedCommand(error == FileBytes::kChangedWhileRead ? msg::importChangedWhileRead(request.file)
                                                               : msg::importCannotRead(request.file, std::strerror(error)));
  }
  return importBytes(file.bytes(), request, engine);
}
