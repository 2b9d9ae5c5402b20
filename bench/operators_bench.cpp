// The engine's operators on relations of three short columns
// (a INTEGER, b VARCHAR(20), c VARCHAR(20)) at 10^4, 10^5 and 10^6 rows, and
// the cross product at 10^3 x 10^3, so that the growth of each one shows.
// Relations are built once per size, outside the timed loop.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bench/BenchRows.h"
#include "engine/DBEngine.h"

namespace {

// T holds rows [0, n); U holds the second half of T and n/2 rows of its own,
// so union adds n/2 rows and difference keeps n/2.
struct Overlapping {
  Relation first;
  Relation second;
};

Overlapping makeOverlapping(std::int64_t rowCount) {
  return {makeRows("T", 0, rowCount), makeRows("U", rowCount / 2, rowCount)};
}

void setCounters(benchmark::State& state, const Relation& result) {
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["result_rows"] = result.getRowCount();
}

// One set operator on two relations of N rows that share half of them.
template <Relation (DBEngine::*setOperator)(const Relation&, const Relation&)>
void BM_SetOperator(benchmark::State& state) {
  DBEngine engine;
  Overlapping operands = makeOverlapping(state.range(0));
  Relation result("none");
  for (auto _ : state) {
    result = (engine.*setOperator)(operands.first, operands.second);
    benchmark::DoNotOptimize(result);
  }
  setCounters(state, result);
}

void BM_SetUnion(benchmark::State& state) { BM_SetOperator<&DBEngine::setUnion>(state); }
void BM_SetDiff(benchmark::State& state) { BM_SetOperator<&DBEngine::setDiff>(state); }

// Equality on b keeps one row in a hundred.
void BM_Selection(benchmark::State& state) {
  DBEngine engine;
  Relation table = makeRows("T", 0, state.range(0));
  Relation result("none");
  for (auto _ : state) {
    result = engine.selection("b", "b42", table);
    benchmark::DoNotOptimize(result);
  }
  setCounters(state, result);
}

void BM_Projection(benchmark::State& state) {
  DBEngine engine;
  Relation table = makeRows("T", 0, state.range(0));
  const std::vector<std::string> names{"c", "a"};
  Relation result("none");
  for (auto _ : state) {
    result = engine.projection(names, table);
    benchmark::DoNotOptimize(result);
  }
  setCounters(state, result);
}

// range(0) x range(0) rows.
void BM_CrossProduct(benchmark::State& state) {
  DBEngine engine;
  Relation left = makeRows("T", 0, state.range(0));
  Relation right = makeRows("U", 0, state.range(0));
  Relation result("none");
  for (auto _ : state) {
    result = engine.crossProduct(left, right);
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
  state.counters["result_rows"] = result.getRowCount();
}

}  // namespace

BENCHMARK(BM_SetUnion)->RangeMultiplier(10)->Range(10'000, 1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetDiff)->RangeMultiplier(10)->Range(10'000, 1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Selection)->RangeMultiplier(10)->Range(10'000, 1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Projection)->RangeMultiplier(10)->Range(10'000, 1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CrossProduct)->Arg(1'000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
