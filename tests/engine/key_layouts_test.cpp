// Keys match by their texts whatever holds the cells: a column of numbers
// (INTEGER, DECIMAL) against a column of texts, and against numbers of
// another scale, hashes, groups, finds and compares as their texts would.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/DBEngine.h"
#include "engine/Join.h"
#include "engine/KeyGroups.h"
#include "engine/RowIndex.h"
#include "storage/NullCell.h"
#include "tests/support/Fixtures.h"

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

// A join of numbers with texts, and with numbers of another scale, pairs
// equal texts only (NULL with nothing), many rows a key, through the
// join's table whatever size it takes.
TEST(KeyLayouts, JoinsPairEqualTextsOnly) {
  for (int copies : {1, 200}) {
    std::vector<Relation> sides;
    for (const char* type : {"VARCHAR", "INTEGER", "DECIMAL(18,2)"}) {
      Attribute column("k", type, false);
      for (int copy = 0; copy < copies; ++copy) {
        for (const std::string& cell : kCells) column.addCell(cell);
      }
      sides.push_back(Relation("R", {column}));
    }
    std::size_t expected = 0;  // pairs of equal texts that are not NULL
    for (const std::string& cell : kCells) expected += cell != kNull ? 1 : 0;
    expected *= static_cast<std::size_t>(copies) * static_cast<std::size_t>(copies);
    for (const Relation& left : sides) {
      for (const Relation& right : sides) {
        DBEngine engine;
        Relation joined = equiJoin(left, right, {0}, {0}, engine);
        SCOPED_TRACE(left.getAttributes()[0].getType() + " with " + right.getAttributes()[0].getType());
        ASSERT_EQ(static_cast<std::size_t>(joined.getRowCount()), expected);
        for (int row = 0; row < joined.getRowCount(); row += 997) {
          EXPECT_EQ(joined.getAttributes()[0].cell(row), joined.getAttributes()[1].cell(row));
        }
      }
    }
  }
}

}  // namespace
