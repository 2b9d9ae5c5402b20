/*
 * Manages a process-wide working directory: enter it once, empty it between inputs, remove it at
 * the end. The folder's name prefix is the only state, and both deleting functions check it first.
 */
#include "ScratchFolder.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {
constexpr const char* kFolderPrefix = "relsh-fuzz-";

fs::path temporaryBase() {
  std::error_code error;
  if (fs::is_directory("/dev/shm", error) && access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return fs::temp_directory_path(error);
}

// Refuses to empty or remove any folder that is not one of ours.
bool inScratchFolder() {
  std::error_code error;
  return fs::current_path(error).filename().string().starts_with(kFolderPrefix);
}
}  // namespace

void enterScratchFolder() {
  // mkdtemp replaces the six X characters in place, so the pattern must be a writable string;
  // chdir then uses the finished name.
  std::string pattern = (temporaryBase() / (std::string(kFolderPrefix) + "XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) {
    std::perror("relsh fuzz: cannot make a scratch folder");
    std::abort();
  }
}

void emptyScratchFolder() {
  if (!inScratchFolder()) std::abort();
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(".", error)) {
    fs::remove_all(entry.path(), error);
  }
}

void removeScratchFolder() {
  if (!inScratchFolder()) return;
  std::error_code error;
  fs::path folder = fs::current_path(error);
  // Steps out to the parent first, so that the process is not left in a deleted directory.
  fs::current_path(folder.parent_path(), error);
  fs::remove_all(folder, error);
}
