/*
 * Evaluates an expression for display and prints its tree as aligned text. explainExpression reads
 * the tokens, runs the evaluator with a report list and, if nothing halted, passes the tree and
 * reports to printExplanation. That flattens the tree into lines and measures them before writing,
 * since the column positions depend on the widest line. Renames made on stored relations are
 * rolled back whether or not the evaluation succeeded.
 */
#include "language/Explain.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>

#include "language/AlgebraForms.h"
#include "language/ExpressionOperators.h"
#include "language/ExpressionReader.h"
#include "language/InterpreterState.h"
#include "language/LanguageMessages.h"
#include "language/RenameJournal.h"

namespace {
std::string joined(const std::vector<std::string>& words, std::string_view separator) {
  std::string text;
  for (const std::string& word : words) {
    if (!text.empty()) text += separator;
    text += word;
  }
  return text;
}

// The operator and its arguments, as written.
std::string label(const ExpressionNode& node) {
  switch (node.kind) {
    case NodeKind::Relation:
      // After a failed lookup `relation` is the fallback, so its table name is shown beside the
      // word that was written.
      if (node.lookupFailed) return node.word + " (not found: " + node.relation->getTableName() + ")";
      return node.word;
    case NodeKind::Empty:
      return "empty";
    case NodeKind::Select:
      return "select ( " + joined(node.condition.toVector(), " ") + " )";
    case NodeKind::Project:
    case NodeKind::Rename:
      return node.word + " ( " + joined(node.names, " ") + " )" + (node.inPlace ? " in place" : "");
    case NodeKind::Group:
    case NodeKind::Sort:
    case NodeKind::Distinct:
      return prefixFormLabel(node);
    case NodeKind::Infix: {
      std::string text(node.infix->name);
      if (!node.condition.empty()) text += " ( " + joined(node.condition.toVector(), " ") + " )";
      return text;
    }
  }
  return node.word;
}

struct Line {
  std::string label;
  std::string columns;
  std::string figures;
};

std::string milliseconds(std::chrono::nanoseconds time) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f ms", static_cast<double>(time.count()) / 1e6);
  return text;
}

// Reports arrive children first while lines are printed parent first, so positions do not match
// and the node's address is the key. The tree must therefore not be copied or moved between
// evaluation and printing.
const NodeReport* reportOf(const ExpressionNode& node, const std::vector<NodeReport>& reports) {
  for (const NodeReport& report : reports) {
    if (report.node == &node) return &report;
  }
  return nullptr;
}

void collectLines(const ExpressionNode& node, int depth, const std::vector<NodeReport>& reports,
                  std::vector<Line>& lines) {
  Line line{std::string(2 * static_cast<std::size_t>(depth), ' ') + label(node), "", ""};
  const NodeReport* report = reportOf(node, reports);
  bool leaf = node.kind == NodeKind::Relation || node.kind == NodeKind::Empty;
  if (report != nullptr) {
    line.columns = joined(report->columns, ", ");
    line.figures = "rows " + std::to_string(report->rows);
    // The time includes the children, so the figures of nested nodes must not be added up.
    if (!leaf) line.figures += "  " + milliseconds(report->time);
  }
  lines.push_back(std::move(line));
  for (const ExpressionNode& child : node.children) collectLines(child, depth + 1, reports, lines);
}
}  // namespace

void printExplanation(const ExpressionNode& tree, const std::vector<NodeReport>& reports,
                      std::ostream& out) {
  std::vector<Line> lines;
  collectLines(tree, 0, reports, lines);
  std::size_t labelWidth = 0;
  std::size_t columnsWidth = 0;
  for (const Line& line : lines) {
    labelWidth = std::max(labelWidth, line.label.size());
    // The 2 is for the brackets. With a longest label of 10 and a longest column list of 4, the
    // bracket opens at offset 12 and the figures start at offset 20.
    columnsWidth = std::max(columnsWidth, line.columns.size() + 2);
  }
  for (const Line& line : lines) {
    std::string text = line.label;
    text.resize(labelWidth + 2, ' ');
    text += "[" + line.columns + "]";
    text.resize(labelWidth + 2 + columnsWidth + 2, ' ');
    text += line.figures;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    out << text << '\n';
  }
}

void explainExpression(const TokenList& tokens, DBEngine& engine) {
  if (tokens.empty() || tokens.back() != ";") {
    std::cout << msg::kMissingSemicolon;
    return;
  }
  std::vector<RenameUndo>& journal = interpreterState(engine).renameJournal;
  // Taken before reading, so that renames journalled before this expression are neither undone nor
  // dropped below.
  std::size_t journalMark = journal.size();
  ReadExpression read = readExpression(tokens, engine);
  if (read.outcome == Outcome::Done) {
    std::vector<NodeReport> reports;
    NodeValue value = evaluateTree(read.tree, engine, &reports);
    if (value.outcome == Outcome::Done) printExplanation(read.tree, reports, std::cout);
  }
  undoRenamesSince(engine, journalMark);
  dropRenamesSince(engine, journalMark);
  // Only at parse depth 0 is the halt cleared; at a deeper level it stays set.
  if (interpreterState(engine).parseDepth == 0) (void)engine.endHalt();
}
