/*
 * Writes a relation as delimited text: a header line of the names from columnKeys, then the rows.
 * Both go through one FieldWriter, which decides field by field whether to quote. Output collects
 * in the OutputChunks, which is offered for passing on after each row and finished once at the
 * end.
 */
#include <algorithm>
#include <array>

#include "storage/DataWriters.h"
#include "storage/NullCell.h"

namespace {
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

class FieldWriter {
 public:
  FieldWriter(char delimiter, bool oneColumn) : oneColumn(oneColumn) {
    // A lookup table by byte value; the cast keeps bytes above 127 from becoming negative indexes.
    for (char c : {delimiter, '"', '\r', '\n'}) special[static_cast<unsigned char>(c)] = true;
  }

  // `first`: the field opens the file, where a byte order mark would be skipped.
  void put(std::string_view field, OutputChunks& out, bool first = false) const {
    if (!needsQuotes(field) && !(first && field.starts_with(kByteOrderMark))) {
      out.put(field);
      return;
    }
    out.put('"');
    for (std::size_t start = 0;;) {
      std::size_t quote = field.find('"', start);
      if (quote == std::string_view::npos) {
        out.put(field.substr(start));
        break;
      }
      // Copies up to and including the quote, then adds a second one: a"b comes out as "a""b".
      out.put(field.substr(start, quote + 1 - start));
      out.put('"');
      start = quote + 1;
    }
    out.put('"');
  }

 private:
  bool needsQuotes(std::string_view field) const {
    if (field.empty()) return oneColumn;
    return std::any_of(field.begin(), field.end(), [this](char c) { return special[static_cast<unsigned char>(c)]; });
  }

  std::array<bool, 256> special{};
  bool oneColumn;
};
}  // namespace

void writeDelimited(const Relation& relation, char delimiter, OutputChunks& out) {
  const std::vector<Attribute>& columns = relation.getAttributes();
  FieldWriter writer(delimiter, columns.size() == 1);
  std::vector<std::string> names = columnKeys(relation);
  for (std::size_t c = 0; c < columns.size(); ++c) {
    if (c > 0) out.put(delimiter);
    writer.put(names[c], out, c == 0);
  }
  out.put('\n');
  auto rows = static_cast<std::size_t>(relation.getRowCount());
  for (std::size_t row = 0; row < rows; ++row) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
      if (c > 0) out.put(delimiter);
      CellText cell = columns[c].getCells()[row];
      // A NULL is put as an empty field, so in a one-column relation it is written as "" in
      // quotes.
      writer.put(shownCell(cell, ""), out);
    }
    out.put('\n');
    out.passOnWhenFull();
  }
  out.finish();
}
