// parse runs plain INSERT lines on a fast path: for every line, run through
// parse or through the general path (par_line over the tokenizer's list),
// the output, the catalogue and the command log must be the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "language/Parser.h"
#include "tests/support/CaptureStdout.h"

namespace {

const std::vector<std::string> kSetup = {
    "CREATE TABLE T ( a INTEGER , b VARCHAR(8) ) ;",
    "CREATE TABLE W ( a INTEGER , b VARCHAR(8) , c INTEGER ) ;",
};

// An engine that keeps running after a fatal error, with `traces`.
struct Session {
  explicit Session(bool traces) {
    engine.settings().exitPolicy = ExitPolicy::EndStatement;
    engine.settings().traces = traces;
    for (const std::string& line : kSetup) parse(line, engine);
  }
  DBEngine engine;
};

// What the line does through parse, and through the general path alone.
struct Outcome {
  std::string output;
  std::vector<Relation> catalogue;
  std::vector<std::string> log;
};

Outcome throughParse(const std::vector<std::string>& lines, bool traces) {
  Session session(traces);
  CaptureStdout out;
  for (const std::string& line : lines) parse(line, session.engine);
  return {out.take(), session.engine.getRelations(), session.engine.getCommands()};
}

Outcome throughGeneralPath(const std::vector<std::string>& lines, bool traces) {
  Session session(traces);
  CaptureStdout out;
  for (const std::string& line : lines) {
    session.engine.storeCommands(line);
    par_line(tokenize(line), session.engine);
    session.engine.endHalt();
  }
  return {out.take(), session.engine.getRelations(), session.engine.getCommands()};
}

TEST(InsertFastPath, EveryLineDoesWhatTheGeneralPathDoes) {
  const std::vector<std::string> lines = {
      R"(INSERT INTO T VALUES FROM ( 1 , "one" ) ;)",
      "INSERT\tINTO  T VALUES FROM ( 2 \"two\" ) ;  ",
      R"(INSERT INTO T VALUES FROM ( 3 , "three" ) left over ;)",
      R"(INSERT INTO T VALUES FROM ( -4x , "x" , ) ;)",
      R"(INSERT INTO T VALUES FROM ( "5" , "five" ) ;)",
      R"(INSERT INTO T VALUES FROM ( 6 , six ) ;)",
      R"(INSERT INTO T VALUES FROM ( 7 ) ;)",
      R"(INSERT INTO T VALUES FROM ( 8 , "eight" , 9 ) ;)",
      R"(INSERT INTO T VALUES FROM ( 10 , "ten" ))",
      R"(INSERT INTO X VALUES FROM ( 11 , "x" ) ;)",
      R"(INSERT INTO T FROM ( 12 , "x" ) ;)",
      R"(INSERT INTO T VALUES ( 13 , "x" ) ;)",
      R"(INSERT INTO T VALUES FROM 14 , "x" ) ;)",
      R"(INSERT INTO T VALUES FROM ( 15 , "a"b" ) ;)",
      R"(INSERT INTO T VALUES FROM ( 16 , "" ) ;)",
      R"(INSERT INTO T VALUES FROM ( 17 , "open ) ;)",
      R"(INSERT INTO T VALUES FROM ( 18 , ""quoted"" ) ;)",
      R"(INSERT INTO T VALUES FROM ( 1"9 , "x" ) ;)",
      R"(INSERT INTO T VALUES FROM ( ) ;)",
      R"(INSERT INTO T VALUES FROM ( , , ) ;)",
      R"(INSERT INTO T VALUES FROM RELATION T ;)",
      R"(insert INTO T VALUES FROM ( 20 , "x" ) ;)",
      // A second relation named W of another width: the row goes to both,
      // and the second says that the sizes do not match.
      "CREATE TABLE W ( a INTEGER ) ;",
      R"(INSERT INTO W VALUES FROM ( 21 , "w" , 22 ) ;)",
      "SHOW T ;",
      "SHOW W ;",
  };
  for (bool traces : {false, true}) {
    SCOPED_TRACE(traces ? "traces" : "no traces");
    Outcome fast = throughParse(lines, traces);
    Outcome general = throughGeneralPath(lines, traces);
    EXPECT_EQ(fast.output, general.output);
    EXPECT_EQ(fast.catalogue, general.catalogue);
    EXPECT_EQ(fast.log, general.log);
  }
}

}  // namespace
