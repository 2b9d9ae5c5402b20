#include "engine/LineReader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "storage/MemoryGuard.h"

// A buffer smaller than asked for when memory is short: lines longer than it
// still grow it in refill.
LineReader::LineReader(int descriptor, std::size_t bufferBytes) : descriptor(descriptor) {
  std::size_t wanted = std::max<std::size_t>(bufferBytes, 1);
  while (!buffer.reserve(wanted) && wanted > 1) {
    buffer.clearFailure();
    wanted /= 2;
  }
  buffer.clearFailure();
}

// Moves the unread bytes to the front and reads more behind them, growing the
// buffer for a line longer than it. A line that the buffer cannot grow for is
// dropped: its bytes are passed over up to its line feed. False when nothing
// more can be read.
bool LineReader::refill() {
  if (finished) return false;
  // With no buffer at all (every reserve failed) there is nothing to move.
  if (begin > 0) std::memmove(buffer.data(), buffer.data() + begin, end - begin);
  end -= begin;
  begin = 0;
  std::size_t grown = std::max<std::size_t>(buffer.capacity() * 2, 1);
  if (end == buffer.capacity() && (dropping || !buffer.reserve(grown))) {
    buffer.clearFailure();
    dropping = true;
    end = 0;
  }
  for (;;) {
    ssize_t count = read(descriptor, buffer.data() + end, buffer.capacity() - end);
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

// Hands out the bytes [begin, begin + length), or drops them when they are
// part of a line too long for the memory there is.
bool LineReader::deliver(std::string& line, std::size_t length) {
  bool fits = !dropping && (length < kBufferBytes || memoryAllows(length));
  dropped = !fits;
  dropping = false;
  if (fits) {
    line.assign(buffer.data() + begin, length);
  } else {
    line.clear();
  }
  return true;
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
      deliver(line, length);
      begin += length + 1;
      return true;
    }
    searched = end - begin;  // where the search goes on once the bytes have moved
    if (!refill()) break;
    if (dropping) searched = 0;
  }
  if (begin == end && !dropping) return false;
  deliver(line, end - begin);
  begin = end;
  return true;
}

std::string_view LineReader::wholeLinesAhead() {
  if (atStart || dropping) return {};
  std::string_view ahead = buffered();
  // Read more only where next() would: a pipe's writer may wait for the
  // answer to the lines it has sent.
  if (ahead.find('\n') == std::string_view::npos && refill() && !dropping) ahead = buffered();
  std::size_t lastLineFeed = ahead.rfind('\n');
  return lastLineFeed == std::string_view::npos ? std::string_view() : ahead.substr(0, lastLineFeed + 1);
}
