#pragma once
// A box-shaped volume on an object: a solid box (the player cube, the blocks) or a trigger
// volume (a floating rotator to pick up). When a solid box comes to overlap a trigger volume,
// both objects hear OnTriggerEnter once for that entry (see PhysicsSystem). Switching the
// component off takes the box out of contact, as the player cube's stretch in a flat view does.
#include <glm/glm.hpp>

#include "platform/objects/Component.h"

namespace platform {

// An axis-aligned box in world space.
struct Bounds {
  glm::vec3 min{0, 0, 0};
  glm::vec3 max{0, 0, 0};
  // The boxes share a region deeper than `epsilon` on every axis; boxes that only touch along a
  // face, an edge or a corner do not overlap.
  bool Overlaps(const Bounds& other, float epsilon) const;
};

class BoxCollider : public Component {
 public:
  glm::vec3 center{0, 0, 0};  // local space
  glm::vec3 size{1, 1, 1};    // local space
  bool isTrigger = false;

  // Makes itself known to the contact system.
  void Awake() override;

  // The world box that encloses the box as the object's position, rotation and scale place it
  // (for a turned box, the axis-aligned box around it).
  Bounds WorldBounds() const;
};

}  // namespace platform
