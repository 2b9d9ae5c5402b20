// Queries: the value of an expression, stored under a new name.
#include "engine/MemoryLimit.h"
#include "language/Expression.h"
#include "language/Parser.h"
#include "language/Tokens.h"

// query -> N "<-" expression
// The result is appended to the catalogue even when a relation of its name
// exists; it is the catalogue's only copy of the value (a stored operand is
// copied once, a computed one moved).
TokenList query(TokenList tokens, DBEngine& engine) {
  PRelation result(take(tokens));
  tokens.pop_front();  // the arrow, which the dispatcher has tested
  Evaluated value = evaluateExpression(std::move(tokens), engine);
  if (engine.halted()) return value.rest;
  Relation stored = std::move(value.value).release();
  if (refuseFailedAllocation(stored, engine)) return value.rest;
  stored.setTableName(result.getName());
  engine.createTable(std::move(stored));
  return value.rest;
}
