#pragma once
// A load's INSERT lines run many at a time: a script's run of INSERT INTO
// lines of the one-blank form into one relation is read on the engine's
// threads, a share of the lines each, and its rows are added and logged
// together, leaving the relation, the command log and the key watch as
// running the lines one by one would have.

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/DBEngine.h"
#include "storage/CellColumn.h"

// The buffer of a reader of lines that hands runs of them to
// runInsertLines: a share of the threads' work is worth a thread only from
// tens of kilobytes on.
inline constexpr std::size_t kInsertRunBufferBytes = std::size_t{16} << 20;

// What runInsertLines keeps from one call to the next.
struct InsertRunSpace {
  // The columns the threads read lines into, a set a share: their memory is
  // faulted in once, not for every run of lines.
  std::vector<std::vector<CellColumn>> shares;
  // How many bytes of lines the next call reads ahead: doubled after a call
  // that ran them all, cut to about twice what ran after one that stopped
  // early, so that lines that must run alone (a repeated key, a value too
  // long) cost no more than twice the lines run.
  std::size_t window = std::size_t{256} << 10;
  // Calls left to answer 0 at once, after calls that ran no line: a script
  // of lines that must run alone reads few lines twice.
  std::size_t pause = 0;
  std::size_t nextPause = 1;
};

// Runs the lines at the start of `lines` (whole lines, each ending in a line
// feed) that the relsh language's fast path would run one by one without a
// word: INSERT lines of the one-blank form, all into the one relation of the
// first line's name, no value longer than its column's size, no key that
// repeats an earlier row's; no traces. Stops before the first other line.
// Returns how many lines ran, with the bytes they took in `bytes`; 0, with
// nothing changed, when the first line is no such line or memory for the
// rows cannot be had (the line then runs alone, and says what is wrong).
std::size_t runInsertLines(std::string_view lines, DBEngine& engine, InsertRunSpace& space, std::size_t& bytes);
