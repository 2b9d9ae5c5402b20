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
  bool traces = false;                  // --traces: the "Passing ..." traces in the relsh language
  bool help = false;                    // --help
  bool version = false;                 // --version
  bool toSql = false;                   // --to-sql: print the program as SQL instead of running it
  std::string dialect;                  // --dialect NAME: the SQL engine it is for ("" the default)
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
// unknown option, a -c, --mode or --dialect without its argument, an unknown
// mode or an unknown dialect makes the error.
OptionsOrError readOptions(std::span<char* const> arguments);
