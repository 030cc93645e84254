#pragma once
// The cube's ghost, drawn where blocks hide the cube, wears the cube's own changing colour, so a
// hidden cube reads as the cube seen through the blocks. Its edges keep the outline's ink.
#include <memory>

#include "platform/objects/Component.h"
#include "platform/render/Material.h"

class CubeOutline : public platform::Component {
 public:
  static constexpr float kFillAlpha = 0.45f;

  std::shared_ptr<platform::Material> cubeMat;     // the player cube's material
  std::shared_ptr<platform::Material> outlineMat;  // its "_ColorHigh" is the ghost's fill

  void Update() override;
};
