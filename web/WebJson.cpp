/*
 * Builds the page's JSON by appending to strings. recordJson is the outermost layer: it joins a
 * line's output with relations that relationJson serialised while the line ran, then adds the
 * catalogue as it stands afterwards. relationJson and catalogueJson share appendColumns, but only
 * the former writes cells. The append helpers write one member without a comma before or after it,
 * so their callers place the separators.
 */
#include "web/WebJson.h"

#include <algorithm>
#include <cstdio>

#include "storage/NullCell.h"

namespace {

// A column's type with its size, as CREATE TABLE gives it (VARCHAR(20),
// INTEGER), for every relation alike: a type made by CREATE TABLE or .import
// holds its size apart, the sample's holds it in its text already.
std::string typeText(const Attribute& column) {
  const std::string& type = column.getType();
  if (type == "INTEGER" || type.find('(') != std::string::npos) return type;
  return type + "(" + std::to_string(column.getTypeSize()) + ")";
}

void appendColumns(const Relation& relation, std::string& json) {
  json += "\"columns\":[";
  const auto& attributes = relation.getAttributes();
  for (std::size_t index = 0; index < attributes.size(); ++index) {
    if (index > 0) json += ',';
    json += "{\"name\":" + jsonString(attributes[index].getName()) + ",\"type\":" + jsonString(typeText(attributes[index])) + '}';
  }
  json += ']';
}

void appendRows(const Relation& relation, int maxRows, std::string& json) {
  json += "\"rows\":[";
  const auto& attributes = relation.getAttributes();
  // The cap limits only the rows written: with 1500 rows and maxRows 1000, the array holds 1000
  // while relationJson still reports a rowCount of 1500.
  int shown = std::min(maxRows, relation.getRowCount());
  for (int row = 0; row < shown; ++row) {
    json += row > 0 ? ",[" : "[";
    for (std::size_t column = 0; column < attributes.size(); ++column) {
      if (column > 0) json += ',';
      CellText text = attributes[column].cell(row);  // kept while its view is read
      std::string_view cell = text;
      // A null cell goes out unquoted, which keeps it distinct from a cell whose text is the word
      // null.
      json += isNullCell(cell) ? std::string("null") : jsonString(cell);
    }
    json += ']';
  }
  json += ']';
}

}  // namespace

std::string catalogueJson(const DBEngine& engine) {
  std::string json = "[";
  for (const Relation& relation : engine.catalogue()) {
    // Length 1 means only the opening bracket is there, so the first relation gets no comma.
    if (json.size() > 1) json += ',';
    json += "{\"name\":" + jsonString(relation.getTableName()) + ',';
    appendColumns(relation, json);
    json += ",\"rowCount\":" + std::to_string(relation.getRowCount()) + '}';
  }
  return json + ']';
}

std::string jsonString(std::string_view text) {
  std::string json = "\"";
  for (char character : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the control
    // character test below.
    auto byte = static_cast<unsigned char>(character);
    if (character == '"' || character == '\\') {
      json += '\\';
      json += character;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      json += escaped;
    } else {
      json += character;
    }
  }
  return json + '"';
}

std::string relationJson(const Relation& relation, int maxRows) {
  std::string json = "{\"name\":" + jsonString(relation.getTableName()) + ',';
  appendColumns(relation, json);
  json += ',';
  appendRows(relation, maxRows, json);
  return json + ",\"rowCount\":" + std::to_string(relation.getRowCount()) + '}';
}

std::string recordJson(const std::string& out, const std::string& err, const LineOutcome& outcome,
                       const DBEngine& engine) {
  std::string json = "{\"out\":" + jsonString(out) + ",\"err\":" + jsonString(err) + ",\"shown\":[";
  for (std::size_t index = 0; index < outcome.shownJson.size(); ++index) {
    if (index > 0) json += ',';
    // Already JSON, so it must not pass through jsonString again.
    json += outcome.shownJson[index];
  }
  // After EXIT this lists the fresh engine's relations.
  json += "],\"relations\":" + catalogueJson(engine);
  return json + ",\"ended\":" + (outcome.ended ? "true" : "false") + '}';
}
