/*
 * Decides whether a parsed level can be played and words the first problem found. CheckLevel tests
 * the stocks, then walks the pieces in order, testing reach, cell sharing and the pick-up count,
 * and last asks for a spawn point and a finish. A refusal writes `error` and returns false; a pass
 * leaves `error` as it was.
 */
#include "scenes/LevelCheck.h"

#include <cstdlib>
#include <map>
#include <tuple>
#include <utility>

namespace {

std::string CellText(glm::ivec3 cell) {
  return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ", " + std::to_string(cell.z) + ")";
}

// The result is false whatever the input, so a caller can write the message and refuse the level
// in one return statement.
bool Fail(std::string& error, std::string_view fileName, int line, const std::string& problem) {
  error = std::string(fileName) + ":" + std::to_string(line) + ": " + problem;
  return false;
}

}  // namespace

bool CheckLevel(const LevelFile& level, std::string_view fileName, std::string& error) {
  for (const auto& [name, stock] :
       {std::pair{"Rotators", level.rotators}, std::pair{"Forklifts", level.forklifts}}) {
    // A stock the file does not name passes; a named one must lie in the range, so 0 and 9 pass
    // while -1 and 10 are refused.
    if (stock && (*stock < 0 || *stock > kMaxLevelStock)) {
      error = std::string(fileName) + ": " + name + " " + std::to_string(*stock) +
              ": a stock is a whole number from 0 to " + std::to_string(kMaxLevelStock);
      return false;
    }
  }
  bool haveSpawn = false, haveFinish = false;
  int pickups = 0;
  std::map<std::tuple<int, int, int>, int> occupant;  // cell -> line of the first piece there
  for (const LevelPiece& piece : level.pieces) {
    for (int axis = 0; axis < 3; ++axis) {
      if (std::abs(piece.cell[axis]) > kLevelReach) {
        return Fail(error, fileName, piece.line,
                    "piece at " + CellText(piece.cell) + " lies farther than " + std::to_string(kLevelReach) +
                        " cells from the origin");
      }
    }
    // One piece per cell: two blocks in one cell would count twice in every list, a spawn point
    // inside a block would start the cube in it, and a pick-up inside a block could never be
    // reached.
    const auto [found, fresh] = occupant.try_emplace({piece.cell.x, piece.cell.y, piece.cell.z}, piece.line);
    // try_emplace leaves an existing entry alone, so found->second is still the line of the piece
    // that took the cell first.
    if (!fresh) {
      return Fail(error, fileName, piece.line,
                  "'" + piece.name + "' at " + CellText(piece.cell) +
                      " shares its cell with the piece of line " + std::to_string(found->second));
    }
    if (piece.name == "SpawnPoint") haveSpawn = true;
    if (piece.name == "Finish") haveFinish = true;
    // The name is compared first, so other pieces never advance the count, and the error falls on
    // the first pick-up over the limit.
    if (piece.name == "RotatorCollectible" && ++pickups > kMaxLevelPickups) {
      return Fail(error, fileName, piece.line,
                  "more than " + std::to_string(kMaxLevelPickups) + " RotatorCollectible pieces");
    }
  }
  if (!haveSpawn) {
    error = std::string(fileName) + ": no SpawnPoint: the cube would have nowhere to start";
    return false;
  }
  if (!haveFinish) {
    error = std::string(fileName) + ": no Finish: the level could never end";
    return false;
  }
  return true;
}
