#pragma once
// Turns a skin on show slowly about its own up axis, so every side of it comes round.
#include "platform/objects/Component.h"

class SkinPreview : public platform::Component {
 public:
  void Update() override;
};
