/*
 * Works out world placement by walking up the parents on each call. Nothing is cached, so a moved
 * parent shows in its children at once, at a cost that grows with depth. The world setters go the
 * other way: they take the parent's placement out and store only local values.
 */
#include "platform/Transform.h"

#include "platform/GameObject.h"
#include "platform/Rotation.h"

namespace platform {

Transform* Transform::parent() const {
  GameObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

glm::vec3 Transform::position() const {
  const Transform* p = parent();
  if (!p) return localPosition_;
  return p->position() + p->rotation() * (p->lossyScale() * localPosition_);
}

void Transform::SetPosition(glm::vec3 world) {
  const Transform* p = parent();
  if (!p) {
    localPosition_ = world;
    return;
  }
  const glm::vec3 s = p->lossyScale();
  const glm::vec3 rel = glm::inverse(p->rotation()) * (world - p->position());
  // On an axis where the parent's scale is 0 the local value becomes 0, which avoids a division by
  // zero. For an unrotated parent at x = 10 with scale 2, world x = 16 is stored as (16 - 10) / 2
  // = 3.
  localPosition_ = glm::vec3(s.x != 0 ? rel.x / s.x : 0, s.y != 0 ? rel.y / s.y : 0,
                             s.z != 0 ? rel.z / s.z : 0);
}

glm::quat Transform::rotation() const {
  const Transform* p = parent();
  return p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(glm::quat world) {
  const Transform* p = parent();
  localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
}

glm::vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? p->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::eulerAngles() const { return EulerFromQuat(rotation()); }
glm::vec3 Transform::localEulerAngles() const { return EulerFromQuat(localRotation_); }
void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(QuatFromEuler(degrees)); }
void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
  localRotation_ = QuatFromEuler(degrees);
}

void Transform::RotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
  const glm::quat turn = AngleAxis(degrees, axis);
  SetPosition(point + turn * (position() - point));
  SetRotation(turn * rotation());
}

void Transform::Rotate(glm::vec3 eulerDegrees) {
  // The turn is multiplied on the right, so it acts about the object's own axes; on the left it
  // would act about the parent's.
  localRotation_ = glm::normalize(localRotation_ * QuatFromEuler(eulerDegrees));
}

glm::mat4 Transform::LocalToWorld() const {
  glm::mat4 m = glm::mat4_cast(localRotation_);
  // Scaling the columns of the rotation matrix makes the scale act before the rotation.
  m[0] *= localScale_.x;
  m[1] *= localScale_.y;
  m[2] *= localScale_.z;
  m[3] = glm::vec4(localPosition_, 1);
  const Transform* p = parent();
  return p ? p->LocalToWorld() * m : m;
}

}  // namespace platform
