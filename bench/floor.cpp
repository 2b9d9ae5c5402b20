// The floor for loading a statement file: read it in large blocks and count
// its lines and its tokens (runs of bytes between the tokenizer's six
// white-space characters), then print both counts. Nothing is copied, parsed
// or stored, so no interpreter can load the same file faster than this.
//
// Usage: relsh-floor FILE
#include <array>
#include <cstddef>
#include <cstdio>
#include <iostream>
#include <vector>

namespace {

constexpr std::array<bool, 256> kWhiteSpace = [] {
  std::array<bool, 256> table{};
  for (unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'}) table[c] = true;
  return table;
}();

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: relsh-floor FILE\n";
    return 2;
  }
  std::FILE* file = std::fopen(argv[1], "rb");
  if (file == nullptr) {
    std::cerr << "relsh-floor: cannot read " << argv[1] << '\n';
    return 2;
  }
  std::vector<unsigned char> block(1 << 20);
  std::size_t lineCount = 0;
  std::size_t tokenCount = 0;
  bool inToken = false;
  for (std::size_t got; (got = std::fread(block.data(), 1, block.size(), file)) > 0;) {
    for (std::size_t i = 0; i < got; ++i) {
      bool white = kWhiteSpace[block[i]];
      tokenCount += !white && !inToken;
      inToken = !white;
      lineCount += block[i] == '\n';
    }
  }
  std::fclose(file);
  std::cout << lineCount << " lines, " << tokenCount << " tokens\n";
  return 0;
}
