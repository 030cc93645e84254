#pragma once
// The row of dots under the skins on the skins screen: one per owned skin, the one in view
// filled, so the player sees there is more to swipe to. Hidden while only one skin is owned.
#include <string>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace platform {
class Text;
}

class SkinsPager : public platform::Component {
 public:
  platform::Ref<platform::Text> dots;

  void Update() override;

  // The dots for slot `current` of `count`: "●" for the one in view, "○" for the others.
  static std::string Dots(int current, int count);
};
