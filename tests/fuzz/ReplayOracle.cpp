#include "ReplayOracle.h"

#include <algorithm>
#include <string_view>

#include "language/Parser.h"

namespace {
constexpr std::ptrdiff_t kNearTheNestingBound = 900;

bool savedAsRun(std::string_view line) {
  if (line.starts_with("SHOW") || line.starts_with("CLOSE")) return false;
  if (!line.starts_with("SAVE") && !line.starts_with("OPEN")) return true;
  TokenList tokens = tokenize(std::string(line));
  return !tokens.empty() && (tokens.front() == "SAVE" || tokens.front() == "OPEN");
}

bool nestsNearTheBound(std::string_view line) {
  return std::count(line.begin(), line.end(), '(') > kNearTheNestingBound;
}

bool replayable(const CommandLog& log) {
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (!savedAsRun(log[i]) || nestsNearTheBound(log[i])) return false;
  }
  return true;
}
}  // namespace

const char* replayDiffers(DBEngine& engine) {
  if (!replayable(engine.commandLog())) return nullptr;
  parse("SAVE relsh-oracle ;", engine);
  if (engine.lastHalt()) return "saving the run halted";
  DBEngine replay;
  replay.settings() = engine.settings();
  parse("OPEN relsh-oracle ;", replay);
  if (replay.lastHalt()) return "the saved run halted its own replay";
  if (!(replay.catalogue() == engine.catalogue())) return "the saved run rebuilt another catalogue";
  return nullptr;
}
