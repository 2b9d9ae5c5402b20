// Placeholder shell: `relsh [--sample] [FILE]` runs every line of FILE (or of
// standard input) through parse under the default exit policy. The full shell
// replaces this file.
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "engine/DBEngine.h"
#include "engine/Sample.h"
#include "language/Parser.h"

int main(int argc, char** argv) {
  DBEngine engine;
  std::ifstream file;
  std::istream* input = &std::cin;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--sample") {
      addSampleRelation(engine);
    } else if (arg != "-") {
      file.open(argv[i]);
      input = &file;
    }
  }
  std::string line;
  while (std::getline(*input, line)) parse(line, engine);
  std::cout.flush();
  return 0;
}
