#include "language/io/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {
constexpr std::size_t kReadBytes = std::size_t{1} << 20;

// Reads until the end of the file; 0 or the errno of a failed read.
int readAll(int descriptor, PodArray<char>& bytes) {
  for (;;) {
    if (bytes.capacity() - bytes.size() < kReadBytes) {
      bytes.reserve(std::max(bytes.size() + kReadBytes, bytes.capacity() * 2));
    }
    std::size_t room = bytes.capacity() - bytes.size();
    ssize_t count = read(descriptor, bytes.data() + bytes.size(), room);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return errno;
    if (count == 0) return 0;
    bytes.extend(static_cast<std::size_t>(count));
  }
}
}  // namespace

int readFileBytes(const std::string& path, PodArray<char>& bytes) {
  int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return errno;
  struct stat status {};
  // A regular file's size is known: one block of exactly that much (and a
  // little for the read that finds the end), not a doubling series.
  if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
    bytes.reserve(static_cast<std::size_t>(status.st_size) + kReadBytes);
  }
  int error = readAll(descriptor, bytes);
  close(descriptor);
  return error;
}
