// relsh's side of bench/versus.py, the operators beside DuckDB on data that
// does not flatter: keys in random order, texts of random words.
//
//   relsh-versus-timer generate DIR N
//     writes the relations as CSV files (DuckDB reads the same) and the load
//     as INSERT lines, with and without a PRIMARY KEY:
//       T (a INTEGER, b, c)   a: a random permutation of [0, N); b, c: random
//                             words of 7 to 17 letters
//       U                     T's rows with a < N/2 and N/2 new ones, shuffled
//       K (a INTEGER, d)      a: another permutation: T join K meets one row a row
//       V (a INTEGER, e, f)   U under other names: T leftjoin V meets one row
//                             for half of T's rows, none (NULL) for the rest
//       G (g INTEGER, v INTEGER)  g: one of 1000 groups, v below 10^6
//       D (a INTEGER, b)      a below N/2 at random, b the word of a: duplicates
//       A, B                  T's first 1000 rows (B's columns d, e, f)
//       P (a INTEGER, b), Q (c INTEGER, d)  T's and K's first 10^5 rows: the
//                             select over their product, and the theta join
//   relsh-versus-timer serve DIR THREADS
//     reads the CSV files, then answers lines from standard input: each a
//     workload's name, answered by one JSON line with its seconds and a check
//     of its result (rows, the sum of the INTEGER column, the bytes of the
//     text cells that are not NULL, and for sort the sum of position x key), which DuckDB's side
//     computes too.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/StatementTime.h"
#include "engine/DBEngine.h"
#include "engine/Distinct.h"
#include "language/Parser.h"
#include "storage/NullCell.h"

namespace {

std::string word(std::mt19937_64& random) {
  std::string text(7 + random() % 11, 'a');
  for (char& letter : text) letter = static_cast<char>('a' + random() % 26);
  return text;
}

std::vector<long long> permutation(long long count, std::mt19937_64& random) {
  std::vector<long long> keys(static_cast<std::size_t>(count));
  for (long long i = 0; i < count; ++i) keys[static_cast<std::size_t>(i)] = i;
  std::shuffle(keys.begin(), keys.end(), random);
  return keys;
}

void writeRows(const std::string& path, const std::vector<std::string>& lines) {
  std::ofstream out(path);
  for (const std::string& line : lines) out << line << '\n';
}

int generate(const std::string& dir, long long n) {
  std::mt19937_64 random(20261224);
  std::vector<long long> keys = permutation(n, random);
  std::vector<std::string> t, u, k, g, d, a;
  std::vector<std::string> inserts;
  for (long long key : keys) t.push_back(std::to_string(key) + "," + word(random) + "," + word(random));
  for (const std::string& row : t) {
    if (std::stoll(row) < n / 2) u.push_back(row);
  }
  std::vector<long long> fresh = permutation(n - static_cast<long long>(u.size()), random);
  for (long long key : fresh) u.push_back(std::to_string(n + key) + "," + word(random) + "," + word(random));
  std::shuffle(u.begin(), u.end(), random);
  for (long long key : permutation(n, random)) k.push_back(std::to_string(key) + "," + word(random));
  for (long long row = 0; row < n; ++row) {
    g.push_back(std::to_string(random() % 1000) + "," + std::to_string(random() % 1000000));
  }
  std::vector<std::string> words;
  for (long long i = 0; i < std::max<long long>(1, n / 2); ++i) words.push_back(word(random));
  for (long long row = 0; row < n; ++row) {
    std::size_t pick = random() % words.size();
    d.push_back(std::to_string(pick) + "," + words[pick]);
  }
  for (const auto& [name, rows] : {std::pair{"T", &t}, {"U", &u}, {"K", &k}, {"G", &g}, {"D", &d}}) {
    writeRows(dir + "/" + name + ".csv", *rows);
  }
  std::vector<std::string> headed{"a,b,c"};
  headed.insert(headed.end(), t.begin(), t.end());
  writeRows(dir + "/T_header.csv", headed);
  for (const auto& [file, clause] : {std::pair{"load_pk.relsh", " PRIMARY KEY ( a )"}, {"load_nokey.relsh", ""}}) {
    std::ofstream out(dir + "/" + file);
    out << "CREATE TABLE T ( a INTEGER , b VARCHAR(20) , c VARCHAR(20) )" << clause << " ;\n";
    for (const std::string& row : t) {
      std::size_t first = row.find(','), second = row.find(',', first + 1);
      out << "INSERT INTO T VALUES FROM ( " << row.substr(0, first) << " , \"" << row.substr(first + 1, second - first - 1)
          << "\" , \"" << row.substr(second + 1) << "\" ) ;\n";
    }
  }
  return 0;
}

// A relation read from a CSV file of plain cells.
Relation readCsv(const std::string& path, const std::string& name, const std::vector<std::string>& columns,
                 const std::vector<bool>& integer, std::size_t limit = SIZE_MAX) {
  std::vector<Attribute> attributes;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    attributes.emplace_back(columns[i], integer[i] ? "INTEGER" : "VARCHAR", false, integer[i] ? 0 : 20);
  }
  Relation relation(name, attributes);
  std::ifstream in(path);
  std::string line;
  std::vector<std::string_view> cells;
  while (relation.getRowCount() < static_cast<int>(std::min<std::size_t>(limit, INT32_MAX)) && std::getline(in, line)) {
    cells.clear();
    std::size_t start = 0;
    for (std::size_t at = 0; at <= line.size(); ++at) {
      if (at == line.size() || line[at] == ',') {
        cells.emplace_back(line.data() + start, at - start);
        start = at + 1;
      }
    }
    relation.insertRow(cells);
  }
  return relation;
}

// rows, the sum of the first INTEGER column, the bytes of the other
// columns' cells (NULL counts none, as for DuckDB), and with `ordered` the
// sum of position x that integer.
std::string check(const Relation& relation, bool ordered) {
  __int128 sum = 0, weighted = 0;
  std::size_t bytes = 0;
  int integer = -1;
  for (std::size_t i = 0; i < relation.getAttributes().size(); ++i) {
    const Attribute& column = relation.getAttributes()[i];
    if (integer < 0 && column.isInteger()) {
      integer = static_cast<int>(i);
      continue;
    }
    for (std::size_t row = 0; row < column.getCells().size(); ++row) {
      CellText cell = column.getCells()[row];
      if (!isNullCell(cell)) bytes += cell.size();
    }
  }
  if (integer >= 0) {
    const CellColumn& cells = relation.getAttributes()[static_cast<std::size_t>(integer)].getCells();
    for (std::size_t row = 0; row < cells.size(); ++row) {
      long long value = std::stoll(std::string(cells[row]));
      sum += value;
      weighted += static_cast<__int128>(row) * value;
    }
  }
  auto text = [](__int128 value) {
    std::string digits;
    bool negative = value < 0;
    unsigned __int128 magnitude = negative ? -static_cast<unsigned __int128>(value) : static_cast<unsigned __int128>(value);
    do {
      digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
      magnitude /= 10;
    } while (magnitude != 0);
    return negative ? "-" + digits : digits;
  };
  std::ostringstream out;
  out << relation.getRowCount() << " " << text(sum) << " " << bytes;
  if (ordered) out << " " << text(weighted);
  return out.str();
}

// The rows of each operand of the select over a product (and the theta join).
constexpr std::size_t kPairRows = 100000;

struct Workload {
  const char* name;
  std::string statement;  // "NAME <- expression ;"
  bool ordered;
};

// distinct through the engine, on its threads where the build's engine
// takes them (the statement layer of this build may not pass them yet).
template <typename Engine>
Relation distinctOf(const Relation& relation, Engine& engine) {
  if constexpr (requires { distinctRows(relation, engine.workers()); }) {
    return distinctRows(relation, engine.workers());
  } else {
    return distinctRows(relation);
  }
}

int serve(const std::string& dir, unsigned threads) {
  DBEngine engine;
  setUpAsRelsh(engine, threads);
  std::vector<bool> textInt{true, false, false};
  engine.createTable(readCsv(dir + "/T.csv", "T", {"a", "b", "c"}, textInt));
  engine.createTable(readCsv(dir + "/U.csv", "U", {"a", "b", "c"}, textInt));
  engine.createTable(readCsv(dir + "/K.csv", "K", {"a", "d"}, {true, false}));
  engine.createTable(readCsv(dir + "/U.csv", "V", {"a", "e", "f"}, textInt));
  engine.createTable(readCsv(dir + "/G.csv", "G", {"g", "v"}, {true, true}));
  engine.createTable(readCsv(dir + "/D.csv", "D", {"a", "b"}, {true, false}));
  engine.createTable(readCsv(dir + "/T.csv", "A", {"a", "b", "c"}, textInt, 1000));
  engine.createTable(readCsv(dir + "/T.csv", "B", {"d", "e", "f"}, textInt, 1000));
  engine.createTable(readCsv(dir + "/K.csv", "P", {"a", "b"}, {true, false}, kPairRows));
  engine.createTable(readCsv(dir + "/T.csv", "Q3", {"c", "d", "e"}, textInt, kPairRows));
  parse("Q <- project ( c d ) Q3 ;", engine);
  long long n = engine.findRelation("T")->getRowCount();
  const std::vector<Workload> workloads = {
      {"union", "R <- T + U ;", false},
      {"difference", "R <- T - U ;", false},
      {"select", "R <- select ( a >= " + std::to_string(n / 2) + " ) T ;", false},
      {"project", "R <- project ( c a ) T ;", false},
      {"cross", "R <- A * B ;", false},
      {"join", "R <- T join K ;", false},
      {"leftjoin", "R <- T leftjoin V ;", false},
      {"group", "R <- group ( g ) ( count * as n , sum v as s ) G ;", false},
      {"intersect", "R <- T intersect U ;", false},
      {"sort", "R <- sort ( a ) T ;", true},
      {"select over product", "R <- select ( a == c ) ( P * Q ) ;", false},
      {"theta join", "R <- P join ( a == c ) Q ;", false},
  };
  std::cout << "ready\n" << std::flush;
  std::string name;
  while (std::getline(std::cin, name)) {
    if (name == "distinct") {
      const Relation& source = *engine.findRelation("D");
      auto start = std::chrono::steady_clock::now();
      Relation result = distinctOf(source, engine);
      std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
      std::cout << "{\"seconds\": " << spent.count() << ", \"check\": \"" << check(result, false) << "\"}\n" << std::flush;
      continue;
    }
    auto found = std::find_if(workloads.begin(), workloads.end(), [&](const Workload& w) { return w.name == name; });
    if (found == workloads.end()) {
      std::cout << "{\"error\": \"unknown workload\"}\n" << std::flush;
      continue;
    }
    auto start = std::chrono::steady_clock::now();
    parse(found->statement, engine);
    std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    const Relation* result = engine.findRelation("R");
    std::string checked = result == nullptr ? "missing" : check(*result, found->ordered);
    parse("CLOSE R ;", engine);
    std::cout << "{\"seconds\": " << spent.count() << ", \"check\": \"" << checked << "\"}\n" << std::flush;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "generate") return generate(args[1], std::stoll(args[2]));
  if (args.size() == 3 && args[0] == "serve") return serve(args[1], static_cast<unsigned>(std::stoul(args[2])));
  std::cerr << "usage: relsh-versus-timer generate DIR N | serve DIR THREADS\n";
  return 2;
}
