// The header line of an import: the column names, checked (the plain
// language) or made (the relsh language) to be names a statement reads
// back, and matched with the relation that gains the rows.
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "language/LanguageMessages.h"
#include "language/io/ImportNames.h"
#include "language/io/ImportSteps.h"
#include "language/statements/StatementName.h"
#include "storage/Printable.h"

namespace {
// An empty name is tested first and reported by its position counted from 1, so the first column
// is column 1 there though `index` is 0.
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

// Reads the header's names and where each stands; in the plain language each
// is checked where it stands. A header may have a million names: the names
// seen are looked up, not scanned.
std::optional<ImportError> readNames(DelimitedScanner& scanner, bool extended, std::vector<std::string>& names,
                                     std::vector<TextPosition>& at) {
  if (!scanner.startRecord()) return ImportError{{1, 1}, std::string(msg::kCsvEmptyFile)};
  std::unordered_set<std::string> seen;  // a look back over the names would be quadratic in a wide file
  for (;;) {
    FieldEnd ending = scanner.nextField();
    if (ending == FieldEnd::Malformed) return ImportError{scanner.errorAt(), std::string(scanner.errorText())};
    std::string name(scanner.value());
    // The relsh language lets empty, odd and repeated names through here, since planColumns has
    // statementNames turn them into usable ones, and --header may replace them all before that.
    if (!extended) {
      if (std::optional<ImportError> error = checkName(name, scanner.fieldStart(), names.size())) return error;
      if (!seen.insert(name).second) return ImportError{scanner.fieldStart(), msg::csvNameTwice(name)};
    }
    names.push_back(std::move(name));
    // `names` and `at` grow together, so at[i] is the place of names[i]; planColumns relies on
    // this to place its note.
    at.push_back(scanner.fieldStart());
    // The end is tested only after the field is stored, because the field that ends the record is
    // itself a name: "a,b" gives two names.
    if (ending == FieldEnd::RecordEnd) return std::nullopt;
  }
}

// The fields of the first record, which a file without a header line has
// as its first row; the scanner stays where it was.
std::optional<ImportError> countFields(const DelimitedScanner& scanner, std::size_t& fields) {
  // Reading ahead is done on a copy, so the record counted here is still the first row when the
  // caller's scanner reads on.
  DelimitedScanner ahead = scanner;
  if (!ahead.startRecord()) return ImportError{{1, 1}, std::string(msg::kCsvEmptyFile)};
  // The count starts at 1 and rises only when another field follows, so "a,b,c" leaves `fields` at
  // 3.
  for (fields = 1;; ++fields) {
    FieldEnd ending = ahead.nextField();
    if (ending == FieldEnd::Malformed) return ImportError{ahead.errorAt(), std::string(ahead.errorText())};
    if (ending == FieldEnd::RecordEnd) return std::nullopt;
  }
}

// The rule for a column that is there already. A decimal column gets a Decimal rule in the relsh
// language only; in the plain one it stays Text, as does whatever is not INTEGER.
ColumnRule ruleOf(const Attribute& column, bool extended) {
  ColumnRule rule;
  rule.kind = ColumnRule::Kind::Text;
  rule.existing = true;
  if (column.isInteger()) rule.kind = ColumnRule::Kind::Integer;
  if (extended && column.isDecimal()) {
    rule.kind = ColumnRule::Kind::Decimal;
    rule.decimal = column.decimalType();
  }
  return rule;
}

// Maps each field to the column of `existing` that bears its name.
std::optional<ImportError> matchColumns(const Relation& existing, bool extended, ImportPlan& plan) {
  std::vector<std::string> columns = existing.getAttributeNames();
  std::vector<std::string> sortedColumns = columns;
  std::vector<std::string> sortedNames = plan.names;
  std::sort(sortedColumns.begin(), sortedColumns.end());
  std::sort(sortedNames.begin(), sortedNames.end());
  // Comparing sorted copies ignores the order but still counts repeats: a, a, b does not match a,
  // b, b. `columns` itself stays unsorted because its indices are needed below.
  if (sortedColumns != sortedNames) {
    return ImportError{{1, 1}, msg::importHeaderMismatch(existing.getTableName(), joined(plan.names), joined(columns))};
  }
  // The keys are views of the strings in `columns`, which must therefore stay unchanged while the
  // map is in use.
  std::unordered_map<std::string_view, std::size_t> indexOf;
  for (std::size_t c = columns.size(); c-- > 0;) indexOf[columns[c]] = c;  // the first of a name wins
  for (const std::string& name : plan.names) {
    // The lookup cannot miss, since the sorted lists were found equal above.
    std::size_t index = indexOf.find(name)->second;
    // Both lists are indexed by the file's field and not by the relation's column: a header "b,a"
    // for a relation with columns a, b gives columnOf 1, 0, and rules[0] is the rule of b.
    plan.columnOf.push_back(index);
    plan.rules.push_back(ruleOf(existing.getAttributes()[index], extended));
  }
  // The plan keeps a pointer and no copy, so the relation must stay in place for as long as the
  // plan is used.
  plan.existing = &existing;
  return std::nullopt;
}

// The key is looked for among the final names: in the relsh language a header name "Airport Name"
// has become Airport_Name by now, and the key must be given in that form. Fields map to columns
// one to one, and without --types each field gets a default rule.
std::optional<ImportError> planNewRelation(const ImportRequest& request, std::vector<ColumnRule> types,
                                           ImportPlan& plan) {
  const std::vector<std::string>& names = plan.names;
  if (!request.keyColumn.empty() && std::find(names.begin(), names.end(), request.keyColumn) == names.end()) {
    return ImportError{{1, 1}, msg::importKeyNotInHeader(request.keyColumn)};
  }
  // Without --types the list is empty, so its length is compared only when the option was given.
  if (request.types && types.size() != names.size()) {
    return ImportError{{1, 1}, msg::importTypesCount(types.size(), names.size())};
  }
  for (std::size_t field = 0; field < names.size(); ++field) plan.columnOf.push_back(field);
  plan.rules = request.types ? std::move(types) : std::vector<ColumnRule>(names.size());
  return std::nullopt;
}
}  // namespace

// Shared by planImport and readJson. The options are checked here as well because readJson comes
// here directly, and the `types` read here are the ones the plan uses; `header` is read only for
// the check, as planImport has put its names in place already. `at` must hold one position for
// each name.
std::optional<ImportError> planColumns(std::vector<std::string> names, const std::vector<TextPosition>& at,
                                       const ImportRequest& request, const DBEngine& engine, ImportPlan& plan) {
  bool extended = engine.settings().extensions;
  std::vector<ColumnRule> types;
  std::vector<std::string> header;
  if (std::optional<OptionFailure> failure = checkImportOptions(request, extended, types, header)) {
    return ImportError{{1, 1}, failure->text};
  }
  plan.names = std::move(names);
  if (extended) {
    // Names are changed before the relation is looked up, so an existing relation is matched
    // against the changed names.
    NameChanges changes = statementNames(plan.names);
    if (changes.changed > 0) {
      plan.note = msg::importNamesChanged(changes.changed, changes.listed);
      plan.noteAt = at[changes.firstChanged];
    }
    plan.names = std::move(changes.names);
  }
  if (const Relation* existing = engine.findRelation(request.relation)) {
    // A key and types can be chosen only while a relation is being created, so both are refused
    // for one that exists.
    if (!request.keyColumn.empty()) return ImportError{{1, 1}, msg::importKeyOnExisting(request.relation)};
    if (request.types) return ImportError{{1, 1}, msg::importOptionOnExisting("--types", request.relation)};
    return matchColumns(*existing, extended, plan);
  }
  return planNewRelation(request, std::move(types), plan);
}

// On success the scanner stands at the first row: past the header line, or still at the start with
// --no-header. The rows are read on from there.
std::optional<ImportError> planImport(DelimitedScanner& scanner, const ImportRequest& request, const DBEngine& engine,
                                      ImportPlan& plan) {
  bool extended = engine.settings().extensions;
  std::vector<ColumnRule> types;
  std::vector<std::string> header;
  // The options are checked before the file is scanned, so a bad option is reported ahead of a
  // malformed header line.
  if (std::optional<OptionFailure> failure = checkImportOptions(request, extended, types, header)) {
    return ImportError{{1, 1}, failure->text};
  }
  std::vector<std::string> names;
  std::vector<TextPosition> at;
  std::size_t fields = 0;
  if (request.noHeader) {
    if (std::optional<ImportError> error = countFields(scanner, fields)) return error;
    for (std::size_t c = 1; c <= fields; ++c) names.push_back(std::string("c").append(std::to_string(c)));
    // Made names stand nowhere in the file, yet `at` must be as long as `names`, so each gets the
    // file's start.
    at.assign(fields, TextPosition{1, 1});
  } else if (std::optional<ImportError> error = readNames(scanner, extended, names, at)) {
    return error;
  }
  // The replacement comes after the header line was read, so that line is consumed and not taken
  // for a row. The count must agree with the file's fields: two names for three fields are
  // refused.
  if (request.header) {
    if (header.size() != names.size()) return ImportError{{1, 1}, msg::importHeaderCount(header.size(), names.size())};
    names = std::move(header);
  }
  return planColumns(std::move(names), at, request, engine, plan);
}
