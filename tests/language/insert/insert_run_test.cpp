// runInsertLines runs many INSERT lines at once: a script read the way the
// shell reads it (runs of lines at once, each line it leaves run alone) must
// leave the same output, diagnostics, catalogue and command log as the same
// lines run one by one, whatever stops a run: a repeated key (of the rows
// before the run, or of two rows within it, in one thread's share or in
// two), a value too long, a line of another form or into another relation,
// a statement between the INSERT lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Diagnostics.h"
#include "language/Parser.h"
#include "language/statements/InsertRun.h"
#include "tests/support/CaptureStdout.h"

namespace {

class DiagnosticLines : public DiagnosticSink {
 public:
  void report(const Diagnostic& diagnostic) override {
    lines += std::to_string(line) + ":" + std::to_string(diagnostic.column) + ": " + diagnostic.text + "\n";
  }
  std::string lines;
  std::size_t line = 0;  // the script's line running, set by the test
};

struct Session {
  explicit Session(unsigned threads) {
    engine.settings().exitPolicy = ExitPolicy::EndStatement;
    engine.settings().traces = false;
    engine.settings().extensions = true;
    engine.settings().threads = threads;
    engine.settings().diagnostics = &diagnostics;
  }
  DiagnosticLines diagnostics;
  DBEngine engine;
};

struct Result {
  std::string output;
  std::string diagnostics;
  std::vector<Relation> catalogue;
  std::vector<std::string> log;
};

Result outcome(Session& session, std::string output) {
  return {std::move(output), session.diagnostics.lines, session.engine.getRelations(), session.engine.getCommands()};
}

Result oneByOne(const std::vector<std::string>& lines, unsigned threads) {
  Session session(threads);
  CaptureStdout out;
  for (std::size_t at = 0; at < lines.size(); ++at) {
    session.diagnostics.line = at + 1;
    parse(lines[at], session.engine);
  }
  return outcome(session, out.take());
}

Result manyAtOnce(const std::vector<std::string>& lines, unsigned threads, std::size_t& linesAtOnce) {
  Session session(threads);
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  CaptureStdout out;
  InsertRunSpace space;
  std::size_t at = 0;
  std::size_t lineNumber = 0;
  while (at < text.size()) {
    std::size_t bytes = 0;
    std::size_t ran = runInsertLines(std::string_view(text).substr(at), session.engine, space, bytes);
    at += bytes;
    lineNumber += ran;
    linesAtOnce += ran;
    if (ran > 0) continue;
    std::size_t end = text.find('\n', at);
    session.diagnostics.line = ++lineNumber;
    parse(text.substr(at, end - at), session.engine);
    at = end + 1;
  }
  return outcome(session, out.take());
}

std::string insertInto(const std::string& name, long long key, const std::string& text) {
  return "INSERT INTO " + name + " VALUES FROM ( " + std::to_string(key) + " , \"" + text + "\" ) ;";
}

// Keys in an order that is not ascending, so that the watch keeps bits.
long long shuffled(long long i) { return (i * 7919) % 200003; }

// Long clean runs first, so that the key watch holds its keys as bits and
// takes a run's keys on the threads; then each thing that stops a run.
std::vector<std::string> script() {
  std::vector<std::string> lines = {"CREATE TABLE K ( k INTEGER , v VARCHAR(6) ) PRIMARY KEY ( k ) ;",
                                    "CREATE TABLE T ( a INTEGER , b VARCHAR(6) ) ;"};
  for (long long i = 0; i < 160000; ++i) {
    lines.push_back(insertInto("K", shuffled(i), "v" + std::to_string(i % 1000)));
    if (i == 60000) lines.push_back(insertInto("K", shuffled(75000), "ahead"));  // a later row of the run repeats it
    if (i == 52000) lines.push_back(insertInto("K", 300003, std::string(200000, 'w')));  // longer than a share
    if (i == 77000) lines.push_back(insertInto("K", shuffled(77001), "next"));   // the next row repeats it
    if (i == 150000) lines.push_back(insertInto("K", shuffled(2), "early"));     // repeats a row before the run
    if (i == 85000) lines.push_back(insertInto("K", 300001, "toolong!"));
    if (i == 86000) lines.push_back("INSERT INTO K  VALUES FROM ( 300002 , \"two\" ) ;");
    if (i == 87000) lines.push_back("DELETE FROM K WHERE ( k == " + std::to_string(shuffled(7)) + " ) ;");
    if (i == 88000) lines.push_back("INSERT INTO K VALUES FROM ( 007 , \"zeros\" ) ;");
    if (i > 90000 && i < 90010) lines.push_back(insertInto("T", i, "t"));  // two relations in turn
  }
  // A run whose keys are taken at once, one of them a row's before the run.
  lines.push_back("CREATE TABLE J ( j INTEGER , v VARCHAR(6) ) PRIMARY KEY ( j ) ;");
  for (long long i = 0; i < 50000; ++i) {
    lines.push_back(insertInto("J", shuffled(i), "j"));
    if (i == 40000) lines.push_back(insertInto("J", shuffled(3), "again"));
  }
  // Ascending keys, taken at once too, until one falls below the last.
  lines.push_back("CREATE TABLE A ( a INTEGER , v VARCHAR(6) ) PRIMARY KEY ( a ) ;");
  for (long long i = 0; i < 50000; ++i) {
    lines.push_back(insertInto("A", 3 * i, "a"));
    if (i == 49000) lines.push_back(insertInto("A", 5, "below"));
    if (i == 49500) lines.push_back(insertInto("A", 9, "again"));
  }
  lines.push_back("SHOW group ( ) ( count * as n , sum k as s ) K ;");
  lines.push_back("SHOW group ( ) ( count * as n , sum j as s ) J ;");
  lines.push_back("SHOW group ( ) ( count * as n , sum a as s ) A ;");
  return lines;
}

TEST(InsertRun, ManyLinesAtOnceDoWhatTheyDoOneByOne) {
  std::vector<std::string> lines = script();
  for (unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(testing::Message() << threads << " threads");
    Result alone = oneByOne(lines, threads);
    std::size_t linesAtOnce = 0;
    Result atOnce = manyAtOnce(lines, threads, linesAtOnce);
    EXPECT_GT(linesAtOnce, lines.size() * 9 / 10);
    EXPECT_EQ(atOnce.output, alone.output);
    EXPECT_EQ(atOnce.diagnostics, alone.diagnostics);
    EXPECT_EQ(atOnce.catalogue, alone.catalogue);
    EXPECT_EQ(atOnce.log, alone.log);
    EXPECT_NE(alone.diagnostics.find("duplicate value 15838"), std::string::npos) << alone.diagnostics;
  }
}

}  // namespace
