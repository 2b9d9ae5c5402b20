// The floor for loading a statement file: read it line by line and split each
// line at white space into a vector of strings, as the tokenizer does, then
// print the number of lines and tokens. Nothing is parsed or stored, so no
// interpreter can load the same file faster than this.
//
// Usage: relsh-floor FILE
#include <cstddef>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The six white-space characters of the tokenizer, no others.
bool isWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::vector<std::string> splitAtWhiteSpace(std::string_view line) {
  std::vector<std::string> tokens;
  std::size_t position = 0;
  while (position < line.size()) {
    while (position < line.size() && isWhiteSpace(line[position])) ++position;
    std::size_t start = position;
    while (position < line.size() && !isWhiteSpace(line[position])) ++position;
    if (position > start) tokens.emplace_back(line.substr(start, position - start));
  }
  return tokens;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: relsh-floor FILE\n";
    return 2;
  }
  std::ifstream file(argv[1]);
  if (!file) {
    std::cerr << "relsh-floor: cannot read " << argv[1] << '\n';
    return 2;
  }
  std::size_t lineCount = 0;
  std::size_t tokenCount = 0;
  std::string line;
  while (std::getline(file, line)) {
    std::vector<std::string> tokens = splitAtWhiteSpace(line);
    ++lineCount;
    tokenCount += tokens.size();
  }
  std::cout << lineCount << " lines, " << tokenCount << " tokens\n";
  return 0;
}
