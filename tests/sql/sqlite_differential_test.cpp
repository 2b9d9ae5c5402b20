// Random programs run in relsh and, translated to SQL, in sqlite3: every SHOW
// and every relation at the end must hold the same rows in the same order; in
// the relsh language and in the plain one.
// RELSH_SQL_PROGRAMS sets how many programs (a longer run); sqlite3 missing
// skips the check.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "tests/sql/Differential.h"
#include "tests/support/TempDir.h"

namespace {
int programCount(int fallback) {
  const char* count = std::getenv("RELSH_SQL_PROGRAMS");
  return count != nullptr ? std::atoi(count) : fallback;
}
}  // namespace

TEST(SqlDifferential, RandomProgramsAgreeWithSqlite) {
  std::optional<EngineCommand> sqlite = sqliteCommand();
  if (!sqlite) GTEST_SKIP() << "sqlite3 is not installed: the SQL translation is not checked";
  TempDir folder;
  Summary summary =
      checkRandomPrograms(programCount(2020), 1, 30, *sqlite, false, folder.where().string());
  EXPECT_FALSE(summary.mismatch) << *summary.mismatch;
  std::cout << summary.agreed << " programs agree, " << summary.refused << " refused\n";
}

TEST(SqlDifferential, PlainProgramsAgreeWithSqlite) {
  std::optional<EngineCommand> sqlite = sqliteCommand();
  if (!sqlite) GTEST_SKIP() << "sqlite3 is not installed: the SQL translation is not checked";
  TempDir folder;
  Summary summary = checkPlainPrograms(programCount(300), 1, 30, *sqlite, folder.where().string());
  EXPECT_FALSE(summary.mismatch) << *summary.mismatch;
  std::cout << summary.agreed << " plain programs agree, " << summary.refused << " refused\n";
}
