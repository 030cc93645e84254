#pragma once
// What the menu scene gets from the ambience: drifting clouds, a forest or a desert around the
// level preview at the origin (one of the two, by a coin toss at each start), the frame-rate
// policy, and the start of the advertising service.
#include <memory>

#include "platform/objects/Scene.h"
#include "platform/render/Material.h"

class CloudGenerator;
class DecorationManager;

struct MenuAmbience {
  // The clouds' material, for the menu's colour drift to tint.
  std::shared_ptr<platform::Material> cloudMat;
  CloudGenerator* clouds = nullptr;
  DecorationManager* decoration = nullptr;
};

MenuAmbience AddMenuAmbience(platform::Scene& scene);
