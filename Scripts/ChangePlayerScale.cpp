#include "Scripts/ChangePlayerScale.h"

#include "Scripts/ColDetector.h"
#include "Scripts/MoveRules.h"
#include "platform/objects/GameObject.h"
#include "platform/physics/BoxCollider.h"

using namespace platform;

Routine ChangePlayerScale::ChangePlayerScaleX() { return Stretch(true); }
Routine ChangePlayerScale::ChangePlayerScaleZ() { return Stretch(false); }

Routine ChangePlayerScale::Stretch(bool xyView) {
  const ColDetector* level = ColDetector::colDetector.get();
  const int switches = level ? level->viewSwitches : 0;
  co_await WaitSeconds(1);
  // A stretch still pending when the view has changed again (a restart back to 3D) is dropped:
  // the cube is never stretched in the 3D view.
  level = ColDetector::colDetector.get();
  if (level && level->viewSwitches != switches) co_return;
  if (auto* box = gameObject()->GetComponent<BoxCollider>()) box->SetEnabled(false);
  const glm::vec3 euler = transform().localEulerAngles();
  transform().SetLocalScale(xyView ? StretchScaleXY(euler) : StretchScaleZY(euler));
}
