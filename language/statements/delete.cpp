// DELETE FROM: removes from the first stored relation of the name the rows
// that its condition keeps, or every row without a WHERE clause. Every column
// is rebuilt once, whatever the number of rows removed.

#include <algorithm>
#include <iostream>
#include <vector>
#include <string>

#include "language/Parser.h"
#include "language/Tokens.h"
#include "language/statements/ColumnRebuild.h"
#include "language/statements/RowSelection.h"
#include "language/statements/WhereClause.h"
#include "storage/Messages.h"

namespace {

void removeEveryRow(Relation& target) {
  for (Attribute& column : target.mutableAttributes()) column.clearAllValues();
}

// Removes the rows of `target` that the condition `tokens` keeps.
void removeChosenRows(const TokenList& tokens, Relation& target, DBEngine& engine) {
  Relation chosen = condition(tokens, target, engine);
  if (engine.halted()) return;
  std::vector<bool> flags = rowsAmong(target, chosen);
  if (std::find(flags.begin(), flags.end(), true) == flags.end()) return;
  removeRows(target, flags);
}

}  // namespace

// DELETE FROM name where-clause
// An unknown name gets the lookup's message; the statement is still read but
// removes nothing.
TokenList deleteCMD(TokenList tokens, DBEngine& engine) {
  if (!nextIs(tokens, "FROM")) {
    std::cout << msg::kSyntaxError;
    return tokens;
  }
  tokens.pop_front();
  if (tokens.empty()) {
    std::cout << msg::kSyntaxError;
    return tokens;
  }
  std::string name = take(tokens);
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
