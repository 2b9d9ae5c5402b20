// Selection by equality, projection and renaming.
#include <iostream>

#include "engine/Condition.h"
#include "engine/DBEngine.h"
#include "storage/Messages.h"

Relation DBEngine::selection(const std::string& name, const std::string& value,
                             const Relation& relation) {
  return equality(name, value, relation);
}

Relation DBEngine::projection(const std::vector<std::string>& names, const Relation& relation) {
  std::vector<Attribute> columns;
  for (const std::string& name : names) {
    for (const Attribute& column : relation.getAttributes()) {
      if (column.getName() == name) columns.push_back(column);
    }
  }
  return Relation(relation.getTableName() + " Projection", std::move(columns));
}

bool DBEngine::renameColumns(const std::vector<std::string>& names, Relation& relation) {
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
  return relation;
}
