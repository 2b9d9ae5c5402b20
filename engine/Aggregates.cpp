/*
 * Computes one result column per call, with one cell per group, for row counts, cell counts, sums,
 * means, minima and maxima. aggregateColumn picks the function; most paths fold the rows into one
 * accumulator per group through foldByGroup, then print the accumulators as cell text in group
 * order. ReadIntegers is shared by the aggregates of one grouping, so that a column several of
 * them read is turned into numbers once. Failures travel through `problem`: a column returned
 * after it was set may be empty or cut short, so callers must test it before using the result.
 */
#include "engine/Aggregates.h"

#include <algorithm>
#include <atomic>
#include <optional>

#include "engine/CellAt.h"
#include "engine/EngineMessages.h"
#include "engine/FoldByGroup.h"
#include "engine/IntegerCell.h"
#include "storage/Decimal.h"
#include "storage/NullCell.h"

namespace {
Attribute integerColumn(const std::string& name) { return Attribute(name, "INTEGER", false, 0); }

// Writes the digits backwards from the end of the buffer, least significant first. 128 bits need
// at most 39 digits and a sign, so 48 characters suffice.
void appendInteger(CellColumn& cells, __int128 value) {
  char text[48];
  char* end = text + sizeof text;
  char* at = end;
  bool negative = value < 0;
  // Negated as unsigned, because the most negative value has no positive counterpart in the signed
  // type.
  unsigned __int128 magnitude = negative ? -static_cast<unsigned __int128>(value) : static_cast<unsigned __int128>(value);
  // Runs at least once, so zero prints as "0" and not as an empty cell.
  do {
    *--at = static_cast<char>('0' + static_cast<int>(magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) *--at = '-';
  cells.append(std::string_view(at, static_cast<std::size_t>(end - at)));
}

// Takes the group sizes when the grouping already carries them; otherwise counts with a pass over
// the rows.
std::vector<std::int64_t> rowCounts(const Groups& groups) {
  if (!groups.sizes.empty()) return std::vector<std::int64_t>(groups.sizes.begin(), groups.sizes.end());
  return foldByGroup<std::int64_t>(
      groups.ofRows.view(), groups.count, groups.threads, 0, [](std::int64_t& count, std::size_t) { ++count; },
      [](std::int64_t& into, std::int64_t from) { into += from; });
}

Attribute countColumn(const std::string& name, const Groups& groups) {
  Attribute column = integerColumn(name);
  for (std::int64_t count : rowCounts(groups)) appendInteger(column.getCells(), count);
  return column;
}

// count c: the rows whose cell is not NULL.
Attribute countCellsColumn(const std::string& name, const Attribute& source, const Groups& groups) {
  const CellColumn& cells = source.getCells();
  std::vector<std::int64_t> counts = foldByGroup<std::int64_t>(
      groups.ofRows.view(), groups.count, groups.threads, 0,
      [&cells](std::int64_t& count, std::size_t row) { count += !isNullAt(cells, row); },
      [](std::int64_t& into, std::int64_t from) { into += from; });
  Attribute column = integerColumn(name);
  for (std::int64_t count : counts) appendInteger(column.getCells(), count);
  return column;
}

// Sums and counts in 128 bits: no sum of fewer than 2^64 values of 64 bits
// overflows them, so a sum is refused only when its total does not fit, in
// whatever order its values come.
struct Total {
  __int128 sum = 0;
  std::int64_t count = 0;
};

// Sums and counts by group of the cells that are not NULL: of the numbers
// read once when other aggregates read the column too, else of each cell
// read as it is folded, in one pass (the first cell that cannot be read, in
// row order whatever the threads, is the one reported).
std::optional<std::vector<Total>> groupTotals(const Attribute& source, const Groups& groups, ReadIntegers& integers,
                                              std::string& problem) {
  // Merges the partial totals of one group; addition makes the outcome independent of how the rows
  // were divided.
  auto combine = [](Total& into, const Total& from) {
    into.sum += from.sum;
    into.count += from.count;
  };
  if (integers.shared(source)) {
    // On a null pointer `problem` is already set, so the empty optional only passes the failure
    // on.
    const ReadNumbers* numbers = integers.of(source, groups, problem);
    if (numbers == nullptr) return std::nullopt;
    return foldByGroup<Total>(
        groups.ofRows.view(), groups.count, groups.threads, Total{},
        [numbers](Total& total, std::size_t row) {
          if (numbers->isNull(row)) return;
          total.sum += numbers->values[row];
          ++total.count;
        },
        combine);
  }
  const CellColumn& cells = source.getCells();
  bool decimal = source.isDecimal();
  // The lowest unreadable row met so far by any thread; SIZE_MAX means none.
  std::atomic<std::size_t> firstBad{SIZE_MAX};
  std::vector<Total> totals = foldByGroup<Total>(
      groups.ofRows.view(), groups.count, groups.threads, Total{},
      [&](Total& total, std::size_t row) {
        std::int64_t value = 0;
        if (!readNumberCellAt(cells, row, decimal, value)) {
          // A failed read means either NULL or an unreadable cell. NULL adds to neither sum nor
          // count, so a group of NULLs alone ends with count 0.
          if (isNullAt(cells, row)) return;
          std::size_t seen = firstBad.load(std::memory_order_relaxed);
          // Lowers firstBad to this row unless a smaller one is there. A failed exchange reloads
          // `seen`, so the loop ends once another thread has stored an earlier row. With 90
          // stored, row 40 replaces it and row 95 leaves it alone.
          while (row < seen && !firstBad.compare_exchange_weak(seen, row, std::memory_order_relaxed)) {
          }
          return;
        }
        total.sum += value;
        ++total.count;
      },
      combine);
  if (firstBad == SIZE_MAX) return totals;
  CellText cell = cellAt(cells, firstBad);
  problem = msg::cellNotInteger("group", source.getName(), cell);
  return std::nullopt;
}

// The type of a sum of `source`, and of its mean.
Attribute sumType(const std::string& name, const Attribute& source) {
  // A DECIMAL sum keeps the scale of its source but gets the full width, since a total can need
  // more digits than its cells.
  if (!source.isDecimal()) return integerColumn(name);
  return Attribute(name, decimalTypeText({kMaxDecimalDigits, source.decimalType().scale}), false, 0);
}
// Four more digits than the source, within the limit: scale 2 gives 6, scale 16 gives 18 and not
// 20.
int meanScale(const Attribute& source) { return std::min(source.decimalType().scale + 4, kMaxDecimalDigits); }

// Whether `value` fits the column: an INTEGER's 64 bits, a DECIMAL's 18 digits.
bool fits(__int128 value, const Attribute& column) {
  // Exclusive upper bound: 2^63 for INTEGER, 10^18 for DECIMAL. The INTEGER range reaches down to
  // -2^63 itself, while DECIMAL is symmetric and stops at -(10^18 - 1), hence the extra 1 below.
  __int128 limit = column.isDecimal() ? __int128{powerOfTen(kMaxDecimalDigits)} : __int128{INT64_MAX} + 1;
  return value < limit && value >= -limit + (column.isDecimal() ? 1 : 0);
}

// Expects a value that passed fits, as the DECIMAL branch narrows it to 64 bits. A DECIMAL is held
// as an integer scaled by its column: 1234 at scale 2 stands for 12.34.
void appendNumber(Attribute& column, __int128 value) {
  if (column.isDecimal()) {
    column.getCells().append(printDecimal(static_cast<std::int64_t>(value), column.decimalType().scale));
  } else {
    appendInteger(column.getCells(), value);
  }
}

Attribute sumColumn(const std::string& name, const Attribute& source, const Groups& groups, ReadIntegers& integers,
                    std::string& problem) {
  Attribute column = sumType(name, source);
  std::optional<std::vector<Total>> totals = groupTotals(source, groups, integers, problem);
  if (!totals) return column;
  for (const Total& total : *totals) {
    // Without any non-NULL cell the sum is NULL, which keeps it apart from a true total of 0.
    if (total.count == 0) {
      column.getCells().append(kNullCell);
    } else if (!fits(total.sum, column)) {
      problem = column.isDecimal() ? msg::decimalOverflow("sum", source.getName(), column.typeLine())
                                   : msg::sumOverflow(source.getName());
      return column;
    } else {
      appendNumber(column, total.sum);
    }
  }
  return column;
}

// sum / count at `scale` digits after the point, rounded half away from zero.
__int128 meanOf(const Total& total, int sourceScale, int scale) {
  // Scaling up before dividing keeps the fraction. Sum 2 over 3 cells, from scale 0 to 4: 20000 /
  // 3 is 6666 remainder 2; twice 2 reaches 3, so the result is 6667, printed 0.6667. A sum of -2
  // gives -6667, because division truncates towards zero and the correction follows the sign. The
  // count must not be 0.
  __int128 scaled = total.sum;
  for (int i = sourceScale; i < scale; ++i) scaled *= 10;
  __int128 quotient = scaled / total.count;
  __int128 remainder = scaled % total.count;
  __int128 twice = remainder < 0 ? -2 * remainder : 2 * remainder;
  if (twice >= total.count) quotient += scaled < 0 ? -1 : 1;
  return quotient;
}

Attribute avgColumn(const std::string& name, const Attribute& source, const Groups& groups, ReadIntegers& integers,
                    std::string& problem) {
  Attribute column(name, decimalTypeText({kMaxDecimalDigits, meanScale(source)}), false, 0);
  std::optional<std::vector<Total>> totals = groupTotals(source, groups, integers, problem);
  if (!totals) return column;
  for (const Total& total : *totals) {
    // Also keeps a zero count away from the division in meanOf.
    if (total.count == 0) {
      column.getCells().append(kNullCell);
      continue;
    }
    __int128 mean = meanOf(total, source.decimalType().scale, column.decimalType().scale);
    if (!fits(mean, column)) {
      problem = msg::decimalOverflow("avg", source.getName(), column.typeLine());
      return column;
    }
    appendNumber(column, mean);
  }
  return column;
}

// The row of each group's least (or greatest) cell that is not NULL, the
// first of equals, or -1; `before(a, b)` says whether row a's cell comes
// before row b's, `isNull(row)` whether row's cell is NULL.
template <typename Before, typename IsNull>
std::vector<std::int64_t> extremeRows(const Groups& groups, const Before& before, const IsNull& isNull) {
  // -1 marks a group without a candidate yet: it loses to any row and beats none. A tie keeps the
  // row already held, so `before` must be a strict comparison; with <= a later equal would replace
  // the first.
  auto better = [&](std::int64_t candidate, std::int64_t current) {
    return candidate >= 0 && (current < 0 || before(static_cast<std::size_t>(candidate), static_cast<std::size_t>(current)));
  };
  return foldByGroup<std::int64_t>(
      groups.ofRows.view(), groups.count, groups.threads, -1,
      [&](std::int64_t& best, std::size_t row) {
        if (!isNull(row) && better(static_cast<std::int64_t>(row), best)) best = static_cast<std::int64_t>(row);
      },
      [&](std::int64_t& into, std::int64_t from) {
        if (better(from, into)) into = from;
      });
}

Attribute extremeColumn(const Aggregate& aggregate, const Attribute& source, const Groups& groups,
                        ReadIntegers& integers, std::string& problem) {
  Attribute column(aggregate.name, source.getType(), false, source.getTypeSize());
  bool least = aggregate.function == AggregateFunction::Min;
  std::vector<std::int64_t> best;
  const CellColumn& cells = source.getCells();
  // Numbers are compared by value, since byte by byte "10" would come before "9". Other types
  // compare their cell texts.
  if (source.isNumeric()) {
    const ReadNumbers* numbers = integers.of(source, groups, problem);
    if (numbers == nullptr) return column;
    const UnsetArray<std::int64_t>& v = numbers->values;
    best = extremeRows(
        groups, [&](std::size_t a, std::size_t b) { return least ? v[a] < v[b] : v[a] > v[b]; },
        [numbers](std::size_t row) { return numbers->isNull(row); });
  } else {
    best = extremeRows(
        groups, [&](std::size_t a, std::size_t b) { return least ? cells[a] < cells[b] : cells[a] > cells[b]; },
        [&cells](std::size_t row) {
          CellText cell = cells[row];
          return isNullCell(cell);
        });
  }
  for (std::int64_t row : best) {
    // Copies the winning cell's own text instead of printing the number again, so it keeps the
    // form it has in the source.
    CellText cell = row < 0 ? CellText(kNullCell) : cells[static_cast<std::size_t>(row)];
    column.getCells().append(cell);
  }
  return column;
}

}  // namespace

// Finds the columns that at least two aggregates read as values. Both counts are left out because
// they need no numbers, and unknown columns are skipped. A third reader lists its column again,
// which does not matter to the lookup in shared.
ReadIntegers::ReadIntegers(const Relation& relation, const std::vector<Aggregate>& aggregates) {
  std::vector<const Attribute*> readers;
  for (const Aggregate& aggregate : aggregates) {
    if (aggregate.function == AggregateFunction::CountRows || aggregate.function == AggregateFunction::Count) continue;
    int column = relation.attributeIndex(aggregate.column);
    if (column < 0) continue;
    const Attribute* source = &relation.getAttributes()[static_cast<std::size_t>(column)];
    if (std::find(readers.begin(), readers.end(), source) != readers.end()) sharedColumns.push_back(source);
    readers.push_back(source);
  }
}

bool ReadIntegers::shared(const Attribute& source) const {
  // Columns are told apart by address, so the relation's attributes must stay in place while this
  // object is in use.
  return std::find(sharedColumns.begin(), sharedColumns.end(), &source) != sharedColumns.end();
}

// Returns the column's numbers, reading them on the first request and keeping them for later ones.
// On an unreadable cell it sets `problem`, returns null and stores nothing. Callers finish with
// the pointer before the next request.
const ReadNumbers* ReadIntegers::of(const Attribute& source, const Groups& groups, std::string& problem) {
  for (const auto& [column, numbers] : read) {
    if (column == &source) return &numbers;
  }
  const CellColumn& cells = source.getCells();
  std::size_t rows = groups.ofRows.size();
  ReadNumbers numbers{UnsetArray<std::int64_t>(rows), {}};
  UnsetArray<std::int64_t>& values = numbers.values;
  bool decimal = source.isDecimal();
  RowRuns runs = RowRuns::ofPass(rows, groups.threads);
  std::vector<std::size_t> firstBad(runs.count(), SIZE_MAX);
  // One char per run, not vector<bool>, whose packed bits would make threads write to the same
  // byte.
  std::vector<char> sawNull(runs.count(), 0);
  runTasks(groups.threads, runs.count(), [&](std::size_t run, std::size_t) {
    for (std::size_t row = runs.begin(run); row < runs.end(run); ++row) {
      if (readNumberCellAt(cells, row, decimal, values[row])) continue;
      if (isNullAt(cells, row)) {
        // Gives the slot a defined value; readers consult isNull before using it.
        values[row] = 0;
        sawNull[run] = 1;
        continue;
      }
      // Each run stops at its own first bad cell and writes only its own slot, so no atomic is
      // needed here.
      firstBad[run] = row;
      return;
    }
  });
  // The NULL marks are built in a second pass, and only if some run met a NULL, so columns without
  // any are spared the memory.
  if (std::find(sawNull.begin(), sawNull.end(), 1) != sawNull.end()) {
    numbers.nulls.resize(rows);
    for (std::size_t row = 0; row < rows; ++row) numbers.nulls[row] = isNullAt(cells, row);
  }
  // Goes through the runs in order, so the earliest run with a bad cell supplies the one reported.
  for (std::size_t bad : firstBad) {
    if (bad == SIZE_MAX) continue;
    CellText cell = cellAt(cells, bad);
    problem = msg::cellNotInteger("group", source.getName(), cell);
    return nullptr;
  }
  read.emplace_back(&source, std::move(numbers));
  return &read.back().second;
}

Attribute aggregateColumn(const Aggregate& aggregate, const Relation& relation, const Groups& groups,
                          ReadIntegers& integers, std::string& problem) {
  // Handled before the lookup below, as counting rows needs no source column.
  if (aggregate.function == AggregateFunction::CountRows) return countColumn(aggregate.name, groups);
  // The column must exist: a negative index turned into size_t would reach far outside the
  // attributes.
  const Attribute& source = relation.getAttributes()[static_cast<std::size_t>(relation.attributeIndex(aggregate.column))];
  switch (aggregate.function) {
    case AggregateFunction::Sum:
      return sumColumn(aggregate.name, source, groups, integers, problem);
    case AggregateFunction::Avg:
      return avgColumn(aggregate.name, source, groups, integers, problem);
    case AggregateFunction::Min:
    case AggregateFunction::Max:
      return extremeColumn(aggregate, source, groups, integers, problem);
    // Count is what remains here, CountRows having returned above.
    default:
      return countCellsColumn(aggregate.name, source, groups);
  }
}

