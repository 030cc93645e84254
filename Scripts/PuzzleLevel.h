#pragma once
// A level as the solver sees it: its pieces by role, in child order, with the line each came
// from, and the stocks and controls that its level index gives the player. The game builds one
// from the level it plays (for the hint and the level's fewest moves), the tools from a level
// file (scenes/PuzzleLevelFile).
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

enum class PieceKind : unsigned char {
  Block,
  SpawnPoint,
  Finish,
  Hollow,
  Rotator,
  HollowRotator,
  RotatorCollectible
};

// The role of a piece name, compared exactly; any other word is a plain block.
PieceKind KindOfName(std::string_view name);
bool IsRotatorKind(PieceKind kind);  // "Rotator" or "HollowRotator": fires when stood on
bool IsHollowKind(PieceKind kind);   // "Hollow" or "HollowRotator": its hollow entry moves with it

struct PuzzlePiece {
  PieceKind kind = PieceKind::Block;
  glm::ivec3 cell{0};
  int line = 0;  // line of the level file, for messages
};

// The per-level stocks handed out at every attempt, and the first level index whose control
// panel shows the rotator and the forklift button.
int RotatorStock(int levelIndex);
int ForkliftStock(int levelIndex);
inline constexpr int kFirstRotatorButtonLevel = 11;
inline constexpr int kFirstForkliftButtonLevel = 21;

// The solver keeps cells in small integers and taken pick-ups as bits of one mask; the level
// check that the game shares (scenes/LevelCheck) refuses levels beyond either.
inline constexpr int kSolverCoordinateLimit = 40;
inline constexpr int kMaxCollectibles = 16;

struct PuzzleLevel {
  std::string fileName;             // for messages
  int index = 0;                    // level index: decides stocks and which buttons exist
  std::vector<PuzzlePiece> pieces;  // in child order, pick-ups too
  glm::ivec3 spawn{0};              // the last "SpawnPoint"; the cube starts one cell above it
  int rotators = 0;                 // stock at the start of an attempt
  int forklifts = 0;
};
