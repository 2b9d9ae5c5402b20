#include "sql/Dialect.h"

Dialect portableDialect() { return Dialect{}; }

std::optional<Dialect> dialectNamed(std::string_view word) {
  Dialect dialect;
  dialect.byteOrder = "";
  if (word == "sqlite") {
    dialect.name = DialectName::Sqlite;
    dialect.needsUtf8 = false;
  } else if (word == "duckdb") {
    dialect.name = DialectName::Duckdb;
  } else if (word == "postgres") {
    dialect.name = DialectName::Postgres;
    dialect.byteOrder = " COLLATE \"C\"";
  } else if (word == "spark") {
    dialect.name = DialectName::Spark;
    dialect.textType = "STRING";
    dialect.backslashEscapes = true;
    dialect.rebuildOnChange = true;
  } else {
    return std::nullopt;
  }
  return dialect;
}
