#pragma once
// The game scene's palette. Every 15 seconds the scene arrives at the next palette entry and
// sets off for the one after: the blocks' fog material, the hollow blocks, the camera background,
// the level-end screen and three button labels all travel with it. The first frame snaps to the
// starting entry; after the last entry the walk goes back to entry 0.
#include <memory>
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/services/Color.h"

namespace platform {
class Image;
class Material;
class Text;
}  // namespace platform

class ColorManager2 : public platform::Component {
 public:
  static constexpr float kSecondsPerEntry = 15;

  std::vector<platform::Color> fogColors;   // fog and background, one per palette entry
  std::vector<platform::Color> cubeColors;  // the blocks' colour, at least as many as fogColors
  int index = 0;                            // the entry being approached
  std::shared_ptr<platform::Material> fogMaterial, hollowMaterial, backgroundMaterial;
  platform::Ref<platform::Image> levelFinishedFade;
  platform::Ref<platform::Text> levelFinishedText, levelFinishedText2;
  platform::Ref<platform::Text> btntext1, btntext2, btntext3;

  float timeLeft = 0;
  float H = 0, S = 0, V = 0;  // of the current background
  int maxIndex = 0;

  static inline platform::Ref<ColorManager2> colorManager;
  static void ResetStatics() { colorManager.reset(); }

  void Awake() override { colorManager = this; }
  void Start() override;
  void Update() override;

 private:
  void Arrive();
  void Approach(float dt);
  void DeriveColors(platform::Color background);
};
