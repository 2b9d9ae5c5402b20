// Queries: the value of an expression, stored under a new name.
#include "engine/MemoryLimit.h"
#include "language/Diagnose.h"
#include "language/Expression.h"
#include "language/LanguageMessages.h"
#include "language/Parser.h"
#include "language/Tokens.h"
#include "language/statements/Handlers.h"

// query -> N "<-" expression
// The result is appended to the catalogue even when a relation of its name
// exists; it is the catalogue's only copy of the value (a stored operand is
// copied once, a computed one moved).
Outcome queryStatement(TokenList& tokens, DBEngine& engine) {
  if (engine.diagnosing() && engine.isRelation(tokens.front()))
    reportWarning(engine, tokens.front(), msg::relationExists(tokens.front()));
  PRelation result(take(tokens));
  tokens.pop_front();  // the arrow, which the dispatcher has tested
  TokenList expression = tokens;
  Evaluated value = evaluateExpression(std::move(tokens), engine);
  tokens = std::move(value.rest);
  if (value.outcome != Outcome::Done) return value.outcome;
  Relation stored = std::move(value.value).release();
  if (refuseFailedAllocation(stored, engine)) return Outcome::Abandoned;
  stored.setTableName(result.getName());
  engine.createTable(std::move(stored));
  return Outcome::Done;
}
