// What CREATE TABLE stores that no statement shows: key flags, and type sizes
// of columns whose type text is not "VARCHAR".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/Parser.h"
#include "tests/support/CaptureStdout.h"

namespace {

// Mirrors what getAttributes reports for one column, as plain values, so that a test can compare a
// whole table with one EXPECT_EQ.
struct Column {
  std::string name;
  std::string type;
  int typeSize;
  bool key;
  // The defaulted comparison covers the name, type, size and key, and comparing two vectors of
  // columns relies on it. A member added here joins the check by itself.
  bool operator==(const Column&) const = default;
};

std::vector<Column> columnsOf(const Relation& relation) {
  std::vector<Column> columns;
  for (const Attribute& attribute : relation.getAttributes()) {
    columns.push_back(
        {attribute.getName(), attribute.getType(), attribute.getTypeSize(), attribute.isKey()});
  }
  return columns;
}

struct CreateCase {
  const char* statement;  // without "CREATE"
  std::vector<Column> columns;
};

TEST(CreateTableTest, StoresColumnsInStatementOrderWithTheirKeys) {
  // A key list sets flags and does not reorder columns: ( b a ), without a comma, still gives a
  // then b, both keys. A key name that no column has, such as z, sets nothing and prints nothing.
  // For the type 12, which has no bracket, the text is "12" and the size 12.
  const CreateCase cases[] = {
      {"TABLE Food ( Breakfast VARCHAR(20) , Lunch VARCHAR(20) , Dinner VARCHAR(20) ) "
       "PRIMARY KEY ( Breakfast ) ;",
       {{"Breakfast", "VARCHAR", 20, true},
        {"Lunch", "VARCHAR", 20, false},
        {"Dinner", "VARCHAR", 20, false}}},
      {"TABLE T ( a INTEGER b CHAR(8) ) ;", {{"a", "INTEGER", 0, false}, {"b", "CHAR", 8, false}}},
      {"TABLE T ( a 12 ) ;", {{"a", "12", 12, false}}},
      {"TABLE T ( a INTEGER , b INTEGER ) PRIMARY KEY ( b a ) ;",
       {{"a", "INTEGER", 0, true}, {"b", "INTEGER", 0, true}}},
      {"TABLE T ( a INTEGER , a CHAR(1) ) PRIMARY KEY ( a ) ;",  // every column of the name
       {{"a", "INTEGER", 0, true}, {"a", "CHAR", 1, true}}},
      {"TABLE T ( a INTEGER ) PRIMARY KEY ( z ) ;", {{"a", "INTEGER", 0, false}}},
      {"TABLE T ( a INTEGER ) PRIMARY KEY a ;", {{"a", "INTEGER", 0, false}}},
      {"TABLE T ( a INTEGER ) ( a ) ;",
       {{"a", "INTEGER", 0, false}}},  // no PRIMARY KEY, no key list
      {"TABLE T ( ) ;", {}},
  };
  for (const CreateCase& c : cases) {
    // A new engine for each case leaves the table just created at index 0 and keeps the reused
    // name T from meeting an earlier T.
    DBEngine engine;
    CaptureStdout out;
    createCMD(tokenize(c.statement), engine);
    EXPECT_EQ(out.take(), "") << c.statement;
    // ASSERT rather than EXPECT, because the next checks index the catalogue at 0.
    ASSERT_EQ(engine.catalogue().size(), 1u) << c.statement;
    EXPECT_EQ(columnsOf(engine.catalogue()[0]), c.columns) << c.statement;
    EXPECT_EQ(engine.catalogue()[0].getRowCount(), 0) << c.statement;
  }
}

// createCMD hands back what it did not read: the key list's ")" stays.
TEST(CreateTableTest, ReturnsTheTokensItLeaves) {
  // The last two rows show where reading stops early: after KEY when no "(" follows, so a stays,
  // and before the first token when TABLE is absent, so the whole list comes back.
  const std::pair<const char*, TokenList> cases[] = {
      {"TABLE T ( a INTEGER ) PRIMARY KEY ( a ) ;", {")", ";"}},
      {"TABLE T ( a INTEGER ) PRIMARY KEY ( ) ;", {")", ";"}},
      {"TABLE T ( a INTEGER ) PRIMARY KEY a ;", {"a", ";"}},
      {"TABLE T ( a INTEGER ) ;", {";"}},
      {"T ( a INTEGER ) ;", {"T", "(", "a", "INTEGER", ")", ";"}},
  };
  for (const auto& [statement, left] : cases) {
    DBEngine engine;
    CaptureStdout out;
    EXPECT_EQ(createCMD(tokenize(statement), engine), left) << statement;
  }
}

TEST(CreateTableTest, ParserRecordsStartWithTheirDefaults) {
  // The parser's records hold "~" for a name or type that has not been set, so an unset name
  // differs from an empty one.
  PRelation relation;
  EXPECT_EQ(relation.getName(), "~");
  relation.setPRelation("T");
  EXPECT_EQ(relation.getName(), "T");
  PAttribute column;
  EXPECT_EQ(column.getPAttribute(), "~");
  EXPECT_EQ(column.getPAttributeType(), "~");
  EXPECT_FALSE(column.getPAttributeKey());
  EXPECT_EQ(column.getPAttributeSize(), 0);
}

}  // namespace
