// The lines are cut into shares at line feeds; each thread reads its share's
// lines into columns of its own until a line that must run alone, and the
// shares are then taken in order up to the first that stopped early, so that
// the rows added are exactly the lines before the first such line. Keys are
// checked once the rows are in, in row order, by the key watch; a repeated
// key sends its row and the rows after it back to run alone.
#include "language/statements/InsertRun.h"

#include <algorithm>
#include <vector>

#include "language/InterpreterState.h"
#include "language/statements/InsertFastPath.h"
#include "storage/CellColumn.h"
#include "storage/WorkerThreads.h"

namespace {
// Below this many bytes a share is not worth a thread.
constexpr std::size_t kShareBytes = std::size_t{64} << 10;
constexpr std::size_t kSmallestWindow = std::size_t{4} << 10;
constexpr std::size_t kLongestPause = std::size_t{1} << 16;
// The shortest INSERT line: "INSERT INTO r VALUES FROM ( 1 ) ;".
constexpr std::size_t kFewestLineBytes = 33;

struct Share {
  std::string_view lines;
  std::vector<CellColumn> cells;  // the rows read, a column each
  std::size_t rows = 0;
  std::size_t bytes = 0;  // of the lines read, their line feeds included
  bool whole = false;     // every line of the share was read
  bool failed = false;    // memory for the cells could not be had
};

// The whole lines of `lines` within its first `window` bytes (at least one line).
std::string_view linesWithin(std::string_view lines, std::size_t window) {
  if (lines.size() <= window) return lines;
  std::size_t lastLineFeed = lines.rfind('\n', window - 1);
  return lines.substr(0, lastLineFeed == std::string_view::npos ? lines.find('\n') + 1 : lastLineFeed + 1);
}

std::vector<Share> cut(std::string_view lines, unsigned threads, InsertRunSpace& space) {
  std::size_t count = std::max<std::size_t>(1, std::min<std::size_t>(threads, lines.size() / kShareBytes));
  std::vector<Share> shares(count);
  if (space.shares.size() < count) space.shares.resize(count);
  std::size_t start = 0;
  for (std::size_t i = 0; i < count; ++i) {
    shares[i].cells = std::move(space.shares[i]);
    std::size_t end = lines.size();
    // A long line may carry a share past where the next would begin.
    std::size_t lineFeed = i + 1 < count ? lines.find('\n', std::max(start, lines.size() / count * (i + 1))) : end;
    if (lineFeed < end) end = lineFeed + 1;
    shares[i].lines = lines.substr(start, end - start);
    start = end;
  }
  return shares;
}

// Whether a value of the row is longer than its column's size, which the
// line's warning would tell.
bool mayBeTooLong(const Relation& target, std::span<const std::string_view> values) {
  const std::vector<Attribute>& columns = target.getAttributes();
  for (std::size_t index = 0; index < columns.size(); ++index) {
    if (!columns[index].isInteger() && values[index].size() > static_cast<std::size_t>(columns[index].getTypeSize())) {
      return true;
    }
  }
  return false;
}

void readShare(Share& share, const Relation& target, const DBEngine& engine) {
  std::size_t width = target.getAttributes().size();
  share.cells.resize(width);
  // Each column holds its cells as the target's does, so that numbers are
  // read from their text here, on the threads. Room for every byte of the
  // lines in each column costs address space only; the cells take what they
  // write.
  for (std::size_t c = 0; c < width; ++c) {
    CellColumn& cells = share.cells[c];
    const CellColumn& targetCells = target.getAttributes()[c].getCells();
    if (cells.sameLayout(targetCells)) {
      cells.clear();
    } else {
      cells = targetCells.emptyLike();
    }
    cells.reserve(share.lines.size() / (kFewestLineBytes + 1) + 1, share.lines.size());
    cells.clearFailure();
  }
  RowValues row;
  std::string_view rest = share.lines;
  while (!rest.empty()) {
    std::size_t length = rest.find('\n');
    if (readRelshSpacedInsert(rest.substr(0, length), engine, row) != &target) return;
    std::span<const std::string_view> values = row.first(width);
    if (engine.diagnosing() && mayBeTooLong(target, values)) return;
    for (std::size_t c = 0; c < width; ++c) {
      if (share.cells[c].append(values[c])) continue;
      share.failed = true;
      return;
    }
    ++share.rows;
    share.bytes += length + 1;
    rest.remove_prefix(length + 1);
  }
  share.whole = true;
}

// Appends the rows of `shares` to `relation`; false when memory for them
// cannot be had, with the relation as it was.
bool addRows(Relation& relation, std::span<const Share> shares, Workers threads) {
  int before = relation.getRowCount();
  std::vector<Attribute>& columns = relation.mutableAttributes();
  std::vector<const CellColumn*> parts(shares.size());
  for (std::size_t c = 0; c < columns.size(); ++c) {
    for (std::size_t i = 0; i < shares.size(); ++i) parts[i] = &shares[i].cells[c];
    if (columns[c].getCells().appendColumns(parts, threads)) continue;
    relation.truncateRows(before);
    relation.clearAllocationFailure();
    return false;
  }
  return true;
}

// The bytes of the first `rows` lines of the shares.
std::size_t bytesOfLines(std::span<const Share> shares, std::size_t rows) {
  std::size_t bytes = 0;
  for (const Share& share : shares) {
    if (rows >= share.rows) {
      bytes += share.bytes;
      rows -= share.rows;
      continue;
    }
    std::size_t at = 0;
    for (; rows > 0; --rows) at = share.lines.find('\n', at) + 1;
    return bytes + at;
  }
  return bytes;
}

bool hasKey(const Relation& relation) {
  const std::vector<Attribute>& columns = relation.getAttributes();
  return std::any_of(columns.begin(), columns.end(), [](const Attribute& column) { return column.isKey(); });
}

// The rows of `relation` from `firstRow` on, up to `rows` of them, whose keys
// repeat no earlier row's (the key watch takes them in); the others go.
std::size_t keepUnrepeated(Relation& relation, std::size_t firstRow, std::size_t rows, DBEngine& engine) {
  if (!engine.diagnosing() || !hasKey(relation)) return rows;
  DiagnosticContext& place = engine.diagnosticContext();
  int repeated = place.keyWatch.firstRepeatedRow(relation, static_cast<int>(firstRow), place.edits, engine.workers().uncancellable());
  if (static_cast<std::size_t>(repeated) < firstRow + rows) relation.truncateRows(repeated);
  return static_cast<std::size_t>(repeated) - firstRow;
}

// The window and pause after a call that read `read` bytes and ran `ran` of them.
void adapt(InsertRunSpace& space, std::size_t read, std::size_t ran) {
  if (ran == 0) {
    space.pause = space.nextPause;
    space.nextPause = std::min(space.nextPause * 2, kLongestPause);
    space.window = kSmallestWindow;
    return;
  }
  space.nextPause = 1;
  space.window = ran == read ? std::min(space.window * 2, std::size_t{1} << 30) : std::max(kSmallestWindow, 2 * ran);
}
}  // namespace

std::size_t runInsertLines(std::string_view lines, DBEngine& engine, InsertRunSpace& space, std::size_t& bytes) {
  bytes = 0;
  if (!engine.settings().extensions || engine.settings().traces) return 0;
  if (space.pause > 0) {
    --space.pause;
    return 0;
  }
  RowValues row;
  const Relation* target = readRelshSpacedInsert(lines.substr(0, lines.find('\n')), engine, row);
  if (target == nullptr || engine.findRelations(target->getTableName()).size() != 1) {
    adapt(space, 0, 0);
    return 0;
  }
  lines = linesWithin(lines, space.window);
  // Every row read is added: a stop (Ctrl-C) waits for the lines' end.
  Workers threads = engine.workers().uncancellable();
  std::vector<Share> shares = cut(lines, threads.count(), space);
  runTasks(threads, shares.size(), [&](std::size_t index, std::size_t) { readShare(shares[index], *target, engine); });
  std::size_t rows = 0;
  std::size_t used = 0;
  bool failed = false;
  while (used < shares.size() && !failed) {
    const Share& share = shares[used++];
    failed = share.failed;
    rows += share.rows;
    if (!share.whole) break;
  }
  std::span<const Share> read = std::span<const Share>(shares).first(used);
  Relation& relation = *engine.findRelation(target->getTableName());
  auto firstRow = static_cast<std::size_t>(relation.getRowCount());
  if (!failed && rows > 0 && addRows(relation, read, threads)) {
    rows = keepUnrepeated(relation, firstRow, rows, engine);
    bytes = bytesOfLines(read, rows);
  } else {
    rows = 0;
  }
  for (std::size_t i = 0; i < shares.size(); ++i) space.shares[i] = std::move(shares[i].cells);
  adapt(space, lines.size(), bytes);
  if (rows == 0) return 0;
  engine.commandLog().appendTypedRowLines(relation.getTableName(), relation, firstRow, rows);
  interpreterState(engine).lastOutcome = Outcome::Done;
  return rows;
}
