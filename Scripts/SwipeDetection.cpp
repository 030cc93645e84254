#include "Scripts/SwipeDetection.h"

#include <cmath>

#include "Scripts/CubeMovement.h"
#include "platform/services/Input.h"

using namespace platform;

void SwipeDetection::Start() {
  CubeMovement::swipe = "0";
  forklift = false;
  paused = false;  // a pause menu of the last game scene may have gone with it mid-close
}

void SwipeDetection::Update() {
  // Fingers are not told apart: every touch writes the same two positions.
  for (const Touch& touch : Input::touches()) {
    switch (touch.phase) {
      case TouchPhase::Began:
        fingerUpPos = touch.position;
        fingerDownPos = touch.position;
        newFinger_ = true;
        break;
      case TouchPhase::Moved:
        fingerDownPos = touch.position;
        DetectSwipe();
        break;
      case TouchPhase::Ended:
        fingerDownPos = touch.position;
        CubeMovement::swipe = "0";
        break;
      case TouchPhase::Stationary:
      case TouchPhase::Canceled:
        break;  // a cancelled touch leaves the last word in place
    }
  }
}

void SwipeDetection::DetectSwipe() {
  if (stop || forklift || paused) return;
  const float vertical = VerticalMoveValue();
  const float horizontal = HorizontalMoveValue();
  if (vertical > SWIPE_THRESHOLD && vertical > horizontal) {
    const float dy = fingerDownPos.y - fingerUpPos.y;
    if (dy > 0)
      SetWord(xOrientation ? "forward" : "right");
    else if (dy < 0)
      SetWord(xOrientation ? "back" : "left");
    fingerUpPos = fingerDownPos;
  } else if (horizontal > SWIPE_THRESHOLD && horizontal > vertical) {
    const float dx = fingerDownPos.x - fingerUpPos.x;
    if (dx > 0)
      SetWord(xOrientation ? "right" : "back");
    else if (dx < 0)
      SetWord(xOrientation ? "left" : "forward");
    fingerUpPos = fingerDownPos;
  }
}

void SwipeDetection::SetWord(const char* word) {
  if (newFinger_ || CubeMovement::swipe != word) ++strokes;
  newFinger_ = false;
  CubeMovement::swipe = word;
}

float SwipeDetection::VerticalMoveValue() const { return std::fabs(fingerDownPos.y - fingerUpPos.y); }
float SwipeDetection::HorizontalMoveValue() const { return std::fabs(fingerDownPos.x - fingerUpPos.x); }

glm::ivec2 SwipeDetection::StrokeFor(std::string_view word, bool xOrientation) {
  // As DetectSwipe reads them: with the x pair a stroke up rolls forward (+z); with the z pair
  // the same stroke rolls right.
  if (word == "right") return xOrientation ? glm::ivec2{1, 0} : glm::ivec2{0, 1};
  if (word == "left") return xOrientation ? glm::ivec2{-1, 0} : glm::ivec2{0, -1};
  if (word == "forward") return xOrientation ? glm::ivec2{0, 1} : glm::ivec2{-1, 0};
  if (word == "back") return xOrientation ? glm::ivec2{0, -1} : glm::ivec2{1, 0};
  return {0, 0};
}
