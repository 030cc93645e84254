#include "Scripts/RotateFloatingObject.h"

#include "Scripts/ColDetector.h"
#include "platform/objects/Engine.h"

using namespace platform;

void RotateFloatingObject::Update() {
  // A turn per frame: the spin follows the frame rate, as it always has.
  transform().Rotate(glm::vec3(0, 30.0f * Time::fixedDeltaTime(), 0));
}

void RotateFloatingObject::Collect(GameObject* obj) {
  if (ColDetector::colDetector) ColDetector::colDetector->IncreaseRotatorCount();
  Destroy(obj);
}
