#include "language/io/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "storage/RowRuns.h"
#include "storage/WorkerThreads.h"

namespace {
constexpr std::size_t kReadBytes = std::size_t{1} << 20;
// Slices of at least this many bytes are worth a thread.
constexpr std::size_t kSliceBytes = std::size_t{8} << 20;

// Whether a regular file is still what it was when it was opened.
bool unchanged(const struct stat& before, const struct stat& after) {
  return before.st_size == after.st_size && before.st_mtim.tv_sec == after.st_mtim.tv_sec &&
         before.st_mtim.tv_nsec == after.st_mtim.tv_nsec;
}
}  // namespace

bool FileBytes::readSlices(int descriptor, std::size_t bytes, Workers threads, int& error) {
  char* into = read.extend(bytes);
  RowRuns slices(bytes, threads, kSliceBytes, bytes);
  std::atomic<int> failed = 0;
  runTasks(threads, slices.count(), [&](std::size_t slice, std::size_t) {
    auto [begin, end] = slices.bounds(slice);
    while (begin < end && failed.load(std::memory_order_relaxed) == 0) {
      ssize_t count = pread(descriptor, into + begin, end - begin, static_cast<off_t>(begin));
      if (count < 0 && errno == EINTR) continue;
      // A file that ends early has changed since it was measured.
      if (count <= 0) failed = count < 0 ? errno : kChangedWhileRead;
      begin += static_cast<std::size_t>(std::max<ssize_t>(count, 0));
    }
  });
  error = failed;
  return error == 0 && lseek(descriptor, static_cast<off_t>(bytes), SEEK_SET) >= 0;
}

// Reads to the end; a regular file's room is reserved whole at first
// (`expectedBytes`, with a byte more to see the end without growing).
int FileBytes::readAll(int descriptor, std::size_t expectedBytes, Workers threads) {
  if (expectedBytes > 0 && !read.reserve(expectedBytes + 1)) {
    read.clearFailure();
    return ENOMEM;
  }
  if (threads.count() > 1 && expectedBytes >= 2 * kSliceBytes) {
    int error = 0;
    if (!readSlices(descriptor, expectedBytes, threads, error)) return error != 0 ? error : errno;
  }
  for (;;) {
    if (read.capacity() == read.size() &&
        !read.reserve(std::max(read.size() + kReadBytes, read.capacity() * 2))) {
      read.clearFailure();
      return ENOMEM;
    }
    ssize_t count = ::read(descriptor, read.data() + read.size(), read.capacity() - read.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return errno;
    if (count == 0) break;
    read.extend(static_cast<std::size_t>(count));
  }
  view = std::string_view(read.data(), read.size());
  return 0;
}

int FileBytes::load(const std::string& path, Workers threads) {
  int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return errno;
  struct stat before {};
  bool regular = fstat(descriptor, &before) == 0 && S_ISREG(before.st_mode);
  int error = readAll(descriptor, regular ? static_cast<std::size_t>(before.st_size) : 0, threads);
  struct stat after {};
  if (error == 0 && regular && (fstat(descriptor, &after) != 0 || !unchanged(before, after))) {
    error = kChangedWhileRead;
    view = {};
  }
  close(descriptor);
  return error;
}
