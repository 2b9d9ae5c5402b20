// Placeholder shell: runs every line of standard input through parse under
// the default exit policy. The full shell replaces this file.
#include <iostream>
#include <string>

#include "engine/DBEngine.h"
#include "language/Parser.h"

int main() {
  DBEngine engine;
  std::string line;
  while (std::getline(std::cin, line)) parse(line, engine);
  std::cout.flush();
  return 0;
}
