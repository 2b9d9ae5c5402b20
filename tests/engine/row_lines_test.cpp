// The log keeps the INSERT lines of a load as the rows they added, and SAVE
// writes them again: the saved file is byte for byte the lines as they were
// typed or imported, whatever happened to those rows since, in both
// languages; and it replays to the same catalogue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/DBEngine.h"
#include "language/Parser.h"
#include "language/io/Import.h"
#include "tests/support/CaptureStdout.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace {

struct Language {
  const char* name;
  bool relsh;
};
constexpr Language kLanguages[] = {{"plain", false}, {"relsh", true}};

void configure(DBEngine& engine, bool relsh) {
  engine.settings().exitPolicy = ExitPolicy::EndStatement;
  engine.settings().traces = !relsh;
  engine.settings().extensions = relsh;
}

const std::vector<std::string> kLoads = {
    "CREATE TABLE T ( a INTEGER , b VARCHAR(10) ) ;",
    "CREATE TABLE U ( c VARCHAR(5) ) ;",
    "INSERT INTO T VALUES FROM ( 1 , \"x\" ) ;",
    "INSERT INTO T VALUES FROM ( 2 , \"y\" ) ;",
    "INSERT INTO U VALUES FROM ( \"p\" ) ;",
    "INSERT INTO T VALUES FROM ( 3 ,  \"z\" ) ;",
    "INSERT INTO T VALUES FROM ( 4 , \"w\" ) ;",
    "INSERT INTO T VALUES FROM ( 5 , \"v\" ) ;",
};

struct Scenario {
  const char* what;
  std::vector<std::string> after;  // lines after the loads
  bool plainOnly = false;
};

const Scenario kScenarios[] = {
    {"loads alone", {}},
    {"a loaded row updated", {"UPDATE T SET ( b = \"changed\" ) WHERE ( a == 2 ) ;", "INSERT INTO T VALUES FROM ( 6 , \"u\" ) ;"}},
    {"loaded rows deleted",
     {"DELETE FROM T WHERE ( a == 1 ) ;", "INSERT INTO T VALUES FROM ( 6 , \"u\" ) ;", "DELETE FROM U ;"}},
    {"closed and made again",
     {"CLOSE T ;", "CREATE TABLE T ( a INTEGER ) ;", "INSERT INTO T VALUES FROM ( 9 ) ;", "CLOSE U ;"}},
    {"replaced by a query", {"V <- T + T ;", "T <- V ;", "INSERT INTO T VALUES FROM ( 7 , \"t\" ) ;"}},
    {"two relations of one name, the first closed",
     {"CREATE TABLE T ( a INTEGER , b VARCHAR(10) ) ;", "INSERT INTO T VALUES FROM ( 8 , \"s\" ) ;", "CLOSE T ;",
      "INSERT INTO T VALUES FROM ( 9 , \"r\" ) ;"},
     true},
    {"integers as the plain language lets them stand",
     {"INSERT INTO T VALUES FROM ( 007 , \"x\" ) ;", "INSERT INTO T VALUES FROM ( +5 , \"x\" ) ;",
      "INSERT INTO T VALUES FROM ( five , \"x\" ) ;"},
     true},
};

std::string linesOf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(RowLines, SaveWritesTheLinesAsTypedWhateverBecameOfTheirRows) {
  for (const Language& language : kLanguages) {
    for (const Scenario& scenario : kScenarios) {
      if (scenario.plainOnly && language.relsh) continue;
      SCOPED_TRACE(std::string(language.name) + ": " + scenario.what);
      TempDir dir;
      CaptureStdout out;
      DBEngine engine;
      configure(engine, language.relsh);
      std::vector<std::string> lines = kLoads;
      lines.insert(lines.end(), scenario.after.begin(), scenario.after.end());
      for (const std::string& line : lines) parse(line, engine);
      EXPECT_GE(engine.commandLog().rowLineCount(), 4u);
      parse("SAVE saved ;", engine);
      EXPECT_EQ(readFile("saved.txt"), linesOf(lines));
      EXPECT_EQ(engine.getCommands().back(), "SAVE saved ;");

      DBEngine replay;
      configure(replay, language.relsh);
      parse("OPEN saved ;", replay);
      EXPECT_EQ(replay.catalogue(), engine.catalogue());
      if (language.relsh) continue;  // a relsh replay logs its statements in their tokens' spacing
      parse("SAVE again ;", replay);
      EXPECT_EQ(readFile("again.txt"), linesOf(lines));
    }
  }
}

// An import's lines stand for its rows too: written again as the import
// wrote them (quotes inside doubled in the relsh language), also after its
// rows changed, and after a second import into the same relation.
TEST(RowLines, ImportedRowsAreWrittenAsTheImportWroteThem) {
  for (const Language& language : kLanguages) {
    SCOPED_TRACE(language.name);
    TempDir dir;
    CaptureStdout out;
    DBEngine engine;
    configure(engine, language.relsh);
    std::string quoted = language.relsh ? "\"say \"\"hi\"\"\"" : "\"plain\"";
    std::string csv = "k,v\n1,a\n2," + std::string(language.relsh ? "\"say \"\"hi\"\"\"" : "plain") + "\n";
    ASSERT_TRUE(importBytes(csv, {"t.csv", "I", ""}, engine).succeeded);
    ASSERT_TRUE(importBytes("k,v\n3,c\n", {"u.csv", "I", ""}, engine).succeeded);
    EXPECT_EQ(engine.commandLog().rowLineCount(), 3u);
    parse("UPDATE I SET ( v = \"changed\" ) WHERE ( k == 1 ) ;", engine);
    parse("DELETE FROM I WHERE ( k == 3 ) ;", engine);
    parse("SAVE saved ;", engine);
    std::string width = language.relsh ? "8" : "5";
    EXPECT_EQ(readFile("saved.txt"), "CREATE TABLE I ( k INTEGER , v VARCHAR(" + width + ") ) ;\n"
                                     "INSERT INTO I VALUES FROM ( 1 , \"a\" ) ;\n"
                                     "INSERT INTO I VALUES FROM ( 2 , " + quoted + " ) ;\n"
                                     "INSERT INTO I VALUES FROM ( 3 , \"c\" ) ;\n"
                                     "UPDATE I SET ( v = \"changed\" ) WHERE ( k == 1 ) ;\n"
                                     "DELETE FROM I WHERE ( k == 3 ) ;\n");
    DBEngine replay;
    configure(replay, language.relsh);
    parse("OPEN saved ;", replay);
    EXPECT_EQ(replay.catalogue(), engine.catalogue());
  }
}

// In the relsh language an import's NULL is written NULL, and its decimals as
// they are held, also once the row holding them has changed.
TEST(RowLines, ImportedNullsAndDecimalsAreWrittenAsTheImportWroteThem) {
  TempDir dir;
  CaptureStdout out;
  DBEngine engine;
  configure(engine, true);
  ASSERT_TRUE(importBytes("k,v,w\n1,,x\n2,2.5,\n", {"n.csv", "N", ""}, engine).succeeded);
  EXPECT_EQ(engine.commandLog().rowLineCount(), 2u);
  parse("DELETE FROM N WHERE ( k == 1 ) ;", engine);
  parse("SAVE saved ;", engine);
  EXPECT_EQ(readFile("saved.txt"), "CREATE TABLE N ( k INTEGER , v DECIMAL(2,1) , w VARCHAR(1) ) ;\n"
                                   "INSERT INTO N VALUES FROM ( 1 , NULL , \"x\" ) ;\n"
                                   "INSERT INTO N VALUES FROM ( 2 , 2.5 , \"\" ) ;\n"
                                   "DELETE FROM N WHERE ( k == 1 ) ;\n");
}

// The log's lines read one by one and in order are the same lines.
TEST(RowLines, EveryLineReadsTheSameByPositionAndInOrder) {
  CaptureStdout out;
  DBEngine engine;
  configure(engine, false);
  for (const std::string& line : kLoads) parse(line, engine);
  const CommandLog& log = engine.commandLog();
  CommandLog::Reader reader(log);
  for (std::size_t i = 0; i < log.size(); ++i) {
    std::string_view inOrder = reader.next();
    EXPECT_EQ(log[i], inOrder);
    EXPECT_EQ(log[i], kLoads[i]);
  }
}

}  // namespace
