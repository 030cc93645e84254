#pragma once
// The fewest actions that finish a level from its start, as the solver finds them: the figure
// the level change card and the menu hold the player's moves against. Worked out a slice at a
// time (the game never waits for it), one level at a time, and kept for the rest of the run.
#include <chrono>
#include <optional>

#include "Scripts/PuzzleLevel.h"

class FewestMoves {
 public:
  // The level's fewest moves, -1 when nothing finishes it, or nullopt while its search is under
  // way; each call goes on with the search for `budget`. Asking for another level drops a search
  // not yet over (it starts again when that level is asked for again).
  static std::optional<int> Of(const PuzzleLevel& level, std::chrono::steady_clock::duration budget);
  static void ResetStatics();
};
