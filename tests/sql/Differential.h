#pragma once
// The differential check of the SQL translation: a program runs in relsh and,
// translated, on an SQL engine, and every SHOW and, at the end, every relation
// of the catalogue (older relations of a reused name too) must hold the same
// rows in the same order.

#include <optional>
#include <string>
#include <vector>

#include "sql/Dialect.h"

struct EngineCommand {
  // A shell command that runs the SQL script on its standard input and
  // writes each row of each result as one line, values separated by the
  // byte 0x1f; it fails (non-zero status) on any SQL error.
  std::string command;
  Dialect dialect;
};

struct Verdict {
  enum class Kind { Agree, Refused, Mismatch } kind = Kind::Agree;
  std::string text;  // a mismatch: what differs, the program and its translation
};

// Runs `program` both ways. A program whose translation refuses a statement
// is not run (the translation says why; that is not a mismatch). `folder` is a
// scratch folder for the script.
Verdict checkProgram(const std::vector<std::string>& program, const EngineCommand& engine,
                     const std::string& folder);

struct Summary {
  int agreed = 0;
  int refused = 0;
  std::optional<std::string> mismatch;  // the first, with its seed; checking stops there
};

// Checks `count` random programs of `length` lines from `seed` on;
// `plainQuotes` and `extended` as for ProgramGenerator.
Summary checkRandomPrograms(int count, unsigned seed, int length, const EngineCommand& engine,
                            bool plainQuotes, bool extended, const std::string& folder);

// The command that runs sqlite3 so, or nullopt when sqlite3 is not installed.
std::optional<EngineCommand> sqliteCommand();
