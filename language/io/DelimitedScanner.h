#pragma once
// Reads the fields of a delimited text file (RFC 4180 CSV, or the same with
// tabs): records end at a line feed or a carriage return and line feed; a
// field in double quotes may hold the delimiter, line breaks and "" for a
// quote; a UTF-8 byte order mark at the start is skipped; empty lines are
// passed over. A quote inside a field that does not begin with one is an
// ordinary byte, as is a carriage return not followed by a line feed.
//
// The scanner keeps no copy of the file: a value is a view of the file's
// bytes, or of one buffer of the scanner for a value with a "" inside.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// A place in a text file: LINE and COLUMN count from 1, COLUMN in bytes.
struct TextPosition {
  std::size_t line = 1;
  std::size_t column = 1;
};

enum class FieldEnd {
  Delimiter,  // another field of the record follows
  RecordEnd,  // the field was the record's last (a line end or the end of the file)
  Malformed,  // the field cannot be read; see errorText() and errorAt()
};

class DelimitedScanner {
 public:
  // `bytes` must outlive the scanner. A byte order mark is skipped only when
  // `bytes` are the start of a file.
  DelimitedScanner(std::string_view bytes, char delimiter, bool startOfFile = true);

  // Passes over empty lines before the next record; false when none is left.
  bool startRecord();
  // Reads the next field of the record that startRecord began.
  FieldEnd nextField();

  // The last field's value; valid until the next call of nextField.
  std::string_view value() const { return fieldValue; }
  // Where the last field began, and where its record went on or ended.
  TextPosition fieldStart() const { return startAt; }
  TextPosition fieldEnd() const { return endAt; }
  // Whether the last value holds a line feed / a double quote.
  bool valueHasLineFeed() const { return lineFeedInside; }
  bool valueHasQuote() const { return quoteInside; }
  // How many bytes have been read, and the line the next byte stands on.
  std::size_t offset() const { return static_cast<std::size_t>(position - begin); }
  std::size_t lineNumber() const { return line; }
  std::size_t bytesLeft() const { return static_cast<std::size_t>(end - position); }
  // After FieldEnd::Malformed: what is wrong (a message text) and where.
  std::string_view errorText() const { return error; }
  TextPosition errorAt() const { return errorPosition; }

 private:
  FieldEnd readQuoted();
  FieldEnd readUnquoted();
  FieldEnd afterField(const char* terminator);
  void countLineFeeds(const char* from, const char* to);
  TextPosition here(const char* at) const;
  // 1 for a line feed at `at`, 2 for a carriage return and line feed, else 0.
  // Requires at < end.
  std::size_t lineEndLength(const char* at) const;
  FieldEnd fail(std::string_view text, TextPosition at);

  const char* begin;
  const char* position;
  const char* end;
  const char* lineStart;
  std::size_t line = 1;
  char delimiter;
  std::array<bool, 256> stops;  // the bytes that end or mark an unquoted field
  std::string unescaped;
  std::string_view fieldValue;
  TextPosition startAt;
  TextPosition endAt;
  bool lineFeedInside = false;
  bool quoteInside = false;
  std::string_view error;
  TextPosition errorPosition;
};
