/*
 * Writes a statement's message and sets how far the stop reaches: refuse halts nothing,
 * abandonStatement halts with kAbandonStatement, failStatement halts with status 1. NestingGuard
 * takes the abandoning path when its level counter or the stack in use, measured from the frame of
 * the outermost live guard, passes a limit.
 */
#include "language/Abandon.h"

#include <cstdint>
#include <iostream>

#include "language/InterpreterState.h"
#include "language/Diagnose.h"
#include "language/LanguageMessages.h"
#include "storage/Platform.h"

void abandonStatement(DBEngine& engine, std::string_view message) {
  std::cout << message;
  engine.haltRun(DBEngine::kAbandonStatement);
}

Outcome refuse(std::string_view message) {
  std::cout << message;
  return Outcome::Refused;
}

Outcome failStatement(DBEngine& engine, std::string_view message) {
  std::cout << message;
  engine.haltRun(1);
  return Outcome::Fatal;
}

bool abandonAtEnd(const TokenList& tokens, DBEngine& engine) {
  if (!tokens.empty()) return false;
  diagnoseAtEnd(engine, tokens, msg::kStatementEndsEarly);
  abandonStatement(engine, msg::kSyntaxError);
  return true;
}

namespace {
// Where the stack stands now; it grows down, toward lower addresses.
// All of the stack but a megabyte kept for the work at the deepest level.
std::size_t stackBudget(std::size_t limit) {
  constexpr std::size_t kHeadroom = std::size_t{1} << 20;
  // An 8 MiB limit gives a 7 MiB budget; at 2 MiB or less half is taken, so the subtraction cannot
  // wrap.
  return limit > 2 * kHeadroom ? limit - kHeadroom : limit / 2;
}

std::uintptr_t stackAddress() { return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)); }

bool stackUsedUp(const InterpreterState& state) {
  std::uintptr_t now = stackAddress();
  // The order is tested first because the unsigned difference would wrap for a frame above the
  // base.
  return now < state.stackBase && state.stackBase - now > state.stackBudget;
}
}  // namespace

NestingGuard::NestingGuard(DBEngine& engine, int& depth)
    : state(interpreterState(engine)), depth(depth), outermost(state.stackBase == 0) {
  if (outermost) {
    state.stackBase = stackAddress();
    state.stackBudget = stackBudget(stackLimitBytes());
  }
  ++depth;
  // The level is counted before this return because the destructor takes one off regardless; a
  // halted engine gets no second message.
  if (engine.halted()) return;
  if (depth <= kMaxNesting && !stackUsedUp(state)) return;
  tooDeep = true;
  if (engine.diagnosing()) reportError(engine, "", msg::kNestedTooDeep);
  abandonStatement(engine, msg::kNestingTooDeep);
}

NestingGuard::~NestingGuard() {
  --depth;
  // Zero marks that no guard is alive, so the next outermost one measures afresh.
  if (outermost) state.stackBase = 0;
}
