#pragma once
// The game scene's palette: the colours the level walks through, 15 seconds each. Entry i pairs
// a fog and background colour with the colour of the blocks' tops.
#include <vector>

#include "platform/services/Color.h"

struct GamePalette {
  std::vector<platform::Color> fogColors;
  std::vector<platform::Color> cubeColors;
};

GamePalette GameScenePalette();
