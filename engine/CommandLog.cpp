// The log is its text lines in one compact column, and between them runs of
// lines kept as the rows they stand for. A run remembers how many text lines
// come before it, so that a position in the log finds its line with one
// binary search over the runs.
#include "engine/CommandLog.h"

#include <algorithm>

#include "storage/Relation.h"

// Stores logged lines either as text or as rows and gives both back by one log position. A line
// enters as text through append, and keepLastLineAsRow may then turn it into a row, while the two
// bulk appends add rows with no text at all. Throughout, lineCount equals the text lines plus the
// rowCount of every run. Single lines are found through runOf, whole passes go through Reader, and
// fatal marks are log positions, so they hold whichever way a line is kept.
std::size_t CommandLog::append(std::string_view line) {
  // On failure the position returned is one past the last line, which markFatal ignores as long as
  // no later line takes it.
  if (!lines.append(line)) return lineCount;
  return lineCount++;
}

namespace {
// Whether the shape's lines go into `name`, for the rows of `relation`'s
// columns as they are now (and, if so, holds them up to `row`).
bool shapeFits(const RowLineShape& shape, std::string_view name, const Relation& relation, std::size_t row) {
  constexpr std::string_view kInto = "INSERT INTO ";
  const std::string& prefix = shape.prefix;
  // The size test keeps the index of the space in range. For the name "T" the space must stand at
  // 12 + 1 = 13; without that test "T" would also match lines into "TAB".
  if (prefix.size() <= kInto.size() + name.size() || prefix.compare(kInto.size(), name.size(), name) != 0 ||
      prefix[kInto.size() + name.size()] != ' ') {
    return false;
  }
  const std::vector<Attribute>& columns = relation.getAttributes();
  if (columns.size() != shape.columns.size()) return false;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    // Compared by identity, not by contents: the shape fits only if the column hands out the very
    // rows the shape already holds.
    if (columns[c].getCells().keepRows(row + 1) != shape.columns[c].get()) return false;
  }
  return true;
}

// Runs looked back over for a shape to share: loads that take turns between
// a few relations share them all the same.
constexpr std::size_t kShapesLookedBack = 8;
}  // namespace

const std::shared_ptr<const RowLineShape>* CommandLog::recentShape(std::string_view name, const Relation& relation,
                                                                   std::size_t row) const {
  // Newest run first. The pointer returned leads into `runs`, so callers copy the shared_ptr
  // before they push another run.
  for (std::size_t back = 0; back < std::min(runs.size(), kShapesLookedBack); ++back) {
    const std::shared_ptr<const RowLineShape>& shape = runs[runs.size() - 1 - back].shape;
    if (shapeFits(*shape, name, relation, row)) return &shape;
  }
  return nullptr;
}

bool CommandLog::keepLastLineAsRow(std::string_view name, const Relation& relation, std::size_t row) {
  if (lineCount == 0 || lines.empty()) return false;
  if (!runs.empty() && runs.back().at + runs.back().rowCount == lineCount) return false;  // the last line is a row's
  const std::shared_ptr<const RowLineShape>* recent = recentShape(name, relation, row);
  std::shared_ptr<const RowLineShape> fresh;
  if (recent == nullptr) fresh = rowLineShape(name, relation, typedForms(relation), row + 1);
  const RowLineShape& shape = recent != nullptr ? **recent : *fresh;
  // Nothing in the log has changed up to here, so a line that differs by a single byte simply
  // stays text.
  if (!isRowLine(shape, row, lines.textAt(lines.size() - 1))) return false;
  lines.truncate(lines.size() - 1);
  Run* last = runs.empty() ? nullptr : &runs.back();
  // The candidate line is already counted, hence the + 1: a run at 10 with 3 rows covers 10 to 12
  // and grows when lineCount is 14 and `row` is firstRow + 3.
  if (last != nullptr && last->shape.get() == &shape && last->at + last->rowCount + 1 == lineCount &&
      last->firstRow + last->rowCount == row) {
    ++last->rowCount;
    return true;
  }
  std::shared_ptr<const RowLineShape> kept = recent != nullptr ? *recent : std::move(fresh);
  // lines.size() is read after the truncation, so textBefore does not count the line that just
  // became a row.
  runs.push_back({lineCount - 1, lines.size(), row, 1, std::move(kept)});
  return true;
}

void CommandLog::appendRowLines(std::string_view name, const Relation& relation, const std::vector<ValueForm>& forms,
                                std::size_t firstRow, std::size_t rowCount) {
  if (rowCount == 0) return;
  runs.push_back({lineCount, lines.size(), firstRow, rowCount, rowLineShape(name, relation, forms, firstRow + rowCount)});
  lineCount += rowCount;
}

void CommandLog::appendTypedRowLines(std::string_view name, const Relation& relation, std::size_t firstRow,
                                     std::size_t rowCount) {
  if (rowCount == 0) return;
  std::size_t lastRow = firstRow + rowCount - 1;
  std::vector<ValueForm> forms = typedForms(relation);
  const std::shared_ptr<const RowLineShape>* recent = recentShape(name, relation, lastRow);
  // A recent shape may come from appendRowLines with other forms, and here there is no logged text
  // to compare with, so the forms themselves must agree before it is shared.
  bool typed = recent != nullptr && std::equal(forms.begin(), forms.end(), (*recent)->forms.begin(), (*recent)->forms.end(),
                                               [](const ValueForm& a, const ValueForm& b) {
                                                 return a.quoted == b.quoted && a.doubled == b.doubled &&
                                                        a.nullable == b.nullable;
                                               });
  std::shared_ptr<const RowLineShape> shape = typed ? *recent : rowLineShape(name, relation, forms, lastRow + 1);
  Run* last = runs.empty() ? nullptr : &runs.back();
  // No + 1 as in keepLastLineAsRow, since these lines are not counted yet.
  if (last != nullptr && last->shape == shape && last->at + last->rowCount == lineCount &&
      last->firstRow + last->rowCount == firstRow) {
    last->rowCount += rowCount;
  } else {
    runs.push_back({lineCount, lines.size(), firstRow, rowCount, std::move(shape)});
  }
  lineCount += rowCount;
}

const CommandLog::Run* CommandLog::runOf(std::size_t index, std::size_t& textBefore) const {
  auto after = std::upper_bound(runs.begin(), runs.end(), index, [](std::size_t at, const Run& run) { return at < run.at; });
  if (after == runs.begin()) {
    textBefore = index;
    return nullptr;
  }
  const Run& run = *(after - 1);
  if (index < run.at + run.rowCount) return &run;
  textBefore = run.textBefore + (index - run.at - run.rowCount);
  return nullptr;
}

std::string CommandLog::operator[](std::size_t index) const {
  std::size_t textIndex = 0;
  const Run* run = runOf(index, textIndex);
  if (run == nullptr) return std::string(lines[textIndex]);
  std::string line;
  appendRowLine(*run->shape, run->firstRow + (index - run->at), line);
  return line;
}

bool CommandLog::intact() const {
  return std::all_of(runs.begin(), runs.end(), [](const Run& run) { return rowsIntact(*run.shape); });
}

std::string_view CommandLog::Reader::next() {
  std::size_t at = index++;
  // Log order lets two cursors replace the binary search: textIndex moves only on text lines, and
  // `run` only after a run's last row.
  if (run == log.runs.size() || at < log.runs[run].at) return log.lines.textAt(textIndex++);
  const Run& current = log.runs[run];
  if (at + 1 == current.at + current.rowCount) ++run;
  built.clear();
  appendRowLine(*current.shape, current.firstRow + (at - current.at), built);
  return built;
}

void CommandLog::markFatal(std::size_t index) {
  if (index >= lineCount || isFatal(index)) return;
  // Inserting in place keeps the ascending order that isFatal's binary search needs: marking 5 in
  // {3, 9} gives {3, 5, 9}.
  fatalLines.insert(std::upper_bound(fatalLines.begin(), fatalLines.end(), index), index);
}

bool CommandLog::isFatal(std::size_t index) const {
  return std::binary_search(fatalLines.begin(), fatalLines.end(), index);
}

std::vector<std::string> CommandLog::toStrings() const {
  std::vector<std::string> copy;
  copy.reserve(lineCount);
  Reader reader(*this);
  // Each view is copied at once, because the next call may overwrite it.
  for (std::size_t i = 0; i < lineCount; ++i) copy.emplace_back(reader.next());
  return copy;
}
