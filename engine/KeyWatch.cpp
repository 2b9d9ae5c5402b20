#include "engine/KeyWatch.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <charconv>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>

#include "engine/CellAt.h"
#include "storage/RowRuns.h"
#include "storage/WorkerThreads.h"

namespace {
constexpr std::uint64_t kRowBits = 0xFFFFFFFFULL;
constexpr std::size_t kBitWordsWorthFetching = (std::size_t{256} << 10) / sizeof(std::uint64_t);

std::uint64_t mix(std::uint64_t hash, std::string_view cell) {
  return (hash ^ std::hash<std::string_view>{}(cell)) * 0x9E3779B97F4A7C15ULL + cell.size();
}

template <typename Cell>
std::uint64_t keyHash(const std::vector<std::size_t>& keyColumns, Cell cell) {
  std::uint64_t hash = 0;
  for (std::size_t column : keyColumns) {
    auto text = cell(column);
    hash = mix(hash, text);
  }
  return hash;
}

// The integer that is the whole of `text`; equal texts give equal integers.
std::optional<long long> integerKey(std::string_view text) {
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// The integer that `text` is when it is written the one way an integer can
// be (an optional "-", no leading zero, at most 18 digits, not "-0"), so
// that equal integers are equal texts.
std::optional<long long> canonicalInteger(std::string_view text) {
  std::size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
  std::size_t digits = text.size() - first;
  if (digits == 0 || digits > 18 || (text[first] == '0' && (digits > 1 || first == 1))) return std::nullopt;
  long long value = 0;
  for (std::size_t at = first; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return std::nullopt;
    value = value * 10 + (text[at] - '0');
  }
  return first == 1 ? -value : value;
}

// canonicalInteger of the cell of `row`, read as it is held where a column
// of whole numbers holds it: at most 18 digits.
std::optional<long long> canonicalIntegerAt(const CellColumn& cells, std::size_t row) {
  if (cells.holdsNumbers() && cells.numbers().scale() == 0 && row < cells.size()) {
    std::int64_t value = cells.numbers().value(row);
    constexpr std::int64_t kBeyond = 1000000000000000000;  // 10^18
    if (value > -kBeyond && value < kBeyond) return value;
    if (value != NumberCells::kOther) return std::nullopt;
  }
  CellText cell = cellAt(cells, row);
  return canonicalInteger(cell);
}
}  // namespace

void KeyWatch::add(Entry& entry, std::uint64_t hash, int row) {
  std::vector<std::uint64_t>& slots = entry.slots;
  auto place = [&slots](std::uint64_t slot) {
    std::size_t mask = slots.size() - 1;
    std::size_t at = static_cast<std::size_t>(slot >> 32) & mask;
    while (slots[at] != 0) at = (at + 1) & mask;
    slots[at] = slot;
  };
  if (static_cast<std::size_t>(row) * 2 >= slots.size()) {
    std::vector<std::uint64_t> old = std::exchange(slots, std::vector<std::uint64_t>(std::max<std::size_t>(64, slots.size() * 2)));
    for (std::uint64_t slot : old) {
      if (slot != 0) place(slot);
    }
  }
  place((hash & ~kRowBits) | static_cast<std::uint64_t>(row + 1));
}

// True when the key read through `cell` continues the ascending run; the
// run then takes it in.
template <typename Cell>
bool KeyWatch::extendsAscending(Entry& entry, Cell cell) {
  if (entry.form != Form::Ascending || entry.keyColumns.size() != 1) return false;
  auto text = cell(entry.keyColumns[0]);
  std::optional<long long> key = integerKey(text);
  if (!key || (entry.rows > 0 && *key <= entry.highest)) return false;
  entry.highest = *key;
  ++entry.rows;
  return true;
}

// Makes the bits cover `value`, doubling them when they grow, or growing
// them to what the entry's rows allow, by a quarter at least, so that
// growing costs a constant a row; false when it cannot.
bool KeyWatch::coverDense(Entry& entry, long long value) {
  __int128 count = static_cast<__int128>(entry.bits.size()) * 64;
  if (count > 0 && value >= entry.low && static_cast<__int128>(value) - entry.low < count) return true;
  __int128 low = count == 0 ? value : std::min<__int128>(entry.low, value);
  __int128 high = count == 0 ? static_cast<__int128>(value) + 1
                             : std::max<__int128>(static_cast<__int128>(entry.low) + count, static_cast<__int128>(value) + 1);
  __int128 allowed = std::max<__int128>(kDenseBits, static_cast<__int128>(kDenseBitsPerRow) * (entry.rows + 1));
  __int128 wanted = std::max<__int128>({high - low, std::min<__int128>(2 * count, allowed), 4096});
  // Growing by less than a quarter would grow again soon, and again.
  if (wanted > allowed || wanted * 4 < count * 5) return false;
  // The room to spare goes half below, half above: keys in random order
  // fall on either side, and room on one side only runs out on the other.
  low -= (wanted - (high - low)) / 2;
  low = std::max<__int128>(low, INT64_MIN);
  auto words = static_cast<std::size_t>((wanted + 63) / 64);
  PodArray<std::uint64_t> bits;
  std::uint64_t* cleared = bits.reserve(words) ? bits.extend(words) : nullptr;
  if (cleared == nullptr) return false;  // no memory for the bits: the table takes over
  std::fill(cleared, cleared + words, 0);
  for (std::size_t word = 0; word < entry.bits.size(); ++word) {
    for (std::uint64_t set = entry.bits[word]; set != 0; set &= set - 1) {
      auto moved = static_cast<std::size_t>(entry.low + static_cast<__int128>(word) * 64 + __builtin_ctzll(set) - low);
      bits[moved / 64] |= std::uint64_t{1} << (moved % 64);
    }
  }
  entry.low = static_cast<long long>(low);
  entry.bits = std::move(bits);
  return true;
}

bool KeyWatch::markDense(Entry& entry, std::string_view key) {
  std::optional<long long> value = canonicalInteger(key);
  if (!value || !coverDense(entry, *value)) return false;
  auto bit = static_cast<std::size_t>(static_cast<__int128>(*value) - entry.low);
  std::uint64_t mask = std::uint64_t{1} << (bit % 64);
  if ((entry.bits[bit / 64] & mask) != 0) return false;
  entry.bits[bit / 64] |= mask;
  ++entry.rows;
  return true;
}

// Leaves the ascending run: the rows so far go into the bits, or the table.
void KeyWatch::startDense(Entry& entry, const Relation& relation) {
  entry.form = Form::Dense;
  int taken = entry.rows;
  entry.rows = 0;
  const CellColumn* keys = entry.keyColumns.size() == 1 ? &relation.getAttributes()[entry.keyColumns[0]].getCells() : nullptr;
  while (keys != nullptr && entry.rows < taken) {
    CellText key = cellAt(*keys, static_cast<std::size_t>(entry.rows));
    if (!markDense(entry, key)) break;
  }
  if (entry.rows == taken && keys != nullptr) return;
  entry.rows = taken;
  buildTable(entry, relation);
}

template <typename Cell>
bool KeyWatch::takeCheaply(Entry& entry, const Relation& relation, Cell cell) {
  if (entry.form == Form::Ascending) {
    if (extendsAscending(entry, cell)) return true;
    startDense(entry, relation);
  }
  if (entry.form == Form::Dense) {
    auto text = cell(entry.keyColumns[0]);
    if (markDense(entry, text)) return true;
    buildTable(entry, relation);
  }
  return false;
}

void KeyWatch::buildTable(Entry& entry, const Relation& relation) {
  if (entry.form == Form::Table) return;
  entry.form = Form::Table;
  entry.bits = PodArray<std::uint64_t>();
  const std::vector<Attribute>& columns = relation.getAttributes();
  for (int row = 0; row < entry.rows; ++row)
    add(entry, keyHash(entry.keyColumns, [&](std::size_t column) { return columns[column].cell(row); }), row);
}

int KeyWatch::find(const Entry& entry, const Relation& relation, std::span<const std::string_view> values,
                   std::uint64_t hash) {
  const std::vector<Attribute>& columns = relation.getAttributes();
  auto sameKey = [&](int row) {
    for (std::size_t column : entry.keyColumns) {
      if (columns[column].cell(row) != values[column]) return false;
    }
    return true;
  };
  if (entry.slots.empty()) return -1;
  std::size_t mask = entry.slots.size() - 1;
  for (std::size_t at = static_cast<std::size_t>(hash >> 32) & mask; entry.slots[at] != 0; at = (at + 1) & mask) {
    std::uint64_t slot = entry.slots[at];
    int row = static_cast<int>(slot & kRowBits) - 1;
    if ((slot & ~kRowBits) == (hash & ~kRowBits) && sameKey(row)) return row;
  }
  return -1;
}

void KeyWatch::bringUpToDate(Entry& entry, const Relation& relation, std::size_t edits, int rowCount) {
  if (entry.relation != &relation || entry.edits != edits || entry.rows > rowCount) {
    entry = Entry{};
    entry.relation = &relation;
    entry.edits = edits;
    entry.nameSize = relation.getTableName().size();
    const std::vector<Attribute>& columns = relation.getAttributes();
    for (std::size_t column = 0; column < columns.size(); ++column) {
      if (columns[column].isKey()) entry.keyColumns.push_back(column);
    }
  }
  if (entry.keyColumns.empty()) return;
  const std::vector<Attribute>& columns = relation.getAttributes();
  while (entry.rows < rowCount) {
    int row = entry.rows;
    auto cell = [&](std::size_t column) { return columns[column].cell(row); };
    if (takeCheaply(entry, relation, cell)) continue;
    add(entry, keyHash(entry.keyColumns, cell), entry.rows++);
  }
}

namespace {
// The digits of `text` up to the first byte that is none, as a number;
// nullopt when there are none or more than 18.
std::optional<std::uint64_t> leadingDigits(std::string_view text) {
  std::uint64_t value = 0;
  std::size_t at = 0;
  for (; at < text.size() && at <= 18; ++at) {
    auto decimal = static_cast<unsigned>(text[at] - '0');
    if (decimal > 9) break;
    value = value * 10 + decimal;
  }
  if (at == 0 || at > 18) return std::nullopt;
  return value;
}
}  // namespace

void KeyWatch::lookAhead(std::string_view ahead) {
  const Entry* entry = lastEntry;
  // Bits that fit in the processor's nearer caches are there when asked.
  if (entry == nullptr || entry->form != Form::Dense || entry->keyColumns.size() != 1 ||
      entry->keyColumns[0] != 0 || entry->bits.size() < kBitWordsWorthFetching) {
    return;
  }
  // The next line: a row takes long enough for memory to answer by then.
  // Its key stands where the one-blank form of an INSERT of this relation
  // puts it; the line is not checked, for a wrong guess fetches a line of
  // the bits in vain and does no harm.
  std::size_t keyAt = std::string_view("INSERT INTO  VALUES FROM ( ").size() + entry->nameSize;
  if (ahead.size() <= keyAt) return;
  std::optional<std::uint64_t> value = leadingDigits(ahead.substr(keyAt, 20));
  if (!value) return;
  std::uint64_t bit = *value - static_cast<std::uint64_t>(entry->low);  // below `low`: wraps past the bits
  if (bit >= static_cast<std::uint64_t>(entry->bits.size()) * 64) return;
  __builtin_prefetch(&entry->bits[static_cast<std::size_t>(bit / 64)], 1);
}

// The last entry is up to date, dense, and the row's key a canonical
// integer within its bits, not seen before. Anything else is left to the
// whole walk.
bool KeyWatch::takesNewKey(const Relation& relation, std::span<const std::string_view> values, std::size_t edits) {
  Entry* entry = lastEntry;
  if (entry == nullptr || entry->relation != &relation || entry->form != Form::Dense || entry->edits != edits ||
      entry->rows != relation.getRowCount() || entry->keyColumns.size() != 1 || values.size() != relation.getAttributes().size()) {
    return false;
  }
  std::string_view key = values[entry->keyColumns[0]];
  // Up to 18 digits without a sign: no leading zero, and no overflow.
  if (key.empty() || key.size() > 18 || (key[0] == '0' && key.size() > 1)) return false;
  std::uint64_t value = 0;
  for (char digit : key) {
    auto decimal = static_cast<unsigned>(digit - '0');
    if (decimal > 9) return false;
    value = value * 10 + decimal;
  }
  // Unsigned: a key below `low` wraps far past the bits.
  std::uint64_t bit = value - static_cast<std::uint64_t>(entry->low);
  if (bit >= static_cast<std::uint64_t>(entry->bits.size()) * 64) return false;
  std::uint64_t& word = entry->bits[bit / 64];
  std::uint64_t mask = std::uint64_t{1} << (bit % 64);
  if ((word & mask) != 0) return false;
  word |= mask;
  ++entry->rows;
  return true;
}

KeyWatch::Entry& KeyWatch::entryOf(const Relation& relation) {
  // Rehashing the map moves no entry, so the last one found stays valid.
  bool sameAsLast = lastEntry != nullptr && lastEntry->relation == &relation;
  Entry& entry = sameAsLast ? *lastEntry : entries[relation.getTableName()];
  lastEntry = &entry;
  return entry;
}

int KeyWatch::firstRepeatedRow(const Relation& relation, int from, std::size_t edits, Workers threads) {
  Entry& entry = entryOf(relation);
  bringUpToDate(entry, relation, edits, from);
  int rowCount = relation.getRowCount();
  if (entry.keyColumns.empty() || takeAtOnce(entry, relation, from, rowCount, threads)) return rowCount;
  const std::vector<Attribute>& columns = relation.getAttributes();
  std::vector<std::string_view> values(columns.size());
  std::vector<CellText> texts(columns.size());  // what `values` view
  for (int row = from; row < rowCount; ++row) {
    auto cell = [&](std::size_t column) { return columns[column].cell(row); };
    if (takeCheaply(entry, relation, cell)) continue;
    for (std::size_t column : entry.keyColumns) {
      texts[column] = cell(column);
      values[column] = texts[column];
    }
    std::uint64_t hash = keyHash(entry.keyColumns, cell);
    if (find(entry, relation, values, hash) >= 0) return row;
    add(entry, hash, entry.rows++);
  }
  return rowCount;
}

int KeyWatch::repeatedKey(const Relation& relation, std::span<const std::string_view> values,
                          std::size_t edits) {
  if (takesNewKey(relation, values, edits)) return -1;
  Entry& entry = entryOf(relation);
  bringUpToDate(entry, relation, edits, relation.getRowCount());
  if (entry.keyColumns.empty() || values.size() != relation.getAttributes().size()) return -1;
  auto cell = [&](std::size_t column) { return values[column]; };
  if (takeCheaply(entry, relation, cell)) return -1;
  std::uint64_t hash = keyHash(entry.keyColumns, cell);
  int repeated = find(entry, relation, values, hash);
  add(entry, hash, entry.rows++);
  return repeated;
}

// The keys of rows [from, to) read on the threads, as integers written the
// one way; false when one is not.
bool KeyWatch::readKeysAtOnce(const Relation& relation, std::size_t keyColumn, int from, int to, Workers threads,
                              KeysRead& keys) {
  const CellColumn& cells = relation.getAttributes()[keyColumn].getCells();
  auto count = static_cast<std::size_t>(to - from);
  keys.values.resize(count);
  RowRuns runs = RowRuns::ofPass(count, threads);
  std::vector<long long> lows(runs.count());
  std::vector<long long> highs(runs.count());
  std::vector<char> ascending(runs.count());
  std::atomic<bool> integers = true;
  runTasks(threads, runs.count(), [&](std::size_t run, std::size_t) {
    long long least = LLONG_MAX;
    long long greatest = LLONG_MIN;
    bool rising = true;
    for (std::size_t i = runs.begin(run); i < runs.end(run); ++i) {
      std::optional<long long> value = canonicalIntegerAt(cells, static_cast<std::size_t>(from) + i);
      if (!value) {
        integers = false;
        return;
      }
      keys.values[i] = *value;
      rising = rising && (i == runs.begin(run) || *value > keys.values[i - 1]);
      least = std::min(least, *value);
      greatest = std::max(greatest, *value);
    }
    // Written once a run: runs side by side in one cache line would take it in turns.
    lows[run] = least;
    highs[run] = greatest;
    ascending[run] = rising;
  });
  if (!integers) return false;
  keys.low = *std::min_element(lows.begin(), lows.end());
  keys.high = *std::max_element(highs.begin(), highs.end());
  keys.ascending = std::all_of(ascending.begin(), ascending.end(), [](char rising) { return rising != 0; });
  for (std::size_t run = 1; run < runs.count() && keys.ascending; ++run) {
    keys.ascending = keys.values[runs.begin(run)] > keys.values[runs.begin(run) - 1];
  }
  return true;
}

bool KeyWatch::takeAtOnce(Entry& entry, const Relation& relation, int from, int to, Workers threads) {
  // Fewer rows are taken one by one as cheaply: the passes cost more than
  // the rows save.
  constexpr int kRowsWorthPasses = 1 << 12;
  if (entry.form == Form::Table || entry.keyColumns.size() != 1 || to - from < kRowsWorthPasses) return false;
  KeysRead& keys = keysRead;
  if (!readKeysAtOnce(relation, entry.keyColumns[0], from, to, threads, keys)) return false;
  if (entry.form == Form::Ascending) {
    if (!keys.ascending || (entry.rows > 0 && keys.values.front() <= entry.highest)) return false;
    entry.highest = keys.values.back();
    entry.rows = to;
    return true;
  }
  return markDenseAtOnce(entry, keys, to, threads);
}

// The keys read, their bits are sorted into the threads' shares of the
// words (counted, then placed, a run of keys a task), and each thread takes
// its own, so that no two threads write one cache line: a bit set already is
// a key that repeats an earlier row's or one of the new rows' own, and then
// every bit the new rows set is cleared again, and the rows are left to be
// taken one by one.
bool KeyWatch::markDenseAtOnce(Entry& entry, KeysRead& keys, int to, Workers threads) {
  if (!coverDense(entry, keys.low) || !coverDense(entry, keys.high)) return false;
  const std::vector<long long>& values = keys.values;
  std::size_t shares = std::min<std::size_t>(threads.count(), entry.bits.size());
  std::size_t bitsPerShare = (entry.bits.size() + shares - 1) / shares * 64;
  auto bitOf = [&entry](long long value) { return static_cast<std::size_t>(static_cast<__int128>(value) - entry.low); };
  RowRuns runs = RowRuns::ofPass(values.size(), threads);
  std::vector<std::size_t> places(runs.count() * shares);  // of each run's bits in each share, counted then placed
  runTasks(threads, runs.count(), [&](std::size_t run, std::size_t) {
    std::vector<std::size_t> counts(shares);
    for (std::size_t i = runs.begin(run); i < runs.end(run); ++i) ++counts[bitOf(values[i]) / bitsPerShare];
    std::copy(counts.begin(), counts.end(), places.begin() + static_cast<std::ptrdiff_t>(run * shares));
  });
  std::vector<std::size_t> shareStarts(shares + 1);
  std::size_t at = 0;
  for (std::size_t share = 0; share < shares; ++share) {
    shareStarts[share] = at;
    for (std::size_t run = 0; run < runs.count(); ++run) at += std::exchange(places[run * shares + share], at);
  }
  shareStarts[shares] = at;
  std::vector<std::size_t>& sorted = keys.sortedBits;
  sorted.resize(values.size());
  runTasks(threads, runs.count(), [&](std::size_t run, std::size_t) {
    std::size_t* place = places.data() + run * shares;
    for (std::size_t i = runs.begin(run); i < runs.end(run); ++i) {
      std::size_t bit = bitOf(values[i]);
      sorted[place[bit / bitsPerShare]++] = bit;
    }
  });
  std::uint64_t* bits = entry.bits.data();
  std::vector<std::size_t> setUpTo(shares);
  std::atomic<bool> repeated = false;
  runTasks(threads, shares, [&](std::size_t share, std::size_t) {
    std::size_t i = shareStarts[share];
    for (; i < shareStarts[share + 1] && !repeated.load(std::memory_order_relaxed); ++i) {
      std::uint64_t mask = std::uint64_t{1} << (sorted[i] % 64);
      if ((bits[sorted[i] / 64] & mask) != 0) {
        repeated = true;
        break;
      }
      bits[sorted[i] / 64] |= mask;
    }
    setUpTo[share] = i;
  });
  if (!repeated) {
    entry.rows = to;
    return true;
  }
  runTasks(threads, shares, [&](std::size_t share, std::size_t) {
    for (std::size_t i = shareStarts[share]; i < setUpTo[share]; ++i) {
      bits[sorted[i] / 64] &= ~(std::uint64_t{1} << (sorted[i] % 64));
    }
  });
  return false;
}
