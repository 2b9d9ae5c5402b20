/*
 * Tests a finished run by a round trip: save it, open the file on a second engine, compare the
 * catalogues, then save again and compare the bytes. Folder snapshots around the OPEN show whether
 * the replay touched a file. The first check that fails decides the message returned.
 */
#include "ReplayOracle.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "language/Parser.h"

namespace {
constexpr std::ptrdiff_t kNearTheNestingBound = 900;

// Counts every '(' in the line, not the true depth, so a long flat line with 901 of them is passed
// over too.
bool nestsNearTheBound(std::string_view line) {
  return std::count(line.begin(), line.end(), '(') > kNearTheNestingBound;
}

bool replayable(const CommandLog& log) {
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (nestsNearTheBound(log[i])) return false;
  }
  return true;
}

std::string contentOf(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}
}  // namespace

FolderSnapshot snapshotFolder() {
  FolderSnapshot files;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(".", error)) {
    // Anything but a regular file is recorded by name with empty contents.
    files[entry.path().filename().string()] = entry.is_regular_file(error) ? contentOf(entry.path()) : "";
  }
  return files;
}

const char* replayDiffers(DBEngine& engine) {
  if (!replayable(engine.commandLog())) return nullptr;
  parse("SAVE relsh-oracle ;", engine);
  if (engine.lastHalt()) return "saving the run halted";
  // Taken after the SAVE, so the saved file itself is part of the comparison.
  FolderSnapshot saved = snapshotFolder();
  DBEngine replay;
  replay.settings() = engine.settings();
  parse("OPEN relsh-oracle ;", replay);
  if (replay.lastHalt()) return "the saved run halted its own replay";
  if (snapshotFolder() != saved) return "replaying the saved run changed a file";
  if (!(replay.catalogue() == engine.catalogue())) return "the saved run rebuilt another catalogue";
  // Kept from the snapshot because the next SAVE writes to the same name.
  std::string first = saved["relsh-oracle.txt"];
  parse("SAVE relsh-oracle ;", replay);
  if (contentOf("relsh-oracle.txt") != first) return "saving the replayed run wrote another file";
  return nullptr;
}
