#pragma once
// The fuzz harness runs in a folder of its own, so that SAVE and OPEN touch
// nothing else, and empties it before every input, so that an input never
// replays a file that an earlier input saved (replays stay deterministic).

// Makes a fresh temporary folder (in /dev/shm when there is one: SAVE syncs
// its file) the working directory. Ends the process when it cannot.
void enterScratchFolder();
// Removes everything in the working directory, which enterScratchFolder made.
void emptyScratchFolder();
// Leaves the scratch folder and removes it.
void removeScratchFolder();
