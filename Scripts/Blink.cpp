#include "Scripts/Blink.h"

#include "platform/Engine.h"
#include "platform/Material.h"

using namespace platform;

namespace {
// One step of the even approach: a fraction of the remaining difference that grows as the time
// left shrinks, so the colour arrives exactly when the time runs out.
Color Approach(Color current, Color target, float dt, float left) {
  const float t = glm::clamp(dt / left, 0.0f, 1.0f);
  return Color{current.r + (target.r - current.r) * t, current.g + (target.g - current.g) * t,
               current.b + (target.b - current.b) * t, current.a + (target.a - current.a) * t};
}
}  // namespace

void Blink::Update() {
  const float dt = Time::deltaTime();
  if (!(timeLeft > dt)) {
    if (myMat) myMat->color = targetColor;
    if (playerMat) playerMat->color = targetColor;
    targetColor = Engine::Current().random().ColorHSV(0, 1, 0.5f, 0.85f, 0.85f, 1);
    timeLeft = 1;
  } else {
    if (myMat) myMat->color = Approach(myMat->color, targetColor, dt, timeLeft);
    if (playerMat) playerMat->color = Approach(playerMat->color, targetColor, dt, timeLeft);
    timeLeft -= dt;
  }
}

void Blink::BeatColor() {
  if (playerMat) playerMat->color = Color{1, 1, 1, 1};
}
