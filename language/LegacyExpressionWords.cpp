// The expression forms that begin with a word: select, project and rename.
// Each reads "(" list ")" and then its operand: a stored relation's name, or
// "(" and an expression. Only the operand of rename may be any expression;
// after the "(" of the others the next token is a relation name.
#include <iostream>

#include "language/Abandon.h"
#include "language/ConditionEval.h"
#include "language/LegacyExpression.h"
#include "language/RenameJournal.h"
#include "language/Tokens.h"
#include "language/LanguageMessages.h"

namespace legacy {

namespace {
Evaluated emptyValue(TokenList rest) { return {std::move(rest), Operand::empty()}; }

// Writes a form's fatal syntax message and halts the run.
Evaluated fatal(std::string_view message, TokenList rest, DBEngine& engine) {
  std::cout << message;
  engine.haltRun(1);
  return emptyValue(std::move(rest));
}

Evaluated selected(TokenList rest, const TokenList& conditionTokens, const Relation& operand,
                   DBEngine& engine) {
  Relation value = evaluateCondition(conditionTokens, operand, engine);
  if (engine.halted()) return emptyValue(std::move(rest));
  return {std::move(rest), Operand::own(std::move(value))};
}

// names -> { [ "," ] name } up to ")": a "," before a name is skipped, and
// the token behind it is a name whatever it is. False when the list is not
// closed (the statement is then abandoned).
bool readRenameNames(TokenList& tokens, std::vector<std::string>& names, DBEngine& engine) {
  while (!nextIs(tokens, ")")) {
    if (nextIs(tokens, ",")) tokens.pop_front();
    if (abandonAtEnd(tokens, engine)) return false;
    names.push_back(take(tokens));
  }
  tokens.pop_front();
  return true;
}

// A stored relation takes the new names itself; the old ones are journalled
// so that a statement that fails later can put them back.
Evaluated renameStored(TokenList rest, const std::vector<std::string>& names, Relation& stored,
                       DBEngine& engine) {
  rest.pop_front();
  recordRename(engine, stored);
  if (!engine.renameColumns(names, stored)) return emptyValue(std::move(rest));
  return {std::move(rest), Operand::borrow(stored)};
}

Evaluated renameComputed(TokenList rest, const std::vector<std::string>& names, DBEngine& engine) {
  rest.pop_front();
  Evaluated operand = evaluateExpression(rest, engine);
  if (engine.halted()) return emptyValue(std::move(rest));
  rest.pop_front();
  if (!engine.renameColumns(names, operand.value.mutableCopy())) return emptyValue(std::move(rest));
  return {std::move(rest), std::move(operand.value)};
}
}  // namespace

// select-form -> "select" "(" condition ")" ( N | "(" expression )
Evaluated selectForm(TokenList tokens, DBEngine& engine) {
  tokens.pop_front();
  if (abandonAtEnd(tokens, engine) || !nextIs(tokens, "(")) return emptyValue(std::move(tokens));
  tokens.pop_front();
  auto [conditionTokens, rest] = cutAtClosingParenthesis(tokens, engine);
  if (engine.halted() || abandonAtEnd(rest, engine)) return emptyValue(std::move(rest));
  if (const Relation* stored = engine.findRelation(rest.front())) {
    rest.pop_front();
    return selected(std::move(rest), conditionTokens, *stored, engine);
  }
  if (!nextIs(rest, "(")) return emptyValue(std::move(rest));
  Evaluated operand = evaluateExpression(rest, engine);
  if (engine.halted()) return emptyValue(std::move(rest));
  rest.pop_front();
  return selected(std::move(rest), conditionTokens, operand.value.get(), engine);
}

// project-form -> "project" "(" names ")" ( N | "(" expression )
// Every token of the list is a name, "," included (it names no attribute).
Evaluated projectForm(TokenList tokens, DBEngine& engine) {
  tokens.pop_front();
  if (abandonAtEnd(tokens, engine)) return emptyValue(std::move(tokens));
  if (!nextIs(tokens, "(")) return fatal(msg::kProjectionSyntax, std::move(tokens), engine);
  tokens.pop_front();
  auto [nameTokens, rest] = cutAtClosingParenthesis(tokens, engine);
  if (engine.halted() || abandonAtEnd(rest, engine)) return emptyValue(std::move(rest));
  std::vector<std::string> names = nameTokens.toVector();
  if (const Relation* stored = engine.findRelation(rest.front())) {
    rest.pop_front();
    return {std::move(rest), Operand::own(engine.projection(names, *stored))};
  }
  if (!nextIs(rest, "(")) return emptyValue(std::move(rest));
  Evaluated operand = evaluateExpression(rest, engine);
  if (engine.halted()) return emptyValue(std::move(rest));
  return {std::move(operand.rest), Operand::own(engine.projection(names, operand.value.get()))};
}

// rename-form -> "rename" "(" names ")" ( N | "(" expression )
Evaluated renameForm(TokenList tokens, DBEngine& engine) {
  tokens.pop_front();
  if (abandonAtEnd(tokens, engine)) return emptyValue(std::move(tokens));
  if (!nextIs(tokens, "(")) return fatal(msg::kRenameSyntax, std::move(tokens), engine);
  tokens.pop_front();
  std::vector<std::string> names;
  if (!readRenameNames(tokens, names, engine) || abandonAtEnd(tokens, engine)) {
    return emptyValue(std::move(tokens));
  }
  if (Relation* stored = engine.findRelation(tokens.front())) {
    return renameStored(std::move(tokens), names, *stored, engine);
  }
  if (!nextIs(tokens, "(")) return emptyValue(std::move(tokens));
  return renameComputed(std::move(tokens), names, engine);
}

}  // namespace legacy
