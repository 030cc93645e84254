#pragma once
// A virtual camera: a placement and a lens that the camera rig can show. Of the virtual cameras
// that are active and enabled, the one of highest priority is live, and among equals the one
// activated last, so switching a camera's object on is enough to cut or blend to it.
#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Ref.h"
#include "platform/render/CameraPose.h"

namespace platform {

class VirtualCamera : public Component {
 public:
  int priority = 10;
  // While it has a target the camera sits at the target's position plus `followOffset`;
  // without one (none set, or the target removed) it sits at its own position. It always looks
  // along its own rotation.
  Ref<GameObject> follow;
  glm::vec3 followOffset{0, 0, 0};

  // Lens.
  float fieldOfView = 60;  // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5;

  // Makes itself known to the camera rig.
  void Awake() override;

  // Where the camera is now and what it sees.
  CameraPose State() const;
};

}  // namespace platform
