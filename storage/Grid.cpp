// The grid view: a relation laid out row by row for people to read.
//
//   Food
//   Breakfast | Lunch           | Dinner
//   ----------+-----------------+-------
//   Pancakes  | Turkey Sandwich | Steak
//   1 row
//
// Widths are the terminal columns the text takes (TextWidth.h), so that a
// column of accented or East Asian names lines up on a terminal. INTEGER
// columns are right-aligned, the others left-aligned; a left-aligned last
// column is not padded, so lines do not end in runs of blanks. The widths take one pass over the cells, and each line is built in
// one reused string and written with one call.
#include "storage/Grid.h"

#include "storage/NullCell.h"

#include <algorithm>
#include <cstddef>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "storage/Messages.h"
#include "storage/TextWidth.h"

namespace {

constexpr std::string_view kColumnSeparator = " | ";
constexpr std::string_view kRuleSeparator = "-+-";

struct Layout {
  std::size_t width;
  bool rightAligned;
};

// The widest of a column's name and its first `rowCount` cells.
std::size_t columnWidth(const Attribute& column, int rowCount, std::string_view nullText) {
  std::size_t width = displayWidth(column.getName());
  for (int row = 0; row < rowCount; ++row) {
    CellText cell = column.cell(row);
    width = std::max(width, displayWidth(shownCell(cell, nullText)));
  }
  return width;
}

// Appends `cell`, padded to the column's width unless it ends the line.
void appendCell(std::string& line, std::string_view cell, Layout layout, bool last) {
  std::size_t used = displayWidth(cell);
  std::size_t padding = used < layout.width ? layout.width - used : 0;
  if (layout.rightAligned) line.append(padding, ' ');
  line.append(cell);
  if (!layout.rightAligned && !last) line.append(padding, ' ');
}

void appendHeader(std::string& line, const std::vector<Attribute>& columns,
                  const std::vector<Layout>& layouts) {
  for (std::size_t index = 0; index < columns.size(); ++index) {
    if (index > 0) line.append(kColumnSeparator);
    appendCell(line, columns[index].getName(), layouts[index], index + 1 == columns.size());
  }
  line.push_back('\n');
  for (std::size_t index = 0; index < columns.size(); ++index) {
    if (index > 0) line.append(kRuleSeparator);
    line.append(layouts[index].width, '-');
  }
  line.push_back('\n');
}

void appendRow(std::string& line, const std::vector<Attribute>& columns,
               const std::vector<Layout>& layouts, int row, std::string_view nullText) {
  for (std::size_t index = 0; index < columns.size(); ++index) {
    if (index > 0) line.append(kColumnSeparator);
    CellText cell = columns[index].cell(row);
    appendCell(line, shownCell(cell, nullText), layouts[index], index + 1 == columns.size());
  }
  line.push_back('\n');
}

}  // namespace

void displayGrid(const Relation& relation, std::string_view nullText) {
  const std::vector<Attribute>& columns = relation.getAttributes();
  const int rowCount = relation.getRowCount();
  std::vector<Layout> layouts;
  layouts.reserve(columns.size());
  for (const Attribute& column : columns)
    layouts.push_back({columnWidth(column, rowCount, nullText), column.isNumeric()});

  std::string line(relation.getTableName());
  line.push_back('\n');
  if (!columns.empty()) appendHeader(line, columns, layouts);
  std::cout << line;
  for (int row = 0; row < rowCount; ++row) {
    line.clear();
    appendRow(line, columns, layouts, row, nullText);
    std::cout << line;
  }
  std::cout << msg::gridRowCount(rowCount);
}
