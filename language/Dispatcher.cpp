// The statement dispatcher: parse logs and runs one line; par_line routes it
// by its first token. parse is re-entered by OPEN, so everything it keeps
// lives on the engine (language/InterpreterState.h).
#include <iostream>
#include <string_view>

#include "engine/MemoryLimit.h"
#include "language/DispatcherDiagnostics.h"
#include "language/InterpreterState.h"
#include "language/Parser.h"
#include "language/RenameJournal.h"
#include "language/Abandon.h"
#include "language/statements/Handlers.h"
#include "language/statements/InsertFastPath.h"
#include "language/relsh/Runner.h"
#include "language/LanguageMessages.h"

namespace {
struct Keyword {
  std::string_view word;
  Outcome (*handler)(TokenList&, DBEngine&);
};

// Tested in this order; the first match wins.
constexpr Keyword kKeywords[] = {
    {"INSERT", insertStatement}, {"CREATE", createStatement}, {"DELETE", deleteStatement},
    {"UPDATE", updateStatement}, {"SHOW", showStatement},     {"EXIT", exitStatement},
    {"OPEN", openStatement},     {"SAVE", saveStatement},     {"CLOSE", closeStatement},
};

// A refused line ends only itself, like an abandoned one. Returns false.
bool endRefusedLine(DBEngine& engine) {
  std::optional<int> status = engine.endHalt();
  if (interpreterState(engine).parseDepth > 0 && status && *status != DBEngine::kAbandonStatement) engine.haltRun(*status);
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

// The dispatch of par_line, with the statement's outcome.
Outcome dispatch(TokenList tokens, DBEngine& engine) {
  if (tokens.empty()) return Outcome::Done;  // an empty line is passed over in silence
  if (tokens.back() != ";") {
    if (engine.diagnosing()) diagnoseMissingSemicolon(tokens, engine);
    return refuse(msg::kMissingSemicolon);
  }
  if (engine.diagnosing()) warnOfSecondStatement(tokens, engine);
  bool traces = engine.settings().traces;
  for (const Keyword& keyword : kKeywords) {
    if (tokens.front() != keyword.word) continue;
    if (traces) std::cout << msg::kTraceBeforeKeyword << keyword.word << '\n';
    if (keyword.word != "INSERT" && keyword.word != "SHOW") ++engine.diagnosticContext().edits;
    tokens.pop_front();
    return keyword.handler(tokens, engine);
  }
  if (isQuery(tokens)) {
    if (traces) std::cout << msg::kQueryTrace;
    ++engine.diagnosticContext().edits;
    return queryStatement(tokens, engine);
  }
  if (engine.diagnosing()) diagnoseNoStatement(tokens, engine);
  return failStatement(engine, msg::kNotACommand);
}

}  // namespace

void parse(const std::string& line, DBEngine& engine) {
  if (engine.settings().extensions) {
    runRelshText(line, engine);
    return;
  }
  InterpreterState& state = interpreterState(engine);
  if (!logLine(line, engine)) return;
  std::optional<std::size_t> outerLine = engine.runningLine();
  std::size_t journalMark = state.renameJournal.size();
  engine.setRunningLine(engine.commandLog().size() - 1);
  DiagnosticContext& place = engine.diagnosticContext();
  std::string_view outerText = place.lineText;
  // The outermost line's text is where diagnostics count columns from: the
  // fast path's tokens view `line` itself, the tokenizer's a copy of it. (Not
  // a function of its own: OPEN nests parse, and each frame counts.)
  bool outermost = state.parseDepth == 0;
  if (outermost) place.lineText = line;
  ++state.parseDepth;
  if (runPlainInsert(line, engine)) {
    state.lastOutcome = Outcome::Done;
  } else {
    TokenList tokens = engine.settings().extensions ? tokenizeQuoted(line) : tokenize(line);
    if (outermost) place.lineText = tokens.text();
    par_line(tokens, engine);
  }
  --state.parseDepth;
  place.lineText = outerText;
  bool halted = halts(state.lastOutcome);
  if (halted) undoRenamesSince(engine, journalMark);
  if (state.renameJournal.size() > journalMark) dropRenamesSince(engine, journalMark);
  if (state.parseDepth > 0 && halted) keepOnlyRunHalts(engine);
  engine.setRunningLine(outerLine);
  if (state.parseDepth == 0) engine.endHalt();
}

void par_line(TokenList tokens, DBEngine& engine) {
  Outcome outcome = dispatch(std::move(tokens), engine);
  interpreterState(engine).lastOutcome = outcome;
}
