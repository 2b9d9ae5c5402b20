// The statements an import logs. An INSERT INTO line per row is written
// straight into the log's buffer: its length is known from the cells (and,
// for a column with quotes inside, from counting them), so a line costs one
// copy of its values and nothing else.
#include <algorithm>
#include <cstring>

#include "language/io/ImportSteps.h"

namespace {
constexpr std::string_view kSeparator = " , ";
constexpr std::string_view kEnd = " ) ;";

struct ValueForm {
  bool quoted = false;   // a string column: the value stands in quotes
  bool doubled = false;  // quotes inside are written twice
};

std::size_t writtenLength(std::string_view value, ValueForm form) {
  std::size_t length = value.size() + (form.quoted ? 2 : 0);
  if (form.doubled) length += static_cast<std::size_t>(std::count(value.begin(), value.end(), '"'));
  return length;
}

char* put(char* out, std::string_view text) {
  if (text.empty()) return out;  // an empty cell may have no bytes at all to point to
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

char* putValue(char* out, std::string_view value, ValueForm form) {
  if (!form.quoted) return put(out, value);
  *out++ = '"';
  if (!form.doubled) {
    out = put(out, value);
  } else {
    for (char c : value) {
      *out++ = c;
      if (c == '"') *out++ = '"';
    }
  }
  *out++ = '"';
  return out;
}
}  // namespace

std::string createTableLine(const Relation& relation) {
  std::string line = "CREATE TABLE " + relation.getTableName() + " ( ";
  std::string keys;
  for (const Attribute& column : relation.getAttributes()) {
    if (&column != &relation.getAttributes().front()) line += kSeparator;
    line += column.getName() + " " + column.typeLine();
    if (column.isKey()) keys += (keys.empty() ? "" : " , ") + column.getName();
  }
  line += " )";
  if (!keys.empty()) line += " PRIMARY KEY ( " + keys + " )";
  return line + " ;";
}

void appendInsertLines(CommandLog& log, std::string_view name, const Relation& shape,
                       const ImportedColumns& columns, bool extended) {
  std::string prefix = "INSERT INTO " + std::string(name) + " VALUES FROM ( ";
  std::size_t width = columns.cells.size();
  std::vector<ValueForm> forms(width);
  std::size_t fixedLength = prefix.size() + kEnd.size() + (width - 1) * kSeparator.size();
  std::size_t totalBytes = fixedLength * columns.rows;
  for (std::size_t c = 0; c < width; ++c) {
    forms[c].quoted = shape.getAttributes()[c].getType() != "INTEGER";
    forms[c].doubled = extended && forms[c].quoted && columns.profiles[c].quotesInside;
    totalBytes += columns.cells[c].byteCount() + (forms[c].quoted ? 2 * columns.rows : 0);
  }
  log.reserve(columns.rows, totalBytes);
  for (std::size_t row = 0; row < columns.rows; ++row) {
    std::size_t length = fixedLength;
    for (std::size_t c = 0; c < width; ++c) length += writtenLength(columns.cells[c][row], forms[c]);
    char* out = put(log.appendUninitialised(length), prefix);
    for (std::size_t c = 0; c < width; ++c) {
      if (c > 0) out = put(out, kSeparator);
      out = putValue(out, columns.cells[c][row], forms[c]);
    }
    put(out, kEnd);
  }
}
