// The fuzz targets' harness: the input bytes are lines (split at '\n') that
// run one by one on one engine under the session policy, so that fatal errors
// end a statement and not the fuzzer. Standard output and standard error are
// discarded.
//
// Bounds, so that one input cannot run without end: at most kMaxInputBytes
// bytes and kMaxLines lines are read, and every line must fit the WorkBudget.
// After every line the engine must be back at rest: no halt recorded, no
// nesting, no open file, and every relation's columns equally long. At the
// end, the run is saved and replayed on a fresh engine, which must rebuild the
// catalogue exactly (see ReplayOracle.h), and an OPEN must leave every file as
// it was. A line that halts or is abandoned
// (other than an OPEN, whose earlier replayed lines keep their effect) must
// leave the catalogue as it was; this is checked while the catalogue is small.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "FuzzHarness.h"

#include <algorithm>
#include "ReplayOracle.h"
#include "ScratchFolder.h"
#include "WorkBudget.h"
#include "language/InterpreterState.h"
#include "language/Parser.h"

namespace {
constexpr std::size_t kMaxInputBytes = 1 << 16;
constexpr std::size_t kMaxLines = 256;

class NullBuffer : public std::streambuf {
 protected:
  int overflow(int character) override { return traits_type::not_eof(character); }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

// Standard output and standard error go nowhere while it lives.
class DiscardOutput {
 public:
  DiscardOutput() : previousOut(std::cout.rdbuf(&sink)), previousErr(std::cerr.rdbuf(&sink)) {}
  ~DiscardOutput() {
    std::cout.rdbuf(previousOut);
    std::cerr.rdbuf(previousErr);
  }
  DiscardOutput(const DiscardOutput&) = delete;
  DiscardOutput& operator=(const DiscardOutput&) = delete;

 private:
  NullBuffer sink;
  std::streambuf* previousOut;
  std::streambuf* previousErr;
};

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "relsh fuzz: %s\n", what);
  std::abort();
}

void checkAtRest(DBEngine& engine, bool parsed) {
  InterpreterState& state = interpreterState(engine);
  if (engine.halted()) broken("a halt is still recorded after parse returned");
  if (parsed && halts(state.lastOutcome) != engine.lastHalt().has_value()) {
    broken("the line's outcome and its halt disagree");
  }
  if (state.parseDepth != 0 || state.expressionDepth != 0 || state.replayDepth != 0) broken("nesting not unwound");
  if (!state.openFiles.empty()) broken("a replayed file is still marked open");
  if (!state.renameJournal.empty()) broken("the rename journal was not emptied");
  for (const Relation& relation : engine.catalogue()) {
    for (const Attribute& attribute : relation.getAttributes()) {
      if (attribute.getSize() != relation.getRowCount()) broken("columns of unequal length");
    }
  }
}

constexpr double kFingerprintedCells = 20000;

double cellCount(const DBEngine& engine) {
  double cells = 0;
  for (const Relation& relation : engine.catalogue()) {
    cells += static_cast<double>(relation.getRowCount()) * relation.getSize();
  }
  return cells;
}

// A hash of every name, type, key flag, size and cell of the catalogue.
std::size_t fingerprint(const DBEngine& engine) {
  std::size_t hash = engine.catalogue().size();
  auto mix = [&hash](std::size_t value) { hash = (hash ^ value) * 1099511628211u; };
  std::hash<std::string_view> text;
  for (const Relation& relation : engine.catalogue()) {
    mix(text(relation.getTableName()));
    for (const Attribute& attribute : relation.getAttributes()) {
      mix(text(attribute.getName()));
      mix(text(attribute.getType()));
      mix(static_cast<std::size_t>(attribute.getTypeSize()) * 2 + attribute.isKey());
      for (int row = 0; row < attribute.getSize(); ++row) mix(text(attribute.cell(row).str()));
    }
  }
  return hash;
}

// A line that only opens a file: the relsh language runs several statements
// of a line, and a SAVE after the OPEN writes a file as it should.
bool opensAFile(const std::string& line) {
  TokenList tokens = tokenize(line);
  return !tokens.empty() && tokens.front() == "OPEN" && std::count(line.begin(), line.end(), ';') <= 1;
}

void runLine(const std::string& line, DBEngine& engine, const LineFunction& runner) {
  bool opens = opensAFile(line);
  bool watched = cellCount(engine) <= kFingerprintedCells && !opens;
  std::size_t before = watched ? fingerprint(engine) : 0;
  FolderSnapshot files = opens ? snapshotFolder() : FolderSnapshot{};
  bool parsed = runner(line);
  checkAtRest(engine, parsed);
  // A shell command runs no statement: the halt on record is the last statement's.
  if (watched && parsed && engine.lastHalt() && fingerprint(engine) != before) {
    broken("a statement that halted or was abandoned changed the catalogue");
  }
  if (opens && snapshotFolder() != files) broken("OPEN changed a file");
}

void runLines(std::string_view input, DBEngine& engine, const LineFunction& runner) {
  std::size_t linesRead = 0;
  while (linesRead < kMaxLines && WorkBudget::engineWithinBounds(engine)) {
    std::size_t end = input.find('\n');
    std::string line(input.substr(0, end));
    ++linesRead;
    if (WorkBudget::allows(line, engine)) runLine(line, engine, runner);
    if (end == std::string_view::npos) return;
    input.remove_prefix(end + 1);
  }
}
}  // namespace

int runFuzzInput(const std::uint8_t* data, std::size_t size, const LineRunner& runnerFor, const EngineSettings& settings,
                 const char* dataFile) {
  if (size > kMaxInputBytes) return 0;
  emptyScratchFolder();
  if (dataFile != nullptr) {
    std::ofstream(dataFile, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  DiscardOutput quiet;
  DBEngine engine;
  engine.settings() = settings;
  engine.settings().exitPolicy = ExitPolicy::EndStatement;
  // Odd-sized inputs show relations as grids, so that both displays run.
  if (size % 2 == 1) engine.settings().displayForm = DisplayForm::Grid;
  LineFunction runner = runnerFor(engine);  // lives until the replay is checked
  runLines(std::string_view(reinterpret_cast<const char*>(data), size), engine, runner);
  if (const char* fault = replayDiffers(engine)) broken(fault);
  return 0;
}
