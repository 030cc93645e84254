#pragma once
// A level being made in the editor: its pieces in child order and the stocks it deals, changed
// one edit at a time, every edit undoable and redoable. Pieces carry the level format's role
// names ("Block", "Hollow", "Rotator", "RotatorCollectible", "SpawnPoint", "Finish"). A draft
// need not be playable (it may lack a finish while it is made); what it refuses are the things
// no level may hold: two pieces in one cell, a piece beyond the reach, too many pick-ups or
// pieces, a stock out of range.
#include <cstddef>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

struct DraftPiece {
  std::string name;
  glm::ivec3 cell{0};
  bool operator==(const DraftPiece&) const = default;
};

// What no level may go beyond; the scene hands in the level format's own numbers.
struct DraftLimits {
  int reach = 40;       // cells from the origin on each axis
  int maxPickups = 16;  // "RotatorCollectible" pieces
  std::size_t maxPieces = 1024;
  int maxStock = 9;
};

enum class DraftStock { Rotators, Forklifts };

// Why an edit did nothing.
enum class DraftRefusal {
  None,
  Occupied,
  CubesCell,  // the cell the cube starts in, over the start, stays free
  OutOfReach,
  TooManyPickups,
  TooManyPieces,
  Empty,
  StockRange,
  Unchanged
};

class LevelDraft {
 public:
  static constexpr std::size_t kHistoryLimit = 500;  // edits kept for undo

  explicit LevelDraft(DraftLimits limits = {}) : limits_(limits) {}

  const std::vector<DraftPiece>& pieces() const { return pieces_; }
  int stock(DraftStock which) const { return which == DraftStock::Rotators ? rotators_ : forklifts_; }
  const DraftLimits& limits() const { return limits_; }
  // The piece in the cell, or null.
  const DraftPiece* At(glm::ivec3 cell) const;
  int Count(const std::string& name) const;
  // The cell the cube starts in (over the last start), or none.
  std::optional<glm::ivec3> CubeCell() const;
  // Changes with every change, an undo and a redo included, and is never the same for two
  // drafts: what the view, the verdict and the keeping follow.
  int revision() const { return revision_; }

  // Replaces everything with a level read elsewhere and forgets the history. Returns false (and
  // changes nothing) for pieces that break a limit or share a cell, or a stock out of range.
  bool Load(std::vector<DraftPiece> pieces, int rotators, int forklifts);

  // Puts a piece into an empty cell. A "SpawnPoint" moves the start: a spawn point already in
  // the level becomes a plain block (the ground it was stays), so the level has one start. The
  // cell over the start, where the cube begins, is kept free: nothing goes into it, and a start
  // goes only under a free cell.
  DraftRefusal Place(const std::string& name, glm::ivec3 cell);
  DraftRefusal Remove(glm::ivec3 cell);
  DraftRefusal SetStock(DraftStock which, int value);

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  bool Undo();
  bool Redo();

 private:
  // One change of the piece list or a stock; an edit is a few of them, undone in reverse.
  struct Change {
    enum Kind { Insert, Erase, Rename, Stock } kind;
    std::size_t index = 0;
    DraftPiece piece;  // inserted or erased; for a rename, the piece before
    std::string name;  // a rename's new name
    DraftStock which = DraftStock::Rotators;
    int from = 0, to = 0;  // a stock's values
  };
  using Edit = std::vector<Change>;

  bool InReach(glm::ivec3 cell) const;
  void Apply(const Change& change, bool forward);
  void Commit(Edit edit);

  DraftLimits limits_;
  std::vector<DraftPiece> pieces_;
  int rotators_ = 0, forklifts_ = 0;
  std::vector<Edit> undo_, redo_;
  static inline int lastRevision_ = 0;
  int revision_ = ++lastRevision_;
};

// A few words for a refusal, as the editor shows them ("" for None).
std::string RefusalText(DraftRefusal refusal, const DraftLimits& limits);
