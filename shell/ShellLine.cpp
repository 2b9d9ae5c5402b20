#include "shell/ShellLine.h"

#include <sys/resource.h>

#include <chrono>
#include <iostream>

#include "language/Parser.h"
#include "shell/DotCommands.h"
#include "shell/ShellMessages.h"

namespace {
struct Clock {
  std::chrono::steady_clock::time_point real;
  double user;
  double system;
};

double seconds(const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; }

Clock now() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return {std::chrono::steady_clock::now(), seconds(usage.ru_utime), seconds(usage.ru_stime)};
}

void reportRunTime(const Clock& start) {
  Clock end = now();
  std::chrono::duration<double> real = end.real - start.real;
  std::cout.flush();
  std::cerr << msg::runTime(real.count(), end.user - start.user, end.system - start.system);
}

bool isBlank(const std::string& line) { return line.find_first_not_of(" \t\n\v\f\r") == std::string::npos; }
}  // namespace

namespace {
// Runs the line as a statement or one of the shell's own commands.
void runLine(const std::string& line, Shell& shell) {
  if (shell.engine.settings().extensions && isDotCommand(line)) {
    runDotCommand(line, shell);
    return;
  }
  parse(line, shell.engine);
}
}  // namespace

void runShellLine(const std::string& line, std::size_t number, Shell& shell) {
  shell.diagnostics.setLine(number, line);
  // .timer on times each statement and command, to the microsecond; the
  // command that turns it on is not timed.
  bool timed = shell.timer && !isBlank(line);
  if (!timed) {
    runLine(line, shell);
    return;
  }
  Clock start = now();
  runLine(line, shell);
  if (shell.timer) reportRunTime(start);
}

namespace {
void runPending(Shell& shell) {
  PendingStatement& pending = shell.pending;
  std::string text = std::move(pending.text);
  std::size_t first = pending.firstLine;
  pending = PendingStatement();
  if (!text.empty() && text.back() == '\n') text.pop_back();
  runShellLine(text, first, shell);
}
}  // namespace

void readShellLine(const std::string& line, std::size_t number, Shell& shell) {
  PendingStatement& pending = shell.pending;
  if (!shell.engine.settings().extensions || (pending.text.empty() && isDotCommand(line))) {
    runShellLine(line, number, shell);
    return;
  }
  if (pending.text.empty()) {
    if (isBlank(line)) return;
    // The common line, a statement whole: run as it stands, without a copy.
    StatementEnd alone;
    alone.feed(line);
    if (alone.complete()) {
      runShellLine(line, number, shell);
      return;
    }
    pending.firstLine = number;
  }
  pending.text += line;
  pending.text += '\n';
  pending.end.feed(line);
  if (pending.end.complete()) {
    runPending(shell);
    return;
  }
  // Statements that ended on this line run now; what follows them waits.
  std::size_t ended = lastStatementEnd(pending.text);
  if (ended == 0) return;
  std::string rest = pending.text.substr(ended);
  pending.text.resize(ended);
  runPending(shell);
  std::string_view restOfLine(rest);
  if (restOfLine.ends_with('\n')) restOfLine.remove_suffix(1);
  shell.pending.firstLine = number;
  shell.pending.text = std::string(restOfLine) + '\n';
  shell.pending.end.feed(restOfLine);
}

void finishShellLines(Shell& shell) {
  if (shell.pending.end.empty()) {
    shell.pending = PendingStatement();
    return;
  }
  runPending(shell);
}
