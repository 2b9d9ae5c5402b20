#pragma once
// The engine's command log: every statement line in the order it entered the
// interpreter, stored compactly (one byte buffer with offsets). The log only
// grows. A line may be marked as fatal: it stays in the log, but saving leaves
// it out, so that no saved file can stop its own replay.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "storage/CellColumn.h"

class CommandLog {
 public:
  // Appends `line` and returns its position in the log. When memory for it
  // cannot be had the log stays as it was and failed() is true.
  std::size_t append(std::string_view line);
  bool failed() const { return lines.failed(); }
  void clearFailure() { lines.clearFailure(); }
  // Appends a line of `length` bytes that the caller writes at once through
  // the pointer returned (before the log next changes): for generated lines.
  char* appendUninitialised(std::size_t length) { return lines.appendUninitialised(length); }
  // Appends `count` lines, line i lengthOf(i) bytes long, whose bytes the
  // caller writes one line after another through the pointer returned.
  template <typename LengthOf>
  char* appendUninitialisedLines(std::size_t count, const LengthOf& lengthOf) {
    return lines.appendUninitialisedCells(count, lengthOf);
  }
  // Makes room for `moreLines` lines of `moreBytes` bytes in all.
  void reserve(std::size_t moreLines, std::size_t moreBytes) {
    lines.reserve(lines.size() + moreLines, lines.byteCount() + moreBytes);
  }
  std::size_t size() const { return lines.size(); }
  std::string_view operator[](std::size_t index) const { return lines[index]; }

  void markFatal(std::size_t index);
  bool isFatal(std::size_t index) const;

  std::vector<std::string> toStrings() const;
  std::size_t byteCount() const { return lines.byteCount(); }

 private:
  CellColumn lines;
  std::vector<std::size_t> fatalLines;  // ascending; few
};
