#pragma once
// The game's controls recede behind the pause menu. The menu's black backdrop darkens the level,
// but the control icons are often black themselves, and black under a black veil stays as it
// was: they would stand out as if they lay over the backdrop. So while the backdrop shows, the
// controls fade by as much as it darkens, and come back as it clears. Only the look changes:
// what can be pressed stays as the buttons' own rules have it.
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace platform {
class CanvasGroup;
class Image;
}  // namespace platform

class HudDimmer : public platform::Component {
 public:
  platform::Ref<platform::Image> backdrop;                     // the pause menu's backdrop
  std::vector<platform::Ref<platform::CanvasGroup>> controls;  // fade groups that only this sets

  void Update() override;
};
