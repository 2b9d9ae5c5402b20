#pragma once
// .export: a relation written to a data file, whole or not at all (a
// temporary file beside it, synced and renamed over it, as SAVE writes).

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/DBEngine.h"

struct ExportOutcome {
  bool succeeded = false;
  std::size_t rows = 0;    // rows written
  // On failure: what failed and why, without a line feed, for the caller to
  // report where the command stands.
  std::string failure;
  bool noSuchRelation = false;  // the failure is about the relation, not the file
};

// Writes the first relation named `relation` to `file`: JSON when the name
// ends in ".json", tab-separated when in ".tsv", else CSV (see DataWriters.h).
// `file` must name a file in the working directory, as SAVE's names do: a
// name with "/" or NUL, ".", ".." or "" is refused. On failure no file is
// written or changed.
ExportOutcome exportRelation(std::string_view relation, const std::string& file, const DBEngine& engine);
