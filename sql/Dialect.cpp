/*
 * Builds the settings of each SQL dialect and spells integer division in them. dialectNamed()
 * starts from values shared by the named engines and overrides them for each one.
 */
#include "sql/Dialect.h"

Dialect portableDialect() { return Dialect{}; }

std::optional<Dialect> dialectNamed(std::string_view word) {
  Dialect dialect;
  // A set byteOrder lets text be ordered; portableDialect() leaves it unset, and the writers then
  // refuse such text orderings.
  dialect.byteOrder = "";
  dialect.fullJoinOnEqualitiesOnly = false;
  if (word == "sqlite") {
    dialect.name = DialectName::Sqlite;
    dialect.needsUtf8 = false;
    dialect.integerQuotient = "({a}) / ({b})";
  } else if (word == "duckdb") {
    dialect.name = DialectName::Duckdb;
    dialect.integerQuotient = "({a}) // ({b})";
  } else if (word == "postgres") {
    dialect.name = DialectName::Postgres;
    dialect.fullJoinOnEqualitiesOnly = true;
    dialect.byteOrder = " COLLATE \"C\"";
    dialect.integerQuotient = "DIV({a}, {b})";
  } else if (word == "spark") {
    dialect.name = DialectName::Spark;
    dialect.textType = "STRING";
    dialect.backslashEscapes = true;
    dialect.rebuildOnChange = true;
    dialect.integerQuotient = "({a}) DIV ({b})";
  } else {
    return std::nullopt;
  }
  return dialect;
}

// Fills the spelling in one pass, so a "{b}" inside operand `a` is copied and not replaced again.
// For postgres, x and 3 give DIV(x, 3).
std::string quotientOf(const Dialect& dialect, const std::string& a, const std::string& b) {
  std::string spelling(dialect.integerQuotient.value_or("({a}) / ({b})"));
  std::string quotient;
  for (std::size_t i = 0; i < spelling.size(); ++i) {
    if (spelling.compare(i, 3, "{a}") == 0 || spelling.compare(i, 3, "{b}") == 0) {
      quotient += spelling[i + 1] == 'a' ? a : b;
      // Together with the loop's own increment this passes the three characters of the
      // placeholder.
      i += 2;
      continue;
    }
    quotient += spelling[i];
  }
  return quotient;
}
