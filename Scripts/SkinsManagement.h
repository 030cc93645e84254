#pragma once
// The skins screen's controller: lines the owned skins up along X with a select control above
// each, moves the camera from skin to skin, and saves the skin the player chooses to wear.
#include <array>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/objects/Template.h"

namespace platform {
class CanvasGroup;
}

class SkinsManagement : public platform::Component {
 public:
  static constexpr int kSkinCount = 11;

  std::array<platform::TemplateRef, kSkinCount> allSkins;
  // One label group per skin: child 1 carries the select control, its child 0 the control's label.
  std::array<platform::Ref<platform::GameObject>, kSkinCount> allTexts;
  int selectedSkin = 0;
  platform::Ref<platform::CanvasGroup> secondCanv;  // the cover over the whole screen
  std::array<bool, kSkinCount> isAvailable{};
  int currentPos = 0;
  int maxPos = 0;

  // The current skins screen; reads as none once that screen is gone.
  static inline platform::Ref<SkinsManagement> instance;
  static void ResetStatics() { instance.reset(); }

  void Awake() override;
  void Start() override;
  void Update() override;

  void GetAvailableSkins();
  void SpawnSkins();
  void SelectSkin(int id);
  void UpdateButtons();
  void MoveCamera(float dir);
  platform::Routine MoveCamAnimation(float x);
  // Fades the cover from `start` to `end` over 0.4 s; hides it when it ends clear. Safe to run on
  // another object's runner: once the skins screen is gone the fade stops without touching it.
  platform::Routine FadeBG(float start, float end);
};
