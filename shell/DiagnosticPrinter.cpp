/*
 * Formats diagnostics and writes them to standard error. The caller sets the source and the
 * running line first; report then places the column within that line and, in an interactive
 * session, adds the line and a caret.
 */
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
  // Columns count bytes from 1, so column 1 gives a bare caret. A column past the end is cut to
  // the line's length.
  std::string caret;
  std::string_view before = line.substr(0, std::min(line.size(), column - 1));
  for (std::size_t position = 0; position < before.size();) {
    if (before[position] == '\t') {
      caret.push_back('\t');
      ++position;
      continue;
    }
    // Steps over UTF-8 continuation bytes, so a character is measured whole: a two-byte letter one
    // cell wide adds one blank, not two.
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
  // Only a view is kept; the text is not copied.
  lineText = text;
}

namespace {
}  // namespace

void DiagnosticPrinter::report(const Diagnostic& diagnostic) {
  if (diagnostic.severity == Severity::Warning && !warnings) return;
  std::cout.flush();
  // A diagnostic with its own source brings its own line and column. The running line is not its
  // text, so it is not echoed.
  if (!diagnostic.source.empty()) {
    std::cerr << msg::diagnosticLine(diagnostic.source, diagnostic.line, diagnostic.column,
                                     severityWord(diagnostic.severity), diagnostic.text);
    return;
  }
  TextPlace at = placeInText(lineText, diagnostic.column, lineNumber);
  std::string line = msg::diagnosticLine(source, at.line, at.column, severityWord(diagnostic.severity), diagnostic.text);
  if (interactive) {
    line.append("  ").append(at.lineText).push_back('\n');
    // Column 0 means no known column, so no caret is drawn.
    if (at.column > 0) line.append("  ").append(caretLine(at.lineText, at.column)).push_back('\n');
  }
  std::cerr << line;
}
