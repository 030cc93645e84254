/*
 * Turns level text, or a level already parsed, into the solver's level through one shared check
 * and conversion; the result is built in a local and moved out last, so a refusal leaves the
 * caller's level as it was.
 */
#include "scenes/PuzzleLevelFile.h"

#include <utility>

#include "scenes/LevelCheck.h"

bool LoadPuzzleLevel(std::string_view text, std::string_view fileName, int index, PuzzleLevel& out,
                     std::string& error) {
  LevelFile file;
  if (!ParseLevelFile(text, fileName, file, error)) return false;
  return PuzzleLevelOf(file, fileName, index, out, error);
}

bool PuzzleLevelOf(const LevelFile& file, std::string_view fileName, int index, PuzzleLevel& out,
                   std::string& error) {
  if (!CheckLevel(file, fileName, error)) return false;
  PuzzleLevel level;
  level.fileName = std::string(fileName);
  level.index = index;
  // A stock the file names as 0 stays 0; only an absent one takes the value for this index.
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
  out = std::move(level);
  return true;
}
