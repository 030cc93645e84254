/*
 * Turns level text into the solver's PuzzleLevel: the text is parsed, then checked, and only then
 * are its pieces given roles and its stocks settled. Stocks that the file leaves out come from the
 * ColDetector tables by level index.
 */
#include "tools/solver/PuzzleLevel.h"

#include <fstream>
#include <sstream>

#include "Scripts/ColDetector.h"
#include "scenes/LevelFile.h"

namespace {

// InTable bounds an index by kLevelCount, but the tables it guards are ColDetector's; with unequal
// counts an index could pass the check and miss the table.
static_assert(kLevelCount == ColDetector::kLevelCount);

bool InTable(int levelIndex) { return levelIndex >= 0 && levelIndex < kLevelCount; }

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
  // An index outside the table, such as -1, gives a stock of 0 instead of reading out of bounds.
  return InTable(levelIndex) ? ColDetector::RotatorTable()[static_cast<std::size_t>(levelIndex)] : 0;
}
int ForkliftStock(int levelIndex) {
  return InTable(levelIndex) ? ColDetector::ForkliftTable()[static_cast<std::size_t>(levelIndex)] : 0;
}

bool LoadPuzzleLevel(std::string_view text, std::string_view fileName, int index, PuzzleLevel& out,
                     std::string& error) {
  LevelFile file;
  if (!ParseLevelFile(text, fileName, file, error)) return false;
  if (!CheckLevel(file, fileName, error)) return false;

  PuzzleLevel level;
  level.fileName = std::string(fileName);
  level.index = index;
  // Only a missing stock line falls back to the index: a file that states 0 rotators keeps 0,
  // whatever the table holds.
  level.rotators = file.rotators.value_or(RotatorStock(index));
  level.forklifts = file.forklifts.value_or(ForkliftStock(index));
  for (const LevelPiece& filePiece : file.pieces) {
    PuzzlePiece piece;
    piece.kind = KindOfName(filePiece.name);
    piece.cell = filePiece.cell;
    piece.line = filePiece.line;
    if (piece.kind == PieceKind::SpawnPoint) level.spawn = piece.cell;  // the last one wins, as in the game
    level.pieces.push_back(piece);
  }
  // Each failure returns before this point, so a refused level leaves `out` as it was.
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
