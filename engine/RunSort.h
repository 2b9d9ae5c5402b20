#pragma once
// Sorting an array on several threads: runs of it are sorted apiece, each on
// a thread, then merged, the merged order cut into pieces that are merged
// apiece too. `before` must be a strict total order (no two items equal, as
// when items carry their row number as the last key), so that the cuts fall
// the same way and the result is one order whatever the thread count and the
// runs.
//
// Items whose whole order is a 64-bit number read once (SortItem::lead, ties
// by row) sort each run by radix, a few passes over the run instead of a
// comparison per item and level.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "engine/UnsetArray.h"
#include "storage/RowRuns.h"
#include "storage/WorkerThreads.h"

// A row to sort: a number that orders rows by their first key as unsigned
// integers (or 0 where it says nothing), and the row.
struct SortItem {
  std::uint64_t lead;
  std::uint32_t row;
};

namespace run_sort {

// Sorts items by lead, stable: a pass counts every byte of every lead, then
// each byte that varies moves the items once, least significant first.
inline void radixSort(SortItem* items, SortItem* scratch, std::size_t count) {
  std::vector<std::size_t> counts(8 * 256, 0);
  for (std::size_t i = 0; i < count; ++i) {
    for (unsigned byte = 0; byte < 8; ++byte) ++counts[byte * 256 + ((items[i].lead >> (8 * byte)) & 0xff)];
  }
  SortItem* from = items;
  SortItem* to = scratch;
  for (unsigned byte = 0; byte < 8; ++byte) {
    std::size_t* digit = &counts[byte * 256];
    if (count == 0 || digit[(items[0].lead >> (8 * byte)) & 0xff] == count) continue;  // one value: no move
    std::size_t next = 0;
    for (std::size_t value = 0; value < 256; ++value) next += std::exchange(digit[value], next);
    for (std::size_t i = 0; i < count; ++i) to[digit[(from[i].lead >> (8 * byte)) & 0xff]++] = from[i];
    std::swap(from, to);
  }
  if (from != items) std::memcpy(items, from, count * sizeof(SortItem));
}

// Merges the ranges [begin[r], end[r]) of `items` into emit(position, item)
// from `position` on, by a heap of the ranges' first items.
template <typename Before, typename Emit>
void mergeRanges(const SortItem* items, std::vector<std::pair<std::size_t, std::size_t>> ranges,
                 std::size_t position, const Before& before, const Emit& emit) {
  std::erase_if(ranges, [](const auto& range) { return range.first == range.second; });
  // The heap's top is the range whose first item comes first.
  auto later = [&](const auto& a, const auto& b) { return before(items[b.first], items[a.first]); };
  std::make_heap(ranges.begin(), ranges.end(), later);
  while (!ranges.empty()) {
    std::pop_heap(ranges.begin(), ranges.end(), later);
    auto& range = ranges.back();
    emit(position++, items[range.first++]);
    if (range.first == range.second) {
      ranges.pop_back();
    } else {
      std::push_heap(ranges.begin(), ranges.end(), later);
    }
  }
}

}  // namespace run_sort

// Sorts `items`, each a key in its upper 32 bits of which only the lowest
// `keyBits` may be set, and a row number below, by key, stable (so by the
// whole item when the rows ascend), on up to `threads` threads: least
// significant digit first, every thread counting and then moving the items
// of its run, each digit's places handed out in run order so that the moves
// keep the order. The same result for every thread count.
inline void sortByUpperHalf(UnsetArray<std::uint64_t>& items, unsigned keyBits, Workers threads) {
  constexpr std::size_t kFewestPerRun = std::size_t{1} << 16;
  std::size_t count = items.size();
  RowRuns runs = threads.count() <= 1 ? RowRuns::whole(count) : RowRuns(count, threads, kFewestPerRun, count);
  std::size_t runCount = runs.count();
  unsigned digits = (keyBits + 7) / 8;
  UnsetArray<std::uint64_t> scratch(digits == 0 ? 0 : count);
  std::uint64_t* from = items.data();
  std::uint64_t* to = scratch.data();
  // counts[(digit * runCount + run) * 256 + value]; one run counts every digit
  // in one pass, several count each digit before its move (the items move
  // between runs).
  std::vector<std::size_t> counts(std::size_t{digits} * runCount * 256);
  auto countDigits = [&](unsigned first, unsigned last) {
    runTasks(threads, runCount, [&](std::size_t run, std::size_t) {
      for (unsigned digit = first; digit < last; ++digit) {
        std::fill_n(&counts[(digit * runCount + run) * 256], 256, 0);
      }
      for (std::size_t i = runs.begin(run); i < runs.end(run); ++i) {
        for (unsigned digit = first; digit < last; ++digit) {
          ++counts[(digit * runCount + run) * 256 + ((from[i] >> (32 + 8 * digit)) & 0xff)];
        }
      }
    });
  };
  if (runCount == 1 && digits > 0) countDigits(0, digits);
  for (unsigned digit = 0; digit < digits; ++digit) {
    if (runCount > 1) countDigits(digit, digit + 1);
    std::size_t* table = &counts[digit * runCount * 256];
    std::size_t next = 0;
    bool oneValue = false;
    for (std::size_t value = 0; value < 256; ++value) {
      std::size_t total = 0;
      for (std::size_t run = 0; run < runCount; ++run) total += table[run * 256 + value];
      oneValue = oneValue || total == count;
      for (std::size_t run = 0; run < runCount; ++run) next += std::exchange(table[run * 256 + value], next);
    }
    if (oneValue) continue;  // every item has the same digit: no move
    unsigned shift = 32 + 8 * digit;
    runTasks(threads, runCount, [&](std::size_t run, std::size_t) {
      std::size_t* place = &table[run * 256];
      for (std::size_t i = runs.begin(run); i < runs.end(run); ++i) to[place[(from[i] >> shift) & 0xff]++] = from[i];
    });
    std::swap(from, to);
  }
  if (from != items.data()) std::swap(items, scratch);
}

// Sorts `items` by `before` and hands them out in order, emit(position,
// item), on up to `threads` threads (each position once, from any thread).
// `byLead`: `before` orders by lead, then row, and the items stand in row
// order, so that a stable sort by lead alone gives that order.
template <typename Before, typename Emit>
void sortItems(UnsetArray<SortItem>& items, bool byLead, Workers threads, const Before& before, const Emit& emit) {
  constexpr std::size_t kFewestPerRun = std::size_t{1} << 15;
  constexpr std::size_t kSamplesPerRun = 64;
  std::size_t count = items.size();
  RowRuns runs = threads.count() <= 1 ? RowRuns::whole(count) : RowRuns(count, threads, kFewestPerRun, count);
  UnsetArray<SortItem> scratch(byLead ? count : 0);
  runTasks(threads, runs.count(), [&](std::size_t run, std::size_t) {
    auto [begin, end] = runs.bounds(run);
    if (byLead) {
      run_sort::radixSort(items.data() + begin, scratch.data() + begin, end - begin);
    } else {
      std::sort(items.data() + begin, items.data() + end, before);
    }
  });
  if (runs.count() == 1) {
    RowRuns pass = RowRuns::ofPass(count, threads);
    runTasks(threads, pass.count(), [&](std::size_t run, std::size_t) {
      for (std::size_t i = pass.begin(run); i < pass.end(run); ++i) emit(i, items[i]);
    });
    return;
  }
  // Cuts: items sampled evenly from every run; piece p takes, from each run,
  // the items from cut p - 1 (inclusive) to cut p (exclusive).
  std::vector<SortItem> samples;
  for (std::size_t run = 0; run < runs.count(); ++run) {
    auto [begin, end] = runs.bounds(run);
    for (std::size_t s = 1; s <= kSamplesPerRun; ++s) samples.push_back(items[begin + (end - begin) * s / (kSamplesPerRun + 1)]);
  }
  std::sort(samples.begin(), samples.end(), before);
  std::size_t pieces = runs.count();
  // firsts[p * runs + r]: where piece p starts in run r; piece `pieces` is the runs' ends.
  std::vector<std::size_t> firsts((pieces + 1) * runs.count());
  for (std::size_t run = 0; run < runs.count(); ++run) {
    auto [begin, end] = runs.bounds(run);
    firsts[run] = begin;
    firsts[pieces * runs.count() + run] = end;
    for (std::size_t piece = 1; piece < pieces; ++piece) {
      const SortItem& cut = samples[piece * samples.size() / pieces];
      firsts[piece * runs.count() + run] = static_cast<std::size_t>(
          std::lower_bound(items.data() + begin, items.data() + end, cut, before) - items.data());
    }
  }
  std::vector<std::size_t> pieceStarts(pieces + 1, 0);
  for (std::size_t piece = 0; piece < pieces; ++piece) {
    std::size_t size = 0;
    for (std::size_t run = 0; run < runs.count(); ++run) {
      size += firsts[(piece + 1) * runs.count() + run] - firsts[piece * runs.count() + run];
    }
    pieceStarts[piece + 1] = pieceStarts[piece] + size;
  }
  runTasks(threads, pieces, [&](std::size_t piece, std::size_t) {
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    for (std::size_t run = 0; run < runs.count(); ++run) {
      ranges.emplace_back(firsts[piece * runs.count() + run], firsts[(piece + 1) * runs.count() + run]);
    }
    run_sort::mergeRanges(items.data(), std::move(ranges), pieceStarts[piece], before, emit);
  });
}
