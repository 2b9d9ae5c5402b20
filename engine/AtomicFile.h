#pragma once
// Writes a file whole or not at all: the bytes go to a temporary file beside
// the target, which is synced and then renamed over the target. A failed or
// interrupted write leaves the old file as it was, and no temporary file: one
// that a killed process left behind is removed by the next AtomicFile in that
// folder. The replaced file's permission bits are kept, and a file-size limit
// fails the write instead of ending the process.
//
// A target the user may not write is refused, as cp refuses it: one whose
// permissions deny the user writing, and one that no one may write (mode
// 444), also for the superuser, whom permissions do not stop. So is a target
// that is a directory. Nothing is written then.

#include <string>
#include <string_view>

class AtomicFile {
 public:
  // Opens a temporary file in the directory of `path` (a name without "/"
  // means the working directory).
  explicit AtomicFile(std::string path);
  ~AtomicFile();  // removes the temporary file unless commit() succeeded
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  void append(std::string_view bytes);
  // Flushes, syncs and renames the temporary file over the target. Returns
  // whether every step, and every append before it, succeeded.
  bool commit();
  // Why the write failed: the errno of the first step that failed (EACCES
  // for a target refused as above, EISDIR for a directory); 0 before any.
  int error() const { return firstError; }

 private:
  bool flushBuffer();
  bool writeOut(std::string_view bytes);
  bool keepPermissions();
  bool fail(int error);

  std::string path;
  std::string temporaryPath;
  std::string buffer;
  int descriptor = -1;
  bool created = false;
  bool failed = false;
  bool committed = false;
  int firstError = 0;
};
