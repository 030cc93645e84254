#include "tools/solver/PuzzleLevel.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

#include "Scripts/ColDetector.h"
#include "scenes/LevelFile.h"

namespace {

static_assert(kLevelCount == ColDetector::kLevelCount);

bool InTable(int levelIndex) { return levelIndex >= 0 && levelIndex < kLevelCount; }

std::string CellText(glm::ivec3 cell) {
  return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ", " + std::to_string(cell.z) + ")";
}

std::string At(std::string_view fileName, int line) {
  return std::string(fileName) + ":" + std::to_string(line) + ": ";
}

}  // namespace

PieceKind KindOfName(std::string_view name) {
  if (name == "SpawnPoint") return PieceKind::SpawnPoint;
  if (name == "Finish") return PieceKind::Finish;
  if (name == "Hollow") return PieceKind::Hollow;
  if (name == "Rotator") return PieceKind::Rotator;
  if (name == "HollowRotator") return PieceKind::HollowRotator;
  if (name == "RotatorCollectible") return PieceKind::RotatorCollectible;
  return PieceKind::Block;
}

bool IsRotatorKind(PieceKind kind) { return kind == PieceKind::Rotator || kind == PieceKind::HollowRotator; }
bool IsHollowKind(PieceKind kind) { return kind == PieceKind::Hollow || kind == PieceKind::HollowRotator; }

// The tables the level controller deals from at every attempt: a level proved with other numbers
// would count on gadgets the player never gets.
int RotatorStock(int levelIndex) {
  return InTable(levelIndex) ? ColDetector::RotatorTable()[static_cast<std::size_t>(levelIndex)] : 0;
}
int ForkliftStock(int levelIndex) {
  return InTable(levelIndex) ? ColDetector::ForkliftTable()[static_cast<std::size_t>(levelIndex)] : 0;
}

bool LoadPuzzleLevel(std::string_view text, std::string_view fileName, int index, PuzzleLevel& out,
                     std::string& error) {
  LevelFile file;
  if (!ParseLevelFile(text, fileName, file, error)) return false;

  PuzzleLevel level;
  level.fileName = std::string(fileName);
  level.index = index;
  level.rotators = RotatorStock(index);
  level.forklifts = ForkliftStock(index);

  bool haveSpawn = false, haveFinish = false;
  int collectibles = 0;
  std::map<std::tuple<int, int, int>, std::size_t> occupant;  // cell -> first piece there
  for (std::size_t i = 0; i < file.pieces.size(); ++i) {
    PuzzlePiece piece;
    piece.kind = KindOfName(file.pieces[i].name);
    piece.cell = file.pieces[i].cell;
    piece.line = file.pieces[i].line;
    for (int axis = 0; axis < 3; ++axis) {
      if (std::abs(piece.cell[axis]) > kSolverCoordinateLimit) {
        error = At(fileName, piece.line) + "piece at " + CellText(piece.cell) + " lies farther than " +
                std::to_string(kSolverCoordinateLimit) + " cells from the origin";
        return false;
      }
    }
    // One piece per cell: two blocks in one cell would count twice in every list, and a pick-up
    // inside a block could never be reached.
    const auto key = std::make_tuple(piece.cell.x, piece.cell.y, piece.cell.z);
    if (auto found = occupant.find(key); found != occupant.end()) {
      const PuzzlePiece& other = level.pieces[found->second];
      error = At(fileName, piece.line) + "'" + file.pieces[i].name + "' at " + CellText(piece.cell) +
              " shares its cell with the piece of line " + std::to_string(other.line);
      return false;
    }
    occupant.emplace(key, level.pieces.size());
    if (piece.kind == PieceKind::SpawnPoint) {
      level.spawn = piece.cell;  // the last one wins, as when the level is built
      haveSpawn = true;
    }
    if (piece.kind == PieceKind::Finish) haveFinish = true;
    if (piece.kind == PieceKind::RotatorCollectible && ++collectibles > kMaxCollectibles) {
      error = At(fileName, piece.line) + "more than " + std::to_string(kMaxCollectibles) +
              " RotatorCollectible pieces";
      return false;
    }
    level.pieces.push_back(piece);
  }
  if (!haveSpawn) {
    error = std::string(fileName) + ": no SpawnPoint: the cube would have nowhere to start";
    return false;
  }
  if (!haveFinish) {
    error = std::string(fileName) + ": no Finish: the level could never end";
    return false;
  }
  out = std::move(level);
  return true;
}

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
