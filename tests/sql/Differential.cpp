// relsh runs the program on its own engine, with the exit policy of a
// session so that the check can read the catalogue afterwards, and stops at
// EXIT, as the translation does. SHOW hands its relation to the check.
#include "tests/sql/Differential.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/DBEngine.h"
#include "language/Parser.h"
#include "sql/Translator.h"
#include "storage/NullCell.h"
#include "tests/sql/PlainProgramGenerator.h"
#include "tests/sql/ProgramGenerator.h"

namespace {
using Rows = std::vector<std::string>;  // each row: its values joined by 0x1f
// These two marks must stay equal to the separator and null value that sqliteCommand passes to the
// engine: 0x1f is octal 037 and 0x1e is octal 036. Otherwise rows with equal values would compare
// as different.
constexpr char kSeparator = '\x1f';
// The script selects this text after each result, so the engine's single output can be cut up
// again and a result without rows still counts.
constexpr std::string_view kEndOfResult = "END-OF-RESULT";
constexpr std::string_view kNullMark = "\x1e";

std::string joined(const std::vector<std::string>& values) {
  std::string row;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) row += kSeparator;
    // NULL gets its own mark, so it differs from an empty string in the comparison.
    row += isNullCell(values[i]) ? kNullMark : std::string_view(values[i]);
  }
  return row;
}

// Rows keep the relation's order, and the later comparison is of whole vectors, so the translation
// must give the same order as well as the same rows.
Rows rowsOf(const Relation& relation) {
  Rows rows;
  for (int row = 0; row < relation.getRowCount(); ++row) rows.push_back(joined(relation.getTuple(row)));
  return rows;
}

// An empty line in the middle is kept, since a row of one empty string prints as one. The line end
// that closes the text adds no further line.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// The results and the script grow side by side: the nth entry of results must belong to the nth
// end mark in the script. An empty refusal and an empty divergence mean that the script is worth
// running.
struct Run {
  std::vector<Rows> results;  // every SHOW that showed, then every relation
  std::string script;
  std::string refusal;
  std::string divergence;  // the translation's catalogue is not relsh's
};

// Runs the program in relsh and translates it beside, chunk by chunk: a
// chunk's text is one call of relsh's parse, and its lines, fed one by one,
// one text of the translation.
Run runBoth(const std::vector<ProgramChunk>& program, const Dialect& dialect, bool translateCanonical) {
  DBEngine engine;
  engine.settings().exitPolicy = ExitPolicy::EndStatement;
  engine.settings().traces = false;
  engine.settings().extensions = true;
  Run run;
  engine.settings().showSink = [&run](const Relation& relation) {
    run.results.push_back(rowsOf(relation));
    return true;
  };
  SqlTranslator translator(dialect, true);
  run.script = translator.header();
  for (const ProgramChunk& chunk : program) {
    // Remembers the count before the chunk, because the sink adds to results while parse runs.
    std::size_t shown = run.results.size();
    std::ostringstream ignored;
    // Output of the statements is caught and dropped here, since the sink already has the rows.
    // The old buffer must be put back before ignored goes out of scope, or std::cout would be left
    // with a destroyed one.
    std::streambuf* saved = std::cout.rdbuf(ignored.rdbuf());
    parse(chunk.text, engine);
    std::cout.rdbuf(saved);
    std::optional<int> halt = engine.lastHalt();
    // relsh has run chunk.text. With translateCanonical the translator reads the other spelling
    // instead, so agreement also shows that both spellings mean the same.
    for (const std::string& line : linesOf(translateCanonical ? chunk.canonical : chunk.text)) {
      translator.translateLine(line, run.script);
    }
    translator.endText(run.script);
    // One mark is written however many relations the chunk showed, so a chunk should show at most
    // one for the counts to match. finish comes first, so that the SELECT does not land inside
    // pending output of the translator.
    if (run.results.size() > shown) {
      translator.finish(run.script);
      run.script += "SELECT '" + std::string(kEndOfResult) + "';\n";
    }
    // A halt with 0 ends the program for both sides. After another halt code the next chunk still
    // runs.
    if (halt && *halt == 0) break;
  }
  translator.finish(run.script);
  if (translator.refused()) {
    run.refusal = translator.endReason();
    return run;
  }
  // The sizes must agree before the loop below, which uses one index for both catalogues. The
  // contents are compared later, through the listings.
  if (translator.catalogue().catalogue().size() != engine.catalogue().size()) {
    run.divergence = "relsh holds " + std::to_string(engine.catalogue().size()) + " relations, the translation " +
                     std::to_string(translator.catalogue().catalogue().size());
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
  // Starts with one open result, and each end mark opens the next, so the one left at the end is
  // dropped. The lines x, mark, mark give {x} and {}, and an empty output gives no results.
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

std::string programText(const std::vector<ProgramChunk>& program) {
  std::string text = "program (as relsh ran it):\n";
  for (const ProgramChunk& chunk : program) text += chunk.text + "\n";
  text += "canonical spelling:\n";
  for (const ProgramChunk& chunk : program) text += chunk.canonical + "\n";
  return text;
}

std::string report(const std::string& program, const std::string& script, const std::string& what) {
  return what + "\n" + program + "translation:\n" + script;
}

std::string listed(const Rows& rows) {
  std::string text;
  // Takes a copy of the row, so that the separators can be shown as | without changing the
  // results. A NULL keeps its mark.
  for (std::string row : rows) {
    for (char& c : row) c = c == kSeparator ? '|' : c;
    text += "    [" + row + "]\n";
  }
  return text;
}
}  // namespace

namespace {
Verdict mismatch(std::string text) { return {Verdict::Kind::Mismatch, std::move(text)}; }

// Runs the translation on the engine and compares its results with relsh's.
Verdict verdictOf(const Run& run, const std::string& program, const EngineCommand& engine,
                  const std::string& folder) {
  // A refused or diverged run is decided before any file is written or the engine is started.
  if (!run.refusal.empty()) return {Verdict::Kind::Refused, run.refusal};
  if (!run.divergence.empty()) return mismatch(report(program, run.script, run.divergence));
  std::string scriptPath = folder + "/program.sql";
  std::string outputPath = folder + "/output.txt";
  std::string errorPath = folder + "/error.txt";
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the shell reads it.
  std::ofstream(scriptPath) << run.script;
  // The paths go into the shell command without quotes, so folder must be a path without blanks or
  // characters special to the shell. Each program overwrites the files of the one before.
  std::string command = engine.command + " < " + scriptPath + " > " + outputPath + " 2> " + errorPath;
  if (std::system(command.c_str()) != 0) {
    return mismatch(report(program, run.script, "the engine failed: " + readFile(errorPath)));
  }
  std::vector<Rows> results = resultsOf(readFile(outputPath));
  // The counts are compared first because the loop below indexes both lists by the same number.
  if (results.size() != run.results.size()) {
    return mismatch(report(program, run.script, "the engine listed " + std::to_string(results.size()) +
                                                    " results, relsh " + std::to_string(run.results.size())));
  }
  for (std::size_t i = 0; i < results.size(); ++i) {
    if (results[i] == run.results[i]) continue;
    // The number counts from 1 over the shown relations and then the catalogue. With two SHOWs,
    // result 3 is the first relation of the catalogue.
    return mismatch(report(program, run.script,
                           "result " + std::to_string(i + 1) + " differs\n  relsh:\n" +
                               listed(run.results[i]) + "  engine:\n" + listed(results[i])));
  }
  return {};
}

// The rows of the relation that the plain SHOW wrote as column blocks (26
// hyphens, the name, each column as 13 hyphens, name, type, an empty line,
// its cells and 13 hyphens, then 26 hyphens); messages may stand before the
// first line.
Rows displayedRows(const std::string& text) {
  const std::string outer(26, '-');
  const std::string inner(13, '-');
  std::vector<std::string> lines = linesOf(text);
  std::size_t at = 0;
  // Looks for a line that ends in the 26 hyphens rather than one equal to them, because a message
  // without a line end can stand in front of them on the same line.
  while (at < lines.size() && (lines[at].size() < outer.size() ||
                               lines[at].compare(lines[at].size() - outer.size(), outer.size(), outer) != 0)) {
    ++at;
  }
  // This may step past the end when no display was found. The loops below test the bound, and the
  // result is then empty.
  at += 2;  // the hyphens and the name
  std::vector<std::vector<std::string>> columns;
  // The closing 26 hyphens differ from the 13 that open a column, which ends this loop. For column
  // a with cells 5 and 6 the block is hyphens, a, INTEGER, an empty line, 5, 6, hyphens: at moves
  // by 4 to the 5, the cells are read, and the closing hyphens are stepped over.
  while (at < lines.size() && lines[at] == inner) {
    at += 4;  // hyphens, name, type, empty line
    std::vector<std::string> cells;
    while (at < lines.size() && lines[at] != inner) cells.push_back(lines[at++]);
    columns.push_back(cells);
    ++at;
  }
  Rows rows;
  // Turns columns into rows, with the first column giving the count, so the columns must be
  // equally long. The columns {5, 6} and {x, y} become the rows 5, x and 6, y.
  std::size_t count = columns.empty() ? 0 : columns.front().size();
  for (std::size_t row = 0; row < count; ++row) {
    std::vector<std::string> values;
    for (const auto& column : columns) values.push_back(column[row]);
    rows.push_back(joined(values));
  }
  return rows;
}

bool isPlainShow(const std::string& line) {
  TokenList tokens = tokenize(line);
  // The ";" must be a token of its own. "SHOW Food;" ends in the token "Food;" and is not taken
  // for a plain show.
  return !tokens.empty() && tokens.front() == "SHOW" && tokens.back() == ";";
}

// A plain program, line by line, in relsh (a session's exit policy, so that
// the catalogue can be read afterwards; it stops where a script would end)
// and through the translator.
Run runPlain(const std::vector<std::string>& program, const Dialect& dialect) {
  DBEngine engine;
  engine.settings().exitPolicy = ExitPolicy::EndStatement;
  // The second argument is false here and true in runBoth, in step with the extensions setting,
  // which this function leaves at its default.
  SqlTranslator translator(dialect, false);
  Run run;
  run.script = translator.header();
  for (const std::string& line : program) {
    // Unlike in runBoth, the caught output is used: no sink is set, so displayedRows reads the
    // shown rows back from the text.
    std::ostringstream shown;
    std::streambuf* saved = std::cout.rdbuf(shown.rdbuf());
    parse(line, engine);
    std::cout.rdbuf(saved);
    std::optional<int> halt = engine.lastHalt();
    translator.translateLine(line, run.script);
    // A SHOW that halted adds neither a result nor an end mark, which keeps the two lists in step.
    if (isPlainShow(line) && !halt) {
      run.results.push_back(displayedRows(shown.str()));
      translator.finish(run.script);
      run.script += "SELECT '" + std::string(kEndOfResult) + "';\n";
    }
    // A halt that merely abandons its statement lets the next line run, as in a script. Any other
    // halt ends the program after its line has been translated.
    if (halt && *halt != DBEngine::kAbandonStatement) break;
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
}  // namespace

Verdict checkProgram(const std::vector<ProgramChunk>& program, const EngineCommand& engine,
                     const std::string& folder, bool translateCanonical) {
  return verdictOf(runBoth(program, engine.dialect, translateCanonical), programText(program), engine, folder);
}

// Each chunk is run on the shape engine before the next one is drawn, so the generator can choose
// from the relations that exist by then. The same seed, length and plainQuotes are needed to get
// the same program again.
std::vector<ProgramChunk> randomProgram(unsigned seed, int length, bool plainQuotes) {
  ProgramGenerator generator(seed, plainQuotes);
  DBEngine shape;  // the program's relations so far, for the generator's choices
  shape.settings().exitPolicy = ExitPolicy::EndStatement;
  shape.settings().traces = false;
  shape.settings().extensions = true;
  shape.settings().showSink = [](const Relation&) { return true; };
  std::vector<ProgramChunk> program;
  std::ostringstream ignored;
  std::streambuf* saved = std::cout.rdbuf(ignored.rdbuf());
  for (int chunk = 0; chunk < length; ++chunk) {
    program.push_back(generator.next(shape));
    parse(program.back().text, shape);
    // Empties the caught output after each chunk, so that it does not pile up over a long program.
    ignored.str("");
  }
  std::cout.rdbuf(saved);
  return program;
}

Summary checkRandomPrograms(int count, unsigned seed, int length, const EngineCommand& engine,
                            bool plainQuotes, const std::string& folder) {
  Summary summary;
  for (int index = 0; index < count; ++index) {
    // Each program has a seed of its own, so a mismatch can be repeated alone: if seed 12 is
    // reported, a count of 1 with seed 12 and the same length and plainQuotes builds that program
    // again.
    unsigned programSeed = seed + static_cast<unsigned>(index);
    std::vector<ProgramChunk> program = randomProgram(programSeed, length, plainQuotes);
    // Odd seeds translate the canonical spelling, even ones the text that relsh ran. The choice
    // hangs on the seed and not on the index, so repeating one seed also repeats the choice.
    Verdict verdict = checkProgram(program, engine, folder, programSeed % 2 == 1);
    if (verdict.kind == Verdict::Kind::Refused) {
      ++summary.refused;
      // A refusal is counted under its reason and the run goes on; a mismatch ends the run at
      // once, with the counts so far.
      ++summary.refusals[verdict.text];
    }
    if (verdict.kind == Verdict::Kind::Agree) ++summary.agreed;
    if (verdict.kind == Verdict::Kind::Mismatch) {
      summary.mismatch = "seed " + std::to_string(programSeed) + ": " + verdict.text;
      return summary;
    }
  }
  return summary;
}

Summary checkPlainPrograms(int count, unsigned seed, int length, const EngineCommand& engine,
                           const std::string& folder) {
  Summary summary;
  for (int index = 0; index < count; ++index) {
    unsigned programSeed = seed + static_cast<unsigned>(index);
    PlainProgramGenerator generator(programSeed);
    DBEngine shape;  // the program's relations so far, for the generator's choices
    shape.settings().exitPolicy = ExitPolicy::EndStatement;
    std::vector<std::string> program;
    std::ostringstream ignored;
    std::streambuf* saved = std::cout.rdbuf(ignored.rdbuf());
    for (int line = 0; line < length; ++line) {
      // The generator looks at shape before the line is run, so it sees the effect of the earlier
      // lines but not of this one.
      program.push_back(generator.nextLine(shape));
      parse(program.back(), shape);
      ignored.str("");
    }
    std::cout.rdbuf(saved);
    std::string text = "program:\n";
    for (const std::string& line : program) text += "  " + line + "\n";
    Verdict verdict = verdictOf(runPlain(program, engine.dialect), text, engine, folder);
    if (verdict.kind == Verdict::Kind::Refused) {
      ++summary.refused;
      ++summary.refusals[verdict.text];
    }
    if (verdict.kind == Verdict::Kind::Agree) ++summary.agreed;
    if (verdict.kind == Verdict::Kind::Mismatch) {
      summary.mismatch = "seed " + std::to_string(programSeed) + ": " + verdict.text;
      return summary;
    }
  }
  return summary;
}

std::optional<EngineCommand> sqliteCommand() {
  // command -v fails when the shell finds no sqlite3 on its path, and the caller then gets no
  // engine.
  if (std::system("command -v sqlite3 > /dev/null 2>&1") != 0) return std::nullopt;
  // The options fit what verdictOf reads: no heading, one row to a line, and -bail so that the
  // first SQL error ends the run with a failing exit status. The shell's printf makes the two
  // control characters, and :memory: starts each program with an empty database. verdictOf appends
  // its redirections to this text.
  return EngineCommand{
      "sqlite3 -batch -bail -noheader -list -separator \"$(printf '\\037')\" -nullvalue \"$(printf '\\036')\" "
      ":memory:",
      *dialectNamed("sqlite")};
}
