// The dispatcher under both exit policies, OPEN's replay, and the settings
// that SHOW and the traces read.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/Sample.h"
#include "language/InterpreterState.h"
#include "language/Parser.h"
#include "storage/Grid.h"
#include "engine/EngineMessages.h"
#include "language/LanguageMessages.h"
#include "tests/support/CaptureStdout.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace {

// Goes on with the next line even after a halt, so it is up to the engine's policy whether later
// lines run.
void run(const std::vector<std::string>& lines, DBEngine& engine) {
  for (const std::string& line : lines) parse(line, engine);
}

// Opens 1001 levels, one more than expressions allow. The parentheses stay unclosed, since the
// depth is refused before the end matters.
std::string deeplyNested() {
  std::string text = "SHOW ";
  for (int i = 0; i < 1001; ++i) text += "( Food + ";
  return text + "Food ;";
}

// The SHOW or assignment after a fatal line is there to be missed: if the process survived, its
// output would follow the message and the $ at the end of the pattern would no longer match.
TEST(DispatcherDeathTest, FatalStatementsAndExitEndTheProcessUnderTheDefaultPolicy) {
  struct Case {
    std::vector<std::string> lines;
    int status;
    const char* lastOutput;  // what the process writes last
  } cases[] = {
      {{"show Food ;", "X <- Food ;"}, 1, "Not a valid command or query\\.\n$"},
      {{";"}, 1, "Not a valid command or query\\.\n$"},
      {{"X <- project Food ;", "SHOW Food ;"}, 1, "Projection syntax incorrect\\.\n$"},
      {{"SHOW rename ( a b ) Food ;", "SHOW Food ;"}, 1, "number of attributes do not match\\.\n$"},
      {{"EXIT ;", "SHOW Food ;"}, 0, "Command: EXIT\n$"},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          std::cout.rdbuf(std::cerr.rdbuf());
          DBEngine engine;
          addSampleRelation(engine);
          run(c.lines, engine);
        },
        testing::ExitedWithCode(c.status), c.lastOutput)
        << c.lines.front();
  }
}

// The pattern covers the trace of OPEN, the trace of the replayed first line and then the error.
// The SHOW in the file's third line must leave nothing after it.
TEST(DispatcherDeathTest, AFatalLineEndsAReplayMidway) {
  TempDir dir;
  writeFile("r.txt", {"A <- Food ;", "nonsense ;", "SHOW Food ;"});
  EXPECT_EXIT(
      {
        std::cout.rdbuf(std::cerr.rdbuf());
        DBEngine engine;
        addSampleRelation(engine);
        parse("OPEN r ;", engine);
      },
      testing::ExitedWithCode(1),
      "Command: OPEN\nPassing query to dbEngine\\.\nNot a valid command or query\\.\n$");
}

TEST(DispatcherTest, UnderTheSessionPolicyAFatalStatementChangesNothing) {
  struct Case {
    std::string line;
    std::string output;
    int status;
  } cases[] = {
      {"show Food ;", std::string(msg::kNotACommand), 1},
      {"X <- project Food ;", std::string(msg::kProjectionSyntax), 1},
      // The inner rename has renamed the stored Food when the outer one fails.
      {"X <- rename ( a b ) ( rename ( x y z ) Food ) ;", std::string(msg::kRenameCountMismatch),
       1},
      {"X <- select ( Breakfast > \"1\" ) Food ;", std::string(msg::kNotInteger), 1},
      {"X <- select ( Breakfast == ;", std::string(msg::kSyntaxError), DBEngine::kAbandonStatement},
      {deeplyNested(), std::string(msg::kNestingTooDeep), DBEngine::kAbandonStatement},
      {"EXIT ;", "", 0},
  };
  DBEngine engine;
  addSampleRelation(engine);
  // With this policy parse() returns after a fatal line, so one engine can take every case in
  // turn.
  engine.settings().exitPolicy = ExitPolicy::EndStatement;
  engine.settings().traces = false;
  // Taken once before all cases, so a change that any statement leaves behind fails its own case
  // and those after it.
  const std::vector<Relation> catalogue = engine.getRelations();
  CaptureStdout out;
  for (const Case& c : cases) {
    parse(c.line, engine);
    EXPECT_EQ(out.take(), c.output) << c.line;
    // lastHalt() still reports how the statement ended, although halted() is already false again
    // and the engine is ready for the next line.
    EXPECT_EQ(engine.lastHalt(), c.status) << c.line;
    EXPECT_FALSE(engine.halted()) << c.line;
    EXPECT_EQ(engine.getRelations(), catalogue) << c.line;
    // Saving leaves out a fatal line (EXIT too), but not an abandoned one.
    std::size_t logged = engine.commandLog().size() - 1;
    // EXIT has status 0 and counts as fatal, while kAbandonStatement is negative and does not. The
    // index of the last log entry is taken before the SHOW below is parsed, as that is another
    // statement.
    EXPECT_EQ(engine.commandLog().isFatal(logged), c.status >= 0) << c.line;
    // An ordinary statement must work straight after the halt and must also clear the recorded
    // status.
    parse("SHOW Food ;", engine);
    EXPECT_NE(out.take().find("Waffles"), std::string::npos) << c.line;
    EXPECT_EQ(engine.lastHalt(), std::nullopt) << c.line;
  }
  // A depth not counted back on the way out of a halt would eat into the limit of later
  // statements, and a journal entry left over would belong to a statement that is already
  // finished.
  EXPECT_EQ(interpreterState(engine).expressionDepth, 0);
  EXPECT_EQ(interpreterState(engine).replayDepth, 0);
  EXPECT_EQ(interpreterState(engine).parseDepth, 0);
  EXPECT_TRUE(interpreterState(engine).renameJournal.empty());
}

TEST(DispatcherTest, AFatalReplayedLineStopsTheReplayAndIsNotSavedAgain) {
  TempDir dir;
  writeFile("r.txt", {"A <- Food ;", "show Food ;", "B <- Food ;"});
  DBEngine engine;
  addSampleRelation(engine);
  engine.settings().exitPolicy = ExitPolicy::EndStatement;
  CaptureStdout out;
  run({"OPEN r ;", "SAVE s ;"}, engine);
  EXPECT_TRUE(engine.isRelation("A"));
  EXPECT_FALSE(engine.isRelation("B"));
  // The log is saved as the lines that took effect: A from the replay, but neither the fatal line
  // nor the OPEN that ran it.
  EXPECT_EQ(readFile("s.txt"), "A <- Food ;\n");
}

// The exit policy stays at its default here, which shows that abandoned lines and refused OPENs do
// not end the process even then.
TEST(DispatcherTest, ReplayGoesOnPastAbandonedLinesAndRefusedOpens) {
  TempDir dir;
  writeFile("r.txt", {"SHOW select ( Lunch ;", "OPEN r ;", "B <- Food ;"});
  // f0 opens f1, which opens f2, ...: the OPEN one level too deep is refused
  // and f0 goes on with its next line.
  for (int i = 0; i < 1001; ++i) {
    // The files run from f0 to f1000. Only f0 has a second line, so relation C exists only if
    // control comes back through the whole chain of replays.
    std::string next = std::to_string(i + 1);
    std::vector<std::string> lines{std::string("OPEN f").append(next).append(" ;")};
    if (i == 0) lines.push_back("C <- Food ;");
    writeFile(std::string("f").append(std::to_string(i)).append(".txt"), lines);
  }
  DBEngine engine;
  addSampleRelation(engine);
  engine.settings().traces = false;
  CaptureStdout out;
  run({"OPEN r ;", "OPEN f0 ;"}, engine);
  // Exactly one message for each refusal, in order: the cut-off select, r opening itself, and the
  // OPEN that is one level too deep.
  EXPECT_EQ(out.take(), std::string(msg::kSyntaxError) + std::string(msg::kOpenAlreadyOpen) +
                            std::string(msg::kNestingTooDeep));
  EXPECT_TRUE(engine.isRelation("B"));
  EXPECT_TRUE(engine.isRelation("C"));
  // Each file must be released when its replay ends, or a later OPEN of it would be refused as
  // already open.
  EXPECT_TRUE(interpreterState(engine).openFiles.empty());
}

TEST(DispatcherTest, SaveAndOpenStayInTheWorkingDirectory) {
  TempDir dir;
  // A folder already holds the name that SAVE d writes to, which makes the write fail although the
  // name itself is valid.
  std::filesystem::create_directory("d.txt");
  DBEngine engine;
  engine.settings().traces = false;
  CaptureStdout out;
  for (const char* name : {"../x", "a/b", ".", ".."}) {
    parse(std::string("SAVE ") + name + " ;", engine);
    EXPECT_EQ(out.take(), msg::kSaveInvalidName) << name;
    parse(std::string("OPEN ") + name + " ;", engine);
    EXPECT_EQ(out.take(), msg::kOpenInvalidName) << name;
  }
  parse("SAVE d ;", engine);
  EXPECT_EQ(out.take(), msg::saveCouldNotWrite("d.txt"));
  // SAVE ../x would have put its file here, beside the temporary folder.
  EXPECT_FALSE(std::filesystem::exists(dir.where().parent_path() / "x.txt"));
}

TEST(DispatcherTest, SettingsChooseTheTracesAndTheDisplayForm) {
  DBEngine engine;
  addSampleRelation(engine);
  engine.settings().traces = false;
  engine.settings().displayForm = DisplayForm::Grid;
  CaptureStdout out;
  // Printing the grid directly gives the expected text. The two statements together must then
  // print just that, so the assignment and the traces add nothing.
  displayGrid(engine.getTableFromName("Food"));
  std::string grid = out.take();
  run({"X <- Food ;", "SHOW Food ;"}, engine);
  EXPECT_EQ(out.take(), grid);
}

}  // namespace
