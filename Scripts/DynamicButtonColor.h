#pragma once
// Keeps the control buttons readable on the cycling background: black on a light background,
// white on a dark one, switched at once when the background crosses half brightness.
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/services/Color.h"

namespace platform {
class Image;
}

class DynamicButtonColor : public platform::Component {
 public:
  // The background value from which the buttons turn black.
  static constexpr float kDarkButtonsFrom = 0.5f;

  std::vector<platform::Ref<platform::Image>> buttons;  // the first one stands for them all
  float H = 0, S = 0, V = 0;
  platform::Color btnColor{1, 1, 1, 1};

  void Start() override;
  void Update() override;
};
