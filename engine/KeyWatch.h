#pragma once
// The key values of stored relations, kept only for diagnostics: so that an
// INSERT whose key values repeat an earlier row's can be told in constant
// time per row instead of a scan of the relation. Keys are not enforced; this
// only notices.
//
// An entry is trusted only while nothing but inserts has run since it was
// brought up to date (the caller counts other statements in `edits`) and the
// relation has not lost rows; otherwise it is built again from the relation.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "storage/PodArray.h"
#include "storage/Relation.h"
#include "storage/Workers.h"

class KeyWatch {
 public:
  // The row of `relation` that the new row `values` (one per column) repeats
  // on every key column, or -1; -1 also when the relation has no key column.
  // Brings the entry of `relation` up to date first, and records the new row
  // as the one at index relation.getRowCount() (the caller adds it next).
  int repeatedKey(const Relation& relation, std::span<const std::string_view> values,
                  std::size_t edits);
  // The common row of a load, told in a few instructions: true when the
  // row's key is new, known at once (as repeatedKey would have returned -1),
  // and the row recorded as repeatedKey records it; false, having changed
  // nothing, when repeatedKey must be asked.
  bool takesNewKey(const Relation& relation, std::span<const std::string_view> values, std::size_t edits);
  // A hint: `ahead` is the input past the row just asked about. When it
  // may begin with an INSERT line of the last relation asked about, in the
  // one-blank form, the cache line holding the bit of its first value is
  // fetched now, so that the next repeatedKey does not wait for memory.
  void lookAhead(std::string_view ahead);
  // For rows added many at a time: takes in the rows of `relation` from
  // `from` on one by one, as repeatedKey would have taken each before it was
  // added, and returns the first that repeats an earlier row on every key
  // column, or the row count when none does (or the relation has no key
  // column). The rows before the one returned are then taken in: the caller
  // removes that row and those after it, and adds them one by one.
  // The new rows' keys are checked on `threads` where the entry holds its
  // keys as bits.
  int firstRepeatedRow(const Relation& relation, int from, std::size_t edits, Workers threads);

 private:
  // An entry starts in the cheapest form that holds its rows and moves on
  // to the next when a row does not fit, never back:
  //  - Ascending: every row has one integer key above the row before (a file
  //    of ascending ids); the highest key is all it keeps.
  //  - Dense: one key column of integers written the one way (no sign but
  //    "-", no leading zeros), within a range at most kDenseBitsPerRow bits a
  //    row (or kDenseBits): one bit per value of the range, a few megabytes
  //    for ten million shuffled ids, so that a look-up stays in the cache. A
  //    key whose bit is set repeats an earlier one; the entry then moves on
  //    to the table, which finds that row.
  //  - Table: open addressing, each slot the upper 32 bits of the key's hash
  //    and the row number plus one (0 is a free slot), 16 bytes a row at most.
  enum class Form { Ascending, Dense, Table };
  struct Entry {
    const Relation* relation = nullptr;
    std::size_t edits = 0;
    std::size_t nameSize = 0;  // of the relation's name, where lookAhead finds a key
    int rows = 0;  // rows indexed
    std::vector<std::size_t> keyColumns;
    Form form = Form::Ascending;
    long long highest = 0;
    long long low = 0;               // the value of the first bit of `bits`
    // A block of its own in large pages from a megabyte on (PodArray): a
    // look-up at random costs a cache miss, not a walk of the page tables too.
    PodArray<std::uint64_t> bits;
    std::vector<std::uint64_t> slots;
  };
  static constexpr std::size_t kDenseBits = std::size_t{1} << 24;
  static constexpr std::size_t kDenseBitsPerRow = 64;

  // Takes in one more row (as row entry.rows) when its form holds it,
  // repeating no earlier row; otherwise moves the entry to the table, which
  // the caller then asks. `cell(column)` reads the row's cells.
  template <typename Cell>
  static bool takeCheaply(Entry& entry, const Relation& relation, Cell cell);
  template <typename Cell>
  static bool extendsAscending(Entry& entry, Cell cell);
  // Sets the bit of `key`; false when it cannot be told apart in the bits
  // or was set already.
  static bool markDense(Entry& entry, std::string_view key);
  static bool coverDense(Entry& entry, long long value);
  static void startDense(Entry& entry, const Relation& relation);
  static void buildTable(Entry& entry, const Relation& relation);
  static void add(Entry& entry, std::uint64_t hash, int row);
  static int find(const Entry& entry, const Relation& relation, std::span<const std::string_view> values,
                  std::uint64_t hash);
  // Takes in the rows of `relation` below `rowCount` not yet taken in.
  void bringUpToDate(Entry& entry, const Relation& relation, std::size_t edits, int rowCount);
  Entry& entryOf(const Relation& relation);
  // Takes in the rows [from, to) of `relation` at once, on `threads`, when
  // they continue the ascending run or the entry holds its keys as bits,
  // every new key is an integer written the one way, and none repeats an
  // earlier one; otherwise returns false with the entry as it was.
  bool takeAtOnce(Entry& entry, const Relation& relation, int from, int to, Workers threads);
  struct KeysRead {
    std::vector<long long> values;
    long long low = 0;
    long long high = 0;
    bool ascending = false;  // each above the one before
    std::vector<std::size_t> sortedBits;  // markDenseAtOnce's: the keys' bits, by the thread that sets them
  };
  static bool readKeysAtOnce(const Relation& relation, std::size_t keyColumn, int from, int to, Workers threads,
                             KeysRead& keys);
  static bool markDenseAtOnce(Entry& entry, KeysRead& keys, int to, Workers threads);

  std::unordered_map<std::string, Entry> entries;  // by relation name
  Entry* lastEntry = nullptr;                      // the entry of the last call, tried first
  KeysRead keysRead;  // takeAtOnce's, kept from one run of rows to the next: its memory is faulted in once
};
