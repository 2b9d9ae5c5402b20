#pragma once
// Ctrl-C while an interactive session runs a statement: the first asks the
// engine to stop the statement (DBEngine::cancellation), which it does at its
// next check point, changing nothing; a second within a second of the one
// before ends relsh, as Ctrl-C ends any program, also when it comes at the
// prompt after the statement stopped.
//
// The signal handler reaches the engine through the one pointer this unit
// keeps, set while a StatementInterrupt lives; one lives at a time.

#include "storage/Workers.h"

class StatementInterrupt {
 public:
  static constexpr long long kSecondPressNanoseconds = 1'000'000'000;

  // Handles SIGINT by asking `cancellation` to stop, until destroyed; the
  // handler in place before (the line editor's) is then put back.
  explicit StatementInterrupt(CancellationFlag* cancellation);
  ~StatementInterrupt();
  StatementInterrupt(const StatementInterrupt&) = delete;
  StatementInterrupt& operator=(const StatementInterrupt&) = delete;

  // For the line editor's own Ctrl-C handler at the prompt: ends relsh, as
  // Ctrl-C ends any program, when a Ctrl-C stopped a statement less than a
  // second ago (the statement stopped before the second press came).
  // Async-signal-safe.
  static void endOnSecondPress();
};
