/*
 * Copies chosen rows of a column into a new one, and compares two relations' columns by name
 * alone, answering with positions into their attribute lists.
 */
#include "engine/Gather.h"

#include <algorithm>
#include <string>

Attribute gatherColumn(const Attribute& source, std::span<const std::uint32_t> rows, Workers threads,
                       std::string_view missing) {
  Attribute target = source.emptyCopy();
  target.getCells().appendRows(source.getCells(), rows, threads, missing);
  return target;
}

std::vector<std::size_t> columnsNotIn(const Relation& relation, const Relation& other) {
  std::vector<std::size_t> positions;
  const std::vector<Attribute>& columns = relation.getAttributes();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // A name that `relation` repeats is kept at each of its positions, where sharedColumns takes
    // only the first.
    if (!other.isAttribute(columns[i].getName())) positions.push_back(i);
  }
  return positions;
}

SharedColumns sharedColumns(const Relation& from, const Relation& in) {
  SharedColumns shared;
  std::vector<std::string> seen;
  const std::vector<Attribute>& columns = from.getAttributes();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const std::string& name = columns[i].getName();
    int other = in.attributeIndex(name);
    if (other < 0 || std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
    seen.push_back(name);
    // Both lists grow together, so equal indexes pair up: `from` (a, b, a) with `in` (b, a) gives
    // inFrom {0, 1} and inOther {1, 0}.
    shared.inFrom.push_back(i);
    shared.inOther.push_back(static_cast<std::size_t>(other));
  }
  return shared;
}
