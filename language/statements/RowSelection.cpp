// Two ways to find the chosen rows. A condition without "||" keeps the
// relation's name and returns the rows that pass, in stored order, and
// identical rows pass or fail together; so walking the stored rows and the
// result side by side flags exactly the rows whose values are among the
// result's. After "||" the result is a union ("TEMP"): its order differs and
// equal rows were merged, so its rows are hashed and every stored row is
// looked up. The walk is used only when it can be trusted, and falls back to
// hashing whenever it does not use up the whole result.

#include "language/statements/RowSelection.h"

#include <cstddef>
#include <cstdint>

#include "engine/RowIndex.h"

namespace {

bool sameRow(const Relation& first, int firstRow, const Relation& second, int secondRow) {
  const std::vector<Attribute>& left = first.getAttributes();
  const std::vector<Attribute>& right = second.getAttributes();
  for (std::size_t column = 0; column < left.size(); ++column) {
    if (left[column].cell(firstRow) != right[column].cell(secondRow)) return false;
  }
  return true;
}

// Flags the rows of `stored` that match the rows of `chosen` one by one, in
// order; false when some row of `chosen` is left unmatched.
bool flagInStoredOrder(const Relation& stored, const Relation& chosen, std::vector<bool>& flags) {
  int next = 0;
  for (int row = 0; row < stored.getRowCount() && next < chosen.getRowCount(); ++row) {
    if (!sameRow(stored, row, chosen, next)) continue;
    flags[static_cast<std::size_t>(row)] = true;
    ++next;
  }
  return next == chosen.getRowCount();
}

void flagByHash(const Relation& stored, const Relation& chosen, std::vector<bool>& flags) {
  std::vector<std::uint64_t> chosenHashes = hashRows(chosen);
  RowIndex chosenRows(chosenHashes.size());
  for (std::uint32_t row = 0; row < chosenHashes.size(); ++row) {
    chosenRows.insert(chosen, row, chosenHashes[row]);
  }
  std::vector<std::uint64_t> storedHashes = hashRows(stored);
  for (std::uint32_t row = 0; row < storedHashes.size(); ++row) {
    flags[row] = chosenRows.contains(stored, row, storedHashes[row]);
  }
}

}  // namespace

std::vector<bool> rowsAmong(const Relation& stored, const Relation& chosen) {
  std::vector<bool> flags(static_cast<std::size_t>(stored.getRowCount()), false);
  if (chosen.getSize() != stored.getSize() || chosen.getRowCount() == 0) return flags;
  bool inStoredOrder = chosen.getTableName() == stored.getTableName() &&
                       chosen.getTableName() != "TEMP" &&
                       chosen.getRowCount() <= stored.getRowCount();
  if (inStoredOrder && flagInStoredOrder(stored, chosen, flags)) return flags;
  flags.assign(flags.size(), false);
  flagByHash(stored, chosen, flags);
  return flags;
}
