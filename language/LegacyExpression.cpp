// Relational expressions: the dispatch on the first token, the relation and
// parenthesised forms, and the operator step that may follow them. Each form
// reads at most one operator; deeper operators stand in parenthesised
// operands, which recurse (one nesting level each, see NestingGuard).
#include "language/InterpreterState.h"
#include "language/LegacyExpression.h"

#include "language/Abandon.h"
#include "language/Parser.h"
#include "language/Tokens.h"
#include "language/LanguageMessages.h"

namespace legacy {

namespace {
Evaluated emptyValue(TokenList rest) { return {std::move(rest), Operand::empty()}; }

bool isInfixOperator(const TokenList& tokens) {
  return nextIs(tokens, "+") || nextIs(tokens, "-") || nextIs(tokens, "*");
}

Relation applyOperator(std::string_view op, const Relation& left, const Relation& right,
                       DBEngine& engine) {
  if (op == "+") return engine.setUnion(left, right);
  if (op == "-") return engine.setDiff(left, right);
  return engine.crossProduct(left, right);
}

// operator step -> [ ( "+" | "-" | "*" ) ( N | "(" expression ) ]
// The right operand's tokens stay in the list, as no caller reads them.
Evaluated operatorStep(TokenList tokens, Operand left, DBEngine& engine) {
  if (!isInfixOperator(tokens)) return {std::move(tokens), std::move(left)};
  std::string op = take(tokens);
  if (abandonAtEnd(tokens, engine)) return emptyValue(std::move(tokens));
  if (const Relation* stored = engine.findRelation(tokens.front())) {
    return {tokens, Operand::own(applyOperator(op, left.get(), *stored, engine))};
  }
  if (!nextIs(tokens, "(")) return emptyValue(std::move(tokens));
  Evaluated right = evaluateExpression(tokens, engine);
  if (engine.halted()) return emptyValue(std::move(tokens));
  return {tokens, Operand::own(applyOperator(op, left.get(), right.value.get(), engine))};
}

// relation -> N [ operator step ]
Evaluated relationForm(TokenList tokens, const Relation& stored, DBEngine& engine) {
  tokens.pop_front();
  return operatorStep(std::move(tokens), Operand::borrow(stored), engine);
}

// parenthesised -> "(" N [ operator step ]
// N is looked up without a test first: an unknown name writes the lookup's
// message, and its fallback relation is the left operand.
Evaluated parenthesisedForm(TokenList tokens, DBEngine& engine) {
  tokens.pop_front();
  if (abandonAtEnd(tokens, engine)) return emptyValue(std::move(tokens));
  const Relation& found = engine.getTableFromName(tokens.front());
  tokens.pop_front();
  return operatorStep(std::move(tokens), Operand::borrow(found), engine);
}
}  // namespace

// expression -> select-form | project-form | rename-form | relation | parenthesised
// Anything else is the empty relation, with nothing written.
Evaluated evaluateExpression(TokenList tokens, DBEngine& engine) {
  NestingGuard level(engine, interpreterState(engine).expressionDepth);
  if (engine.halted() || tokens.empty()) return emptyValue(std::move(tokens));
  const std::string& first = tokens.front();
  if (first == "select") return selectForm(std::move(tokens), engine);
  if (first == "project") return projectForm(std::move(tokens), engine);
  if (first == "rename") return renameForm(std::move(tokens), engine);
  if (const Relation* stored = engine.findRelation(first)) {
    return relationForm(std::move(tokens), *stored, engine);
  }
  if (first == "(") return parenthesisedForm(std::move(tokens), engine);
  return emptyValue(std::move(tokens));
}

std::pair<TokenList, TokenList> cutAtClosingParenthesis(const TokenList& tokens, DBEngine& engine) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i] == ")") return {tokens.slice(0, i), tokens.slice(i + 1, tokens.size())};
  }
  abandonStatement(engine, msg::kSyntaxError);
  return {TokenList(), TokenList()};
}

}  // namespace legacy
