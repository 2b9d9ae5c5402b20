#pragma once
// A fresh temporary directory that is the working directory while it lives.

#include <unistd.h>

#include <filesystem>
#include <string>

class TempDir {
 public:
  TempDir() : TempDir(std::filesystem::temp_directory_path()) {}
  // In `base` instead of the usual temporary folder.
  explicit TempDir(const std::filesystem::path& base) : previous(std::filesystem::current_path()) {
    std::string pattern = (base / "relsh-test-XXXXXX").string();
    path = mkdtemp(pattern.data());
    std::filesystem::current_path(path);
  }
  ~TempDir() {
    std::filesystem::current_path(previous);
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& where() const { return path; }

 private:
  std::filesystem::path previous;
  std::filesystem::path path;
};
