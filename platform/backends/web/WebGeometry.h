#pragma once
// The page's measures as the game's: CSS pixels (origin top-left, y down) become the canvas's
// device pixels with y up, and CSS safe-area insets become the safe rectangle. Free of
// emscripten, so it is tested natively.
#include <glm/glm.hpp>

#include "platform/services/Input.h"

namespace platform::web {

// The canvas's size in device pixels for its CSS size at the device's pixel ratio: what the
// drawing buffer must be for the picture to be sharp. Never below 1 x 1.
glm::ivec2 CanvasPixels(glm::vec2 cssSize, double devicePixelRatio);

// A point in whole CSS pixels relative to the canvas (as the browser's events give it) as a
// screen pixel of the game (y up), at the middle of that CSS pixel.
glm::vec2 CssPointToScreen(glm::vec2 cssPoint, glm::vec2 cssSize, glm::ivec2 screen);

struct CssInsets {
  float top = 0, right = 0, bottom = 0, left = 0;  // CSS pixels, as env(safe-area-inset-*)
};

// The part of the screen clear of notches and rounded corners, in screen pixels with y up.
// Insets that would leave nothing (or are not numbers) give the whole screen.
PixelRect SafeAreaFromInsets(const CssInsets& insets, glm::vec2 cssSize, glm::ivec2 screen);

}  // namespace platform::web
