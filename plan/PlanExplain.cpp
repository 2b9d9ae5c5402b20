/*
 * Lays a plan out as a text table in two passes. The first walks the tree, parent before children,
 * and collects the three cells of each line; the second pads them, since the widths are known only
 * when every node has been seen.
 */
#include "plan/PlanExplain.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "plan/Binder.h"
#include "plan/PlanMessages.h"

namespace {
struct Line {
  std::string label;
  std::string columns;
  std::string figures;
};

void collectLines(const PlanNode& node, std::size_t depth, std::vector<Line>& lines) {
  Line line{std::string(2 * depth, ' ') + node.label, "[" + columnList(node.columns) + "]", ""};
  // A node that has not run leaves its figures empty, and a base relation shows its row count
  // without a time.
  if (node.run) {
    line.figures = "rows " + std::to_string(node.run->rows);
    if (node.op != PlanOp::Relation) {
      line.figures += "  " + std::to_string(std::llround(node.run->microseconds)) + std::string(msg::kMicroseconds);
    }
  }
  lines.push_back(std::move(line));
  for (const PlanNode& child : node.children) collectLines(child, depth + 1, lines);
}
}  // namespace

std::string explainText(const PlanNode& plan) {
  std::vector<Line> lines;
  collectLines(plan, 0, lines);
  std::size_t labelWidth = 0;
  std::size_t columnsWidth = 0;
  for (const Line& line : lines) {
    labelWidth = std::max(labelWidth, line.label.size());
    columnsWidth = std::max(columnsWidth, line.columns.size());
  }
  std::string text;
  for (const Line& line : lines) {
    std::string row = line.label;
    row.resize(labelWidth + 2, ' ');
    row += line.columns;
    // With widths 25 and 12, columns start at offset 27 and figures at 41.
    row.resize(labelWidth + 2 + columnsWidth + 2, ' ');
    row += line.figures;
    while (!row.empty() && row.back() == ' ') row.pop_back();
    text += row + '\n';
  }
  return text;
}
