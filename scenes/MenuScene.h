#pragma once
// The menu scene "MMenu": a 3D preview of the selected level under the menu camera, the level
// number, the arrows and the play control, and the cover that the menu fades in and out. The
// navigation bar comes from its own template (scenes/NavigationBar).
#include "platform/objects/Scene.h"
#include "scenes/LevelLibrary.h"

void BuildMenuScene(platform::Scene& scene, const LevelSet& levels);
