#pragma once
// Registers the game's scenes ("MMenu", "SampleScene", "Shop", "Skins") with an engine.
#include <string>

#include "platform/Engine.h"

struct GameOptions {
  std::string levelsDir;  // overrides built-in level files where DIR/NN.level exists; may be empty
  int level = 0;          // level index handed to the game scene
};

// Returns false with a message when the level files can't be loaded.
bool RegisterGameScenes(platform::Engine& engine, const GameOptions& options, std::string& error);

// Puts every static of the game's components back to its program-start value, so that a test
// starts from a fresh program.
void ResetGameStatics();
