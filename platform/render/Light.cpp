/*
 * Finds the directional light by walking the engine's objects on each call, and derives its
 * direction from its transform.
 */
#include "platform/render/Light.h"

#include "platform/objects/Engine.h"
#include "platform/objects/GameObject.h"

namespace platform {

Light* Light::directional() {
  if (!Engine::HasCurrent()) return nullptr;
  Light* found = nullptr;
  Engine::Current().ForEachObject([&](GameObject& o) {
    // Returning ends only this callback, so later objects are skipped by testing found.
    if (found || !o.activeInHierarchy()) return;
    for (const auto& c : o.components())
      if (auto* light = dynamic_cast<Light*>(c.get());
          light && light->enabled() && light->type == LightType::Directional) {
        found = light;
        return;
      }
  });
  return found;
}

glm::vec3 Light::Direction() const { return glm::normalize(transform().rotation() * glm::vec3(0, 0, 1)); }

}  // namespace platform
