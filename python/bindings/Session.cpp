/*
 * Runs statements, translations, imports and exports on one engine and gathers what they show and
 * report into plain C++ outcomes. The constructor points the engine's diagnostics and shown
 * relations at the members `collected` and `shown`. A call takes the mutex `busy`, names the
 * source in `collected` where it reports through it, does the work with standard output captured,
 * and then empties those members into its outcome, since leftovers would turn up in the next call.
 * runLine and importOutcome do not lock: they count on a caller that holds `busy`.
 */
#include "python/bindings/Session.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <thread>
#include <utility>

#include "engine/Sample.h"
#include "language/Parser.h"
#include "language/relsh/Runner.h"
#include "language/relsh/StatementEnd.h"
#include "language/io/Export.h"
#include "language/io/Import.h"
#include "python/bindings/OutputCapture.h"
#include "python/bindings/PythonMessages.h"
#include "sql/Translator.h"

namespace {
bool isBlank(std::string_view line) { return line.find_first_not_of(" \t\n\v\f\r") == std::string_view::npos; }

std::string firstLineOf(std::string text) {
  // Without a line feed find() gives npos, and substr then keeps the whole text.
  text = text.substr(0, text.find('\n'));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The lines of `text`, without their line feeds (and carriage returns).
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream input(text);
  for (std::string line; std::getline(input, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

std::optional<std::size_t> number(std::string_view text) {
  std::size_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the text: "12a" stops before the "a" and is refused, as are a sign and an
  // empty text.
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// A data file's refusal, "FILE:LINE:COLUMN: error: TEXT" or a line of its
// own, as a diagnostic about `file`.
SourcedDiagnostic fileDiagnostic(const std::string& file, std::string line) {
  while (!line.empty() && line.back() == '\n') line.pop_back();
  SourcedDiagnostic diagnostic{file, 0, 0, Severity::Error, line, ""};
  constexpr std::string_view kMark = ": error: ";
  std::size_t mark = line.find(kMark);
  if (mark == std::string::npos) return diagnostic;
  std::string_view place = std::string_view(line).substr(0, mark);
  // The colons are sought from the right, so one inside the file's name does no harm:
  // "C:/data.csv:12:5" splits into "C:/data.csv", 12 and 5.
  std::size_t columnColon = place.rfind(':');
  if (columnColon == std::string_view::npos) return diagnostic;
  std::size_t lineColon = place.substr(0, columnColon).rfind(':');
  if (lineColon == std::string_view::npos) return diagnostic;
  std::optional<std::size_t> lineNumber = number(place.substr(lineColon + 1, columnColon - lineColon - 1));
  std::optional<std::size_t> column = number(place.substr(columnColon + 1));
  // Nothing in the diagnostic is changed until both numbers are read, so a line of another shape
  // is kept whole as the text, about the file in general.
  if (!lineNumber || !column) return diagnostic;
  diagnostic.source = std::string(place.substr(0, lineColon));
  diagnostic.line = *lineNumber;
  diagnostic.column = *column;
  diagnostic.text = line.substr(mark + kMark.size());
  return diagnostic;
}
}  // namespace

Session::Session(bool sample) {
  EngineSettings& settings = engine.settings();
  settings.extensions = true;
  // runLine learns of an exit from lastHalt() after parse returns, so an exit has to end the
  // statement and not the process, which is the interpreter's.
  settings.exitPolicy = ExitPolicy::EndStatement;
  settings.traces = false;
  // The engine keeps the address of a member, and the sink below captures `this`, so a session
  // must stay where it was built.
  settings.diagnostics = &collected;
  // hardware_concurrency() may return 0 when the number is not known; the engine then gets one
  // thread.
  settings.threads = std::max(1u, std::thread::hardware_concurrency());
  settings.showSink = [this](const Relation& relation) {
    // A copy, so later statements that change the relation do not alter what was shown.
    shown.push_back(std::make_shared<const Relation>(relation));
    return true;
  };
  if (sample) addSampleRelation(engine);
}

// Each statement runs once its ";" is read: it may span lines.
RunOutcome Session::run(const std::string& text, const std::string& source, std::size_t firstLine) {
  std::lock_guard<std::mutex> hold(busy);
  RunOutcome outcome;
  std::size_t lineNumber = firstLine;
  std::string pending;
  std::size_t pendingLine = firstLine;
  StatementEnd end;
  for (const std::string& line : linesOf(text)) {
    std::size_t number = lineNumber++;
    if (pending.empty()) {
      // Blank lines are skipped only between statements. Inside one they are kept, so that columns
      // counted in the joined text still lead to the right line.
      if (isBlank(line)) continue;
      pendingLine = number;
    } else {
      pending += '\n';
    }
    pending += line;
    end.feed(line);
    // Asked only after a whole line has been added, so whatever follows a ";" on the same line
    // goes to the parser together with that statement.
    if (!end.complete()) continue;
    collected.setLine(source, pendingLine, pending);
    end.reset();
    // `pending` is emptied before the next line is read. A failure or an exit ends the run here,
    // and the rest of the text is not executed.
    if (!runLine(std::exchange(pending, {}), outcome)) return outcome;
  }
  // A last statement without its end is still handed to the parser; its result decides nothing, as
  // no more text follows.
  if (!end.empty()) {
    collected.setLine(source, pendingLine, pending);
    runLine(pending, outcome);
  }
  return outcome;
}

bool Session::runLine(const std::string& line, RunOutcome& outcome) {
  // The engine's count is not reset here, so only the difference across the statement tells
  // whether this one raised errors.
  std::size_t errorsBefore = engine.errorCount();
  OutputCapture output;
  parse(line, engine);
  std::string written = output.take();
  std::optional<int> halt = engine.lastHalt();
  // No halt is not equal to 0: only a halt with status 0 counts as an exit, and one with status 2,
  // say, counts as a failure below.
  outcome.exited = halt == 0;
  outcome.failed = (halt && *halt != 0) || engine.errorCount() > errorsBefore || collected.holdsError();
  // A failure that reported no error gets one made from the first line written, or a fixed text if
  // nothing was, so that a failed outcome comes with an error.
  if (outcome.failed && !collected.holdsError()) {
    std::string text = firstLineOf(written);
    collected.report({Severity::Error, 0, text.empty() ? std::string(msg::kStatementFailed) : text});
  }
  for (SourcedDiagnostic& diagnostic : collected.take()) outcome.diagnostics.push_back(std::move(diagnostic));
  // A failed statement changed nothing, and what it showed is no result.
  if (!outcome.failed) {
    for (RelationSnapshot& relation : shown) outcome.shown.push_back(std::move(relation));
  }
  // Cleared after a failure too, or the next statement would hand out relations that this one
  // showed.
  shown.clear();
  return !outcome.failed && !outcome.exited;
}

RelationSnapshot Session::relation(const std::string& name) {
  std::lock_guard<std::mutex> hold(busy);
  const Relation* found = std::as_const(engine).findRelation(name);
  // Copied while `busy` is held: the pointer leads into the engine's catalogue, which another
  // thread may change once the lock is gone.
  return found == nullptr ? nullptr : std::make_shared<const Relation>(*found);
}

std::vector<std::string> Session::relationNames() {
  std::lock_guard<std::mutex> hold(busy);
  std::vector<std::string> names;
  for (const Relation& relation : engine.catalogue()) {
    const std::string& name = relation.getTableName();
    // A name that occurs more than once in the catalogue is listed once, at its first place.
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

StatementPlan Session::plan(const std::string& text) {
  std::lock_guard<std::mutex> hold(busy);
  return statementPlan(text, engine);
}

TextOutcome Session::explain(const std::string& expression) {
  std::lock_guard<std::mutex> hold(busy);
  std::string line = expression;
  while (!line.empty() && isBlank(line.substr(line.size() - 1))) line.pop_back();
  // The runner gets a closed statement either way: "r" becomes "r ;", and "r;  " has been trimmed
  // to "r;".
  if (line.empty() || line.back() != ';') line += " ;";
  collected.setLine("explain", 1, line);
  std::size_t errorsBefore = engine.errorCount();
  DiagnosticContext& place = engine.diagnosticContext();
  place.lineText = line;
  TextOutcome outcome;
  {
    OutputCapture output;
    runExplain(line, engine, 0);
    outcome.text = output.take();
  }
  // Cleared again so that later diagnostics are not placed in this expression.
  place.lineText = {};
  outcome.failed = engine.errorCount() > errorsBefore || collected.holdsError();
  if (outcome.failed && !collected.holdsError()) {
    std::string text = firstLineOf(outcome.text);
    collected.report({Severity::Error, 0, text.empty() ? std::string(msg::kStatementFailed) : text});
  }
  outcome.diagnostics = collected.take();
  return outcome;
}

std::optional<TextOutcome> Session::toSql(const std::string& text, const std::string& dialectName) {
  // An unknown dialect returns before the lock is taken and is kept apart from a refused
  // translation, which gives an outcome.
  std::optional<Dialect> dialect = dialectName == "portable" ? portableDialect() : dialectNamed(dialectName);
  if (!dialect) return std::nullopt;
  std::lock_guard<std::mutex> hold(busy);
  OutputCapture output;  // the translator runs statements, which may write
  SqlTranslator translator(*dialect, engine.settings().extensions);
  translator.adoptCatalogue(engine);
  TextOutcome outcome;
  std::size_t lineNumber = 1;
  for (const std::string& line : linesOf(text)) {
    // Unlike run(), this works line by line, with no joining up to a ";". Blank lines are counted
    // though skipped, so the number fits the caller's text.
    std::size_t number = lineNumber++;
    if (isBlank(line)) continue;
    if (translator.translateLine(line, outcome.text)) continue;
    // translateLine also returns false when the text simply ends early; only a refusal is a
    // failure and gets a diagnostic.
    if (translator.refused()) {
      outcome.failed = true;
      std::string reason = std::string(msg::kSqlRefused) + firstLineOf(translator.endReason());
      outcome.diagnostics.push_back({"sql", number, 0, Severity::Error, reason, line});
    }
    break;
  }
  // Called however the loop ended, so after a refusal the outcome still holds the SQL of the lines
  // before it.
  translator.finish(outcome.text);
  return outcome;
}

ImportSummary Session::importOutcome(const std::string& file, bool succeeded, std::size_t rows, bool created,
                                     const std::string& diagnostic) {
  ImportSummary summary{rows, created, collected.take(), !succeeded};
  // Comes after whatever the engine reported itself, so the reason for the refusal is the last
  // diagnostic.
  if (!succeeded) summary.diagnostics.push_back(fileDiagnostic(file, diagnostic));
  return summary;
}

ImportSummary Session::importFile(const ImportRequest& request) {
  std::lock_guard<std::mutex> hold(busy);
  collected.setLine(request.file, 0, "");
  OutputCapture output;
  // The "::" is needed: inside the class the bare name would find this method instead of the
  // library's function.
  ImportOutcome outcome = ::importFile(request, engine);
  // The diagnostic is preferred because it may carry a line and column for fileDiagnostic to read;
  // the plain failure text serves when there is none.
  return importOutcome(request.file, outcome.succeeded, outcome.rows, outcome.created,
                       outcome.diagnostic.empty() ? outcome.failure : outcome.diagnostic);
}

ImportSummary Session::importBytes(const std::string& bytes, const std::string& file, const std::string& relation,
                                   const std::string& key) {
  std::lock_guard<std::mutex> hold(busy);
  collected.setLine(file, 0, "");
  OutputCapture output;
  ImportOutcome outcome = ::importBytes(bytes, ImportRequest{file, relation, key}, engine);
  return importOutcome(file, outcome.succeeded, outcome.rows, outcome.created,
                       outcome.diagnostic.empty() ? outcome.failure : outcome.diagnostic);
}

ImportSummary Session::exportRelation(const std::string& relation, const std::string& file) {
  std::lock_guard<std::mutex> hold(busy);
  collected.setLine(file, 0, "");
  OutputCapture output;
  ExportOutcome outcome = ::exportRelation(relation, file, engine);
  // An export creates no relation, so `created` is false, and it has only a failure text to offer
  // as the reason.
  return importOutcome(file, outcome.succeeded, outcome.rows, false, outcome.failure);
}
