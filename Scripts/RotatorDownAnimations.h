#pragma once
// The short growing, fading flash that marks a rotator put down.
#include <memory>

#include <glm/glm.hpp>

#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

namespace platform {
class AudioSource;
class Material;
}  // namespace platform

class RotatorDownAnimations : public platform::Component {
 public:
  std::shared_ptr<platform::Material> mat;
  platform::Ref<platform::AudioSource> sfx;

  static inline platform::Ref<RotatorDownAnimations> scriptInstance;
  // The flash's own sound switch. It follows the game's sound setting (the pause menu's sound
  // control), so a placement sounds like every other action while sound is on.
  static inline bool sfxOn = false;
  static void ResetStatics() {
    scriptInstance.reset();
    sfxOn = false;
  }

  void Start() override;
  void PlayAnimation(glm::vec3 pos);
  platform::Routine Flash();
};
