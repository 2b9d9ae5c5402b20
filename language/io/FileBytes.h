#pragma once
// A whole file in memory, for readers that need all of it at once. The bytes
// are read, never mapped: a mapped file that another process shrinks takes
// the reader down (SIGBUS) at the first byte past its new end.

#include <string>
#include <string_view>

#include "storage/PodArray.h"
#include "storage/Workers.h"

class FileBytes {
 public:
  // load's result for a regular file whose size or modification time
  // changed while it was read: bytes() is then empty. Not an errno value.
  static constexpr int kChangedWhileRead = -1;

  // Makes bytes() every byte of the file at `path`. Returns 0, the errno of
  // the step that failed, or kChangedWhileRead (bytes() is then empty).
  // A large regular file is read on up to `threads` threads, a slice each:
  // its pages are faulted in and copied on all of them.
  int load(const std::string& path, Workers threads = 1);
  std::string_view bytes() const { return view; }

 private:
  int readAll(int descriptor, std::size_t expectedBytes, Workers threads);
  // Reads the first `bytes` bytes of the file in slices on the threads;
  // false, with an errno in `error`, when one cannot be read whole.
  bool readSlices(int descriptor, std::size_t bytes, Workers threads, int& error);

  PodArray<char> read;
  std::string_view view;
};
