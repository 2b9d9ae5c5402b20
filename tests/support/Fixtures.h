#pragma once
// Small relations that several tests share.

#include <string>
#include <utility>
#include <vector>

#include "storage/Relation.h"

// A relation `name` with one VARCHAR column per entry of `columns`, filled
// with `rows` (each row as wide as `columns`).
inline Relation makeRelation(const std::string& name, const std::vector<std::string>& columns,
                             const std::vector<std::vector<std::string>>& rows) {
  std::vector<Attribute> attributes;
  for (const std::string& column : columns) attributes.emplace_back(column, "VARCHAR", false, 20);
  Relation relation(name, attributes);
  for (const auto& row : rows) relation.insertTuple(row);
  return relation;
}

// As makeRelation, with each column's type given: {name, type} pairs.
inline Relation makeTypedRelation(const std::string& name,
                                  const std::vector<std::pair<std::string, std::string>>& columns,
                                  const std::vector<std::vector<std::string>>& rows) {
  std::vector<Attribute> attributes;
  for (const auto& [column, type] : columns) attributes.emplace_back(column, type, false, 20);
  Relation relation(name, attributes);
  for (const auto& row : rows) relation.insertTuple(row);
  return relation;
}

inline std::vector<std::vector<std::string>> rowsOf(const Relation& relation) {
  std::vector<std::vector<std::string>> rows;
  for (int i = 0; i < relation.getRowCount(); ++i) rows.push_back(relation.getTuple(i));
  return rows;
}
