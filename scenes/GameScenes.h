#pragma once
// Registers the game's scenes ("MMenu", "SampleScene", "Shop", "Skins") with an engine.
#include <string>

#include "platform/objects/Engine.h"

struct GameOptions {
  std::string levelsDir;  // overrides built-in level files where DIR/NN.level exists; may be empty
  int level = 0;          // level index handed to the game scene
  // A share code, or a whole link ending in "#level=CODE": the game scene plays that level
  // instead of the 30 until the player leaves it for another scene. May be empty.
  std::string openCode;
};

// Returns false with a message when the level files can't be loaded or the code can't be read.
bool RegisterGameScenes(platform::Engine& engine, const GameOptions& options, std::string& error);

// Puts every static of the game's components back to its program-start value, so that a test
// starts from a fresh program.
void ResetGameStatics();
