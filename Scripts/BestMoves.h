#pragma once
// Each level's best: the fewest moves the player has finished it in, kept in the saved store
// under "bestMoves" as one line of decimal counts separated by commas, entry i for level index i
// and an empty entry for a level not finished yet ("12,10,,9"). A save without the key has no
// bests and plays as before. An entry that is not such a count (an edited store) reads as none,
// and a write replaces only its own entry, keeping the others, entries past the last level too.
#include <optional>
#include <string>

#include "platform/services/SettingsStore.h"

inline constexpr const char* kBestMovesKey = "bestMoves";
inline constexpr int kMaxCountedMoves = 9999;  // more than any player makes; longer entries read as none

std::optional<int> BestMoves(const platform::SettingsStore& store, int levelIndex);

// Keeps `moves` as the level's best when none is saved or it beats the saved one. Returns whether
// it did. Counts outside 1 to kMaxCountedMoves are not kept.
bool RecordBestMoves(platform::SettingsStore& store, int levelIndex, int moves);
