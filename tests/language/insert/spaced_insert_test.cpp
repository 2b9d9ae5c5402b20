// readSpacedInsert takes exactly the INSERT lines of one blank between
// tokens that it can read as the token walk would, and leaves every other
// line to that walk.
#include "language/statements/SpacedInsert.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Runs readSpacedInsert over a table of single lines and compares the values it read, or its
// refusal, with what the table expects. The engine made here supplies the relations a line can
// name, and valuesOf turns the returned relation and the filled row into an optional list of
// strings. The test first builds the lines whose lengths matter, then walks the table with one
// engine. No step inserts a row, so the cases do not depend on one another.
DBEngine engineWithRelations() {
  DBEngine engine;
  engine.createTable("T", {Attribute("a", "INTEGER", false), Attribute("b", "VARCHAR", false)});
  // W's third column lets a quoted value stand in the middle and an unquoted one last, which T
  // cannot do. No relation X is made, so the line that names X must be refused.
  engine.createTable("W", {Attribute("a", "INTEGER", false), Attribute("b", "VARCHAR", false),
                           Attribute("c", "INTEGER", false)});
  return engine;
}

// The values read from `line`, or nullopt when the line is left to the walk.
std::optional<std::vector<std::string>> valuesOf(const std::string& line, const DBEngine& engine) {
  RowValues row;
  const Relation* target = readSpacedInsert(line, engine, row);
  if (target == nullptr) return std::nullopt;
  std::vector<std::string> values;
  // The row is read up to the target's column count, two values for T and three for W. The quotes
  // are already off: "one" arrives as one.
  for (std::string_view value : row.first(target->getAttributes().size())) values.emplace_back(value);
  return values;
}

struct Case {
  std::string line;
  // nullopt stands for a refusal, which the comparison keeps apart from a list that is merely
  // empty.
  std::optional<std::vector<std::string>> values;
};

TEST(SpacedInsert, TakesOnlyLinesItReadsAsTheTokenWalkDoes) {
  // Lines past 64 bytes, with a quote on either side of a block's edge.
  const std::string wide(70, 'w');
  const std::string prefix = "INSERT INTO T VALUES FROM ( 1 , \"";  // 33 bytes
  // 63 - 33 gives 30 letters, at bytes 33 to 62. One more e moves the closing quote to byte 64,
  // the first of the next block. With quotes at bytes 63 and 65 the first lies inside the value,
  // so that line is refused.
  const std::string toEdge(63 - prefix.size(), 'e');                // the closing quote at byte 63
  // -4x is taken for an INTEGER column, so a value is not checked against its column's type here;
  // an empty quoted value is refused.
  const std::vector<Case> cases = {
      {R"(INSERT INTO T VALUES FROM ( 1 , "one" ) ;)", std::vector<std::string>{"1", "one"}},
      {R"(INSERT INTO W VALUES FROM ( -4x , "" , 9 ) ;)", std::nullopt},
      {R"(INSERT INTO W VALUES FROM ( -4x , "a" , 9 ) ;)", std::vector<std::string>{"-4x", "a", "9"}},
      {"INSERT INTO T VALUES FROM ( 2 , \"" + wide + "\" ) ;", std::vector<std::string>{"2", wide}},
      {prefix + toEdge + "\" ) ;", std::vector<std::string>{"1", toEdge}},
      {prefix + toEdge + "e\" ) ;", std::vector<std::string>{"1", toEdge + "e"}},
      {prefix + toEdge + "\"e\" ) ;", std::nullopt},
      {"INSERT INTO T VALUES FROM ( 3 , \"" + wide + "\"" + wide + "\" ) ;", std::nullopt},
      {"INSERT INTO T VALUES FROM ( 3 , \"" + std::string(250, 'x') + "\" ) ;", std::nullopt},
      {R"(INSERT INTO T VALUES FROM ( 1 ,  "one" ) ;)", std::nullopt},
      {"INSERT INTO T VALUES FROM ( 1 ,\t\"one\" ) ;", std::nullopt},
      {"INSERT INTO T VALUES FROM ( 1 , \"o\tne\" ) ;", std::nullopt},
      {R"(INSERT INTO T VALUES FROM ( 1 , "o ne" ) ;)", std::nullopt},
      {R"(INSERT INTO T VALUES FROM ( 1 , "one" ) ; )", std::nullopt},
      {R"(INSERT INTO T VALUES FROM ( 1 , "a"b" ) ;)", std::nullopt},
      {R"(INSERT INTO T VALUES FROM ( 1 , one ) ;)", std::nullopt},
      {R"(INSERT INTO T VALUES FROM ( "1" , "one" ) ;)", std::nullopt},
      {R"(INSERT INTO T VALUES FROM ( 1" , "one" ) ;)", std::nullopt},
      {R"(INSERT INTO T VALUES FROM ( ; , "one" ) ;)", std::nullopt},
      {R"(INSERT INTO T VALUES FROM ( ) , "one" ) ;)", std::nullopt},
      {R"(INSERT INTO T VALUES FROM ( 1 "one" ) ;)", std::nullopt},
      {R"(INSERT INTO T VALUES FROM ( 1 , "one" , 2 ) ;)", std::nullopt},
      {R"(INSERT INTO T VALUES FROM ( 1 ) ;)", std::nullopt},
      {R"(INSERT INTO T VALUES FROM ( 1 , "one" ) ; ;)", std::nullopt},
      {R"(INSERT INTO T VALUES FROM ( 1 , "one" ))", std::nullopt},
      {R"(INSERT INTO X VALUES FROM ( 1 , "one" ) ;)", std::nullopt},
      {R"(INSERT INTO "T" VALUES FROM ( 1 , "one" ) ;)", std::nullopt},
      {R"(insert INTO T VALUES FROM ( 1 , "one" ) ;)", std::nullopt},
      {R"(INSERT INTO T VALUES ( 1 , "one" ) ;)", std::nullopt},
      {"INSERT INTO ", std::nullopt},
  };
  DBEngine engine = engineWithRelations();
  for (const Case& c : cases) EXPECT_EQ(valuesOf(c.line, engine), c.values) << c.line;
}

}  // namespace
