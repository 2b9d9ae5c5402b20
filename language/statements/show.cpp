// SHOW: a stored relation by its name, or the value of an expression, which
// is not stored.
#include "engine/DBEngine.h"
#include "language/Expression.h"
#include "language/Parser.h"
#include "language/RenameJournal.h"
#include "storage/Grid.h"

namespace {
void show(const Relation& relation, const DBEngine& engine) {
  bool escapeControls = engine.settings().escapeControls;
  if (engine.settings().displayForm == DisplayForm::Grid) {
    displayGrid(relation, escapeControls);
  } else {
    relation.display(escapeControls);
  }
}

// A relation name followed by an infix operator begins an expression; the
// second token is read only when the first names a relation.
bool namesStoredRelation(const TokenList& tokens, const DBEngine& engine) {
  if (tokens.empty() || !engine.isRelation(tokens.front())) return false;
  if (tokens.size() < 2) return true;
  const std::string& next = tokens[1];
  return next != "+" && next != "-" && next != "*";
}
}  // namespace

// SHOW -> "SHOW" N ";" | "SHOW" expression ";"
// SHOW changes nothing: a rename form on a stored relation renames it only
// while the value is shown. A saved file leaves SHOW lines out, so a rename
// that outlived its SHOW would be lost by every SAVE and OPEN.
TokenList showCMD(TokenList tokens, DBEngine& engine) {
  if (namesStoredRelation(tokens, engine)) {
    show(*engine.findRelation(tokens.front()), engine);
    tokens.pop_front();
    return tokens;
  }
  std::size_t journalMark = engine.interpreter().renameJournal.size();
  Evaluated value = evaluateExpression(tokens, engine);
  if (!engine.halted()) show(value.value.get(), engine);
  undoRenamesSince(engine, journalMark);
  return tokens;
}
