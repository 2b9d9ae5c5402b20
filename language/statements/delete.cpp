// DELETE FROM: removes from the first stored relation of the name the rows
// that its condition keeps, or every row without a WHERE clause. Every column
// is rebuilt once, whatever the number of rows removed.

#include <algorithm>
#include <iostream>
#include <vector>
#include <string>

#include "engine/MemoryLimit.h"
#include "language/Diagnose.h"
#include "language/Parser.h"
#include "language/statements/Handlers.h"
#include "language/Tokens.h"
#include "language/statements/TargetName.h"
#include "language/statements/ColumnRebuild.h"
#include "language/statements/RowSelection.h"
#include "language/statements/WhereClause.h"
#include "language/LanguageMessages.h"

namespace {

void removeEveryRow(Relation& target) {
  for (Attribute& column : target.mutableAttributes()) column.clearAllValues();
}

// Removes the rows of `target` that the condition `tokens` keeps.
Outcome removeChosenRows(const TokenList& tokens, Relation& target, DBEngine& engine) {
  ChosenRows chosen = chosenRows(tokens, target, engine, "delete");
  if (chosen.outcome != Outcome::Done) return chosen.outcome;
  if (std::find(chosen.flags.begin(), chosen.flags.end(), true) == chosen.flags.end()) return Outcome::Done;
  if (removeRows(target, chosen.flags)) return Outcome::Done;
  refuseOutOfMemory(engine);
  return Outcome::Abandoned;
}

}  // namespace

// DELETE FROM name where-clause
// An unknown name gets the lookup's message; the statement is still read but
// removes nothing.
Outcome deleteStatement(TokenList& tokens, DBEngine& engine) {
  Token nameToken = tokens.size() > 1 ? tokens[1] : Token();
  std::optional<std::string> named = readKeywordAndName(tokens, "FROM", msg::kSyntaxError, engine);
  if (!named) return Outcome::Refused;
  const std::string& name = *named;
  Relation* target = engine.findRelation(name);
  if (target == nullptr) reportMissingRelation(engine, nameToken);
  WhereClause where = readWhereClause(tokens, engine);
  if (target == nullptr) return Outcome::Refused;
  switch (where.form) {
    case WhereClause::Form::EveryRow:
      removeEveryRow(*target);
      return Outcome::Done;
    case WhereClause::Form::Condition:
      return removeChosenRows(where.condition, *target, engine);
    default:
      return Outcome::Refused;
  }
}
