#pragma once
// Every row of a relation grouped by its cells in some columns (see
// KeyGroups.h for what makes keys equal): each row's group, each group's
// first row, and look-ups of other relations' rows. Groups are numbered in
// order of first appearance, whatever the number of threads, or, for callers
// to whom the numbers do not matter, in an order that saves a pass.
//
// On more than one thread, each run of rows is first grouped by a table of
// its own and the runs' groups merged in run order; when a run shows too many
// groups for that, it stops, and the rows are split into partitions by their hash (a
// radix scatter that keeps each partition's rows in order), each partition
// grouped by a table of its own, and the groups numbered afterwards by one
// pass over the rows. Expected time linear in the rows. The relation must
// outlive the groups and stay unchanged.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/KeyGroups.h"
#include "engine/UnsetArray.h"
#include "storage/Relation.h"
#include "storage/RowRuns.h"

class RowGroups {
 public:
  static constexpr std::uint32_t kNoGroup = KeyGroups::kNoGroup;

  enum class Numbering { FirstAppearance, Any };

  // Groups every row of `relation` by `columns` on up to `threads` threads.
  // `expectedGroups` sizes the tables at the start (see KeyGroups). Between
  // its steps it stops when `threads` are asked to (see failed()).
  RowGroups(const Relation& relation, const KeyColumns& columns, std::size_t expectedGroups, Workers threads,
            Numbering numbering = Numbering::FirstAppearance);

  // True when the groups' tables could not get the memory they needed (see
  // KeyGroups::failed), or when `threads` were asked to stop (stopped()):
  // nothing else here may then be used. The caller refuses its statement
  // for the memory, or leaves it to halt as cancelled.
  bool failed() const { return outOfMemory || stopped_; }
  bool stopped() const { return stopped_; }

  std::uint32_t groupCount() const { return static_cast<std::uint32_t>(firstRows.size()); }
  // The group of each row, by row.
  std::span<const std::uint32_t> ofRows() const { return rowGroups.view(); }
  // The same, handed over: ofRows() is empty afterwards.
  UnsetArray<std::uint32_t> releaseOfRows() { return std::move(rowGroups); }
  // The first row of each group, by group.
  const std::vector<std::uint32_t>& firstRowOfGroups() const { return firstRows; }
  // The number of rows of each group, by group, when grouping counted them
  // on the way (runs grouped apart); empty otherwise.
  const std::vector<std::uint64_t>& groupSizes() const { return sizes; }

  // The group whose key equals row `row` of `other` in `otherColumns`, or
  // kNoGroup; `hash` is that row's hashKeys value. Safe to call from several
  // threads at once.
  std::uint32_t find(const Relation& other, const KeyColumns& otherColumns, std::uint32_t row,
                     std::uint64_t hash) const;
  void prefetch(std::uint64_t hash) const { tables[partitionOf(hash)].prefetch(hash); }

 private:
  std::size_t partitionOf(std::uint64_t hash) const { return shift == 64 ? 0 : hash >> shift; }
  void groupPartitions(const Relation& relation, const KeyColumns& columns, std::size_t expectedGroups,
                       std::span<const std::uint64_t> hashes, bool shortKeys, Workers threads);
  // Each run hashes and groups its own rows; nothing is read twice. False
  // when the runs hold too many groups (the rows are then partitioned); true
  // when memory ran out (failed()).
  bool groupRunsApart(const Relation& relation, const KeyColumns& columns, Workers threads);
  void mergeRuns(const Relation& relation, const KeyColumns& columns, const RowRuns& runs,
                 const std::vector<std::vector<KeyGroups>>& runTables, Workers threads);
  void numberGroups(std::span<const std::uint64_t> hashes, Workers threads);
  // Numbers partition p's groups from the count of all groups before it.
  void numberByPartition(std::span<const std::uint64_t> hashes, Workers threads);
  void renumberRows(std::span<const std::uint64_t> hashes, Workers threads);

  unsigned shift = 64;         // a hash's partition is its top bits: hash >> shift
  std::vector<KeyGroups> tables;  // by partition
  std::vector<std::vector<std::uint32_t>> numbers;  // by partition: local group -> group
  std::vector<std::uint32_t> firstNumbers;          // by partition, with Numbering::Any
  UnsetArray<std::uint32_t> rowGroups;
  std::vector<std::uint32_t> firstRows;
  std::vector<std::uint64_t> sizes;
  // Whether to go on after a parallel step: false, noting it, once the
  // threads were asked to stop (some of the step's tasks may not have run).
  bool goOn(Workers threads);

  bool outOfMemory = false;
  bool stopped_ = false;
};
