#pragma once
// What the statement language keeps between its calls. parse is re-entered
// by OPEN and keeps no state of its own, so this lives on the engine, in the
// slot the engine keeps for it (DBEngine::interpreterSlot).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DBEngine.h"
#include "language/Outcome.h"

// A stored relation's column names as they were before a rename form changed
// them, so that a statement that fails afterwards can put them back.
struct RenameUndo {
  std::size_t catalogueIndex;
  std::vector<std::string> oldNames;
};

// Where the relsh statement being run stands in a file that OPEN replays:
// diagnostics name the file and the line, not the OPEN statement.
struct ReplayPlace {
  std::string file;
  std::size_t firstLine = 1;  // the line of the file where the statement's text begins
  std::string_view text;      // that text, which the statement's spans count in
};

struct InterpreterState {
  int parseDepth = 0;                    // nesting of parse calls (OPEN replays)
  int expressionDepth = 0;               // nesting of the running statement's expressions
  int replayDepth = 0;                   // nesting of OPEN replays
  std::uintptr_t stackBase = 0;          // where the outermost nesting began, 0 outside one
  std::size_t stackBudget = 0;           // bytes of stack that nesting may use
  std::vector<std::string> openFiles;    // files being replayed, outermost first
  std::vector<RenameUndo> renameJournal; // stored renames of the running statement
  Outcome lastOutcome = Outcome::Done;   // how the statement par_line ran last ended
  std::vector<ReplayPlace> replays;      // relsh language: the files OPEN replays, innermost last
};

// The engine's interpreter state, made on first use.
InterpreterState& interpreterState(DBEngine& engine);
