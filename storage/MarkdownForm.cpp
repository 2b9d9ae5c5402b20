// Markdown: a pipe table. Each cell is padded to its column's width in
// terminal columns, so that the source reads as a table too; INTEGER columns
// are right-aligned (a "---:" rule). A "|" inside a cell is written "\|" and
// a line break as "<br>", so that every row stays one line of the table.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "storage/DisplayForm.h"
#include "storage/NullCell.h"
#include "storage/TextWidth.h"

namespace {
std::string markdownCell(std::string_view text) {
  std::string cell;
  for (char byte : text) {
    if (byte == '|') cell.append("\\|");
    else if (byte == '\n') cell.append("<br>");
    else if (byte != '\r') cell.push_back(byte);
  }
  return cell;
}

struct Column {
  std::size_t width;
  bool rightAligned;
};

void appendCell(std::string& line, const std::string& cell, Column column) {
  std::size_t used = displayWidth(cell);
  std::size_t padding = used < column.width ? column.width - used : 0;
  line.append(" ");
  if (column.rightAligned) line.append(padding, ' ');
  line.append(cell);
  if (!column.rightAligned) line.append(padding, ' ');
  line.append(" |");
}

void appendRule(std::string& line, const std::vector<Column>& columns) {
  line.clear();
  line.push_back('|');
  for (Column column : columns) {
    line.append(column.width + (column.rightAligned ? 1 : 2), '-');
    line.append(column.rightAligned ? ":|" : "|");
  }
  line.push_back('\n');
}
}  // namespace

void displayMarkdown(const Relation& relation, std::string_view nullText) {
  const std::vector<Attribute>& attributes = relation.getAttributes();
  const int rowCount = relation.getRowCount();
  // The escaped cells, column by column, header first.
  std::vector<std::vector<std::string>> cells(attributes.size());
  std::vector<Column> columns;
  for (std::size_t index = 0; index < attributes.size(); ++index) {
    cells[index].push_back(markdownCell(attributes[index].getName()));
    for (int row = 0; row < rowCount; ++row) {
      CellText cell = attributes[index].cell(row);
      cells[index].push_back(markdownCell(shownCell(cell, nullText)));
    }
    std::size_t width = 3;  // the shortest rule Markdown reads
    for (const std::string& cell : cells[index]) width = std::max(width, displayWidth(cell));
    columns.push_back({width, attributes[index].isNumeric()});
  }
  std::string line;
  for (int row = 0; row <= rowCount; ++row) {
    line.clear();
    line.push_back('|');
    for (std::size_t index = 0; index < columns.size(); ++index)
      appendCell(line, cells[index][static_cast<std::size_t>(row)], columns[index]);
    line.push_back('\n');
    std::cout << line;
    if (row == 0) {
      appendRule(line, columns);
      std::cout << line;
    }
  }
}
