#pragma once
// How a statement, or one step of reading or evaluating it, ended. Internal
// readers and handlers return one instead of leaving each caller to ask
// engine.halted(): a caller returns at once on Abandoned or Fatal, passing the
// outcome up, and par_line records the statement's outcome on the engine
// (InterpreterState::lastOutcome). The halt itself stays recorded on the
// engine (DBEngine::haltRun), which parse clears.

#include "engine/DBEngine.h"

enum class [[nodiscard]] Outcome {
  Done,       // ran; the catalogue holds its effect
  Refused,    // changed nothing, mostly saying why; the run goes on (not a halt)
  Abandoned,  // halted with DBEngine::kAbandonStatement: nothing changed, the next line runs
  Fatal,      // halted with a status (a fatal error, or EXIT): under the default exit
              // policy the process has ended before this is returned
};

// The outcome that the halt recorded on `engine` stands for: Done when none is.
inline Outcome haltOutcome(const DBEngine& engine) {
  std::optional<int> status = engine.pendingHalt();
  if (!status) return Outcome::Done;
  return *status == DBEngine::kAbandonStatement ? Outcome::Abandoned : Outcome::Fatal;
}

// True for the outcomes that halted the run (Abandoned and Fatal).
inline bool halts(Outcome outcome) {
  return outcome == Outcome::Abandoned || outcome == Outcome::Fatal;
}
