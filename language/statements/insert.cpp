// INSERT INTO: one literal row checked against the target's column types, or
// every row of a relational expression's value.
//
// The literal form is the hot path of replaying a saved file, so it looks the
// target up by reference and hands views of the statement's own tokens to the
// engine: a row costs no string copies on its way in.

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "language/Diagnose.h"
#include "language/Expression.h"
#include "engine/MemoryLimit.h"
#include "language/Abandon.h"
#include "language/statements/InsertDiagnostics.h"
#include "language/Parser.h"
#include "language/statements/Handlers.h"
#include "language/Tokens.h"
#include "language/statements/TargetName.h"
#include "language/statements/RowBuffer.h"
#include "language/LanguageMessages.h"

namespace {

// A fatal value error: its message, the types the values should have, a halt.
Outcome refuseValues(std::string_view message, const Relation& target, DBEngine& engine) {
  std::cout << message << msg::kValuesShouldBe;
  for (const Attribute& column : target.getAttributes()) std::cout << column.typeLine() << '\n';
  engine.haltRun(1);
  return Outcome::Fatal;
}

// Why `token` cannot be a value of a column of that kind, or "" when it can: an INTEGER
// column takes any unquoted token, every other column a string literal.
std::string_view wrongKind(bool integerColumn, std::string_view token) {
  if (integerColumn && isQuoted(token)) return msg::kInsertedString;
  if (!integerColumn && !isQuoted(token)) return msg::kInsertedInteger;
  return {};
}

// literal-form -> "(" value [ "," ] ... ")"   one value per column, in order
// Values are taken strictly one per column; the list is not searched for its ")".
Outcome insertLiteralRow(TokenList& tokens, const std::string& name, const Relation& target,
                         DBEngine& engine) {
  tokens.pop_front();  // "("
  const std::vector<Attribute>& columns = target.getAttributes();
  RowBuffer row(columns.size());
  for (std::size_t index = 0; index < columns.size(); ++index) {
    if (tokens.empty()) {
      if (engine.diagnosing()) diagnoseRanOut(target, index, tokens, engine);
      return refuse(msg::kSyntaxError);
    }
    std::string_view token = tokens.front();  // the token array outlives this call
    bool integerColumn = columns[index].isInteger();
    if (std::string_view refusal = wrongKind(integerColumn, token); !refusal.empty()) {
      if (engine.diagnosing()) diagnoseWrongKind(target, index, tokens, engine);
      return refuseValues(refusal, target, engine);
    }
    row[index] = integerColumn ? token : literalValue(token);
    tokens.pop_front();
    if (nextIs(tokens, ",")) tokens.pop_front();
  }
  if (tokens.empty()) {
    if (engine.diagnosing()) diagnoseRanOut(target, columns.size(), tokens, engine);
    return refuse(msg::kSyntaxError);
  }
  if (!nextIs(tokens, ")")) {
    if (engine.diagnosing()) diagnoseTooManyValues(target, tokens.front(), engine);
    return refuseValues(msg::tooManyValues(static_cast<int>(columns.size())), target, engine);
  }
  if (engine.diagnosing()) warnOfRowProblems(target, row.values(), engine);
  engine.insertValues(name, row.values());
  tokens.pop_front();
  warnOfIgnoredTokens(tokens, engine);
  return Outcome::Done;
}

// relation-form -> RELATION expression
// The source is complete before its first row is added: a stored source is
// read in place unless rows are added to it, when it is copied first, so a
// target that is its own source gains each of its rows once.
Outcome insertSourceRows(TokenList& tokens, const std::string& name, DBEngine& engine) {
  tokens.pop_front();  // "RELATION"
  Token sourceStart = tokens.empty() ? Token() : tokens.front();
  Evaluated source = evaluateExpression(tokens, engine);
  if (source.outcome != Outcome::Done) {
    tokens = source.rest;
    return source.outcome;
  }
  tokens = source.rest;
  if (source.value.isBorrowed() && source.value.get().getTableName() == name) {
    if (refuseFailedAllocation(source.value.mutableCopy(), engine)) return Outcome::Abandoned;
  }
  const Relation& rows = source.value.get();
  if (engine.diagnosing()) {
    const Relation* target = engine.findRelation(name);
    if (target != nullptr && target->getAttributes().size() != rows.getAttributes().size())
      diagnoseSourceWidth(*target, rows, sourceStart, engine);
  }
  engine.insertRows(name, rows);
  return haltOutcome(engine);
}

}  // namespace

// INSERT INTO name VALUES FROM ( literal-form | relation-form )
// A name not in the catalogue gets the lookup's message and nothing more is
// read: no value is tested and no row is added anywhere.
Outcome insertStatement(TokenList& tokens, DBEngine& engine) {
  Token nameToken = tokens.size() > 1 ? tokens[1] : Token();
  std::optional<std::string> named = readKeywordAndName(tokens, "INTO", msg::kSyntaxError1, engine);
  if (!named) return Outcome::Refused;
  const std::string& name = *named;
  const Relation* target = engine.findRelation(name);
  if (target == nullptr) {
    reportMissingRelation(engine, nameToken);
    return Outcome::Refused;
  }
  if (!nextIs(tokens, "VALUES") || (tokens.size() > 1 && tokens[1] != "FROM")) {
    if (engine.diagnosing()) diagnoseValuesFrom(tokens, engine);
    return refuse(msg::kSyntaxError2);
  }
  if (tokens.size() < 3) {
    diagnoseAtEnd(engine, tokens, msg::kValuesFromNeedsRow);
    return refuse(msg::kSyntaxError);
  }
  tokens.pop_front();
  tokens.pop_front();
  if (nextIs(tokens, "(")) return insertLiteralRow(tokens, name, *target, engine);
  if (nextIs(tokens, "RELATION")) return insertSourceRows(tokens, name, engine);
  std::cout << msg::kSyntaxError3 << msg::kSyntaxError2;
  if (engine.diagnosing()) reportError(engine, tokens.front(), msg::kValuesFromNeedsRow);
  return Outcome::Refused;
}
