#include "platform/render/VirtualCamera.h"

#include "platform/objects/Engine.h"
#include "platform/render/CameraRigSystem.h"

namespace platform {

void VirtualCamera::Awake() { Engine::Current().System<CameraRigSystem>().Register(*this); }

CameraPose VirtualCamera::State() const {
  CameraPose pose;
  const GameObject* target = follow.get();
  pose.position = target ? target->transform().position() + followOffset : transform().position();
  pose.rotation = transform().rotation();
  pose.fieldOfView = fieldOfView;
  pose.orthographicSize = orthographicSize;
  pose.orthographicWeight = orthographic ? 1.0f : 0.0f;
  return pose;
}

}  // namespace platform
