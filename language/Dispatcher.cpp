// The statement dispatcher: parse logs and runs one line; par_line routes it
// by its first token. parse is re-entered by OPEN, so everything it keeps
// lives on the engine (DBEngine::interpreter()).
#include <iostream>
#include <string_view>

#include "language/DispatcherDiagnostics.h"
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
  engine.storeCommands(line);
  std::size_t outerLine = state.currentLine;
  std::size_t journalMark = state.renameJournal.size();
  state.currentLine = engine.commandLog().size() - 1;
  TokenList tokens = engine.settings().extensions ? tokenizeQuoted(line) : tokenize(line);
  std::string_view outerText = state.lineText;
  if (state.parseDepth == 0) state.lineText = tokens.text();
  ++state.parseDepth;
  par_line(tokens, engine);
  --state.parseDepth;
  state.lineText = outerText;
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
    if (engine.diagnosing()) diagnoseMissingSemicolon(tokens, engine);
    return;
  }
  if (engine.diagnosing()) warnOfSecondStatement(tokens, engine);
  bool traces = engine.settings().traces;
  for (const Keyword& keyword : kKeywords) {
    if (tokens.front() != keyword.word) continue;
    if (traces) std::cout << msg::kTraceBeforeKeyword << keyword.word << '\n';
    if (keyword.word != "INSERT" && keyword.word != "SHOW") ++engine.interpreter().edits;
    tokens.pop_front();
    keyword.handler(std::move(tokens), engine);
    return;
  }
  if (isQuery(tokens)) {
    if (traces) std::cout << msg::kQueryTrace;
    ++engine.interpreter().edits;
    query(std::move(tokens), engine);
    return;
  }
  std::cout << msg::kNotACommand;
  if (engine.diagnosing()) diagnoseNoStatement(tokens, engine);
  engine.haltRun(1);
}
