#pragma once
// The game scene's help beyond the puzzle: the Undo and Hint controls at the top, away from the
// control panel and clear of the level number, the hint's arrow and its dead-end notice, and the
// level change card's lines of moves and earnings; with the components that run them.
#include "platform/objects/GameObject.h"
#include "scenes/GameLook.h"
#include "scenes/LevelLibrary.h"

class HudDimmer;

struct PlayAidsParts {
  platform::GameObject* manager = nullptr;      // the game's components live here
  platform::GameObject* canvas = nullptr;       // the interface's root
  platform::GameObject* safeFrame = nullptr;    // inside the safe area
  platform::GameObject* levelChange = nullptr;  // the level change card
  platform::GameObject* gameEnd = nullptr;      // the card of the game's end
  // The controls of the actions that are not strokes: the hint pulses them.
  platform::GameObject *axisControl = nullptr, *viewControl = nullptr, *rotatorControl = nullptr,
                       *forkliftControl = nullptr;
  HudDimmer* dimmer = nullptr;  // fades the controls behind the pause menu
};

void AddPlayAids(const PlayAidsParts& parts, const GameLook& look, const LevelSet& levels,
                 const LevelFile* opened);
