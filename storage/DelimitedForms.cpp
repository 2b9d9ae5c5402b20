// The delimited forms: a header line of column names, then one line per row.
//
// CSV (RFC 4180): fields separated by commas; a field that holds a comma, a
// double quote or a line break is quoted, with each quote doubled. Lines end
// in "\n" like every other output of SHOW.
// TSV: fields separated by tabs; a tab, line break or backslash inside a
// field is written \t, \n, \r or \\, so that every row stays one line.
#include <iostream>
#include <string>

#include "storage/DisplayForm.h"

namespace {
using FieldWriter = void (*)(std::string& line, std::string_view field);

void appendCsvField(std::string& line, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
    line.append(field);
    return;
  }
  line.push_back('"');
  for (char byte : field) {
    if (byte == '"') line.push_back('"');
    line.push_back(byte);
  }
  line.push_back('"');
}

void appendTsvField(std::string& line, std::string_view field) {
  for (char byte : field) {
    switch (byte) {
      case '\t': line.append("\\t"); break;
      case '\n': line.append("\\n"); break;
      case '\r': line.append("\\r"); break;
      case '\\': line.append("\\\\"); break;
      default: line.push_back(byte);
    }
  }
}

// Prints one line of fields; `field(index)` gives the index-th.
template <typename Field>
void printLine(std::string& line, std::size_t count, char separator, FieldWriter append, Field field) {
  line.clear();
  for (std::size_t index = 0; index < count; ++index) {
    if (index > 0) line.push_back(separator);
    append(line, field(index));
  }
  line.push_back('\n');
  std::cout << line;
}

void displayDelimited(const Relation& relation, char separator, FieldWriter append) {
  const std::vector<Attribute>& columns = relation.getAttributes();
  std::string line;
  printLine(line, columns.size(), separator, append,
            [&](std::size_t index) -> std::string_view { return columns[index].getName(); });
  for (int row = 0; row < relation.getRowCount(); ++row) {
    printLine(line, columns.size(), separator, append,
              [&](std::size_t index) { return columns[index].cell(row); });
  }
}
}  // namespace

void displayCsv(const Relation& relation) { displayDelimited(relation, ',', appendCsvField); }

void displayTsv(const Relation& relation) { displayDelimited(relation, '\t', appendTsvField); }
