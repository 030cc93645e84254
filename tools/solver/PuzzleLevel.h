#pragma once
// A level as the solver sees it: its pieces by role, in child order, with the line each came
// from, and the stocks and controls that its level index gives the player.
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "scenes/LevelCheck.h"
#include "scenes/LevelLibrary.h"  // kLevelCount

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
// check that the game shares refuses levels beyond either.
inline constexpr int kSolverCoordinateLimit = kLevelReach;
inline constexpr int kMaxCollectibles = kMaxLevelPickups;

struct PuzzleLevel {
  std::string fileName;             // for messages
  int index = 0;                    // level index: decides stocks and which buttons exist
  std::vector<PuzzlePiece> pieces;  // in child order, pick-ups too
  glm::ivec3 spawn{0};              // the last "SpawnPoint"; the cube starts one cell above it
  int rotators = 0;                 // stock at the start of an attempt
  int forklifts = 0;
};

// Reads a level file's text; its stocks are the file's stock lines, else those of `index`. On a
// malformed line, or a level that the game's level check refuses (CheckLevel: no "SpawnPoint",
// no "Finish", two pieces in one cell, too many pick-ups, a piece beyond the solver's reach),
// returns false with the game's own message, "FILE:LINE: what is wrong" (or "FILE: what is
// wrong" when no single line is at fault).
bool LoadPuzzleLevel(std::string_view text, std::string_view fileName, int index, PuzzleLevel& out,
                     std::string& error);

// The same from a file on disk; a file that cannot be read is an error naming it.
bool LoadPuzzleLevelFile(const std::string& path, int index, PuzzleLevel& out, std::string& error);
