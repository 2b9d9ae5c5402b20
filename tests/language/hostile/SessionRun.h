#pragma once
// Runs statement lines through parse on an engine of its own, with the
// dispatcher's traces off, in the working directory, and keeps what they wrote.
// The hostile-input tests build on it.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "language/Parser.h"
#include "tests/support/CaptureStdout.h"

class SessionRun {
 public:
  explicit SessionRun(ExitPolicy policy = ExitPolicy::EndStatement) {
    engine.settings().exitPolicy = policy;
    engine.settings().traces = false;
  }

  // The output of the lines, which run one after another.
  std::string run(const std::vector<std::string>& lines) {
    CaptureStdout out;
    for (const std::string& line : lines) parse(line, engine);
    return out.take();
  }

  // A relation T ( a INTEGER , b VARCHAR(10) ) holding (5, x) and (6, y), a
  // relation N of three INTEGER columns and no rows, and a relation E without
  // columns.
  void addTables() {
    run({"CREATE TABLE T ( a INTEGER , b VARCHAR(10) ) ;", "INSERT INTO T VALUES FROM ( 5 , \"x\" ) ;",
         "INSERT INTO T VALUES FROM ( 6 , \"y\" ) ;", "CREATE TABLE N ( x INTEGER , y INTEGER , z INTEGER ) ;",
         "CREATE TABLE E ( ) ;"});
  }

  DBEngine engine;
};

// The names of the files in the working directory.
inline std::set<std::string> filesHere() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// The values of column `column` of `relation`, row by row.
inline std::vector<std::string> columnOf(const Relation& relation, int column) {
  std::vector<std::string> values;
  for (int row = 0; row < relation.getRowCount(); ++row) values.push_back(relation.getTuple(row)[column]);
  return values;
}
