#pragma once
// What the level change card says beyond the two level numbers: the moves the level took against
// the fewest that finish it, and what the finish earned (the coins and the next level of a first
// finish, a new best on a replay). It also keeps the level's best in the saved store. The last
// level's card and a shared level's say how many moves they took.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/PuzzleLevel.h"
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace platform {
class Text;
}  // namespace platform

class LevelCard : public platform::Component {
 public:
  // Scene values.
  platform::Ref<platform::Text> movesLine, earnedLine;  // on the level change card
  platform::Ref<platform::Text> endMovesLine;           // on the card of the game's end
  std::vector<PuzzleLevel> levels;                      // as the solver reads them, by level index
  bool opened = false;                                  // the last slot holds a shared level

  // The level's fewest moves are worked out while it is played, in this share of a frame.
  static constexpr std::chrono::microseconds kSearchSlice{1000};

  void Update() override;

  // The card's lines for `moves` against `fewest` (-1: unknown or none).
  static std::string MovesText(int moves, int fewest);

 private:
  int filledFor_ = -1;    // the build of the level whose finish the card shows
  bool waiting_ = false;  // shown before the fewest moves were known
  int moves_ = 0;
  int fewestFor_ = -1;  // the build of the level whose fewest moves are below
  std::optional<int> fewest_;
  void Fill(int fewest);
};
