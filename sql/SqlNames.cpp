#include "sql/SqlNames.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// Reserved words of the SQL standard and of the engines the translation runs
// on, lower case and sorted: sqlite3's, every keyword that PostgreSQL's
// pg_get_keywords() and DuckDB's duckdb_keywords() list as anything but
// unreserved (tests/sql/keywords/ holds both lists whole, and bench/sql_check.py
// runs every name of them through the translation on both engines), and
// PostgreSQL's system columns, which no table may name a column.
constexpr std::array<std::string_view, 268> kReserved = {
    "abort", "action", "add", "after", "all", "alter", "always", "analyse", "analyze", "and",
    "anti", "any", "array", "as", "asc", "asof", "asymmetric", "at", "attach", "authorization",
    "autoincrement", "before", "begin", "between", "bigint", "binary", "bit", "boolean", "both",
    "by", "cascade", "case", "cast", "char", "character", "check", "cmax", "cmin", "coalesce",
    "collate", "collation", "column", "columns", "commit", "concurrently", "conflict", "constraint",
    "create", "cross", "ctid", "cube", "current", "current_catalog", "current_date", "current_role",
    "current_schema", "current_time", "current_timestamp", "current_user", "cursor", "database",
    "day", "dec", "decimal", "default", "deferrable", "deferred", "delete", "desc", "describe",
    "detach", "distinct", "do", "drop", "each", "else", "end", "escape", "except", "exclude",
    "exclusive", "exists", "explain", "extract", "fail", "false", "fetch", "filter", "first",
    "float", "following", "for", "foreign", "freeze", "from", "full", "function", "generated",
    "glob", "grant", "greatest", "group", "grouping", "grouping_id", "groups", "having", "hour",
    "if", "ignore", "ilike", "immediate", "in", "index", "indexed", "initially", "inner", "inout",
    "insert", "instead", "int", "integer", "intersect", "interval", "into", "is", "isnull", "join",
    "key", "lambda", "last", "lateral", "leading", "least", "left", "like", "limit", "localtime",
    "localtimestamp", "map", "match", "materialized", "minus", "minute", "month", "national",
    "natural", "nchar", "no", "none", "normalize", "not", "nothing", "notnull", "null", "nullif",
    "nulls", "numeric", "of", "offset", "oid", "on", "only", "or", "order", "others", "out",
    "outer", "over", "overlaps", "overlay", "partition", "pivot", "pivot_longer", "pivot_wider",
    "placing", "plan", "position", "positional", "pragma", "preceding", "precision", "primary",
    "qualify", "raise", "range", "real", "recursive", "references", "regexp", "reindex", "release",
    "rename", "replace", "restrict", "returning", "right", "rollback", "rollup", "row", "rows",
    "sample", "savepoint", "second", "select", "semi", "session_user", "set", "setof", "show",
    "similar", "smallint", "some", "struct", "substring", "summarize", "symmetric", "table",
    "tableoid", "tablesample", "temp", "temporary", "then", "ties", "time", "timestamp", "to",
    "trailing", "transaction", "treat", "trigger", "trim", "true", "try_cast", "union", "unique",
    "unknown", "unpack", "unpivot", "update", "user", "using", "vacuum", "values", "varchar",
    "variadic", "verbose", "view", "virtual", "when", "where", "window", "with", "within",
    "without", "xmax", "xmin", "xmlattributes", "xmlconcat", "xmlelement", "xmlexists", "xmlforest",
    "xmlnamespaces", "xmlparse", "xmlpi", "xmlroot", "xmlserialize", "xmltable", "year"};

std::string lowered(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

bool isPlainCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isPlainIdentifier(std::string_view word) {
  if (word.empty() || (word.front() >= '0' && word.front() <= '9')) return false;
  return std::all_of(word.begin(), word.end(), isPlainCharacter);
}

// `wanted` in plain characters: every other byte becomes "_", and a name that
// would begin with a digit or be empty (or reserved) gets a letter in front.
std::string plainSpelling(std::string_view wanted) {
  std::string spelling;
  for (char c : wanted) spelling += isPlainCharacter(c) ? c : '_';
  if (spelling.empty() || (spelling.front() >= '0' && spelling.front() <= '9')) {
    spelling.insert(0, "x");
  }
  if (isReservedName(spelling)) spelling += "_";
  return spelling;
}

// ord names the row-order column, w1, w2, ... the steps of a query.
bool isTranslatorName(std::string_view lower) {
  if (lower == "ord") return true;
  if (lower.size() < 2 || lower.front() != 'w') return false;
  return std::all_of(lower.begin() + 1, lower.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool isReservedName(std::string_view word) {
  std::string lower = lowered(word);
  return isTranslatorName(lower) ||
         std::binary_search(kReserved.begin(), kReserved.end(), std::string_view(lower));
}

std::string SqlNameSet::claim(std::string_view wanted) {
  std::string base =
      isPlainIdentifier(wanted) && !isReservedName(wanted) ? std::string(wanted)
                                                           : plainSpelling(wanted);
  std::string name = base;
  for (int suffix = 2; taken.count(lowered(name)) > 0; ++suffix) {
    name = base + "_" + std::to_string(suffix);
  }
  taken.insert(lowered(name));
  return name;
}

void SqlNameSet::release(std::string_view name) { taken.erase(lowered(name)); }
