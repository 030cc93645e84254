/*
 * Copies pieces and stocks between a draft and a level file, keeping the order of the pieces. The
 * limits come from the constants of the level check and the share code, so a change there reaches
 * the editor by itself.
 */
#include "scenes/EditorLevels.h"

#include "scenes/LevelCheck.h"
#include "scenes/ShareCode.h"

DraftLimits EditorLimits() {
  DraftLimits limits;
  limits.reach = kLevelReach;
  limits.maxPickups = kMaxLevelPickups;
  limits.maxPieces = kMaxSharePieces;
  limits.maxStock = kMaxLevelStock;
  return limits;
}

LevelFile DraftLevel(const LevelDraft& draft) {
  LevelFile level;
  level.rotators = draft.stock(DraftStock::Rotators);
  level.forklifts = draft.stock(DraftStock::Forklifts);
  level.pieces.reserve(draft.pieces().size());
  int line = 2;  // the stock lines come first in the level's text
  for (const DraftPiece& piece : draft.pieces()) level.pieces.push_back({piece.name, piece.cell, ++line});
  return level;
}

bool LoadDraft(const LevelFile& level, LevelDraft& draft) {
  std::vector<DraftPiece> pieces;
  pieces.reserve(level.pieces.size());
  for (const LevelPiece& piece : level.pieces) pieces.push_back({piece.name, piece.cell});
  return draft.Load(std::move(pieces), level.rotators.value_or(0), level.forklifts.value_or(0));
}

LevelFile StarterLevel() {
  LevelFile level;
  level.rotators = 0;
  level.forklifts = 0;
  // Four cells in a row along x, from 0 to 3.
  level.pieces = {
      {"SpawnPoint", {0, 0, 0}}, {"Block", {1, 0, 0}}, {"Block", {2, 0, 0}}, {"Finish", {3, 0, 0}}};
  return level;
}
