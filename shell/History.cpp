/*
 * Builds the history path, adding a slash only where HOME lacks one: "/home/a" and "/home/a/" give
 * the same file.
 */
#include "shell/History.h"

#include <cstdlib>

std::string historyFilePath() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return "";
  std::string path(home);
  if (path.back() != '/') path.push_back('/');
  return path + ".relsh_history";
}
