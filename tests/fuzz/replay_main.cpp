// Runs saved fuzz inputs through the fuzz target without libFuzzer, so that
// the seed corpus and every crash reproducer replay on each test run, with any
// compiler. Arguments are files or folders (whose files run in name order).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ScratchFolder.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fs = std::filesystem;

namespace {
std::vector<fs::path> inputsIn(const fs::path& argument) {
  std::vector<fs::path> inputs;
  if (!fs::is_directory(argument)) return {argument};
  for (const fs::directory_entry& entry : fs::directory_iterator(argument)) {
    if (entry.is_regular_file() && entry.path().filename() != "README.md") inputs.push_back(entry.path());
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

bool replay(const fs::path& input) {
  std::ifstream file(input, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "cannot read %s\n", input.c_str());
    return false;
  }
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::fprintf(stderr, "%s\n", input.c_str());
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) {
    std::vector<fs::path> more = inputsIn(fs::absolute(argv[i]));
    inputs.insert(inputs.end(), more.begin(), more.end());
  }
  LLVMFuzzerInitialize(&argc, &argv);
  bool allRead = true;
  for (const fs::path& input : inputs) allRead = replay(input) && allRead;
  removeScratchFolder();
  std::fprintf(stderr, "replayed %zu inputs\n", inputs.size());
  return allRead && !inputs.empty() ? 0 : 1;
}
