// Selection by equality, projection and renaming.
#include <iostream>

#include "engine/Condition.h"
#include "engine/DBEngine.h"
#include "engine/MemoryLimit.h"
#include "engine/EngineMessages.h"

// Three table operators, each giving back a new relation: selection leaves the row search to
// equality, projection copies whole columns, and rename changes the names in place and then
// copies. Each passes its finished result through refuseFailedAllocation and returns a relation
// named TEMP instead when that refuses. Projection also measures first, so that refusal comes
// before any column is copied.
Relation DBEngine::selection(const std::string& name, const std::string& value,
                             const Relation& relation) {
  Relation result = equality(name, value, relation);
  if (refuseFailedAllocation(result, *this)) return Relation("TEMP");
  return result;
}

namespace {
// A name may be requested any number of times, so the result is measured
// before it is built.
std::size_t projectionBytes(const std::vector<std::string>& names, const Relation& relation) {
  std::size_t cells = 0;
  std::size_t bytes = 0;
  for (const std::string& name : names) {
    for (const Attribute& column : relation.getAttributes()) {
      // Counted once per request and match: a column of 10 cells named twice gives 20, and a name
      // no column bears adds nothing.
      if (column.getName() != name) continue;
      cells += column.getCells().size();
      bytes += column.getCells().byteCount();
    }
  }
  return resultBytes(cells, bytes);
}
}  // namespace

Relation DBEngine::projection(const std::vector<std::string>& names, const Relation& relation) {
  if (refuseBeyondMemory(projectionBytes(names, relation), *this)) return Relation(kTempName);
  std::vector<Attribute> columns;
  // The result's columns follow the order of the request, not that of the relation.
  for (const std::string& name : names) {
    for (const Attribute& column : relation.getAttributes()) {
      if (column.getName() != name) continue;
      Attribute copy = column.emptyCopy();
      copy.getCells().reserve(column.getCells().size(), column.getCells().byteCount());
      copy.getCells().appendColumn(column.getCells(), workers());
      columns.push_back(std::move(copy));
    }
  }
  Relation result(relation.getTableName() + " Projection", std::move(columns));
  if (refuseFailedAllocation(result, *this)) return Relation("TEMP");
  return result;
}

bool DBEngine::renameColumns(const std::vector<std::string>& names, Relation& relation) {
  // Checked before the first setName, so a mismatch leaves every name as it was and columns[i]
  // stays in range.
  if (names.size() != static_cast<std::size_t>(relation.getSize())) {
    std::cout << msg::kRenameCountMismatch;
    haltRun(1);
    return false;
  }
  std::vector<Attribute>& columns = relation.mutableAttributes();
  for (std::size_t i = 0; i < names.size(); ++i) columns[i].setName(names[i]);
  return true;
}

Relation DBEngine::rename(const std::vector<std::string>& names, Relation& relation) {
  renameColumns(names, relation);
  // Copied after the renaming, which the caller's relation keeps too.
  Relation copy = relation;
  if (refuseFailedAllocation(copy, *this)) return Relation("TEMP");
  return copy;
}
