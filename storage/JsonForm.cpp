// JSON: an array of objects, one per row and one row per line, keys the
// column names in column order. A cell of an INTEGER column that is a JSON
// integer (an optional minus, then digits without a leading zero) is written
// as a number; every other cell as a string. An empty relation is [].
#include <iostream>
#include <string>

#include "storage/DisplayForm.h"

namespace {
bool isJsonInteger(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  if (text.empty() || (text.size() > 1 && text.front() == '0')) return false;
  return text.find_first_not_of("0123456789") == std::string_view::npos;
}

void appendString(std::string& line, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  line.push_back('"');
  for (char byte : text) {
    auto code = static_cast<unsigned char>(byte);
    if (byte == '"' || byte == '\\') {
      line.push_back('\\');
      line.push_back(byte);
    } else if (code < 0x20) {
      line.append("\\u00");
      line.push_back(kHex[code >> 4]);
      line.push_back(kHex[code & 0xF]);
    } else {
      line.push_back(byte);
    }
  }
  line.push_back('"');
}

void appendRow(std::string& line, const std::vector<Attribute>& columns, int row) {
  line.push_back('{');
  for (std::size_t index = 0; index < columns.size(); ++index) {
    if (index > 0) line.push_back(',');
    appendString(line, columns[index].getName());
    line.push_back(':');
    std::string_view cell = columns[index].cell(row);
    if (columns[index].isInteger() && isJsonInteger(cell)) {
      line.append(cell);
    } else {
      appendString(line, cell);
    }
  }
  line.push_back('}');
}
}  // namespace

void displayJson(const Relation& relation) {
  const int rowCount = relation.getRowCount();
  if (rowCount == 0) {
    std::cout << "[]\n";
    return;
  }
  std::string line;
  for (int row = 0; row < rowCount; ++row) {
    line.clear();
    if (row == 0) line.push_back('[');
    appendRow(line, relation.getAttributes(), row);
    line.append(row + 1 == rowCount ? "]\n" : ",\n");
    std::cout << line;
  }
}
