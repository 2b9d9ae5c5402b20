// Saving the command log as a statement file that OPEN replays.
#include <string_view>

#include "engine/AtomicFile.h"
#include "engine/DBEngine.h"
#include "engine/FileName.h"

namespace {
constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

// The line's first token: the bytes after any white space up to the next.
std::string_view firstToken(std::string_view line) {
  std::size_t begin = line.find_first_not_of(kWhiteSpace);
  if (begin == std::string_view::npos) return {};
  std::size_t end = line.find_first_of(kWhiteSpace, begin);
  return line.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
}

// Statements that saving leaves out, by their first token: a replay must not
// show, save or open anything. CLOSE stays, so that a closed relation stays
// closed and a name closed and made again replays right; a relation named
// SHOWN or SAVED is not a keyword and stays too.
bool isLeftOut(std::string_view line) {
  std::string_view keyword = firstToken(line);
  return keyword == "SAVE" || keyword == "SHOW" || keyword == "OPEN";
}

// Reading a file skips one byte order mark at its start (LineReader), so a
// file whose first line begins with one gets one more in front.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A log whose lines cannot all be written as they were (see
// CommandLog::intact) writes no file: a file that left some out would not
// rebuild the catalogue.
bool writeLines(const std::string& path, const CommandLog& log, std::size_t count, bool filtered) {
  if (!log.intact()) return false;
  AtomicFile file(path);
  bool first = true;
  CommandLog::Reader lines(log);
  for (std::size_t i = 0; i < count; ++i) {
    std::string_view line = lines.next();
    if (filtered && (isLeftOut(line) || log.isFatal(i))) continue;
    if (first && line.starts_with(kByteOrderMark)) file.append(kByteOrderMark);
    first = false;
    file.append(line);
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
