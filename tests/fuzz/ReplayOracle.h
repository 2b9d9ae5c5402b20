#pragma once
// The fuzz target's oracle: a saved run rebuilds what it held. It saves the
// engine's run, replays the file on a fresh engine with the same settings and
// compares the catalogues. Runs whose log holds a line that saving leaves out
// for a reason other than being a SAVE or OPEN statement (SHOW and CLOSE
// lines, queries named SHOW..., CLOSE..., SAVE... or OPEN...) are passed over:
// leaving those out changes the rebuilt catalogue by design. So are runs with
// a line nested nearly as deep as the bound, which a replay nests one level
// deeper.

#include "engine/DBEngine.h"

// Null when the replay rebuilt the catalogue (or the run was passed over);
// otherwise what went wrong.
const char* replayDiffers(DBEngine& engine);
