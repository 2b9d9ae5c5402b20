// relsh_sql_differential program SEED: prints the random program of SEED.
// relsh_sql_differential COUNT SEED DIALECT COMMAND [plain]: the differential
// check of the SQL translation on any engine. COMMAND runs an SQL script
// from standard input and prints each row as a line of values separated by
// the byte 0x1f (see Differential.h); "plain" keeps ' and \ out of values.
// Prints how many programs agreed and how many the translation refused, or
// the first mismatch (status 1).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "tests/sql/Differential.h"

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "program") {
    for (const ProgramChunk& chunk : randomProgram(static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)), 30, false)) {
      std::cout << chunk.text << "\n";
    }
    return 0;
  }
  if (argc < 5) {
    std::cerr << "usage: relsh_sql_differential COUNT SEED DIALECT COMMAND [plain]\n"
                 "       relsh_sql_differential program SEED\n";
    return 2;
  }
  int count = std::atoi(argv[1]);
  auto seed = static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10));
  std::optional<Dialect> dialect = dialectNamed(argv[3]);
  if (!dialect) {
    std::cerr << "unknown dialect " << argv[3] << "\n";
    return 2;
  }
  bool plain = argc > 5 && std::string(argv[5]) == "plain";
  std::string pattern = (std::filesystem::temp_directory_path() / "relsh-sql-XXXXXX").string();
  std::string folder = mkdtemp(pattern.data());
  Summary summary =
      checkRandomPrograms(count, seed, 30, EngineCommand{argv[4], *dialect}, plain, folder);
  std::filesystem::remove_all(folder);
  if (summary.mismatch) {
    std::cout << *summary.mismatch;
    return 1;
  }
  std::cout << summary.agreed << " programs agree, " << summary.refused
            << " refused (a statement the translation does not take)\n";
  for (const auto& [reason, times] : summary.refusals) std::cout << "  " << times << " x " << reason << "\n";
  return 0;
}
