#pragma once
// Stretches the player cube along the viewing axis one second after a flat view opens, so that
// it reaches through the whole depth of the projection.
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"

class ChangePlayerScale : public platform::Component {
 public:
  static inline platform::Ref<ChangePlayerScale> chPlSc;
  static void ResetStatics() { chPlSc.reset(); }

  void Awake() override { chPlSc = this; }
  platform::Routine ChangePlayerScaleX();  // X-Y flat view, looking along Z
  platform::Routine ChangePlayerScaleZ();  // Z-Y flat view, looking along X

 private:
  platform::Routine Stretch(bool xyView);
};
