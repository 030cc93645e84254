/*
 * Keeps the pieces and stocks of a level and changes them through records that can be played both
 * ways. Place, Remove and SetStock check the limits first, then hand an edit to Commit, which
 * applies it and pushes it on the undo stack; Undo and Redo carry edits between the two stacks.
 * Records name pieces by index, so edits have to be taken back and replayed in strict stack order.
 */
#include "Scripts/LevelDraft.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <tuple>

namespace {

constexpr const char* kPickup = "RotatorCollectible";
constexpr const char* kSpawn = "SpawnPoint";

}  // namespace

const DraftPiece* LevelDraft::At(glm::ivec3 cell) const {
  for (const DraftPiece& piece : pieces_)
    if (piece.cell == cell) return &piece;
  return nullptr;
}

// Searched from the back because Load accepts several starts and the last one counts: a start at
// (2, 0, 1) puts the cube at (2, 1, 1).
std::optional<glm::ivec3> LevelDraft::CubeCell() const {
  for (auto piece = pieces_.rbegin(); piece != pieces_.rend(); ++piece)
    if (piece->name == kSpawn) return piece->cell + glm::ivec3(0, 1, 0);
  return std::nullopt;
}

int LevelDraft::Count(const std::string& name) const {
  return static_cast<int>(
      std::count_if(pieces_.begin(), pieces_.end(), [&](const DraftPiece& p) { return p.name == name; }));
}

bool LevelDraft::InReach(glm::ivec3 cell) const {
  return std::abs(cell.x) <= limits_.reach && std::abs(cell.y) <= limits_.reach &&
         std::abs(cell.z) <= limits_.reach;
}

// Everything is checked before the first assignment, so a refused level leaves the draft and its
// history as they were.
bool LevelDraft::Load(std::vector<DraftPiece> pieces, int rotators, int forklifts) {
  if (pieces.size() > limits_.maxPieces) return false;
  for (int stock : {rotators, forklifts})
    if (stock < 0 || stock > limits_.maxStock) return false;
  std::set<std::tuple<int, int, int>> cells;
  int pickups = 0;
  for (const DraftPiece& piece : pieces) {
    if (!InReach(piece.cell) || !cells.emplace(piece.cell.x, piece.cell.y, piece.cell.z).second) return false;
    if (piece.name == kPickup && ++pickups > limits_.maxPickups) return false;
  }
  pieces_ = std::move(pieces);
  rotators_ = rotators;
  forklifts_ = forklifts;
  // Old edits hold indices into the list just replaced and would hit the wrong pieces.
  undo_.clear();
  redo_.clear();
  revision_ = ++lastRevision_;
  return true;
}

DraftRefusal LevelDraft::Place(const std::string& name, glm::ivec3 cell) {
  if (!InReach(cell)) return DraftRefusal::OutOfReach;
  if (At(cell)) return DraftRefusal::Occupied;
  // A new start needs the cell over it free; other pieces must not go where the cube begins. A
  // start may go into the present cube's cell, since the old start turns into a block in the same
  // edit.
  if (name == kSpawn ? At(cell + glm::ivec3(0, 1, 0)) != nullptr : CubeCell() == cell)
    return DraftRefusal::CubesCell;
  if (pieces_.size() >= limits_.maxPieces) return DraftRefusal::TooManyPieces;
  if (name == kPickup && Count(kPickup) >= limits_.maxPickups) return DraftRefusal::TooManyPickups;
  Edit edit;
  if (name == kSpawn) {
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
      if (pieces_[i].name != kSpawn) continue;
      Change rename{Change::Rename, i, pieces_[i], "Block"};
      edit.push_back(rename);
    }
  }
  // Appended at the end, so no other piece's index shifts; the renames before it leave the order
  // alone too.
  Change insert{Change::Insert, pieces_.size(), DraftPiece{name, cell}, {}};
  edit.push_back(insert);
  Commit(std::move(edit));
  return DraftRefusal::None;
}

DraftRefusal LevelDraft::Remove(glm::ivec3 cell) {
  for (std::size_t i = 0; i < pieces_.size(); ++i) {
    if (pieces_[i].cell != cell) continue;
    // Index and piece are both recorded so that Undo puts it back at the same place in child
    // order.
    Commit({Change{Change::Erase, i, pieces_[i], {}}});
    return DraftRefusal::None;
  }
  return DraftRefusal::Empty;
}

DraftRefusal LevelDraft::SetStock(DraftStock which, int value) {
  if (value < 0 || value > limits_.maxStock) return DraftRefusal::StockRange;
  if (value == stock(which)) return DraftRefusal::Unchanged;
  Change change{Change::Stock, 0, {}, {}};
  change.which = which;
  change.from = stock(which);
  change.to = value;
  Commit({change});
  return DraftRefusal::None;
}

void LevelDraft::Apply(const Change& change, bool forward) {
  const auto at = pieces_.begin() + static_cast<std::ptrdiff_t>(change.index);
  switch (change.kind) {
    case Change::Insert:
      if (forward)
        pieces_.insert(at, change.piece);
      else
        pieces_.erase(at);
      break;
    case Change::Erase:
      if (forward)
        pieces_.erase(at);
      else
        pieces_.insert(at, change.piece);
      break;
    case Change::Rename:
      at->name = forward ? change.name : change.piece.name;
      break;
    case Change::Stock:
      (change.which == DraftStock::Rotators ? rotators_ : forklifts_) = forward ? change.to : change.from;
      break;
  }
}

void LevelDraft::Commit(Edit edit) {
  for (const Change& change : edit) Apply(change, true);
  undo_.push_back(std::move(edit));
  if (undo_.size() > kHistoryLimit) undo_.erase(undo_.begin());
  // Undone edits were recorded against the state before this one, so their indices may no longer
  // fit.
  redo_.clear();
  revision_ = ++lastRevision_;
}

bool LevelDraft::Undo() {
  if (undo_.empty()) return false;
  Edit edit = std::move(undo_.back());
  undo_.pop_back();
  // Last change first, so each one finds the list as it left it.
  for (auto change = edit.rbegin(); change != edit.rend(); ++change) Apply(*change, false);
  redo_.push_back(std::move(edit));
  revision_ = ++lastRevision_;
  return true;
}

bool LevelDraft::Redo() {
  if (redo_.empty()) return false;
  Edit edit = std::move(redo_.back());
  redo_.pop_back();
  for (const Change& change : edit) Apply(change, true);
  // Pushed directly, since Commit would clear the edits still waiting to be redone.
  undo_.push_back(std::move(edit));
  revision_ = ++lastRevision_;
  return true;
}

// Unchanged reads as empty like None, so a step that changes nothing shows no complaint.
std::string RefusalText(DraftRefusal refusal, const DraftLimits& limits) {
  switch (refusal) {
    case DraftRefusal::None:
    case DraftRefusal::Unchanged:
      return "";
    case DraftRefusal::Occupied:
      return "That cell is taken";
    case DraftRefusal::CubesCell:
      return "The cube starts there: keep it free";
    case DraftRefusal::OutOfReach:
      return "Too far out: pieces stay within " + std::to_string(limits.reach) + " cells";
    case DraftRefusal::TooManyPickups:
      return "At most " + std::to_string(limits.maxPickups) + " pick-ups";
    case DraftRefusal::TooManyPieces:
      return "At most " + std::to_string(limits.maxPieces) + " pieces";
    case DraftRefusal::Empty:
      return "Nothing there";
    case DraftRefusal::StockRange:
      return "A stock runs from 0 to " + std::to_string(limits.maxStock);
  }
  return "";
}
