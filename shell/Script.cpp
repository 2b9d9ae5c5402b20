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

}  // namespace

std::string firstUnreadableFile(const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    if (file == "-") continue;
    std::string reason = unreadableReason(file);
    if (!reason.empty()) return msg::shellCannotRead(file, reason);
  }
  return "";
}

void runLines(std::istream& input, DBEngine& engine) {
  std::string line;
  while (std::getline(input, line)) runShellLine(line, engine);
}

void runLines(int descriptor, DBEngine& engine) {
  LineReader input(descriptor);
  std::string line;
  while (input.next(line)) {
    if (input.lineDropped()) {
      reportDroppedLine(engine);
    } else {
      runShellLine(line, engine);
    }
  }
}

int runScript(const std::vector<std::string>& statements, const std::vector<std::string>& files,
              DBEngine& engine) {
  // A statement text that holds line feeds is several lines, as in a file, so
  // that no entry of the command log spans lines of a saved file.
  for (const std::string& statement : statements) {
    std::istringstream lines(statement);
    runLines(lines, engine);
  }
  for (const std::string& file : files) {
    if (file == "-") {
      runLines(STDIN_FILENO, engine);
      continue;
    }
    int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
      std::cout.flush();
      std::cerr << msg::shellCannotRead(file, std::strerror(errno));
      return 2;
    }
    runLines(descriptor, engine);
    close(descriptor);
  }
  return 0;
}
