#pragma once
// The SQL engines a translation is written for, and the few spellings in
// which they differ. Everything else the translator writes is SQL that all of
// them run.

#include <optional>
#include <string>
#include <string_view>

enum class DialectName { Portable, Sqlite, Duckdb, Postgres, Spark };

struct Dialect {
  DialectName name = DialectName::Portable;
  std::string_view textType = "VARCHAR";  // a string type without a length limit
  // Spark reads a backslash in a string literal as an escape (and '' as two
  // literals side by side); the others take the text as written, with '' for '.
  bool backslashEscapes = false;
  // Spark changes only tables of some storage formats in place, so its
  // UPDATE and DELETE rebuild the table under its own name.
  bool rebuildOnChange = false;
  // What makes text compare in byte order where it is sorted (relsh's order
  // for text), written after the value; nullopt where the engines this
  // dialect is for spell it in different ways.
  std::optional<std::string_view> byteOrder = std::nullopt;
  // Bytes the engine refuses in text: invalid UTF-8 (every engine but sqlite
  // checks it). NUL is refused everywhere.
  bool needsUtf8 = true;
  // The quotient of two integers, rounded toward zero, with `{a}` and `{b}`
  // for the operands; nullopt where the engines this dialect is for spell it
  // in different ways (DuckDB's "/" gives a fraction, PostgreSQL's on the
  // NUMERIC of a SUM too).
  std::optional<std::string_view> integerQuotient = std::nullopt;
  // PostgreSQL runs a FULL OUTER JOIN only on equalities between the two
  // sides (a condition it can hash or merge), or on a condition always true.
  bool fullJoinOnEqualitiesOnly = true;
};

// `a` divided by `b` in `dialect`'s spelling of integerQuotient, which it has.
std::string quotientOf(const Dialect& dialect, const std::string& a, const std::string& b);

// The dialect of a --dialect argument ("sqlite", "duckdb", "postgres",
// "spark"); nullopt for any other word.
std::optional<Dialect> dialectNamed(std::string_view word);

// The default: the SQL that sqlite, DuckDB and PostgreSQL all run.
Dialect portableDialect();
