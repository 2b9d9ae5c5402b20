/*
 * Prints a relation as a JSON array holding one object a row, each on its own line. Column names
 * are escaped into ready keys once, then every row pairs those keys with its cells. A cell becomes
 * a bare number only if its column is INTEGER and its text is an integer; otherwise it is an
 * escaped string.
 */
#include <array>

#include "language/io/DataWriters.h"
#include "language/io/IntegerText.h"

namespace {
constexpr char kHexDigits[] = "0123456789abcdef";

void putString(std::string_view text, OutputChunks& out) {
  out.put('"');
  std::size_t plainStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    // Plain bytes go out as one run: for a"b the run a is put at i = 1, then the escape, and the
    // next run starts at 2.
    out.put(text.substr(plainStart, i - plainStart));
    plainStart = i + 1;
    switch (c) {
      case '"': out.put("\\\""); break;
      case '\\': out.put("\\\\"); break;
      case '\n': out.put("\\n"); break;
      case '\r': out.put("\\r"); break;
      case '\t': out.put("\\t"); break;
      default: {
        const char escape[] = {'\\', 'u', '0', '0', kHexDigits[c >> 4], kHexDigits[c & 15]};
        out.put(std::string_view(escape, sizeof escape));
      }
    }
  }
  out.put(text.substr(plainStart));
  out.put('"');
}

void putCell(std::string_view cell, bool integerColumn, OutputChunks& out) {
  if (!integerColumn || !isIntegerText(cell)) {
    putString(cell, out);
    return;
  }
  bool negative = false;
  std::string_view digits = canonicalDigits(cell, negative);
  if (negative) out.put('-');
  out.put(digits);
}
}  // namespace

void writeJson(const Relation& relation, OutputChunks& out) {
  const std::vector<Attribute>& columns = relation.getAttributes();
  std::vector<std::string> keys;  // each column's name as an object key, with its ": "
  std::vector<bool> integerColumns;
  for (const Attribute& column : columns) {
    OutputChunks key;
    putString(column.getName(), key);
    keys.push_back(key.text() + ": ");
    integerColumns.push_back(column.getType() == "INTEGER");
  }
  auto rows = static_cast<std::size_t>(relation.getRowCount());
  out.put('[');
  for (std::size_t row = 0; row < rows; ++row) {
    out.put(row == 0 ? "\n{" : ",\n{");
    for (std::size_t c = 0; c < columns.size(); ++c) {
      if (c > 0) out.put(", ");
      out.put(keys[c]);
      putCell(columns[c].getCells()[row], integerColumns[c], out);
    }
    out.put('}');
    out.passOnWhenFull();
  }
  // With no rows the output is "[]" and a line break.
  out.put(rows == 0 ? "]\n" : "\n]\n");
  out.finish();
}
