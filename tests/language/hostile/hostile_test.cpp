// Hostile statement lines: truncated statements, huge lines, deep nesting,
// odd bytes, files that open each other, names that point outside the working
// directory. Every case runs twice on the tables of SessionRun::addTables:
//  * under the session policy, where it must write what the case says, leave
//    the catalogue and the working directory as they were (unless the case
//    changes them on purpose), record the halt status it states, and let the
//    next statement run;
//  * under the default policy, in a child process, which must end with the
//    case's status, or not end at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "storage/Messages.h"
#include "engine/EngineMessages.h"
#include "language/LanguageMessages.h"
#include "tests/language/hostile/SessionRun.h"
#include "tests/support/TempDir.h"

namespace {

using namespace std::string_literals;

// Exact compares the whole output. Contains asks for a substring, so an expected output of ""
// accepts whatever was written.
enum class Match { Exact, Contains };
// Changed lifts the before-and-after comparison of both the catalogue and the file names. It does
// not itself demand a change; that is left to the case's check.
enum class Effect { Unchanged, Changed };

using Lines = std::vector<std::string>;
using Files = std::vector<std::pair<std::string, std::string>>;

// Lines and files are made when the case runs, not when the cases are listed:
// every test process lists them all.
struct HostileCase {
  // Must be unique over all the groups and hold just letters, digits and underscores, since
  // googletest rejects other parameter names.
  std::string name;  // the test's name
  std::function<Lines()> lines;
  std::string output;
  Match match = Match::Exact;
  Effect effect = Effect::Unchanged;
  // Left empty, the session test accepts no halt or kAbandonStatement, and the child process must
  // reach kSurvived. A value must match exactly, so EXIT's 0 is not the same as no halt.
  std::optional<int> status;  // the status a fatal line or EXIT halts with
  // A name that ends in '/' makes a folder instead of a file. An empty function means nothing to
  // write.
  std::function<Files()> files;                // written before the run
  // Runs in the session test alone, after the lines and before the Probe table is created, so
  // catalogue().back() is still the relation the case made last.
  std::function<void(const DBEngine&)> check;  // what a change must be
  bool emptyCatalogue = false;                 // skip addTables
};

// googletest finds this by argument-dependent lookup. Without it a failing case would be shown as
// a dump of the struct's bytes.
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

// The closure owns the list and hands out a copy on each call, because both tests of a case call
// it.
std::function<Lines()> given(Lines lines) {
  return [lines = std::move(lines)] { return lines; };
}

// Differs from 0 and 1, the statuses the cases state, so a child that ran past its last line can't
// be mistaken for one that was halted.
constexpr int kSurvived = 42;

// T is the first table addTables creates, hence front(). A case with emptyCatalogue must not use
// this, as front() of an empty vector is undefined.
const Relation& relationT(const DBEngine& engine) { return engine.catalogue().front(); }

// The count includes the two rows of addTables: 4 means that the case inserted two.
std::function<void(const DBEngine&)> rowsOfTAre(int rows) {
  return [rows](const DBEngine& engine) { EXPECT_EQ(relationT(engine).getRowCount(), rows); };
}

// The loop may overshoot `bytes` by less than one token and its blank, which the reserve covers.
// For "select" and 1048576 bytes it appends 149797 times 7 bytes, 1048579 in all. The line ends in
// a blank, not in a semicolon.
std::string repeated(const std::string& token, std::size_t bytes) {
  std::string line;
  line.reserve(bytes + token.size() + 1);
  while (line.size() < bytes) line += token + " ";
  return line;
}

// The other builders start from this one and alter single fields. The defaults it leaves mean an
// exact output, an unchanged catalogue and a process that survives.
HostileCase exact(std::string name, std::function<Lines()> lines, std::string output) {
  HostileCase c;
  c.name = std::move(name);
  c.lines = std::move(lines);
  c.output = std::move(output);
  return c;
}
HostileCase exact(std::string name, Lines lines, std::string output) {
  return exact(std::move(name), given(std::move(lines)), std::move(output));
}

// The output begins with, or holds, `output`.
HostileCase containing(std::string name, Lines lines, std::string output) {
  HostileCase c = exact(std::move(name), std::move(lines), std::move(output));
  c.match = Match::Contains;
  return c;
}

// The effect stays Unchanged, so a fatal line must also leave the tables as they were before it
// halted.
HostileCase fatal(std::string name, Lines lines, std::string output) {
  HostileCase c = exact(std::move(name), std::move(lines), std::move(output));
  c.status = 1;
  return c;
}

// Since Changed turns off the comparison with the earlier state, `check` has to pin down the new
// one.
HostileCase changing(std::string name, std::function<Lines()> lines, std::string output,
                     std::function<void(const DBEngine&)> check) {
  HostileCase c = exact(std::move(name), std::move(lines), std::move(output));
  c.effect = Effect::Changed;
  c.check = std::move(check);
  return c;
}
HostileCase changing(std::string name, Lines lines, std::string output,
                     std::function<void(const DBEngine&)> check) {
  return changing(std::move(name), given(std::move(lines)), std::move(output), std::move(check));
}

const std::string kSyntax(msg::kSyntaxError);
// The whole listing expected when SHOW has no relation to list: the name TEMP between two rules,
// with no columns or rows after it.
const std::string kEmptyTemp = "--------------------------\nTEMP\n--------------------------\n";

// None of these is fatal and none may change the catalogue, so a statement cut short must not
// store its X or Z, nor update or delete rows on the way to the message.
std::vector<HostileCase> truncatedStatements() {
  return {
      exact("ConditionNotClosed", {"X <- select ( a == \"5\" ;"}, kSyntax),
      exact("ComparisonWithoutRightOperand", {"SHOW select ( a == ) T ;"}, kSyntax),
      exact("ComparisonOfOneToken", {"SHOW select ( a ) T ;"}, kSyntax),
      exact("ConditionEndsInConnective", {"SHOW select ( a == \"5\" && ) T ;"}, kSyntax),
      exact("EmptyCondition", {"SHOW select ( ) T ;"}, kSyntax),
      exact("ProjectionListNotClosed", {"X <- project ( a ;"}, kSyntax),
      exact("RenameListNotClosed", {"X <- rename ( a , b ;"}, kSyntax),
      exact("RightOperandMissing", {"SHOW T + ;"}, kEmptyTemp),
      containing("ParenthesisThenTheEnd", {"SHOW ( ;"},
            std::string(msg::kRelationMissing) + "--------------------------\nT\n"),
      exact("ColumnListNotClosed", {"CREATE TABLE Z ( a INTEGER ;"}, kSyntax),
      exact("CreateWithoutName", {"CREATE TABLE ;"}, kSyntax),
      exact("KeyListNotClosed", {"CREATE TABLE Z ( a INTEGER ) PRIMARY KEY ( a ;"}, kSyntax),
      exact("ValuesRunOutBeforeTheLastColumn", {"INSERT INTO N VALUES FROM ( 1 ) ;"}, kSyntax),
      exact("InsertWithoutName", {"INSERT INTO ;"}, std::string(msg::kRelationMissing)),
      exact("AssignmentsNotClosed", {"UPDATE T SET ( b = \"q\" ;"}, kSyntax),
      exact("AssignmentWithoutValue", {"UPDATE T SET ( b = ;"}, kSyntax),
      exact("UpdateConditionNotClosed", {"UPDATE T SET ( b = \"q\" ) WHERE ( a == \"5\" ;"}, kSyntax),
      exact("DeleteConditionNotClosed", {"DELETE FROM T WHERE ( a == \"5\" ;"}, kSyntax),
      exact("DeleteWithoutName", {"DELETE FROM ;"}, std::string(msg::kRelationMissing) + kSyntax),
      exact("UpdateWithoutName", {"UPDATE ;"}, std::string(msg::kRelationMissing) + kSyntax),
  };
}

// These cases fix results that a reader might expect to be otherwise, such as a condition on a
// missing attribute that keeps rows. A change of behaviour here shows up as a failure even if the
// new result seems reasonable.
std::vector<HostileCase> choicesOfTheEngine() {
  std::vector<HostileCase> cases = {
      exact("EmptyLine", {""}, ""),
      exact("WhiteSpaceLine", {" \t\v\f\r  "}, ""),
      exact("LoneCarriageReturn", {"\r"}, ""),
      exact("InsertIntoUnknownRelationTestsNoValue", {"INSERT INTO Nope VALUES FROM ( \"1\" , x ) ;"},
            std::string(msg::kRelationMissing)),
      exact("InsertFromRelationWithoutColumns", {"INSERT INTO T VALUES FROM RELATION E ;"}, ""),
      fatal("OrderingOnMissingAttribute", {"SHOW select ( zz > \"1\" ) T ;"},
            std::string(msg::kAttributeMissing) + std::string(msg::kNotInteger)),
      changing("EqualityOnMissingAttributeKeepsEveryRow", {"X <- select ( zz == \"1\" ) T ;"},
               std::string(msg::kAttributeMissing),
               [](const DBEngine& engine) {
                 // Both rows of T remain although zz names no column; the message is the sole sign
                 // of it.
                 EXPECT_EQ(columnOf(engine.catalogue().back(), 0), (std::vector<std::string>{"5", "6"}));
               }),
      changing("SharedAttributeNameTestsTheFirst",
               {"P <- T * T ;", "X <- select ( a == \"6\" ) P ;"}, "",
               [](const DBEngine& engine) {
                 // P has the columns a, b, a, b and its rows pair (5, x) and (6, y) with both rows
                 // of T. Testing the first a keeps 6 paired with 5 and 6 paired with 6, so column
                 // 0 reads 6, 6 and column 2 reads 5, 6. Testing the second a would swap these two
                 // results.
                 const Relation& kept = engine.catalogue().back();
                 EXPECT_EQ(columnOf(kept, 0), (std::vector<std::string>{"6", "6"}));
                 EXPECT_EQ(columnOf(kept, 2), (std::vector<std::string>{"5", "6"}));
               }),
  };
  // With tables present, the similar line of ParenthesisThenTheEnd is expected to list T after the
  // same message. With no relation at all, the empty TEMP takes its place.
  HostileCase lookup = exact("LookupOnEmptyCatalogue", {"SHOW ( Nope ;"},
                             std::string(msg::kRelationMissing) + kEmptyTemp);
  // The builders have no parameter for this flag, so it is set on the finished case.
  lookup.emptyCatalogue = true;
  cases.push_back(lookup);
  HostileCase update = exact("UpdateOnEmptyCatalogue", {"UPDATE Nope SET ( a = 1 ) ;"},
                             std::string(msg::kRelationMissing));
  update.emptyCatalogue = true;
  cases.push_back(update);
  return cases;
}

// In each refused case Z must not be created, since the effect stays Unchanged. The overflow sizes
// lie one past either end of the signed 32-bit range: 2147483648 and -2147483649.
std::vector<HostileCase> unreadableTypeSizes() {
  std::vector<HostileCase> cases;
  const std::pair<const char*, const char*> types[] = {
      {"NoSize", "VARCHAR"},           {"EmptySize", "VARCHAR()"},     {"LowerCaseInteger", "integer"},
      {"PlainWord", "TEXT"},           {"SignOnly", "VARCHAR(+)"},     {"MinusOnly", "VARCHAR(-)"},
      {"LetterSize", "VARCHAR(x20)"},  {"SizeOverflow", "VARCHAR(2147483648)"},
      {"SizeUnderflow", "VARCHAR(-2147483649)"}, {"HugeSize", "VARCHAR(99999999999999999999)"},
      {"BareNumberOverflow", "2147483648"},
  };
  for (const auto& [name, type] : types) {
    cases.push_back(exact("TypeSize"s + name, {"CREATE TABLE Z ( a " + std::string(type) + " ) ;"},
                          std::string(msg::kSyntaxError3)));
  }
  // The counterpart of the refusals above: the two ends of the range are still read, and a
  // negative size is accepted without a message.
  cases.push_back(changing("TypeSizeAtTheLimits",
                           {"CREATE TABLE Z ( a VARCHAR(2147483647) , b CHAR(-2147483648) ) ;"}, "",
                           [](const DBEngine& engine) {
                             const Relation& z = engine.catalogue().back();
                             EXPECT_EQ(z[0].getTypeSize(), 2147483647);
                             // Written as a subtraction because 2147483648 does not fit a 32-bit
                             // int, so its negation would have a wider type.
                             EXPECT_EQ(z[1].getTypeSize(), -2147483647 - 1);
                           }));
  return cases;
}

// One line, made when the case runs.
std::function<Lines()> line(std::function<std::string()> make) {
  return [make = std::move(make)] { return Lines{make()}; };
}

// Does for files what given does for lines: it keeps the list and returns a copy per call.
std::function<Files()> filesGiven(Files files) {
  return [files = std::move(files)] { return files; };
}

// A line of about 1 MB of one token, bare, after SHOW and as a query.
std::vector<HostileCase> megabyteLines() {
  std::vector<HostileCase> cases;
  const std::pair<const char*, std::string> tokens[] = {
      {"Semicolons", ";"}, {"Opens", "("},   {"Closes", ")"}, {"Selects", "select"}, {"Quotes", "\""},
      {"Arrows", "<-"},    {"Renames", "rename"},            {"Projects", "project"}, {"Pluses", "+"},
      {"Stars", "*"},      {"Ors", "||"},    {"Commas", ","}, {"Names", "T"},
  };
  for (const auto& entry : tokens) {
    const std::string name = entry.first;
    const std::string token = entry.second;
    // Captures the token by value, because the text is built long after this loop has ended. 1 <<
    // 20 is 1048576 bytes.
    auto body = [token] { return repeated(token, 1 << 20); };
    // These two words need a parenthesised list after them. Followed by themselves instead, they
    // are expected to halt with status 1.
    bool needsParentheses = token == "rename" || token == "project";
    // The line ends in the token and a blank, so it lacks its semicolon. The token ";" is the
    // exception: that line is terminated, gets as far as the search for a command, and is fatal
    // there.
    HostileCase bare = exact("Megabyte"s + name, line(body), std::string(msg::kMissingSemicolon));
    if (token == ";") {
      bare.output = msg::kNotACommand;
      bare.status = 1;
    }
    cases.push_back(bare);
    // An empty expected output under Contains matches anything. What is tested is that the line
    // ends, halts as stated and leaves the catalogue alone.
    HostileCase show = exact("MegabyteShow"s + name, line([body] { return "SHOW " + body() + ";"; }), "");
    show.match = Match::Contains;
    if (needsParentheses) show.status = 1;
    cases.push_back(show);
    // Copies the SHOW case with its match and status, then replaces the name and the line.
    HostileCase stored = show;
    stored.name = "MegabyteQuery"s + name;
    stored.lines = line([body] { return "X <- " + body() + ";"; });
    // Such a query may store X, and no check says what it holds. For rename and project the effect
    // stays Unchanged, so X must not appear after the fatal halt.
    if (!needsParentheses) stored.effect = Effect::Changed;
    cases.push_back(stored);
  }
  cases.push_back(changing(
      "MegabyteValue",
      line([] { return "INSERT INTO T VALUES FROM ( 7 , \"" + std::string(1 << 20, 'v') + "\" ) ;"; }), "",
      [](const DBEngine& engine) {
        // The length counts the v's without their quotes. Column b is VARCHAR(10), yet the value
        // is expected whole and without a message.
        EXPECT_EQ(columnOf(relationT(engine), 1).back().size(), std::size_t{1} << 20);
      }));
  return cases;
}

// nested("T + ( ", "T", 2) gives "T + ( T + ( T ) )". `open` must leave exactly one parenthesis
// open and end in a blank, or the closing ones no longer balance or the tokens run together.
std::string nested(const std::string& open, const std::string& inner, int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += open;
  text += inner;
  for (int i = 0; i < levels; ++i) text += " )";
  return text;
}

// A query whose expression is `before`, then `levels` times `open`, then T
// and the closing parentheses, then `after`.
std::function<Lines()> nestedQuery(std::string before, std::string open, int levels, std::string after) {
  // Copies its arguments, since the text is built when the case runs. Where `before` opens a
  // parenthesis of its own, `after` has to close it.
  return line([=] { return "X <- " + before + nested(open, "T", levels) + after + " ;"; });
}

std::vector<HostileCase> deepNesting() {
  const std::string tooDeep(msg::kNestingTooDeep);
  std::vector<HostileCase> cases;
  // 1001 is one past the bound of 1,000 levels; 100000 is far past it. The exact match means the
  // message is written once, not again for each level left, and X is not stored.
  for (int levels : {1001, 100000}) {
    std::string suffix = std::to_string(levels);
    cases.push_back(exact("NestedOperands" + suffix, nestedQuery("", "T + ( ", levels, ""), tooDeep));
    cases.push_back(exact("NestedRenames" + suffix, nestedQuery("", "rename ( p q ) ( ", levels, ""), tooDeep));
    cases.push_back(exact("NestedSelectOperand" + suffix,
                          nestedQuery("select ( a == \"5\" ) ( ", "T - ( ", levels, " )"), tooDeep));
    cases.push_back(exact("NestedProjectOperand" + suffix,
                          nestedQuery("project ( a ) ( ", "T + ( ", levels, " )"), tooDeep));
  }
  // 900 stays clear of the bound even where the stack's own limit comes earlier. The count must be
  // even: T - ( T ) is empty, T - ( T - ( T ) ) is T again, so an even number of levels gives back
  // both rows and an odd one none.
  cases.push_back(changing("NestedOperandsWithinTheBound", nestedQuery("", "T - ( ", 900, ""), "",
                           [](const DBEngine& engine) {
                             EXPECT_EQ(columnOf(engine.catalogue().back(), 0),
                                       (std::vector<std::string>{"5", "6"}));
                           }));
  // Renaming p, q to p, q again at the outer levels changes nothing more, so the result's names
  // don't depend on the number of levels.
  cases.push_back(changing("NestedRenamesWithinTheBound", nestedQuery("", "rename ( p q ) ( ", 900, ""), "",
                           [](const DBEngine& engine) {
                             EXPECT_EQ(engine.catalogue().back().getAttributeNames(),
                                       (std::vector<std::string>{"p", "q"}));
                             // Every operand is parenthesised: the stored T is not renamed.
                             EXPECT_EQ(relationT(engine).getAttributeNames(),
                                       (std::vector<std::string>{"a", "b"}));
                           }));
  return cases;
}

std::function<Lines()> chained(std::string before, std::string comparison, std::string connective,
                               std::string after) {
  return line([=] {
    std::string text = before + comparison;
    // Counts from 1 because the first comparison is already in the text: 100000 comparisons joined
    // by 99999 connectives.
    for (int i = 1; i < 100000; ++i) text += " " + connective + " " + comparison;
    return text + after;
  });
}

// One comparison is repeated throughout, so a chain has the truth value of a single link and the
// kept rows are easy to tell: a == "6" keeps (6, y), b != "y" keeps (5, x), and a > "5" deletes
// (6, y).
std::vector<HostileCase> longConditionChains() {
  return {
      changing("LongOrChainSimplyWorks", chained("X <- select ( ", "a == \"6\"", "||", " ) T ;"), "",
               [](const DBEngine& engine) {
                 EXPECT_EQ(columnOf(engine.catalogue().back(), 0), (std::vector<std::string>{"6"}));
               }),
      changing("LongAndChainSimplyWorks", chained("X <- select ( ", "b != \"y\"", "&&", " ) T ;"), "",
               [](const DBEngine& engine) {
                 EXPECT_EQ(columnOf(engine.catalogue().back(), 0), (std::vector<std::string>{"5"}));
               }),
      changing("LongChainInDelete", chained("DELETE FROM T WHERE ( ", "a > \"5\"", "&&", " ) ;"), "",
               rowsOfTAre(1)),
  };
}

std::vector<HostileCase> filesThatOpenEachOther() {
  std::vector<HostileCase> cases;
  const std::string alreadyOpen(msg::kOpenAlreadyOpen);
  // The refused OPEN does not end the replay: the insert after it still runs, so T has 2 + 2 rows.
  HostileCase self = changing("FileThatOpensItself", {"OPEN f ;"}, alreadyOpen, rowsOfTAre(4));
  self.files = filesGiven(
      {{"f.txt", "INSERT INTO T VALUES FROM ( 1 , \"r\" ) ;\nOPEN f ;\nINSERT INTO T VALUES FROM ( 2 , \"s\" ) ;\n"}});
  cases.push_back(self);
  // g inserts a row and opens h, h inserts one and is refused both g and itself, then g goes on to
  // its last insert. That makes two messages and 2 + 3 rows.
  HostileCase pair = changing("FilesThatOpenEachOther", {"OPEN g ;"}, alreadyOpen + alreadyOpen, rowsOfTAre(5));
  pair.files = filesGiven(
      {{"g.txt", "INSERT INTO T VALUES FROM ( 1 , \"g\" ) ;\nOPEN h ;\nINSERT INTO T VALUES FROM ( 3 , \"g\" ) ;\n"},
       {"h.txt", "INSERT INTO T VALUES FROM ( 2 , \"h\" ) ;\nOPEN g ;\nOPEN h ;\n"}});
  cases.push_back(pair);
  // f0 opens f1, which opens f2, ...: past the bound the innermost OPEN is
  // refused and every file above it still replays whole. The bound is 1,000
  // levels, or the stack's, which comes a little earlier where frames are
  // large (the sanitizers' builds).
  HostileCase deep = changing("ChainOfFilesPastTheBound", {"OPEN f0 ;"}, std::string(msg::kNestingTooDeep),
                              [](const DBEngine& engine) {
                                // Each file inserts its row before it opens the next, so the rows
                                // beyond addTables' two count the files that were replayed.
                                EXPECT_GE(relationT(engine).getRowCount(), 2 + 900);
                                EXPECT_LE(relationT(engine).getRowCount(), 2 + 1000);
                              });
  // 1200 files outrun the bound, so the chain is stopped by the refusal and not by a missing file.
  // The last one names f1200, which is not written.
  deep.files = [] {
    Files files;
    for (int i = 0; i < 1200; ++i) {
      std::string number = std::to_string(i);
      files.emplace_back("f" + number + ".txt", "INSERT INTO T VALUES FROM ( " + number + " , \"c\" ) ;\nOPEN f" +
                                                    std::to_string(i + 1) + " ;\n");
    }
    return files;
  };
  cases.push_back(deep);
  return cases;
}

// Names with a NUL need the s suffix on their literals; a plain literal would be cut at the NUL
// when it became a std::string. The bytes 0xA0 and 0x85 must count as part of a token: the first
// hides the keyword, the second the semicolon.
std::vector<HostileCase> oddBytes() {
  std::vector<HostileCase> cases = {
      fatal("NoBreakSpaceIsNoWhiteSpace", {"SHOW\xa0T ;"}, std::string(msg::kNotACommand)),
      exact("NextLineByteIsNoWhiteSpace", {"SHOW T\x85;"}, std::string(msg::kMissingSemicolon)),
      containing("CarriageReturnsSeparateTokens", {"SHOW\rT\r;\r"}, "--------------------------\nT\n"),
      exact("SaveNameWithNul", {"SAVE a\0b ;"s}, std::string(msg::kSaveInvalidName)),
      exact("OpenNameWithNul", {"OPEN a\0b ;"s}, std::string(msg::kOpenInvalidName)),
      changing("NulInRelationName", {"CREATE TABLE Z\0z ( a INTEGER ) ;"s}, "",
               [](const DBEngine& engine) { EXPECT_EQ(engine.catalogue().back().getTableName(), "Z\0z"s); }),
      changing("BytesAbove127InNamesAndValues",
               {"CREATE TABLE \xff\xfe ( \xe9 INTEGER ) ;", "INSERT INTO \xff\xfe VALUES FROM ( \xc3\xa9\x80 ) ;"},
               "",
               [](const DBEngine& engine) {
                 // The bytes come back as they went in, even though they are not valid UTF-8 as a
                 // whole.
                 EXPECT_EQ(columnOf(engine.catalogue().back(), 0), (std::vector<std::string>{"\xc3\xa9\x80"}));
               }),
  };
  HostileCase crlf = changing("CarriageReturnLineEndsInAReplayedFile", {"OPEN crlf ;"}, "",
                              [](const DBEngine& engine) {
                                // A carriage return kept in a value or taken for a statement would
                                // show here: the values must be bare c and d, and the line holding
                                // nothing else must write no message.
                                EXPECT_EQ(columnOf(relationT(engine), 1),
                                          (std::vector<std::string>{"x", "y", "c", "d"}));
                              });
  crlf.files = filesGiven(
      {{"crlf.txt", "INSERT INTO T VALUES FROM ( 7 , \"c\" ) ;\r\n\r\nINSERT INTO T VALUES FROM ( 8 , \"d\" ) ;\r"}});
  cases.push_back(crlf);
  return cases;
}

std::vector<HostileCase> fileNames() {
  std::vector<HostileCase> cases;
  const char* outside[] = {"a/b", "/", ".", "..", "../escape", "/tmp/escape", "./a"};
  int index = 0;
  for (const char* name : outside) {
    // The names hold slashes and dots, which a test name may not, so the cases are numbered
    // instead.
    std::string suffix = std::to_string(index++);
    cases.push_back(exact("SaveOutside" + suffix, {"SAVE " + std::string(name) + " ;"},
                          std::string(msg::kSaveInvalidName)));
    cases.push_back(exact("OpenOutside" + suffix, {"OPEN " + std::string(name) + " ;"},
                          std::string(msg::kOpenInvalidName)));
    // Unlike SAVE and OPEN, CLOSE is expected to say nothing about such a name, and to leave the
    // files alone.
    cases.push_back(exact("CloseNameWithSlash" + suffix, {"CLOSE " + std::string(name) + " ;"}, ""));
  }
  cases.push_back(exact("CloseWithoutName", {"CLOSE ;"}, ""));
  // The trailing slash makes writeFiles create d.txt as a folder, so the name exists but has no
  // lines to replay.
  HostileCase folder = exact("OpenOfAFolder", {"OPEN d ;"}, "");
  folder.files = filesGiven({{"d.txt/", ""}});
  cases.push_back(folder);
  cases.push_back(exact("OpenWithoutName", {"OPEN ;"}, ""));
  return cases;
}

std::vector<HostileCase> fatalStatements() {
  // After the message come the types of T's columns, one per line, in column order.
  const std::string listing = std::string(msg::kValuesShouldBe) + "INTEGER\nVARCHAR(10)\n";
  std::vector<HostileCase> cases = {
      fatal("NoStatement", {";"}, std::string(msg::kNotACommand)),
      fatal("LowerCaseKeyword", {"show T ;"}, std::string(msg::kNotACommand)),
      fatal("StringIntoInteger", {"INSERT INTO T VALUES FROM ( \"5\" , \"x\" ) ;"},
            std::string(msg::kInsertedString) + listing),
      fatal("OrderingOnString", {"X <- select ( b > \"1\" ) T ;"}, std::string(msg::kNotInteger)),
      fatal("ProjectWithoutList", {"X <- project T ;"}, std::string(msg::kProjectionSyntax)),
      fatal("RenameCountAfterAStoredRename", {"X <- rename ( p ) ( rename ( e f ) T ) ;"},
            std::string(msg::kRenameCountMismatch)),
  };
  HostileCase exitLine = exact("Exit", {"EXIT ;"}, "");
  // EXIT halts with 0, so it needs a status of its own; without one the child would be expected to
  // survive.
  exitLine.status = 0;
  cases.push_back(exitLine);
  // A fatal line in the middle of a replay ends the replay; the lines before
  // it keep their effect.
  HostileCase replay = changing("FatalLineInAReplay", {"OPEN bad ;"}, std::string(msg::kNotACommand), rowsOfTAre(3));
  replay.status = 1;
  replay.files = filesGiven(
      {{"bad.txt", "INSERT INTO T VALUES FROM ( 1 , \"r\" ) ;\nnonsense ;\nINSERT INTO T VALUES FROM ( 2 , \"s\" ) ;\n"}});
  cases.push_back(replay);
  // Keeps the check for three rows: EXIT in the middle of a file must stop the replay at the same
  // place as a fatal line.
  HostileCase exitReplay = replay;
  exitReplay.name = "ExitInAReplay";
  exitReplay.output = "";
  exitReplay.status = 0;
  exitReplay.files = filesGiven(
      {{"bad.txt", "INSERT INTO T VALUES FROM ( 1 , \"r\" ) ;\nEXIT ;\nINSERT INTO T VALUES FROM ( 2 , \"s\" ) ;\n"}});
  cases.push_back(exitReplay);
  return cases;
}

// A new group has to be added to this list, or its cases don't run.
std::vector<HostileCase> allCases() {
  std::vector<HostileCase> all;
  for (auto group : {truncatedStatements, choicesOfTheEngine, unreadableTypeSizes, megabyteLines, deepNesting,
                     longConditionChains, filesThatOpenEachOther, oddBytes, fileNames, fatalStatements}) {
    std::vector<HostileCase> cases = group();
    all.insert(all.end(), cases.begin(), cases.end());
  }
  return all;
}

void writeFiles(const HostileCase& c) {
  // Calling an empty std::function would throw.
  if (!c.files) return;
  for (const auto& [name, content] : c.files()) {
    // Files are written in binary mode so that carriage returns and line feeds reach the disk
    // unaltered on every platform.
    if (name.ends_with('/')) std::filesystem::create_directory(name);
    else std::ofstream(name, std::ios::binary) << content;
  }
}

// The tables are made under the policy being tested, so in the default-policy test this has to run
// inside the child.
SessionRun prepared(const HostileCase& c, ExitPolicy policy) {
  SessionRun session(policy);
  if (!c.emptyCatalogue) session.addTables();
  return session;
}

// googletest builds a fresh fixture for each test, so the two runs of a case don't share a folder.
class HostileInput : public testing::TestWithParam<HostileCase> {
 protected:
  TempDir folder;
};

TEST_P(HostileInput, SessionPolicyReportsAndGoesOn) {
  const HostileCase& c = GetParam();
  writeFiles(c);
  SessionRun session = prepared(c, ExitPolicy::EndStatement);
  // Taken after the setup and before the lines run, so the case's own files and tables don't count
  // as changes.
  const std::vector<Relation> before = session.engine.getRelations();
  const std::set<std::string> filesBefore = filesHere();

  std::string output = session.run(c.lines());

  // A failure shows at most the first 500 characters, as the output may come from a line of a
  // megabyte.
  if (c.match == Match::Exact) EXPECT_EQ(output, c.output);
  else EXPECT_NE(output.find(c.output), std::string::npos) << output.substr(0, 500);
  // Read before the Probe statement runs, so that it tells of the case's lines.
  std::optional<int> halt = session.engine.lastHalt();
  if (c.status) EXPECT_EQ(halt, c.status);
  else EXPECT_TRUE(!halt || *halt == DBEngine::kAbandonStatement) << "halted with " << *halt;
  if (c.effect == Effect::Unchanged) {
    // Compares with == inside EXPECT_TRUE so that a failure does not print whole relations.
    EXPECT_TRUE(session.engine.getRelations() == before) << "the catalogue changed";
    EXPECT_EQ(filesHere(), filesBefore);
  }
  if (c.check) c.check(session.engine);
  // The engine must still take a statement after an error, a fatal line or EXIT, and write nothing
  // left over from them.
  EXPECT_EQ(session.run({"CREATE TABLE Probe ( p INTEGER ) ;"}), "");
  // Stops the test here if the catalogue is empty, because back() would then be undefined.
  ASSERT_FALSE(session.engine.catalogue().empty());
  EXPECT_EQ(session.engine.catalogue().back().getTableName(), "Probe");
}

TEST_P(HostileInput, DefaultPolicyEndsTheProcessOnlyWhenFatal) {
  const HostileCase& c = GetParam();
  writeFiles(c);
  // The lines run in a child process, so ending it does not end the test program. _Exit leaves at
  // once, without destructors or exit handlers. The expected status is 1 for a fatal line, 0 for
  // EXIT and 42 otherwise; the empty pattern accepts any error output.
  EXPECT_EXIT(
      {
        SessionRun session = prepared(c, ExitPolicy::EndProcess);
        session.run(c.lines());
        std::_Exit(kSurvived);
      },
      testing::ExitedWithCode(c.status.value_or(kSurvived)), "");
}

// Both tests run once per case, and the case's name becomes the last part of the test's name,
// which lets a single case be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Cases, HostileInput, testing::ValuesIn(allCases()),
                         [](const testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

}  // namespace
