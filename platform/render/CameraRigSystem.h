#pragma once
// Keeps track of the virtual cameras and runs the camera rigs in the late step, after the
// per-frame steps and timed sequences of the frame have switched cameras on and off.
//
// "Activated last" is measured by the frame in which the rig first saw a camera active and
// enabled; cameras that became so in the same frame count in the order they were created.
#include <cstdint>
#include <vector>

#include "platform/objects/Engine.h"
#include "platform/objects/Ref.h"
#include "platform/render/CameraRig.h"
#include "platform/render/VirtualCamera.h"

namespace platform {

class CameraRigSystem : public EngineSystem {
 public:
  void Register(VirtualCamera& camera);
  void Register(CameraRig& rig);

  // Notes cameras that have come on or gone off since the last look.
  void RefreshActivations();
  // The camera that should be live now (as of the last look), or null.
  VirtualCamera* ChooseLive() const;
  // The camera that the next look would choose, from the cameras as they are at this moment
  // (those come on since the last look count as activated after every earlier one), or null.
  // Changes nothing.
  VirtualCamera* WouldChooseLive() const;

  void LateStep(Engine& engine) override;
  void SceneSwapped(Engine& engine) override;
  // A scene swapped in is drawn at the end of the frame of the swap: its rig takes its first live
  // camera then (a step of no time), so that picture is already through that camera.
  void SceneStarted(Engine& engine) override;

 private:
  struct Entry {
    Ref<VirtualCamera> camera;
    bool on = false;
    std::uint64_t activatedAt = 0;  // order of the last activation; 0 while off
  };
  void Prune();
  void StepRigs(float deltaTime);

  std::vector<Entry> cameras_;
  std::vector<Ref<CameraRig>> rigs_;
  std::uint64_t activations_ = 0;
};

}  // namespace platform
