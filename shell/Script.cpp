#include "shell/Script.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>

#include "engine/LineReader.h"
#include "engine/MemoryLimit.h"
#include "language/statements/InsertRun.h"
#include "shell/ShellLine.h"
#include "shell/ShellMessages.h"

namespace {

// Why `file` cannot be read, or "" when it can.
std::string unreadableReason(const std::string& file) {
  std::error_code error;
  if (std::filesystem::is_directory(file, error)) return "is a directory";
  std::ifstream stream(file);
  if (!stream) return std::strerror(errno);
  return "";
}

// Whether the script goes on after the error count was `errorsBefore`:
// under -bail an error stops it, which is said with the line it stopped at.
bool goesOn(std::size_t errorsBefore, std::size_t lineNumber, Shell& shell) {
  if (shell.quit) return false;
  if (!shell.bail || shell.engine.errorCount() == errorsBefore) return true;
  if (shell.engine.settings().extensions) {
    std::cout.flush();
    std::cerr << msg::stoppedAt(shell.diagnostics.sourceName(), lineNumber);
  }
  return false;
}

// Runs one line; false when the script must stop after it.
bool runScriptLine(const std::string& line, std::size_t lineNumber, Shell& shell) {
  std::size_t errorsBefore = shell.engine.errorCount();
  std::size_t statementLine = shell.pending.text.empty() ? lineNumber : shell.pending.firstLine;
  readShellLine(line, lineNumber, shell);
  return goesOn(errorsBefore, statementLine, shell);
}

// The end of a source: a statement left without its ; runs (and says so).
bool endOfLines(std::size_t lineNumber, Shell& shell) {
  std::size_t errorsBefore = shell.engine.errorCount();
  std::size_t statementLine = shell.pending.text.empty() ? lineNumber : shell.pending.firstLine;
  finishShellLines(shell);
  return goesOn(errorsBefore, statementLine, shell);
}

// The status of a script that stopped before its end: 0 after .quit, 1 after
// an error under .bail on.
int stopStatus(const Shell& shell) { return shell.quit ? 0 : 1; }

}  // namespace

std::string firstUnreadableFile(const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    if (file == "-") continue;
    std::string reason = unreadableReason(file);
    if (!reason.empty()) return msg::shellCannotRead(file, reason);
  }
  return "";
}

bool runLines(std::istream& input, std::size_t& lineNumber, Shell& shell) {
  std::string line;
  while (std::getline(input, line)) {
    if (!runScriptLine(line, ++lineNumber, shell)) return false;
  }
  return endOfLines(lineNumber, shell);
}

// Whether the lines ahead may run many at a time (runInsertLines): nothing
// of the shell's own is done between them.
bool runsLinesAtOnce(const Shell& shell) {
  return shell.pending.text.empty() && !shell.timer && !shell.quit && shell.engine.settings().extensions;
}

// Runs the INSERT lines at the start of what `input` holds ahead at once;
// false when none ran.
bool runInsertsAhead(LineReader& input, std::size_t& lineNumber, Shell& shell, InsertRunSpace& space) {
  if (!runsLinesAtOnce(shell)) return false;
  std::string_view ahead = input.wholeLinesAhead();
  if (!ahead.starts_with("INSERT INTO ")) {
    space.shares.clear();  // the load is over: its memory goes back
    return false;
  }
  std::size_t bytes = 0;
  std::size_t lines = runInsertLines(ahead, shell.engine, space, bytes);
  input.skip(bytes);
  lineNumber += lines;
  return lines > 0;
}

bool runLines(int descriptor, std::size_t& lineNumber, Shell& shell) {
  LineReader input(descriptor, kInsertRunBufferBytes);
  InsertRunSpace space;
  std::string line;
  for (;;) {
    if (runInsertsAhead(input, lineNumber, shell, space)) continue;
    if (!input.next(line)) break;
    ++lineNumber;
    if (input.lineDropped()) {
      reportDroppedLine(shell.engine);
      continue;
    }
    // The key watch looks at the next line's key before it comes, so that
    // the look-up is in the cache by then.
    shell.engine.diagnosticContext().aheadText = input.buffered();
    bool more = runScriptLine(line, lineNumber, shell);
    shell.engine.diagnosticContext().aheadText = {};
    if (!more) return false;
  }
  return endOfLines(lineNumber, shell);
}

int runScript(const std::vector<std::string>& statements, const std::vector<std::string>& files,
              Shell& shell) {
  // A statement text that holds line feeds is several lines, as in a file, so
  // that no entry of the command log spans lines of a saved file.
  shell.diagnostics.setSource(std::string(msg::kCommandLineSource), false);
  std::size_t lineNumber = 0;
  for (const std::string& statement : statements) {
    std::istringstream lines(statement);
    if (!runLines(lines, lineNumber, shell)) return stopStatus(shell);
  }
  for (const std::string& file : files) {
    lineNumber = 0;
    if (file == "-") {
      shell.diagnostics.setSource(std::string(msg::kStandardInputSource), false);
      if (!runLines(STDIN_FILENO, lineNumber, shell)) return stopStatus(shell);
      continue;
    }
    int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
      std::cout.flush();
      std::cerr << msg::shellCannotRead(file, std::strerror(errno));
      return 2;
    }
    shell.diagnostics.setSource(file, false);
    bool ranToEnd = runLines(descriptor, lineNumber, shell);
    close(descriptor);
    if (!ranToEnd) return stopStatus(shell);
  }
  return 0;
}
