#pragma once
// The even approach that the colour cycling shares: each frame a colour moves towards its target
// by the fraction frame time / time left of what remains. The fraction grows as the time left
// shrinks, so the colour runs along a straight line at an even pace and lands on the target when
// the time runs out.
#include <algorithm>

#include "platform/Color.h"

inline platform::Color ApproachColor(platform::Color current, platform::Color target, float dt, float timeLeft) {
  const float t = std::clamp(dt / timeLeft, 0.0f, 1.0f);
  return platform::Color{current.r + (target.r - current.r) * t, current.g + (target.g - current.g) * t,
                         current.b + (target.b - current.b) * t, current.a + (target.a - current.a) * t};
}
