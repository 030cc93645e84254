#pragma once
// Fits an interface rectangle to the part of the screen that the device leaves free of notches,
// rounded corners and system bars. Done once, at creation: a later change of orientation or
// safe area is not followed (the game is portrait only).
#include <glm/glm.hpp>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/services/Input.h"

namespace platform {
class RectTransform;
}

class SafeArea : public platform::Component {
 public:
  void Awake() override;

  platform::Ref<platform::RectTransform> rectTransform;
  platform::PixelRect safeArea;
  glm::vec2 minAnchor{0, 0};
  glm::vec2 maxAnchor{1, 1};
};
