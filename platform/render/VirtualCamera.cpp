/*
 * Registers with the rig system on waking and computes its pose on demand, from the followed
 * object or its own transform.
 */
#include "platform/render/VirtualCamera.h"

#include "platform/objects/Engine.h"
#include "platform/render/CameraRigSystem.h"

namespace platform {

glm::vec3 FollowPoint(glm::vec3 target, glm::vec3 zoneMin, glm::vec3 zoneMax) {
  // Per axis, the middle plus the overshoot: with a zone from -2 to 2, a target at 5 gives 0 + (5
  // - 2) = 3.
  return (zoneMin + zoneMax) * 0.5f + (target - glm::clamp(target, zoneMin, zoneMax));
}

void VirtualCamera::Awake() { Engine::Current().System<CameraRigSystem>().Register(*this); }

CameraPose VirtualCamera::State() const {
  CameraPose pose;
  const GameObject* target = follow.get();
  if (target) {
    const glm::vec3 at = target->transform().position();
    pose.position = (followZone ? FollowPoint(at, followZoneMin, followZoneMax) : at) + followOffset;
  } else {
    pose.position = transform().position();
  }
  pose.rotation = transform().rotation();
  pose.fieldOfView = fieldOfView;
  pose.orthographicSize = orthographicSize;
  pose.orthographicWeight = orthographic ? 1.0f : 0.0f;
  return pose;
}

}  // namespace platform
