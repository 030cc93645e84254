#pragma once
// Scatters ten box clouds over the scene, each of its own size, all in one cloud material, and
// sets them drifting.
#include <memory>

#include "platform/objects/Component.h"

namespace platform {
class Material;
}

class CloudGenerator : public platform::Component {
 public:
  static constexpr int kCloudCount = 10;

  std::shared_ptr<platform::Material> cloudMat;

  void Start() override;
};
