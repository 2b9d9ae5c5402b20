// A JSON file imported: its keys are the columns (made names a statement
// can read, as a header line's are), each object a row, a key an object
// lacks NULL.
#include "language/LanguageMessages.h"
#include "language/io/ImportSteps.h"
#include "language/io/JsonRecords.h"

namespace {
ValueKind kindOf(JsonKind kind) {
  switch (kind) {
    case JsonKind::Number: return ValueKind::JsonNumber;
    case JsonKind::Null: return ValueKind::JsonNull;
    // Every other kind is taken as a string, whatever its text.
    default: return ValueKind::JsonString;
  }
}

std::optional<ImportError> readObject(const std::vector<JsonValue>& object, const ImportPlan& plan,
                                      ImportedColumns& columns, std::vector<const JsonValue*>& slots,
                                      std::string& buffer) {
  // `slots` is reused from object to object, so it is cleared first; a pointer left from the last
  // object would fill a key this one lacks.
  slots.assign(plan.names.size(), nullptr);
  // value.key indexes the file's keys, and planColumns renames these without reordering them, so
  // it is the column's index too. With keys a, b an object {"b":1} leaves slot 0 null and sets
  // slot 1.
  for (const JsonValue& value : object) slots[value.key] = &value;
  for (std::size_t field = 0; field < slots.size(); ++field) {
    const JsonValue* value = slots[field];
    // The log holds one line per row, and a line feed inside a value would split its statement.
    if (value != nullptr && value->text.find('\n') != std::string::npos) {
      return ImportError{value->at, std::string(msg::kCsvLineBreakInValue)};
    }
    // The relsh flag is fixed to true because checkImportOptions refuses JSON in the plain
    // language. An empty string back means the value was taken.
    std::string why = value == nullptr ? takeValue({}, ValueKind::JsonNull, field, plan, true, columns, buffer)
                                       : takeValue(value->text, kindOf(value->kind), field, plan, true, columns, buffer);
    if (!why.empty()) return ImportError{value == nullptr ? TextPosition{} : value->at, std::move(why)};
  }
  return std::nullopt;
}
}  // namespace

std::optional<ImportError> readJson(std::string_view bytes, const ImportRequest& request, const DBEngine& engine,
                                    ImportPlan& plan, ImportedColumns& columns) {
  JsonRecords records;
  // The whole file is parsed before the columns are planned, since a key may appear first in the
  // last object.
  if (std::optional<JsonError> error = readJsonRecords(bytes, records)) return ImportError{error->at, error->text};
  if (records.keys.empty()) return ImportError{{1, 1}, std::string(msg::kJsonNoKeys)};
  if (std::optional<ImportError> error = planColumns(records.keys, records.keyAt, request, engine, plan)) return error;
  startColumns(bytes.size(), plan.names.size(), columns);
  std::vector<const JsonValue*> slots;
  std::string buffer;
  for (const std::vector<JsonValue>& object : records.objects) {
    if (std::optional<ImportError> error = readObject(object, plan, columns, slots, buffer)) return error;
    // An object without keys still counts as a row, all NULL, provided another object gave the
    // file a column.
    ++columns.rows;
  }
  return std::nullopt;
}
