#pragma once
// Frames the level for the game scene's cameras. Whenever a level is built, each view camera
// (x3d, x2d, z3d, z2d) is given the place and the lens from which the level's playing space (its
// blocks and the room on top of them where the cube can stand) fills three quarters of the free
// part of the screen, between the level number and the control panel, on whichever of its width
// and height binds, centred there; and a dead zone the size of the playing space. The cameras
// still follow the cube, but stand still while it moves about the level and would go along only
// as far as it left the box. When a rotator or a forklift moves blocks, or the screen changes,
// the level is framed again and the cameras ease to the new frame. The transition camera stands
// further back on the x3d camera's line of sight, so the scene opens by moving in on the level
// and closes by drawing away from it.
#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "Scripts/LevelFraming.h"
#include "platform/objects/Component.h"
#include "platform/objects/Ref.h"
#include "platform/services/Input.h"

namespace platform {
class RectTransform;
class VirtualCamera;
}  // namespace platform

class ViewFraming : public platform::Component {
 public:
  // The share of the free area the level's picture fills on its binding side.
  static constexpr float kFill = 0.75f;
  // How much further back than x3d the transition camera stands.
  static constexpr float kTransitionDistance = 1.4f;

  // Scene values: the view cameras in the order x3d, x2d, z3d, z2d, the transition camera, and
  // the two rectangles the free area lies between.
  std::array<platform::Ref<platform::GameObject>, 4> views;
  platform::Ref<platform::GameObject> transitionCam;
  platform::Ref<platform::RectTransform> panel, levelNumber;

  static inline platform::Ref<ViewFraming> viewFraming;
  static void ResetStatics() { viewFraming.reset(); }

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  // Frames the level as it stands now, on the screen as it is now: at once on a new level, easing
  // from the frame shown otherwise.
  void Refit();
  // The free part of the screen: above the control panel, below the level number, within the
  // safe area; laid out afresh.
  ScreenBox FreeArea() const;

  // The cameras' lenses as the scene has them (the rotation and lens kind of each), in the order
  // x3d, x2d, z3d, z2d.
  std::array<ViewLens, 4> Lenses() const;

 private:
  static constexpr float kEaseSeconds = 0.6f;
  static void Apply(platform::VirtualCamera& camera, const LevelFrame& framed);
  void ApplyAll(float t);

  // What the frames were made for: the level build, the block model's changes, the screen.
  int loads_ = -1;
  int modelChanges_ = -1;
  glm::ivec2 screen_{0, 0};
  platform::PixelRect safeArea_{};
  std::vector<glm::vec3> pickups_;  // the level's floating pick-ups as it was built
  // Per camera (x3d, x2d, z3d, z2d, transition): the frame eased from and the one eased to.
  std::array<LevelFrame, 5> from_{}, to_{};
  float eased_ = 1;  // share of the ease's time gone
  float shown_ = 1;  // how far along the frames shown now are
};
