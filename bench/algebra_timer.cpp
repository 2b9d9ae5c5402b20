// Times the join and grouping workloads of the extended language inside one
// relsh process, as a session runs them (tokenizing, reading, evaluating,
// storing the result), the relations built beforehand, outside the clock.
//
//   L (k INTEGER, a INTEGER): row i is ((i * 7919) mod N, i)
//   R (k INTEGER, b INTEGER): row i is ((i * 104729) mod N, i)
//   G (g INTEGER, v INTEGER): row i is ((i * 7919) mod 1000, i mod 10007)
//
// so L join R pairs every row once (both k columns are permutations of
// [0, N)) and G falls into 1000 groups. bench/algebra_duckdb.mjs and the SQL
// of bench/algebra.py build the same rows. Each workload runs REPEATS times,
// its result closed after each run; prints one JSON object of seconds per run.
//
// Usage: relsh-algebra-timer ROWS REPEATS
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/StatementTime.h"
#include "engine/DBEngine.h"
#include "language/Parser.h"

namespace {

Relation makeRows(std::string name, std::array<std::string, 2> columns, std::int64_t rowCount,
                  std::int64_t multiplier, std::int64_t keys, std::int64_t values) {
  Relation relation(std::move(name), {Attribute(columns[0], "INTEGER", false, 0),
                                      Attribute(columns[1], "INTEGER", false, 0)});
  for (std::int64_t row = 0; row < rowCount; ++row) {
    std::string key = std::to_string(row * multiplier % keys);
    std::string value = std::to_string(row % values);
    std::array<std::string_view, 2> cells{key, value};
    relation.insertRow(cells);
  }
  return relation;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: relsh-algebra-timer ROWS REPEATS\n";
    return 2;
  }
  std::int64_t rows = std::atoll(argv[1]);
  int repeats = std::atoi(argv[2]);
  DBEngine engine;
  setUpAsRelsh(engine, std::max(1u, std::thread::hardware_concurrency()));  // a thread a core, as relsh
  engine.createTable(makeRows("L", {"k", "a"}, rows, 7919, rows, rows));
  engine.createTable(makeRows("R", {"k", "b"}, rows, 104729, rows, rows));
  engine.createTable(makeRows("G", {"g", "v"}, rows, 7919, 1000, 10007));
  const std::pair<const char*, std::string> workloads[] = {
      {"join", "J <- L join R ;"},
      {"group", "H <- group ( g ) ( count * as n , sum v as s ) G ;"},
  };
  std::cout << "{";
  for (const auto& [name, statement] : workloads) {
    std::cout << (name == workloads[0].first ? "" : ", ") << '"' << name << "\": [";
    for (int run = 0; run < repeats; ++run) std::cout << (run > 0 ? ", " : "") << secondsOf(statement, engine);
    std::cout << "]";
  }
  std::cout << "}\n";
  return 0;
}
