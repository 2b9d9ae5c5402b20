// The records after the header line, read straight into the new columns:
// each value is copied once, from the file's bytes into its column, and
// profiled (integer or not, length, quotes) on the way.
#include <algorithm>

#include "language/LanguageMessages.h"
#include "language/WhiteSpace.h"
#include "language/io/ImportSteps.h"
#include "language/io/IntegerText.h"

namespace {
// Columns start with room for this many bytes at least (see readRows).
constexpr std::size_t kSmallestReserve = 64;

ImportError scannerError(const DelimitedScanner& scanner) {
  return ImportError{scanner.errorAt(), std::string(scanner.errorText())};
}

// Why the last value cannot go into field `field`'s column, or "".
std::string refusal(const DelimitedScanner& scanner, const ImportPlan& plan, std::size_t field, bool extended) {
  std::string_view value = scanner.value();
  if (scanner.valueHasLineFeed()) return std::string(msg::kCsvLineBreakInValue);
  if (!extended && std::any_of(value.begin(), value.end(), isWhiteSpace)) {
    return std::string(msg::kCsvWhiteSpaceNeedsExtended);
  }
  if (plan.integerOnly[field] && !isIntegerText(value)) return msg::csvNotAnInteger(value, plan.names[field]);
  return {};
}

// The relsh language keeps an INTEGER as the number's one print ("+12" and
// "012" are 12), as its INSERT does.
// `buffer` holds the print when it is not the value itself.
std::string_view storedValue(std::string_view value, bool integerColumn, std::string& buffer) {
  if (!integerColumn || isCanonicalInteger(value)) return value;
  bool negative = value.front() == '-';
  std::string_view digits = value.substr(value.front() == '-' || value.front() == '+' ? 1 : 0);
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  negative = negative && digits != "0";
  buffer.clear();
  if (negative) buffer.push_back('-');
  buffer.append(digits);
  return buffer;
}

void profile(ColumnProfile& column, const DelimitedScanner& scanner) {
  std::string_view value = scanner.value();
  if (column.allCanonicalIntegers) column.allCanonicalIntegers = isCanonicalInteger(value);
  column.longest = std::max(column.longest, value.size());
  column.quotesInside = column.quotesInside || scanner.valueHasQuote();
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
                                      ImportedColumns& columns) {
  std::size_t width = plan.names.size();
  std::string canonical;
  for (std::size_t field = 0;; ++field) {
    FieldEnd ending = scanner.nextField();
    if (ending == FieldEnd::Malformed) return scannerError(scanner);
    if (field == width) return tooManyFields(scanner, width, ending);
    if (std::string why = refusal(scanner, plan, field, extended); !why.empty()) {
      return ImportError{scanner.fieldStart(), std::move(why)};
    }
    std::size_t column = plan.columnOf[field];
    if (!columns.cells[column].append(storedValue(scanner.value(), plan.integerOnly[field] && extended, canonical))) {
      return ImportError{scanner.fieldStart(), std::string(msg::kCsvOutOfMemory)};
    }
    profile(columns.profiles[column], scanner);
    if (ending == FieldEnd::RecordEnd) {
      if (field + 1 < width) return ImportError{scanner.fieldEnd(), msg::csvFieldCount(field + 1, width)};
      return std::nullopt;
    }
  }
}
}  // namespace

std::optional<ImportError> readRows(DelimitedScanner& scanner, const ImportPlan& plan, bool extended,
                                    ImportedColumns& columns) {
  std::size_t width = plan.names.size();
  columns.cells.resize(width);
  columns.profiles.resize(width);
  // A record takes at least a byte a field. Each column's bytes start at
  // twice its share of the bytes left, which room reserved but never written
  // costs no memory, and grow from there: a share of the whole file a column
  // would take the address space, and a mapping each, past their limits when
  // there are many columns. A reserve refused is no failure yet.
  std::size_t bytesLeft = scanner.bytesLeft();
  std::size_t share = std::min(bytesLeft, bytesLeft / width * 2 + kSmallestReserve);
  for (CellColumn& column : columns.cells) {
    column.reserve(bytesLeft / width + 1, share);
    column.clearFailure();
  }
  while (scanner.startRecord()) {
    if (std::optional<ImportError> error = readRecord(scanner, plan, extended, columns)) return error;
    ++columns.rows;
  }
  return std::nullopt;
}
