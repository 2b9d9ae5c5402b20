/*
 * Looks a relation up in the engine and streams it to a file: the writer chosen by the file's
 * suffix fills an OutputChunks, whose sink appends to an AtomicFile. The file name and the
 * relation are checked before the target is constructed, and success is reported only once commit
 * has returned true.
 */
#include "language/io/Export.h"

#include <cstring>

#include "engine/AtomicFile.h"
#include "engine/FileName.h"
#include "language/LanguageMessages.h"
#include "storage/DataWriters.h"
#include "storage/Printable.h"

namespace {
class AtomicFileSink : public ChunkSink {
 public:
  explicit AtomicFileSink(AtomicFile& file) : file(file) {}
  void write(std::string_view bytes) override { file.append(bytes); }

 private:
  AtomicFile& file;
};

ExportOutcome failed(std::string failure) {
  ExportOutcome outcome;
  outcome.failure = std::move(failure);
  return outcome;
}

void writeRelation(const Relation& relation, std::string_view file, OutputChunks& out) {
  // The suffix is matched by case: "t.JSON" is written with commas.
  if (file.ends_with(".json")) {
    writeJson(relation, out);
  } else {
    writeDelimited(relation, file.ends_with(".tsv") ? '\t' : ',', out);
  }
}
}  // namespace

ExportOutcome exportRelation(std::string_view relation, const std::string& file, const DBEngine& engine) {
  if (file.empty() || !isWorkingDirectoryName(file)) return failed(msg::exportInvalidName(printableText(file)));
  const Relation* source = engine.findRelation(relation);
  if (source == nullptr) {
    ExportOutcome outcome = failed(msg::exportNoRelation(printableText(relation)));
    outcome.noSuchRelation = true;
    return outcome;
  }
  // The order matters: sink refers to target and out holds sink's address, so destruction in
  // reverse leaves neither dangling.
  AtomicFile target(file);
  AtomicFileSink sink(target);
  OutputChunks out(&sink);
  writeRelation(*source, file, out);
  if (!target.commit()) return failed(msg::exportCouldNotWrite(file, std::strerror(target.error())));
  ExportOutcome outcome;
  outcome.succeeded = true;
  outcome.rows = static_cast<std::size_t>(source->getRowCount());
  return outcome;
}
