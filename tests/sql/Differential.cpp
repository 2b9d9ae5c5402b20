// relsh runs the program on its own engine, with the exit policy of a
// session so that the check can read the catalogue afterwards, and stops at
// the first line that would end a script (EXIT, a fatal error), as the
// translation does. SHOW's output is read back from relsh's column blocks.
#include "tests/sql/Differential.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/DBEngine.h"
#include "language/Parser.h"
#include "sql/Translator.h"
#include "tests/sql/ProgramGenerator.h"

namespace {
using Rows = std::vector<std::string>;  // each row: its values joined by 0x1f
constexpr char kSeparator = '\x1f';
constexpr std::string_view kEndOfResult = "END-OF-RESULT";

std::string joined(const std::vector<std::string>& values) {
  std::string row;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) row += kSeparator;
    row += values[i];
  }
  return row;
}

Rows rowsOf(const Relation& relation) {
  Rows rows;
  for (int row = 0; row < relation.getRowCount(); ++row) rows.push_back(joined(relation.getTuple(row)));
  return rows;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// The rows of the relation that SHOW wrote as column blocks (26 hyphens, the
// name, each column as 13 hyphens, name, type, an empty line, its cells and
// 13 hyphens, then 26 hyphens); messages may stand before the first line.
Rows displayedRows(const std::string& text) {
  const std::string outer(26, '-');
  const std::string inner(13, '-');
  std::vector<std::string> lines = linesOf(text);
  std::size_t at = 0;
  while (at < lines.size() && (lines[at].size() < outer.size() ||
                               lines[at].compare(lines[at].size() - outer.size(), outer.size(), outer) != 0)) {
    ++at;
  }
  at += 2;  // the hyphens and the name
  std::vector<std::vector<std::string>> columns;
  while (at < lines.size() && lines[at] == inner) {
    at += 4;  // hyphens, name, type, empty line
    std::vector<std::string> cells;
    while (at < lines.size() && lines[at] != inner) cells.push_back(lines[at++]);
    columns.push_back(cells);
    ++at;
  }
  Rows rows;
  std::size_t count = columns.empty() ? 0 : columns.front().size();
  for (std::size_t row = 0; row < count; ++row) {
    std::vector<std::string> values;
    for (const auto& column : columns) values.push_back(column[row]);
    rows.push_back(joined(values));
  }
  return rows;
}

struct Run {
  std::vector<Rows> results;  // every SHOW that showed, then every relation
  std::string script;
  std::string refusal;
};

bool isShow(const std::string& line) {
  TokenList tokens = tokenize(line);
  return !tokens.empty() && tokens.front() == "SHOW" && tokens.back() == ";";
}

// Runs the program in relsh and translates it beside, line by line.
Run runBoth(const std::vector<std::string>& program, const Dialect& dialect) {
  DBEngine engine;
  engine.settings().exitPolicy = ExitPolicy::EndStatement;
  engine.settings().traces = false;
  engine.settings().extensions = true;
  SqlTranslator translator(dialect, true);
  Run run;
  run.script = translator.header();
  for (const std::string& line : program) {
    std::ostringstream shown;
    std::streambuf* saved = std::cout.rdbuf(shown.rdbuf());
    parse(line, engine);
    std::cout.rdbuf(saved);
    std::optional<int> halt = engine.lastHalt();
    bool ends = halt && *halt != DBEngine::kAbandonStatement;
    translator.translateLine(line, run.script);
    if (isShow(line) && !halt) {
      run.results.push_back(displayedRows(shown.str()));
      translator.finish(run.script);
      run.script += "SELECT '" + std::string(kEndOfResult) + "';\n";
    }
    if (ends) break;
  }
  translator.finish(run.script);
  if (translator.refused()) {
    run.refusal = translator.endReason();
    return run;
  }
  for (std::size_t index = 0; index < engine.catalogue().size(); ++index) {
    run.results.push_back(rowsOf(engine.catalogue()[index]));
    run.script += translator.listing(index);
    run.script += "SELECT '" + std::string(kEndOfResult) + "';\n";
  }
  return run;
}

std::string readFile(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<Rows> resultsOf(const std::string& output) {
  std::vector<Rows> results(1);
  for (const std::string& line : linesOf(output)) {
    if (line == kEndOfResult) {
      results.emplace_back();
    } else {
      results.back().push_back(line);
    }
  }
  results.pop_back();
  return results;
}

std::string report(const std::vector<std::string>& program, const std::string& script,
                   const std::string& what) {
  std::string text = what + "\nprogram:\n";
  for (const std::string& line : program) text += "  " + line + "\n";
  return text + "translation:\n" + script;
}

std::string listed(const Rows& rows) {
  std::string text;
  for (std::string row : rows) {
    for (char& c : row) c = c == kSeparator ? '|' : c;
    text += "    [" + row + "]\n";
  }
  return text;
}
}  // namespace

namespace {
Verdict mismatch(std::string text) { return {Verdict::Kind::Mismatch, std::move(text)}; }
}  // namespace

Verdict checkProgram(const std::vector<std::string>& program, const EngineCommand& engine,
                     const std::string& folder) {
  Run run = runBoth(program, engine.dialect);
  if (!run.refusal.empty()) return {Verdict::Kind::Refused, run.refusal};
  std::string scriptPath = folder + "/program.sql";
  std::string outputPath = folder + "/output.txt";
  std::string errorPath = folder + "/error.txt";
  std::ofstream(scriptPath) << run.script;
  std::string command = engine.command + " < " + scriptPath + " > " + outputPath + " 2> " + errorPath;
  if (std::system(command.c_str()) != 0) {
    return mismatch(report(program, run.script, "the engine failed: " + readFile(errorPath)));
  }
  std::vector<Rows> results = resultsOf(readFile(outputPath));
  if (results.size() != run.results.size()) {
    return mismatch(report(program, run.script, "the engine listed " + std::to_string(results.size()) +
                                                    " results, relsh " + std::to_string(run.results.size())));
  }
  for (std::size_t i = 0; i < results.size(); ++i) {
    if (results[i] == run.results[i]) continue;
    return mismatch(report(program, run.script,
                           "result " + std::to_string(i + 1) + " differs\n  relsh:\n" +
                               listed(run.results[i]) + "  engine:\n" + listed(results[i])));
  }
  return {};
}

Summary checkRandomPrograms(int count, unsigned seed, int length, const EngineCommand& engine,
                            bool plainQuotes, bool extended, const std::string& folder) {
  Summary summary;
  for (int index = 0; index < count; ++index) {
    ProgramGenerator generator(seed + static_cast<unsigned>(index), plainQuotes, extended);
    DBEngine shape;  // the program's relations so far, for the generator's choices
    shape.settings().exitPolicy = ExitPolicy::EndStatement;
    shape.settings().traces = false;
    shape.settings().extensions = true;
    std::vector<std::string> program;
    std::ostringstream ignored;
    std::streambuf* saved = std::cout.rdbuf(ignored.rdbuf());
    for (int line = 0; line < length; ++line) {
      program.push_back(generator.nextLine(shape));
      parse(program.back(), shape);
      ignored.str("");
    }
    std::cout.rdbuf(saved);
    Verdict verdict = checkProgram(program, engine, folder);
    if (verdict.kind == Verdict::Kind::Refused) ++summary.refused;
    if (verdict.kind == Verdict::Kind::Agree) ++summary.agreed;
    if (verdict.kind == Verdict::Kind::Mismatch) {
      summary.mismatch = "seed " + std::to_string(seed + static_cast<unsigned>(index)) + ": " + verdict.text;
      return summary;
    }
  }
  return summary;
}

std::optional<EngineCommand> sqliteCommand() {
  if (std::system("command -v sqlite3 > /dev/null 2>&1") != 0) return std::nullopt;
  return EngineCommand{
      "sqlite3 -batch -bail -noheader -list -separator \"$(printf '\\037')\" :memory:",
      *dialectNamed("sqlite")};
}
