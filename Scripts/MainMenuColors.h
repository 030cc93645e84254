#pragma once
// The menu's colour drift: every 10 seconds a new random block colour and a fog colour of the
// same hue, 0.4 brighter, which the background, the preview's blocks, the clouds and the menu
// cover approach at an even pace. Frozen while play leaves the menu, so that the game scene
// opens in the colour the menu had.
#include <memory>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/services/Color.h"

namespace platform {
class Image;
class Material;
}  // namespace platform

class MainMenuColors : public platform::Component {
 public:
  std::shared_ptr<platform::Material> fogMaterial;  // the preview's blocks
  std::shared_ptr<platform::Material> cloudsMat;
  platform::Ref<platform::Image> img3;  // the menu cover, in the background colour

  float timeLeft = 0;
  platform::Color currentCubeColor, currentFogColor;
  platform::Color cubeColor, fogColor;
  float H = 0, S = 0, V = 0;

  // While true the drift does nothing at all; set while play leaves the menu.
  static inline bool stop = false;
  static void ResetStatics() { stop = false; }

  void Start() override;
  void Update() override;
  void GetNewColor();

 private:
  // Puts the current colours on the background, the preview, the clouds and the cover.
  void ShowColors();
};
