// The records after the header line, read straight into the new columns:
// each value is copied once, from the file's bytes into its column, and
// profiled (its type, length, quotes) on the way.
#include <algorithm>

#include "language/LanguageMessages.h"
#include "language/WhiteSpace.h"
#include "language/io/ImportSteps.h"

namespace {
ImportError scannerError(const DelimitedScanner& scanner) {
  return ImportError{scanner.errorAt(), std::string(scanner.errorText())};
}

// Why the last value cannot stand in a statement line at all, or "".
std::string_view lineRefusal(const DelimitedScanner& scanner, bool extended) {
  std::string_view value = scanner.value();
  if (scanner.valueHasLineFeed()) return msg::kCsvLineBreakInValue;
  if (!extended && std::any_of(value.begin(), value.end(), isWhiteSpace)) return msg::kCsvWhiteSpaceNeedsExtended;
  return {};
}

// The error for a record with more fields than the header: reads the rest of
// the record to say how many it has.
// `ending` is how the first field too many ended.
ImportError tooManyFields(DelimitedScanner& scanner, std::size_t width, FieldEnd ending) {
  TextPosition at = scanner.fieldStart();
  std::size_t fields = width + 1;
  while (ending == FieldEnd::Delimiter) {
    ending = scanner.nextField();
    if (ending == FieldEnd::Malformed) return scannerError(scanner);
    ++fields;
  }
  return ImportError{at, msg::csvFieldCount(fields, width)};
}

// Reads one record into the columns.
std::optional<ImportError> readRecord(DelimitedScanner& scanner, const ImportPlan& plan, bool extended,
                                      ImportedColumns& columns, std::string& buffer) {
  std::size_t width = plan.names.size();
  for (std::size_t field = 0;; ++field) {
    FieldEnd ending = scanner.nextField();
    if (ending == FieldEnd::Malformed) return scannerError(scanner);
    if (field == width) return tooManyFields(scanner, width, ending);
    if (std::string_view why = lineRefusal(scanner, extended); !why.empty()) {
      return ImportError{scanner.fieldStart(), std::string(why)};
    }
    std::string why = takeValue(scanner.value(), ValueKind::Field, field, plan, extended, columns, buffer);
    if (!why.empty()) return ImportError{scanner.fieldStart(), std::move(why)};
    if (scanner.valueHasQuote()) columns.profiles[plan.columnOf[field]].quotesInside = true;
    if (ending == FieldEnd::RecordEnd) {
      if (field + 1 < width) return ImportError{scanner.fieldEnd(), msg::csvFieldCount(field + 1, width)};
      return std::nullopt;
    }
  }
}
}  // namespace

std::optional<ImportError> readRows(DelimitedScanner& scanner, const ImportPlan& plan, bool extended,
                                    ImportedColumns& columns) {
  startColumns(scanner.bytesLeft(), plan.names.size(), columns);
  std::string buffer;
  while (scanner.startRecord()) {
    if (std::optional<ImportError> error = readRecord(scanner, plan, extended, columns, buffer)) return error;
    ++columns.rows;
  }
  return std::nullopt;
}
