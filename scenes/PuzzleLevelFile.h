#pragma once
// A level file as the solver's level: the pieces by role, the stocks the file names or else
// those of its level index, refused with the game's own message where the game would refuse it.
#include <string>
#include <string_view>

#include "Scripts/PuzzleLevel.h"
#include "scenes/LevelFile.h"

// Reads a level file's text; its stocks are the file's stock lines, else those of `index`. On a
// malformed line, or a level that the game's level check refuses (CheckLevel: no "SpawnPoint",
// no "Finish", two pieces in one cell, too many pick-ups, a piece beyond the solver's reach),
// returns false with the game's own message, "FILE:LINE: what is wrong" (or "FILE: what is
// wrong" when no single line is at fault).
bool LoadPuzzleLevel(std::string_view text, std::string_view fileName, int index, PuzzleLevel& out,
                     std::string& error);

// The same from a level already read (the game's level set, a share code), checked as above.
bool PuzzleLevelOf(const LevelFile& file, std::string_view fileName, int index, PuzzleLevel& out,
                   std::string& error);
