// JSON strings hold Unicode text, but a cell may hold any bytes: each byte
// that is not part of a well-formed UTF-8 sequence is written as the lone
// surrogate U+DC00 + byte, the escape that PEP 383 readers (Python's
// "surrogateescape") turn back into the byte. A JSON text stays valid, and
// no byte is lost or changed into another character.
#include <array>
#include <cstdint>

#include "storage/DataWriters.h"
#include "storage/NullCell.h"

namespace {
constexpr char kHexDigits[] = "0123456789abcdef";

// The length of the well-formed UTF-8 sequence at text[at], or 0.
std::size_t sequenceLength(std::string_view text, std::size_t at) {
  auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || at + length > text.size()) return 0;
  std::uint32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  bool wellFormed = code >= kLeast[length] && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
  return wellFormed ? length : 0;
}

void putEscape(char kind, unsigned high, unsigned char byte, OutputChunks& out) {
  const char escape[] = {'\\', 'u', kind, static_cast<char>(kHexDigits[high]), kHexDigits[byte >> 4],
                         kHexDigits[byte & 15]};
  out.put(std::string_view(escape, sizeof escape));
}

void putString(std::string_view text, OutputChunks& out) {
  out.put('"');
  std::size_t plainStart = 0;
  for (std::size_t i = 0; i < text.size();) {
    auto c = static_cast<unsigned char>(text[i]);
    std::size_t length = c < 0x80 ? 1 : sequenceLength(text, i);
    if (c >= 0x20 && c != '"' && c != '\\' && length != 0) {
      i += length;
      continue;
    }
    out.put(text.substr(plainStart, i - plainStart));
    plainStart = ++i;
    switch (c) {
      case '"': out.put("\\\""); break;
      case '\\': out.put("\\\\"); break;
      case '\n': out.put("\\n"); break;
      case '\r': out.put("\\r"); break;
      case '\t': out.put("\\t"); break;
      default: c < 0x80 ? putEscape('0', 0, c, out) : putEscape('d', 0xC, c, out);
    }
  }
  out.put(text.substr(plainStart));
  out.put('"');
}

// An optional sign and one or more digits; `digits` gets them without the
// sign and leading zeros ("0" for zero).
bool isDecimalInteger(std::string_view text, bool& negative, std::string_view& digits) {
  negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return false;
  std::size_t first = text.find_first_not_of('0');
  digits = first == std::string_view::npos ? std::string_view("0") : text.substr(first);
  if (digits == "0") negative = false;
  return true;
}

void putCell(std::string_view cell, bool integerColumn, bool decimalColumn, OutputChunks& out) {
  if (isNullCell(cell)) {
    out.put("null");
    return;
  }
  // A DECIMAL cell is its one print: a number as JSON writes one.
  if (decimalColumn) {
    out.put(cell);
    return;
  }
  bool negative = false;
  std::string_view digits;
  if (!integerColumn || !isDecimalInteger(cell, negative, digits)) {
    putString(cell, out);
    return;
  }
  if (negative) out.put('-');
  out.put(digits);
}
}  // namespace

void writeJson(const Relation& relation, OutputChunks& out) {
  const std::vector<Attribute>& columns = relation.getAttributes();
  std::vector<std::string> keys;  // each column's key, with its ": "
  std::vector<bool> integerColumns;
  std::vector<bool> decimalColumns;
  for (std::size_t c = 0; const std::string& name : columnKeys(relation)) {
    OutputChunks key;
    putString(name, key);
    keys.push_back(key.text() + ": ");
    decimalColumns.push_back(columns[c].isDecimal());
    integerColumns.push_back(columns[c++].getType() == "INTEGER");
  }
  auto rows = static_cast<std::size_t>(relation.getRowCount());
  out.put('[');
  for (std::size_t row = 0; row < rows; ++row) {
    out.put(row == 0 ? "\n{" : ",\n{");
    for (std::size_t c = 0; c < columns.size(); ++c) {
      if (c > 0) out.put(", ");
      out.put(keys[c]);
      CellText cell = columns[c].getCells()[row];
      putCell(cell, integerColumns[c], decimalColumns[c], out);
    }
    out.put('}');
    out.passOnWhenFull();
  }
  out.put(rows == 0 ? "]\n" : "\n]\n");
  out.finish();
}
