// SHOW: a stored relation by its name, or the value of an expression, which
// is not stored.
#include <optional>

#include "engine/DBEngine.h"
#include "language/Expression.h"
#include "language/ExpressionOperators.h"
#include "language/InterpreterState.h"
#include "language/Parser.h"
#include "language/RenameJournal.h"
#include "language/Diagnose.h"
#include "language/LanguageMessages.h"
#include "language/statements/Handlers.h"
#include "language/statements/ShowRelation.h"
#include "storage/DisplayForm.h"
#include "storage/Printable.h"

namespace {
// A cut by maxRows is noted at `at`.
void show(const Relation& relation, DBEngine& engine, std::string_view at) {
  showRelation(relation, engine, columnOf(engine, at));
}

// A relation name followed by an infix operator begins an expression; the
// second token is read only when the first names a relation.
bool namesStoredRelation(const TokenList& tokens, const DBEngine& engine) {
  if (tokens.empty() || !engine.isRelation(tokens.front())) return false;
  return tokens.size() < 2 || findInfixOperator(tokens[1], engine.settings()) == nullptr;
}
}  // namespace

// SHOW -> "SHOW" N ";" | "SHOW" expression ";"
// SHOW changes nothing: a rename form on a stored relation renames it only
// while the value is shown. A saved file leaves SHOW lines out, so a rename
// that outlived its SHOW would be lost by every SAVE and OPEN.
Outcome showStatement(TokenList& tokens, DBEngine& engine) {
  if (namesStoredRelation(tokens, engine)) {
    show(*engine.findRelation(tokens.front()), engine, tokens.front());
    tokens.pop_front();
    warnOfIgnoredTokens(tokens, engine);
    return Outcome::Done;
  }
  std::size_t journalMark = interpreterState(engine).renameJournal.size();
  Token start = tokens.empty() ? Token() : tokens.front();
  Evaluated value = evaluateExpression(tokens, engine);
  if (value.outcome == Outcome::Done) show(value.value.get(), engine, start);
  undoRenamesSince(engine, journalMark);
  return value.outcome;
}
