// The catalogue, the command log and the end of a run.
#include "engine/DBEngine.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "engine/EngineMessages.h"
#include "engine/MemoryLimit.h"

DBEngine::DBEngine() = default;

void DBEngine::createTable(std::string name) { createTable(Relation(std::move(name))); }

void DBEngine::createTable(std::string name, std::vector<Attribute> attributes) {
  createTable(Relation(std::move(name), std::move(attributes)));
}

void DBEngine::createTable(Relation relation) {
  relations.push_back(std::move(relation));
  ++tablesCreated;
}

void DBEngine::insertValues(std::string_view name, const std::vector<std::string>& values) {
  std::vector<std::string_view> views(values.begin(), values.end());
  insertValues(name, std::span<const std::string_view>(views));
}

void DBEngine::insertValues(std::string_view name, std::span<const std::string_view> values) {
  for (Relation& relation : relations) {
    if (relation.getTableName() != name) continue;
    relation.insertRow(values);
    if (refuseFailedAllocation(relation, *this)) return;
  }
}

void DBEngine::insertRows(std::string_view name, const Relation& rows) {
  std::vector<std::string_view> row(rows.getAttributes().size());
  for (Relation& relation : relations) {
    if (relation.getTableName() != name) continue;
    int before = relation.getRowCount();
    for (int index = 0; index < rows.getRowCount(); ++index) {
      for (std::size_t column = 0; column < row.size(); ++column) row[column] = rows.getAttributes()[column].cell(index);
      relation.insertRow(row);
      if (!relation.allocationFailed()) continue;
      relation.truncateRows(before);
      refuseFailedAllocation(relation, *this);
      return;
    }
  }
}

void DBEngine::storeCommands(std::string_view command) { commands.append(command); }

void DBEngine::deleteRelation(std::string_view name) {
  std::erase_if(relations, [name](const Relation& relation) { return relation.getTableName() == name; });
}

Relation* DBEngine::findRelation(std::string_view name) {
  for (Relation& relation : relations) {
    if (relation.getTableName() == name) return &relation;
  }
  return nullptr;
}

const Relation* DBEngine::findRelation(std::string_view name) const {
  return const_cast<DBEngine*>(this)->findRelation(name);
}

std::ptrdiff_t DBEngine::catalogueIndex(const Relation* relation) const {
  for (std::size_t i = 0; i < relations.size(); ++i) {
    if (&relations[i] == relation) return static_cast<std::ptrdiff_t>(i);
  }
  return -1;
}

Relation& DBEngine::getTableFromName(std::string_view name) {
  if (Relation* found = findRelation(name)) return *found;
  std::cout << msg::kRelationMissing;
  if (!relations.empty()) return relations.front();
  emptyFallback = Relation("TEMP");
  return emptyFallback;
}

Relation DBEngine::update(Relation relation, std::string, std::string, std::string, std::string) {
  return relation;
}

void DBEngine::haltRun(int status) {
  if (status != kAbandonStatement && config.exitPolicy == ExitPolicy::EndProcess) {
    std::exit(finalStatus(status));
  }
  haltStatus = status;
  if (status != kAbandonStatement && state.parseDepth > 0) commands.markFatal(state.currentLine);
}

int DBEngine::finalStatus(int status) {
  std::cout.flush();
  if (!config.errorsFailTheRun || status != 0) return status;
  if (!std::cout.good()) {
    std::cerr << msg::kOutputUnwritable;
    return 1;
  }
  return errorsReported > 0 ? 1 : 0;
}

std::optional<int> DBEngine::endHalt() {
  lastHaltStatus = haltStatus;
  haltStatus.reset();
  return lastHaltStatus;
}
