// Under the session policy a fatal error inside INSERT INTO, UPDATE or DELETE
// FROM halts the statement, and the statement leaves the catalogue as it was.
// (Under the default policy the process ends, which transcripts show.)

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/Parser.h"
#include "tests/support/CaptureStdout.h"
#include "tests/support/Fixtures.h"

namespace {

using Handler = TokenList (*)(TokenList, DBEngine&);

struct FatalCase {
  Handler handler;
  const char* tokens;  // the statement without its keyword
};

void addTable(DBEngine& engine) {
  Relation table("T", {Attribute("a", "INTEGER", false, 0), Attribute("b", "VARCHAR", false, 10)});
  table.insertTuple({"5", "x"});
  table.insertTuple({"6", "y"});
  engine.createTable(table);
}

TEST(FatalStatementTest, SessionPolicyHaltsAndChangesNothing) {
  const FatalCase cases[] = {
      {insertCMD, "INTO T VALUES FROM ( \"5\" , \"x\" ) ;"},
      {insertCMD, "INTO T VALUES FROM ( 5 , x ) ;"},
      {insertCMD, "INTO T VALUES FROM ( 5 , \"x\" , 7 ) ;"},
      {insertCMD, "INTO T VALUES FROM RELATION project T ;"},
      {updateCMD, "T SET ( a = 1 ) WHERE ( b > \"1\" ) ;"},
      {deleteCMD, "FROM T WHERE ( b < \"1\" ) ;"},
  };
  for (const FatalCase& c : cases) {
    DBEngine engine;
    engine.settings().exitPolicy = ExitPolicy::EndStatement;
    addTable(engine);
    const Relation before = engine.catalogue()[0];
    CaptureStdout out;
    c.handler(tokenize(c.tokens), engine);
    EXPECT_NE(out.take(), "") << c.tokens;
    EXPECT_TRUE(engine.halted()) << c.tokens;
    EXPECT_EQ(engine.catalogue().size(), 1u) << c.tokens;
    EXPECT_EQ(engine.catalogue()[0], before) << c.tokens;
  }
}

}  // namespace
