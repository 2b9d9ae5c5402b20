// SHOW's delimited and JSON forms: the data files' own writers (DataWriters.h),
// so that what SHOW prints is what .export writes and .import reads back.
#include <iostream>

#include "storage/DataWriters.h"
#include "storage/DisplayForm.h"

namespace {
class StandardOutput : public ChunkSink {
 public:
  void write(std::string_view bytes) override { std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size())); }
};

template <typename Writer>
void printWith(Writer writer, const Relation& relation) {
  StandardOutput sink;
  OutputChunks out(&sink);
  writer(relation, out);
}
}  // namespace

void displayCsv(const Relation& relation) {
  printWith([](const Relation& shown, OutputChunks& out) { writeDelimited(shown, ',', out); }, relation);
}

void displayTsv(const Relation& relation) {
  printWith([](const Relation& shown, OutputChunks& out) { writeDelimited(shown, '\t', out); }, relation);
}

void displayJson(const Relation& relation) { printWith(writeJson, relation); }
