/*
 * Stores only the local placement as given and derives the world placement from it when it is
 * read. World-space setters turn their argument into local values through the parent's world
 * placement, then finish in the local setters. Each write ends in MarkWorldChanged, without which
 * later reads would return the old placement.
 */
#include "platform/objects/Transform.h"

#include <cmath>
#include <cstring>

#include "platform/objects/GameObject.h"
#include "platform/objects/Rotation.h"

namespace platform {

Transform* Transform::parent() const {
  GameObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

void Transform::SetLocalPosition(glm::vec3 p) {
  localPosition_ = p;
  MarkWorldChanged();
}

void Transform::SetLocalRotation(glm::quat q) {
  localRotation_ = glm::normalize(q);
  MarkWorldChanged();
}

void Transform::SetLocalScale(glm::vec3 s) {
  // Compares bits, not values: going from 0 to -0 counts as a change, while storing the same NaN
  // again does not.
  if (std::memcmp(&s, &localScale_, sizeof s) != 0) ++scaleChanges_;
  localScale_ = s;
  MarkWorldChanged();
}

void Transform::MarkWorldChanged() {
  if (worldStale_) return;
  worldStale_ = true;
  for (const auto& child : owner_.children()) child->transform().MarkWorldChanged();
}

void Transform::WorkOutWorld() const {
  glm::mat4 local = glm::mat4_cast(localRotation_);
  local[0] *= localScale_.x;
  local[1] *= localScale_.y;
  local[2] *= localScale_.z;
  local[3] = glm::vec4(localPosition_, 1);
  if (const Transform* p = parent()) {
    const WorldPlacement& up = p->World();
    // Scale, then turn, then move: under a parent at (10, 0, 0) turned 90 about Z with scale 2,
    // local (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (10, 2, 0).
    world_.position = up.position + up.rotation * (up.scale * localPosition_);
    world_.rotation = glm::normalize(up.rotation * localRotation_);
    world_.scale = up.scale * localScale_;
    world_.matrix = up.matrix * local;
  } else {
    world_.position = localPosition_;
    world_.rotation = localRotation_;
    world_.scale = localScale_;
    world_.matrix = local;
  }
  worldStale_ = false;
}

void Transform::SetPosition(glm::vec3 world) {
  const Transform* p = parent();
  if (!p) {
    SetLocalPosition(world);
    return;
  }
  const glm::vec3 s = p->lossyScale();
  const glm::quat turn = p->rotation();
  const glm::vec3 offset = world - p->position();
  // Under a parent that neither turns nor scales (the clouds' holder: they drift below it every
  // frame), turning back and dividing give the offset itself, to the bit, where none of its parts
  // is zero (the turn adds zeros, which could flip a zero's sign) or infinite: skipped there.
  auto plain = [](float v) { return v != 0 && std::isfinite(v); };
  if (turn == glm::quat(1, 0, 0, 0) && s == glm::vec3(1) && plain(offset.x) && plain(offset.y) && plain(offset.z)) {
    SetLocalPosition(offset);
    return;
  }
  const glm::vec3 rel = glm::inverse(turn) * offset;
  // A parent scale of 0 puts every local value on that axis in the same place, so 0 is stored
  // instead of an infinite or NaN quotient.
  SetLocalPosition(glm::vec3(s.x != 0 ? rel.x / s.x : 0, s.y != 0 ? rel.y / s.y : 0,
                             s.z != 0 ? rel.z / s.z : 0));
}

void Transform::SetRotation(glm::quat world) {
  const Transform* p = parent();
  // Takes the parent's turn off on the left, the side WorkOutWorld puts it on.
  SetLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

glm::vec3 Transform::eulerAngles() const { return EulerFromQuat(rotation()); }
glm::vec3 Transform::localEulerAngles() const { return EulerFromQuat(localRotation_); }
void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(QuatFromEuler(degrees)); }
void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
  // QuatFromEuler already gives unit length, so there is no normalising here.
  localRotation_ = QuatFromEuler(degrees);
  MarkWorldChanged();
}

void Transform::RotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
  const glm::quat turn = AngleAxis(degrees, axis);
  SetPosition(point + turn * (position() - point));
  SetRotation(turn * rotation());
}

void Transform::Rotate(glm::vec3 eulerDegrees) {
  // Multiplying on the right turns about the object's own axes; on the left it would use the
  // parent's. Normalising keeps rounding from building up over repeated steps.
  localRotation_ = glm::normalize(localRotation_ * QuatFromEuler(eulerDegrees));
  MarkWorldChanged();
}

}  // namespace platform
