// Keys match by their texts whatever holds the cells: a column of numbers
// (INTEGER, DECIMAL) against a column of texts, and against numbers of
// another scale, hashes, groups, finds and compares as their texts would.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/KeyGroups.h"
#include "engine/RowIndex.h"
#include "storage/NullCell.h"

namespace {

const std::string kNull(kNullCell);

// Cells that are numbers' prints at scales 0 and 2, and other texts.
const std::vector<std::string> kCells{"1",    "007",   "-5",  "1.50", "1.5", kNull,  "abc",
                                      "99999999999", "",  "-0", "12345678", "-9223372036854775808", "0.00"};

Relation relationOf(const std::string& type) {
  Attribute column("k", type, false);
  for (const std::string& cell : kCells) column.addCell(cell);
  return Relation("R", {column});
}

TEST(KeyLayouts, HashesAndGroupsAgreeAcrossLayouts) {
  Relation texts = relationOf("VARCHAR");
  std::vector<Relation> others{relationOf("INTEGER"), relationOf("DECIMAL(18,2)"), relationOf("DECIMAL(18,1)")};
  ASSERT_TRUE(others[0].getAttributes()[0].getCells().holdsNumbers());
  ASSERT_FALSE(texts.getAttributes()[0].getCells().holdsNumbers());
  KeyColumns key{0};
  std::vector<std::uint64_t> textHashes = hashKeys(texts, key);
  for (const Relation& other : others) {
    const std::string& type = other.getAttributes()[0].getType();
    EXPECT_EQ(hashKeys(other, key), textHashes) << type;
    EXPECT_EQ(shortKeyColumn(other, key, 0, kCells.size()), shortKeyColumn(texts, key, 0, kCells.size())) << type;
    for (bool shortKeys : {false, true}) {
      if (shortKeys && !shortKeyColumn(other, key, 0, kCells.size())) continue;
      KeyGroups groups(other, key, 4, shortKeys);
      std::vector<std::uint64_t> hashes = hashKeys(other, key);
      for (std::uint32_t row = 0; row < kCells.size(); ++row) EXPECT_EQ(groups.add(row, hashes[row]), row) << type;
      for (std::uint32_t row = 0; row < kCells.size(); ++row) {
        EXPECT_EQ(groups.find(texts, key, row, textHashes[row]), row) << type << " finds " << kCells[row];
      }
    }
  }
}

TEST(KeyLayouts, RowIndexMatchesAcrossLayouts) {
  Relation texts = relationOf("VARCHAR");
  Relation numbers = relationOf("INTEGER");
  Relation decimals = relationOf("DECIMAL(18,2)");
  std::pair<const Relation*, const Relation*> pairs[] = {{&texts, &numbers}, {&texts, &decimals}, {&numbers, &decimals},
                                                          {&numbers, &numbers}};
  for (auto [one, other] : pairs) {
    std::vector<std::uint8_t> flags = flagsOfRowsIn(RowSequence(*one), RowSequence(*other), 1);
    EXPECT_EQ(flags, std::vector<std::uint8_t>(kCells.size(), 1));
    std::vector<std::uint32_t> fresh = positionsOfNewRows(RowSequence(*other), RowSequence(*one), 1);
    EXPECT_TRUE(fresh.empty());
  }
}

}  // namespace
