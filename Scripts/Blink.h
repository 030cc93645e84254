#pragma once
// Gives the player cube (and one more material) a new bright colour every second and flashes
// the cube white on every roll.
#include <memory>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/services/Color.h"

namespace platform {
class Material;
}

class Blink : public platform::Component {
 public:
  std::shared_ptr<platform::Material> myMat;
  std::shared_ptr<platform::Material> playerMat;

  static inline float timeLeft = 0;
  static inline platform::Color targetColor{0, 0, 0, 0};
  static inline platform::Ref<Blink> blink;
  static void ResetStatics() {
    timeLeft = 0;
    targetColor = {0, 0, 0, 0};
    blink.reset();
  }

  void Awake() override { blink = this; }
  void Update() override;
  void BeatColor();
};
