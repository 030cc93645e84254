#pragma once
// Decides every frame which control buttons are shown and usable, from the level index, the
// view, the camera blend and the level's stocks; holds swipes back while the camera blends.
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace platform {
class Button;
class CanvasGroup;
class CameraRig;
}  // namespace platform

class ButtonsManager : public platform::Component {
 public:
  platform::Ref<platform::GameObject> x2d, z2d;
  platform::Ref<platform::GameObject> pauseButton;
  platform::Ref<platform::Button> button1, button2, button3, button4;
  platform::Ref<platform::CanvasGroup> controls;
  platform::Ref<platform::CameraRig> rig;

  static inline platform::Ref<ButtonsManager> buttonsManager;
  static inline bool haveRotators = true;
  static inline bool haveForklifts = true;
  static void ResetStatics() {
    haveRotators = true;
    haveForklifts = true;
  }

  void Awake() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;
  // A view switch or axis change starts a blend; the panel waits for it from the press on.
  void HoldForTheBlend();
  void StartGame();
  platform::Routine FadeToFullAlpha(platform::Ref<platform::CanvasGroup> i);
};
