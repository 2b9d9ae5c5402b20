// Saving the command log as a statement file that OPEN replays.
#include <string_view>

#include "engine/AtomicFile.h"
#include "engine/DBEngine.h"
#include "engine/FileName.h"

namespace {
// Statements that saving leaves out: a replay must not show, save, open or
// close anything. The test is on the first characters exactly as logged.
bool isLeftOut(std::string_view line) {
  for (std::string_view keyword : {"SAVE", "SHOW", "OPEN", "CLOSE"}) {
    if (line.starts_with(keyword)) return true;
  }
  return false;
}

bool writeLines(const std::string& path, const CommandLog& log, std::size_t count, bool filtered) {
  AtomicFile file(path);
  for (std::size_t i = 0; i < count; ++i) {
    if (filtered && (isLeftOut(log[i]) || log.isFatal(i))) continue;
    file.append(log[i]);
    file.append("\n");
  }
  return file.commit();
}
}  // namespace

bool DBEngine::save() { return writeLines("savefile.txt", commands, commands.size(), false); }

bool DBEngine::save(const std::string& name) {
  if (!isWorkingDirectoryName(name)) return false;
  // The last entry is the SAVE statement itself, logged before it ran.
  std::size_t count = commands.size() == 0 ? 0 : commands.size() - 1;
  return writeLines(statementFileName(name), commands, count, true);
}
