#pragma once
// The 30 levels of the game: the built-in level files, each replaced by DIR/NN.level where a
// folder of overrides holds one.
#include <array>
#include <cstddef>
#include <string>

#include "platform/services/FileSystem.h"
#include "scenes/LevelFile.h"

inline constexpr int kLevelCount = 30;
using LevelSet = std::array<LevelFile, kLevelCount>;

// The longest level file read: every cell the level check allows (kLevelReach on each side of
// the origin, 81 cells an axis) as a piece of the longest name, with room for comments. A longer
// file is refused before it is read.
inline constexpr std::size_t kMaxLevelFileBytes = 32u << 20;

// "00.level" ... "29.level".
std::string LevelFileName(int index);

// Fills `levels`; on the first missing, unreadable or malformed file, or a level that the level
// check refuses (CheckLevel, the solver's own), returns false with a message naming the file (and
// line). An override that exists but cannot be read is an error, never a silent fall back to the
// built-in level. `files` may be null when there is no override folder.
bool LoadLevelSet(platform::FileSystem* files, const std::string& overrideDir, LevelSet& levels,
                  std::string& error);
