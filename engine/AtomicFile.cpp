#include "engine/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <string_view>

namespace {
constexpr std::size_t kBufferBytes = 1 << 20;
constexpr std::string_view kTemporaryPrefix = ".relsh-save-";
constexpr std::string_view kTemporarySuffix = ".tmp";

// The process id in a temporary file's name ".relsh-save-PID-N.tmp", or 0
// when `name` is not such a name.
pid_t ownerOf(std::string_view name) {
  if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) return 0;
  name.remove_prefix(kTemporaryPrefix.size());
  pid_t owner = 0;
  auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), owner);
  if (error != std::errc() || end == name.data() || *end != '-') return 0;
  return owner;
}

bool hasEnded(pid_t process) { return process > 0 && kill(process, 0) != 0 && errno == ESRCH; }

// Removes the temporary files in `folder` of processes that no longer run: a
// SAVE that was killed could not remove its own.
void removeStaleTemporaries(const std::string& folder) {
  DIR* directory = opendir(folder.empty() ? "." : folder.c_str());
  if (directory == nullptr) return;
  while (dirent* entry = readdir(directory)) {
    if (hasEnded(ownerOf(entry->d_name))) unlinkat(dirfd(directory), entry->d_name, 0);
  }
  closedir(directory);
}

// 0 when `path` is absent or a file the user may replace, else why not.
int refusalOf(const std::string& path) {
  struct stat target {};
  if (stat(path.c_str(), &target) != 0) return 0;
  if (S_ISDIR(target.st_mode)) return EISDIR;
  if (access(path.c_str(), W_OK) != 0) return errno;
  if ((target.st_mode & 0222) == 0) return EACCES;  // the superuser passes access()
  return 0;
}

// While it lives, a file-size limit makes a write fail with EFBIG instead of
// ending the process with SIGXFSZ: the signal is held back and then taken
// off the pending ones, so a failed SAVE is reported like any other.
class FileSizeSignalHeld {
 public:
  FileSizeSignalHeld() {
    sigemptyset(&fileSize);
    sigaddset(&fileSize, SIGXFSZ);
    pthread_sigmask(SIG_BLOCK, &fileSize, &previous);
  }
  ~FileSizeSignalHeld() {
    sigset_t pending;
    timespec noWait{0, 0};
    if (sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ) == 1) sigtimedwait(&fileSize, nullptr, &noWait);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  }
  FileSizeSignalHeld(const FileSizeSignalHeld&) = delete;
  FileSizeSignalHeld& operator=(const FileSizeSignalHeld&) = delete;

 private:
  sigset_t fileSize;
  sigset_t previous;
};
}  // namespace

AtomicFile::AtomicFile(std::string target) : path(std::move(target)) {
  // A short name of our own beside the target (a name as long as the longest
  // the folder allows must still save), made with O_EXCL: never follow or
  // reuse a file someone placed there.
  std::size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  removeStaleTemporaries(folder);
  if (int refusal = refusalOf(path); refusal != 0) {
    fail(refusal);
    return;
  }
  for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
    temporaryPath = folder + std::string(kTemporaryPrefix) + std::to_string(getpid()) + "-" +
                    std::to_string(attempt) + std::string(kTemporarySuffix);
    descriptor = open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor < 0 && errno != EEXIST) break;
  }
  created = descriptor >= 0;
  if (!created) fail(errno);
}

bool AtomicFile::fail(int error) {
  if (!failed) firstError = error;
  failed = true;
  return false;
}

AtomicFile::~AtomicFile() {
  if (descriptor >= 0) close(descriptor);
  if (created && !committed) unlink(temporaryPath.c_str());
}

// A piece as large as the buffer goes out at once, not through a copy: the
// buffer never grows past twice its size whatever the lines hold.
void AtomicFile::append(std::string_view bytes) {
  if (failed) return;
  if (buffer.size() + bytes.size() > kBufferBytes && !flushBuffer()) return;
  if (bytes.size() >= kBufferBytes) {
    writeOut(bytes);
    return;
  }
  buffer.append(bytes);
  if (buffer.size() >= kBufferBytes) flushBuffer();
}

bool AtomicFile::writeOut(std::string_view bytes) {
  FileSizeSignalHeld held;
  std::size_t written = 0;
  while (!failed && written < bytes.size()) {
    ssize_t count = write(descriptor, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) fail(errno);
    else if (count == 0) fail(EIO);
    else written += static_cast<std::size_t>(count);
  }
  return !failed;
}

bool AtomicFile::flushBuffer() {
  bool written = writeOut(buffer);
  buffer.clear();
  return written;
}

// A file that is replaced keeps its permission bits: a read-only file stays
// read-only, a private one private.
bool AtomicFile::keepPermissions() {
  struct stat old {};
  if (lstat(path.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return true;
  return fchmod(descriptor, old.st_mode & 07777) == 0;
}

bool AtomicFile::commit() {
  if (!failed && flushBuffer() && (fsync(descriptor) != 0 || !keepPermissions())) fail(errno);
  if (descriptor >= 0 && close(descriptor) != 0) fail(errno);
  descriptor = -1;
  if (!failed && std::rename(temporaryPath.c_str(), path.c_str()) != 0) fail(errno);
  committed = !failed;
  return committed;
}
