#pragma once
// The pause menu of the game scene: an overlay whose circle grows out of nothing with a bounce
// over a darkening backdrop. Opening it does not stop the game, but strokes don't steer the cube
// while it is shown.
#include <glm/glm.hpp>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace platform {
class RectTransform;
}

class PauseMenu : public platform::Component {
 public:
  platform::Ref<platform::RectTransform> pauseMenuCircle;
  platform::Ref<platform::GameObject> pauseMenu;
  platform::Ref<platform::GameObject> bgPanel;
  platform::Ref<platform::GameObject> soundDisabled;

  void Start() override;

  void OpenPauseMenu();
  void ClosePauseMenu();
  void Restart();
  void LeaveToMainMenu();
  void SoundOnOff();
  void RateGame();
  platform::Routine pauseAnim(glm::vec2 startSize, glm::vec2 finalSize, bool closing, float alphaStart,
                              float alphaEnd);
};
