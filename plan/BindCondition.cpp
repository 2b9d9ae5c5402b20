// Conditions: each comparison's operands resolved to columns or constants
// and checked for kind, so that evaluation never meets a comparison it cannot
// make. INTEGER and DECIMAL columns and number literals compare as numbers,
// text columns and quoted values as bytes; the two kinds never meet.
#include <algorithm>
#include <charconv>

#include "plan/Binder.h"
#include "plan/PlanMessages.h"
#include "plan/Suggest.h"
#include "plan/NumberCell.h"

namespace {

// Walks a written condition from the top: AND and OR nodes recurse, and the leaves are comparisons
// and null tests. A comparison resolves its two operands, checks that their kinds agree, and is
// folded to a constant when neither is a column. Errors collect in the caller's list, and an empty
// result means that at least one was added. A bound column is a position in the column list passed
// in, so the rows tested later must have that same layout.
std::optional<CompareOp> compareOp(std::string_view token) {
  if (token == "==") return CompareOp::Equal;
  if (token == "!=") return CompareOp::NotEqual;
  if (token == "<") return CompareOp::Less;
  if (token == "<=") return CompareOp::LessEqual;
  if (token == ">") return CompareOp::Greater;
  if (token == ">=") return CompareOp::GreaterEqual;
  return std::nullopt;
}

// One resolved operand with what the error texts need: the column it names, null for a constant,
// and the value as written. Both pointers lead into the caller's column list and syntax tree, so a
// Side must not outlive them.
struct Side {
  BoundOperand operand;
  bool integer = false;         // a number: an INTEGER or DECIMAL column or a number literal
  const Attribute* column = nullptr;
  const SyntaxValue* written = nullptr;
};

// An unquoted word that names no column: the column it likely meant; or,
// compared with a column, the quoted value it likely was; or the columns.
std::string noColumnText(const SyntaxValue& value, const std::vector<Attribute>& columns, bool besideColumn) {
  std::vector<std::string> names;
  for (const Attribute& column : columns) names.push_back(column.getName());
  std::string near = closestName(value.text, names);
  if (near.empty() && besideColumn) near = msg::quoted(value.text);
  return msg::noColumn(value.text, near, columnList(columns));
}

bool namesColumn(const SyntaxValue& value, const std::vector<Attribute>& columns) {
  if (value.kind != SyntaxValue::Kind::Name) return false;
  for (const Attribute& column : columns) {
    if (column.getName() == value.text) return true;
  }
  return false;
}

// `other`, the opposite operand, affects nothing but the wording for an unknown column. An empty
// result comes with one new entry in `errors`, so callers return without adding their own.
std::optional<Side> sideOf(const SyntaxValue& value, const SyntaxValue& other,
                           const std::vector<Attribute>& columns, std::vector<BindError>& errors) {
  Side side;
  side.written = &value;
  switch (value.kind) {
    case SyntaxValue::Kind::Name:
      for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].getName() != value.text) continue;
        // The first match stands only if no later column has the same name. With columns a, b, a
        // the name a matches at position 0 and the count over the rest is 1, so it is refused.
        if (std::count_if(columns.begin() + static_cast<std::ptrdiff_t>(i) + 1, columns.end(),
                          [&](const Attribute& other) { return other.getName() == value.text; }) > 0) {
          errors.push_back({value.span, msg::columnNamedByTwo(value.text)});
          return std::nullopt;
        }
        side.operand.kind = BoundOperand::Kind::Column;
        side.operand.column = i;
        side.column = &columns[i];
        side.integer = columns[i].isNumeric();
        side.operand.decimal = columns[i].isDecimal();
        side.operand.scale = columns[i].decimalType().scale;
        return side;
      }
      errors.push_back({value.span, noColumnText(value, columns, namesColumn(other, columns))});
      return std::nullopt;
    case SyntaxValue::Kind::Integer: {
      side.operand.kind = BoundOperand::Kind::Integer;
      side.integer = true;
      std::string_view digits = value.text;
      // from_chars accepts a minus sign but no plus, so "+7" would yield no number without this
      // step.
      if (digits.starts_with('+')) digits.remove_prefix(1);
      std::from_chars(digits.data(), digits.data() + digits.size(), side.operand.integer);
      // The text is rebuilt from the number, so "+007" is kept as "7".
      side.operand.text = std::to_string(side.operand.integer);
      return side;
    }
    case SyntaxValue::Kind::Decimal: {
      side.operand.kind = BoundOperand::Kind::Integer;
      side.integer = true;
      std::size_t point = value.text.find('.');
      // The scale is the number of characters after the point: "2.50" has size 4 and its point at
      // 1, so 4 - 1 - 1 = 2. A sign in front raises size and point alike and leaves the result
      // unchanged.
      side.operand.scale = static_cast<int>(value.text.size() - point - 1);
      DecimalType type{kMaxDecimalDigits, std::min(side.operand.scale, kMaxDecimalDigits)};
      if (readDecimal(value.text, type, side.operand.integer) != DecimalRead::Ok) {
        errors.push_back({value.span, msg::decimalTooLong(value.text)});
        return std::nullopt;
      }
      side.operand.text = printDecimal(side.operand.integer, side.operand.scale);
      return side;
    }
    default:
      side.operand.kind = BoundOperand::Kind::Text;
      side.operand.text = value.text;
      return side;
  }
}

// Why the two sides cannot be compared, or "".
std::string kindProblem(const Side& left, const Side& right) {
  if (left.integer == right.integer) return {};
  // The kinds differ from here on, so exactly one side is a number, whichever way round the
  // comparison was written.
  const Side& integer = left.integer ? left : right;
  const Side& text = left.integer ? right : left;
  if (integer.column != nullptr && text.column != nullptr) {
    return msg::columnsOfTwoKinds(integer.column->getName(), integer.column->typeLine(), text.column->getName());
  }
  if (integer.column != nullptr) {
    return msg::numberAgainstText(integer.column->getName(), integer.column->typeLine(), text.written->text);
  }
  if (text.column != nullptr) {
    return msg::textAgainstInteger(text.column->getName(), text.column->typeLine(), integer.written->text);
  }
  return std::string(msg::kConstantsOfTwoKinds);
}

// Only the sign of `order` counts: for -1, Less, LessEqual and NotEqual hold and the other three
// fail. The default case is GreaterEqual.
bool holdsAlways(CompareOp op, int order) {
  switch (op) {
    case CompareOp::Equal: return order == 0;
    case CompareOp::NotEqual: return order != 0;
    case CompareOp::Less: return order < 0;
    case CompareOp::LessEqual: return order <= 0;
    case CompareOp::Greater: return order > 0;
    default: return order >= 0;
  }
}

// Two constants: the comparison is decided now.
BoundCondition constantComparison(const BoundCondition& comparison) {
  int order = 0;
  if (comparison.numeric) {
    // The scales go along because the integers alone do not compare: 2.5 and 2.50 arrive with
    // scales 1 and 2.
    order = compareScaled(comparison.left.integer, comparison.left.scale, comparison.right.integer,
                          comparison.right.scale);
  } else {
    // Byte order, not number order: the texts 10 and 9 give a negative result, since '1' sorts
    // before '9'.
    order = comparison.left.text.compare(comparison.right.text);
  }
  BoundCondition constant;
  constant.kind = BoundCondition::Kind::Constant;
  constant.constant = holdsAlways(comparison.op, order);
  constant.span = comparison.span;
  return constant;
}

BoundCondition constantCondition(bool value, Span span) {
  BoundCondition constant;
  constant.kind = BoundCondition::Kind::Constant;
  constant.constant = value;
  constant.span = span;
  return constant;
}

// `value is [not] null`: a test of a column; of a constant, decided now.
std::optional<BoundCondition> bindNullTest(const SyntaxCondition& written, const std::vector<Attribute>& columns,
                                           std::vector<BindError>& errors) {
  if (written.left.kind != SyntaxValue::Kind::Name) {
    bool isNull = written.left.kind == SyntaxValue::Kind::Null;
    // `null is null` gives true != false, so true; `null is not null` gives true != true, so
    // false; `5 is not null` gives false != true, so true.
    return constantCondition(isNull != written.negated, written.span);
  }
  // The name is passed as its own opposite operand. If it is unknown, it is no column on that side
  // either, so the error does not suggest quoting it.
  std::optional<Side> side = sideOf(written.left, written.left, columns, errors);
  if (!side) return std::nullopt;
  BoundCondition test;
  test.kind = BoundCondition::Kind::IsNull;
  test.negated = written.negated;
  test.left = side->operand;
  test.span = written.span;
  return test;
}

std::optional<BoundCondition> bindComparison(const SyntaxCondition& written,
                                             const std::vector<Attribute>& columns,
                                             std::vector<BindError>& errors) {
  // This comes before the operands are resolved, since sideOf would take a null for text.
  if (written.left.kind == SyntaxValue::Kind::Null || written.right.kind == SyntaxValue::Kind::Null) {
    errors.push_back({written.span, msg::comparedWithNull(written.op.text)});
    return std::nullopt;
  }
  // Both sides are resolved before either result is looked at, so a comparison with two unknown
  // names reports both.
  std::optional<Side> left = sideOf(written.left, written.right, columns, errors);
  std::optional<Side> right = sideOf(written.right, written.left, columns, errors);
  if (!left || !right) return std::nullopt;
  if (std::string problem = kindProblem(*left, *right); !problem.empty()) {
    errors.push_back({written.span, problem});
    return std::nullopt;
  }
  BoundCondition comparison;
  comparison.kind = BoundCondition::Kind::Compare;
  comparison.op = *compareOp(written.op.text);
  comparison.left = left->operand;
  comparison.right = right->operand;
  comparison.numeric = left->integer;
  comparison.span = written.span;
  bool constant = left->column == nullptr && right->column == nullptr;
  return constant ? constantComparison(comparison) : comparison;
}

}  // namespace

std::optional<BoundCondition> bindCondition(const SyntaxCondition& condition,
                                            const std::vector<Attribute>& columns,
                                            std::vector<BindError>& errors) {
  if (condition.kind == SyntaxCondition::Kind::Compare) return bindComparison(condition, columns, errors);
  if (condition.kind == SyntaxCondition::Kind::IsNull) return bindNullTest(condition, columns, errors);
  BoundCondition bound;
  bound.kind = condition.kind == SyntaxCondition::Kind::And ? BoundCondition::Kind::And : BoundCondition::Kind::Or;
  bound.span = condition.span;
  bool complete = true;
  for (const SyntaxCondition& child : condition.children) {
    // A failed child does not stop the loop, so the errors of its siblings are reported in the
    // same pass; the partly filled `bound` is then dropped.
    std::optional<BoundCondition> side = bindCondition(child, columns, errors);
    if (side) bound.children.push_back(std::move(*side));
    complete = complete && side.has_value();
  }
  if (!complete) return std::nullopt;
  return bound;
}
