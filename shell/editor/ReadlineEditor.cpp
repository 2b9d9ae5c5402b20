// The line editor on GNU readline, or on libedit's interface to the same
// functions (RELSH_LIBEDIT).
//
// Ctrl-C: both libraries catch SIGINT themselves, put the terminal back, and
// then forward the signal to the handler that was in place before (ours),
// from their own code rather than at an arbitrary point. GNU readline then
// goes on reading the same line, so the handler empties it and draws a fresh
// prompt; libedit returns from readline instead, and readLine asks again.
// Between prompts SIGINT is ignored, so that Ctrl-C during a long statement
// does not end the shell.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "shell/LineEditor.h"
#include "shell/ShellMessages.h"
#include "shell/StatementInterrupt.h"

#if defined(RELSH_LIBEDIT)
#include <editline/readline.h>
#else
#include <readline/history.h>
#include <readline/readline.h>
#endif

namespace {

constexpr int kHistoryLines = 1000;

// Tab completion. The library's completion functions take no context, so
// the editor that reads the line stands here while its readLine runs; the
// words found for one Tab are handed out one by one as the library asks.
const LineEditor* reading = nullptr;
std::vector<std::string> offered;
std::size_t nextOffered = 0;

char* nextCompletion(const char* word, int state) {
  if (state == 0) {
    offered.clear();
    nextOffered = 0;
    if (reading != nullptr && reading->completions()) {
      std::string_view before(rl_line_buffer, static_cast<std::size_t>(rl_point));
      offered = reading->completions()(before, word);
    }
  }
  if (nextOffered >= offered.size()) return nullptr;
  return strdup(offered[nextOffered++].c_str());
}

char** complete(const char* word, int, int) {
  rl_attempted_completion_over = 1;  // never file names
  return rl_completion_matches(word, nextCompletion);
}

#if defined(RELSH_LIBEDIT)
// libedit's readline gives up the line itself and returns with errno EINTR;
// readLine then starts a fresh prompt.
void abandonLine(int) {
  StatementInterrupt::endOnSecondPress();
  ssize_t ignored = write(STDOUT_FILENO, "\n", 1);
  (void)ignored;
}
constexpr bool kInterruptEndsRead = true;
#else
void abandonLine(int) {
  StatementInterrupt::endOnSecondPress();
  ssize_t ignored = write(STDOUT_FILENO, "\n", 1);
  (void)ignored;
  rl_on_new_line();
  rl_replace_line("", 0);
  rl_redisplay();
}
constexpr bool kInterruptEndsRead = false;
#endif

void setInterruptHandler(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

bool isBlank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

// An empty history file, readable by its owner only, when there is none.
void createHistoryFile(const std::string& historyFile) {
  int descriptor = open(historyFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  if (descriptor >= 0) close(descriptor);
}

// GNU readline appends the line to the history file; libedit's append has
// another contract and file format, so with it the whole (short) history is
// written again.
void saveLine(const std::string& historyFile) {
  if (historyFile.empty()) return;
#if defined(RELSH_LIBEDIT)
  write_history(historyFile.c_str());
#else
  append_history(1, historyFile.c_str());
#endif
}

}  // namespace

LineEditor::LineEditor(std::string historyFile) : historyFile(std::move(historyFile)) {
  rl_readline_name = "relsh";
  // Words end only at white space, as tokens do: "(" and quotes are word characters.
  static char wordBreaks[] = " \t\n";
  rl_basic_word_break_characters = wordBreaks;
  rl_attempted_completion_function = complete;
  using_history();
  stifle_history(kHistoryLines);
  if (!this->historyFile.empty()) {
    read_history(this->historyFile.c_str());
    createHistoryFile(this->historyFile);
  }
  setInterruptHandler(SIG_IGN);
}

LineEditor::~LineEditor() {
  if (!historyFile.empty()) history_truncate_file(historyFile.c_str(), kHistoryLines);
  setInterruptHandler(SIG_DFL);
}

std::optional<std::string> LineEditor::readLine(std::string_view shown) {
  const std::string prompt(shown);
  setInterruptHandler(abandonLine);
  char* typed = nullptr;
  reading = this;
  do {
    errno = 0;
    typed = readline(prompt.c_str());
  } while (typed == nullptr && kInterruptEndsRead && errno == EINTR);
  reading = nullptr;
  setInterruptHandler(SIG_IGN);
  if (typed == nullptr) return std::nullopt;
  std::string line(typed);
  std::free(typed);
  if (!isBlank(line)) {
    add_history(line.c_str());
    saveLine(historyFile);
  }
  return line;
}
