#pragma once
// A virtual camera: a placement and a lens that the camera rig can show. Of the virtual cameras
// that are active and enabled, the one of highest priority is live, and among equals the one
// activated last, so switching a camera's object on is enough to cut or blend to it.
#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Ref.h"
#include "platform/render/CameraPose.h"

namespace platform {

// The point a camera with a dead zone frames for a target at `target` (see followZone below).
glm::vec3 FollowPoint(glm::vec3 target, glm::vec3 zoneMin, glm::vec3 zoneMax);

class VirtualCamera : public Component {
 public:
  int priority = 10;
  // While it has a target the camera sits at the target's position plus `followOffset`;
  // without one (none set, or the target removed) it sits at its own position. It always looks
  // along its own rotation.
  Ref<GameObject> follow;
  glm::vec3 followOffset{0, 0, 0};
  // A dead zone for the follow: while `followZone` is set and the target stays inside the box
  // from `followZoneMin` to `followZoneMax`, the camera stands still, `followOffset` from the
  // box's middle; a target outside it takes the camera along by as much as it is out.
  bool followZone = false;
  glm::vec3 followZoneMin{0, 0, 0}, followZoneMax{0, 0, 0};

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
