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

#include "storage/Relation.h"

class KeyWatch {
 public:
  // The row of `relation` that the new row `values` (one per column) repeats
  // on every key column, or -1; -1 also when the relation has no key column.
  // Brings the entry of `relation` up to date first, and records the new row
  // as the one at index relation.getRowCount() (the caller adds it next).
  int repeatedKey(const Relation& relation, std::span<const std::string_view> values,
                  std::size_t edits);

 private:
  // While every row has one integer key above the row before (a file of
  // ascending ids), the highest key is all an entry keeps: a new key above it
  // repeats none. The first row that breaks the run builds the table: open
  // addressing, each slot the upper 32 bits of the key's hash and the row
  // number plus one (0 is a free slot), 16 bytes a row at most.
  struct Entry {
    const Relation* relation = nullptr;
    std::size_t edits = 0;
    int rows = 0;  // rows indexed
    std::vector<std::size_t> keyColumns;
    bool ascending = true;
    long long highest = 0;
    std::vector<std::uint64_t> slots;
  };
  template <typename Cell>
  static bool extendsAscending(Entry& entry, Cell cell);
  static void buildTable(Entry& entry, const Relation& relation);
  static void add(Entry& entry, std::uint64_t hash, int row);
  static int find(const Entry& entry, const Relation& relation, std::span<const std::string_view> values,
                  std::uint64_t hash);
  void bringUpToDate(Entry& entry, const Relation& relation, std::size_t edits);

  std::unordered_map<std::string, Entry> entries;  // by relation name
  Entry* lastEntry = nullptr;                      // the entry of the last call, tried first
};
