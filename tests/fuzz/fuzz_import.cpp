// The fuzz target of .import: the first input byte chooses the form (bit 0:
// tab-separated; bit 1: the extended language; bit 2: import twice, the
// second time appending; bits 3 and up: two to four chunks), the rest is the
// file. Checked for every input:
//
// - a refused file leaves the engine untouched and says where it failed;
// - an imported file gives a relation of the rows counted, its log lines
//   replayed through parse on a fresh engine rebuild exactly that relation,
//   and the relation written as CSV/TSV imports back to the same relation;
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
void checkChunks(std::string_view file, char delimiter, bool extended, unsigned chunks) {
  DBEngine engine;
  DelimitedScanner header(file, delimiter);
  ImportPlan plan;
  if (planImport(header, ImportRequest("f.csv", "T"), engine, plan)) return;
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
    if (a.allCanonicalIntegers != b.allCanonicalIntegers || a.longest != b.longest || a.quotesInside != b.quotesInside) {
      broken("chunks profile the columns otherwise");
    }
  }
}

void run(std::string_view input) {
  auto form = static_cast<unsigned char>(input.front());
  std::string_view file = input.substr(1);
  bool extended = (form & 2) != 0;
  ImportRequest request{(form & 1) ? "f.tsv" : "f.csv", "T", ""};
  DBEngine engine;
  configure(engine, extended);
  checkChunks(file, (form & 1) ? '\t' : ',', extended, 2 + (form >> 3) % 3);
  ImportOutcome outcome = importBytes(file, request, engine);
  if (!outcome.succeeded) {
    if (!engine.catalogue().empty() || engine.commandLog().size() != 0) broken("a refused file changed the engine");
    if (!outcome.diagnostic.starts_with(request.file + ":")) broken("a refusal without its place");
    return;
  }
  const Relation& relation = engine.catalogue().front();
  if (static_cast<std::size_t>(relation.getRowCount()) != outcome.rows) broken("row count differs");
  for (const Attribute& column : relation.getAttributes()) {
    if (static_cast<std::size_t>(column.getSize()) != outcome.rows) broken("columns of unequal length");
  }
  if (engine.commandLog().size() != outcome.rows + 1) broken("not one logged line per row");
  checkExportRoundTrip(relation, request, extended);
  if (form & 4) checkAppend(file, request, engine);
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
