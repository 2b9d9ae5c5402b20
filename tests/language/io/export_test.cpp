// .export through the C++ interface: the exact text of each format, and the
// names that are refused like SAVE's.
#include <gtest/gtest.h>

#include <filesystem>

#include "storage/DataWriters.h"
#include "language/io/Export.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace {

// Compares exported relations byte for byte with the text expected of each format, then exports
// through file names. The relation made here is shared by the delimited, JSON and file tests; its
// rows hold what the formats treat differently: signs and leading zeros, delimiters, quotes, line
// breaks, an empty value and a backslash. The writers fill an OutputChunks, whose text is
// compared, while exportRelation goes from a relation's name in the engine to a file in a
// temporary folder.
Relation tricky() {
  Relation relation("T", {Attribute("n", "INTEGER", false, 0), Attribute("s", "VARCHAR", false, 9)});
  for (const auto& row : std::vector<std::vector<std::string>>{
           {"+007", "a,b"}, {"-0", "say \"hi\""}, {"x1", "two\nlines\r"}, {"5", ""}, {"-12", "tab\there\\"}}) {
    relation.insertTuple(row);
  }
  return relation;
}

std::string written(const Relation& relation, char delimiter) {
  OutputChunks out;
  writeDelimited(relation, delimiter, out);
  return out.text();
}

TEST(ExportTest, DelimitedTextQuotesOnlyWhereItMust) {
  // Integers keep their spelling here, +007 and -0. The comma, the quotes and the line break force
  // quoting; the tab and the backslash do not.
  EXPECT_EQ(written(tricky(), ','),
            "n,s\n+007,\"a,b\"\n-0,\"say \"\"hi\"\"\"\nx1,\"two\nlines\r\"\n5,\n-12,tab\there\\\n");
  // With a tab as delimiter the two swap: a,b stands bare and the value with the tab is quoted.
  EXPECT_EQ(written(tricky(), '\t'),
            "n\ts\n+007\ta,b\n-0\t\"say \"\"hi\"\"\"\nx1\t\"two\nlines\r\"\n5\t\n-12\t\"tab\there\\\"\n");
  // In a single column an empty value is written as "", since a bare one would be an empty line,
  // which .import passes over. A name that starts with a byte order mark is quoted, or a reader
  // would take the mark for the file's own.
  Relation single("U", {Attribute("\xEF\xBB\xBFv", "VARCHAR", false, 1)});
  single.insertTuple({""});
  single.insertTuple({"x"});
  EXPECT_EQ(written(single, ','), "\"\xEF\xBB\xBFv\"\n\"\"\nx\n");
}

TEST(ExportTest, JsonHasNumbersForIntegersAndEscapedStrings) {
  OutputChunks out;
  // +007 becomes 7 and -0 becomes 0, as JSON allows neither spelling; x1 is no integer and falls
  // back to a string.
  writeJson(tricky(), out);
  EXPECT_EQ(out.text(),
            "[\n{\"n\": 7, \"s\": \"a,b\"},\n{\"n\": 0, \"s\": \"say \\\"hi\\\"\"},\n"
            "{\"n\": \"x1\", \"s\": \"two\\nlines\\r\"},\n{\"n\": 5, \"s\": \"\"},\n"
            "{\"n\": -12, \"s\": \"tab\\there\\\\\"}\n]\n");
  OutputChunks empty;
  // Keys are written with the rows, so without rows even this odd column name leaves no trace.
  writeJson(Relation("E", {Attribute("c\x01", "INTEGER", false, 0)}), empty);
  EXPECT_EQ(empty.text(), "[]\n");
}

// A product's two columns a would be one key (readers keep one value) and a
// header that .import refuses; bytes that are not UTF-8 would make the JSON
// text invalid.
TEST(ExportTest, RepeatedNamesGetDistinctKeysAndEveryByteIsValidJson) {
  Relation product("P", {Attribute("a", "INTEGER", false, 0), Attribute("a", "INTEGER", false, 0),
                         Attribute("a_2", "VARCHAR", false, 9), Attribute("a", "VARCHAR", false, 9)});
  product.insertTuple({"1", "9223372036854775807", "\xff\xc3(", "\xe2\x82\xac \xed\xa0\x80 \xc0\xaf"});
  // The second a cannot become a_2, which the third column holds already, so it becomes a_3; the
  // last a becomes a_4.
  EXPECT_EQ(columnKeys(product), (std::vector<std::string>{"a", "a_3", "a_2", "a_4"}));
  OutputChunks json;
  writeJson(product, json);
  EXPECT_EQ(json.text(), "[\n{\"a\": 1, \"a_3\": 9223372036854775807, \"a_2\": \"\\udcff\\udcc3(\", "
                         "\"a_4\": \"\xe2\x82\xac \\udced\\udca0\\udc80 \\udcc0\\udcaf\"}\n]\n");
  EXPECT_EQ(written(product, ','), "a,a_3,a_2,a_4\n1,9223372036854775807,\xff\xc3(,\xe2\x82\xac \xed\xa0\x80 \xc0\xaf\n");
}

TEST(ExportTest, WritesByExtensionAndRefusesNamesOutsideTheFolder) {
  TempDir folder;
  DBEngine engine;
  engine.createTable(tricky());
  for (const char* name : {"out.json", "out.tsv", "out.csv", "out.txt"}) {
    ExportOutcome outcome = exportRelation("T", name, engine);
    EXPECT_TRUE(outcome.succeeded) << name;
    EXPECT_EQ(outcome.rows, 5u);
  }
  EXPECT_TRUE(readFile("out.json").starts_with("[\n{"));
  EXPECT_EQ(readFile("out.tsv"), written(tricky(), '\t'));
  EXPECT_EQ(readFile("out.txt"), readFile("out.csv"));
  // The length 3 keeps the zero byte in the last name; without it the string would end at a.
  for (const std::string& name : {std::string("a/b.csv"), std::string("."), std::string(".."), std::string(),
                                  std::string("a\0b", 3)}) {
    EXPECT_TRUE(exportRelation("T", name, engine).failure.ends_with("is no file name of the working directory; nothing was exported"));
  }
  EXPECT_EQ(exportRelation("Nope", "n.csv", engine).failure, "no relation is named Nope; nothing was exported");
  EXPECT_FALSE(std::filesystem::exists("n.csv"));
  std::filesystem::create_directory("taken.csv");
  EXPECT_EQ(exportRelation("T", "taken.csv", engine).failure,
            "could not write taken.csv: Is a directory; nothing was exported");
  // Four exported files and the directory taken.csv make five: the refused exports left nothing
  // behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 5);
}

}  // namespace
