#pragma once
// Level files on disk for the solver's tools: the game reads its levels through the backend,
// the tools straight from a path.
#include <string>

#include "scenes/LevelLibrary.h"  // kLevelCount
#include "scenes/PuzzleLevelFile.h"

// LoadPuzzleLevel of the file at `path`; a file that cannot be read is an error naming it.
bool LoadPuzzleLevelFile(const std::string& path, int index, PuzzleLevel& out, std::string& error);
