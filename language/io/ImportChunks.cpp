// The rows of a large file are read on several threads, a chunk each. A
// chunk ends just after a line feed, but that line feed may stand inside a
// quoted value, which only the chunks before it can tell: the first chunk
// begins at a record, and a chunk read from a record's start that ends at a
// record's end leaves the next one at a record's start, by induction. A
// chunk that does not (its last quote is left open) sends the whole read
// back to one thread. The chunks' columns are then joined in file order, and
// the first error in file order is the one reported, at its line in the file.
#include <algorithm>

#include "language/LanguageMessages.h"
#include "language/io/ImportSteps.h"
#include "storage/WorkerThreads.h"

namespace {
constexpr std::size_t kMinimumChunkBytes = std::size_t{2} << 20;
constexpr unsigned kMostThreads = 16;
constexpr std::size_t kMinimumChunkColumnBytes = std::size_t{64} << 10;

struct Chunk {
  std::string_view bytes;
  ImportedColumns columns;
  std::optional<ImportError> error;
  std::size_t lineFeeds = 0;
};

}  // namespace

Workers importThreads(std::size_t bytes, Workers workers) {
  std::size_t byBytes = std::max<std::size_t>(1, bytes / kMinimumChunkBytes);
  unsigned most = std::min(kMostThreads, workers.count());
  return Workers(static_cast<unsigned>(std::min<std::size_t>(most, byBytes)), workers.sharedPool());
}

namespace {

// `rows` cut into `count` chunks, each ending just after a line feed (the last at the end).
std::vector<Chunk> cut(std::string_view rows, unsigned count) {
  std::vector<Chunk> chunks(count);
  std::size_t start = 0;
  for (unsigned i = 0; i < count; ++i) {
    std::size_t end = rows.size();
    if (i + 1 < count) {
      std::size_t lineFeed = rows.find('\n', std::max(start, rows.size() / count * (i + 1)));
      end = lineFeed == std::string_view::npos ? rows.size() : lineFeed + 1;
    }
    chunks[i].bytes = rows.substr(start, end - start);
    start = end;
  }
  return chunks;
}

// Column `c` of every chunk, in order, into `target`, the first chunk's, a
// chunk a task on the threads (a column's copy is mostly fresh memory to
// fault in, which the threads share); false when memory for it cannot be had.
bool joinColumn(std::vector<Chunk>& chunks, std::size_t c, CellColumn& target, Workers threads) {
  std::vector<const CellColumn*> parts;
  for (std::size_t i = 1; i < chunks.size(); ++i) parts.push_back(&chunks[i].columns.cells[c]);
  if (!target.appendColumns(parts, threads)) return false;
  for (std::size_t i = 1; i < chunks.size(); ++i) chunks[i].columns.cells[c] = CellColumn();
  return true;
}

// The chunks' columns joined in file order; false when memory for one of
// them cannot be had.
bool join(std::vector<Chunk>& chunks, ImportedColumns& columns, Workers threads) {
  columns = std::move(chunks.front().columns);
  for (std::size_t c = 0; c < columns.cells.size(); ++c) {
    if (!joinColumn(chunks, c, columns.cells[c], threads)) return false;
  }
  for (std::size_t i = 1; i < chunks.size(); ++i) {
    for (std::size_t c = 0; c < columns.profiles.size(); ++c) {
      columns.profiles[c] = joined(columns.profiles[c], chunks[i].columns.profiles[c]);
    }
    columns.rows += chunks[i].columns.rows;
  }
  return true;
}
}  // namespace

std::optional<ImportError> readAllRows(std::string_view file, DelimitedScanner& scanner, char delimiter,
                                       const ImportPlan& plan, bool extended, Workers workers,
                                       ImportedColumns& columns) {
  std::size_t bytes = file.size() - scanner.offset();
  Workers chunks = importThreads(bytes, workers);
  // Each chunk has columns of its own, to be joined after: a wide file whose
  // chunks would hold but a few values a column is read whole on one thread.
  std::size_t byWidth = std::max<std::size_t>(1, bytes / (plan.names.size() * kMinimumChunkColumnBytes));
  if (byWidth < chunks.count()) chunks = Workers(static_cast<unsigned>(byWidth), chunks.sharedPool());
  return readRowsInChunks(file, scanner, delimiter, plan, extended, chunks, columns, workers);
}

std::optional<ImportError> readRowsInChunks(std::string_view file, DelimitedScanner& scanner, char delimiter,
                                            const ImportPlan& plan, bool extended, Workers count,
                                            ImportedColumns& columns, std::optional<Workers> joinThreads) {
  std::string_view rows = file.substr(scanner.offset());
  if (count.count() <= 1) return readRows(scanner, plan, extended, columns);
  std::vector<Chunk> chunks = cut(rows, count.count());
  runTasks(count, chunks.size(), [&](std::size_t index, std::size_t) {
    Chunk& chunk = chunks[index];
    DelimitedScanner reader(chunk.bytes, delimiter, false);
    chunk.error = readRows(reader, plan, extended, chunk.columns);
    chunk.lineFeeds = reader.lineNumber() - 1;
  });
  std::size_t firstLine = scanner.lineNumber();
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    std::optional<ImportError>& error = chunks[i].error;
    if (error && error->text == msg::kCsvUnterminatedQuote && i + 1 < chunks.size()) {
      return readRows(scanner, plan, extended, columns);  // a quoted value runs on past the chunk
    }
    if (error) {
      error->at.line += firstLine - 1;
      return error;
    }
    firstLine += chunks[i].lineFeeds;
  }
  if (!join(chunks, columns, joinThreads.value_or(count))) return ImportError{{scanner.lineNumber(), 1}, std::string(msg::kCsvOutOfMemory)};
  return std::nullopt;
}
