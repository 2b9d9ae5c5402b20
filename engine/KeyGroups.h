#pragma once
// Rows of a relation grouped by their cells in some of its columns (the key),
// for the operators that match rows on chosen columns: joins, division and
// grouping. Every distinct key gets a group number, 0, 1, ..., in the order
// its first row was added; that row stands for the group. Keys are equal
// when their cells are equal byte for byte, column by column.
//
// A hash table of 16-byte slots (the key's hash and its group number), so
// that a look-up costs about one cache line. A key of one cell of at most
// eight bytes (an INTEGER column's, mostly) is kept in its slot itself and
// compared there, without reaching into the relation. Adding and looking up
// are expected constant time. The relation must outlive the groups and stay
// unchanged while they are used.

#include <cstdint>
#include <string_view>
#include <vector>

#include "storage/PodArray.h"
#include "storage/Relation.h"

// Positions of key columns in a relation.
using KeyColumns = std::vector<std::size_t>;

// One hash per row of `relation` in [begin, end) over its cells in
// `columns`, in that order. Rows of any relations whose key cells are equal
// get equal hashes.
std::vector<std::uint64_t> hashKeys(const Relation& relation, const KeyColumns& columns, std::size_t begin,
                                    std::size_t end);
// The same hashes written to `out`, which holds end - begin of them.
void hashKeysInto(const Relation& relation, const KeyColumns& columns, std::size_t begin, std::size_t end,
                  std::uint64_t* out);
std::vector<std::uint64_t> hashKeys(const Relation& relation, const KeyColumns& columns);

// Whether the rows of `relation` in [begin, end) may be added to a KeyGroups
// over `columns` with shortKeys: one column, no cell longer than eight bytes
// but a number's one print, which is kept as its value, however long.
bool shortKeyColumn(const Relation& relation, const KeyColumns& columns, std::size_t begin, std::size_t end);

// What tells a short key apart beside its hash (hashKeys, one-to-one over
// the short keys of one length): the length of the cell's text, or, for a
// number's one print, a length no text of eight bytes or fewer has (one a
// scale); `fits` is false for a text longer than eight bytes.
struct ShortKeyLength {
  std::uint32_t length;
  bool fits;
};
ShortKeyLength shortKeyLength(const CellColumn& cells, std::size_t row);

class KeyGroups {
 public:
  static constexpr std::uint32_t kNoGroup = UINT32_MAX;

  // No groups yet. The table starts with room for `expectedGroups` and
  // grows as needed: a good guess saves growing, a small one saves memory
  // for few groups. `shortKeys`: the key is one column and no cell of it that
  // will be added is longer than eight bytes (see shortKeyColumn).
  KeyGroups(const Relation& relation, KeyColumns columns, std::size_t expectedGroups, bool shortKeys);

  // Adds every group of `other` (a table of the same relation and columns),
  // in its order, as add() would add its first rows; returns, by group of
  // `other`, the group here. Short keys are taken from `other`'s slots, not
  // read again from the relation, whose rows they stand at are scattered.
  std::vector<std::uint32_t> addGroupsOf(const KeyGroups& other);

  // Room for `expectedGroups` at once, before any is added: a table made
  // small on one thread is so sized on the thread that fills it.
  void expect(std::size_t expectedGroups);

  // The group of row `row` (whose hashKeys value is `hash`), a new one when
  // no group has its key.
  std::uint32_t add(std::uint32_t row, std::uint64_t hash);
  // Adds rows [begin, end) in order, as add() does, writing each row's group
  // to groups[row - begin]; stops, returning false, as soon as there are
  // more than `mostGroups` groups. The rows' hashes are worked out here.
  bool addRows(std::size_t begin, std::size_t end, std::size_t mostGroups, std::uint32_t* groups);

  // True once the table could not grow for want of memory (measured before
  // it grows, as every large block is, with room for the per-group arrays of
  // those who number the groups): from then on a row of a new key is given
  // kNoGroup and nothing is added, so the rows already taken still find
  // their groups and no loop over the rows runs on a table too full. Whoever
  // fills a table checks this before using its groups.
  bool failed() const { return outOfMemory; }

  std::uint32_t groupCount() const { return static_cast<std::uint32_t>(firstRows.size()); }
  // The first row added to each group, by group.
  const std::vector<std::uint32_t>& firstRowOfGroups() const { return firstRows; }
  bool holdsShortKeys() const { return shortKeys; }

  // The group whose key equals the cells of row `row` of `other` in
  // `otherColumns` (as many as the key has, in the same order), or kNoGroup.
  // `hash` is that row's hashKeys value.
  std::uint32_t find(const Relation& other, const KeyColumns& otherColumns, std::uint32_t row,
                     std::uint64_t hash) const;
  // Asks the processor for the slot that a key of this hash starts at, so
  // that a caller probing many rows can hide the memory access.
  void prefetch(std::uint64_t hash) const { __builtin_prefetch(&slots[hash & mask]); }

 private:
  struct Slot {
    std::uint64_t key = 0;     // the short key's bytes, or else the key's hash
    std::uint32_t length = 0;  // the short key's length
    std::uint32_t group = 0;   // group + 1; 0 for an empty slot
  };
  // The slot holding the group of that key, or the empty slot where it would
  // go; kNoSlot when a short-keyed table cannot hold the key at all. (Not an
  // optional: returning one through memory stalls the hottest loop.)
  static constexpr std::size_t kNoSlot = SIZE_MAX;
  std::size_t slotFor(const Relation& other, const KeyColumns& otherColumns,
                                     std::uint32_t row, std::uint64_t hash) const;
  bool sameKey(std::uint32_t group, const Relation& other, const KeyColumns& otherColumns,
               std::uint32_t row) const;
  // addRows for keys that are not short: hashed in blocks, added one by one.
  bool addRowsByBlocks(std::size_t begin, std::size_t end, std::size_t mostGroups, std::uint32_t* groups);
  // The slot of a short key (its word and length in `key`) of that hash, or
  // the empty slot where it would go.
  std::size_t shortSlotFor(Slot key, std::uint64_t hash) const;
  // `size` empty slots; false, with none, when memory for them cannot be had.
  static bool emptySlots(std::size_t size, PodArray<Slot>& into);
  // The first empty slot from `hash` on.
  std::size_t emptySlotFor(std::uint64_t hash) const;
  // A new group of row `row` in the empty slot `position`; kNoGroup, adding
  // nothing, when the table is full and cannot grow.
  std::uint32_t newGroup(std::size_t position, std::uint32_t row, std::uint64_t hash, Slot slot);
  // Doubles the table, placing every group again by its hash; false, with
  // nothing changed, when the memory for it cannot be had.
  bool grow();

  const Relation& relation;
  KeyColumns columns;
  bool shortKeys = false;
  PodArray<Slot> slots;  // fails, rather than throws, when memory runs out
  std::size_t mask = 0;
  std::vector<std::uint32_t> firstRows;
  std::vector<std::uint64_t> groupHashes;  // by group, for growing
  bool outOfMemory = false;
};
