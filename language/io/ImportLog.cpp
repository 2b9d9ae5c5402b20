// The statements an import logs.
#include "language/io/ImportSteps.h"

namespace {
constexpr std::string_view kSeparator = " , ";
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

// The log keeps the lines as the rows they stand for (CommandLog.h).
void appendInsertLines(CommandLog& log, std::string_view name, const Relation& target, std::size_t firstRow,
                       const ImportedColumns& columns, bool extended) {
  std::vector<ValueForm> forms(target.getAttributes().size());
  for (std::size_t c = 0; c < forms.size(); ++c) {
    const Attribute& column = target.getAttributes()[c];
    forms[c].quoted = extended ? !column.isNumeric() : column.getType() != "INTEGER";
    forms[c].nullable = extended;
    forms[c].doubled = extended && forms[c].quoted && columns.profiles[c].quotesInside;
  }
  log.appendRowLines(name, target, forms, firstRow, columns.rows);
}
