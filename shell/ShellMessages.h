#pragma once
// The texts of the relsh shell: usage, banner, prompt, and its errors, which
// go to standard error, one line each.
//
// Every text relsh prints lives in one header per layer (storage/Messages.h,
// engine/EngineMessages.h, language/LanguageMessages.h, shell/ShellMessages.h),
// so that a change of wording is one edit. The texts are exact: a message that
// ends without a line feed is continued by whatever is printed next, and
// callers rely on that.

#include <string>
#include <string_view>

namespace msg {

// The relsh shell. Errors go to standard error, one line each.
inline constexpr std::string_view kShellUsage =
    "Usage: relsh [options] [FILE ...]\n"
    "Runs statements, one per line: those given with -c first, then every\n"
    "FILE in order (- is standard input). With neither, reads standard input,\n"
    "as an interactive session when it is a terminal.\n"
    "\n"
    "Options:\n"
    "  -c STATEMENT  run STATEMENT (repeatable, in order)\n"
    "  --sample      start with the sample relation Food\n"
    "  --seed        the plain statement language, without relsh's additions\n"
    "  --table       show relations as a grid of rows\n"
    "  -q            leave out the \"Passing ...\" trace lines\n"
    "  --help        show this help and exit\n"
    "  --version     show the version and exit\n"
    "  --            end of options: every later argument is a FILE\n"
    "\n"
    "Exit status: 0 after the last line or EXIT ;, 1 when a script reported an\n"
    "error or could not write its output, 2 for a wrong option or an unreadable\n"
    "FILE (under --seed: 1 only after a fatal error).\n";
inline std::string shellVersion(std::string_view version) {
  return "relsh " + std::string(version) + "\n";
}
inline std::string shellBanner(std::string_view version) {
  return "relsh " + std::string(version) +
         ": statements end in \" ;\", EXIT ; leaves, relsh --help lists the options\n";
}
inline constexpr std::string_view kShellPrompt = "relsh> ";
inline std::string shellUnknownOption(std::string_view option) {
  return "relsh: unknown option " + std::string(option) + " (relsh --help lists the options)\n";
}
inline constexpr std::string_view kShellMissingStatement =
    "relsh: option -c needs a statement\n";
inline std::string shellCannotRead(std::string_view file, std::string_view reason) {
  return "relsh: cannot read " + std::string(file) + ": " + std::string(reason) + "\n";
}

}  // namespace msg
