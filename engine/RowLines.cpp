/*
 * Writes a stored row as its INSERT INTO line and tests whether a given line is exactly that text.
 * Both directions work from the shape that rowLineShape builds. appendRowLine and isRowLine walk
 * the columns in the same order with the same separators, so a format change on one side must be
 * made on the other. Neither asks whether the rows are lost, so rowsIntact has to be asked first.
 */
#include "engine/RowLines.h"

#include <algorithm>
#include <cstring>

#include "storage/NullCell.h"
#include "storage/Relation.h"

namespace {
constexpr std::string_view kSeparator = " , ";
constexpr std::string_view kEnd = " ) ;";
constexpr std::string_view kNullWord = "NULL";

void appendValue(std::string_view value, ValueForm form, std::string& out) {
  // Tested before the quotes, so the word stands bare even in a quoted column, where a cell
  // holding the text NULL gets quotes.
  if (form.nullable && isNullCell(value)) {
    out += kNullWord;
    return;
  }
  if (!form.quoted) {
    out += value;
    return;
  }
  out += '"';
  if (!form.doubled) {
    out += value;
  } else {
    // A cell a"b comes out as "a""b".
    for (char c : value) {
      out += c;
      if (c == '"') out += '"';
    }
  }
  out += '"';
}

// Whether `line` continues at `at` with `text`, taking it if so.
bool take(std::string_view line, std::size_t& at, std::string_view text) {
  // The position advances only past matched text, so it never exceeds the line's size and the
  // subtraction cannot wrap.
  if (line.size() - at < text.size() || line.compare(at, text.size(), text) != 0) return false;
  at += text.size();
  return true;
}

// Mirrors appendValue branch by branch without building the text. After a mismatch the position
// may already have moved, so the caller must give up on the line.
bool takeValue(std::string_view line, std::size_t& at, std::string_view value, ValueForm form) {
  if (form.nullable && isNullCell(value)) return take(line, at, kNullWord);
  if (!form.quoted) return take(line, at, value);
  if (!take(line, at, "\"")) return false;
  if (!form.doubled) return take(line, at, value) && take(line, at, "\"");
  for (char c : value) {
    if (!take(line, at, std::string_view(&c, 1))) return false;
    if (c == '"' && !take(line, at, "\"")) return false;
  }
  return take(line, at, "\"");
}
}  // namespace

std::shared_ptr<RowLineShape> rowLineShape(std::string_view name, const Relation& relation,
                                           const std::vector<ValueForm>& forms, std::size_t rowsKept) {
  auto shape = std::make_shared<RowLineShape>();
  shape->prefix = "INSERT INTO " + std::string(name) + " VALUES FROM ( ";
  // Must hold one form per column, in column order, as both walks index it by column.
  shape->forms = forms;
  for (const Attribute& column : relation.getAttributes()) shape->columns.push_back(column.getCells().shareRows(rowsKept));
  return shape;
}

std::vector<ValueForm> typedForms(const Relation& relation) {
  std::vector<ValueForm> forms;
  for (const Attribute& column : relation.getAttributes()) forms.push_back({!column.isInteger(), false, false});
  return forms;
}

void appendRowLine(const RowLineShape& shape, std::size_t row, std::string& out) {
  out += shape.prefix;
  for (std::size_t c = 0; c < shape.columns.size(); ++c) {
    if (c > 0) out += kSeparator;
    CellText cell = (*shape.columns[c])[row];
    appendValue(cell, shape.forms[c], out);
  }
  out += kEnd;
}

bool isRowLine(const RowLineShape& shape, std::size_t row, std::string_view line) {
  std::size_t at = 0;
  if (!take(line, at, shape.prefix)) return false;
  for (std::size_t c = 0; c < shape.columns.size(); ++c) {
    if (c > 0 && !take(line, at, kSeparator)) return false;
    CellText cell = (*shape.columns[c])[row];
    if (!takeValue(line, at, cell, shape.forms[c])) return false;
  }
  return take(line, at, kEnd) && at == line.size();
}

bool rowsIntact(const RowLineShape& shape) {
  return std::none_of(shape.columns.begin(), shape.columns.end(),
                      [](const std::shared_ptr<const SharedRows>& rows) { return rows->isLost(); });
}
