/*
 * Reads the tokens of a condition into a chain of comparisons and writes that chain as SQL.
 * readSqlCondition() resolves the names against a relation; ConditionWriter then turns the chain
 * into either one nested predicate or a series of plan steps. Both writers go through
 * comparisonSql(), so they agree on what a single comparison means. Column indices in the chain
 * are positions in the writer's `columns`, so both must describe the same relation.
 */
#include "sql/ConditionSql.h"

#include "language/Comparison.h"
#include "language/Tokens.h"
#include "sql/SqlMessages.h"
#include "sql/SqlText.h"

namespace {
bool isOrdering(const std::string& op) { return op == ">=" || op == "<=" || op == ">" || op == "<"; }
bool isKnownOperator(const std::string& op) { return op == "==" || op == "!=" || isOrdering(op); }

// Takes the tokens it uses off the front of `tokens`, which must hold at least three. The right
// operand is taken off only when it is a column or a quoted literal; otherwise it stays and
// `right` remains None.
SqlComparison readComparison(TokenList& tokens, const Relation& relation) {
  SqlComparison comparison;
  comparison.left = relation.attributeIndex(tokens[0]);
  comparison.op = std::string(tokens[1]);
  std::string_view right = tokens[2];
  tokens.pop_front();
  tokens.pop_front();
  // The column lookup comes first, so a name borne by a column wins even over a quoted token.
  comparison.rightColumn = relation.attributeIndex(right);
  if (comparison.rightColumn >= 0) {
    comparison.right = SqlComparison::Right::Column;
  } else if (isQuoted(right)) {
    comparison.right = SqlComparison::Right::Literal;
    comparison.literal = std::string(literalValue(right));
  } else {
    return comparison;
  }
  tokens.pop_front();
  return comparison;
}

// Only looks at the front token and leaves it in place. Any token but the two connectives, or none
// at all, ends the chain.
SqlLink::Next nextOf(const TokenList& tokens) {
  if (nextIs(tokens, "&&")) return SqlLink::Next::And;
  if (nextIs(tokens, "||")) return SqlLink::Next::Or;
  return SqlLink::Next::End;
}

bool testsRows(const SqlComparison& comparison) {
  return comparison.left >= 0 && isKnownOperator(comparison.op) &&
         comparison.right != SqlComparison::Right::None;
}
}  // namespace

std::optional<std::vector<SqlLink>> readSqlCondition(const TokenList& tokens,
                                                     const Relation& relation) {
  // A copy, since reading consumes tokens. A chain that is returned holds at least one link, and
  // its last link alone has End, which predicate() and selection() rely on.
  TokenList rest = tokens;
  std::vector<SqlLink> chain;
  while (true) {
    if (rest.size() < 3) return std::nullopt;
    SqlLink link{readComparison(rest, relation)};
    // Without a right operand `next` keeps its default End, so the chain stops at this comparison.
    if (link.comparison.right != SqlComparison::Right::None) link.next = nextOf(rest);
    chain.push_back(link);
    if (link.next == SqlLink::Next::End) return chain;
    // Drops the connective. Fewer than three tokens after it make the next round return nullopt.
    rest.pop_front();
  }
}

bool everyComparisonTests(const std::vector<SqlLink>& chain) {
  for (const SqlLink& link : chain) {
    if (!testsRows(link.comparison)) return false;
  }
  return true;
}

std::vector<SqlColumn> stepColumnNames(int count) {
  std::vector<SqlColumn> names;
  for (int i = 1; i <= count; ++i) {
    names.push_back({"c" + std::to_string(i), "n" + std::to_string(i)});
  }
  return names;
}

std::string ConditionWriter::comparisonSql(const SqlComparison& comparison) {
  if (!testsRows(comparison)) return "1 = 1";
  const SqlColumn& left = columns[static_cast<std::size_t>(comparison.left)];
  bool ordering = isOrdering(comparison.op);
  // testsRows() has let through only the six known operators, and the four ordering ones are
  // spelled alike in SQL.
  std::string op = comparison.op == "==" ? "=" : comparison.op == "!=" ? "<>" : comparison.op;
  std::string right;
  if (comparison.right == SqlComparison::Right::Column) {
    const SqlColumn& column = columns[static_cast<std::size_t>(comparison.rightColumn)];
    right = ordering ? column.reading : column.text;
  } else if (ordering) {
    right = integerReadingLiteral(comparison.literal);
    if (right == "NULL") return "1 = 0";  // no row satisfies it
  } else {
    std::optional<std::string> literal = stringLiteral(comparison.literal, dialect);
    if (!literal) {
      refusal = std::string(msg::kSqlValueNotHeld);
      return "1 = 0";
    }
    right = *literal;
  }
  return (ordering ? left.reading : left.text) + " " + op + " " + right;
}

// Built from the right, with no precedence between the connectives: a && b || c becomes (a AND (b
// OR c)).
std::string ConditionWriter::predicate(const std::vector<SqlLink>& chain) {
  std::string sql = comparisonSql(chain.back().comparison);
  // The last comparison is already in `sql`, so the loop starts at the one before it and runs down
  // to index 0.
  for (std::size_t i = chain.size() - 1; i-- > 0;) {
    const char* connective = chain[i].next == SqlLink::Next::And ? " AND " : " OR ";
    sql = "(" + comparisonSql(chain[i].comparison) + connective + sql + ")";
  }
  return sql;
}

// Follows relsh's evaluation: an "&&" narrows the rows the rest is tested on;
// an "||" sets aside the rows its left side keeps, to be united, innermost
// first, with the value of the rest of the chain tested on the same rows.
std::string ConditionWriter::selection(const std::vector<SqlLink>& chain, const std::string& step,
                                       int columnCount, QueryPlan& plan) {
  std::string narrowed;  // the predicates of the "&&"s so far
  std::vector<std::string> setAside;
  std::string result;
  for (const SqlLink& link : chain) {
    std::string test = comparisonSql(link.comparison);
    // Each test is a single comparison, so joining them with AND needs no parentheses.
    std::string kept = narrowed.empty() ? test : narrowed + " AND " + test;
    if (link.next == SqlLink::Next::And) narrowed = kept;
    // `narrowed` is left as it was, so the right side of "||" is not limited by its left side. For
    // a && b || c the steps filter on "a AND b" and "a AND c", and the union of the two is the
    // result.
    if (link.next == SqlLink::Next::Or) setAside.push_back(plan.filterStep(step, columnCount, kept));
    if (link.next == SqlLink::Next::End) result = plan.filterStep(step, columnCount, kept);
  }
  // Going backwards, a || b || c unites b with c first and then a with that result, which settles
  // the order of the rows.
  for (auto side = setAside.rbegin(); side != setAside.rend(); ++side) {
    result = plan.unionStep(*side, result, columnCount);
  }
  return result;
}
