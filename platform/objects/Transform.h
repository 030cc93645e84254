#pragma once
// Placement of a scene object: local position, rotation and scale under its parent.
//
// The world placement is kept once worked out: a change of the local values (or of the parent)
// marks this transform and every one below it, and the next read works the world placement out
// again from the parent's. Reading where a piece at rest is costs a load, not a walk up the tree;
// the arithmetic is the same as working it out afresh, so the values are the same to the bit.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const;

  glm::vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(glm::vec3 p);
  glm::quat localRotation() const { return localRotation_; }
  void SetLocalRotation(glm::quat q);
  glm::vec3 localScale() const { return localScale_; }
  void SetLocalScale(glm::vec3 s);
  // Counts the local scales changed (to other bits), in every transform: what was worked out from
  // local scales (the interface's rectangles) holds for them while the count stays the same.
  static std::uint64_t ScaleChanges() { return scaleChanges_; }

  // World placement. Parents with non-uniform scale and rotation together are not supported
  // exactly (the game never nests them); positions under unrotated unit parents are exact.
  glm::vec3 position() const { return World().position; }
  void SetPosition(glm::vec3 world);
  glm::quat rotation() const { return World().rotation; }
  void SetRotation(glm::quat world);
  glm::vec3 lossyScale() const { return World().scale; }

  // Euler angles in degrees, applied about Z, then X, then Y; each normalised to [0, 360).
  glm::vec3 eulerAngles() const;
  glm::vec3 localEulerAngles() const;
  void SetEulerAngles(glm::vec3 degrees);
  void SetLocalEulerAngles(glm::vec3 degrees);

  // Turns the object about the line through `point` along `axis` (world space) by `degrees`:
  // both its position and its orientation move.
  void RotateAround(glm::vec3 point, glm::vec3 axis, float degrees);
  // Turns the object about its own axes (degrees, local space).
  void Rotate(glm::vec3 eulerDegrees);

  // World matrix, for drawing.
  const glm::mat4& LocalToWorld() const { return World().matrix; }

  // The object was given another parent (or none): its world placement and everything below
  // it are to be worked out again. Called by the object tree.
  void ParentChanged() { MarkWorldChanged(); }

 private:
  struct WorldPlacement {
    glm::vec3 position{0, 0, 0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1, 1, 1};
    glm::mat4 matrix{1};
  };

  const WorldPlacement& World() const {
    if (worldStale_) WorkOutWorld();
    return world_;
  }
  void WorkOutWorld() const;
  // Marks this transform and those below it. A marked transform's children are always marked
  // too (a read works out the parents first), so the walk stops at one already marked.
  void MarkWorldChanged();

  static inline std::uint64_t scaleChanges_ = 0;
  GameObject& owner_;
  glm::vec3 localPosition_{0, 0, 0};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1, 1, 1};
  mutable WorldPlacement world_;
  mutable bool worldStale_ = true;
};

}  // namespace platform
