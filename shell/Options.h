#pragma once
// The command line of relsh: `relsh [options] [FILE ...]`.

#include <span>
#include <string>
#include <vector>

struct ShellOptions {
  bool sample = false;                  // --sample: the relation Food first
  bool seed = false;                    // --seed: the plain language, none of the additions
  std::string mode;                     // --mode MODE (--table: table); "" keeps the default
  bool bail = false;                    // -bail: a script ends at its first error
  bool noWarnings = false;              // --no-warnings: only error diagnostics
  bool quiet = false;                   // -q: no "Passing ..." traces
  bool help = false;                    // --help
  bool version = false;                 // --version
  unsigned threads = 0;                 // --threads N: operators' threads; 0: one per core
  std::vector<std::string> statements;  // -c STATEMENT, in order
  std::vector<std::string> files;       // in order; "-" is standard input
};

struct OptionsOrError {
  ShellOptions options;
  std::string error;  // the line for standard error, "" when the command line is good
};

// Reads the arguments after the program name. Options and FILEs may be mixed;
// after "--" every argument is a FILE, and a lone "-" is always one. The first
// unknown option, a -c or --mode without its argument, or an unknown mode
// makes the error.
OptionsOrError readOptions(std::span<char* const> arguments);
