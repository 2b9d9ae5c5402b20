/*
 * Gives the columns of a relation distinct keys, in column order: a name's first use stays as it
 * is, repeats get a number.
 */
#include <unordered_set>

#include "storage/DataWriters.h"

std::vector<std::string> columnKeys(const Relation& relation) {
  const std::vector<Attribute>& columns = relation.getAttributes();
  std::unordered_set<std::string> taken;  // every column's own name first, then each suffixed one given
  for (const Attribute& column : columns) taken.insert(column.getName());
  std::unordered_set<std::string> stated;
  std::vector<std::string> keys;
  keys.reserve(columns.size());
  for (const Attribute& column : columns) {
    std::string key = column.getName();
    if (!stated.insert(key).second) {
      // Later columns' names are taken too: a, a, a_2 gives a, a_3, a_2.
      for (int suffix = 2; taken.count(key) > 0; ++suffix) key = column.getName() + "_" + std::to_string(suffix);
      taken.insert(key);
      stated.insert(key);
    }
    keys.push_back(std::move(key));
  }
  return keys;
}
