#pragma once
// What makes a level playable, for the game and the level solver alike: a level that one of them
// refuses the other refuses too, with the same message.
#include <string>
#include <string_view>

#include "Scripts/PuzzleLevel.h"
#include "scenes/LevelFile.h"

// Every piece lies at most this many cells from the origin on each axis: the solver keeps cells
// in small integers, and a level beyond its reach could not be proved.
inline constexpr int kLevelReach = kSolverCoordinateLimit;
// Floating rotators a level may hold: the solver keeps the taken ones as bits of one mask.
inline constexpr int kMaxLevelPickups = kMaxCollectibles;

// Returns false with `error` = "FILE:LINE: what is wrong" (or "FILE: what is wrong" when no
// single line is at fault) for a level the puzzle cannot start from or the solver cannot prove:
// no "SpawnPoint", no "Finish", two pieces in one cell (a spawn point sharing a block's cell, a
// pick-up inside a block), more than kMaxLevelPickups pick-ups, a piece beyond kLevelReach, or
// a stock outside 0 to kMaxLevelStock (possible only for a level made in code).
bool CheckLevel(const LevelFile& level, std::string_view fileName, std::string& error);
