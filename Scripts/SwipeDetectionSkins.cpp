/*
 * Follows the touches and turns sideways travel beyond the threshold into one camera step per
 * crossing, measuring afresh from the finger's position after each.
 */
#include "Scripts/SwipeDetectionSkins.h"

#include <cmath>

#include "Scripts/SkinsManagement.h"
#include "platform/objects/Engine.h"

using namespace platform;

void SwipeDetectionSkins::Update() {
  for (const Touch& touch : Input::touches()) {
    if (touch.phase == TouchPhase::Began) {
      fingerUpPos = touch.position;
      fingerDownPos = touch.position;
    }
    if (touch.phase == TouchPhase::Moved) {
      fingerDownPos = touch.position;
      DetectSwipe();
    }
    if (touch.phase == TouchPhase::Ended) fingerDownPos = touch.position;
  }
}

void SwipeDetectionSkins::DetectSwipe() {
  const float d = fingerDownPos.x - fingerUpPos.x;
  // During a move the starting point stays put, so distance dragged meanwhile counts once `moving`
  // clears and the finger moves again.
  if (!(std::fabs(d) > SWIPE_THRESHOLD) || moving) return;
  if (SkinsManagement::instance) {
    // The finger moving right pulls the previous skin into view.
    if (d > 0) SkinsManagement::instance->MoveCamera(-3);
    if (d < 0) SkinsManagement::instance->MoveCamera(3);
  }
  fingerUpPos = fingerDownPos;
}
