#pragma once
// Reads a statement file line by line through one large buffer: a line is the
// bytes before a line feed, and a last line without one is still a line.
// Reading stops at the end of the file or at the first failed read. A UTF-8
// byte order mark at the very start is skipped.

#include <cstddef>
#include <string>
#include <string_view>

#include "storage/PodArray.h"

class LineReader {
 public:
  static constexpr std::size_t kBufferBytes = std::size_t{1} << 20;

  // Reads from `descriptor`, which the caller keeps open and closes. The
  // buffer starts at `bufferBytes` (tests make it small), or less when that
  // much memory cannot be had, and grows for a line longer than it.
  explicit LineReader(int descriptor, std::size_t bufferBytes = kBufferBytes);

  // Puts the next line, without its line feed, into `line`; false when no
  // line is left. A line too long for the memory there is comes out empty,
  // with lineDropped() true until the next call.
  bool next(std::string& line);
  bool lineDropped() const { return dropped; }
  // The unread bytes already in the buffer (the next line, or part of it),
  // valid until the next call: a look ahead, never a promise.
  std::string_view buffered() const { return {buffer.data() + begin, end - begin}; }
  // The whole lines ahead, each with its line feed, for a caller that runs
  // many at once and then passes over them (skip): those in the buffer, or,
  // when it holds none, those of one more read. Empty before the first
  // next(), and when no line feed comes.
  std::string_view wholeLinesAhead();
  // Passes over `bytes` bytes of what wholeLinesAhead gave, whole lines.
  void skip(std::size_t bytes) { begin += bytes; }

 private:
  bool refill();
  void skipByteOrderMark();
  bool deliver(std::string& line, std::size_t length);

  int descriptor;
  PodArray<char> buffer;  // its capacity is the buffer; its size stays 0
  std::size_t begin = 0;  // the unread bytes are buffer[begin, end)
  std::size_t end = 0;
  bool finished = false;
  bool atStart = true;
  bool dropping = false;  // passing over the rest of a line too long to hold
  bool dropped = false;
};
