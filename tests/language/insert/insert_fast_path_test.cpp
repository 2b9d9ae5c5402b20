// parse runs INSERT lines on a fast path: for every line, run through parse
// or through the general path (par_line over the tokenizer's list; in the
// relsh language, the parser, reached by a comment after the line), the
// output, the diagnostics, the catalogue and the command log must be the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Diagnostics.h"
#include "language/Parser.h"
#include "tests/support/CaptureStdout.h"

namespace {

// The lines of both tests: each a case of the fast path or of giving it up.
const std::vector<std::string> kLines = {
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
      R"(INSERT INTO T VALUES FROM ( ; , "semi" ) ;)",
      R"(INSERT INTO T VALUES FROM ( 23 , "far too long" ) ;)",
      R"(INSERT INTO T VALUES FROM ( 24 , "much too long" ) ;)",
      R"(INSERT INTO K VALUES FROM ( 1 , "one" ) ;)",
      // Past 64 bytes, values on either side of a block's edge, one too long.
      R"(INSERT INTO W VALUES FROM ( 250000000000000000000000000000000 , "ab" , 7 ) ;)",
      R"(INSERT INTO W VALUES FROM ( 2500000000000000000000000000000000 , "abcdefghijklmnopqrstuvwxyz" , 7 ) ;)",
      "INSERT INTO T VALUES FROM ( 25 , \"tab\there\" ) ;",
      R"(INSERT INTO T VALUES FROM ( 26 , "blank here" ) ;)",
      R"(INSERT INTO T VALUES FROM ( 27 , "x" ) ; )",
      R"(INSERT INTO K VALUES FROM ( 1 , "uno" ) ;)",
      // Integers the relsh language takes only through its parser.
      R"(INSERT INTO T VALUES FROM ( 007 , "x" ) ;)",
      R"(INSERT INTO T VALUES FROM ( +8 , "x" ) ;)",
      R"(INSERT INTO T VALUES FROM ( -0 , "x" ) ;)",
      R"(INSERT INTO T VALUES FROM ( 9223372036854775807 , "max" ) ;)",
      R"(INSERT INTO T VALUES FROM ( -9223372036854775808 , "min" ) ;)",
      R"(INSERT INTO T VALUES FROM ( 9223372036854775808 , "over" ) ;)",
      // DECIMAL values: a quoted one is no number, an unquoted one is
      // written with the column's places.
      R"(INSERT INTO D VALUES FROM ( 1 , "7" ) ;)",
      R"(INSERT INTO D VALUES FROM ( 2 , 1.5 ) ;)",
      R"(INSERT INTO D VALUES FROM ( 3 , NULL ) ;)",
};

const std::vector<std::string> kSetup = {
    "CREATE TABLE T ( a INTEGER , b VARCHAR(8) ) ;",
    "CREATE TABLE W ( a INTEGER , b VARCHAR(8) , c INTEGER ) ;",
    "CREATE TABLE K ( k INTEGER , v VARCHAR(3) ) PRIMARY KEY ( k ) ;",
    "CREATE TABLE D ( a INTEGER , p DECIMAL(6,2) ) ;",
};

// Every diagnostic as one line of text, with its column.
class DiagnosticLines : public DiagnosticSink {
 public:
  void report(const Diagnostic& diagnostic) override {
    lines += std::to_string(static_cast<int>(diagnostic.severity)) + ":" + std::to_string(diagnostic.column) +
             ": " + diagnostic.text + "\n";
  }
  std::string lines;
};

// The settings a case runs under: the plain library's, or the shell's
// (traces, the extended language and its quoted values, diagnostics).
struct Mode {
  bool traces;
  bool shell;
};

// An engine that keeps running after a fatal error.
struct Session {
  explicit Session(Mode mode) {
    engine.settings().exitPolicy = ExitPolicy::EndStatement;
    engine.settings().traces = mode.traces;
    engine.settings().extensions = mode.shell;
    if (mode.shell) engine.settings().diagnostics = &diagnostics;
    CaptureStdout quiet;
    for (const std::string& line : kSetup) parse(line, engine);
  }
  DiagnosticLines diagnostics;
  DBEngine engine;
};

// What the lines do through parse, and through the general path alone.
struct Outcome {
  std::string output;
  std::string diagnostics;
  std::vector<Relation> catalogue;
  std::vector<std::string> log;
};

Outcome throughParse(const std::vector<std::string>& lines, Mode mode) {
  Session session(mode);
  session.diagnostics.lines.clear();
  CaptureStdout out;
  for (const std::string& line : lines) parse(line, session.engine);
  return {out.take(), session.diagnostics.lines, session.engine.getRelations(), session.engine.getCommands()};
}

Outcome throughGeneralPath(const std::vector<std::string>& lines, Mode mode) {
  Session session(mode);
  session.diagnostics.lines.clear();
  CaptureStdout out;
  for (const std::string& line : lines) {
    session.engine.storeCommands(line);
    TokenList tokens = mode.shell ? tokenizeQuoted(line) : tokenize(line);
    session.engine.diagnosticContext().lineText = tokens.text();
    par_line(tokens, session.engine);
    session.engine.endHalt();
  }
  return {out.take(), session.diagnostics.lines, session.engine.getRelations(), session.engine.getCommands()};
}

TEST(InsertFastPath, EveryLineDoesWhatTheGeneralPathDoes) {
  std::vector<std::string> lines = kLines;
  // A second relation named W of another width: the row goes to both,
  // and the second says that the sizes do not match.
  lines.insert(lines.end(), {"CREATE TABLE W ( a INTEGER ) ;", R"(INSERT INTO W VALUES FROM ( 21 , "w" , 22 ) ;)",
                             "SHOW T ;", "SHOW W ;"});

  for (Mode mode : {Mode{false, false}, Mode{true, false}}) {
    SCOPED_TRACE(testing::Message() << "traces " << mode.traces << ", shell settings " << mode.shell);
    Outcome fast = throughParse(lines, mode);
    Outcome general = throughGeneralPath(lines, mode);
    EXPECT_EQ(fast.output, general.output);
    EXPECT_EQ(fast.diagnostics, general.diagnostics);
    EXPECT_EQ(fast.catalogue, general.catalogue);
    EXPECT_EQ(fast.log, general.log);
  }
}

}  // namespace

namespace {

// The relsh language: a line with a comment after it is no longer the fast
// path's, so it takes the parser; the statement is the same.
TEST(InsertFastPath, RelshLinesDoWhatTheParserDoes) {
  std::vector<std::string> lines = kLines;
  // A line without its ; ends elsewhere once commented: it is left out.
  std::erase_if(lines, [](const std::string& line) { return !line.ends_with(";") && !line.ends_with("; "); });
  std::vector<std::string> commented;
  for (const std::string& line : lines) commented.push_back(line + " -- parsed");
  Outcome fast = throughParse(lines, Mode{false, true});
  Outcome parsed = throughParse(commented, Mode{false, true});
  EXPECT_EQ(fast.output, parsed.output);
  EXPECT_EQ(fast.diagnostics, parsed.diagnostics);
  EXPECT_EQ(fast.catalogue, parsed.catalogue);
}

}  // namespace
