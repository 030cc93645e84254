#include "Scripts/PuzzleLevel.h"

#include "Scripts/ColDetector.h"

namespace {

bool InTable(int levelIndex) { return levelIndex >= 0 && levelIndex < ColDetector::kLevelCount; }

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
