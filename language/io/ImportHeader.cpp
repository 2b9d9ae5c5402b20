// The header line of an import: the column names, checked to be names a
// statement reads back, and matched with the relation that gains the rows.
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "language/LanguageMessages.h"
#include "language/io/ImportSteps.h"
#include "language/statements/StatementName.h"
#include "storage/Printable.h"

namespace {
std::optional<ImportError> checkName(std::string_view name, TextPosition at, std::size_t index) {
  if (name.empty()) return ImportError{at, msg::csvUnnamedColumn(index + 1)};
  if (!isStatementName(name)) return ImportError{at, msg::notAName("column", printableText(name))};
  return std::nullopt;
}

std::string joined(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
  return list;
}

// Reads the header's names into plan.names, each checked where it stands.
// A header may have a million names: the names seen are looked up, not scanned.
std::optional<ImportError> readNames(DelimitedScanner& scanner, ImportPlan& plan) {
  if (!scanner.startRecord()) return ImportError{{1, 1}, std::string(msg::kCsvEmptyFile)};
  std::unordered_set<std::string> seen;  // a look back over the names would be quadratic in a wide file
  for (;;) {
    FieldEnd ending = scanner.nextField();
    if (ending == FieldEnd::Malformed) return ImportError{scanner.errorAt(), std::string(scanner.errorText())};
    std::string name(scanner.value());
    TextPosition at = scanner.fieldStart();
    if (std::optional<ImportError> error = checkName(name, at, plan.names.size())) return error;
    if (!seen.insert(name).second) return ImportError{at, msg::csvNameTwice(name)};
    plan.names.push_back(std::move(name));
    if (ending == FieldEnd::RecordEnd) return std::nullopt;
  }
}

// Maps each field to the column of `existing` that bears its name.
std::optional<ImportError> matchColumns(const Relation& existing, ImportPlan& plan) {
  std::vector<std::string> columns = existing.getAttributeNames();
  std::vector<std::string> sortedColumns = columns;
  std::vector<std::string> sortedNames = plan.names;
  std::sort(sortedColumns.begin(), sortedColumns.end());
  std::sort(sortedNames.begin(), sortedNames.end());
  if (sortedColumns != sortedNames) {
    return ImportError{{1, 1}, msg::importHeaderMismatch(existing.getTableName(), joined(plan.names), joined(columns))};
  }
  std::unordered_map<std::string_view, std::size_t> indexOf;
  for (std::size_t c = columns.size(); c-- > 0;) indexOf[columns[c]] = c;  // the first of a name wins
  for (const std::string& name : plan.names) {
    std::size_t index = indexOf.find(name)->second;
    plan.columnOf.push_back(index);
    plan.integerOnly.push_back(existing.getAttributes()[index].getType() == "INTEGER");
  }
  plan.existing = &existing;
  return std::nullopt;
}
}  // namespace

std::optional<ImportError> planImport(DelimitedScanner& scanner, const std::string& relation,
                                      const std::string& keyColumn, const DBEngine& engine, ImportPlan& plan) {
  if (std::optional<ImportError> error = readNames(scanner, plan)) return error;
  if (const Relation* existing = engine.findRelation(relation)) {
    if (!keyColumn.empty()) return ImportError{{1, 1}, msg::importKeyOnExisting(relation)};
    return matchColumns(*existing, plan);
  }
  if (!keyColumn.empty() && std::find(plan.names.begin(), plan.names.end(), keyColumn) == plan.names.end()) {
    return ImportError{{1, 1}, msg::importKeyNotInHeader(keyColumn)};
  }
  for (std::size_t field = 0; field < plan.names.size(); ++field) plan.columnOf.push_back(field);
  plan.integerOnly.assign(plan.names.size(), false);
  return std::nullopt;
}
