/*
 * Estimates from tokens alone, before a line runs, how many cells it could produce, and compares
 * that with fixed bounds. An ordinary line is measured against the catalogue's present shape; an
 * OPEN is measured by adding up the lines of its file. Separately, the catalogue and log as they
 * stand are checked between lines.
 */
#include "WorkBudget.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string_view>
#include <vector>

#include "engine/FileName.h"
#include "language/Parser.h"

namespace {
// The largest relation the catalogue may come to hold, in rows and columns.
struct Shape {
  // Starting at one keeps the estimate above zero for an empty catalogue.
  double rows = 1;
  double columns = 1;
};

// The row and column maxima may come from different relations, which can only raise the estimate.
Shape shapeOf(const DBEngine& engine) {
  Shape shape;
  for (const Relation& relation : engine.catalogue()) {
    shape.rows = std::max(shape.rows, static_cast<double>(relation.getRowCount()));
    shape.columns = std::max(shape.columns, static_cast<double>(relation.getSize()));
  }
  return shape;
}

double countOf(const TokenList& tokens, std::string_view word) {
  return static_cast<double>(std::count(tokens.begin(), tokens.end(), word));
}

// The cells one line may produce; widens `shape` by what the line may store.
double estimateLine(const std::string& line, Shape& shape) {
  TokenList tokens = tokenize(line);
  if (tokens.empty()) return 0;
  double products = countOf(tokens, "*");
  double unions = countOf(tokens, "+") + countOf(tokens, "||");
  // With 10 rows, one "*" and one "+", this gives (2 * 10)^2 = 400 rows. Doubles grow towards
  // infinity instead of wrapping, so a huge estimate still fails the comparison with the bound.
  double rows = std::pow((unions + 1) * shape.rows, products + 1);
  // The token count stands in for the columns a line might name itself.
  double columns = (products + 1) * std::max(shape.columns, static_cast<double>(tokens.size()));
  // Tested before INSERT, since the relation form may add a whole relation's rows and not just
  // one.
  if (countOf(tokens, "RELATION") > 0) {
    shape.rows += rows;
  } else if (tokens.front() == "INSERT") {
    shape.rows += 1;
  } else {
    shape.rows = std::max(shape.rows, rows);
  }
  shape.columns = std::max(shape.columns, columns);
  return rows * columns;
}

// The lines that `OPEN name ;` would replay; none when the file is missing.
std::vector<std::string> replayedLines(const TokenList& tokens) {
  std::vector<std::string> lines;
  if (tokens.size() < 2 || !isWorkingDirectoryName(tokens[1])) return lines;
  std::ifstream file(statementFileName(tokens[1]));
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

bool replayAllowed(const TokenList& tokens, const DBEngine& engine) {
  std::vector<std::string> lines = replayedLines(tokens);
  if (lines.size() > WorkBudget::kMaxReplayLines) return false;
  if (engine.commandLog().size() + lines.size() > WorkBudget::kMaxLogLines) return false;
  Shape shape = shapeOf(engine);
  double cells = 0;
  // The shape carries over from line to line: starting at 10 rows, two RELATION lines without
  // operators raise it to 20 and then 40.
  for (const std::string& line : lines) cells += estimateLine(line, shape);
  return cells <= WorkBudget::kMaxCellsPerLine;
}
}  // namespace

bool WorkBudget::engineWithinBounds(const DBEngine& engine) {
  if (engine.commandLog().size() > kMaxLogLines) return false;
  double cells = 0;
  for (const Relation& relation : engine.catalogue()) {
    cells += static_cast<double>(relation.getRowCount()) * relation.getSize();
  }
  return cells <= kMaxCatalogueCells;
}

bool WorkBudget::allows(const std::string& line, const DBEngine& engine) {
  TokenList tokens = tokenize(line);
  if (tokens.empty()) return true;
  if (tokens.front() == "OPEN") return replayAllowed(tokens, engine);
  Shape shape = shapeOf(engine);
  return estimateLine(line, shape) <= kMaxCellsPerLine;
}
