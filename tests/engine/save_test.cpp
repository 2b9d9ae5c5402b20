#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/DBEngine.h"
#include "engine/LineReader.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace {

DBEngine engineWithLog(std::initializer_list<const char*> lines) {
  DBEngine engine;
  for (const char* line : lines) engine.storeCommands(line);
  return engine;
}

// The filter reads the first token: blanks in front do not hide a keyword, and
// a name that only begins with one (SHOWN, SAVED, OPENED) is no keyword.
TEST(SaveTest, LeavesOutItselfAndTheShowSaveOpenLinesByTheirFirstToken) {
  TempDir dir;
  DBEngine engine = engineWithLog({
      "CREATE TABLE x ( a INTEGER ) ;", "INSERT INTO x VALUES FROM ( 1 ) ;", "SHOW x ;",
      "SHOWN <- x ;", " SHOW x ;", "\tSAVE y ;", "  OPEN y ;", "OPENED <- x ;", "CLOSE x ;",
      "CLOS", "SAV", "SHOW x", "SAVE", "SAVE x ;"});
  ASSERT_TRUE(engine.save("x"));
  EXPECT_EQ(readFile("x.txt"),
            "CREATE TABLE x ( a INTEGER ) ;\nINSERT INTO x VALUES FROM ( 1 ) ;\nSHOWN <- x ;\n"
            "OPENED <- x ;\nCLOSE x ;\nCLOS\nSAV\n");
}

TEST(SaveTest, SaveWithoutANameWritesEveryLine) {
  TempDir dir;
  DBEngine engine = engineWithLog({"SHOW x ;", "CLOSE x ;", "SAVE x ;"});
  ASSERT_TRUE(engine.save());
  EXPECT_EQ(readFile("savefile.txt"), "SHOW x ;\nCLOSE x ;\nSAVE x ;\n");
}

TEST(SaveTest, EmptySelectionGivesAnEmptyFileAndReplacesTheOld) {
  TempDir dir;
  std::ofstream("e.txt") << "old contents\n";
  DBEngine engine = engineWithLog({"SAVE e ;"});
  ASSERT_TRUE(engine.save("e"));
  EXPECT_EQ(readFile("e.txt"), "");
  DBEngine empty;
  ASSERT_TRUE(empty.save("e"));
  EXPECT_EQ(readFile("e.txt"), "");
}

TEST(SaveTest, LinesMarkedFatalAreLeftOut) {
  TempDir dir;
  DBEngine engine = engineWithLog({"a ;", "bad ;", "c ;", "SAVE f ;"});
  engine.commandLog().markFatal(1);
  ASSERT_TRUE(engine.save("f"));
  EXPECT_EQ(readFile("f.txt"), "a ;\nc ;\n");
}

TEST(SaveTest, NamesOutsideTheWorkingDirectoryAreRefused) {
  TempDir dir;
  std::filesystem::create_directory("sub");
  DBEngine engine = engineWithLog({"a ;", "SAVE x ;"});
  for (const std::string& name : std::vector<std::string>{"sub/x", "../x", ".", "..", "/tmp/x", std::string("a\0b", 3)}) {
    EXPECT_FALSE(engine.save(name)) << name;
  }
  EXPECT_TRUE(std::filesystem::is_empty("sub"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);  // only sub/
}

TEST(SaveTest, AFailedWriteKeepsThePreviousFileAndLeavesNoTemporary) {
  TempDir dir;
  std::filesystem::create_directory("folder.txt");
  DBEngine engine = engineWithLog({"a ;", "SAVE folder ;"});
  EXPECT_FALSE(engine.save("folder"));
  EXPECT_TRUE(std::filesystem::is_directory("folder.txt"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
}

// A child with a tiny file-size limit stands in for a full disk. SIGXFSZ
// keeps its default action, which would end the child: the save must hold it
// back, fail and report.
TEST(SaveTest, AFileSizeLimitFailsTheSaveAndKeepsThePreviousFile) {
  TempDir dir;
  std::ofstream("big.txt") << "good\n";
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_DFL);
    rlimit limit{1024, 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    DBEngine engine;
    for (int i = 0; i < 1000; ++i) engine.storeCommands("INSERT INTO big VALUES FROM ( 1 , 2 , 3 ) ;");
    engine.storeCommands("SAVE big ;");
    _exit(engine.save("big") ? 0 : 3);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_EQ(readFile("big.txt"), "good\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), {}), 1);
}

// Reading skips one byte order mark at the start of a file, so a first line
// that begins with one is written behind one more and reads back whole.
TEST(SaveTest, AFirstLineThatBeginsWithAByteOrderMarkReadsBackWhole) {
  TempDir dir;
  DBEngine engine = engineWithLog({"\xEF\xBB\xBFx ;", "\xEF\xBB\xBFy ;", "SAVE b ;"});
  ASSERT_TRUE(engine.save("b"));
  EXPECT_EQ(readFile("b.txt"), "\xEF\xBB\xBF\xEF\xBB\xBFx ;\n\xEF\xBB\xBFy ;\n");
  int descriptor = open("b.txt", O_RDONLY);
  LineReader reader(descriptor);
  std::vector<std::string> lines;
  for (std::string line; reader.next(line);) lines.push_back(line);
  close(descriptor);
  EXPECT_EQ(lines, (std::vector<std::string>{"\xEF\xBB\xBFx ;", "\xEF\xBB\xBFy ;"}));
}

TEST(SaveTest, TheReplacedFileKeepsItsPermissionBits) {
  TempDir dir;
  namespace fs = std::filesystem;
  DBEngine engine = engineWithLog({"a ;", "SAVE x ;"});
  for (fs::perms mode : {fs::perms::owner_read | fs::perms::owner_write,
                         fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read}) {
    std::ofstream("x.txt") << "old\n";
    fs::permissions("x.txt", mode);
    ASSERT_TRUE(engine.save("x"));
    EXPECT_EQ(readFile("x.txt"), "a ;\n");
    EXPECT_EQ(fs::status("x.txt").permissions(), mode);
    fs::permissions("x.txt", fs::perms::owner_all);
  }
}

// As cp does: a file that may not be written is not replaced, also by the
// superuser, nor is a directory; nothing is left behind.
TEST(SaveTest, ATargetThatMayNotBeWrittenIsRefused) {
  TempDir dir;
  namespace fs = std::filesystem;
  DBEngine engine = engineWithLog({"a ;", "SAVE x ;"});
  for (fs::perms mode : {fs::perms::owner_read, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                         fs::perms::none}) {
    std::ofstream("x.txt") << "old\n";
    fs::permissions("x.txt", mode);
    EXPECT_FALSE(engine.save("x"));
    fs::permissions("x.txt", fs::perms::owner_all);
    EXPECT_EQ(readFile("x.txt"), "old\n");
  }
  fs::remove("x.txt");
  fs::create_directory("x.txt");
  EXPECT_FALSE(engine.save("x"));
  EXPECT_TRUE(fs::is_directory("x.txt"));
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

// Temporary files of processes that ended (killed in the middle of a save)
// go with the next save in that folder; those of running processes stay.
TEST(SaveTest, TemporaryFilesOfEndedProcessesAreRemoved) {
  TempDir dir;
  pid_t ended = fork();
  ASSERT_GE(ended, 0);
  if (ended == 0) _exit(0);
  waitpid(ended, nullptr, 0);
  const std::string stale = ".relsh-save-" + std::to_string(ended) + "-0.tmp";
  const std::string running = ".relsh-save-" + std::to_string(getppid()) + "-3.tmp";
  for (const std::string& name : {stale, running, std::string(".relsh-save-x-0.tmp")}) std::ofstream(name) << "part";
  DBEngine engine = engineWithLog({"a ;", "SAVE x ;"});
  ASSERT_TRUE(engine.save("x"));
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(running));
  EXPECT_TRUE(std::filesystem::exists(".relsh-save-x-0.tmp"));
}

}  // namespace
