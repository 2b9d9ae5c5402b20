// The handlers of the public face: each runs its statement and hands back
// the tokens it did not consume. Only par_line looks at the outcome.
#include "language/statements/Handlers.h"

#include "language/Parser.h"

namespace {
// Adapts a handler that edits its token list in place to the public form that takes a list and
// returns one. `tokens` is this function's own copy or moved-in list, so `run` can strip what it
// consumes without touching the caller's list. The outcome is dropped on purpose, so a caller of
// the public functions cannot learn from the result how the statement ended.
TokenList withoutOutcome(Outcome (*run)(TokenList&, DBEngine&), TokenList tokens,
                         DBEngine& engine) {
  (void)run(tokens, engine);
  // Must follow the run: what is left in the list is the result.
  return tokens;
}
}  // namespace

// `tokens` is a by-value parameter not used again here, so it can be moved on.
TokenList createCMD(TokenList tokens, DBEngine& engine) {
  return withoutOutcome(createStatement, std::move(tokens), engine);
}
TokenList insertCMD(TokenList tokens, DBEngine& engine) {
  return withoutOutcome(insertStatement, std::move(tokens), engine);
}
TokenList updateCMD(TokenList tokens, DBEngine& engine) {
  return withoutOutcome(updateStatement, std::move(tokens), engine);
}
TokenList deleteCMD(TokenList tokens, DBEngine& engine) {
  return withoutOutcome(deleteStatement, std::move(tokens), engine);
}
TokenList showCMD(TokenList tokens, DBEngine& engine) {
  return withoutOutcome(showStatement, std::move(tokens), engine);
}
TokenList exitCMD(TokenList tokens, DBEngine& engine) {
  return withoutOutcome(exitStatement, std::move(tokens), engine);
}
TokenList openCMD(TokenList tokens, DBEngine& engine) {
  return withoutOutcome(openStatement, std::move(tokens), engine);
}
TokenList saveCMD(TokenList tokens, DBEngine& engine) {
  return withoutOutcome(saveStatement, std::move(tokens), engine);
}
TokenList closeCMD(TokenList tokens, DBEngine& engine) {
  return withoutOutcome(closeStatement, std::move(tokens), engine);
}
TokenList query(TokenList tokens, DBEngine& engine) {
  return withoutOutcome(queryStatement, std::move(tokens), engine);
}
