#include "engine/RowIndex.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "tests/support/Fixtures.h"

namespace {

Relation valuesRelation(const std::string& name, int rowCount, int distinct, int shift) {
  std::vector<std::vector<std::string>> rows;
  for (int i = 0; i < rowCount; ++i) rows.push_back({std::to_string((i + shift) % distinct)});
  return makeRelation(name, {"value"}, rows);
}

// The set starts at its smallest size and grows many times, under hashes
// that collide in every way a slot can: the same hash for every row, hashes
// that differ but share their slot tag, hashes that share a home slot with
// different tags. Rows are told apart by their cells whatever the hashes.
TEST(RowIndexTest, FindsEqualRowsThroughGrowthAndCollisions) {
  constexpr int kRows = 600;
  constexpr int kDistinct = 250;
  struct Case {
    const char* name;
    std::uint64_t (*hash)(std::uint64_t rowHash, std::uint64_t value);
  } cases[] = {
      {"row hashes", [](std::uint64_t rowHash, std::uint64_t) { return rowHash; }},
      {"one hash for every row", [](std::uint64_t, std::uint64_t) { return std::uint64_t{42}; }},
      {"equal tags, different hashes",
       [](std::uint64_t, std::uint64_t value) { return value << 32 | value; }},
      {"one home slot, different tags",
       [](std::uint64_t, std::uint64_t value) { return value << 24; }},
  };
  const Relation left = valuesRelation("L", kRows, kDistinct, 0);
  const Relation right = valuesRelation("R", kRows, kDistinct + 50, 7);
  std::vector<std::uint64_t> leftHashes = hashRows(left);
  std::vector<std::uint64_t> rightHashes = hashRows(right);
  // The same hash for equal values, as a hash of the cells must give.
  auto valueOf = [](const Relation& relation, int row) {
    return std::stoull(std::string(relation.getAttributes()[0].cell(row)));
  };
  for (const Case& c : cases) {
    RowIndex index(0);
    std::set<std::string> seen;
    for (int row = 0; row < kRows; ++row) {
      std::string value(left.getAttributes()[0].cell(row));
      bool added = index.insert(left, static_cast<std::uint32_t>(row),
                                c.hash(leftHashes[row], valueOf(left, row)));
      EXPECT_EQ(added, seen.insert(value).second) << c.name << " row " << row;
    }
    for (int row = 0; row < kRows; ++row) {
      std::string value(right.getAttributes()[0].cell(row));
      bool found = index.contains(right, static_cast<std::uint32_t>(row),
                                  c.hash(rightHashes[row], valueOf(right, row)));
      EXPECT_EQ(found, seen.count(value) == 1) << c.name << " row " << row;
    }
  }
}

}  // namespace
