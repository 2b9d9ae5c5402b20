#include "engine/LineReader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

LineReader::LineReader(int descriptor, std::size_t bufferBytes)
    : descriptor(descriptor), buffer(std::max<std::size_t>(bufferBytes, 1)) {}

// Moves the unread bytes to the front and reads more behind them, growing the
// buffer for a line longer than it. False when nothing more can be read.
bool LineReader::refill() {
  if (finished) return false;
  std::memmove(buffer.data(), buffer.data() + begin, end - begin);
  end -= begin;
  begin = 0;
  if (end == buffer.size()) buffer.resize(buffer.size() * 2);
  for (;;) {
    ssize_t count = read(descriptor, buffer.data() + end, buffer.size() - end);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      finished = true;
      return false;
    }
    end += static_cast<std::size_t>(count);
    return true;
  }
}

bool LineReader::next(std::string& line) {
  std::size_t searched = begin;
  for (;;) {
    const char* lineFeed =
        static_cast<const char*>(std::memchr(buffer.data() + searched, '\n', end - searched));
    if (lineFeed != nullptr) {
      auto length = static_cast<std::size_t>(lineFeed - (buffer.data() + begin));
      line.assign(buffer.data() + begin, length);
      begin += length + 1;
      return true;
    }
    searched = end - begin;  // where the search goes on once the bytes have moved
    if (!refill()) break;
  }
  if (begin == end) return false;
  line.assign(buffer.data() + begin, end - begin);
  begin = end;
  return true;
}
