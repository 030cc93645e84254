#pragma once
// The scene's sun: a directional light shining along its object's local +Z axis. The view
// switches fade its shadows out in a flat view, where they would only confuse the projection.
#include <glm/glm.hpp>

#include "platform/objects/Component.h"
#include "platform/services/Color.h"

namespace platform {

enum class LightType { Directional };

class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color{1, 1, 1, 1};
  float intensity = 1;
  float shadowStrength = 1;  // 0: no shadows, 1: full shadows

  // The first enabled directional light on an active object, or null.
  static Light* directional();
  // The direction the light travels in, world space, unit length.
  glm::vec3 Direction() const;
};

}  // namespace platform
