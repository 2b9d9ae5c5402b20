#include "engine/MemoryLimit.h"

#include <cstdint>
#include <iostream>
#include <optional>
#include <string_view>

#include "engine/DBEngine.h"
#include "engine/EngineMessages.h"
#include "storage/MemoryGuard.h"

namespace {
// The message on standard output, as every failure of a statement is
// written in the plain language, and as an error diagnostic on the line, so
// that a script's standard error shows it among the others (the relsh
// language, whose standard output holds results only, writes just that).
void sayAndDiagnose(std::string_view message, DBEngine& engine) {
  if (!engine.settings().extensions) std::cout << message;
  if (message.ends_with('\n')) message.remove_suffix(1);
  engine.diagnose(Severity::Error, 0, std::string(message));  // counts the error also without a sink
}

constexpr std::size_t kCellOverhead = sizeof(std::uint64_t);  // one end offset per cell
// Smaller needs are not measured: kMemoryReserve covers them.
constexpr std::size_t kMeasuredBytes = std::size_t{1} << 20;

// The statement ends, and the run goes on under either exit policy. Its line
// is left out of saved files like a fatal one's: whether memory suffices
// depends on where a file is replayed, and the line changed nothing here.
void refuse(std::string_view message, DBEngine& engine) {
  sayAndDiagnose(message, engine);
  engine.haltRun(DBEngine::kAbandonStatement);
  if (std::optional<std::size_t> line = engine.runningLine()) engine.commandLog().markFatal(*line);
}
}  // namespace

std::size_t resultBytes(std::size_t cells, std::size_t bytes) {
  std::size_t overhead = 0;
  std::size_t total = 0;
  if (__builtin_mul_overflow(cells, kCellOverhead, &overhead)) return SIZE_MAX;
  if (__builtin_add_overflow(overhead, bytes, &total)) return SIZE_MAX;
  return total;
}

std::size_t relationBytes(const Relation& relation) {
  std::size_t cells = 0;
  std::size_t bytes = 0;
  for (const Attribute& column : relation.getAttributes()) {
    cells += column.getCells().size();
    bytes += column.getCells().byteCount();
  }
  return resultBytes(cells, bytes);
}

bool refuseBeyondMemory(std::size_t bytes, DBEngine& engine) {
  if (bytes < kMeasuredBytes || memoryAllows(bytes)) return false;
  refuse(msg::kBeyondMemory, engine);
  return true;
}

bool refuseFailedAllocation(Relation& relation, DBEngine& engine) {
  if (!relation.allocationFailed()) return false;
  relation.clearAllocationFailure();
  refuseOutOfMemory(engine);
  return true;
}

void refuseOutOfMemory(DBEngine& engine) { refuse(msg::kOutOfMemory, engine); }

void reportDroppedLine(DBEngine& engine) {
  sayAndDiagnose(msg::kLineTooLong, engine);
}
