/*
 * Turns the argument list into a ShellOptions in one pass from left to right. Each argument is
 * tried as a FILE first, then as an option that takes a value or sets the mode, and last against
 * the table of plain flags, so whatever setFlag rejects is an unknown option. The first error
 * returns at once, with the options read so far still in the result.
 */
#include "shell/Options.h"

#include <string_view>
#include <utility>

#include "shell/ShellMessages.h"
#include "sql/Dialect.h"
#include "storage/DisplayForm.h"

namespace {

// Sets the flag that `option` names; false when it names none.
bool setFlag(std::string_view option, ShellOptions& options) {
  // Pairs each spelling with the member it sets, so two spellings of one option share a field.
  const std::pair<std::string_view, bool ShellOptions::*> flags[] = {
      {"--sample", &ShellOptions::sample}, {"--seed", &ShellOptions::seed},
      {"-bail", &ShellOptions::bail},      {"--bail", &ShellOptions::bail},
      {"--no-warnings", &ShellOptions::noWarnings},
      {"-q", &ShellOptions::quiet},        {"--traces", &ShellOptions::traces},
      {"--help", &ShellOptions::help},
      {"-h", &ShellOptions::help},         {"--version", &ShellOptions::version},
      {"--to-sql", &ShellOptions::toSql},
  };
  for (const auto& [name, flag] : flags) {
    if (option == name) {
      options.*flag = true;
      return true;
    }
  }
  return false;
}

// The size test makes a lone "-" a FILE rather than an option.
bool isOption(std::string_view argument) { return argument.size() > 1 && argument[0] == '-'; }

// A whole number from 1 to kMaxThreads, written in decimal digits only; 0 when it is not one.
unsigned threadCount(std::string_view text) {
  constexpr unsigned kMaxThreads = 1024;
  unsigned count = 0;
  for (char digit : text) {
    if (digit < '0' || digit > '9') return 0;
    count = count * 10 + static_cast<unsigned>(digit - '0');
    // Checking after each digit keeps count from overflowing on long input: it never exceeds 1024
    // * 10 + 9 = 10249. Empty text and "0" also end as 0, while "007" gives 7.
    if (count > kMaxThreads) return 0;
  }
  return count;
}

}  // namespace

OptionsOrError readOptions(std::span<char* const> arguments) {
  OptionsOrError result;
  bool optionsEnded = false;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    std::string_view argument = arguments[index];
    if (optionsEnded || !isOption(argument)) {
      result.options.files.emplace_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "-c") {
      // Steps onto the value, which is taken even when it starts with "-"; the loop's own
      // increment then passes it.
      if (++index == arguments.size()) {
        result.error = msg::kShellMissingStatement;
        return result;
      }
      result.options.statements.emplace_back(arguments[index]);
    } else if (argument == "--dialect") {
      // The bounds test must come first, since it keeps arguments[index] from being read past the
      // end.
      if (++index == arguments.size() || !dialectNamed(arguments[index])) {
        result.error = msg::kShellBadDialect;
        return result;
      }
      result.options.dialect = arguments[index];
    } else if (argument == "--threads") {
      if (++index == arguments.size() || threadCount(arguments[index]) == 0) {
        result.error = msg::kShellBadThreads;
        return result;
      }
      result.options.threads = threadCount(arguments[index]);
    } else if (argument == "--table") {
      // Shares its field with --mode, so the later of the two wins.
      result.options.mode = "table";
    } else if (argument == "--mode") {
      if (++index == arguments.size() || !displayFormNamed(arguments[index])) {
        result.error = msg::shellBadMode(index == arguments.size() ? "" : arguments[index]);
        return result;
      }
      result.options.mode = arguments[index];
    } else if (!setFlag(argument, result.options)) {
      result.error = msg::shellUnknownOption(argument);
      return result;
    }
  }
  return result;
}
