#pragma once
// A box cloud that drifts slowly along X to the line X = 18 and settles there. Each run closes
// the gap that is left at a speed drawn afresh, so the drift slows to a stop at the line.
#include "platform/objects/Component.h"

class Cloud : public platform::Component {
 public:
  static constexpr float kEndX = 18;
  static constexpr float kDuration = 30;  // of a run, in drift time

  void Start() override { StartDrift(); }
  // One run to the line; each run starts the next as it ends.
  platform::Routine moveCloud();
  void StartDrift();
};
