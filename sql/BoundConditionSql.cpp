/*
 * Writes a bound condition tree as the text of one SQL predicate. predicate() recurses through the
 * tree and hands comparisons to comparison(), which sends numeric ones on to numberComparison().
 * Numeric literals are folded or rescaled here, so that a column's reading is compared with a
 * plain 64-bit integer. A value or an ordering that cannot be written sets `refusal` and the
 * writing goes on, so a caller must look at `refusal` before using the text.
 */
#include "sql/BoundConditionSql.h"

#include "plan/NumberCell.h"
#include "sql/SqlMessages.h"
#include "sql/SqlText.h"

namespace {
std::string_view sqlOperator(CompareOp op) {
  switch (op) {
    case CompareOp::Equal: return "=";
    case CompareOp::NotEqual: return "<>";
    case CompareOp::Less: return "<";
    case CompareOp::LessEqual: return "<=";
    case CompareOp::Greater: return ">";
    case CompareOp::GreaterEqual: return ">=";
  }
  return "=";
}

bool isOrdering(CompareOp op) { return op != CompareOp::Equal && op != CompareOp::NotEqual; }

// Whether `op` holds between two values whose order is `order` (-1, 0, 1).
bool holds(CompareOp op, int order) {
  switch (op) {
    case CompareOp::Equal: return order == 0;
    case CompareOp::NotEqual: return order != 0;
    case CompareOp::Less: return order < 0;
    case CompareOp::LessEqual: return order <= 0;
    case CompareOp::Greater: return order > 0;
    case CompareOp::GreaterEqual: break;
  }
  return order >= 0;
}

// The operator with its sides swapped: a < b is b > a.
CompareOp flipped(CompareOp op) {
  switch (op) {
    case CompareOp::Less: return CompareOp::Greater;
    case CompareOp::LessEqual: return CompareOp::GreaterEqual;
    case CompareOp::Greater: return CompareOp::Less;
    case CompareOp::GreaterEqual: return CompareOp::LessEqual;
    // Symmetric, so these two stay as they are.
    case CompareOp::Equal:
    case CompareOp::NotEqual: break;
  }
  return op;
}
}  // namespace

std::string BoundConditionWriter::operand(const BoundOperand& operand, bool numeric) {
  switch (operand.kind) {
    case BoundOperand::Kind::Column: {
      const SqlColumn& column = columns[operand.column];
      return numeric ? column.reading : column.text;
    }
    case BoundOperand::Kind::Integer:
      return operand.scale == 0 ? integerLiteral(operand.integer) : operand.text;
    case BoundOperand::Kind::Text:
      break;
  }
  std::optional<std::string> literal = stringLiteral(operand.text, dialect);
  if (!literal) {
    // The first reason is kept. The text returned after it only lets the callers finish their
    // strings.
    if (refusal.empty()) refusal = std::string(msg::kSqlValueNotHeld);
    return "''";
  }
  return *literal;
}

std::string BoundConditionWriter::comparison(const BoundCondition& condition) {
  if (condition.numeric) return numberComparison(condition);
  std::string left = operand(condition.left, false);
  std::string right = operand(condition.right, false);
  if (isOrdering(condition.op)) {
    if (!dialect.byteOrder) {
      if (refusal.empty()) refusal = std::string(msg::kSqlTextOrder);
    } else {
      // One explicit ordering device is enough for the whole comparison, so the right operand gets
      // none.
      left += std::string(*dialect.byteOrder);
    }
  }
  return left + " " + std::string(sqlOperator(condition.op)) + " " + right;
}

// Numbers compare as value * 10^-scale: a reading of the smaller scale is
// multiplied up to the other's, and a literal is brought to its column's
// scale here, exactly (a literal with more places than the column falls
// between two of the column's values).
std::string BoundConditionWriter::numberComparison(const BoundCondition& condition) {
  const BoundOperand& left = condition.left;
  const BoundOperand& right = condition.right;
  bool leftLiteral = left.kind != BoundOperand::Kind::Column;
  bool rightLiteral = right.kind != BoundOperand::Kind::Column;
  if (leftLiteral && rightLiteral) {
    // Two literals leave nothing for the rows to decide, so the answer is fixed here: 1.5 (15,
    // scale 1) and 1.50 (150, scale 2) have order 0, and "=" becomes 1 = 1.
    int order = compareScaled(left.integer, left.scale, right.integer, right.scale);
    return holds(condition.op, order) ? "1 = 1" : "1 = 0";
  }
  // literalComparison() wants the column on the left, so 5 < n1 is passed on as n1 > 5.
  if (leftLiteral) return literalComparison(right, flipped(condition.op), left);
  if (rightLiteral) return literalComparison(left, condition.op, right);
  // Each side is given the other's scale, so at most one is multiplied: with scales 2 and 4 the
  // left reading is multiplied by 100 and the right one is written as it stands.
  std::string a = scaledReading(left, right.scale);
  std::string b = scaledReading(right, left.scale);
  return a + " " + std::string(sqlOperator(condition.op)) + " " + b;
}

std::string BoundConditionWriter::scaledReading(const BoundOperand& column, int otherScale) const {
  std::string reading = columns[column.column].reading;
  if (otherScale <= column.scale) return reading;
  // On 38 digits, where a 64-bit reading times 10^18 still fits.
  return "(CAST(" + reading + " AS DECIMAL(38,0)) * " + integerLiteral(powerOfTen(otherScale - column.scale)) + ")";
}

std::string BoundConditionWriter::literalComparison(const BoundOperand& column, CompareOp op,
                                                    const BoundOperand& literal) {
  const std::string& reading = columns[column.column].reading;
  std::string notNull = reading + " IS NOT NULL";
  // Held in 128 bits so that scaling up can pass the 64-bit range and still be seen by the range
  // test below.
  __int128 value = literal.integer;
  bool between = false;  // the literal lies strictly between `value` and `value` + 1
  if (literal.scale <= column.scale) {
    for (int i = literal.scale; i < column.scale; ++i) value *= 10;
  } else {
    __int128 unit = powerOfTen(literal.scale - column.scale);
    // Division rounds toward zero, so a negative remainder takes one off to reach the floor:
    // -1.255 against a column of scale 2 is -1255 / 10 = -125 with remainder -5, hence -126.
    __int128 floor = value / unit - (value % unit < 0 ? 1 : 0);
    between = floor * unit != value;
    value = floor;
  }
  if (value > INT64_MAX || value < INT64_MIN) {
    // Beyond every reading: the comparison is the same for each number.
    bool above = value > 0;
    // A literal above the range makes each reading smaller (order -1), so < holds and > does not.
    // Where the operator holds, IS NOT NULL still leaves out the rows without a reading.
    return holds(op, above ? -1 : 1) ? notNull : "1 = 0";
  }
  std::string number = integerLiteral(static_cast<std::int64_t>(value));
  if (!between) return reading + " " + std::string(sqlOperator(op)) + " " + number;
  // No reading equals a literal between two steps. For 1.255 at scale 2, value is 125: < and <=
  // both mean a reading of at most 125, > and >= both mean one above 125.
  switch (op) {
    case CompareOp::Equal: return "1 = 0";
    case CompareOp::NotEqual: return notNull;
    case CompareOp::Less:
    case CompareOp::LessEqual: return reading + " <= " + number;
    case CompareOp::Greater:
    case CompareOp::GreaterEqual: break;
  }
  return reading + " > " + number;
}

std::string BoundConditionWriter::predicate(const BoundCondition& condition) {
  switch (condition.kind) {
    case BoundCondition::Kind::Constant:
      return condition.constant ? "1 = 1" : "1 = 0";
    case BoundCondition::Kind::Compare:
      return comparison(condition);
    case BoundCondition::Kind::IsNull:
      // Tests the text column, not the reading, because a reading is also NULL where a value is
      // present but is no number.
      return columns[condition.left.column].text + (condition.negated ? " IS NOT NULL" : " IS NULL");
    case BoundCondition::Kind::And:
    case BoundCondition::Kind::Or:
      break;
  }
  std::string connective = condition.kind == BoundCondition::Kind::And ? " AND " : " OR ";
  std::string sql;
  // The first child opens the parenthesis and the later ones bring the connective, as in (a AND b
  // AND c), so an And or Or node needs at least one child for the parentheses to balance.
  for (const BoundCondition& child : condition.children) {
    sql += (sql.empty() ? "(" : connective) + predicate(child);
  }
  return sql + ")";
}
