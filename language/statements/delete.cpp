// DELETE FROM: removes from the first stored relation of the name the rows
// that its condition keeps, or every row without a WHERE clause. Every column
// is rebuilt once, whatever the number of rows removed.

#include <algorithm>
#include <iostream>
#include <vector>
#include <string>

#include "engine/MemoryLimit.h"
#include "language/Parser.h"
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
void removeChosenRows(const TokenList& tokens, Relation& target, DBEngine& engine) {
  std::optional<std::vector<bool>> flags = chosenRows(tokens, target, engine, "delete");
  if (!flags || std::find(flags->begin(), flags->end(), true) == flags->end()) return;
  if (!removeRows(target, *flags)) refuseOutOfMemory(engine);
}

}  // namespace

// DELETE FROM name where-clause
// An unknown name gets the lookup's message; the statement is still read but
// removes nothing.
TokenList deleteCMD(TokenList tokens, DBEngine& engine) {
  std::optional<std::string> named = readKeywordAndName(tokens, "FROM", msg::kSyntaxError);
  if (!named) return tokens;
  const std::string& name = *named;
  Relation* target = engine.findRelation(name);
  if (target == nullptr) engine.getTableFromName(name);  // for its message
  WhereClause where = readWhereClause(tokens);
  if (target == nullptr) return tokens;
  if (where.form == WhereClause::Form::EveryRow) removeEveryRow(*target);
  if (where.form == WhereClause::Form::Condition) {
    removeChosenRows(where.condition, *target, engine);
  }
  return tokens;
}
