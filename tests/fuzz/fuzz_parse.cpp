// The fuzz target of the statement language: every line runs through parse
// under the library's default settings (see FuzzHarness.h for the checks).
#include "FuzzHarness.h"
#include "ScratchFolder.h"
#include "language/Parser.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enterScratchFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return runFuzzInput(data, size, [](const std::string& line, DBEngine& engine) { parse(line, engine); },
                      EngineSettings{});
}
