#include "engine/LineReader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace {
constexpr std::size_t kBufferBytes = std::size_t{1} << 20;
}

LineReader::LineReader(int descriptor) : descriptor(descriptor), buffer(kBufferBytes) {}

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

// A UTF-8 byte order mark that some editors write at the start of a text file
// is no part of the first line.
void LineReader::skipByteOrderMark() {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  while (end - begin < kMark.size() && refill()) {
  }
  if (std::string_view(buffer.data() + begin, end - begin).starts_with(kMark)) begin += kMark.size();
}

bool LineReader::next(std::string& line) {
  if (atStart) {
    atStart = false;
    skipByteOrderMark();
  }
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
