#pragma once
// Reading and writing the small files that tests save and replay.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The whole content of `path`, byte for byte; "" when it cannot be read.
inline std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Writes `lines` to `path`, each followed by a line feed.
inline void writeFile(const std::string& path, const std::vector<std::string>& lines) {
  std::ofstream file(path, std::ios::binary);
  for (const std::string& line : lines) file << line << '\n';
}
