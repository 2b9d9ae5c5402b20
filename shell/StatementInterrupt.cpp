/*
 * Turns SIGINT into a request on the running statement's cancellation flag, or into the end of the
 * process on a quick repeat. The constructor swaps the handler in and the destructor puts the old
 * one back. lastPress outlives both, so a press at the prompt can still count as the second.
 */
#include "shell/StatementInterrupt.h"

#include <signal.h>
#include <time.h>

#include <atomic>

namespace {
// What the handler may touch: lock-free atomics only.
std::atomic<CancellationFlag*> running{nullptr};
std::atomic<long long> lastPress{0};  // CLOCK_MONOTONIC nanoseconds; 0 for none yet
struct sigaction before {};

long long monotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);  // async-signal-safe
  return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

bool withinASecond(long long previous, long long now) {
  return previous != 0 && now - previous < StatementInterrupt::kSecondPressNanoseconds;
}

void endAsInterrupted() {
  signal(SIGINT, SIG_DFL);
  // SIGINT is blocked while its handler runs, so the default action ends the process once the
  // handler returns.
  raise(SIGINT);
}

void askToStop(int) {
  long long now = monotonicNanoseconds();
  if (withinASecond(lastPress.exchange(now), now)) return endAsInterrupted();
  CancellationFlag* flag = running.load();
  Cancellation expected = Cancellation::kRunning;
  // Only kRunning is replaced; a flag in another state keeps it.
  if (flag != nullptr) flag->compare_exchange_strong(expected, Cancellation::kAskedToStop);
}
}  // namespace

StatementInterrupt::StatementInterrupt(CancellationFlag* cancellation) {
  running.store(cancellation);
  struct sigaction action {};
  action.sa_handler = askToStop;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, &before);
}

StatementInterrupt::~StatementInterrupt() {
  sigaction(SIGINT, &before, nullptr);
  running.store(nullptr);
}

void StatementInterrupt::endOnSecondPress() {
  if (withinASecond(lastPress.load(), monotonicNanoseconds())) endAsInterrupted();
}
