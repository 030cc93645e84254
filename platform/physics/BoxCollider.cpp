/*
 * Registers boxes with the contact system as they wake, and supplies the world bounds and overlap
 * test it finds contacts with.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/objects/Engine.h"
#include "platform/physics/PhysicsSystem.h"

namespace platform {

bool Bounds::Overlaps(const Bounds& other, float epsilon) const {
  for (int axis = 0; axis < 3; ++axis) {
    const float depth = std::fmin(max[axis], other.max[axis]) - std::fmax(min[axis], other.min[axis]);
    // Spans [0, 1] and [1, 2] give depth 0, no overlap for an epsilon of 0 or more.
    if (!(depth > epsilon)) return false;
  }
  return true;
}

void BoxCollider::Awake() { Engine::Current().System<PhysicsSystem>().Register(*this); }

Bounds BoxCollider::WorldBounds() const {
  const glm::mat4 m = transform().LocalToWorld();
  const glm::vec3 mid = glm::vec3(m * glm::vec4(center, 1));
  const glm::vec3 half = glm::abs(size) * 0.5f;
  // Each world axis gathers the reach of all three local half-edges along it.
  glm::vec3 reach(0);
  // A unit cube turned 45 about Y reaches 0.354 + 0.354 = 0.707 along world X.
  for (int world = 0; world < 3; ++world)
    for (int local = 0; local < 3; ++local) reach[world] += std::fabs(m[local][world]) * half[local];
  return {mid - reach, mid + reach};
}

}  // namespace platform
