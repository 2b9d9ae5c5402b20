#include "language/relsh/Runner.h"

#include "engine/MemoryLimit.h"
#include <iostream>

#include "language/InterpreterState.h"
#include "language/LanguageMessages.h"
#include "language/relsh/RelshMessages.h"
#include "language/statements/InsertFastPath.h"
#include "plan/Binder.h"
#include "plan/PlanMessages.h"

namespace {

void report(StatementRun& run, Severity severity, Span span, std::string message) {
  std::vector<ReplayPlace>& replays = interpreterState(run.engine).replays;
  Diagnostic diagnostic{severity, span.begin + 1, std::move(message)};
  if (!replays.empty()) {
    TextPlace place = placeInText(replays.back().text, span.begin + 1, replays.back().firstLine);
    diagnostic.source = replays.back().file;
    diagnostic.line = place.line;
    diagnostic.column = place.column;
  }
  run.engine.report(std::move(diagnostic));
}

// The statement as the log keeps it: its tokens on one line, a blank where
// the text had white space or a comment between them.
std::string loggedText(std::string_view text, std::span<const LexToken> tokens) {
  std::string line;
  for (std::size_t i = 0; i < tokens.size() && tokens[i].kind != TokenKind::End; ++i) {
    if (i > 0 && tokens[i].span.begin > tokens[i - 1].span.end) line.push_back(' ');
    line.append(text.substr(tokens[i].span.begin, tokens[i].span.end - tokens[i].span.begin));
  }
  return line;
}

bool neverSaved(StatementKind kind) {
  return kind == StatementKind::Show || kind == StatementKind::Open || kind == StatementKind::Save;
}

// --traces: the plain language's line before each statement that runs.
void trace(const Statement& statement, const DBEngine& engine) {
  if (!engine.settings().traces) return;
  // By StatementKind, Query aside.
  constexpr std::string_view kWords[] = {"CREATE", "INSERT", "INSERT", "UPDATE", "DELETE",
                                         "SHOW",   "OPEN",   "SAVE",   "CLOSE",  "EXIT"};
  if (statement.kind == StatementKind::Query) {
    std::cout << msg::kQueryTrace;
    return;
  }
  std::cout << msg::kTraceBeforeKeyword << kWords[static_cast<std::size_t>(statement.kind)] << '\n';
}

void dispatch(const Statement& statement, StatementRun& run) {
  trace(statement, run.engine);
  switch (statement.kind) {
    case StatementKind::Create: return runCreate(statement, run);
    case StatementKind::InsertValues: return runInsertValues(statement, run);
    case StatementKind::InsertRelation: return runInsertRelation(statement, run);
    case StatementKind::Update: return runUpdate(statement, run);
    case StatementKind::Delete: return runDelete(statement, run);
    case StatementKind::Show: return runShow(statement, run);
    case StatementKind::Query: return runQuery(statement, run);
    case StatementKind::Open: return runOpen(statement, run);
    case StatementKind::Save: return runSave(statement, run);
    case StatementKind::Close: return runClose(statement, run);
    case StatementKind::Exit: return runExit(statement, run);
  }
}

// Logs the statement; false when the log has no memory for it.
bool logStatement(std::string_view line, DBEngine& engine) {
  if (refuseBeyondMemory(line.size() * 3, engine)) return false;
  engine.storeCommands(line);
  if (!engine.commandLog().failed()) return true;
  engine.commandLog().clearFailure();
  refuseOutOfMemory(engine);
  return false;
}

// Runs the statement whose tokens (with its ";", or End) are `tokens`;
// false when the run must stop (EXIT).
bool runStatement(std::string_view text, std::span<const LexToken> tokens,
                  const std::vector<LexError>& lexErrors, DBEngine& engine) {
  StatementRun run{engine, text};
  if (!logStatement(loggedText(text, tokens), engine)) {
    engine.endHalt();
    return true;
  }
  std::size_t logged = engine.commandLog().size() - 1;
  std::optional<std::size_t> outer = engine.runningLine();
  engine.setRunningLine(logged);
  Span whole{tokens.front().span.begin, tokens.back().span.end};
  // One lexical error a statement, as one syntax error: what follows an
  // unclosed quote cannot be read with confidence.
  for (const LexError& error : lexErrors) {
    if (error.span.begin < whole.begin || error.span.begin >= std::max(whole.end, whole.begin + 1)) continue;
    run.error(error.span, error.text);
    break;
  }
  std::optional<Statement> statement;
  if (!run.failed) {
    TokenCursor cursor{tokens, 0, {}, 0};
    statement = parseStatement(cursor);
    for (const LexError& error : cursor.errors) run.error(error.span, error.text);
  }
  if (statement && !run.failed) dispatch(*statement, run);
  std::optional<int> halt = engine.pendingHalt();
  // A statement asked to stop (Ctrl-C) stops the statements after it too,
  // and its halt stays recorded for the outermost line to report.
  bool stopped = halt == DBEngine::kCancelledStatement;
  if (halt && *halt != 0) run.failed = true;
  if (halt && *halt != 0 && !stopped) engine.endHalt();
  if (run.failed || (statement && neverSaved(statement->kind))) engine.commandLog().markFatal(logged);
  engine.setRunningLine(outer);
  return !(halt && (*halt == 0 || stopped));
}

// The INSERT line of the common form, read without the parser, when every
// value is what the relsh language takes as it stands.
bool runFastInsert(std::string_view text, DBEngine& engine) {
  if (!text.starts_with("INSERT INTO ") || text.find('\n') != std::string_view::npos) return false;
  return runRelshInsert(text, engine, logStatement);
}

}  // namespace

void runRelshText(std::string_view text, DBEngine& engine) {
  InterpreterState& state = interpreterState(engine);
  DiagnosticContext& place = engine.diagnosticContext();
  std::string_view outerText = place.lineText;
  bool outermost = state.parseDepth == 0;
  if (outermost) place.lineText = text;
  ++state.parseDepth;
  if (!runFastInsert(text, engine)) {
    Lexed lexed = lex(text);
    std::span<const LexToken> tokens = lexed.tokens;
    std::size_t begin = 0;
    while (begin < tokens.size() && tokens[begin].kind != TokenKind::End) {
      std::size_t end = begin;
      while (tokens[end].kind != TokenKind::End && !(tokens[end].kind == TokenKind::Symbol && tokens[end].text == ";")) ++end;
      bool empty = end == begin && tokens[end].kind == TokenKind::Symbol;  // a lone ";"
      if (!empty && !runStatement(text, tokens.subspan(begin, end - begin + 1), lexed.errors, engine)) break;
      begin = end + 1;
    }
  }
  --state.parseDepth;
  place.lineText = outerText;
  // Only EXIT or a stop is left recorded: every other halt ended its statement alone.
  state.lastOutcome = haltOutcome(engine);
  if (state.parseDepth == 0) engine.endHalt();
}

void StatementRun::error(Span span, std::string message) {
  failed = true;
  report(*this, Severity::Error, span, std::move(message));
}

void StatementRun::warning(Span span, std::string message) { report(*this, Severity::Warning, span, std::move(message)); }


Relation* storedRelation(const SyntaxWord& name, StatementRun& run) {
  Relation* stored = run.engine.findRelation(name.text);
  if (stored == nullptr) run.error(name.span, noRelationText(name.text, run.engine));
  return stored;
}
