/*
 * Finds the interpreter's state in the engine's untyped slot, creating it there if the slot holds
 * none.
 */
#include "language/InterpreterState.h"

#include <any>

InterpreterState& interpreterState(DBEngine& engine) {
  std::any& slot = engine.interpreterSlot();
  if (InterpreterState* state = std::any_cast<InterpreterState>(&slot)) return *state;
  return slot.emplace<InterpreterState>();
}
