#pragma once
// Contacts between solid boxes and trigger volumes, worked out at the start of each frame's
// per-frame steps from where the objects were left by the previous frame.
//
// For every pair of an enabled solid box and an enabled trigger box on active objects (two boxes
// of one object excepted) whose world boxes overlap by more than kContactEpsilon on every axis:
// if they did not overlap in the previous frame, OnTriggerEnter is called on every component of
// the solid box's object (with the trigger's object) and then of the trigger's object (with the
// solid box's object). A pair stops overlapping when the boxes separate or either box is
// switched off or removed, so switching a box back on inside a trigger enters it anew.
#include <vector>

#include "platform/objects/Engine.h"
#include "platform/objects/Ref.h"
#include "platform/physics/BoxCollider.h"

namespace platform {

class PhysicsSystem : public EngineSystem {
 public:
  // Deeper than a float's rounding on level coordinates, far below any real overlap: a cube
  // that has rolled next to a pick-up touches it without entering it.
  static constexpr float kContactEpsilon = 1e-4f;

  void Register(BoxCollider& box);
  // Works out this frame's contacts and sends the entries.
  void Step();

  void BeforeUpdates(Engine& engine) override;
  void SceneSwapped(Engine& engine) override;

 private:
  struct Contact {
    Ref<BoxCollider> solid;
    Ref<BoxCollider> trigger;
  };
  struct Placed {
    BoxCollider* box;
    Bounds bounds;
  };
  bool WasTouching(const BoxCollider* solid, const BoxCollider* trigger) const;

  std::vector<Ref<BoxCollider>> boxes_;
  std::vector<Placed> solids_, triggers_;  // this step's, kept for their room
  std::vector<Contact> touching_;
};

}  // namespace platform
