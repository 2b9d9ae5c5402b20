/*
 * Turns a faulty comparison, or a condition that breaks off or runs on, into a diagnostic at the
 * token to blame. The functions take the parsed comparison or the remaining tokens, choose that
 * token and its text, and hand both to the helpers of Diagnose.h. None of them halts the run; that
 * is left to the caller.
 */
#include "language/ConditionDiagnostics.h"

#include "language/Diagnose.h"
#include "language/LanguageMessages.h"

namespace {
std::string columnList(const Relation& relation) {
  std::string names;
  for (const Attribute& column : relation.getAttributes()) appendListed(names, column.getName());
  return names;
}

}  // namespace

void diagnoseComparison(const Comparison& comparison, const Relation& relation, bool unknownOperator,
                        DBEngine& engine) {
  // At most one report per comparison: a missing left column hides an unknown operator, which in
  // turn hides an unquoted right value.
  if (!relation.isAttribute(comparison.left)) {
    reportError(engine, comparison.left, msg::noColumnNamed(comparison.left, relation.getTableName(), columnList(relation)));
  } else if (unknownOperator) {
    reportWarning(engine, comparison.op, msg::notAnOperator(comparison.op));
  } else if (comparison.rightKind == RightOperand::None) {
    reportWarning(engine, comparison.right, msg::valueNotQuoted(comparison.left, comparison.op, comparison.right));
  }
}

void diagnoseOrdering(const Comparison& comparison, const Relation& relation, DBEngine& engine) {
  int left = relation.attributeIndex(comparison.left);
  bool leftIsInteger = left >= 0 && relation.getAttributes()[static_cast<std::size_t>(left)].isInteger();
  // The right operand is blamed only when the left one is an INTEGER attribute: with INTEGER age,
  // `age > name` blames name.
  std::string_view column = leftIsInteger ? comparison.right : comparison.left;
  int index = relation.attributeIndex(column);
  std::string type = index < 0 ? "missing" : relation.getAttributes()[static_cast<std::size_t>(index)].typeLine();
  reportError(engine, column, msg::orderingNeedsIntegers(comparison.op, column, type));
}

void diagnoseShortComparison(const TokenList& tokens, DBEngine& engine) {
  diagnoseAtEnd(engine, tokens, msg::kShortComparison);
}

void warnOfConditionRest(const TokenList& rest, DBEngine& engine) {
  if (rest.empty() || !engine.diagnosing()) return;
  reportWarning(engine, rest.front(), msg::conditionRestIgnored(rest.front()));
}
