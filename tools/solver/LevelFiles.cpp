/*
 * Reads a whole level file in binary and hands its text to LoadPuzzleLevel, with the path as the
 * name that messages carry.
 */
#include "tools/solver/LevelFiles.h"

#include <fstream>
#include <sstream>

#include "Scripts/ColDetector.h"

static_assert(kLevelCount == ColDetector::kLevelCount);

bool LoadPuzzleLevelFile(const std::string& path, int index, PuzzleLevel& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return LoadPuzzleLevel(text.str(), path, index, out, error);
}
