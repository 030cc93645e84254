#pragma once
// The menu's marks on its level number (Scripts/LevelMarks): a round badge on the number's pill
// and a line of the level's best under it.
#include "platform/objects/GameObject.h"
#include "scenes/LevelLibrary.h"

// `main`: the menu's fade group holding the level number; `manager`: where the menu's components live.
void AddLevelMarks(platform::GameObject* main, platform::GameObject& manager, const LevelSet& levels);
