#pragma once
// A floating rotator waiting to be picked up: it spins and, when the cube touches it, adds one
// rotator to the level's stock.
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

class RotateFloatingObject : public platform::Component {
 public:
  static inline platform::Ref<RotateFloatingObject> collectibleScript;
  static void ResetStatics() { collectibleScript.reset(); }

  void Start() override { collectibleScript = this; }
  void Update() override;
  // Adds one rotator to the level's stock and removes the touched pick-up `obj`.
  static void Collect(platform::GameObject* obj);
};
