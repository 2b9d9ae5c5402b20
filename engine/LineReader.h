#pragma once
// Reads a statement file line by line through one large buffer: a line is the
// bytes before a line feed, and a last line without one is still a line.
// Reading stops at the end of the file or at the first failed read. A UTF-8
// byte order mark at the very start is skipped.

#include <string>
#include <vector>

class LineReader {
 public:
  // Reads from `descriptor`, which the caller keeps open and closes.
  explicit LineReader(int descriptor);

  // Puts the next line, without its line feed, into `line`; false when no
  // line is left.
  bool next(std::string& line);

 private:
  bool refill();
  void skipByteOrderMark();

  int descriptor;
  std::vector<char> buffer;
  std::size_t begin = 0;  // the unread bytes are buffer[begin, end)
  std::size_t end = 0;
  bool finished = false;
  bool atStart = true;
};
