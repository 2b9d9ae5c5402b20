#pragma once
// Keeps one fuzz input from doing unbounded work. The statement language can
// grow a catalogue fast: a cross product multiplies row counts, the relation
// form of INSERT INTO adds a whole relation's rows, and SAVE followed by OPEN
// doubles the command log. The harness asks this budget before it hands a line
// to parse and leaves out lines that could exceed it.
//
// The estimate is deliberately coarse: a line with s "*" tokens and p "+" or
// "||" tokens over relations of at most m rows yields at most ((p+1)·m)^(s+1)
// rows. An OPEN is estimated over the lines of the file it would replay; a
// saved file holds no OPEN line, so replays do not nest.

#include <cstddef>
#include <string>

#include "engine/DBEngine.h"

class WorkBudget {
 public:
  static constexpr std::size_t kMaxLogLines = 8192;
  static constexpr double kMaxCatalogueCells = 1 << 20;
  static constexpr double kMaxCellsPerLine = 1 << 18;
  static constexpr std::size_t kMaxReplayLines = 2048;

  // False once the catalogue or the log has grown past its bound: the
  // harness stops feeding the input.
  static bool engineWithinBounds(const DBEngine& engine);
  // Whether `line` may run on `engine` within the budget.
  static bool allows(const std::string& line, const DBEngine& engine);
};
