// A reader of flat JSON objects: one pass over the bytes, keeping the line
// and column of every value for the errors that may be found in it later.
// Strings are decoded to UTF-8; a lone \udc80..\udcff escape is the byte
// 0x80..0xff, as the JSON writer writes a byte that is not UTF-8, so that
// what relsh writes it reads back.
#include "language/io/JsonRecords.h"

#include <unordered_map>

#include "language/LanguageMessages.h"

namespace {
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Writes one to four bytes by the size of `code`: 0x20AC gives E2 82 AC. Surrogates must not come
// here, and readEscape sorts them out first.
void putUtf8(std::uint32_t code, std::string& out) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
bool isJsonNumber(std::string_view text) {
  std::size_t at = text.starts_with('-') ? 1 : 0;
  auto digits = [&] {
    std::size_t from = at;
    while (at < text.size() && isDigit(text[at])) ++at;
    return at - from;
  };
  // Looked at before digits() moves `at`: "0" and "0.5" pass, "007" does not.
  bool leadingZero = at < text.size() && text[at] == '0';
  std::size_t whole = digits();
  if (whole == 0 || (leadingZero && whole > 1)) return false;
  if (at < text.size() && text[at] == '.') {
    ++at;
    if (digits() == 0) return false;
  }
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    if (digits() == 0) return false;
  }
  // Leftover characters refuse the text, such as the "-2" of "1-2".
  return at == text.size();
}

// A recursive descent over `text`: each read method starts at the first byte of its construct and
// on success leaves `position` just after it, so callers skip the white space between. Objects and
// keys go into `records` as they are met, and those read before an error stay there.
class JsonReader {
 public:
  JsonReader(std::string_view bytes, JsonRecords& records) : text(bytes), records(records) {
    // lineStart moves along with position, so that the first character after the mark is still
    // column 1.
    if (text.starts_with(kByteOrderMark)) position = lineStart = kByteOrderMark.size();
  }

  std::optional<JsonError> readFile() {
    skipSpace();
    if (atEnd()) return JsonError{{1, 1}, std::string(msg::kJsonNoObjects)};
    std::optional<JsonError> error = peek() == '[' ? readArray() : readLines();
    // An empty array is well formed but holds no object, so it ends here.
    if (!error && records.objects.empty()) return JsonError{{1, 1}, std::string(msg::kJsonNoObjects)};
    return error;
  }

 private:
  // array := [ ] | [ object { , object } ]
  std::optional<JsonError> readArray() {
    ++position;
    skipSpace();
    if (!atEnd() && peek() == ']') {
      ++position;
    } else {
      for (;;) {
        // After a comma an object must follow, so "[{},]" fails here at the bracket.
        if (std::optional<JsonError> error = readObject()) return error;
        skipSpace();
        if (atEnd() || (peek() != ',' && peek() != ']')) return fail(msg::kJsonExpectedCommaOrBracket);
        if (text[position++] == ']') break;
        skipSpace();
      }
    }
    skipSpace();
    return atEnd() ? std::nullopt : fail(msg::kJsonAfterEnd);
  }

  // lines := object { object }, white space (line feeds) between
  std::optional<JsonError> readLines() {
    // Nothing demands a line feed between objects: "{}{}" on one line gives two.
    while (!atEnd()) {
      if (std::optional<JsonError> error = readObject()) return error;
      skipSpace();
    }
    return std::nullopt;
  }

  // object := { } | { string : value { , string : value } }
  std::optional<JsonError> readObject() {
    if (atEnd() || peek() != '{') return fail(msg::kJsonExpectedObject);
    ++position;
    // The reference stays valid while the members are read, because nested objects are refused and
    // so nothing else is appended to records.objects meanwhile. From here on the size of
    // records.objects is this object's number, counted from 1.
    std::vector<JsonValue>& object = records.objects.emplace_back();
    skipSpace();
    if (!atEnd() && peek() == '}') {
      ++position;
      return std::nullopt;
    }
    for (;;) {
      if (std::optional<JsonError> error = readMember(object)) return error;
      skipSpace();
      if (atEnd() || (peek() != ',' && peek() != '}')) return fail(msg::kJsonExpectedCommaOrBrace);
      if (text[position++] == '}') return std::nullopt;
      skipSpace();
    }
  }

  std::optional<JsonError> readMember(std::vector<JsonValue>& object) {
    if (atEnd() || peek() != '"') return fail(msg::kJsonExpectedKey);
    TextPosition keyAt = here();
    std::string key;
    if (std::optional<JsonError> error = readString(key)) return error;
    skipSpace();
    if (atEnd() || peek() != ':') return fail(msg::kJsonExpectedColon);
    ++position;
    skipSpace();
    JsonValue value;
    value.key = keyIndex(key, keyAt);
    // A key met for the first time has 0 here, which is no object's number. In {"a":1,"a":2} the
    // second "a" finds 1 while object 1 is being read and is refused; in a second object it finds
    // 1 against 2 and passes.
    if (lastObjectOf[value.key] == records.objects.size()) return JsonError{keyAt, msg::jsonKeyTwice(key)};
    lastObjectOf[value.key] = records.objects.size();
    if (std::optional<JsonError> error = readValue(value)) return error;
    object.push_back(std::move(value));
    return std::nullopt;
  }

  // Numbers the keys in the order they first appear. records.keys, records.keyAt and lastObjectOf
  // grow together, so that one index serves all three.
  std::size_t keyIndex(const std::string& key, TextPosition at) {
    auto [found, added] = indexOf.try_emplace(key, records.keys.size());
    if (added) {
      records.keys.push_back(key);
      records.keyAt.push_back(at);
      lastObjectOf.push_back(0);
    }
    return found->second;
  }

  // value := string | number | true | false | null
  std::optional<JsonError> readValue(JsonValue& value) {
    value.at = here();
    if (atEnd()) return fail(msg::kJsonExpectedValue);
    char c = peek();
    if (c == '"') {
      value.kind = JsonKind::String;
      return readString(value.text);
    }
    if (c == '-' || isDigit(c)) return readNumber(value);
    if (c == '[' || c == '{') return fail(msg::kJsonNested);
    for (std::string_view word : {"true", "false", "null"}) {
      // Only the start is compared: "trueish" is taken as true, and readObject then fails at "ish"
      // for want of a comma or brace.
      if (text.substr(position).starts_with(word)) {
        position += word.size();
        value.kind = word == "null" ? JsonKind::Null : JsonKind::Literal;
        value.text = word == "null" ? "" : std::string(word);
        return std::nullopt;
      }
    }
    return fail(msg::kJsonExpectedValue);
  }

  std::optional<JsonError> readNumber(JsonValue& value) {
    std::size_t start = position;
    // Takes every character a number may contain, in any order, so that "1.2.3" is refused whole
    // at its start.
    while (!atEnd() && (isDigit(peek()) || std::string_view("+-.eE").find(peek()) != std::string_view::npos)) {
      ++position;
    }
    std::string_view number = text.substr(start, position - start);
    if (!isJsonNumber(number)) return JsonError{value.at, std::string(msg::kJsonBadNumber)};
    value.kind = JsonKind::Number;
    // The number stays as it was spelled, so no digits are lost to a conversion.
    value.text = number;
    return std::nullopt;
  }

  // At the opening quote; `out` gets the decoded value.
  std::optional<JsonError> readString(std::string& out) {
    TextPosition start = here();
    ++position;
    for (;;) {
      if (atEnd()) return JsonError{start, std::string(msg::kJsonUnterminatedString)};
      // Unsigned, or bytes from 0x80 up could count as negative and be refused below as control
      // characters.
      auto c = static_cast<unsigned char>(text[position]);
      if (c == '"') {
        ++position;
        return std::nullopt;
      }
      // Must come before the test for control characters, which a line feed would also meet.
      if (c == '\n') return JsonError{start, std::string(msg::kJsonUnterminatedString)};  // no string spans lines
      if (c < 0x20) return fail(msg::kJsonControlInString);
      if (c != '\\') {
        out.push_back(static_cast<char>(c));
        ++position;
        continue;
      }
      if (std::optional<JsonError> error = readEscape(out)) return error;
    }
  }

  std::optional<JsonError> readEscape(std::string& out) {
    TextPosition at = here();
    ++position;
    if (atEnd()) return JsonError{at, std::string(msg::kJsonBadEscape)};
    char kind = text[position++];
    constexpr std::string_view kFrom = "\"\\/bfnrt";
    constexpr std::string_view kTo = "\"\\/\b\f\n\r\t";
    // The two strings run in parallel: "n" is at index 5 of kFrom, and index 5 of kTo is the line
    // feed.
    if (std::size_t simple = kFrom.find(kind); simple != std::string_view::npos) {
      out.push_back(kTo[simple]);
      return std::nullopt;
    }
    std::uint32_t code = 0;
    if (kind != 'u' || !readHex(code)) return JsonError{at, std::string(msg::kJsonBadEscape)};
    if (code >= 0xD800 && code <= 0xDBFF) return readLowSurrogate(code, at, out);
    if (code >= 0xDC80 && code <= 0xDCFF) {
      out.push_back(static_cast<char>(code - 0xDC00));  // a byte that is not UTF-8, as the writer escapes it
      return std::nullopt;
    }
    if (code >= 0xDC00 && code <= 0xDFFF) return JsonError{at, std::string(msg::kJsonLoneSurrogate)};
    putUtf8(code, out);
    return std::nullopt;
  }

  std::optional<JsonError> readLowSurrogate(std::uint32_t high, TextPosition at, std::string& out) {
    std::uint32_t low = 0;
    if (!text.substr(position).starts_with("\\u")) return JsonError{at, std::string(msg::kJsonLoneSurrogate)};
    position += 2;
    if (!readHex(low) || low < 0xDC00 || low > 0xDFFF) return JsonError{at, std::string(msg::kJsonLoneSurrogate)};
    putUtf8(0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00), out);
    return std::nullopt;
  }

  // `code` must come in as 0. A failure may leave it half built and position moved on, which is
  // why the callers report the place they saved.
  bool readHex(std::uint32_t& code) {
    if (text.size() - position < 4) return false;
    for (int i = 0; i < 4; ++i) {
      char c = text[position++];
      int digit = isDigit(c) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
      if (digit < 0) return false;
      code = code * 16 + static_cast<std::uint32_t>(digit);
    }
    return true;
  }

  void skipSpace() {
    while (!atEnd()) {
      char c = text[position];
      if (c == '\n') {
        // The one place where lines are counted, which suffices because a line feed inside a token
        // is an error.
        ++line;
        lineStart = position + 1;
      } else if (c != ' ' && c != '\t' && c != '\r') {
        return;
      }
      ++position;
    }
  }

  bool atEnd() const { return position >= text.size(); }
  char peek() const { return text[position]; }
  // The column counts bytes from 1, not characters.
  TextPosition here() const { return {line, position - lineStart + 1}; }
  std::optional<JsonError> fail(std::string_view why) const { return JsonError{here(), std::string(why)}; }

  std::string_view text;
  JsonRecords& records;
  std::size_t position = 0;
  std::size_t lineStart = 0;
  std::size_t line = 1;
  std::unordered_map<std::string, std::size_t> indexOf;
  std::vector<std::size_t> lastObjectOf;  // key index -> the last object (counted from 1) that had it
};
}  // namespace

// `records` must come in empty: new keys are numbered by records.keys.size(), and that number also
// indexes lastObjectOf, which starts empty with each reader.
std::optional<JsonError> readJsonRecords(std::string_view bytes, JsonRecords& records) {
  return JsonReader(bytes, records).readFile();
}
