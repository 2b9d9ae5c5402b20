#include "engine/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {
constexpr std::size_t kBufferBytes = 1 << 20;
}

AtomicFile::AtomicFile(std::string target) : path(std::move(target)) {
  // A short name of our own beside the target (a name as long as the longest
  // the folder allows must still save), made with O_EXCL: never follow or
  // reuse a file someone placed there.
  std::size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
    temporaryPath = folder + ".relsh-save-" + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
    descriptor = open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0 && errno != EEXIST) break;
  }
  created = descriptor >= 0;
  failed = !created;
}

AtomicFile::~AtomicFile() {
  if (descriptor >= 0) close(descriptor);
  if (created && !committed) unlink(temporaryPath.c_str());
}

void AtomicFile::append(std::string_view bytes) {
  if (failed) return;
  if (buffer.size() + bytes.size() > kBufferBytes && !flushBuffer()) return;
  buffer.append(bytes);
  if (buffer.size() >= kBufferBytes) flushBuffer();
}

bool AtomicFile::flushBuffer() {
  std::size_t written = 0;
  while (!failed && written < buffer.size()) {
    ssize_t count = write(descriptor, buffer.data() + written, buffer.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) failed = true;
    else written += static_cast<std::size_t>(count);
  }
  buffer.clear();
  return !failed;
}

bool AtomicFile::commit() {
  if (failed || !flushBuffer() || fsync(descriptor) != 0) failed = true;
  if (descriptor >= 0 && close(descriptor) != 0) failed = true;
  descriptor = -1;
  if (!failed && std::rename(temporaryPath.c_str(), path.c_str()) != 0) failed = true;
  committed = !failed;
  return committed;
}
