#pragma once
// Reads a statement file line by line through one large buffer: a line is the
// bytes before a line feed, and a last line without one is still a line.
// Reading stops at the end of the file or at the first failed read.

#include <cstddef>
#include <string>
#include <vector>

class LineReader {
 public:
  static constexpr std::size_t kBufferBytes = std::size_t{1} << 20;

  // Reads from `descriptor`, which the caller keeps open and closes. The
  // buffer starts at `bufferBytes` (tests make it small) and grows for a
  // line longer than it.
  explicit LineReader(int descriptor, std::size_t bufferBytes = kBufferBytes);

  // Puts the next line, without its line feed, into `line`; false when no
  // line is left.
  bool next(std::string& line);

 private:
  bool refill();

  int descriptor;
  std::vector<char> buffer;
  std::size_t begin = 0;  // the unread bytes are buffer[begin, end)
  std::size_t end = 0;
  bool finished = false;
};
