#pragma once
// The small set of level overrides the monkey plays with, made from its seed: whole sets of
// random small levels, a set that replaces only a few levels, and two sets the game must refuse
// at start (a malformed file, and a level file that exists but cannot be read).
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "scenes/LevelFile.h"

namespace monkey {

struct LevelOverride {
  std::string folder;
  // Empty for a set the game must play; otherwise the file the game must name when it refuses
  // to start.
  std::string refusedFile;
};

// A random small level: a spawn point, a winding path of blocks that climbs and falls, a
// finish at its end, and hollow blocks, rotators and floating rotators on the way; one piece
// per cell.
LevelFile RandomLevel(std::mt19937_64& random);

// Writes the sets into `workDir` (created if needed).
std::vector<LevelOverride> MakeLevelOverrides(const std::string& workDir, std::uint64_t seed);

}  // namespace monkey
