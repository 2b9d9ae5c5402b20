// A condition without "||" keeps exactly the rows that pass, and equal rows
// pass or fail together, so its row indices are the chosen rows. A union keeps
// one row of each run of equal values, so after "||" every stored row equal
// to a kept row is chosen too: the kept rows are hashed and each stored row
// is looked up.

#include "language/Diagnose.h"
#include "language/statements/RowSelection.h"

#include <cstdint>
#include <iostream>

#include "engine/RowIndex.h"
#include "language/ConditionEval.h"
#include "language/LanguageMessages.h"

namespace {
void flagRowsEqualToKept(const Relation& stored, const KeptRows& kept, std::vector<bool>& flags,
                         Workers threads) {
  std::vector<std::uint8_t> equal = flagsOfRowsIn(RowSequence(stored, kept.rows), RowSequence(stored), threads);
  for (std::size_t row = 0; row < equal.size(); ++row) flags[row] = equal[row] != 0;
}
}  // namespace

ChosenRows chosenRows(const TokenList& condition, const Relation& stored, DBEngine& engine,
                      std::string_view statement) {
  std::optional<KeptRows> kept = keptRows(condition, stored, engine);
  if (!kept) return {haltOutcome(engine), {}};
  if (!kept->untested.empty()) {
    sayAndReport(engine, msg::conditionUntested(statement, kept->untested), "");
    return {Outcome::Refused, {}};
  }
  std::vector<bool> flags(static_cast<std::size_t>(stored.getRowCount()), false);
  if (kept->united) {
    flagRowsEqualToKept(stored, *kept, flags, engine.workers());
  } else {
    for (std::uint32_t row : kept->rows) flags[row] = true;
  }
  return {Outcome::Done, std::move(flags)};
}
