#pragma once
// The editor's judge: the level check the game and the solver share, then the solver's search
// for the fewest actions and, one kind of play taken away at a time, for the ideas the level
// needs. Played as the game plays a level of its own: in the last level's slot, with every
// control and the draft's own stocks.
#include <memory>

#include "Scripts/LevelJudge.h"

// A search gives up beyond this many positions (judging a shipped level, every search meets at
// most about 14 300), or when the arrangements of the pieces it keeps hold more than this many
// pieces in all (a shipped level's whole reach holds at most about 7 300): a level that opens
// more ways than that is too big to judge on a phone. The bounds keep the search's memory to a
// few megabytes and letting it go to well within a frame.
inline constexpr std::size_t kJudgeStateLimit = 60000;
inline constexpr std::size_t kJudgeArrangedPieceLimit = 50000;

std::unique_ptr<LevelJudge> MakeDraftJudge(std::size_t stateLimit = kJudgeStateLimit);
