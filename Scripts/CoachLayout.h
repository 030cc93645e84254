#pragma once
// Where a first-time hint stands on the screen: its bubble and the tip that points at what it
// names. Plain geometry in screen pixels (y up), apart from the Coach so that it reads on its own.
//
// The bubble goes on the side of the target asked for where it fits between the level number's
// band at the top and the control panel's at the bottom, else on the other side; across, it is
// centred over the target as far as the screen's sides let it. A target in the level (a block, a
// pick-up) keeps the bubble off the level itself where the free bands above or below it have
// room, and its tip then stands right over the target, pointing down at it.
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "platform/services/Input.h"

struct HintAim {
  explicit HintAim(platform::PixelRect at, bool withTip = true, bool underIt = false)
      : target(at), pointer(withTip), below(underIt) {}

  platform::PixelRect target;
  bool pointer = true;                       // with the tip
  bool below = false;                        // the bubble under the target rather than over it, where it fits
  std::optional<platform::PixelRect> clear;  // keep the bubble off this (the level on the screen)
};

struct HintRoom {
  platform::PixelRect safe;   // the screen's safe area
  float top = 0, bottom = 0;  // bands kept free at the top and the bottom of the safe area
  float edge = 0;             // distance kept from the safe area's sides
  float gap = 0;              // between the target, the tip and the bubble
  float tip = 0;              // the tip's height
};

struct HintLayout {
  glm::vec2 bubble{0};  // the bubble's middle
  glm::vec2 tip{0};     // the tip's middle
  bool tipDown = true;  // the tip points down (it stands over the target)
};

HintLayout LayOutHint(const HintAim& aim, glm::vec2 bubbleSize, const HintRoom& room);

// The bubble's size, in canvas units, for `text` (its lines split at '\n') in letters of the
// hint's size: as wide as its longest line, about, and as tall as its lines.
glm::vec2 BubbleSize(const std::string& text);
