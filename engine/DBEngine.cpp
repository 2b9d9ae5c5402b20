// The catalogue, the command log and the end of a run.
#include "engine/DBEngine.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>

#include "engine/EngineMessages.h"
#include "engine/MemoryLimit.h"
#include "storage/WorkerThreads.h"

// Both objects exist from construction on, because pendingHalt and endHalt dereference cancel
// without testing it for null.
DBEngine::DBEngine()
    : pool(std::make_shared<WorkerPool>()), cancel(std::make_shared<CancellationFlag>(Cancellation::kRunning)) {}

void DBEngine::createTable(std::string name) { createTable(Relation(std::move(name))); }

void DBEngine::createTable(std::string name, std::vector<Attribute> attributes) {
  createTable(Relation(std::move(name), std::move(attributes)));
}

// The other overloads end here, so tablesCreated counts every table added; deleteRelation does not
// lower it. A name already in the catalogue is not refused. The push_back may move the whole
// vector, which invalidates pointers and references to relations obtained earlier.
void DBEngine::createTable(Relation relation) {
  relations.push_back(std::move(relation));
  ++tablesCreated;
}

void DBEngine::insertValues(std::string_view name, const std::vector<std::string>& values) {
  // The views point into the strings of `values`, which outlive the call, so no text is copied
  // here.
  std::vector<std::string_view> views(values.begin(), values.end());
  insertValues(name, std::span<const std::string_view>(views));
}

void DBEngine::insertValues(std::string_view name, std::span<const std::string_view> values) {
  for (Relation& relation : relations) {
    if (relation.getTableName() != name) continue;
    relation.insertRow(values);
    // Stops at the relation that ran out of memory; relations of that name earlier in the
    // catalogue keep the new row.
    if (refuseFailedAllocation(relation, *this)) return;
  }
}

void DBEngine::insertRows(std::string_view name, const Relation& rows) {
  std::vector<std::string_view> row(rows.getAttributes().size());
  // The views in `row` are taken from these objects rather than from temporaries, so they still
  // hold when insertRow reads them.
  std::vector<CellText> texts(row.size());
  for (Relation& relation : relations) {
    if (relation.getTableName() != name) continue;
    // The size to go back to: if a relation of 5 rows runs out of memory on the third new one, it
    // is cut back to 5. Relations filled before it keep all their new rows.
    int before = relation.getRowCount();
    for (int index = 0; index < rows.getRowCount(); ++index) {
      for (std::size_t column = 0; column < row.size(); ++column) {
        texts[column] = rows.getAttributes()[column].cell(index);
        row[column] = texts[column];
      }
      relation.insertRow(row);
      if (!relation.allocationFailed()) continue;
      relation.truncateRows(before);
      refuseFailedAllocation(relation, *this);
      return;
    }
  }
}

void DBEngine::storeCommands(std::string_view command) { commands.append(command); }

void DBEngine::deleteRelation(std::string_view name) {
  // Removes every relation of that name, not just the first match that lookups take. Those behind
  // move up, so pointers and catalogue indexes taken before are stale.
  std::erase_if(relations, [name](const Relation& relation) { return relation.getTableName() == name; });
}

Relation* DBEngine::findRelation(std::string_view name) {
  for (Relation& relation : relations) {
    if (relation.getTableName() == name) return &relation;
  }
  return nullptr;
}

std::vector<Relation*> DBEngine::findRelations(std::string_view name) {
  std::vector<Relation*> found;
  for (Relation& relation : relations) {
    if (relation.getTableName() == name) found.push_back(&relation);
  }
  return found;
}

const Relation* DBEngine::findRelation(std::string_view name) const {
  return const_cast<DBEngine*>(this)->findRelation(name);
}

// Compares addresses, not names, so relations sharing a name are told apart, and a pointer to a
// copy gives -1.
std::ptrdiff_t DBEngine::catalogueIndex(const Relation* relation) const {
  for (std::size_t i = 0; i < relations.size(); ++i) {
    if (&relations[i] == relation) return static_cast<std::ptrdiff_t>(i);
  }
  return -1;
}

Relation& DBEngine::getTableFromName(std::string_view name) {
  if (Relation* found = findRelation(name)) return *found;
  reportRelationMissing();
  if (diagnosing()) diagnose(Severity::Error, columnOf(name), msg::noRelationNamed(name, relationNames()));
  if (!relations.empty()) return relations.front();
  // Made afresh on each such call, so that nothing a caller wrote through an earlier returned
  // reference remains.
  emptyFallback = Relation(kTempName);
  return emptyFallback;
}

void DBEngine::reportRelationMissing() const { std::cout << msg::kRelationMissing; }

Relation DBEngine::update(Relation relation, std::string, std::string, std::string, std::string) {
  return relation;
}

void DBEngine::diagnose(Severity severity, std::size_t column, std::string text) {
  // Counted before the sink is tested, so that finalStatus sees the error even when nobody
  // receives its text.
  if (severity == Severity::Error) countError();
  if (config.diagnostics == nullptr) return;
  if (!place.replayedFile.empty()) {
    text = msg::replayedFrom(place.replayedFile, place.replayedLine) + text;
    column = 0;
  }
  config.diagnostics->report(Diagnostic{severity, column, std::move(text)});
}

void DBEngine::report(Diagnostic diagnostic) {
  if (diagnostic.severity == Severity::Error) countError();
  if (config.diagnostics != nullptr) config.diagnostics->report(diagnostic);
}

std::size_t DBEngine::columnOf(std::string_view token) const {
  std::string_view line = place.lineText;
  if (token.data() == nullptr || line.data() == nullptr) return 0;
  // Views into other text are told apart without comparing unrelated pointers.
  std::less<const char*> before;
  if (before(token.data(), line.data()) || before(line.data() + line.size(), token.data())) return 0;
  // A token 4 bytes into the line gives column 5. One that starts exactly at the line's end is
  // accepted too: in a line of 10 bytes it gives column 11.
  return static_cast<std::size_t>(token.data() - line.data()) + 1;
}

std::string DBEngine::relationNames() const {
  std::vector<std::string_view> names;
  for (const Relation& relation : relations) {
    std::string_view name = relation.getTableName();
    // Keeps the first appearance only: relations P, Q, P give "P, Q".
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  std::string joined;
  for (std::string_view name : names) {
    if (!joined.empty()) joined += ", ";
    joined += name;
  }
  return joined;
}

void DBEngine::haltRun(int status) {
  // kAbandonStatement is exempt from the exit, so under either policy it falls through to being
  // recorded below.
  if (status != kAbandonStatement && config.exitPolicy == ExitPolicy::EndProcess) {
    std::exit(finalStatus(status));
  }
  haltStatus = status;
  // `running` is empty when no log entry belongs to the statement; then there is nothing to mark.
  if (status != kAbandonStatement && running) commands.markFatal(*running);
}

int DBEngine::finalStatus(int status) {
  // Has to come before good() is tested: buffered output may fail only once it is written.
  std::cout.flush();
  // A status other than 0 is passed on as it is, so a counted error can turn 0 into 1 but never
  // replaces a fatal status.
  if (!config.errorsFailTheRun || status != 0) return status;
  if (!std::cout.good()) {
    std::cerr << msg::kOutputUnwritable;
    return 1;
  }
  return errorsReported > 0 ? 1 : 0;
}

std::optional<int> DBEngine::endHalt() {
  // A stop of the line's own statement, or of a line that OPEN replays (whose
  // halt the replay then records again), is this line's halt.
  haltStatus = pendingHalt();
  // Must follow the pendingHalt call above, which reads this flag: reset earlier, a stopped
  // statement would lose its kCancelledStatement. The reset also drops a request that no check
  // point met, so it cannot stop the next line.
  cancel->store(Cancellation::kRunning);
  lineCancelled = haltStatus == kCancelledStatement;
  lastHaltStatus = haltStatus;
  // Cleared only after the copy to lastHaltStatus, so that halted() is false for the next line
  // while lastHalt() still reports this one.
  haltStatus.reset();
  return lastHaltStatus;
}
