// A statement asked to stop (DBEngine::cancellation, what Ctrl-C sets in an
// interactive session) stops at its next operator check point, stores
// nothing, and halts as cancelled; the request ends with the line, so the
// next statement runs whole. Each case runs on one thread and on several.
#include <gtest/gtest.h>

#include <string>

#include "language/Parser.h"

namespace {

DBEngine sessionWithKeys(unsigned threads) {
  DBEngine engine;
  engine.settings().exitPolicy = ExitPolicy::EndStatement;
  engine.settings().extensions = true;
  engine.settings().traces = false;
  engine.settings().threads = threads;
  parse("CREATE TABLE T ( n INTEGER , m INTEGER ) ;", engine);
  for (int n = 0; n < 2000; ++n) {
    parse("INSERT INTO T VALUES FROM ( " + std::to_string(n) + " , " + std::to_string(n % 7) + " ) ;", engine);
  }
  parse("D <- project ( m ) T ;", engine);
  return engine;
}

TEST(CancellationTest, AStatementAskedToStopStoresNothingAndTheNextRuns) {
  const char* statements[] = {"G <- group ( m ) ( count * as c ) T ;", "G <- T join T ;", "G <- T semijoin T ;",
                              "G <- T antijoin T ;", "G <- T divide D ;"};
  for (unsigned threads : {1u, 4u}) {
    for (const char* statement : statements) {
      DBEngine engine = sessionWithKeys(threads);
      engine.cancellation()->store(Cancellation::kAskedToStop);
      parse(statement, engine);
      EXPECT_EQ(engine.lastHalt(), DBEngine::kCancelledStatement) << statement << " on " << threads;
      EXPECT_TRUE(engine.takeCancelled()) << statement;
      EXPECT_FALSE(engine.isRelation("G")) << statement;
      parse(statement, engine);
      EXPECT_EQ(engine.lastHalt(), std::nullopt) << statement;
      EXPECT_TRUE(engine.isRelation("G")) << statement;
    }
  }
}

}  // namespace
