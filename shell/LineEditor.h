#pragma once
// Reads the lines of an interactive session from the terminal. With GNU
// readline or libedit (chosen when the shell is built) the line can be edited
// and earlier lines recalled, and the history is kept across sessions in a
// file; without either, lines are read as typed and no history is kept.
//
// While a LineEditor lives, Ctrl-C at the prompt abandons the line being
// typed and shows a fresh prompt, unless it follows within a second the
// Ctrl-C that stopped a statement (StatementInterrupt.h): it then ends the
// process. Between prompts it is ignored, unless a StatementInterrupt takes
// it. The destructor puts the default back.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class LineEditor {
 public:
  // `historyFile` is read now and extended with every line read; "" keeps no
  // history. A missing file is created with the first line.
  explicit LineEditor(std::string historyFile);
  ~LineEditor();
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  // Shows `prompt` (msg::kShellPrompt, or msg::kContinuationPrompt inside a
  // statement) and reads one line, without its line feed. nullopt at the end
  // of input (Ctrl-D on an empty line).
  std::optional<std::string> readLine(std::string_view prompt);

  // What Tab offers for the word being typed: given the line up to the cursor
  // and that word, the words that complete it. Without a line-editing
  // library Tab is an ordinary character and this is never called.
  using Completer = std::function<std::vector<std::string>(std::string_view before, std::string_view word)>;
  void setCompleter(Completer offered) { completer = std::move(offered); }
  const Completer& completions() const { return completer; }

 private:
  [[maybe_unused]] std::string historyFile;  // unused without a line-editing library
  Completer completer;
};
