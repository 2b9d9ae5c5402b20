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
  // Inputs whose size is a multiple of three run in the extended language
  // (quoted values with blanks among its forms).
  EngineSettings settings;
  settings.extensions = size % 3 == 0;
  return runFuzzInput(
      data, size,
      [](DBEngine& engine) {
        return [&engine](const std::string& line) {
          parse(line, engine);
          return true;
        };
      }, settings);
}
