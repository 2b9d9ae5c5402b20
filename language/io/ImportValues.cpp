// One value of an import into its column: refused when its column's rule
// cannot take it, else stored (as its type's one print where the type is
// known already) and profiled for the detection of a new column's type.
#include <algorithm>
#include <cstring>

#include "language/LanguageMessages.h"
#include "language/io/ImportSteps.h"
#include "language/io/IntegerText.h"
#include "language/io/NumberText.h"
#include "storage/NullCell.h"
#include "storage/Printable.h"

namespace {
// Columns start with room for this many bytes at least (see startColumns).
constexpr std::size_t kSmallestReserve = 64;

void profileNumber(ColumnProfile& column, std::string_view value, ValueKind kind) {
  if (!column.numbersOnly) {
    column.anyValue = true;
    return;
  }
  NumberShape shape = kind == ValueKind::JsonString ? NumberShape() : numberShape(value);
  if (!shape.number) {
    column.anyValue = true;
    column.numbersOnly = column.integersOnly = column.scaleVaries = false;
    column.wholeDigits = column.scale = 0;  // a text column's profile says nothing of digits
    return;
  }
  column.integersOnly = column.integersOnly && shape.integer;
  column.wholeDigits = std::max(column.wholeDigits, shape.wholeDigits);
  bool firstNumber = !column.anyValue;
  column.anyValue = true;
  if (!firstNumber && shape.scale != column.scale) column.scaleVaries = true;
  if (shape.negativeZero) column.scaleVaries = true;
  column.scale = std::max(column.scale, shape.scale);
}

// A field's quotes the scanner has seen already (see readRows).
void profile(ColumnProfile& column, std::string_view value, ValueKind kind, bool extended) {
  column.longest = std::max(column.longest, value.size());
  if (kind != ValueKind::Field && !column.quotesInside) column.quotesInside = value.find('"') != std::string_view::npos;
  if (!extended) {
    if (column.allCanonicalIntegers) column.allCanonicalIntegers = isCanonicalInteger(value);
    return;
  }
  if (value.empty() && kind != ValueKind::JsonString) {
    column.emptyFields = true;
    return;
  }
  profileNumber(column, value, kind);
}

std::string decimalRefusal(std::string_view value, std::string_view column, DecimalType type, DecimalRead read,
                           bool byTypes) {
  std::string why = read == DecimalRead::TooManyDecimals ? msg::decimalTooManyDecimals(type.scale, byTypes)
                    : read == DecimalRead::TooManyDigits ? msg::decimalTooManyDigits(type.precision - type.scale, byTypes)
                                                         : msg::decimalNotANumber();
  return msg::importNotADecimal(printableText(value), column, decimalTypeText(type), why);
}

// The text to store for `value` in a column of a given type, in `buffer`;
// or the refusal's text.
std::string typedValue(std::string_view value, ValueKind kind, const ColumnRule& rule, std::string_view column,
                       bool extended, std::string& buffer) {
  bool emptyField = value.empty() && kind == ValueKind::Field;
  switch (rule.kind) {
    case ColumnRule::Kind::Integer:
      if (!extended) {
        if (!isIntegerText(value)) return msg::csvNotAnInteger(value, column);
        buffer.assign(value);
      } else if (emptyField) {
        buffer.assign(1, kNullCell[0]);
      } else if (!readIntegerText(value, buffer)) {
        return msg::importNotAnInteger(printableText(value), column);
      }
      return {};
    case ColumnRule::Kind::Decimal: {
      std::int64_t scaled = 0;
      if (emptyField) {
        buffer.assign(1, kNullCell[0]);
      } else if (DecimalRead read = readDecimal(value, rule.decimal, scaled); read == DecimalRead::Ok) {
        buffer = printDecimal(scaled, rule.decimal.scale);
      } else {
        return decimalRefusal(value, column, rule.decimal, read, !rule.existing);
      }
      return {};
    }
    default:
      if (rule.size > 0 && value.size() > rule.size) {
        return msg::importTextTooLong(value.size(), column, rule.typeWord + "(" + std::to_string(rule.size) + ")");
      }
      buffer.assign(value);
      return {};
  }
}
}  // namespace

ColumnProfile joined(ColumnProfile profile, const ColumnProfile& more) {
  profile.allCanonicalIntegers = profile.allCanonicalIntegers && more.allCanonicalIntegers;
  profile.longest = std::max(profile.longest, more.longest);
  profile.quotesInside = profile.quotesInside || more.quotesInside;
  profile.numbersOnly = profile.numbersOnly && more.numbersOnly;
  profile.integersOnly = profile.integersOnly && more.integersOnly;
  profile.wholeDigits = std::max(profile.wholeDigits, more.wholeDigits);
  bool bothNumbers = profile.anyValue && more.anyValue;
  profile.scaleVaries = profile.scaleVaries || more.scaleVaries || (bothNumbers && profile.scale != more.scale);
  profile.scale = std::max(profile.scale, more.scale);
  if (!profile.numbersOnly) {
    profile.wholeDigits = profile.scale = 0;
    profile.scaleVaries = false;
  }
  profile.anyValue = profile.anyValue || more.anyValue;
  profile.emptyFields = profile.emptyFields || more.emptyFields;
  return profile;
}

std::string takeValue(std::string_view value, ValueKind kind, std::size_t field, const ImportPlan& plan,
                      bool extended, ImportedColumns& columns, std::string& buffer) {
  std::size_t column = plan.columnOf[field];
  if (kind == ValueKind::JsonNull) {
    return columns.cells[column].append(kNullCell) ? std::string() : std::string(msg::kCsvOutOfMemory);
  }
  if (extended && std::memchr(value.data(), '\0', value.size()) != nullptr) return std::string(msg::kImportZeroByte);
  const ColumnRule& rule = plan.rules[field];
  if (rule.given()) {
    if (std::string why = typedValue(value, kind, rule, plan.names[field], extended, buffer); !why.empty()) return why;
    value = buffer;
  }
  if (!columns.cells[column].append(value)) return std::string(msg::kCsvOutOfMemory);
  profile(columns.profiles[column], value, kind, extended);
  return {};
}

// A record takes at least a byte a field. Each column's bytes start at twice
// its share of the bytes left, which room reserved but never written costs
// no memory, and grow from there: a share of the whole file a column would
// take the address space, and a mapping each, past their limits when there
// are many columns. A reserve refused is no failure yet.
void startColumns(std::size_t bytesLeft, std::size_t width, ImportedColumns& columns) {
  columns.cells.resize(width);
  columns.profiles.resize(width);
  if (width == 0) return;
  std::size_t share = std::min(bytesLeft, bytesLeft / width * 2 + kSmallestReserve);
  for (CellColumn& column : columns.cells) {
    column.reserve(bytesLeft / width + 1, share);
    column.clearFailure();
  }
}
