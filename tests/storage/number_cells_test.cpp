// A column that holds numbers reads back every cell exactly as it was given:
// numbers in their one print, other texts kept beside them, NULL; through
// widening from four bytes to eight, at every scale, and through every bulk
// copy between the two layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "storage/CellColumn.h"
#include "storage/Decimal.h"
#include "storage/NullCell.h"

namespace {

using Cells = std::vector<std::string>;

const std::string kNull(kNullCell);

CellColumn numbersOf(const Cells& cells, int scale = 0) {
  CellColumn column;
  column.holdNumbers(scale);
  for (const std::string& cell : cells) EXPECT_TRUE(column.append(cell));
  return column;
}

CellColumn textsOf(const Cells& cells) {
  CellColumn column;
  for (const std::string& cell : cells) column.append(cell);
  return column;
}

Cells cellsOf(const CellColumn& column) {
  Cells cells;
  for (std::size_t row = 0; row < column.size(); ++row) cells.push_back(column[row].str());
  return cells;
}

std::vector<std::uint32_t> allRows(std::size_t count) {
  std::vector<std::uint32_t> rows(count);
  for (std::size_t i = 0; i < count; ++i) rows[i] = static_cast<std::uint32_t>(i);
  return rows;
}

// Which cells are held as numbers and which keep their text, at two scales.
TEST(NumberCells, EveryCellReadsBackAsGiven) {
  struct Case {
    int scale;
    std::string cell;
    bool number;  // held as a number (or NULL), not as a text kept beside
  } cases[] = {
      {0, "0", true},
      {0, "7", true},
      {0, "-7", true},
      {0, "2147483647", true},
      {0, "-2147483646", true},
      {0, "-2147483648", true},  // a mark while narrow: held wide
      {0, "9223372036854775807", true},
      {0, "-9223372036854775806", true},
      {0, kNull, true},
      {0, "007", false},
      {0, "+5", false},
      {0, "-0", false},
      {0, "five", false},
      {0, "", false},
      {0, " 5", false},
      {0, "1.5", false},
      {0, "9223372036854775808", false},   // beyond 64 bits
      {0, "-9223372036854775808", false},  // the NULL mark's value
      {0, "-9223372036854775807", false},  // the other-text mark's value
      {2, "12.30", true},
      {2, "0.05", true},
      {2, "-0.05", true},
      {2, "-12.00", true},
      {2, "12.3", false},
      {2, ".05", false},
      {2, "-0.00", false},
      {2, "012.30", false},
      {2, "12", false},
      {2, "92233720368547758.07", true},
      {2, "92233720368547758.08", false},
  };
  for (const Case& c : cases) {
    std::string one = c.scale == 0 ? "1" : "1.00";
    CellColumn column = numbersOf({one, c.cell, one}, c.scale);
    EXPECT_EQ(cellsOf(column), (Cells{one, c.cell, one})) << c.cell;
    EXPECT_EQ(column.numbers().otherCount(), c.number ? 0u : 1u) << c.cell;
  }
  EXPECT_EQ(numbersOf({"-9223372036854775807"}).numbers().value(0), NumberCells::kOther);
  EXPECT_EQ(numbersOf({kNull}).numbers().value(0), NumberCells::kNull);
  EXPECT_EQ(numbersOf({"-12.05"}, 2).numbers().value(0), -1205);
}

TEST(NumberCells, WidenOnlyForAValueBeyondThirtyTwoBits) {
  CellColumn column = numbersOf({"1", "x", kNull, "-2147483646", "2147483647"});
  EXPECT_FALSE(column.numbers().isWide());
  column.append("4294967296");
  EXPECT_TRUE(column.numbers().isWide());
  EXPECT_EQ(cellsOf(column), (Cells{"1", "x", kNull, "-2147483646", "2147483647", "4294967296"}));
  EXPECT_EQ(column.numbers().value(2), NumberCells::kNull);
  EXPECT_EQ(column.numbers().value(1), NumberCells::kOther);

  CellColumn assigned = numbersOf({"1", "2"});
  assigned.assign(0, "-5000000000");
  EXPECT_TRUE(assigned.numbers().isWide());
  EXPECT_EQ(cellsOf(assigned), (Cells{"-5000000000", "2"}));
}

// The single-row changes keep the texts beside the numbers on their rows.
TEST(NumberCells, ChangesKeepOtherTextsOnTheirRows) {
  CellColumn column = numbersOf({"a", "1", "bb", "2", "ccc"});
  column.erase(1);
  EXPECT_EQ(cellsOf(column), (Cells{"a", "bb", "2", "ccc"}));
  column.assign(2, "dddd");
  column.assign(0, "3");
  column.assign(1, "e");
  EXPECT_EQ(cellsOf(column), (Cells{"3", "e", "dddd", "ccc"}));
  EXPECT_EQ(column.numbers().otherCount(), 3u);
  column.truncate(2);
  column.append("ff");
  EXPECT_EQ(cellsOf(column), (Cells{"3", "e", "ff"}));
  column.appendRepeated("+1", 2);
  column.appendRepeated("4", 2);
  EXPECT_EQ(cellsOf(column), (Cells{"3", "e", "ff", "+1", "+1", "4", "4"}));
  CellText own = column[1];
  column.append(own);
  column.assign(0, column[2].str());
  EXPECT_EQ(cellsOf(column), (Cells{"ff", "e", "ff", "+1", "+1", "4", "4", "e"}));
  column.clear();
  column.append("5");
  EXPECT_TRUE(column.holdsNumbers());
  EXPECT_EQ(cellsOf(column), (Cells{"5"}));
}

// appendColumn and appendRows between every pair of layouts: numbers copied
// as numbers where the layouts match, through texts where they do not.
TEST(NumberCells, BulkCopiesBetweenLayouts) {
  const Cells narrow{"1", "007", kNull, "-3"};
  const Cells wide{"99999999999", "x", "5"};
  const Cells decimals{"1.50", "1.5", "-0.25"};
  struct Case {
    const char* what;
    CellColumn target;
    CellColumn source;
    Cells expected;
  } cases[] = {
      {"narrow into narrow", numbersOf(narrow), numbersOf(narrow), {}},
      {"wide into narrow", numbersOf(narrow), numbersOf(wide), {}},
      {"narrow into wide", numbersOf(wide), numbersOf(narrow), {}},
      {"texts into numbers", numbersOf(narrow), textsOf(wide), {}},
      {"numbers into texts", textsOf(narrow), numbersOf(wide), {}},
      {"another scale", numbersOf(decimals, 2), numbersOf(decimals, 1), {}},
      {"an empty source", numbersOf(narrow), numbersOf({}), {}},
  };
  for (Case& c : cases) {
    Cells target = cellsOf(c.target);
    Cells source = cellsOf(c.source);
    Cells whole = target;
    whole.insert(whole.end(), source.begin(), source.end());
    CellColumn copied = c.target;
    ASSERT_TRUE(copied.appendColumn(c.source, 4)) << c.what;
    EXPECT_EQ(cellsOf(copied), whole) << c.what;
    EXPECT_EQ(copied.holdsNumbers(), c.target.holdsNumbers()) << c.what;

    // Rows picked backwards and twice, and one past the end.
    std::vector<std::uint32_t> rows;
    Cells picked = target;
    for (std::size_t i = source.size(); i-- > 0;) {
      rows.insert(rows.end(), {static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(i)});
      picked.insert(picked.end(), {source[i], source[i]});
    }
    CellColumn gathered = c.target;
    ASSERT_TRUE(gathered.appendRows(c.source, rows, 4)) << c.what;
    EXPECT_EQ(cellsOf(gathered), picked) << c.what;
    rows.push_back(static_cast<std::uint32_t>(source.size()));
    picked.push_back("missing");
    CellColumn withMissing = c.target;
    ASSERT_TRUE(withMissing.appendRows(c.source, rows, 1, "missing")) << c.what;
    EXPECT_EQ(cellsOf(withMissing), picked) << c.what;
  }
}

// Enough rows for the copies to run on threads, with texts kept on some.
TEST(NumberCells, LargeCopiesOnThreads) {
  CellColumn source;
  source.holdNumbers(0);
  Cells expected;
  for (int i = 0; i < 100000; ++i) {
    std::string cell = i % 997 == 0 ? "0" + std::to_string(i) : std::to_string(i * 3 - 50000);
    source.append(cell);
    expected.push_back(cell);
  }
  std::vector<std::uint32_t> rows = allRows(source.size());
  std::reverse(rows.begin(), rows.end());
  CellColumn gathered = source.emptyLike();
  ASSERT_TRUE(gathered.appendRows(source, rows, 8));
  Cells reversed(expected.rbegin(), expected.rend());
  EXPECT_EQ(cellsOf(gathered), reversed);
  EXPECT_EQ(gathered.numbers().otherCount(), source.numbers().otherCount());
  CellColumn copied = source.emptyLike();
  ASSERT_TRUE(copied.appendColumn(source, 8));
  EXPECT_TRUE(copied == source);
}

// Columns compare by their texts, whatever holds them.
TEST(NumberCells, EqualityIsOfTexts) {
  EXPECT_TRUE(numbersOf({"1", "x"}) == textsOf({"1", "x"}));
  EXPECT_FALSE(numbersOf({"1", "x"}) == textsOf({"1", "y"}));
  CellColumn widened = numbersOf({"1", "99999999999"});
  widened.truncate(1);
  EXPECT_TRUE(widened == numbersOf({"1"}));
  EXPECT_TRUE(numbersOf({"1.5"}, 1) == numbersOf({"1.5"}, 0));
}

// Rows a reader holds read as they were, in a column of numbers too.
TEST(NumberCells, SharedRowsOfNumbers) {
  const Cells held{"1", "007", kNull, "99999999999"};
  auto column = std::make_unique<CellColumn>(numbersOf(held));
  std::shared_ptr<const SharedRows> rows = column->shareRows(4);
  column->assign(1, "2");
  column->erase(0);
  Cells read;
  for (std::size_t row = 0; row < 4; ++row) read.push_back((*rows)[row].str());
  EXPECT_EQ(read, held);
  EXPECT_EQ(rows->live, nullptr);
  auto again = std::make_unique<CellColumn>(numbersOf(held));
  rows = again->shareRows(4);
  again.reset();
  read.clear();
  for (std::size_t row = 0; row < 4; ++row) read.push_back((*rows)[row].str());
  EXPECT_EQ(read, held);
}

}  // namespace

namespace {
// Every number prints as printDecimal does, by whichever path it takes.
TEST(CellText, NumbersPrintAsTheirOnePrint) {
  std::vector<std::int64_t> values{0, 1, 9, 10, 99, 100, 12345678, 99999999, 100000000, 10000000, -1, -99999999,
                                   INT64_MAX, INT64_MIN, 4294967296};
  for (std::int64_t v = 0; v < 100000000; v += 9973) values.push_back(v);
  for (std::int64_t value : values) {
    for (int scale : {0, 1, 2, 18}) {
      EXPECT_EQ(CellText::ofNumber(value, scale).str(), printDecimal(value, scale)) << value << " " << scale;
    }
  }
}
}  // namespace
