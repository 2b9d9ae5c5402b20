// OPEN and SAVE. OPEN's file is translated in its place, line by line, as
// relsh replays it; SAVE writes relsh's statement file and leaves nothing for
// the SQL engine to do.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "engine/FileName.h"
#include "engine/LineReader.h"
#include "language/Abandon.h"
#include "language/LanguageMessages.h"
#include "sql/SqlMessages.h"
#include "sql/Translator.h"

namespace {
void relshSays(std::string_view message, std::string& out) {
  std::string_view line = message.substr(0, message.find('\n'));
  out += msg::sqlMessageComment(line);
}
}  // namespace

// OPEN -> "OPEN" N ";"   (as relsh's OPEN reads it: extra tokens are reported
// and ignored; a name outside the working directory, a file already being
// replayed or nesting too deep replays nothing)
void SqlTranslator::translateOpen(const TokenList& tokens, std::string& out) {
  if (tokens.size() > 3) relshSays(msg::kSyntaxError, out);
  std::string name(tokens[1]);
  if (!isWorkingDirectoryName(name)) return relshSays(msg::kOpenInvalidName, out);
  std::string file = statementFileName(name);
  if (std::find(openFiles.begin(), openFiles.end(), file) != openFiles.end()) {
    return relshSays(msg::kOpenAlreadyOpen, out);
  }
  if (savedNames.count(name) > 0) return refuse(out, msg::kSqlOpenOfSavedFile);
  if (openFiles.size() >= static_cast<std::size_t>(NestingGuard::kMaxNesting)) {
    return relshSays(msg::kNestingTooDeep, out);
  }
  int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return emit(out, msg::sqlOpenMissingComment(file));
  emit(out, msg::sqlOpenComment(file));
  openFiles.push_back(file);
  LineReader lines(descriptor);
  std::string line;
  while (lines.next(line) && translateLine(line, out)) {
  }
  openFiles.pop_back();
  close(descriptor);
  if (ended.empty()) emit(out, msg::sqlOpenEndComment(file));
}

// SAVE -> "SAVE" N ";"
void SqlTranslator::translateSave(const TokenList& tokens, std::string& out) {
  if (tokens.size() > 3) relshSays(msg::kSyntaxError, out);
  if (isWorkingDirectoryName(tokens[1])) savedNames.insert(std::string(tokens[1]));
  emit(out, std::string(msg::kSqlSaveComment));
}
