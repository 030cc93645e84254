#pragma once
// The skins screen's swipe input: a sideways drag longer than the threshold moves the camera one
// skin towards where the finger came from; a long drag steps on once each move has ended.
#include <glm/glm.hpp>

#include "platform/objects/Component.h"

class SwipeDetectionSkins : public platform::Component {
 public:
  glm::vec2 fingerDownPos{0, 0};  // the latest touch point
  glm::vec2 fingerUpPos{0, 0};    // where the current swipe is measured from
  float SWIPE_THRESHOLD = 20;     // pixels; the drag must be longer than this

  static inline bool moving = false;  // a camera move is under way
  static void ResetStatics() { moving = false; }

  void Update() override;
  void DetectSwipe();
};
