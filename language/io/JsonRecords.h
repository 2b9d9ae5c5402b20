#pragma once
// The objects of a JSON file to import: an array of objects, or objects one
// after another (one a line, NDJSON). Values are flat: a string, a number,
// true, false or null; a nested array or object is refused where it stands.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "language/io/DelimitedScanner.h"

enum class JsonKind { String, Number, Literal, Null };  // Literal: true or false, as the text "true"/"false"

struct JsonValue {
  std::size_t key = 0;  // the index of its key in JsonRecords::keys
  std::string text;     // a string's value decoded, a number as written
  JsonKind kind = JsonKind::Null;
  TextPosition at;
};

struct JsonRecords {
  std::vector<std::string> keys;   // every object's keys, in the order first seen
  std::vector<TextPosition> keyAt; // where each was first seen
  std::vector<std::vector<JsonValue>> objects;
};

struct JsonError {
  TextPosition at;
  std::string text;
};

// Reads `bytes` (a UTF-8 byte order mark at the start is skipped) into
// `records`; the first problem, at its line and column (in bytes), when the
// text is not such a file. A key that stands twice in one object is refused.
std::optional<JsonError> readJsonRecords(std::string_view bytes, JsonRecords& records);
