#pragma once
// Ways a statement ends early without ending the run: it writes its message,
// changes nothing, and the run goes on with the next line, under either exit
// policy (DBEngine::kAbandonStatement). Every caller returns at once on the
// Outcome that says so.

#include <string_view>

#include "engine/DBEngine.h"
#include "language/InterpreterState.h"
#include "language/Outcome.h"
#include "language/TokenList.h"

// Writes `message` and abandons the running statement.
void abandonStatement(DBEngine& engine, std::string_view message);

// Writes `message` for a statement that changes nothing and goes on: not a
// halt. Returns Outcome::Refused.
Outcome refuse(std::string_view message);

// Writes `message` and halts the run with status 1 (a fatal error); under the
// default exit policy the process ends here. Returns Outcome::Fatal.
Outcome failStatement(DBEngine& engine, std::string_view message);

// For a form that needs another token: when `tokens` is empty, writes
// "Syntax error!" and abandons the statement. Returns whether it did.
bool abandonAtEnd(const TokenList& tokens, DBEngine& engine);

// One level of nesting: of a statement's expressions, or of OPEN replays
// (`depth` is the counter on the engine's InterpreterState). Nesting deeper
// than kMaxNesting levels writes "Syntax error! nesting too deep." once and
// abandons the statement, so that no input can overflow the stack. The two
// are counted apart, so that a statement that runs at the top level runs the
// same when a file replays it; and whatever the counts, nesting stops when the
// stack that the process may grow to is all but a megabyte used.
class NestingGuard {
 public:
  static constexpr int kMaxNesting = 1000;

  NestingGuard(DBEngine& engine, int& depth);
  ~NestingGuard();
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;
  // Abandoned when this level was one too many, else Done.
  Outcome outcome() const { return tooDeep ? Outcome::Abandoned : Outcome::Done; }

 private:
  InterpreterState& state;
  int& depth;
  bool outermost = false;  // this guard set the stack base
  bool tooDeep = false;
};
