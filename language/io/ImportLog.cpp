// The statements an import logs. An INSERT INTO line per row is written
// straight into the log's buffer: its length is known from the cells (and,
// for a column with quotes inside, from counting them), so a line costs one
// copy of its values and nothing else.
#include <algorithm>
#include <cstring>

#include "language/io/ImportSteps.h"
#include "storage/NullCell.h"
#include "storage/WorkerThreads.h"

namespace {
constexpr std::string_view kSeparator = " , ";
constexpr std::string_view kEnd = " ) ;";

constexpr std::string_view kNullWord = "NULL";

struct ValueForm {
  bool quoted = false;   // a string column: the value stands in quotes
  bool doubled = false;  // quotes inside are written twice
  bool nullable = false; // the relsh language: a cell of one zero byte is NULL
};

std::size_t writtenLength(std::string_view value, ValueForm form) {
  if (form.nullable && isNullCell(value)) return kNullWord.size();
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
  if (form.nullable && isNullCell(value)) return put(out, kNullWord);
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

// What every INSERT INTO line of one import shares.
struct LineShape {
  std::string prefix;
  std::vector<ValueForm> forms;
  std::size_t fixedLength = 0;  // the line's bytes besides its values

  std::size_t length(const ImportedColumns& columns, std::size_t row) const {
    std::size_t bytes = fixedLength;
    for (std::size_t c = 0; c < forms.size(); ++c) bytes += writtenLength(columns.cells[c][row], forms[c]);
    return bytes;
  }
  char* write(char* out, const ImportedColumns& columns, std::size_t row) const {
    out = put(out, prefix);
    for (std::size_t c = 0; c < forms.size(); ++c) {
      if (c > 0) out = put(out, kSeparator);
      out = putValue(out, columns.cells[c][row], forms[c]);
    }
    return put(out, kEnd);
  }
};

LineShape lineShape(std::string_view name, const Relation& shape, const ImportedColumns& columns, bool extended) {
  LineShape line;
  line.prefix = "INSERT INTO " + std::string(name) + " VALUES FROM ( ";
  std::size_t width = columns.cells.size();
  line.forms.resize(width);
  line.fixedLength = line.prefix.size() + kEnd.size() + (width - 1) * kSeparator.size();
  for (std::size_t c = 0; c < width; ++c) {
    const Attribute& column = shape.getAttributes()[c];
    line.forms[c].quoted = extended ? !column.isNumeric() : column.getType() != "INTEGER";
    line.forms[c].nullable = extended;
    line.forms[c].doubled = extended && line.forms[c].quoted && columns.profiles[c].quotesInside;
  }
  return line;
}
}  // namespace

std::string createTableLine(const Relation& relation) {
  std::string line = "CREATE TABLE " + relation.getTableName() + " ( ";
  std::string keys;
  for (const Attribute& column : relation.getAttributes()) {
    if (&column != &relation.getAttributes().front()) line += kSeparator;
    // CREATE TABLE reads a type as its text before "(" and the size after it;
    // a type whose text holds its size already (the sample's) stands as it is.
    const std::string& written = column.getType();
    bool sized = written == "INTEGER" || written.find('(') != std::string::npos;
    std::string type = sized ? written : written + "(" + std::to_string(column.getTypeSize()) + ")";
    line += column.getName() + " " + type;
    if (column.isKey()) keys += (keys.empty() ? "" : " , ") + column.getName();
  }
  line += " )";
  if (!keys.empty()) line += " PRIMARY KEY ( " + keys + " )";
  return line + " ;";
}

// The lengths are summed on one thread (they give the log its line ends);
// the lines are then written in runs of rows on several, each run from the
// offset its first line was found at.
void appendInsertLines(CommandLog& log, std::string_view name, const Relation& shape,
                       const ImportedColumns& columns, bool extended, Workers threads) {
  constexpr std::size_t kRunRows = std::size_t{1} << 16;
  LineShape line = lineShape(name, shape, columns, extended);
  std::size_t runs = (columns.rows + kRunRows - 1) / kRunRows;
  std::vector<std::size_t> runOffsets(runs);
  std::size_t offset = 0;
  char* first = log.appendUninitialisedLines(columns.rows, [&](std::size_t row) {
    if (row % kRunRows == 0) runOffsets[row / kRunRows] = offset;
    std::size_t length = line.length(columns, row);
    offset += length;
    return length;
  });
  if (first == nullptr) return;  // the log says so: CommandLog::failed()
  runTasks(threads, runs, [&](std::size_t run, std::size_t) {
    char* out = first + runOffsets[run];
    std::size_t end = std::min(columns.rows, (run + 1) * kRunRows);
    for (std::size_t row = run * kRunRows; row < end; ++row) out = line.write(out, columns, row);
  });
}
