#include "sql/BoundConditionSql.h"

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
    if (refusal.empty()) refusal = std::string(msg::kSqlValueNotHeld);
    return "''";
  }
  return *literal;
}

std::string BoundConditionWriter::comparison(const BoundCondition& condition) {
  std::string left = operand(condition.left, condition.numeric);
  std::string right = operand(condition.right, condition.numeric);
  if (!condition.numeric && isOrdering(condition.op)) {
    if (!dialect.byteOrder) {
      if (refusal.empty()) refusal = std::string(msg::kSqlTextOrder);
    } else {
      left += std::string(*dialect.byteOrder);
    }
  }
  return left + " " + std::string(sqlOperator(condition.op)) + " " + right;
}

std::string BoundConditionWriter::predicate(const BoundCondition& condition) {
  switch (condition.kind) {
    case BoundCondition::Kind::Constant:
      return condition.constant ? "1 = 1" : "1 = 0";
    case BoundCondition::Kind::Compare:
      return comparison(condition);
    case BoundCondition::Kind::IsNull:
      return columns[condition.left.column].text + (condition.negated ? " IS NOT NULL" : " IS NULL");
    case BoundCondition::Kind::And:
    case BoundCondition::Kind::Or:
      break;
  }
  std::string connective = condition.kind == BoundCondition::Kind::And ? " AND " : " OR ";
  std::string sql;
  for (const BoundCondition& child : condition.children) {
    sql += (sql.empty() ? "(" : connective) + predicate(child);
  }
  return sql + ")";
}
