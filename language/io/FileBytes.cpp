#include "language/io/FileBytes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {
constexpr std::size_t kReadBytes = std::size_t{1} << 20;
}  // namespace

FileBytes::~FileBytes() {
  if (mapped != nullptr) munmap(mapped, mappedBytes);
}

int FileBytes::readAll(int descriptor) {
  for (;;) {
    if (read.capacity() - read.size() < kReadBytes && !read.reserve(std::max(read.size() + kReadBytes, read.capacity() * 2))) {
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

int FileBytes::load(const std::string& path) {
  int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return errno;
  struct stat status {};
  int error = 0;
  if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
    mappedBytes = static_cast<std::size_t>(status.st_size);
    mapped = mmap(nullptr, mappedBytes, PROT_READ, MAP_PRIVATE | MAP_POPULATE, descriptor, 0);
    if (mapped == MAP_FAILED) {
      mapped = nullptr;
      error = readAll(descriptor);
    } else {
      view = std::string_view(static_cast<const char*>(mapped), mappedBytes);
    }
  } else {
    error = readAll(descriptor);
  }
  close(descriptor);
  return error;
}
