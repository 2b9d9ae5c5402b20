// The line editor without a line-editing library: the terminal's own line
// discipline does the editing (erase, kill) and no history is kept.
//
// Ctrl-C: the terminal driver throws away the line being typed when it sends
// SIGINT, so the handler only has to draw a fresh prompt; the interrupted
// read is restarted. Between prompts SIGINT is ignored.
#include <signal.h>
#include <unistd.h>

#include <iostream>

#include "shell/LineEditor.h"
#include "shell/ShellMessages.h"
#include "shell/StatementInterrupt.h"

namespace {

void freshPrompt(int) {
  StatementInterrupt::endOnSecondPress();
  ssize_t ignored = write(STDOUT_FILENO, "\n", 1);
  ignored = write(STDOUT_FILENO, msg::kShellPrompt.data(), msg::kShellPrompt.size());
  (void)ignored;
}

void setInterruptHandler(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

}  // namespace

LineEditor::LineEditor(std::string historyFile) : historyFile(std::move(historyFile)) {
  setInterruptHandler(SIG_IGN);
}

LineEditor::~LineEditor() { setInterruptHandler(SIG_DFL); }

std::optional<std::string> LineEditor::readLine(std::string_view prompt) {
  std::cout << prompt << std::flush;
  setInterruptHandler(freshPrompt);
  std::string line;
  bool read = static_cast<bool>(std::getline(std::cin, line));
  setInterruptHandler(SIG_IGN);
  if (!read) return std::nullopt;
  return line;
}
