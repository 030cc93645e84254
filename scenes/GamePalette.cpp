#include "scenes/GamePalette.h"

using platform::Color;

GamePalette GameScenePalette() {
  // A day that turns slowly: morning sky, sea, meadow, evening, a short blue night, and dawn
  // before the morning again. The blocks stay pale and warm against every background, and are
  // darkest where the background is, so a block never melts into the sky behind it; the night is
  // the one entry dark enough to turn the control buttons white.
  GamePalette p;
  p.fogColors = {
      Color{0.55f, 0.72f, 0.86f, 1},  // morning sky
      Color{0.42f, 0.68f, 0.70f, 1},  // sea
      Color{0.56f, 0.70f, 0.52f, 1},  // meadow
      Color{0.60f, 0.54f, 0.74f, 1},  // evening
      Color{0.22f, 0.28f, 0.44f, 1},  // night
      Color{0.82f, 0.60f, 0.58f, 1},  // dawn
  };
  p.cubeColors = {
      Color{0.96f, 0.87f, 0.80f, 1},  // peach
      Color{0.97f, 0.93f, 0.82f, 1},  // shell
      Color{0.98f, 0.95f, 0.84f, 1},  // straw
      Color{0.97f, 0.89f, 0.86f, 1},  // blush
      Color{0.80f, 0.84f, 0.93f, 1},  // moonlit
      Color{0.99f, 0.93f, 0.84f, 1},  // cream
  };
  return p;
}
