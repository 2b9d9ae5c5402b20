// The types of a new relation's columns: given by --types, or taken from
// what the values of the whole file are like. A column found numeric only
// once every value is read has its cells made its type's afterwards.
#include <algorithm>

#include "language/io/ImportSteps.h"
#include "storage/NullCell.h"

namespace {
Attribute textColumn(const std::string& name, bool key, std::size_t longest) {
  return Attribute(name, "VARCHAR", key, static_cast<int>(std::max<std::size_t>(longest, 1)));
}

Attribute givenColumn(const std::string& name, bool key, const ColumnRule& rule) {
  switch (rule.kind) {
    case ColumnRule::Kind::Integer: return Attribute(name, "INTEGER", key, 0);
    case ColumnRule::Kind::Decimal:
      return Attribute(name, decimalTypeText(rule.decimal), key, 0);
    default: return Attribute(name, rule.typeWord, key, static_cast<int>(rule.size));
  }
}

// The relsh language's type for a column of values like `profile`'s.
Attribute detectedColumn(const std::string& name, bool key, const ColumnProfile& profile) {
  if (!profile.anyValue || !profile.numbersOnly) return textColumn(name, key, profile.longest);
  if (profile.integersOnly) return Attribute(name, "INTEGER", key, 0);
  int precision = profile.wholeDigits + profile.scale;
  if (precision > kMaxDecimalDigits) return textColumn(name, key, profile.longest);
  DecimalType type{std::max(precision, 1), profile.scale};
  return Attribute(name, decimalTypeText(type), key, 0);
}

// `cell` of a column found numeric as its type's: an empty field NULL, a
// decimal printed with the column's scale.
bool appendTyped(CellColumn& typed, std::string_view cell, const Attribute& column) {
  if (cell.empty()) return typed.append(kNullCell);
  if (isNullCell(cell) || !column.isDecimal()) return typed.append(cell);
  std::int64_t scaled = 0;
  if (readDecimal(cell, column.decimalType(), scaled) != DecimalRead::Ok) return false;  // the detection saw it fit
  return typed.append(printDecimal(scaled, column.decimalType().scale));
}

bool retype(CellColumn& cells, const Attribute& column) {
  CellColumn typed = column.getCells().emptyLike();
  std::size_t widening = static_cast<std::size_t>(column.decimalType().scale) + 2;
  if (!typed.reserve(cells.size(), cells.byteCount() + cells.size() * widening)) return false;
  for (std::size_t row = 0; row < cells.size(); ++row) {
    CellText cell = cells[row];
    if (!appendTyped(typed, cell, column)) return false;
  }
  cells = std::move(typed);
  return true;
}
}  // namespace

bool typeNewColumns(const ImportPlan& plan, const std::string& keyColumn, bool extended, ImportedColumns& columns,
                    std::vector<Attribute>& attributes) {
  for (std::size_t c = 0; c < plan.names.size(); ++c) {
    const ColumnProfile& profile = columns.profiles[c];
    const std::string& name = plan.names[c];
    bool key = name == keyColumn;
    if (plan.rules[c].given()) {
      attributes.push_back(givenColumn(name, key, plan.rules[c]));
    } else if (!extended) {
      bool integer = profile.allCanonicalIntegers && columns.rows > 0;
      attributes.push_back(integer ? Attribute(name, "INTEGER", key, 0) : textColumn(name, key, profile.longest));
    } else {
      attributes.push_back(detectedColumn(name, key, profile));
      const Attribute& column = attributes.back();
      // Decimals all written with the column's scale are its prints already.
      bool needsRetyping = column.isNumeric() && (profile.emptyFields || (column.isDecimal() && profile.scaleVaries));
      if (needsRetyping && !retype(columns.cells[c], column)) return false;
    }
  }
  return true;
}
