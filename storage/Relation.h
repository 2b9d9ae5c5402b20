#pragma once
// A named table: an ordered list of attributes (columns). A row is the cells at
// one position in every attribute; the row count is the cell count of the first
// attribute, 0 without attributes. A plain value type: copies are deep.
//
// Failures print their message (storage/Messages.h) and leave the relation as
// it was. Indices without a stated test are the caller's to keep in range; out
// of range they never reach outside the relation.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "storage/Attribute.h"

// The name of a relation the operators compute (union, difference, cross
// product, selection by equality), and of the empty relation that stands in
// for a value that could not be computed.
inline constexpr char kTempName[] = "TEMP";

class Relation {
 public:
  explicit Relation(std::string name);
  Relation(std::string name, std::vector<Attribute> attributes);

  void insertAttributes(const std::vector<Attribute>& more);
  const std::string& getTableName() const { return tableName; }
  void setTableName(std::string name) { tableName = std::move(name); }

  // A copy of the attribute at `index`; an empty attribute when out of range.
  Attribute operator[](int index) const;
  std::vector<std::string> getTuple(int index) const;
  const std::vector<Attribute>& getAttributes() const { return attributes; }
  std::vector<std::string> getAttributeNames() const;

  // The first attribute named `name`. When there is none, prints the message
  // and returns an empty attribute that the relation keeps for this purpose
  // (emptied again on every such call), never a stored column.
  Attribute& getAttributeByName(std::string_view name);
  bool isAttribute(std::string_view name) const;
  // Index of the first attribute named `name`, or -1; prints nothing.
  int attributeIndex(std::string_view name) const;
  void renameAttribute(std::string_view oldName, std::string newName);

  int getSize() const { return static_cast<int>(attributes.size()); }
  int getRowCount() const { return attributes.empty() ? 0 : attributes.front().getSize(); }

  // Prints 26 hyphens, the name, every attribute's block, 26 hyphens.
  void display() const;

  void insertTuple(const std::vector<std::string>& values);
  // As insertTuple, without a string per value; returns whether the row was added.
  // Whole rows or none: when memory for a row cannot be had, the relation
  // keeps the rows it had and allocationFailed() is true (see CellColumn).
  bool insertRow(std::span<const std::string_view> values);
  void insertFromRelation(const Relation& other);
  void removeTuple(int index);
  void removeFromTuple(int attributeIndex, int cellIndex);

  // A relation named `name` with this relation's attributes (names, types, key
  // flags, sizes) holding the rows `rows`, in that order. Each index must be
  // below getRowCount(). Up to `threads` threads copy the cells.
  Relation withRows(std::string name, std::span<const std::uint32_t> rows, Workers threads = 1) const;
  // Appends rows `rows` of `other`, which has as many attributes as this one.
  // Up to `threads` threads copy the cells.
  void appendRowsOf(const Relation& other, std::span<const std::uint32_t> rows, Workers threads = 1);
  // Attributes without cells, in order: the columns of a result to be filled.
  std::vector<Attribute> emptyAttributes() const;
  // Direct access for operators that fill or rebuild columns in bulk; the
  // caller keeps the columns even.
  std::vector<Attribute>& mutableAttributes() { return attributes; }

  // True when a change or copy of a column could not get its memory and was
  // not made: the relation holds less than was asked of it.
  bool allocationFailed() const;
  void clearAllocationFailure();
  // Keeps the first `rowCount` rows of every column (columns shorter keep theirs).
  void truncateRows(int rowCount);

  bool operator==(const Relation& other) const {
    return tableName == other.tableName && attributes == other.attributes;
  }

 private:
  std::string tableName;
  std::vector<Attribute> attributes;
  Attribute missingAttribute;  // what getAttributeByName yields for an unknown name
};
