// The grid view: a relation laid out row by row for people to read.
//
//   Food
//   Breakfast | Lunch           | Dinner
//   ----------+-----------------+-------
//   Pancakes  | Turkey Sandwich | Steak
//   1 row
//
// Widths are counted in UTF-8 characters, so that a column of accented names
// lines up on a terminal. The last column is not padded, so lines do not end
// in runs of blanks. The widths take one pass over the cells, and each line is built in
// one reused string and written with one call.
#include "storage/Grid.h"

#include <algorithm>
#include <cstddef>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "storage/Messages.h"
#include "storage/Printable.h"

namespace {

constexpr std::string_view kColumnSeparator = " | ";
constexpr std::string_view kRuleSeparator = "-+-";

// Characters in `text` read as UTF-8: every byte that does not continue a
// character (10xxxxxx) starts one.
std::size_t characterCount(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  }));
}

// Text of the relation as it is shown: with control characters escaped or not.
struct Shown {
  bool escapeControls;
  std::string scratch;
  std::string_view operator()(std::string_view text) { return printable(text, escapeControls, scratch); }
};

// The widest of a column's name and its first `rowCount` cells.
std::size_t columnWidth(const Attribute& column, int rowCount, Shown& shown) {
  std::size_t width = characterCount(shown(column.getName()));
  for (int row = 0; row < rowCount; ++row)
    width = std::max(width, characterCount(shown(column.cell(row))));
  return width;
}

// Appends `cell`, padded to `width` unless it ends the line.
void appendCell(std::string& line, std::string_view cell, std::size_t width, bool last) {
  line.append(cell);
  std::size_t used = characterCount(cell);
  if (!last && used < width) line.append(width - used, ' ');
}

void appendHeader(std::string& line, const std::vector<Attribute>& columns,
                  const std::vector<std::size_t>& widths, Shown& shown) {
  for (std::size_t index = 0; index < columns.size(); ++index) {
    if (index > 0) line.append(kColumnSeparator);
    appendCell(line, shown(columns[index].getName()), widths[index], index + 1 == columns.size());
  }
  line.push_back('\n');
  for (std::size_t index = 0; index < columns.size(); ++index) {
    if (index > 0) line.append(kRuleSeparator);
    line.append(widths[index], '-');
  }
  line.push_back('\n');
}

void appendRow(std::string& line, const std::vector<Attribute>& columns,
               const std::vector<std::size_t>& widths, int row, Shown& shown) {
  for (std::size_t index = 0; index < columns.size(); ++index) {
    if (index > 0) line.append(kColumnSeparator);
    appendCell(line, shown(columns[index].cell(row)), widths[index], index + 1 == columns.size());
  }
  line.push_back('\n');
}

}  // namespace

void displayGrid(const Relation& relation, bool escapeControls) {
  const std::vector<Attribute>& columns = relation.getAttributes();
  const int rowCount = relation.getRowCount();
  Shown shown{escapeControls, {}};
  std::vector<std::size_t> widths;
  widths.reserve(columns.size());
  for (const Attribute& column : columns) widths.push_back(columnWidth(column, rowCount, shown));

  std::string line(shown(relation.getTableName()));
  line.push_back('\n');
  if (!columns.empty()) appendHeader(line, columns, widths, shown);
  std::cout << line;
  for (int row = 0; row < rowCount; ++row) {
    line.clear();
    appendRow(line, columns, widths, row, shown);
    std::cout << line;
  }
  std::cout << msg::gridRowCount(rowCount);
}
