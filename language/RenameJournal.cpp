#include "language/RenameJournal.h"

#include "language/InterpreterState.h"

namespace {
// The stored relation at `index`, found through its name so that no const
// reference of the catalogue is written through. A rename form always renames
// the first relation of a name, which this finds as long as the catalogue has
// not changed since the entry was made (no statement changes it before it
// can still fail).
Relation* relationAt(DBEngine& engine, std::size_t index) {
  if (index >= engine.catalogue().size()) return nullptr;
  Relation* found = engine.findRelation(engine.catalogue()[index].getTableName());
  if (engine.catalogueIndex(found) != static_cast<std::ptrdiff_t>(index)) return nullptr;
  return found;
}

void restoreNames(Relation& relation, const std::vector<std::string>& names) {
  std::vector<Attribute>& columns = relation.mutableAttributes();
  if (columns.size() != names.size()) return;
  for (std::size_t i = 0; i < names.size(); ++i) columns[i].setName(names[i]);
}
}  // namespace

void recordRename(DBEngine& engine, const Relation& stored) {
  std::ptrdiff_t index = engine.catalogueIndex(&stored);
  if (index < 0) return;
  interpreterState(engine).renameJournal.push_back(
      RenameUndo{static_cast<std::size_t>(index), stored.getAttributeNames()});
}

void undoRenamesSince(DBEngine& engine, std::size_t mark) {
  std::vector<RenameUndo>& journal = interpreterState(engine).renameJournal;
  for (std::size_t i = journal.size(); i > mark; --i) {
    if (Relation* relation = relationAt(engine, journal[i - 1].catalogueIndex)) {
      restoreNames(*relation, journal[i - 1].oldNames);
    }
  }
}

void dropRenamesSince(DBEngine& engine, std::size_t mark) {
  std::vector<RenameUndo>& journal = interpreterState(engine).renameJournal;
  if (mark < journal.size())
    journal.erase(journal.begin() + static_cast<std::ptrdiff_t>(mark), journal.end());
}
