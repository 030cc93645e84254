#pragma once
// The solver's breadth-first search for the fewest actions, run a slice at a time so that the
// game can spread it over frames (the editor's live verdict). What it meets is kept in flat
// tables, never in a node per state, so that growing it stays cheap and letting it go takes no
// time worth a frame; and it reports how much it holds, so that its owner can stop it in time.
#include <chrono>
#include <cstdint>
#include <vector>

#include "Scripts/PuzzleWorld.h"

class SteppedSearch {
 public:
  using Clock = std::chrono::steady_clock;

  // `removed`: RuleBit set of kinds of play the player is denied.
  SteppedSearch(const PuzzleLevel& level, unsigned removed);

  // Looks at states until the search is over or `deadline` has passed (the clock is read after
  // each state). Returns whether it is over.
  bool Run(Clock::time_point deadline);

  bool Over() const { return over_; }
  // Over, and a way was found: its actions (none when the level starts finished).
  bool Found() const { return found_; }
  const std::vector<Action>& Way() const { return way_; }
  unsigned Used() const { return wayUsed_; }  // RuleBit set of the kinds of play the way uses
  std::size_t States() const { return states_.size(); }
  // The pieces of every arrangement the world keeps: what the world's memory grows with.
  std::size_t ArrangedPieces() const;

 private:
  // Where each state met lies in `states_`, by its key: open addressing in one array.
  class Index {
   public:
    // The node already there for the key, or -1 after putting `node` there.
    int Find(const PuzzleState::Key& key, int node);

   private:
    struct Slot {
      PuzzleState::Key key{0, 0};
      std::int32_t node = -1;
    };
    void Grow();
    std::vector<Slot> slots_ = std::vector<Slot>(1024);
    std::size_t used_ = 0;
  };

  int Add(const PuzzleState& state, int from, Action action, unsigned used);

  PuzzleWorld world_;
  std::vector<PuzzleState> states_;
  std::vector<int> parent_;
  std::vector<Action> via_;
  std::vector<unsigned> used_;
  Index index_;
  std::size_t next_ = 0;
  bool over_ = false, found_ = false;
  std::vector<Action> way_;
  unsigned wayUsed_ = 0;
};
