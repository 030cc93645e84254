#include "Scripts/Blink.h"

#include "platform/objects/Engine.h"
#include "platform/render/Material.h"

using namespace platform;

void Blink::Update() {
  const float dt = Time::deltaTime();
  if (!(timeLeft > dt)) {
    if (myMat) myMat->color = targetColor;
    if (playerMat) playerMat->color = targetColor;
    targetColor = Engine::Current().random().ColorHSV(0, 1, 0.5f, 0.85f, 0.85f, 1);
    timeLeft = 1;
  } else {
    // The even approach: a share of what is left that grows as the time left shrinks, so the
    // colour arrives exactly when the time runs out.
    if (myMat) myMat->color = Color::Lerp(myMat->color, targetColor, dt / timeLeft);
    if (playerMat) playerMat->color = Color::Lerp(playerMat->color, targetColor, dt / timeLeft);
    timeLeft -= dt;
  }
}

void Blink::BeatColor() {
  if (playerMat) playerMat->color = Color{1, 1, 1, 1};
}
