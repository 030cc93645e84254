#pragma once
// Placement of a scene object: local position, rotation and scale under its parent.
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
  void SetLocalPosition(glm::vec3 p) { localPosition_ = p; }
  glm::quat localRotation() const { return localRotation_; }
  void SetLocalRotation(glm::quat q) { localRotation_ = glm::normalize(q); }
  glm::vec3 localScale() const { return localScale_; }
  void SetLocalScale(glm::vec3 s) { localScale_ = s; }

  // World placement. Parents with non-uniform scale and rotation together are not supported
  // exactly (the game never nests them); positions under unrotated unit parents are exact.
  glm::vec3 position() const;
  void SetPosition(glm::vec3 world);
  glm::quat rotation() const;
  void SetRotation(glm::quat world);
  glm::vec3 lossyScale() const;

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
  glm::mat4 LocalToWorld() const;

 private:
  GameObject& owner_;
  glm::vec3 localPosition_{0, 0, 0};
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1, 1, 1};
};

}  // namespace platform
