#include "shell/DiagnosticPrinter.h"

#include <iostream>

#include "shell/ShellMessages.h"
#include "storage/TextWidth.h"

namespace {
std::string_view severityWord(Severity severity) {
  switch (severity) {
    case Severity::Error: return "error";
    case Severity::Warning: return "warning";
    case Severity::Note: return "note";
  }
  return "error";
}

// A line of blanks that puts a caret under byte column `column` of `line`:
// tabs are kept, so that the terminal moves the caret as it moved the text.
std::string caretLine(std::string_view line, std::size_t column) {
  std::string caret;
  std::string_view before = line.substr(0, std::min(line.size(), column - 1));
  for (std::size_t position = 0; position < before.size();) {
    if (before[position] == '\t') {
      caret.push_back('\t');
      ++position;
      continue;
    }
    std::size_t next = position + 1;
    while (next < before.size() && (static_cast<unsigned char>(before[next]) & 0xC0) == 0x80) ++next;
    caret.append(displayWidth(before.substr(position, next - position)), ' ');
    position = next;
  }
  caret.push_back('^');
  return caret;
}
}  // namespace

void DiagnosticPrinter::setSource(std::string name, bool isInteractive) {
  source = std::move(name);
  interactive = isInteractive;
}

void DiagnosticPrinter::setLine(std::size_t number, std::string_view text) {
  lineNumber = number;
  lineText = text;
}

namespace {
// The line of `text` that holds 1-based byte `column`, its number counted
// from `first`, and the column within it.
struct Placed {
  std::size_t number;
  std::size_t column;
  std::string_view line;
};
Placed place(std::string_view text, std::size_t first, std::size_t column) {
  std::size_t start = 0;
  std::size_t number = first;
  for (std::size_t i = 0; column > 0 && i + 1 < column && i < text.size(); ++i) {
    if (text[i] != '\n') continue;
    ++number;
    start = i + 1;
  }
  std::size_t end = text.find('\n', start);
  std::string_view line = text.substr(start, end == std::string_view::npos ? text.size() - start : end - start);
  return {number, column > 0 ? column - start : 0, line};
}
}  // namespace

void DiagnosticPrinter::report(const Diagnostic& diagnostic) {
  if (diagnostic.severity == Severity::Warning && !warnings) return;
  std::cout.flush();
  if (!diagnostic.source.empty()) {
    std::cerr << msg::diagnosticLine(diagnostic.source, diagnostic.line, diagnostic.column,
                                     severityWord(diagnostic.severity), diagnostic.text);
    return;
  }
  Placed at = place(lineText, lineNumber, diagnostic.column);
  std::string line = msg::diagnosticLine(source, at.number, at.column, severityWord(diagnostic.severity), diagnostic.text);
  if (interactive) {
    line.append("  ").append(at.line).push_back('\n');
    if (at.column > 0) line.append("  ").append(caretLine(at.line, at.column)).push_back('\n');
  }
  std::cerr << line;
}
