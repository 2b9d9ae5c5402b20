// Saving loses nothing.
//
// A SAVE that cannot write says so and leaves the previous file as it was. And
// a saved file rebuilds what its run held: generated runs of CREATE TABLE,
// INSERT INTO, UPDATE, DELETE FROM, CLOSE, SHOW, queries, SAVE and OPEN of
// files the run saved earlier (names reused, names that begin with a keyword,
// blanks before and after a line) end in a SAVE, and an OPEN of that file in
// a new process must rebuild every relation, cell for cell and in catalogue
// order, and leave every file as it was. Under the default policy the runs
// hold no fatal statement (one would end the process); under the session
// policy fatal statements are mixed in, and the saved file must leave them
// out. RELSH_ROUNDTRIP_RUNS=N runs N generated runs of each kind instead of
// the suite's 1000.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "language/Parser.h"
#include "language/LanguageMessages.h"
#include "storage/NullCell.h"
#include "tests/support/CaptureStdout.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace {

// An engine whose statements run through parse with the traces off.
struct Session {
  explicit Session(ExitPolicy policy = ExitPolicy::EndStatement, bool extended = false) {
    engine.settings().exitPolicy = policy;
    engine.settings().traces = false;
    engine.settings().extensions = extended;
  }
  std::string run(const std::string& line) {
    CaptureStdout out;
    parse(line, engine);
    return out.take();
  }
  DBEngine engine;
};

std::size_t entriesHere() {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator("."), {}));
}

TEST(SaveStatementTest, ATargetThatIsAFolderIsReportedAndKept) {
  TempDir folder;
  std::filesystem::create_directory("snap.txt");
  std::ofstream("snap.txt/inside") << "kept\n";
  Session session(ExitPolicy::EndProcess);
  session.run("CREATE TABLE T ( a INTEGER ) ;");
  EXPECT_EQ(session.run("SAVE snap ;"), msg::saveCouldNotWrite("snap.txt"));
  EXPECT_TRUE(std::filesystem::is_directory("snap.txt"));
  EXPECT_EQ(readFile("snap.txt/inside"), "kept\n");
  EXPECT_EQ(entriesHere(), 1u);  // no temporary file is left behind
  EXPECT_EQ(session.run("SHOW T ;").substr(0, 29), "--------------------------\nT\n");
}

// The temporary file that SAVE writes first must fit the folder whenever the
// saved file does: a name of 245 bytes makes a file name of 249, within the
// 255 bytes that a folder entry holds.
TEST(SaveStatementTest, ANameThatFitsTheFolderIsSaved) {
  TempDir folder;
  Session session;
  const std::string name(245, 'n');
  session.run("CREATE TABLE T ( a INTEGER ) ;");
  EXPECT_EQ(session.run("SAVE " + name + " ;"), "");
  EXPECT_EQ(readFile(name + ".txt"), "CREATE TABLE T ( a INTEGER ) ;\n");
}

// Runs `work` in a child process and returns what it returned, or a line
// that says the child failed.
std::string inChildProcess(const std::function<std::string()>& work) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return "no pipe";
  pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    std::string output = work();
    ssize_t written = write(pipeEnds[1], output.data(), output.size());
    _exit(written == static_cast<ssize_t>(output.size()) ? 0 : 1);
  }
  close(pipeEnds[1]);
  std::string output;
  char buffer[4096];
  for (ssize_t count; (count = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, count);
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? output : "the child failed";
}

// A child process with a small file-size limit stands in for a full disk
// (SAVE holds SIGXFSZ back, so the write fails instead of ending the process).
std::string saveWithFullDisk(Session& session, const std::string& line) {
  return inChildProcess([&] {
    rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    return session.run(line);
  });
}

TEST(SaveStatementTest, AFullDiskIsReportedAndThePreviousFileKept) {
  TempDir folder;
  Session session;
  session.run("CREATE TABLE T ( a INTEGER , b VARCHAR(40) ) ;");
  ASSERT_EQ(session.run("SAVE snap ;"), "");
  const std::string previous = readFile("snap.txt");
  ASSERT_EQ(previous, "CREATE TABLE T ( a INTEGER , b VARCHAR(40) ) ;\n");
  for (int i = 0; i < 200; ++i) {
    session.run("INSERT INTO T VALUES FROM ( " + std::to_string(i) + " , \"a-value-long-enough\" ) ;");
  }
  EXPECT_EQ(saveWithFullDisk(session, "SAVE snap ;"), msg::saveCouldNotWrite("snap.txt"));
  EXPECT_EQ(readFile("snap.txt"), previous);
  EXPECT_EQ(entriesHere(), 1u);
  // Without the limit the same statement writes the whole log.
  EXPECT_EQ(session.run("SAVE snap ;"), "");
  EXPECT_GT(readFile("snap.txt").size(), std::size_t{4096});
}

// Statements over the current catalogue: valid ones, whose effect does not
// depend on anything outside the run, and (when asked) fatal ones.
class RunGenerator {
 public:
  // `extended`: the values include quoted ones with blanks and doubled
  // quotes, which the extended language reads as one token.
  RunGenerator(unsigned seed, const DBEngine& engine, bool withFatal, bool extended = false)
      : random(seed), engine(engine), withFatal(withFatal), extended(extended) {}

  // One statement line, now and then with blanks in front or behind.
  std::string next() {
    std::string line = pending.empty() ? statement() : take(pending);
    if (chance(5)) line = among<std::string>({" ", "\t", "  "}) + line;
    if (chance(5)) line += among<std::string>({" ", "\t ", "\r"});
    return line;
  }

 private:
  std::string statement() {
    if (withFatal && chance(8)) return fatalStatement();
    const Relation* target = someRelation();
    if (target == nullptr || chance(10)) return createTable();
    switch (pick(13)) {
      case 0: case 1: case 2: return insertValues(*target);
      case 3: return insertRelation(*target);
      case 4: return update(*target);
      case 5: return remove(*target);
      // SHOW lines are not saved: a rename form in one must change nothing.
      case 6: return "SHOW " + expression(*target) + " ;";
      case 7: return close(*target);
      case 8: return save();
      case 9: return open(*target);
      // The hook for forms that other parts of relsh add to what a saved file
      // holds (the lines that .import logs, which its own round-trip tests
      // cover today): give them a case here, and run the generated runs with
      // those settings on, as quoted() does for the extended language.
      default: return query(*target);
    }
  }

  bool chance(int oneIn) { return pick(oneIn) == 0; }
  int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }
  template <typename T>
  const T& among(const std::vector<T>& items) { return items[pick(static_cast<int>(items.size()))]; }

  const Relation* someRelation() {
    const std::vector<Relation>& relations = engine.catalogue();
    return relations.empty() ? nullptr : &relations[pick(static_cast<int>(relations.size()))];
  }
  // The first stored relation of that name: the one statements reach.
  const Relation& reached(const Relation& relation) { return *engine.findRelation(relation.getTableName()); }

  // Names are reused, and some begin with a keyword without being one.
  std::string name() {
    return among<std::string>({"R", "S", "Q", "Food", "R2", "SHOWN", "SAVED", "CLOSET", "OPENED", "SHOWCASE"});
  }
  std::string column() { return among<std::string>({"a", "b", "c", "d"}); }
  std::string separator() { return among<std::string>({" , ", " ", " ,\t"}); }

  std::string integer() {
    return among<std::string>({"0", "1", "7", "-3", "42", "2147483647", "-2147483648", "12abc", "99999999999"});
  }
  std::string quoted() {
    if (extended && chance(3)) {
      return among<std::string>({"\"Ann Lee\"", "\"say \"\"hi\"\"\"", "\" two  blanks \"", "\"\"\"\"", "\"a \"\"b"});
    }
    return among<std::string>({"\"x\"", "\"y\"", "\"\"", "\"a\"b\"", "\"no-end", "\"caf\xc3\xa9\"",
                               std::string("\"nul\0byte\"", 10), "\"7\"", "\"x\"y"});
  }
  // The extended language's DECIMAL(6,2) values: one with a place too many
  // and one too long, which relsh refuses.
  std::string decimal() {
    return among<std::string>({"1.5", "-0.25", "12.30", "0", "+7.05", "-0.0", "9999.99", "1.255", "123456"});
  }
  std::string valueFor(const Attribute& attribute) {
    if (extended && chance(6)) return among<std::string>({"NULL", "null"});
    if (attribute.isDecimal()) return decimal();
    return attribute.getType() == "INTEGER" ? integer() : quoted();
  }

  std::string createTable() {
    std::string line = "CREATE TABLE " + name() + " (";
    int columns = 1 + pick(3);
    for (int i = 0; i < columns; ++i) {
      if (i > 0) line += i % 2 ? " ," : "";
      line.append(" ").append(column()).append(" ");
      line.append(among<std::string>({"INTEGER", "VARCHAR(20)", "CHAR(8)", "INTEGER"}));
      if (extended && chance(3)) line = line.substr(0, line.rfind(' ') + 1) + "DECIMAL(6,2)";
    }
    return line + " )" + (chance(2) ? " PRIMARY KEY ( a )" : "") + " ;";
  }

  std::string insertValues(const Relation& relation) {
    const Relation& target = reached(relation);
    std::string line = "INSERT INTO " + target.getTableName() + " VALUES FROM (";
    for (int i = 0; i < target.getSize(); ++i) line += (i ? separator() : " ") + valueFor(target.getAttributes()[i]);
    return line + " ) ;";
  }

  std::string insertRelation(const Relation& relation) {
    const Relation& target = reached(relation);
    if (target.getRowCount() > 16) return insertValues(relation);
    return "INSERT INTO " + target.getTableName() + " VALUES FROM RELATION " + expression(target) + " ;";
  }

  // A condition over the columns of `relation`: never an ordering on a column
  // that is not INTEGER, which would be fatal.
  std::string condition(const Relation& relation) {
    std::string text;
    int comparisons = 1 + pick(3);
    for (int i = 0; i < comparisons; ++i) {
      if (i > 0) text += chance(2) ? " && " : " || ";
      text += comparison(relation);
    }
    return text;
  }
  std::string comparison(const Relation& relation) {
    if (relation.getSize() == 0) return "z == \"1\"";
    // By name: of two columns that share a name, comparisons test the first.
    const std::string& leftName = relation.getAttributes()[pick(relation.getSize())].getName();
    const Attribute& left = relation.getAttributes()[relation.attributeIndex(leftName)];
    if (extended && chance(5)) return leftName + among<std::string>({" is null", " is not null"});
    if (left.isDecimal()) {
      return leftName + among<std::string>({" == ", " != ", " > ", " <= "}) + (chance(2) ? decimal() : integer());
    }
    bool integerColumn = left.getType() == "INTEGER";
    std::string op = integerColumn ? among<std::string>({"==", "!=", ">", "<", ">=", "<="})
                                   : among<std::string>({"==", "!="});
    std::string right = integerColumn ? "\"" + integer() + "\"" : quoted();
    if (chance(4) && !integerColumn) right = relation.getAttributes()[pick(relation.getSize())].getName();
    return left.getName() + " " + op + " " + right;
  }

  std::string names(const Relation& relation) {
    std::string list;
    for (int i = 0; i < relation.getSize(); ++i) list += (i ? separator() : " ") + column();
    return list;
  }

  std::string expression(const Relation& relation, bool withRename = true) {
    const std::string self = relation.getTableName();
    const Relation* other = someRelation();
    const std::string otherName = other->getTableName();
    switch (pick(withRename ? 8 : 6)) {
      case 0: return self;
      case 1: return self + " + " + otherName;
      case 2: return self + " - ( " + otherName + " + " + self + " )";
      case 3:
        if (reached(relation).getRowCount() * reached(*other).getRowCount() > 64) return self;
        return self + " * " + otherName;
      case 4: return "select ( " + condition(reached(relation)) + " ) " + self;
      case 5: return "project (" + names(relation) + " ) " + self;
      case 6: return "rename (" + names(reached(relation)) + " ) " + self;
      default: return "rename (" + names(reached(relation)) + " ) ( select ( " + condition(reached(relation)) +
                      " ) " + self + " )";
    }
  }

  std::string query(const Relation& relation) { return name() + " <- " + expression(relation) + " ;"; }

  std::string update(const Relation& relation) {
    const Relation& target = reached(relation);
    if (target.getSize() == 0) return "UPDATE " + target.getTableName() + " SET ( a = 1 ) ;";
    const Attribute& column = target.getAttributes()[pick(target.getSize())];
    std::string line = "UPDATE " + target.getTableName() + " SET ( " + column.getName() + " = " + valueFor(column) + " )";
    return line + (chance(3) ? "" : " WHERE ( " + condition(target) + " )") + " ;";
  }

  std::string remove(const Relation& relation) {
    const Relation& target = reached(relation);
    if (chance(6)) return "DELETE FROM " + target.getTableName() + " ;";
    return "DELETE FROM " + target.getTableName() + " WHERE ( " + condition(target) + " ) ;";
  }

  // CLOSE of a stored name or of none; one extra token is tolerated.
  std::string close(const Relation& relation) {
    std::string closed = chance(5) ? "Nowhere" : relation.getTableName();
    return "CLOSE " + closed + (chance(6) ? " extra" : "") + " ;";
  }

  // SAVE of a part of the run to a file that a later OPEN may read; now and
  // then one with no name or two, which writes nothing.
  std::string save() {
    if (chance(8)) return among<std::string>({"SAVE ;", "SAVE part0 part1 ;"});
    std::string part = "part" + std::to_string(pick(3));
    savedParts.push_back(part);
    return "SAVE " + part + " ;";
  }

  // OPEN of a file the run saved: its statements run again on top of what is
  // there, twice a run at most, so that row counts stay small. Where a fatal
  // statement ends the process, every relation is closed first: on top of
  // other relations of the same names a replayed statement may reach another
  // relation than it did, and be fatal.
  std::string open(const Relation& relation) {
    if (savedParts.empty() || opens == 2) return insertValues(relation);
    ++opens;
    std::string line = "OPEN " + among(savedParts) + " ;";
    if (withFatal) return line;
    pending.push_back(line);
    for (const Relation& stored : engine.catalogue()) pending.push_back("CLOSE " + stored.getTableName() + " ;");
    return take(pending);
  }
  static std::string take(std::vector<std::string>& lines) {
    std::string line = lines.back();
    lines.pop_back();
    return line;
  }

  std::string fatalStatement() {
    const Relation* relation = someRelation();
    std::string self = relation ? relation->getTableName() : "R";
    switch (pick(7)) {
      case 0: return "nonsense here ;";
      case 1: return "EXIT ;";
      case 2: return "X <- project " + self + " ;";
      case 3: return "X <- rename ( only ) ( rename (" + (relation ? names(reached(*relation)) : "") + " ) " + self + " ) ;";
      case 4: return "INSERT INTO " + self + " VALUES FROM ( \"1\" , x , 7 , 8 , 9 ) ;";
      case 5: return "X <- select ( zz > \"1\" ) " + self + " ;";
      default: return "DELETE FROM " + self + " WHERE ( b < \"1\" ) ;";
    }
  }

  std::mt19937 random;
  const DBEngine& engine;
  bool withFatal;
  bool extended;
  std::vector<std::string> savedParts;
  std::vector<std::string> pending;  // lines to come first, last first
  int opens = 0;
};

struct RoundTrip {
  std::vector<Relation> saved;  // the catalogue when the run saved
  std::string file;             // what it saved
};

using FolderFiles = std::map<std::string, std::string>;

// Every file of the working directory, by name, with its bytes.
FolderFiles filesHere() {
  FolderFiles files;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    files[entry.path().filename().string()] = readFile(entry.path().string());
  }
  return files;
}

bool opensAFile(const std::string& line) {
  TokenList tokens = tokenize(line);
  return !tokens.empty() && tokens.front() == "OPEN";
}

RoundTrip generatedRun(unsigned seed, ExitPolicy policy, bool withFatal, bool extended) {
  Session session(policy, extended);
  RunGenerator generator(seed, session.engine, withFatal, extended);
  int statements = 10 + static_cast<int>(seed % 40);
  for (int i = 0; i < statements; ++i) {
    std::string line = generator.next();
    bool opens = opensAFile(line);
    FolderFiles before = opens ? filesHere() : FolderFiles{};
    session.run(line);
    if (opens) {
      EXPECT_EQ(filesHere(), before) << "seed " << seed << ": " << line << " changed a file";
    }
  }
  session.run("SAVE snap ;");
  return {session.engine.getRelations(), readFile("snap.txt")};
}

// The catalogue as text: every name, type, key flag, size and cell, each with
// its length in front.
std::string catalogueText(const std::vector<Relation>& relations) {
  std::ostringstream text;
  auto field = [&text](std::string_view value) { text << value.size() << ':' << value << ' '; };
  for (const Relation& relation : relations) {
    field(relation.getTableName());
    for (const Attribute& column : relation.getAttributes()) {
      field(column.getName());
      field(column.getType());
      text << column.isKey() << column.getTypeSize() << '\n';
      for (int row = 0; row < column.getSize(); ++row) field(column.cell(row).str());
    }
    text << "\n\n";
  }
  return text.str();
}

// What a fresh engine makes of snap.txt in the working directory: it replays
// the file, checks that the replay left every file as it was and that saving
// the replayed run writes the same file, and hands back its catalogue as
// text, or what went wrong.
std::string replayedHere(bool extended = false) {
  Session fresh(ExitPolicy::EndStatement, extended);
  FolderFiles before = filesHere();
  fresh.run("OPEN snap ;");
  std::string seen = catalogueText(fresh.engine.getRelations());
  if (fresh.engine.lastHalt()) seen = "the replay halted";
  if (filesHere() != before) seen = "the replay changed a file";
  fresh.run("SAVE again ;");
  if (readFile("again.txt") != before["snap.txt"]) seen = "saving the replayed run wrote another file";
  return seen;
}

void expectRebuilt(const RoundTrip& trip, unsigned seed) {
  EXPECT_EQ(inChildProcess([] { return replayedHere(); }), catalogueText(trip.saved)) << "seed " << seed << " saved\n" << trip.file;
}

// A folder in memory where there is one: every SAVE syncs its file, and the
// generated runs save thousands.
std::filesystem::path memoryFolder() {
  std::error_code error;
  if (std::filesystem::is_directory("/dev/shm", error) && access("/dev/shm", W_OK) == 0) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

unsigned generatedRunCount() {
  const char* asked = std::getenv("RELSH_ROUNDTRIP_RUNS");
  return asked != nullptr && std::atoi(asked) > 0 ? static_cast<unsigned>(std::atoi(asked)) : 1000;
}

// SAVE leaves SHOW lines out, so SHOW of a rename form must leave the stored
// relation's names alone: were they to change, the saved file would rebuild
// the old names and a later saved line that uses the new ones would fail on
// replay.
TEST(RoundTripTest, ShowOfAStoredRenameSurvivesTheRoundTrip) {
  TempDir folder;
  Session session;
  for (const char* line : {"CREATE TABLE T ( a INTEGER ) ;", "INSERT INTO T VALUES FROM ( 1 ) ;",
                           "SHOW rename ( c ) T ;", "X <- select ( a > \"0\" ) T ;", "SAVE snap ;"}) {
    session.run(line);
  }
  RoundTrip trip{session.engine.getRelations(), readFile("snap.txt")};
  ASSERT_EQ(trip.saved.size(), 2u);
  EXPECT_EQ(trip.saved[0].getAttributeNames(), std::vector<std::string>{"a"});
  expectRebuilt(trip, 0);
}

// NULL and DECIMAL cells, inserted, updated, and made by a query (a sum of
// no cells is NULL), replay to the same cells.
TEST(RoundTripTest, NullAndDecimalCellsSurviveTheRoundTrip) {
  TempDir folder;
  Session session(ExitPolicy::EndStatement, true);
  for (const char* line : {"CREATE TABLE T ( a INTEGER , p DECIMAL(6,2) , c VARCHAR(8) ) ;",
                           "INSERT INTO T VALUES FROM ( 1 , 1.5 , NULL ) ;",
                           "INSERT INTO T VALUES FROM ( NULL , -0.25 , \"\" ) ;",
                           "INSERT INTO T VALUES FROM ( 3 , NULL , \"x\" ) ;",
                           "UPDATE T SET ( p = 12.3 ) WHERE ( a is null ) ;",
                           "S <- group ( ) ( sum p as s , avg a as v ) select ( a > 5 ) T ;", "SAVE snap ;"}) {
    session.run(line);
  }
  RoundTrip trip{session.engine.getRelations(), readFile("snap.txt")};
  ASSERT_EQ(trip.saved.size(), 2u);
  ASSERT_EQ(trip.saved[0].getRowCount(), 3);
  EXPECT_EQ(trip.saved[0].getTuple(1), (std::vector<std::string>{std::string(kNullCell), "12.30", ""}));
  EXPECT_EQ(trip.saved[1].getTuple(0), (std::vector<std::string>{std::string(kNullCell), std::string(kNullCell)}));
  EXPECT_EQ(inChildProcess([] { return replayedHere(true); }), catalogueText(trip.saved)) << trip.file;
}

// A statement that ran nested just within the bound runs the same when its
// saved file is replayed: OPEN's nesting is counted apart from expressions'.
TEST(RoundTripTest, AStatementNestedJustWithinTheBoundReplays) {
  TempDir folder;
  Session session;
  std::string operand = "T";
  for (int level = 0; level < 999; ++level) operand = "T + ( " + operand + " )";
  session.run("CREATE TABLE T ( a INTEGER ) ;");
  ASSERT_EQ(session.run("X <- " + operand + " ;"), "");
  ASSERT_EQ(session.engine.catalogue().size(), 2u);
  session.run("SAVE snap ;");
  expectRebuilt({session.engine.getRelations(), readFile("snap.txt")}, 0);
}

// Runs seeds [first, first + count) in folders of their own, then replays
// every saved file in one new process (a process per run would cost more than
// the runs) and compares each catalogue with the one that was saved.
void checkGeneratedRuns(unsigned first, unsigned count, ExitPolicy policy, bool withFatal, bool extended = false) {
  TempDir base(memoryFolder());
  std::vector<std::filesystem::path> folders;
  std::vector<RoundTrip> trips;
  for (unsigned seed = first; seed < first + count; ++seed) {
    folders.push_back(base.where() / ("run" + std::to_string(seed)));
    std::filesystem::create_directory(folders.back());
    std::filesystem::current_path(folders.back());
    trips.push_back(generatedRun(seed, policy, withFatal, extended));
  }
  std::string replays = inChildProcess([&folders, extended] {
    std::string all;
    for (const std::filesystem::path& folder : folders) {
      std::filesystem::current_path(folder);
      std::string seen = replayedHere(extended);
      all += std::to_string(seen.size()) + ":" + seen;
    }
    return all;
  });
  std::istringstream framed(replays);
  for (std::size_t i = 0; i < trips.size(); ++i) {
    std::size_t size = 0;
    char colon = 0;
    framed >> size >> colon;
    std::string seen(size, '\0');
    framed.read(seen.data(), static_cast<std::streamsize>(size));
    EXPECT_EQ(seen, catalogueText(trips[i].saved)) << "seed " << first + i << " saved\n" << trips[i].file;
  }
}

TEST(RoundTripTest, GeneratedRunsUnderTheDefaultPolicy) {
  checkGeneratedRuns(1, generatedRunCount(), ExitPolicy::EndProcess, false);
}

TEST(RoundTripTest, GeneratedRunsWithFatalStatementsUnderTheSessionPolicy) {
  checkGeneratedRuns(1000001, generatedRunCount(), ExitPolicy::EndStatement, true);
}

// Quoted values with blanks and doubled quotes, as the extended language
// reads them, are saved as typed and replay to the same cells.
TEST(RoundTripTest, GeneratedRunsInTheExtendedLanguage) {
  checkGeneratedRuns(2000001, generatedRunCount(), ExitPolicy::EndStatement, true, true);
}

}  // namespace
