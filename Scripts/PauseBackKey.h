#pragma once
// The back key in the game scene: a press does what a tap on the way back in view would do. It
// closes the pause menu while the menu is shown, leaves for the menu from the card at the end of
// the game, and otherwise opens the pause menu; on the first level, which has no pause control,
// it does nothing. A control counts only where a tap on it would reach it and it is usable, so
// the key follows every rule of the controls it stands for.
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace platform {
class Button;
}

class PauseBackKey : public platform::Component {
 public:
  // Tried in this order; the first one a tap could press now is pressed.
  std::vector<platform::Ref<platform::Button>> ways;

  void Update() override;
};
