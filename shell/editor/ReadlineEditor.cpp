// The line editor on GNU readline, or on libedit's interface to the same
// functions (RELSH_LIBEDIT).
//
// Ctrl-C: readline catches SIGINT itself, puts the terminal back, and then
// forwards the signal to the handler that was in place before it (ours), from
// its own code rather than at an arbitrary point; so the handler may call
// readline to drop the line and draw a fresh prompt. Between prompts SIGINT
// is ignored, so that Ctrl-C during a long statement does not end the shell.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "shell/LineEditor.h"
#include "storage/Messages.h"

#if defined(RELSH_LIBEDIT)
#include <editline/readline.h>
#else
#include <readline/history.h>
#include <readline/readline.h>
#endif

namespace {

constexpr int kHistoryLines = 1000;

void abandonLine(int) {
  ssize_t ignored = write(STDOUT_FILENO, "\n", 1);
  (void)ignored;
  rl_on_new_line();
  rl_replace_line("", 0);
  rl_redisplay();
}

void setInterruptHandler(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

bool isBlank(const char* line) {
  for (; *line != '\0'; ++line) {
    if (*line != ' ' && *line != '\t') return false;
  }
  return true;
}

}  // namespace

LineEditor::LineEditor(std::string historyFile) : historyFile(std::move(historyFile)) {
  rl_readline_name = "relsh";
  rl_bind_key('\t', rl_insert);  // no file-name completion inside statements
  using_history();
  stifle_history(kHistoryLines);
  if (!this->historyFile.empty()) read_history(this->historyFile.c_str());
  setInterruptHandler(SIG_IGN);
}

LineEditor::~LineEditor() {
  if (!historyFile.empty()) history_truncate_file(historyFile.c_str(), kHistoryLines);
  setInterruptHandler(SIG_DFL);
}

std::optional<std::string> LineEditor::readLine() {
  setInterruptHandler(abandonLine);
  char* typed = readline(std::string(msg::kShellPrompt).c_str());
  setInterruptHandler(SIG_IGN);
  if (typed == nullptr) return std::nullopt;
  std::string line(typed);
  if (!isBlank(typed)) {
    add_history(typed);
    // The first line of a session without a history file creates it.
    if (!historyFile.empty() && append_history(1, historyFile.c_str()) != 0) {
      write_history(historyFile.c_str());
    }
  }
  std::free(typed);
  return line;
}
