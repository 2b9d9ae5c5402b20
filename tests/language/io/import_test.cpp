// .import through the C++ interface: a table of files, each with the lines it
// logs (which fix the relation: the test replays them and compares) or the
// one error line it is refused with, after which nothing has changed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "language/Parser.h"
#include "language/io/FileBytes.h"
#include "language/io/Import.h"
#include "language/io/ImportSteps.h"
#include "storage/WorkerThreads.h"
#include "tests/support/TempDir.h"

namespace {

using Lines = std::vector<std::string>;

// Imports bytes or files into a fresh engine and checks the relation, the logged statements or the
// refusal that results. The log is the main evidence: logLines cuts out the lines an import added,
// and expectReplayBuilds runs the whole log through parse on a second engine, which must reach the
// same catalogue. The engine made here speaks the extended language unless told otherwise, and the
// tests of the plain language pass false. The last tests go below importBytes, to the loading of a
// file's bytes and to the row readers that work in chunks.
DBEngine sessionEngine(bool extended = true) {
  DBEngine engine;
  engine.settings().exitPolicy = ExitPolicy::EndStatement;
  engine.settings().traces = false;
  engine.settings().extensions = extended;
  return engine;
}

// Starting at `from` leaves out what was logged earlier: a caller notes the log's size before an
// import and passes it here afterwards. With 0 the whole log is taken, as a replay needs.
Lines logLines(const DBEngine& engine, std::size_t from) {
  Lines lines;
  for (std::size_t i = from; i < engine.commandLog().size(); ++i) lines.emplace_back(engine.commandLog()[i]);
  return lines;
}

// The logged lines run through parse on a fresh engine build this catalogue.
void expectReplayBuilds(const DBEngine& engine) {
  // The replay must speak the same language as the original, because the two write a quote inside
  // a value differently: doubled in the extended language, single in the plain one.
  DBEngine replayed = sessionEngine(engine.settings().extensions);
  for (const std::string& line : logLines(engine, 0)) parse(line, replayed);
  EXPECT_EQ(replayed.catalogue(), engine.catalogue());
}

// One file and what its import must do. A non-empty error makes it a refusal, and then `logged` is
// not looked at; otherwise `logged` must match the import's lines exactly.
struct Case {
  const char* what;
  std::string file;    // its name: ".tsv" makes it tab-separated
  std::string bytes;
  // They run before the log's size is noted, so their own lines do not count as the import's.
  Lines given;         // statements run before the import
  std::string key;
  Lines logged;        // the lines the import logs; empty when refused
  std::string error;   // the refusal, without "FILE:"
};

// A new text column is as wide as its longest value: say "hi" has 8 characters, hence VARCHAR(8),
// and a column of empty fields gets 1. One value that is no 64-bit integer makes the whole column
// text, so the 1 below 9223372036854775808 is logged in quotes. Error places count from 1: in
// 1,2,3,4 under two names, 3:5 is the first surplus field, and a row that is too short is reported
// just past its end. An unusable header name takes its position, as in c2 and c7.
const Case kCases[] = {
    {"quoted fields with commas, quotes and a blank", "f.csv", "a,b\n1,\"x,y\"\n2,\"say \"\"hi\"\"\"\n3,Ann Lee\n", {}, "",
     {"CREATE TABLE T ( a INTEGER , b VARCHAR(8) ) ;", "INSERT INTO T VALUES FROM ( 1 , \"x,y\" ) ;",
      "INSERT INTO T VALUES FROM ( 2 , \"say \"\"hi\"\"\" ) ;", "INSERT INTO T VALUES FROM ( 3 , \"Ann Lee\" ) ;"}, ""},
    {"a quoted value with a line break", "f.csv", "\xEF\xBB\xBFn,w\r\n-4,x\r\n7,\"a\r\nb\"", {}, "", {}, "3:3: error: a value that holds a line break cannot be stored: every statement is one line"},
    {"CRLF line ends, a byte order mark, no line end at the last line", "f.csv", "\xEF\xBB\xBFn,w\r\n-4,x\r\n7,y", {}, "",
     {"CREATE TABLE T ( n INTEGER , w VARCHAR(1) ) ;", "INSERT INTO T VALUES FROM ( -4 , \"x\" ) ;",
      "INSERT INTO T VALUES FROM ( 7 , \"y\" ) ;"}, ""},
    {"a carriage return alone is part of the value", "f.csv", "w\na\rb\n", {}, "",
     {"CREATE TABLE T ( w VARCHAR(3) ) ;", "INSERT INTO T VALUES FROM ( \"a\rb\" ) ;"}, ""},
    {"columns of empty fields are text; empty lines are passed over", "f.csv", "a,b,c\n\n,,\n,,x\n\n", {}, "",
     {"CREATE TABLE T ( a VARCHAR(1) , b VARCHAR(1) , c VARCHAR(1) ) ;", "INSERT INTO T VALUES FROM ( \"\" , \"\" , \"\" ) ;",
      "INSERT INTO T VALUES FROM ( \"\" , \"\" , \"x\" ) ;"}, ""},
    {"an empty value of one column is written quoted", "f.csv", "a\n\"\"\n", {}, "",
     {"CREATE TABLE T ( a VARCHAR(1) ) ;", "INSERT INTO T VALUES FROM ( \"\" ) ;"}, ""},
    {"integers are 64-bit and written one way; others stay text", "f.csv",
     "i,z,p,big,low\n0,007,+5,9223372036854775808,-9223372036854775808\n9223372036854775807,1,1,1,-1\n", {}, "",
     {"CREATE TABLE T ( i INTEGER , z VARCHAR(3) , p VARCHAR(2) , big VARCHAR(19) , low INTEGER ) ;",
      "INSERT INTO T VALUES FROM ( 0 , \"007\" , \"+5\" , \"9223372036854775808\" , -9223372036854775808 ) ;",
      "INSERT INTO T VALUES FROM ( 9223372036854775807 , \"1\" , \"1\" , \"1\" , -1 ) ;"}, ""},
    {"a tab-separated file", "f.tsv", "a\tb\n1\tx, y\n2\t\"t\tz\"\n", {}, "",
     {"CREATE TABLE T ( a INTEGER , b VARCHAR(4) ) ;", "INSERT INTO T VALUES FROM ( 1 , \"x, y\" ) ;",
      "INSERT INTO T VALUES FROM ( 2 , \"t\tz\" ) ;"}, ""},
    {"header only", "f.csv", "a,b\n", {}, "", {"CREATE TABLE T ( a VARCHAR(1) , b VARCHAR(1) ) ;"}, ""},
    {"--key marks its column", "f.csv", "a,b\n1,2\n", {}, "b",
     {"CREATE TABLE T ( a INTEGER , b INTEGER ) PRIMARY KEY ( b ) ;", "INSERT INTO T VALUES FROM ( 1 , 2 ) ;"}, ""},
    {"rows appended to a relation of the same names, in its column order, integers as the relsh language stores them",
     "f.csv", "b,a\nx y,+12\n",
     {"CREATE TABLE T ( a INTEGER , b VARCHAR(2) ) ;", "INSERT INTO T VALUES FROM ( 1 , \"o\" ) ;"}, "",
     {"INSERT INTO T VALUES FROM ( 12 , \"x y\" ) ;"}, ""},
    {"empty file", "f.csv", "", {}, "", {}, "1:1: error: the file is empty; its first line must name the columns"},
    {"a byte order mark alone", "f.csv", "\xEF\xBB\xBF", {}, "", {}, "1:1: error: the file is empty; its first line must name the columns"},
    {"a row with too many fields", "f.csv", "a,b\n1,2\n1,2,3,4\n", {}, "", {},
     "3:5: error: this row has 4 fields, but the header line names 2 columns"},
    {"a row with too few fields", "f.csv", "a,b\n1,2\n1\n", {}, "", {},
     "3:2: error: this row has 1 field, but the header line names 2 columns"},
    {"a value of the wrong type for an existing column", "f.csv", "b,a\nx,12\ny,1e3\n",
     {"CREATE TABLE T ( a INTEGER , b VARCHAR(5) ) ;"}, "", {},
     "3:3: error: \"1e3\" is not an integer, as the INTEGER column a needs: write a whole number of at most 19 "
     "digits, from -9223372036854775808 to 9223372036854775807, or an empty field for NULL"},
    {"other column names than the relation's", "f.csv", "a,c\n1,2\n", {"CREATE TABLE T ( a INTEGER , b INTEGER ) ;"}, "", {},
     "1:1: error: the header line names the columns a, c, but T has the columns a, b"},
    {"an unterminated quote at the last line", "f.csv", "a,b\n1,2\n3,\"open\n", {}, "", {},
     "3:3: error: the quoted value that begins here has no closing quote"},
    {"text after a closing quote", "f.csv", "a\n\"x\"y\n", {}, "", {},
     "2:4: error: a quoted value must end at its closing quote; write \"\" for a quote inside it"},
    {"header names that cannot stand in a statement are made names", "f.csv", "a,,c,b,a,first name,;,a-b,2nd\n", {}, "",
     {"CREATE TABLE T ( a VARCHAR(1) , c2 VARCHAR(1) , c VARCHAR(1) , b VARCHAR(1) , a_2 VARCHAR(1) , "
      "first_name VARCHAR(1) , c7 VARCHAR(1) , a_b VARCHAR(1) , _2nd VARCHAR(1) ) ;"}, ""},
    {"lines that end in a carriage return alone", "f.csv", "a,b\r1,2\r", {}, "", {},
     "1:1: error: the lines of this file end in a carriage return alone; save it with line feeds (LF or CR LF) and "
     "import it again"},
    {"--key naming no column", "f.csv", "a\n1\n", {}, "z", {}, "1:1: error: --key z names no column of the header line"},
    {"--key for a relation that exists", "f.csv", "a\n1\n", {"CREATE TABLE T ( a INTEGER ) ;"}, "a", {},
     "1:1: error: --key applies to a new relation only, and T exists already"},
};

TEST(ImportTest, FilesGiveTheirRelationOrTheirErrorLine) {
  for (const Case& c : kCases) {
    DBEngine engine = sessionEngine();
    for (const std::string& line : c.given) parse(line, engine);
    // A copy, taken after the given statements have run, so that a refused import can be compared
    // with the state it started from.
    std::vector<Relation> before = engine.catalogue();
    std::size_t logBefore = engine.commandLog().size();
    ImportOutcome outcome = importBytes(c.bytes, ImportRequest{c.file, "T", c.key}, engine);
    if (!c.error.empty()) {
      EXPECT_FALSE(outcome.succeeded) << c.what;
      // The table leaves out the file's name and the line end, which are the same for each
      // refusal, and they are put back here.
      EXPECT_EQ(outcome.diagnostic, c.file + ":" + c.error + "\n") << c.what;
      EXPECT_EQ(engine.catalogue(), before) << c.what;
      EXPECT_EQ(engine.commandLog().size(), logBefore) << c.what;
      continue;
    }
    EXPECT_TRUE(outcome.succeeded) << c.what << ": " << outcome.diagnostic;
    EXPECT_EQ(logLines(engine, logBefore), c.logged) << c.what;
    // Each row logs one INSERT, and a new relation logs its CREATE TABLE too. The first case logs
    // 4 lines for 3 rows; the case that appends to a given T logs 1 line for 1 row; a header alone
    // logs 1 line for 0 rows.
    std::size_t rows = c.logged.size() - (c.given.empty() ? 1 : 0);
    EXPECT_EQ(outcome.rows, rows) << c.what;
    expectReplayBuilds(engine);
  }
}

TEST(ImportTest, ThePlainLanguageTakesNoValueWithWhiteSpace) {
  DBEngine engine = sessionEngine(false);
  ImportOutcome quotes = importBytes("a\n\"q\"\"q\"\n", ImportRequest{"f.csv", "T", ""}, engine);
  EXPECT_TRUE(quotes.succeeded);
  // The file's doubled quote stands for one, and the plain language logs the value q"q with that
  // quote undoubled. Counting from 1 skips the CREATE TABLE line.
  EXPECT_EQ(logLines(engine, 1), Lines{"INSERT INTO T VALUES FROM ( \"q\"q\" ) ;"});
  // Shows that the plain parser reads "q"q" back as the same value.
  expectReplayBuilds(engine);
  ImportOutcome blank = importBytes("a\nx y\n", ImportRequest{"f.csv", "T", ""}, engine);
  EXPECT_EQ(blank.diagnostic,
            "f.csv:2:1: error: a value that holds white space needs the extended language (relsh without --seed)\n");
}

// The plain language refuses the header names that the relsh language makes
// names, and has none of its options and no JSON files; its integers are 32-bit.
TEST(ImportTest, ThePlainLanguageKeepsItsOwnRules) {
  // Each place is where the offending name begins: in a,,c the empty name is at column 3, in a,b,a
  // the second a is at column 5, and first name starts at column 4, after id and its comma.
  const std::pair<std::string, std::string> kRefused[] = {
      {"a,,c\n", "f.csv:1:3: error: column 2 has no name in the header line\n"},
      {"a,b,a\n", "f.csv:1:5: error: the column name \"a\" stands twice in the header line\n"},
      {"id,first name\n", "f.csv:1:4: error: \"first name\" is no column name: a name begins with a letter or _ and "
                          "holds only letters, digits and _\n"},
  };
  for (const auto& [bytes, error] : kRefused) {
    DBEngine engine = sessionEngine(false);
    EXPECT_EQ(importBytes(bytes, ImportRequest{"f.csv", "T"}, engine).diagnostic, error) << bytes;
    EXPECT_TRUE(engine.catalogue().empty());
  }
  DBEngine engine = sessionEngine(false);
  // The members left out of the braces keep their defaults, so `types` is the one option set and
  // must be what causes the refusal.
  ImportRequest typed{"f.csv", "T"};
  typed.types = "INTEGER";
  // A refusal that has no place in the file comes in `failure`, as a plain sentence; one that has
  // a place comes in `diagnostic`, with file, line and column.
  EXPECT_EQ(importBytes("a\n1\n", typed, engine).failure,
            "--types, --header and --no-header need the relsh language (relsh without --seed)");
  EXPECT_EQ(importBytes("[{\"a\": 1}]", ImportRequest{"f.json", "T"}, engine).failure,
            "JSON files are read by the relsh language only (relsh without --seed)");
  // 2147483648 is one more than the largest 32-bit integer, so the column becomes text of 10
  // characters, and 1.5 becomes text of 3. ASSERT is needed because the next line takes the front
  // of the log, which must not be empty.
  ASSERT_TRUE(importBytes("a,b\n2147483648,1.5\n", ImportRequest{"f.csv", "T"}, engine).succeeded);
  // The front of the whole log is this CREATE TABLE, which also shows that the two refused imports
  // before it logged nothing.
  EXPECT_EQ(logLines(engine, 0).front(), "CREATE TABLE T ( a VARCHAR(10) , b VARCHAR(3) ) ;");
}

// Two relations of one name exist only in the plain language (the relsh
// language refuses a second CREATE TABLE of a name).
TEST(ImportTest, EveryRelationOfTheNameGainsTheRowsAsInsertWouldGiveThem) {
  DBEngine engine = sessionEngine(false);
  for (const char* line : {"CREATE TABLE T ( a INTEGER ) ;", "CREATE TABLE T ( a INTEGER ) ;"}) parse(line, engine);
  ASSERT_TRUE(importBytes("a\n5\n", ImportRequest{"f.csv", "T", ""}, engine).succeeded);
  // Index 1 is the second T: it must have got the row as well as the first one.
  EXPECT_EQ(engine.catalogue()[1].getTuple(0), std::vector<std::string>{"5"});
  expectReplayBuilds(engine);
}

TEST(ImportTest, AFileThatCannotBeReadIsReported) {
  DBEngine engine = sessionEngine();
  // Nothing could be read, so there is no line to point at, and the reason given by the system
  // stands in `failure`.
  ImportOutcome outcome = importFile(ImportRequest{"/nonexistent/f.csv", "T", ""}, engine);
  EXPECT_EQ(outcome.failure, "could not read /nonexistent/f.csv: No such file or directory; nothing was imported");
  EXPECT_TRUE(engine.catalogue().empty());
}

// A name that a saved file could not read back would be lost at OPEN, or
// would run as statements of its own.
TEST(ImportTest, ARelationNameThatIsNoNameIsRefused) {
  // The names cover blanks, an empty name, a leading digit, a semicolon, quotes and a byte outside
  // ASCII. The first would end the INSERT statement early if it were written into one.
  for (const char* name : {"Other VALUES FROM ( 666 ) ; x", "a b", "", "1st", "x;", "\"q\"", "a\xff"}) {
    DBEngine engine = sessionEngine();
    ImportOutcome outcome = importBytes("a\n1\n", ImportRequest{"f.csv", name, ""}, engine);
    EXPECT_FALSE(outcome.succeeded) << name;
    EXPECT_TRUE(outcome.failure.ends_with("is no relation name: a name begins with a letter or _ and holds only "
                                          "letters, digits and _")) << name;
    // The name has to be refused before anything is created or logged, since a replay of the log
    // would run it as part of a statement.
    EXPECT_TRUE(engine.catalogue().empty()) << name;
    EXPECT_EQ(engine.commandLog().size(), 0u) << name;
  }
}

// The bytes of a file stay readable when another program shrinks the file
// after they were taken (a mapped file would end the reader with SIGBUS).
// A large file is read in slices on the threads: every byte in its place,
// whatever the threads.
TEST(ImportTest, AFileThatShrinksAfterItWasReadKeepsItsBytes) {
  TempDir folder;
  std::string text = "n\n";
  // Grows to 40 MiB, large enough to be read in slices. The numbers are multiples of 7919, so the
  // lines differ and a slice put in the wrong place changes the text.
  for (long long line = 0; text.size() < (std::size_t{40} << 20); ++line) text.append(std::to_string(line * 7919)).append("\n");
  // The stream is a temporary: it is flushed and closed at the end of this statement, before the
  // file is loaded.
  std::ofstream("big.csv", std::ios::binary) << text;
  // Declared before the loop because the Workers of four threads keep using it through a pointer.
  WorkerPool pool;
  for (Workers threads : {Workers(1), Workers(4, &pool)}) {
    FileBytes file;
    ASSERT_EQ(file.load("big.csv", threads), 0);
    // Compared inside EXPECT_TRUE, so that a failure does not print two texts of 40 MiB.
    EXPECT_TRUE(file.bytes() == text) << threads.count() << " threads";
  }
  FileBytes file;
  ASSERT_EQ(file.load("big.csv"), 0);
  // The file is cut to 10 bytes while `file` still holds what it loaded; the bytes must be its own
  // and not a view of the file.
  ASSERT_EQ(truncate("big.csv", 10), 0);
  EXPECT_TRUE(file.bytes() == text);
}

// A header of 70,000 names: read whole, its names made unique
// without a scan per name, and its columns reserved without a share of the
// whole file each (which ran past the process's mappings and aborted).
TEST(ImportTest, AFileOfManyColumnsIsImported) {
  constexpr std::size_t kColumns = 70000;
  std::string header;
  std::string row;
  for (std::size_t c = 0; c < kColumns; ++c) {
    // Gives c0,c1 and so on up to c69999, with no comma before the first.
    header.append(c == 0 ? "c" : ",c").append(std::to_string(c));
    row.append(c == 0 ? "" : ",").append(std::to_string(c));
  }
  std::string bytes = header + "\n";
  for (int r = 0; r < 3; ++r) bytes += row + "\n";
  DBEngine engine = sessionEngine();
  ImportOutcome outcome = importBytes(bytes, ImportRequest{"wide.csv", "T", ""}, engine);
  ASSERT_TRUE(outcome.succeeded) << outcome.diagnostic;
  EXPECT_EQ(outcome.rows, 3u);
  const Relation& imported = engine.catalogue().front();
  ASSERT_EQ(imported.getAttributes().size(), kColumns);
  // The last cell of the last row holds 69999, so the rows were read to their far end.
  EXPECT_EQ(imported.getTuple(2).back(), std::to_string(kColumns - 1));
  std::string repeated = header;
  // c5 is already the sixth name, which makes this last one a repeat that has to be renamed.
  repeated.append(",c5\n");
  ImportOutcome twice = importBytes(repeated, ImportRequest{"wide.csv", "U", ""}, engine);
  ASSERT_TRUE(twice.succeeded) << twice.diagnostic;
  std::string expected = "wide.csv:1:";
  // Columns count from 1: the old header fills header.size() columns, the added comma is one more,
  // and the repeated c5 begins at header.size() + 2.
  expected.append(std::to_string(header.size() + 2))
      .append(": warning: 1 column name cannot stand in a statement and became: \"c5\" -> c5_2\n");
  EXPECT_EQ(twice.note, expected);
}

// Chunks read on threads give what one thread reads: the rows, or the first
// error at its line in the file, also when a quoted value runs past a chunk.
TEST(ImportTest, ChunksReadWhatOneThreadReads) {
  std::string clean = "a,b\n";
  for (int i = 0; i < 3000; ++i) clean += std::to_string(i) + ",\"v " + std::to_string(i) + "\"\n";
  // substr(4) drops the four bytes of the header line a,b, so that rows follow the record whose
  // quoted value spans two lines. A chunk that starts inside that value would misread it.
  std::string broken = clean + "1,\"two\nlines\"\n" + clean.substr(4);
  std::string lateError = clean + clean.substr(4) + "1\n";
  for (const std::string& file : {clean, broken, lateError}) {
    for (unsigned chunks : {2u, 3u, 7u}) {
      DBEngine engine;
      DelimitedScanner header(file, ',');
      ImportPlan plan;
      // A false result means that no error came back and the plan can be used.
      ASSERT_FALSE(planImport(header, ImportRequest("f.csv", "T"), engine, plan));
      // Copied after the plan is made and before readRows moves `header` on, so both readers begin
      // at the same row.
      DelimitedScanner chunked = header;
      ImportedColumns one, many;
      std::optional<ImportError> expected = readRows(header, plan, true, one);
      std::optional<ImportError> found = readRowsInChunks(file, chunked, ',', plan, true, chunks, many);
      // Has to stop the test on a mismatch, because the lines below read through both optionals.
      ASSERT_EQ(expected.has_value(), found.has_value());
      if (expected) {
        EXPECT_EQ(found->text, expected->text);
        EXPECT_EQ(found->at.line, expected->at.line);
        EXPECT_EQ(found->at.column, expected->at.column);
        // After an error the rows are not compared; its text and place are what both readers must
        // agree on.
        continue;
      }
      EXPECT_EQ(many.rows, one.rows);
      EXPECT_EQ(many.cells, one.cells);
    }
  }
}

}  // namespace
