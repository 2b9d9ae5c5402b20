#pragma once
// The rows every benchmark works on, the same as the statement files that
// bench/gen_workload.py writes: row r is (r, "b" + r % 100, "c" + r).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "storage/Relation.h"

// A relation of `rowCount` rows numbered from `firstRow`: the first column
// INTEGER, the other two VARCHAR(20), named `columns`.
inline Relation makeRows(std::string name, std::int64_t firstRow, std::int64_t rowCount,
                         const std::array<std::string, 3>& columns = {"a", "b", "c"}) {
  Relation relation(std::move(name), {Attribute(columns[0], "INTEGER", false, 0),
                                      Attribute(columns[1], "VARCHAR", false, 20),
                                      Attribute(columns[2], "VARCHAR", false, 20)});
  for (std::int64_t row = firstRow; row < firstRow + rowCount; ++row) {
    std::string a = std::to_string(row);
    // Appended, not "b" + to_string(): g++ 12 warns falsely on that form.
    std::string b = "b";
    b += std::to_string(row % 100);
    std::string c = "c";
    c += a;
    std::array<std::string_view, 3> cells{a, b, c};
    relation.insertRow(cells);
  }
  return relation;
}
