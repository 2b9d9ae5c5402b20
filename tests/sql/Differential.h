#pragma once
// The differential check of the SQL translation: a relsh-language program
// runs in relsh and, translated, on an SQL engine, and every SHOW and, at the
// end, every relation of the catalogue must hold the same rows in the same
// order.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sql/Dialect.h"
#include "tests/sql/ProgramGenerator.h"

struct EngineCommand {
  // A shell command that runs the SQL script on its standard input and
  // writes each row of each result as one line, values separated by the
  // byte 0x1f, NULL as the byte 0x1e (so that it differs from the empty
  // text); it fails (non-zero status) on any SQL error.
  std::string command;
  Dialect dialect;
};

struct Verdict {
  enum class Kind { Agree, Refused, Mismatch } kind = Kind::Agree;
  std::string text;  // a mismatch: what differs, the program and its translation
};

// Runs `program` both ways: each chunk's text in relsh, and its text or, when
// `translateCanonical`, its canonical spelling through the translator. A
// program whose translation refuses a statement is not run (the translation
// says why; that is not a mismatch). `folder` is a scratch folder for the
// script.
Verdict checkProgram(const std::vector<ProgramChunk>& program, const EngineCommand& engine,
                     const std::string& folder, bool translateCanonical);

struct Summary {
  int agreed = 0;
  int refused = 0;
  std::map<std::string, int> refusals;  // how often each reason was given
  std::optional<std::string> mismatch;  // the first, with its seed; checking stops there
};

// The random program of `length` chunks from `seed`.
std::vector<ProgramChunk> randomProgram(unsigned seed, int length, bool plainQuotes);

// Checks `count` random programs of `length` chunks from `seed` on; the odd
// ones translate the canonical spelling. `plainQuotes` as for ProgramGenerator.
Summary checkRandomPrograms(int count, unsigned seed, int length, const EngineCommand& engine,
                            bool plainQuotes, const std::string& folder);

// The same check for `count` random programs of the plain language (relsh
// --seed) of `length` lines each.
Summary checkPlainPrograms(int count, unsigned seed, int length, const EngineCommand& engine,
                           const std::string& folder);

// The command that runs sqlite3 so, or nullopt when sqlite3 is not installed.
std::optional<EngineCommand> sqliteCommand();
