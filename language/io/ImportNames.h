#pragma once
// Names for the columns of a file whose header line (or JSON keys) holds
// names that cannot stand in a statement: the relsh language makes them
// names instead of refusing the file.

#include <cstddef>
#include <string>
#include <vector>

struct NameChanges {
  std::vector<std::string> names;  // one a column, each a statement name, no two alike
  std::size_t changed = 0;         // how many differ from the file's
  std::size_t firstChanged = 0;    // the index of the first that does
  std::string listed;              // each change: "\"Airport Name\" -> Airport_Name, ..."
};

// Each name that is a statement name (see isStatementName) and not one
// before it is kept. In the others every run of blanks, punctuation and
// other bytes no name holds becomes one "_" (none at the ends), a name that
// would begin with a digit gains a "_" in front, one left empty is c and its
// column's position (c1 for the first), and a name taken already gains _2,
// _3, ... (the first free one).
NameChanges statementNames(const std::vector<std::string>& fileNames);
