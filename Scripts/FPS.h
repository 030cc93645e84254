#pragma once
// The frame-rate policy: no waiting for the display's vertical blank, and as many as 120 frames a
// second where the device can draw them, so rolls and blends stay smooth on fast screens.
#include "platform/objects/Component.h"

class FPS : public platform::Component {
 public:
  static constexpr int kTargetFrameRate = 120;

  void Awake() override;
};
