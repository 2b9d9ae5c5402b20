#pragma once
// A whole file in memory, for readers that need all of it at once: a regular
// file is mapped (no copy), anything else (a pipe, a terminal) is read.

#include <string>
#include <string_view>

#include "storage/PodArray.h"

class FileBytes {
 public:
  FileBytes() = default;
  ~FileBytes();
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;

  // Makes bytes() every byte of the file at `path`. Returns 0, or the errno
  // of the step that failed (bytes() is then empty).
  int load(const std::string& path);
  std::string_view bytes() const { return view; }

 private:
  int readAll(int descriptor);

  void* mapped = nullptr;
  std::size_t mappedBytes = 0;
  PodArray<char> read;
  std::string_view view;
};
