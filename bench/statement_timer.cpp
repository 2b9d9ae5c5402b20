// Times whole statements inside one relsh process, the way a user's session
// runs them (tokenizing, reading, evaluating, storing the result), with the
// relations built beforehand and outside the clock.
//
// T holds rows [0, N) and U rows [N/2, N + N/2), each row (a INTEGER,
// b VARCHAR, c VARCHAR) = (row, "b" + row % 100, "c" + row): the rows of the
// benchmark's statement files. Each STATEMENT is a query `NAME <- ... ;`; it
// runs REPEATS times, its result closed after each run, and the program
// prints one JSON array: for each statement, in order, its seconds per run.
// A and B (d, e, f) hold the first round(sqrt(N)) rows, for cross products
// of about N rows.
//
// Usage: relsh-statement-timer ROWS REPEATS THREADS STATEMENT...
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/BenchRows.h"
#include "bench/StatementTime.h"
#include "engine/DBEngine.h"
#include "language/Parser.h"

namespace {

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::cerr << "usage: relsh-statement-timer ROWS REPEATS THREADS STATEMENT...\n";
    return 2;
  }
  std::int64_t rows = std::atoll(argv[1]);
  int repeats = std::atoi(argv[2]);
  DBEngine engine;
  setUpAsRelsh(engine, static_cast<unsigned>(std::atoi(argv[3])));
  engine.createTable(makeRows("T", 0, rows));
  engine.createTable(makeRows("U", rows / 2, rows));
  auto side = std::llround(std::sqrt(static_cast<double>(rows)));
  engine.createTable(makeRows("A", 0, side, {"a", "b", "c"}));
  engine.createTable(makeRows("B", 0, side, {"d", "e", "f"}));
  std::cout << "[";
  for (int index = 4; index < argc; ++index) {
    std::string statement = argv[index];
    std::cout << (index > 4 ? ", " : "") << "[";
    for (int run = 0; run < repeats; ++run) {
      std::cout << (run > 0 ? ", " : "") << secondsOf(statement, engine);
    }
    std::cout << "]";
  }
  std::cout << "]\n";
  return 0;
}
