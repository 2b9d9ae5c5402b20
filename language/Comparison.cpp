#include "language/Comparison.h"

#include <iostream>

#include "language/ConditionDiagnostics.h"
#include "language/WhiteSpace.h"
#include "storage/Messages.h"
#include "language/LanguageMessages.h"

namespace {
enum class Operator { Equal, NotEqual, GreaterEqual, LessEqual, Greater, Less, Unknown };

Operator operatorOf(std::string_view token) {
  if (token == "==") return Operator::Equal;
  if (token == "!=") return Operator::NotEqual;
  if (token == ">=") return Operator::GreaterEqual;
  if (token == "<=") return Operator::LessEqual;
  if (token == ">") return Operator::Greater;
  if (token == "<") return Operator::Less;
  return Operator::Unknown;
}

bool isOrdering(Operator op) { return op != Operator::Equal && op != Operator::NotEqual; }

bool isIntegerColumn(const Relation& relation, int index) {
  return index >= 0 &&
         relation.getAttributes()[static_cast<std::size_t>(index)].isInteger();
}

// Values that are not integers satisfy no ordering comparison.
bool holds(Operator op, std::string_view left, std::string_view right) {
  if (op == Operator::Equal) return left == right;
  if (op == Operator::NotEqual) return left != right;
  std::optional<std::int32_t> l = leadingInteger(left);
  std::optional<std::int32_t> r = leadingInteger(right);
  if (!l || !r) return false;
  switch (op) {
    case Operator::GreaterEqual:
      return *l >= *r;
    case Operator::LessEqual:
      return *l <= *r;
    case Operator::Greater:
      return *l > *r;
    default:
      return *l < *r;
  }
}

std::vector<std::uint32_t> rowsHolding(Operator op, const Comparison& comparison,
                                       const Attribute& left, const Relation& relation,
                                       std::span<const std::uint32_t> rows) {
  const Attribute* right =
      comparison.rightKind == RightOperand::Attribute
          ? &relation.getAttributes()[static_cast<std::size_t>(comparison.rightIndex)]
          : nullptr;
  // Cells are read from the columns directly, as Attribute::cell reads them
  // ("" past a column's end), without a call per cell.
  const CellColumn& leftCells = left.getCells();
  auto cellOf = [](const CellColumn& cells, std::uint32_t row) {
    return row < cells.size() ? cells[row] : std::string_view{};
  };
  std::vector<std::uint32_t> kept;
  for (std::uint32_t row : rows) {
    std::string_view rightValue = right ? cellOf(right->getCells(), row) : std::string_view(comparison.literal);
    if (holds(op, cellOf(leftCells, row), rightValue)) kept.push_back(row);
  }
  return kept;
}
}  // namespace

std::optional<std::vector<std::uint32_t>> filterRows(const Comparison& comparison,
                                                     const Relation& relation,
                                                     std::span<const std::uint32_t> rows,
                                                     DBEngine& engine) {
  int leftIndex = relation.attributeIndex(comparison.left);
  if (leftIndex < 0) std::cout << msg::kAttributeMissing;
  auto all = [rows] { return std::vector<std::uint32_t>(rows.begin(), rows.end()); };
  Operator op = operatorOf(comparison.op);
  if (engine.diagnosing()) diagnoseComparison(comparison, relation, op == Operator::Unknown, engine);
  if (comparison.rightKind == RightOperand::None || op == Operator::Unknown) return all();
  bool rightIsColumn = comparison.rightKind == RightOperand::Attribute;
  if (isOrdering(op) && (!isIntegerColumn(relation, leftIndex) ||
                         (rightIsColumn && !isIntegerColumn(relation, comparison.rightIndex)))) {
    if (engine.diagnosing()) diagnoseOrdering(comparison, relation, engine);
    std::cout << msg::kNotInteger;
    engine.haltRun(1);
    return std::nullopt;
  }
  if (leftIndex < 0) return all();
  const Attribute& left = relation.getAttributes()[static_cast<std::size_t>(leftIndex)];
  return rowsHolding(op, comparison, left, relation, rows);
}

std::string_view untestedPart(const Comparison& comparison, const Relation& relation) {
  if (!relation.isAttribute(comparison.left)) return comparison.left;
  if (operatorOf(comparison.op) == Operator::Unknown) return comparison.op;
  if (comparison.rightKind == RightOperand::None) return comparison.right;
  return {};
}

std::optional<std::int32_t> leadingInteger(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isWhiteSpace(text[i])) ++i;
  bool negative = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  std::int64_t magnitude = 0;
  std::size_t firstDigit = i;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > std::int64_t{1} << 31) return std::nullopt;
  }
  if (i == firstDigit) return std::nullopt;
  std::int64_t value = negative ? -magnitude : magnitude;
  if (value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}
