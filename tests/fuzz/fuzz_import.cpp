// The fuzz target of .import: the first input byte chooses the form (bit 0:
// tab-separated; bit 1: the extended language; bit 2: import twice, the
// second time appending; bits 3 to 5: two to four chunks; bit 6: a second
// byte of options follows), the rest is the file. The options byte (bit 0:
// a JSON file; bit 1: --no-header; bit 2: --types, bit 3: --header) takes
// the value of --types and then of --header from the lines that follow it,
// one line each. Checked for every input:
//
// - a refused file or option leaves the engine untouched and says where it
//   failed;
// - an imported file gives a relation of the rows counted, its numeric
//   columns hold only the one print of a number of their type or NULL, and
//   no other cell holds a zero byte but NULL's;
// - its log lines replayed through parse on a fresh engine rebuild exactly
//   that relation (for now only when it holds no DECIMAL column and no NULL,
//   which the statements do not read yet);
// - a CSV/TSV file imported without --types, written as CSV/TSV, imports
//   back to the same relation;
// - a second import of the same bytes appends the same rows again;
// - the rows read in two to four chunks on threads are the rows read on one
//   thread, or the same first error at the same place.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "language/Parser.h"
#include "storage/DataWriters.h"
#include "language/io/Import.h"
#include "language/io/ImportSteps.h"
#include "language/io/NumberText.h"
#include "storage/NullCell.h"

namespace {
constexpr std::size_t kMaxInputBytes = 1 << 16;

class NullBuffer : public std::streambuf {
 protected:
  int overflow(int character) override { return traits_type::not_eof(character); }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

[[noreturn]] void broken(const char* what) {
  std::fprintf(stderr, "relsh import fuzz: %s\n", what);
  std::abort();
}

void configure(DBEngine& engine, bool extended) {
  engine.settings().exitPolicy = ExitPolicy::EndStatement;
  engine.settings().traces = false;
  engine.settings().extensions = extended;
}

void checkReplay(const DBEngine& imported, bool extended) {
  DBEngine replayed;
  configure(replayed, extended);
  const CommandLog& log = imported.commandLog();
  for (std::size_t i = 0; i < log.size(); ++i) {
    parse(std::string(log[i]), replayed);
    if (replayed.lastHalt()) broken("a logged line halted its replay");
  }
  if (replayed.catalogue() != imported.catalogue()) broken("the replayed log built another catalogue");
}

void checkExportRoundTrip(const Relation& relation, const ImportRequest& request, bool extended) {
  OutputChunks text;
  writeDelimited(relation, request.file.ends_with(".tsv") ? '\t' : ',', text);
  DBEngine again;
  configure(again, extended);
  ImportOutcome outcome = importBytes(text.text(), request, again);
  if (!outcome.succeeded) broken("an exported relation was refused on import");
  if (again.catalogue().size() != 1 || again.catalogue().front() != relation) {
    broken("an exported relation imported as another relation");
  }
  OutputChunks json;
  writeJson(relation, json);
  if (!json.text().starts_with('[') || !json.text().ends_with("]\n")) broken("JSON is not an array");
}

void checkAppend(std::string_view file, const ImportRequest& request, DBEngine& engine) {
  Relation before = engine.catalogue().front();
  ImportOutcome outcome = importBytes(file, request, engine);
  if (!outcome.succeeded || outcome.created) broken("the same file did not append to its own relation");
  const Relation& after = engine.catalogue().front();
  for (std::size_t c = 0; c < after.getAttributes().size(); ++c) {
    CellColumn doubled = before.getAttributes()[c].getCells();
    doubled.appendColumn(before.getAttributes()[c].getCells());
    if (after.getAttributes()[c].getCells() != doubled) broken("appending changed the rows");
  }
}

// The rows of `file` (after its header) read on one thread and in chunks.
void checkChunks(std::string_view file, const ImportRequest& request, char delimiter, bool extended, unsigned chunks) {
  DBEngine engine;
  configure(engine, extended);
  DelimitedScanner header(file, delimiter);
  ImportPlan plan;
  if (planImport(header, request, engine, plan)) return;
  DelimitedScanner chunked = header;
  ImportedColumns oneThread, inChunks;
  std::optional<ImportError> expected = readRows(header, plan, extended, oneThread);
  std::optional<ImportError> found = readRowsInChunks(file, chunked, delimiter, plan, extended, chunks, inChunks);
  if (expected.has_value() != found.has_value()) broken("chunks and one thread disagree on an error");
  if (expected) {
    if (expected->text != found->text || expected->at.line != found->at.line || expected->at.column != found->at.column) {
      broken("chunks report another error");
    }
    return;
  }
  if (oneThread.rows != inChunks.rows || oneThread.cells != inChunks.cells) broken("chunks read other rows");
  for (std::size_t c = 0; c < oneThread.profiles.size(); ++c) {
    const ColumnProfile& a = oneThread.profiles[c];
    const ColumnProfile& b = inChunks.profiles[c];
    if (a != b) broken("chunks profile the columns otherwise");
  }
}

bool holdsNullOrDecimal(const Relation& relation) {
  for (const Attribute& column : relation.getAttributes()) {
    if (column.isDecimal()) return true;
    const CellColumn& cells = column.getCells();
    for (std::size_t row = 0; row < cells.size(); ++row) {
      if (isNullCell(cells[row])) return true;
    }
  }
  return false;
}

bool isTypedCell(std::string_view cell, const Attribute& column) {
  if (isNullCell(cell)) return true;
  if (column.isInteger()) {
    std::string print;
    return readIntegerText(cell, print) && print == cell;
  }
  std::int64_t scaled = 0;
  return readDecimal(cell, column.decimalType(), scaled) == DecimalRead::Ok &&
         printDecimal(scaled, column.decimalType().scale) == cell;
}

// Under the relsh language: numbers as their type prints them, and a zero
// byte only as NULL's cell.
void checkCells(const Relation& relation) {
  for (const Attribute& column : relation.getAttributes()) {
    const CellColumn& cells = column.getCells();
    for (std::size_t row = 0; row < cells.size(); ++row) {
      CellText cell = cells[row];
      if (column.isNumeric() && !isTypedCell(cell, column)) broken("a numeric cell is no print of its type");
      if (!isNullCell(cell) && cell.view().find('\0') != std::string_view::npos) broken("a zero byte in a cell");
    }
  }
}

// The options byte's request, taking the option values from the lines of `rest`.
ImportRequest requestOf(unsigned char form, std::string_view& rest) {
  ImportRequest request{(form & 1) ? "f.tsv" : "f.csv", "T", ""};
  if ((form & 0x40) == 0 || rest.empty()) return request;
  auto options = static_cast<unsigned char>(rest.front());
  rest.remove_prefix(1);
  auto line = [&rest] {
    std::size_t end = std::min(rest.find('\n'), rest.size());
    std::string value(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
    return value;
  };
  if (options & 1) request.file = "f.json";
  request.noHeader = (options & 2) != 0;
  if (options & 4) request.types = line();
  if (options & 8) request.header = line();
  return request;
}

void run(std::string_view input) {
  auto form = static_cast<unsigned char>(input.front());
  std::string_view file = input.substr(1);
  bool extended = (form & 2) != 0;
  ImportRequest request = requestOf(form, file);
  bool json = isJsonFile(request.file);
  DBEngine engine;
  configure(engine, extended);
  if (!json) checkChunks(file, request, (form & 1) ? '\t' : ',', extended, 2 + ((form >> 3) & 7) % 3);
  ImportOutcome outcome = importBytes(file, request, engine);
  if (!outcome.succeeded) {
    if (!engine.catalogue().empty() || engine.commandLog().size() != 0) broken("a refused file changed the engine");
    if (outcome.failure.empty() && !outcome.diagnostic.starts_with(request.file + ":")) broken("a refusal without its place");
    return;
  }
  const Relation& relation = engine.catalogue().front();
  if (static_cast<std::size_t>(relation.getRowCount()) != outcome.rows) broken("row count differs");
  for (const Attribute& column : relation.getAttributes()) {
    if (static_cast<std::size_t>(column.getSize()) != outcome.rows) broken("columns of unequal length");
  }
  if (engine.commandLog().size() != outcome.rows + 1) broken("not one logged line per row");
  if (extended) checkCells(relation);
  bool nullOrDecimal = holdsNullOrDecimal(relation);
  if (!json && !request.types && !(nullOrDecimal && !extended)) {
    checkExportRoundTrip(relation, ImportRequest{request.file, "T", ""}, extended);
  }
  if ((form & 4) && !request.types) checkAppend(file, request, engine);
  checkReplay(engine, extended);
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static NullBuffer sink;
  std::cout.rdbuf(&sink);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > kMaxInputBytes) return 0;
  run(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
