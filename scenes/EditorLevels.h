#pragma once
// The editor's drafts as level files and back, and the limits a draft keeps to: those of the
// level check and of share codes, so that whatever the editor makes can be played and shared.
#include "Scripts/LevelDraft.h"
#include "scenes/LevelFile.h"

DraftLimits EditorLimits();

// The draft as a level that names both its stocks (a made level has no index to take them from).
LevelFile DraftLevel(const LevelDraft& draft);

// Puts a level into the draft (stocks it does not name are 0) and forgets the draft's history;
// false, with the draft unchanged, for a level beyond the editor's limits.
bool LoadDraft(const LevelFile& level, LevelDraft& draft);

// The level a new draft starts from: a start, a path and a finish, ready to play and change.
LevelFile StarterLevel();
