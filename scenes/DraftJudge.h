#pragma once
// The editor's judge: the level check the game and the solver share, then the solver's search
// for the fewest actions and, one kind of play taken away at a time, for the ideas the level
// needs. Played as the game plays a level of its own: in the last level's slot, with every
// control and the draft's own stocks.
#include <memory>

#include "Scripts/LevelJudge.h"

// The search gives up beyond this many positions: a level that opens more ways than that is
// too big to judge on a phone (a shipped level opens at most about 15 000).
inline constexpr std::size_t kJudgeStateLimit = 250000;

std::unique_ptr<LevelJudge> MakeDraftJudge(std::size_t stateLimit = kJudgeStateLimit);
