// The statement dispatcher: parse logs and runs one line; par_line routes it
// by its first token. parse is re-entered by OPEN, so everything it keeps
// lives on the engine (DBEngine::interpreter()).
#include <iostream>
#include <string_view>

#include "engine/MemoryLimit.h"
#include "language/Parser.h"
#include "language/RenameJournal.h"
#include "language/LanguageMessages.h"

namespace {
struct Keyword {
  std::string_view word;
  TokenList (*handler)(TokenList, DBEngine&);
};

// Tested in this order; the first match wins.
constexpr Keyword kKeywords[] = {
    {"INSERT", insertCMD}, {"CREATE", createCMD}, {"DELETE", deleteCMD},
    {"UPDATE", updateCMD}, {"SHOW", showCMD},     {"EXIT", exitCMD},
    {"OPEN", openCMD},     {"SAVE", saveCMD},     {"CLOSE", closeCMD},
};

// A refused line ends only itself, like an abandoned one. Returns false.
bool endRefusedLine(DBEngine& engine) {
  std::optional<int> status = engine.endHalt();
  if (engine.interpreter().parseDepth > 0 && status && *status != DBEngine::kAbandonStatement) engine.haltRun(*status);
  return false;
}

// Logs the line; a line that the log has no memory for is refused before it
// runs, and a long one when its tokens would not fit beside it.
bool logLine(const std::string& line, DBEngine& engine) {
  constexpr std::size_t kTokenCopies = 3;  // the tokens' bytes, their spans, the list's block
  if (refuseBeyondMemory(line.size() * kTokenCopies, engine)) return endRefusedLine(engine);
  engine.storeCommands(line);
  if (!engine.commandLog().failed()) return true;
  engine.commandLog().clearFailure();
  refuseOutOfMemory(engine);
  return endRefusedLine(engine);
}

bool isQuery(const TokenList& tokens) { return tokens.size() >= 2 && tokens[1] == "<-"; }

// A line that OPEN replays and that was only abandoned (not fatal, not EXIT)
// ends only itself: the replay goes on with its next line. Any other halt
// stays recorded for the replay loop and the outer lines to see.
void keepOnlyRunHalts(DBEngine& engine) {
  std::optional<int> status = engine.endHalt();
  if (status && *status != DBEngine::kAbandonStatement) engine.haltRun(*status);
}
}  // namespace

void parse(const std::string& line, DBEngine& engine) {
  InterpreterState& state = engine.interpreter();
  if (!logLine(line, engine)) return;
  std::size_t outerLine = state.currentLine;
  std::size_t journalMark = state.renameJournal.size();
  state.currentLine = engine.commandLog().size() - 1;
  ++state.parseDepth;
  par_line(tokenize(line), engine);
  --state.parseDepth;
  if (engine.halted()) undoRenamesSince(engine, journalMark);
  dropRenamesSince(engine, journalMark);
  if (state.parseDepth > 0 && engine.halted()) keepOnlyRunHalts(engine);
  state.currentLine = outerLine;
  if (state.parseDepth == 0) engine.endHalt();
}

void par_line(TokenList tokens, DBEngine& engine) {
  if (tokens.empty()) return;  // an empty line is passed over in silence
  if (tokens.back() != ";") {
    std::cout << msg::kMissingSemicolon;
    return;
  }
  bool traces = engine.settings().traces;
  for (const Keyword& keyword : kKeywords) {
    if (tokens.front() != keyword.word) continue;
    if (traces) std::cout << msg::kTraceBeforeKeyword << keyword.word << '\n';
    tokens.pop_front();
    keyword.handler(std::move(tokens), engine);
    return;
  }
  if (isQuery(tokens)) {
    if (traces) std::cout << msg::kQueryTrace;
    query(std::move(tokens), engine);
    return;
  }
  std::cout << msg::kNotACommand;
  engine.haltRun(1);
}
