/*
 * Turns a bound condition tree back into text by recursion: conditionText joins the children of
 * And and Or nodes, while the leaves take their operands from operandText and their operator from
 * compareOpText. Columns are stored as positions, so the caller's list must be the one the
 * condition was bound to, or the wrong names appear.
 */
#include "plan/ConditionText.h"

std::string_view compareOpText(CompareOp op) {
  switch (op) {
    case CompareOp::Equal: return "==";
    case CompareOp::NotEqual: return "!=";
    case CompareOp::Less: return "<";
    case CompareOp::LessEqual: return "<=";
    case CompareOp::Greater: return ">";
    case CompareOp::GreaterEqual: break;
  }
  return ">=";
}

namespace {

std::string operandText(const BoundOperand& operand, const std::vector<Attribute>& columns) {
  switch (operand.kind) {
    case BoundOperand::Kind::Column:
      // A position past the end of the list prints as "?" instead of reading out of bounds.
      return operand.column < columns.size() ? columns[operand.column].getName() : "?";
    case BoundOperand::Kind::Integer:
      return operand.text;
    default: {
      std::string text = "\"";
      // A quote inside the text is doubled, so a"b is written "a""b".
      for (char c : operand.text) text += c == '"' ? std::string("\"\"") : std::string(1, c);
      return text + "\"";
    }
  }
}
}  // namespace

std::string conditionText(const BoundCondition& condition, const std::vector<Attribute>& columns) {
  switch (condition.kind) {
    case BoundCondition::Kind::Constant:
      return condition.constant ? "1 == 1" : "1 == 0";
    case BoundCondition::Kind::IsNull:
      return operandText(condition.left, columns) + (condition.negated ? " is not null" : " is null");
    case BoundCondition::Kind::Compare:
      return operandText(condition.left, columns) + " " + std::string(compareOpText(condition.op)) + " " +
             operandText(condition.right, columns);
    default: {
      bool isAnd = condition.kind == BoundCondition::Kind::And;
      std::string text;
      for (const BoundCondition& child : condition.children) {
        if (!text.empty()) text += isAnd ? " && " : " || ";
        // Without the brackets, a && ( b || c ) would become a && b || c, which groups as ( a && b
        // ) || c. An And under an Or keeps its meaning without them.
        bool grouped = isAnd && child.kind == BoundCondition::Kind::Or;
        text += grouped ? "( " + conditionText(child, columns) + " )" : conditionText(child, columns);
      }
      return text;
    }
  }
}
